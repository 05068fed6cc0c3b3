#include "link/sd_export.h"

#include <QSaveFile>

#include "link/panel_ops.h"

bool NeedsPageRendering(uint16_t kind) {
  return kind == Kinds::Rtf || kind == Kinds::Table || kind == Kinds::Gif || kind == Kinds::Audio;
}

bool ExportToFile(TZYRPanel& panel, const QString& path, const TPreparePage& preparePage) {
  if (panel.Units.Count() == 0) return false;
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;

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
  return file.commit();
}
