#include "link/sd_export.h"

#include <QBuffer>
#include <QStringList>
#include <algorithm>

#include "link/panel_ops.h"
#include "model/safe_output.h"

bool NeedsPageRendering(uint16_t kind) {
  // A picture page is fitted to its zone as it is now: the zones may have changed since the
  // picture was made.
  return kind == Kinds::Rtf || kind == Kinds::Table || kind == Kinds::Gif || kind == Kinds::Audio ||
         kind == Kinds::Image;
}

int PagesWanted(TZYRSendMsg& item) {
  const int32_t pageNo = item.PageNo;
  item.PageNo = 1;
  const int wanted = item.PageCount();
  item.PageNo = pageNo;
  return wanted;
}

void AddLeftOutFrom(TZYRPanel& panel, int from, TLeftOutPages& leftOut) {
  for (int i = std::max(from, 0); i < panel.Units.Count(); ++i) {
    leftOut.push_back(TLeftOutPage{i, 0, PagesWanted(*panel.Units.Get(i))});
  }
}

QString LeftOutPagesText(const TZYRPanel& panel, const TLeftOutPages& leftOut, bool sent) {
  if (leftOut.empty()) return {};
  QStringList names;
  for (const TLeftOutPage& page : leftOut) {
    const TZYRSendMsg* item = panel.Units.Get(page.Index);
    QString name =
        QStringLiteral("%1 \"%2\"").arg(page.Index + 1).arg(item ? item->GetName() : QString());
    if (page.PagesTaken > 0) {
      name += QStringLiteral(" (only %1 of its %2 controller pages)")
                  .arg(page.PagesTaken)
                  .arg(page.PagesWanted);
    }
    names << name;
  }
  return QStringLiteral("These pages were not %1: %2.")
      .arg(sent ? QStringLiteral("sent") : QStringLiteral("written"),
           names.join(QStringLiteral(", ")));
}

bool ExportToFile(TZYRPanel& panel, const QString& path, const TPreparePage& preparePage,
                  TLeftOutPages* leftOut, QString* error, TPartialExport partial) {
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

  TLeftOutPages missing;
  SetHWParam(panel, &file);
  SetPartition(panel, &file);
  int pageNumber = 1;
  for (int i = 0; i < panel.Units.Count(); ++i) {
    TZYRSendMsg* item = panel.Units.Get(i);
    if (item != nullptr && preparePage && NeedsPageRendering(item->Kind)) preparePage(*item, panel);
    const int wanted = item != nullptr ? PagesWanted(*item) : 0;
    int pages = 0;
    const bool ok = SendItem(panel, i, pageNumber, &file, false, pages);
    pageNumber += pages;
    // A page that failed wrote nothing usable; the ones after it are not reached.
    if (!ok || pages < wanted) missing.push_back(TLeftOutPage{i, ok ? pages : 0, wanted});
    if (!ok || pageNumber >= kExportPageLimit) {
      AddLeftOutFrom(panel, i + 1, missing);
      break;
    }
  }
  if (leftOut) *leftOut = missing;
  if (!missing.empty() && partial == TPartialExport::Refuse) {
    // Nothing of it reaches the target: an SD card with part of the program is no backup.
    target.Cancel();
    if (error) error->clear();
    return false;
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
