#include "link/send_flows.h"

#include <QThread>

#include "link/message_pump.h"
#include "link/panel_link.h"
#include "link/panel_ops.h"
#include "link/send_lock.h"
#include "link/serial_ports.h"
#include "model/document.h"
#include "model/hw_param.h"
#include "model/prompts.h"
#include "model/sys_log.h"

namespace {
const QString kCannotConnect = QStringLiteral("Cannot connect control card");
const QString kSuccess = QStringLiteral("Send msg success");
const QString kFail = QStringLiteral("Send msg fail.");
const QString kStopped = QStringLiteral("Send stopped");

void show(TZYRPanel& panel, const QString& text, const QString& caption = QString()) {
  PanelPrompts(panel).ShowMessage(text, caption);
}

void tellReport(TZYRPanel& panel, const QString& text, const QString& detail,
                const QString& caption = QString()) {
  PanelPrompts(panel).ShowReport(text, detail, caption);
}

// "PANEL1: 12 pages sent".
QString pagesSent(const TZYRPanel& panel, int pages) {
  return pages == 1 ? QStringLiteral("%1: 1 page sent").arg(panel.Name)
                    : QStringLiteral("%1: %2 pages sent").arg(panel.Name).arg(pages);
}

// The message, followed by any notes on lines of their own.
QString withNotes(const QString& text, const QStringList& notes) {
  return notes.isEmpty() ? text : text + QLatin1Char('\n') + notes.join(QLatin1Char('\n'));
}

// Every flow holds its card's send lock from the connection to the close, so two senders
// never interleave their frames on one sign. False, told, when another send keeps it.
bool lockCard(TZYRPanel& panel, TSendLock& lock) {
  if (lock.Acquire()) return true;
  show(panel, lock.Refusal());
  return false;
}

// Connects, runs one operation, tells its outcome and closes the link. A failed connection is
// told and leaves the link as ConnectPanel left it.
// `done` is what the success report says was done ("the card's clock set").
bool runConnected(TZYRPanel& panel, bool full, const QString& done,
                  const std::function<bool()>& operation) {
  TSendLock lock(panel);
  if (!lockCard(panel, lock)) return false;
  QStringList notes;
  if (!ConnectPanel(panel, full, &notes)) {
    ShowCannotConnect(panel);
    return false;
  }
  const bool ok = operation();
  tellReport(panel, withNotes(ok ? kSuccess : kCannotConnect, notes),
             ok ? QStringLiteral("%1: %2").arg(panel.Name, done) : CannotConnectDetail(panel));
  CloseLink(panel);
  return ok;
}

// The link's page-sent handler for the length of a send-all, however it ends.
class TProgressScope {
 public:
  TProgressScope(TZYRPanel& panel, int step, const TSendProgress& progress)
      : link_(PanelLink(panel)), saved_(std::move(link_.PageSent)) {
    link_.PageSent = [this, step, progress] {
      percent_ += step;
      if (progress) progress(qMin(percent_, 100));
    };
  }
  ~TProgressScope() { link_.PageSent = std::move(saved_); }
  TProgressScope(const TProgressScope&) = delete;
  TProgressScope& operator=(const TProgressScope&) = delete;

 private:
  TPanelLink& link_;
  std::function<void()> saved_;
  int percent_ = 0;
};
}  // namespace

bool SendCurrentPage(TZYRPanel& panel, int index, bool insert, const TPreparePage& preparePage) {
  TZYRSendMsg* item = panel.Units.Get(index);
  if (item == nullptr) return true;
  TSendLock lock(panel);
  if (!lockCard(panel, lock)) return false;
  SysLogBegin("Send Message");
  QStringList notes;
  if (!ConnectPanel(panel, true, &notes)) {
    SysLogWrite("Connect Panel False.");
    SysLogEnd();
    ShowCannotConnect(panel);
    CloseLink(panel);
    return false;
  }
  if (preparePage && NeedsPageRendering(item->Kind)) preparePage(*item, panel);
  int pages = 0;
  const bool ok = SendItem(panel, index, 1, nullptr, insert, pages);
  const QString detail = ok ? pagesSent(panel, pages) : CannotConnectDetail(panel);
  CloseLink(panel);
  SysLogEnd();
  tellReport(panel, withNotes(ok ? kSuccess : kFail, notes), detail);
  return ok;
}

bool DeleteCurrentPage(TZYRPanel& panel, int index) {
  TZYRSendMsg* item = panel.Units.Get(index);
  if (item == nullptr) return true;
  TSendLock lock(panel);
  if (!lockCard(panel, lock)) return false;
  SysLogBegin("DeleteMessage");
  QStringList notes;
  if (!ConnectPanel(panel, true, &notes)) {
    SysLogWrite("Connect Panel False.");
    SysLogEnd();
    ShowCannotConnect(panel);
    return false;
  }
  const bool ok = DeleteMessage(panel, *item);
  const QString detail =
      ok ? QStringLiteral("%1: page deleted").arg(panel.Name) : CannotConnectDetail(panel);
  CloseLink(panel);
  SysLogEnd();
  tellReport(panel, withNotes(ok ? kSuccess : kFail, notes), detail);
  return ok;
}

TSendAllOutcome SendAllPages(TZYRPanel& panel, const TPreparePage& preparePage,
                             const TSendProgress& progress, TLeftOutPages* leftOut,
                             int* pagesHeld) {
  if (leftOut) leftOut->clear();
  int held = 0;
  struct TReport {
    int& held;
    int* out;
    ~TReport() {
      if (out) *out = held;
    }
  } report{held, pagesHeld};
  if (panel.Units.Count() == 0) return TSendAllOutcome::NothingToSend;
  TSendLock lock(panel);
  if (!lockCard(panel, lock)) return TSendAllOutcome::Failed;
  QStringList notes;
  if (!ConnectPanel(panel, true, &notes)) {
    ShowCannotConnect(panel);
    return TSendAllOutcome::Failed;
  }
  if (!SetSendState(panel, 0)) {
    ShowCannotConnect(panel);
    CloseLink(panel);
    return TSendAllOutcome::Failed;
  }
  // Render first: the page counts that size the progress steps depend on the pictures.
  if (preparePage) {
    for (int i = 0; i < panel.Units.Count(); ++i) {
      TZYRSendMsg* item = panel.Units.Get(i);
      if (NeedsPageRendering(item->Kind)) preparePage(*item, panel);
    }
  }
  const int inUse = AssignPageSlots(panel);
  // A panel whose pages take no controller page would divide by zero: the bar then jumps.
  const int step = inUse > 0 ? 100 / inUse : 100;
  if (progress) progress(0);
  TProgressScope scope(panel, step, progress);
  TLeftOutPages missing;
  const auto finish = [&](const QString& text, const QString& caption = QString()) {
    QStringList lines = notes;
    const QString named = LeftOutPagesText(panel, missing, true);
    if (!named.isEmpty()) lines.prepend(named);
    if (leftOut) *leftOut = missing;
    tellReport(panel, withNotes(text, lines), pagesSent(panel, held), caption);
  };
  // The card answered at first and then stopped: how far the send got says what the sign holds.
  // What the card holds of the send, as a share of the controller pages it was to take.
  const auto stopped = [&] {
    const int percent = inUse > 0 ? held * 100 / inUse : 0;
    const QString how =
        held == 0
            ? QStringLiteral("the card stopped answering at the first page")
            : QStringLiteral("the card stopped answering after %1 % of the send").arg(percent);
    tellReport(panel, kCannotConnect,
               QStringLiteral("%1 at %2: %3").arg(panel.Name, LinkName(panel), how));
  };
  int pageNumber = 1;
  for (int i = 0; i < panel.Units.Count(); ++i) {
    TZYRSendMsg* item = panel.Units.Get(i);
    const int wanted = PagesWanted(*item);
    int pages = 0;
    bool ok = SendItem(panel, i, pageNumber, nullptr, false, pages);
    pageNumber += pages;
    // A picture page that finds no controller page left sends nothing; that is not a failed
    // link, and the pages after it may still fit.
    if (!ok && pages == 0 && item->PageCount() == 0) ok = true;
    if (ok) held += pages;
    // A cancelled send ends between pages: the sign keeps whole pages and their order.
    if (ok && PanelCancelled(panel) && i + 1 < panel.Units.Count()) {
      const bool closed = SetSendState(panel, 1);
      CloseLink(panel);
      tellReport(panel, kStopped,
                 closed ? QStringLiteral("%1: stopped; the sign holds %2 of %3 pages")
                              .arg(panel.Name)
                              .arg(held)
                              .arg(inUse)
                        : QStringLiteral("%1 at %2: stopped; the card did not confirm the %3 "
                                         "pages it was sent")
                              .arg(panel.Name, LinkName(panel))
                              .arg(held));
      return TSendAllOutcome::Cancelled;
    }
    if (!ok) {
      stopped();
      SetSendState(panel, 1);
      CloseLink(panel);
      return TSendAllOutcome::Failed;
    }
    if (pages < wanted) missing.push_back(TLeftOutPage{i, pages, wanted});
    // The controller's pages are used up only when pages remain: a program that fills them
    // exactly was sent whole and ends as any other.
    if (pageNumber > kControllerPages && (i + 1 < panel.Units.Count() || !missing.empty())) {
      AddLeftOutFrom(panel, i + 1, missing);
      SetSendState(panel, 1);
      CloseLink(panel);
      finish(QStringLiteral("the palys is over."), QStringLiteral(" "));
      return TSendAllOutcome::OutOfPages;
    }
    QThread::msleep(10);
  }
  if (!SetSendState(panel, 1)) {
    stopped();
    CloseLink(panel);
    return TSendAllOutcome::Failed;
  }
  if (progress) progress(100);
  ProcessPendingMessages();
  CloseLink(panel);
  finish(kSuccess);
  return TSendAllOutcome::Sent;
}

bool ClearAllPages(TZYRPanel& panel) {
  return runConnected(panel, true, QStringLiteral("the card's pages cleared"),
                      [&] { return ClearPanel(panel); });
}

bool SendZoneLayout(TZYRPanel& panel) {
  return runConnected(panel, false, QStringLiteral("zone layout sent"), [&] {
    // A failed clear is told, and the layout still goes out.
    if (!ClearPanel(panel)) show(panel, kCannotConnect);
    return SetPartition(panel);
  });
}

bool SetControllerClock(TZYRPanel& panel) {
  return runConnected(panel, true, QStringLiteral("the card's clock set"),
                      [&] { return SyncTime(panel); });
}
