#include "link/send_flows.h"

#include <optional>

#include "link/message_pump.h"
#include "link/panel_link.h"
#include "link/panel_ops.h"
#include "link/send_description.h"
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
  int pages = 0;
  const bool ok = WriteOnePage(panel, index, insert, TSendShape::ToCard(), preparePage, pages);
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
  if (pagesHeld) *pagesHeld = 0;
  if (panel.Units.Count() == 0) return TSendAllOutcome::NothingToSend;
  TSendLock lock(panel);
  if (!lockCard(panel, lock)) return TSendAllOutcome::Failed;
  QStringList notes;
  if (!ConnectPanel(panel, true, &notes)) {
    ShowCannotConnect(panel);
    return TSendAllOutcome::Failed;
  }
  TSendShape shape = TSendShape::ToCard();
  shape.PauseMs = 10;
  shape.Cancelled = [&panel] { return PanelCancelled(panel); };
  std::optional<TProgressScope> scope;
  shape.Started = [&](int inUse) {
    // A panel whose pages take no controller page would divide by zero: the bar then jumps.
    const int step = inUse > 0 ? 100 / inUse : 100;
    if (progress) progress(0);
    scope.emplace(panel, step, progress);
  };
  const TSendResult sent = WriteSendSequence(panel, shape, preparePage);
  const int held = sent.PagesHeld;
  const int inUse = sent.PagesInUse;
  if (pagesHeld) *pagesHeld = held;
  const auto finish = [&](const QString& text, const QString& caption = QString()) {
    QStringList lines = notes;
    const QString named = LeftOutPagesText(panel, sent.LeftOut, true);
    if (!named.isEmpty()) lines.prepend(named);
    if (leftOut) *leftOut = sent.LeftOut;
    tellReport(panel, withNotes(text, lines), pagesSent(panel, held), caption);
  };
  switch (sent.End) {
    case TSendEnd::NotOpened:
      ShowCannotConnect(panel);
      CloseLink(panel);
      return TSendAllOutcome::Failed;
    case TSendEnd::Cancelled:
      CloseLink(panel);
      tellReport(panel, kStopped,
                 sent.Closed ? QStringLiteral("%1: stopped; the sign holds %2 of %3 pages")
                                   .arg(panel.Name)
                                   .arg(held)
                                   .arg(inUse)
                             : QStringLiteral("%1 at %2: stopped; the card did not confirm the "
                                              "%3 pages it was sent")
                                   .arg(panel.Name, LinkName(panel))
                                   .arg(held));
      return TSendAllOutcome::Cancelled;
    case TSendEnd::PageFailed:
      break;
    case TSendEnd::Full:
      CloseLink(panel);
      finish(QStringLiteral("the palys is over."), QStringLiteral(" "));
      return TSendAllOutcome::OutOfPages;
    case TSendEnd::Done:
      if (!sent.Closed) break;  // the update was not confirmed: the card stopped answering
      if (progress) progress(100);
      ProcessPendingMessages();
      CloseLink(panel);
      finish(kSuccess);
      return TSendAllOutcome::Sent;
  }
  // The card answered at first and then stopped: how far the send got says what the sign holds,
  // as a share of the controller pages it was to take.
  const int percent = inUse > 0 ? held * 100 / inUse : 0;
  const QString how =
      held == 0 ? QStringLiteral("the card stopped answering at the first page")
                : QStringLiteral("the card stopped answering after %1 % of the send").arg(percent);
  tellReport(panel, kCannotConnect,
             QStringLiteral("%1 at %2: %3").arg(panel.Name, LinkName(panel), how));
  CloseLink(panel);
  return TSendAllOutcome::Failed;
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
