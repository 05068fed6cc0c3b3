// TFleetSender: every chosen panel of one loaded program sent to its sign at once, in one
// process. Each panel is a link session of its own (TLinkSession). Panels that share a bus go
// one after another on it: one serial port is one line whose cards are told apart by their
// addresses, and one HOST:PORT is one card. Different buses run side by side, each on a thread
// of its own, at most `jobs` at a time. Everything the owner hears (progress, results, the end)
// comes as signals on the owner's thread, which is never blocked by a sign; pages that need
// drawing are drawn on the owner's thread too while their sign waits, so drawing never runs on
// two threads.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "link/panel_ops.h"
#include "link/sd_export.h"
#include "link/send_flows.h"
#include "model/cross_thread.h"

// How one panel's send ended.
struct TFleetPanelResult {
  int panel = 0;  // 1-based
  QString name;
  QString link;
  bool started = false;  // false: cancelled or stopped before it began; nothing was sent
  bool ok = false;
  bool cancelled = false;  // stopped by Cancel after a whole page
  TSendAllOutcome outcome = TSendAllOutcome::NothingToSend;
  int pages = 0;  // controller pages the sign acknowledged
  int total = 0;  // controller pages the panel's pages take
  double seconds = 0;
  QString version;       // the controller's, when it answered
  QStringList messages;  // what the send told, line by line ("Cannot connect control card", …)
  // The same as the messages and reports the send would have shown, in order.
  struct TReport {
    QString text;
    QString detail;
    QString caption;
    bool withDetail = false;  // a report (text and detail) rather than a message
  };
  std::vector<TReport> reports;
  QString summary;  // one line on a send that did not end well; empty when ok
};

// What a panel of a fleet send is doing, for a progress list.
enum class TFleetPanelState { Waiting, Sending, Done, Failed, Cancelled };

class TFleetSender : public QObject {
  Q_OBJECT

 public:
  // `doc` must outlive the send; the sender changes its panels (page numbers, settings the card
  // reports) as a single send does, and nothing else may touch them while it runs.
  explicit TFleetSender(TZYRPanels& doc, QObject* parent = nullptr);
  // Cancels, then waits for every sign to finish its page.
  ~TFleetSender() override;

  // Asked on this object's thread (the sign waits) when a card's settings differ from its
  // panel's; without one the card's are taken, as on the command line.
  void SetCardSettingsChoice(TCardSettingsChoice choice) { choice_ = std::move(choice); }
  // Sends panels `panels` (0-based; empty: every panel), at most `jobs` buses at once (0: all).
  // `prepare` draws pages that need drawing; it runs on this object's thread.
  void Start(const QList<int>& panels, int jobs, TPreparePage prepare = {});
  // No further panel starts; those sending finish their whole send.
  void StopStarting();
  // Every sign stops after the page it is sending; the panels not yet started do not start.
  void Cancel();
  bool IsRunning() const { return running_; }
  // The bus a panel goes on: the serial device, or HOST:PORT.
  static QString BusKey(const TZYRPanel& panel);

 signals:
  void panelStarted(int panel);
  void panelProgress(int panel, int percent);
  void panelFinished(const TFleetPanelResult& result);
  void finished();

 private:
  struct TBus;
  void startBuses();
  void runBus(TBus& bus);
  TFleetPanelResult sendOne(int index, const QString& link);
  void busDone(TBus* bus);

  TZYRPanels& doc_;
  TPreparePage prepare_;
  TCardSettingsChoice choice_;
  std::vector<std::unique_ptr<TBus>> buses_;
  size_t nextBus_ = 0;
  int runningBuses_ = 0;
  int jobs_ = 0;
  int serialPort_ = 0;
  QString serialDevice_;
  bool running_ = false;
  std::atomic<bool> stopStarting_{false};
  std::atomic<bool> cancel_{false};
  std::atomic<bool> closing_{false};
  // What the bus threads hand to this object's thread, in order.
  TCrossThreadQueue* toOwner_ = new TCrossThreadQueue(this);
  // Orders a bus's set-up before its thread and the thread's work before busDone.
  std::mutex busHandOver_;
};
