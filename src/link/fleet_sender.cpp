/*
 * Sends the chosen panels of a loaded program to their signs. Start groups the panels by bus key
 * into TBus entries in program order, and startBuses gives each bus its own thread, up to the jobs
 * limit. Each thread runs its panels one after another through sendOne. Bus threads never emit
 * directly: progress, results and the end of a bus are posted to toOwner_, and drawing and
 * card-settings questions run through RunAndWait while the sign waits. busDone reaps a thread,
 * starts the next bus, and emits finished once no bus runs and none is left.
 */
#include "link/fleet_sender.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <map>

#include "link/panel_link.h"
#include "link/send_flows.h"
#include "link/serial_ports.h"
#include "model/hw_param.h"
#include "model/prompts.h"
#include "model/sys_log.h"

namespace {

// What a session's flow tells, kept for its result instead of shown.
class TKeptPrompts : public TUserPrompts {
 public:
  // A message is kept as a report with withDetail false; its non-empty lines go to Lines.
  void ShowMessage(const QString& text, const QString& caption) override {
    add(text);
    Reports.push_back({text, QString(), caption, false});
  }
  void ShowReport(const QString& text, const QString& detail, const QString& caption) override {
    add(text);
    add(detail);
    Reports.push_back({text, detail, caption, true});
  }
  // The answer is always yes, so a flow that asks never waits on an operator; the question is
  // still kept.
  bool AskYesNo(const QString& text, const QString& caption) override {
    add(text);
    Reports.push_back({text, QString(), caption, false});
    return true;
  }
  QStringList Lines;
  std::vector<TFleetPanelResult::TReport> Reports;

 private:
  // Splits on newlines and drops empty and whitespace-only lines, e.g. "A\n \nB" adds "A" and "B".
  void add(const QString& text) {
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
      if (!line.trimmed().isEmpty()) Lines.append(line);
  }
};

// Sum of every unit's PageCount, used as the result's total.
int controllerPages(const TZYRPanel& panel) {
  int n = 0;
  for (const auto& item : panel.Units.Items) n += item->PageCount();
  return n;
}

}  // namespace

struct TFleetSender::TBus {
  QString key;
  QList<int> panels;  // 0-based, in program order
  QStringList links;  // each panel's link, as it was when the send began
  QThread* thread = nullptr;
};

TFleetSender::TFleetSender(TZYRPanels& doc, QObject* parent) : QObject(parent), doc_(doc) {}

// Setting all three flags stops new panels, stops each sign after its page, and makes pending
// RunAndWait work skip prepare_ and choice_.
TFleetSender::~TFleetSender() {
  closing_ = true;
  cancel_ = true;
  stopStarting_ = true;
  for (auto& bus : buses_) {
    if (bus->thread == nullptr) continue;
    // A sign waiting for a page to be drawn here is let go (without drawing) while we wait.
    // Running what the threads hand over may end a bus here (busDone), so look again each time.
    while (bus->thread != nullptr && !bus->thread->wait(10)) toOwner_->Drain();
    // A thread reaped here never reaches busDone, so it is deleted directly.
    delete bus->thread;
    bus->thread = nullptr;
  }
}

QString TFleetSender::BusKey(const TZYRPanel& panel) {
  if (panel.IsNetworkLink()) return LinkName(panel);
  const QString device = PanelSerialDevice(panel);
  // socat and udev give one device several names; the bus follows the device itself.
  const QString canonical = QFileInfo(device).canonicalFilePath();
  // If the path cannot be resolved, canonicalFilePath is empty and the raw device name is used.
  return QStringLiteral("serial:") + (canonical.isEmpty() ? device : canonical);
}

void TFleetSender::Start(const QList<int>& panels, int jobs, TPreparePage prepare) {
  // A second Start while a send runs is ignored.
  if (running_) return;
  prepare_ = std::move(prepare);
  jobs_ = jobs;
  stopStarting_ = false;
  cancel_ = false;
  // The serial port is fixed for the whole send: the operator may pick another meanwhile.
  serialPort_ = ComPort;
  serialDevice_ = SerialPortName(ComPort);
  buses_.clear();
  nextBus_ = 0;
  // Panels with the same key join one bus, and buses keep the order of their first panel: keys A,
  // B, A for panels 0, 1, 2 give bus A [0, 2] and bus B [1].
  std::map<QString, TBus*> byKey;
  for (int i = 0; i < doc_.Count(); ++i) {
    if (!panels.isEmpty() && !panels.contains(i)) continue;
    TZYRPanel& panel = *doc_.Get(i);
    const QString key = BusKey(panel);
    TBus*& bus = byKey[key];
    if (bus == nullptr) {
      buses_.push_back(std::make_unique<TBus>());
      bus = buses_.back().get();
      bus->key = key;
    }
    bus->panels.append(i);
    bus->links.append(LinkName(panel));
  }
  running_ = true;
  // With nothing to send, finished is queued so it still arrives after Start returns.
  if (buses_.empty()) {
    running_ = false;
    QMetaObject::invokeMethod(this, &TFleetSender::finished, Qt::QueuedConnection);
    return;
  }
  startBuses();
}

void TFleetSender::StopStarting() { stopStarting_ = true; }

void TFleetSender::Cancel() {
  stopStarting_ = true;
  cancel_ = true;
}

void TFleetSender::startBuses() {
  if (closing_) return;
  // A jobs value of 0 or less means all buses at once. With jobs 2 and 5 buses, two threads start
  // here and busDone starts the rest as each ends.
  const int limit = jobs_ > 0 ? jobs_ : int(buses_.size());
  while (runningBuses_ < limit && nextBus_ < buses_.size()) {
    TBus* bus = buses_[nextBus_++].get();
    ++runningBuses_;
    bus->thread = QThread::create([this, bus] {
      { std::lock_guard lock(busHandOver_); }
      runBus(*bus);
      toOwner_->Post([this, bus] { busDone(bus); });
    });
    { std::lock_guard lock(busHandOver_); }
    bus->thread->start();
  }
}

void TFleetSender::busDone(TBus* bus) {
  // The destructor may already have reaped and cleared the thread while draining; otherwise the
  // thread has only its return left to do.
  if (bus->thread != nullptr) {
    bus->thread->wait();
    bus->thread->deleteLater();
    bus->thread = nullptr;
  }
  --runningBuses_;
  // A freed slot is filled before the end test, so finished fires only when nothing runs and no
  // bus is left.
  startBuses();
  if (runningBuses_ == 0 && nextBus_ >= buses_.size() && running_) {
    running_ = false;
    emit finished();
  }
}

void TFleetSender::runBus(TBus& bus) {
  for (int n = 0; n < bus.panels.size(); ++n) {
    const int index = bus.panels[n];
    TFleetPanelResult result;
    // A panel skipped after StopStarting or Cancel still gets panelFinished, with started false
    // and cancelled true only after Cancel.
    if (stopStarting_) {
      result.panel = index + 1;
      result.name = doc_.Get(index)->Name;
      result.link = bus.links[n];
      result.cancelled = cancel_;
    } else {
      toOwner_->Post([this, index] { emit panelStarted(index + 1); });
      result = sendOne(index, bus.links[n]);
    }
    toOwner_->Post([this, result] { emit panelFinished(result); });
  }
}

TFleetPanelResult TFleetSender::sendOne(int index, const QString& link) {
  TZYRPanel& panel = *doc_.Get(index);
  TFleetPanelResult result;
  result.panel = index + 1;
  result.name = panel.Name;
  result.started = true;
  TKeptPrompts prompts;
  QElapsedTimer clock;
  clock.start();
  TLeftOutPages leftOut;
  int held = 0;
  TSendAllOutcome outcome = TSendAllOutcome::Failed;
  {
    // The sign's part of the diagnostic log is written in one piece when it is done.
    TSysLogCapture capture;
    // The session uses the serial port and device fixed at Start, not the current choice.
    TLinkSession session(panel, serialPort_, serialDevice_);
    session.Link().Prompts = &prompts;
    session.Link().Cancel = &cancel_;
    if (choice_) {
      session.Link().CardChoice = [this](const TZYRPanel& p, const THWParam& param,
                                         const std::vector<TZoneRect>& zones) {
        // Defaults to true, so when the sender is closing the card's settings are taken.
        bool take = true;
        toOwner_->RunAndWait([&] {
          if (!closing_) take = choice_(p, param, zones);
        });
        return take;
      };
    }
    result.link = link;
    TPreparePage prepare;
    if (prepare_) {
      prepare = [this](TZYRSendMsg& item, TZYRPanel& p) {
        toOwner_->RunAndWait([this, &item, &p] {
          if (!closing_) prepare_(item, p);
        });
      };
    }
    // Repeated percentages are not posted, e.g. 40, 40, 41 posts only 40 and 41.
    int lastPercent = -1;
    const auto progress = [this, index, &lastPercent](int percent) {
      if (percent == lastPercent) return;
      lastPercent = percent;
      toOwner_->Post([this, index, percent] { emit panelProgress(index + 1, percent); });
    };
    outcome = SendAllPages(panel, prepare, progress, &leftOut, &held);
    result.total = controllerPages(panel);
    // Asked before the session closes the link: closing forgets the port's error.
    const QString problem = outcome == TSendAllOutcome::Failed ? LinkProblem(panel) : QString();
    switch (outcome) {
      case TSendAllOutcome::NothingToSend:
        result.summary = QStringLiteral("the panel has no pages");
        break;
      case TSendAllOutcome::Sent:
        // A send that succeeded but left pages out still gets a summary line.
        if (!leftOut.empty())
          result.summary = QStringLiteral("the sign holds %1 of %2 pages; the controller has %3")
                               .arg(held)
                               .arg(result.total)
                               .arg(kControllerPages);
        break;
      case TSendAllOutcome::Failed:
        // When no page was acknowledged, the summary is just the link's problem text.
        result.summary = held == 0 ? problem
                                   : QStringLiteral(
                                         "%1; the sign holds %2 of %3 pages; its "
                                         "update was ended")
                                         .arg(problem)
                                         .arg(held)
                                         .arg(result.total);
        break;
      case TSendAllOutcome::OutOfPages:
        result.summary = QStringLiteral("the sign holds %1 of %2 pages; the controller has %3")
                             .arg(held)
                             .arg(result.total)
                             .arg(kControllerPages);
        break;
      case TSendAllOutcome::Cancelled:
        result.summary = QStringLiteral("the sign holds %1 of %2 pages; the send was stopped")
                             .arg(held)
                             .arg(result.total);
        break;
    }
  }
  result.outcome = outcome;
  // Ok only when everything was sent and no page was left out.
  result.ok = outcome == TSendAllOutcome::Sent && leftOut.empty();
  result.cancelled = outcome == TSendAllOutcome::Cancelled;
  result.pages = held;
  result.seconds = clock.elapsed() / 1000.0;
  // The version is reported only when the controller answered: at least one page held or a full
  // send.
  if (held > 0 || outcome == TSendAllOutcome::Sent) result.version = panel.VersionText;
  result.messages = prompts.Lines;
  result.reports = std::move(prompts.Reports);
  return result;
}
