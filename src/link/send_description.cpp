#include "link/send_description.h"

#include <QStringList>
#include <QThread>
#include <algorithm>

#include "link/panel_ops.h"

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

TSendShape TSendShape::CardFrames(QIODevice& out) {
  TSendShape shape;
  shape.Out = &out;
  shape.WithSettings = true;
  return shape;
}

TSendShape TSendShape::SdFile(QIODevice& out) {
  TSendShape shape;
  shape.Out = &out;
  shape.WithSettings = true;
  shape.OpensUpdate = false;
  shape.PageLimit = kExportPageLimit;
  shape.WithClock = true;
  return shape;
}

namespace {
void prepareIfNeeded(TZYRPanel& panel, TZYRSendMsg* item, const TPreparePage& preparePage) {
  if (item != nullptr && preparePage && NeedsPageRendering(item->Kind)) preparePage(*item, panel);
}

void writeSettings(TZYRPanel& panel, const TSendShape& shape) {
  if (!shape.WithSettings) return;
  SetHWParam(panel, shape.Out);
  SetPartition(panel, shape.Out);
}
}  // namespace

TSendResult WriteSendSequence(TZYRPanel& panel, const TSendShape& shape,
                              const TPreparePage& preparePage) {
  TSendResult result;
  writeSettings(panel, shape);
  if (shape.OpensUpdate && !SetSendState(panel, 0, shape.Out)) {
    result.End = TSendEnd::NotOpened;
    return result;
  }
  // Every picture first: the page counts depend on them.
  for (int i = 0; i < panel.Units.Count(); ++i)
    prepareIfNeeded(panel, panel.Units.Get(i), preparePage);
  result.PagesInUse = AssignPageSlots(panel);
  if (shape.Started) shape.Started(result.PagesInUse);

  const int count = panel.Units.Count();
  int pageNumber = 1;
  for (int i = 0; i < count; ++i) {
    TZYRSendMsg* item = panel.Units.Get(i);
    const int wanted = item != nullptr ? PagesWanted(*item) : 0;
    int pages = 0;
    bool ok = SendItem(panel, i, pageNumber, shape.Out, false, pages);
    pageNumber += pages;
    // A picture page that finds no controller page left sends nothing; that is not a failed
    // link, and the pages after it may still fit.
    if (!ok && item != nullptr && pages == 0 && item->PageCount() == 0) ok = true;
    if (!ok) {
      // What the failed page wrote is of no use; the pages after it are not reached.
      result.End = TSendEnd::PageFailed;
      result.FailedPage = i;
      result.LeftOut.push_back(TLeftOutPage{i, 0, wanted});
      AddLeftOutFrom(panel, i + 1, result.LeftOut);
      break;
    }
    result.PagesHeld += pages;
    // A cancelled send ends between pages: the sign keeps whole pages and their order.
    if (i + 1 < count && shape.Cancelled && shape.Cancelled()) {
      result.End = TSendEnd::Cancelled;
      break;
    }
    if (pages < wanted) result.LeftOut.push_back(TLeftOutPage{i, pages, wanted});
    // The pages are used up only when pages remain: a program that fills them exactly was sent
    // whole and ends as any other.
    if (pageNumber >= shape.PageLimit && (i + 1 < count || !result.LeftOut.empty())) {
      result.End = TSendEnd::Full;
      AddLeftOutFrom(panel, i + 1, result.LeftOut);
      break;
    }
    if (shape.PauseMs > 0) QThread::msleep(static_cast<unsigned long>(shape.PauseMs));
  }
  result.Closed = SetSendState(panel, 1, shape.Out);
  if (shape.WithClock && shape.Out != nullptr) {
    const auto clock = BuildTimeCommand(panel);
    AppendFrameBlock(*shape.Out, *clock);
  }
  return result;
}

bool WriteOnePage(TZYRPanel& panel, int index, bool insert, const TSendShape& shape,
                  const TPreparePage& preparePage, int& pages) {
  pages = 0;
  writeSettings(panel, shape);
  prepareIfNeeded(panel, panel.Units.Get(index), preparePage);
  return SendItem(panel, index, 1, shape.Out, insert, pages);
}
