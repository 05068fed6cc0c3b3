// Rebuilding page pictures from stored sources before a send or an export.
#include "render/page_refresh.h"

#include <QTextDocument>

#include "model/page_kinds.h"
#include "model/picture_items.h"
#include "model/public_items.h"
#include "render/gif_frames.h"
#include "render/grid_preview.h"
#include "render/rich_document.h"
#include "render/rtf_decode.h"
#include "render/rtf_io.h"

namespace {

// Renders the stored RTF into the page. Bind must come before Render and Unbind after it, because
// the unit is bound to this local document. Without a caller's unit, a local one is used.
void refreshRichText(TZYRRtf& item, TZYRPanel& panel, const TZoneRect& zone,
                     TRTFDecodeUnit* renderer) {
  QTextDocument doc;
  ReadRtf(item.Document, doc);
  TRTFDecodeUnit own;
  TRTFDecodeUnit& unit = renderer ? *renderer : own;
  unit.Bind(&doc, &panel.HWParam, zone.Left, zone.Top, zone.Right, zone.Bottom, &item);
  unit.Render();
  unit.Unbind();
}

void refreshDocumentPage(TZYRPublic& item, TZYRPanel& panel, const TZoneRect& zone) {
  const bool audio = item.Kind == Kinds::Audio;
  if (audio) {
    // Audio pages are forced to split direction 1 and the panel's audio layout is switched on
    // before attaching, so the render options below see it.
    item.SplitDirection = 1;
    panel.AudioLayout = 1;
  }
  // The source is copied before AttachToZone and written back after rendering, so the page keeps
  // its stored document through the attach and the page rebuild.
  const QByteArray stored = item.SourceData;
  if (!item.AttachToZone(item.Kind, &panel, zone.Left, zone.Top, zone.Right, zone.Bottom)) return;
  QTextDocument doc;
  LoadRichDocument(stored, doc);  // a foreign document shows as empty
  TRenderOptions options;
  options.Zone = zone;
  options.AudioLayout = panel.AudioLayout != 0;
  RenderDocument(doc, options,
                 [&](const QImage& bitmap, const QByteArray& plain, const QByteArray&) {
                   if (audio) item.RawData = plain;
                   item.ClearPages();
                   item.SplitIntoPages(bitmap);
                 });
  item.SourceData = stored;
}

}  // namespace

// Returns true when the kind was handled, even if attaching a GIF page failed. It returns false
// for kinds that need no rendering and for kinds no branch matches.
bool RefreshPagePictures(TZYRSendMsg& item, TZYRPanel& panel, TRTFDecodeUnit* renderer) {
  if (!NeedsPageRendering(item.Kind)) return false;
  const TZoneRect zone = ZoneOfItem(&panel, item);
  if (auto* rtf = dynamic_cast<TZYRRtf*>(&item)) {
    refreshRichText(*rtf, panel, zone, renderer);
    return true;
  }
  if (auto* image = dynamic_cast<TZYRImage*>(&item)) {
    image->FitToZone(panel.HWParam, zone);
    return true;
  }
  if (auto* gif = dynamic_cast<TZYRGif*>(&item)) {
    const QByteArray stored = gif->SourceData;
    if (!gif->AttachToZone(Kinds::Gif, &panel, zone.Left, zone.Top, zone.Right, zone.Bottom))
      return true;
    gif->SplitDirection = 1;
    // The stay time is the user's setting once the page exists; a send does not reset it.
    const uint8_t stay = gif->Props.Stay();
    // Without a stored source, the pages stay as the attach left them.
    if (!stored.isEmpty()) LoadGifPages(*gif, stored);
    // LoadGifPages sets the stay time from the playback speed; writing the saved value back keeps
    // the user's setting.
    gif->Props.Stay() = stay;
    return true;
  }
  if (auto* pub = dynamic_cast<TZYRPublic*>(&item)) {
    if (pub->Kind == Kinds::Table || pub->Kind == Kinds::Audio) {
      refreshDocumentPage(*pub, panel, zone);
      return true;
    }
  }
  return false;
}

int RefitPicturePages(TZYRPanel& panel) {
  int refitted = 0;
  for (int i = 0; i < panel.Units.Count(); ++i) {
    TZYRSendMsg* item = panel.Units.Get(i);
    if (item == nullptr || (item->Kind != Kinds::Image && item->Kind != Kinds::Gif)) continue;
    // Counts every image and GIF page handed over, whatever the refresh did. Null entries are
    // skipped.
    RefreshPagePictures(*item, panel);
    ++refitted;
  }
  return refitted;
}

std::function<void(TZYRSendMsg&, TZYRPanel&)> PagePicturesHook() {
  // Uses no caller's renderer, and the result flag is discarded.
  return [](TZYRSendMsg& item, TZYRPanel& panel) { RefreshPagePictures(item, panel); };
}
