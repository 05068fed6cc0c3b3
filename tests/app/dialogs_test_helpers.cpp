/*
 * Shared fixture code for the dialog tests. A modal runner that rejects every dialog is installed
 * during static initialization, and each test's TearDown puts it back, so no dialog waits for a
 * person. OnModal swaps in a test's own driver. StartSimWith and SimPanel start the simulator and
 * point the document's first panel at it. RecordCommands and Commands collect command bytes from
 * the simulator thread under a shared mutex.
 */
#include "dialogs_test_helpers.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>

#include "app/dialogs/input_password_form.h"
#include "app/dialogs/modal_runner.h"

namespace {
// No dialog of the test program may wait for a person: one that a test does not drive is
// refused at once.
int refuse(QDialog&) { return QDialog::Rejected; }
// Evaluated during static initialization, so the refusing runner is in place before any test body
// runs.
const bool refusingInstalled = [] {
  SetModalRunner(refuse);
  return true;
}();
}  // namespace

SilentPty::SilentPty() {
  linkPath_ = dir_.filePath(QStringLiteral("link"));
  const QString far = dir_.filePath(QStringLiteral("far"));
  // Two linked ptys joined by socat; nothing is attached to the far end, so the link end never
  // answers.
  socat_.start(QStringLiteral("socat"), {QStringLiteral("pty,raw,echo=0,link=%1").arg(linkPath_),
                                         QStringLiteral("pty,raw,echo=0,link=%1").arg(far)});
  // ok_ stays false unless socat starts within 3 s and both link files appear within 5 s.
  if (!socat_.waitForStarted(3000)) return;
  QDeadlineTimer deadline(5000);
  while (!(QFileInfo::exists(linkPath_) && QFileInfo::exists(far))) {
    if (deadline.hasExpired()) return;
    QThread::msleep(10);
  }
  ok_ = true;
}

SilentPty::~SilentPty() {
  if (socat_.state() == QProcess::NotRunning) return;
  socat_.terminate();  // the socat started above, by its PID
  if (!socat_.waitForFinished(2000)) {
    socat_.kill();
    socat_.waitForFinished(2000);
  }
}

void DialogTest::SetUp() {
  AppTest::SetUp();
  AccessCodes::Reset();
  (void)refusingInstalled;
}

void DialogTest::TearDown() {
  // Restores the refusing runner so one test's OnModal driver cannot answer dialogs in the next
  // test.
  SetModalRunner(refuse);
  AccessCodes::Reset();
  AppTest::TearDown();
}

void DialogTest::OnModal(std::function<int(QDialog&)> drive) {
  // The driver's return value becomes the dialog's result; the title is recorded in modals first.
  SetModalRunner([this, drive](QDialog& dialog) {
    modals << dialog.windowTitle();
    dialog.show();
    const int result = drive(dialog);
    dialog.hide();
    return result;
  });
}

quint16 DialogTest::StartSimWith(bool pty, bool udp) {
  sim::TSimServerOptions options;
  // Port 0 lets the system pick free ports; the chosen TCP port is returned.
  options.tcpPort = 0;
  options.udp = udp;
  options.udpPort = 0;
  options.pty = pty;
  sim = std::make_unique<sim::TSimServerThread>(options);
  QString error;
  EXPECT_TRUE(sim->Start(&error)) << error.toStdString();
  return sim->TcpPort();
}

TZYRPanel& DialogTest::SimPanel(int width, int height) {
  if (!sim) StartSimWith(false, false);
  sim::TSimState state = sim->Controller().State();
  // The size is stored in units of 8 pixels, so 192 x 48 becomes 24 and 6, the same in the
  // simulator state and the panel.
  state.params.Bytes[0] = static_cast<uint8_t>(width / 8);
  state.params.Bytes[1] = static_cast<uint8_t>(height / 8);
  sim->Controller().SetState(state);
  if (!form) MakeForm();
  TZYRPanel& panel = *form->Document().Get(0);
  PointAt(panel, sim->TcpPort());
  panel.HWParam.Bytes[0] = static_cast<uint8_t>(width / 8);
  panel.HWParam.Bytes[1] = static_cast<uint8_t>(height / 8);
  return panel;
}

void DialogTest::RecordCommands() {
  // Copies of the shared pointers keep the vector and mutex alive for the observer, which runs on
  // the simulator's thread.
  auto mutex = commandsMutex_;
  auto commands = commands_;
  sim->Controller().SetFrameObserver([mutex, commands](const QByteArray& frame) {
    std::lock_guard<std::mutex> lock(*mutex);
    // Only frames longer than 13 bytes contribute; byte 13 is taken as the command.
    if (frame.size() > 13) commands->push_back(static_cast<uint8_t>(frame[13]));
  });
}

std::vector<int> DialogTest::Commands() {
  std::lock_guard<std::mutex> lock(*commandsMutex_);
  return *commands_;
}
