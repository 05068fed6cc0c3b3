// The in-process simulated card and the snapshot keeper.
#include "sim/sim_engine.h"

#include "sim/sign_snapshot.h"

namespace sim {

SimServerOptions SimulatedSign::loopbackOptions() {
  SimServerOptions options;
  options.bind = QHostAddress(QHostAddress::LocalHost);
  options.tcpPort = 0;
  options.udp = false;
  options.pty = false;
  return options;
}

SimulatedSign::SimulatedSign(const SimState& initial) : server_(loopbackOptions()) {
  server_.Controller().SetState(initial);
  tracker_ = std::make_unique<SignTracker>(server_.Controller());
}

SimulatedSign::~SimulatedSign() { Stop(); }

bool SimulatedSign::Start(QString* error) {
  running_ = server_.Start(error);
  return running_;
}

void SimulatedSign::Stop() {
  server_.Stop();
  running_ = false;
}

void SimulatedSign::SetSnapshotDir(const QString& dir) {
  snapshots_.reset();
  if (dir.isEmpty()) return;
  snapshots_ = KeepSnapshots(*tracker_, dir, [](const QString& why) {
    qWarning("simulated controller: %s", qPrintable(why));
  });
}

std::unique_ptr<QObject> KeepSnapshots(SignTracker& tracker, const QString& dir,
                                       std::function<void(const QString&)> report) {
  auto keeper = std::make_unique<QObject>();
  auto write = [&tracker, dir, report] {
    QString error;
    if (!WriteSignSnapshot(tracker.View(), dir, &error) && report) report(error);
  };
  QObject::connect(&tracker, &SignTracker::SignChanged, keeper.get(), write);
  write();
  return keeper;
}

}  // namespace sim
