// The in-process simulated card and the snapshot keeper.
#include "sim/sim_engine.h"

#include "sim/sign_snapshot.h"

namespace sim {

TSimServerOptions TSimulatedSign::loopbackOptions() {
  TSimServerOptions options;
  options.bind = QHostAddress(QHostAddress::LocalHost);
  // Port 0 lets the system pick a free port, which Port() reports once Start succeeds; the card
  // has neither discovery nor a pseudo-terminal.
  options.tcpPort = 0;
  options.udp = false;
  options.pty = false;
  return options;
}

TSimulatedSign::TSimulatedSign(const TSimState& initial) : server_(loopbackOptions()) {
  server_.Controller().SetState(initial);
  tracker_ = std::make_unique<TSignTracker>(server_.Controller());
}

TSimulatedSign::~TSimulatedSign() { Stop(); }

bool TSimulatedSign::Start(QString* error) {
  running_ = server_.Start(error);
  return running_;
}

void TSimulatedSign::Stop() {
  server_.Stop();
  running_ = false;
}

bool TSimulatedSign::SetSnapshotDir(const QString& dir, QString* error) {
  // The old keeper goes first, which disconnects its handler, so at most one directory receives
  // snapshots.
  snapshots_.reset();
  if (dir.isEmpty()) return true;
  snapshots_ = KeepSnapshots(*tracker_, dir, error, [](const QString& why) {
    qWarning("simulated controller: %s", qPrintable(why));
  });
  return snapshots_ != nullptr;
}

std::unique_ptr<QObject> KeepSnapshots(TSignTracker& tracker, const QString& dir, QString* error,
                                       std::function<void(const QString&)> report) {
  if (!WriteSignSnapshot(tracker.View(), dir, error)) return nullptr;
  auto keeper = std::make_unique<QObject>();
  // Shared so every copy of the handler sees one counter; it starts at the generation just
  // written.
  auto written = std::make_shared<int>(tracker.Generation());
  // The keeper is the connection's context, so destroying it ends the snapshots; `tracker` is
  // captured by reference and must outlive it.
  QObject::connect(&tracker, &TSignTracker::SignChanged, keeper.get(),
                   [&tracker, dir, report, written] {
                     // A signal with an unchanged generation, such as a clock refresh, writes
                     // nothing.
                     if (tracker.Generation() == *written) return;
                     *written = tracker.Generation();
                     QString why;
                     if (!WriteSignSnapshot(tracker.View(), dir, &why) && report) report(why);
                   });
  return keeper;
}

}  // namespace sim
