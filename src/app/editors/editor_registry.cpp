// The page editors of the page area: one line per editor, giving the page kind it edits, its
// page-area index and how to create it. A new editor replaces its stand-in line here.
#include "app/editors/basic_page_editor.h"
#include "app/editors/page_editor.h"
#include "app/window_host.h"
#include "model/zyr_unit.h"

namespace {
template <const char* Caption>
TPageEditor* basic(TWindowHost& host) {
  return new TBasicPageEditor(host, QString::fromUtf8(Caption));
}
constexpr char kText[] = "Text";
constexpr char kRtf[] = "RTF";
constexpr char kBitmap[] = "Bitmap";
constexpr char kTimer[] = "Timer";
constexpr char kTemperature[] = "Temperature";
constexpr char kCounter[] = "Counter down";
constexpr char kTable[] = "Table";
constexpr char kGif[] = "Gif";
constexpr char kAudio[] = "Audio";
}  // namespace

std::vector<TPageEditorSlot> PageEditorSlots() {
  return {
      {Kinds::Text, PageArea::Text, basic<kText>},
      {Kinds::Rtf, PageArea::Rtf, basic<kRtf>},
      {Kinds::Image, PageArea::Bitmap, basic<kBitmap>},
      {Kinds::Timer, PageArea::Timer, basic<kTimer>},
      {Kinds::Temperature, PageArea::Temperature, basic<kTemperature>},
      {Kinds::Counter, PageArea::Counter, basic<kCounter>},
      {Kinds::Table, PageArea::Table, basic<kTable>},
      {Kinds::Gif, PageArea::Gif, basic<kGif>},
      {Kinds::Audio, PageArea::Audio, basic<kAudio>},
  };
}
