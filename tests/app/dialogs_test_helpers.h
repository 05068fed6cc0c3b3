// Shared pieces of the controller dialog tests: modal dialogs handed to the test instead of run,
// a panel of the main form on the simulated controller, and a silent socat pseudo-terminal.
#pragma once

#include <QDialog>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <mutex>
#include <vector>

#include "app_test_helpers.h"
#include "sim/sim_server.h"

// A socat pty pair whose far end nobody answers: a serial port without a controller.
class SilentPty {
 public:
  SilentPty();
  ~SilentPty();
  bool Ok() const { return ok_; }
  QString DevicePath() const { return linkPath_; }

 private:
  QTemporaryDir dir_;
  QProcess socat_;
  QString linkPath_;
  bool ok_ = false;
};

class DialogTest : public AppTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Every modal dialog is shown (not run) and given to `drive`, whose result it returns.
  void OnModal(std::function<int(QDialog&)> drive);
  // Starts the simulated controller with a pty and UDP discovery when asked; its TCP port.
  quint16 StartSimWith(bool pty, bool udp);
  // The main form with its first panel on the simulator (started when needed), `width` x
  // `height` pixels in the document and in the controller.
  TZYRPanel& SimPanel(int width, int height);
  sim::TSimState TSimState() { return sim->Controller().State(); }
  // From now on, the command code of every frame the simulator receives is kept.
  void RecordCommands();
  std::vector<int> Commands();

  // Window titles of the dialogs run, in order.
  QStringList modals;

 private:
  std::shared_ptr<std::mutex> commandsMutex_ = std::make_shared<std::mutex>();
  std::shared_ptr<std::vector<int>> commands_ = std::make_shared<std::vector<int>>();
};
