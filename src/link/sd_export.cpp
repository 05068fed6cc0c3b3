#include "link/sd_export.h"

#include <QBuffer>

#include "link/panel_ops.h"
#include "model/safe_output.h"

bool NeedsPageRendering(uint16_t kind) {
  return kind == Kinds::Rtf || kind == Kinds::Table || kind == Kinds::Gif || kind == Kinds::Audio;
}

bool ExportToFile(TZYRPanel& panel, const QString& path, const TPreparePage& preparePage,
                  QString* error) {
  if (panel.Units.Count() == 0) return false;
  // Refused targets are known before any page is rendered.
  TSafeOutput target(path);
  if (!target.Open()) {
    if (error) *error = target.ErrorString();
    return false;
  }
  // Built in memory (at most 80 pages of blocks), then written in one go through the safe
  // output, so a stream target sees the whole file or nothing it cannot use.
  QByteArray blocks;
  QBuffer file(&blocks);
  file.open(QIODevice::WriteOnly);

  SetHWParam(panel, &file);
  SetPartition(panel, &file);
  int pageNumber = 1;
  for (int i = 0; i < panel.Units.Count(); ++i) {
    TZYRSendMsg* item = panel.Units.Get(i);
    if (item != nullptr && preparePage && NeedsPageRendering(item->Kind)) preparePage(*item, panel);
    int pages = 0;
    const bool ok = SendItem(panel, i, pageNumber, &file, false, pages);
    pageNumber += pages;
    if (!ok || pageNumber >= kExportPageLimit) break;
  }
  SetSendState(panel, 1, &file);
  const auto clock = BuildTimeCommand(panel);
  AppendFrameBlock(file, *clock);
  file.close();
  if (!target.Write(blocks) || !target.Commit()) {
    if (error) *error = target.ErrorString();
    target.Cancel();
    return false;
  }
  return true;
}
