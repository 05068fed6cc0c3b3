// The page editors of the page area: one line per editor, giving the page kind it edits, its
// page-area index and how to create it.
#include "app/editors/audio_frame.h"
#include "app/editors/bitmap_frame.h"
#include "app/editors/counter_frame.h"
#include "app/editors/gif_frame.h"
#include "app/editors/page_editor.h"
#include "app/editors/rtf_frame.h"
#include "app/editors/table_frame.h"
#include "app/editors/temperature_frame.h"
#include "app/editors/text_frame.h"
#include "app/editors/timer_frame.h"
#include "app/window_host.h"
#include "model/zyr_unit.h"

// Builds a fresh list on every call, in this order: text, RTF, bitmap, timer, temperature,
// counter, table, GIF and audio. Each factory constructs a new editor on the host it is given;
// none is created until the factory is called.
std::vector<TPageEditorSlot> PageEditorSlots() {
  // Each entry pairs a page kind with the page-area index whose editor handles it, so a caller can
  // find the editor for a page's kind by searching this list.
  return {
      {Kinds::Text, PageArea::Text,
       [](TWindowHost& h) -> TPageEditor* { return new TTextFrame(h); }},
      {Kinds::Rtf, PageArea::Rtf, [](TWindowHost& h) -> TPageEditor* { return new TRTFFrame(h); }},
      {Kinds::Image, PageArea::Bitmap,
       [](TWindowHost& h) -> TPageEditor* { return new TBitmapFrame(h); }},
      {Kinds::Timer, PageArea::Timer,
       [](TWindowHost& h) -> TPageEditor* { return new TTimerFrame(h); }},
      {Kinds::Temperature, PageArea::Temperature,
       [](TWindowHost& h) -> TPageEditor* { return new TTemperatureFrame(h); }},
      {Kinds::Counter, PageArea::Counter,
       [](TWindowHost& h) -> TPageEditor* { return new TCounterFrame(h); }},
      {Kinds::Table, PageArea::Table,
       [](TWindowHost& h) -> TPageEditor* { return new TTableFrame(h); }},
      {Kinds::Gif, PageArea::Gif, [](TWindowHost& h) -> TPageEditor* { return new TGifFrame(h); }},
      {Kinds::Audio, PageArea::Audio,
       [](TWindowHost& h) -> TPageEditor* { return new TAudioFrame(h); }},
  };
}
