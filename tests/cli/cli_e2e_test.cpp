// lumivox-cli end to end: every command against the simulated controller, over loopback TCP
// and over a pseudo-terminal, with the controller's faults switched on.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "cli/cli_app.h"
#include "cli_run.h"
#include "link/serial_link.h"
#include "model/date_time.h"
#include "model/document.h"
#include "model/program_file.h"
#include "sim/sim_server.h"

namespace {

class CliE2E : public ::testing::Test {
 protected:
  // One simulator serves TCP on a free port and a pseudo-terminal; the 64 x 16 program has text
  // pages AB and CD.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    sim::TSimServerOptions options;
    options.tcpPort = 0;
    options.udp = false;
    options.pty = true;
    sim_ = std::make_unique<sim::TSimServerThread>(options);
    QString error;
    ASSERT_TRUE(sim_->Start(&error)) << error.toStdString();
    tcp_ = QStringLiteral("127.0.0.1:%1").arg(sim_->TcpPort());
    program_ = dir_.filePath("p.zyr");
    ASSERT_EQ(RunCapture({"new", program_, "--width", "64", "--height", "16"}).code, kExitOk);
    ASSERT_EQ(RunCapture({"add-text", program_, "AB"}).code, kExitOk);
    ASSERT_EQ(RunCapture({"add-text", program_, "CD"}).code, kExitOk);
  }
  // The simulator is stopped first; then the clock and the serial port list are reset with empty
  // values.
  void TearDown() override {
    sim_.reset();
    SetClock({});
    SetSerialPortList({});
  }

  sim::TSimController& Sim() { return sim_->Controller(); }
  QStringList Tcp() { return {"--tcp", tcp_}; }
  // PtyPath is the simulator's pseudo-terminal, passed as the serial device.
  QStringList Serial() { return {"--serial", sim_->PtyPath()}; }

  QTemporaryDir dir_;
  std::unique_ptr<sim::TSimServerThread> sim_;
  QString tcp_;
  QString program_;
};

// The same commands over loopback TCP (true) and over the simulator's pseudo-terminal (false).
class CliE2ELink : public CliE2E, public ::testing::WithParamInterface<bool> {
 protected:
  QStringList Link() { return GetParam() ? Tcp() : Serial(); }
};

// The name generator turns true and false into Tcp and Pty in the test names.
INSTANTIATE_TEST_SUITE_P(Links, CliE2ELink, ::testing::Values(true, false),
                         [](const auto& testInfo) { return testInfo.param ? "Tcp" : "Pty"; });

TEST_P(CliE2ELink, SendAll) {
  const CliRun r = RunCapture(QStringList{"send", program_} + Link());
  ASSERT_EQ(r.code, kExitOk) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("Send msg success"));
  // Send state 1 is what ends the update after the pages.
  EXPECT_EQ(Sim().State().sendState, 1);
  // Two text pages at controller pages 1 and 2, device codes of "AB" and "CD".
  EXPECT_EQ(Sim().Page(1).data, QByteArray("A\0B\0", 4));
  EXPECT_EQ(Sim().Page(2).data, QByteArray("C\0D\0", 4));
  // A whole send stores text pages with kind 0; the insert below gives 0x10.
  EXPECT_EQ(Sim().Page(1).kind, 0);
}

TEST_P(CliE2ELink, InsertOnePageAndDeleteIt) {
  // Sending only program page 2 with --insert puts it at controller page 1.
  CliRun r = RunCapture(QStringList{"send", program_, "--page", "2", "--insert"} + Link());
  ASSERT_EQ(r.code, kExitOk) << r.err.toStdString();
  EXPECT_EQ(Sim().Page(1).kind, 0x10);
  EXPECT_EQ(Sim().Page(1).data, QByteArray("C\0D\0", 4));

  // A full send first, so two pages are held; deleting page 2 leaves page 1.
  ASSERT_EQ(RunCapture(QStringList{"send", program_} + Link()).code, kExitOk);
  ASSERT_TRUE(Sim().Page(2).used);
  r = RunCapture(QStringList{"delete", program_, "--page", "2"} + Link());
  ASSERT_EQ(r.code, kExitOk) << r.err.toStdString();
  EXPECT_TRUE(Sim().Page(1).used);
  EXPECT_FALSE(Sim().Page(2).used);
}

TEST_P(CliE2ELink, ClearRemovesEveryPage) {
  ASSERT_EQ(RunCapture(QStringList{"send", program_} + Link()).code, kExitOk);
  ASSERT_EQ(RunCapture(QStringList{"clear"} + Link()).code, kExitOk);
  // All 80 controller pages are checked, not just the two that were sent.
  for (int p = 0; p < 80; ++p) EXPECT_FALSE(Sim().Page(p).used) << p;
}

TEST_P(CliE2ELink, ParametersReadWriteAndRefusal) {
  sim::TSimState s;
  // Since width and height are eight times their bytes, 20 and 4 read back as 160 x 32, with byte
  // 2 as colour mode 3.
  s.params.Bytes[0] = 20;
  s.params.Bytes[1] = 4;
  s.params.Bytes[2] = 3;
  Sim().SetState(s);
  CliRun r = RunCapture(QStringList{"params"} + Link());
  ASSERT_EQ(r.code, kExitOk) << r.err.toStdString();
  EXPECT_TRUE(r.out.contains("width 160"));
  EXPECT_TRUE(r.out.contains("height 32"));
  EXPECT_TRUE(r.out.contains("colour mode 3"));

  r = RunCapture(QStringList{"params", program_, "--write"} + Link());
  ASSERT_EQ(r.code, kExitOk) << r.err.toStdString();
  EXPECT_EQ(Sim().State().params.Bytes[0], 8);  // the program's 64-pixel panel

  sim::TSimFaults refuse;
  refuse.refuseParams = true;
  // With parameter writes refused, the same command exits 1.
  Sim().SetFaults(refuse);
  r = RunCapture(QStringList{"params", program_, "--write"} + Link());
  EXPECT_EQ(r.code, kExitController);
  EXPECT_TRUE(r.err.contains("Send msg fail")) << r.err.toStdString();
}

TEST_P(CliE2ELink, ZonesBrightnessPowerAndClock) {
  CliRun r = RunCapture(QStringList{"zones"} + Link());
  ASSERT_EQ(r.code, kExitOk);
  // A fresh simulator has no zone layout; parameters are written before zones.
  EXPECT_TRUE(r.out.contains("no zone layout set"));
  ASSERT_EQ(RunCapture(QStringList{"params", program_, "--write"} + Link()).code, kExitOk);
  ASSERT_EQ(RunCapture(QStringList{"zones", program_, "--write"} + Link()).code, kExitOk);
  r = RunCapture(QStringList{"zones"} + Link());
  EXPECT_FALSE(r.out.contains("no zone layout set"));
  EXPECT_TRUE(r.out.contains("0 0 64 16")) << r.out.toStdString();

  ASSERT_EQ(RunCapture(QStringList{"brightness", "7"} + Link()).code, kExitOk);
  r = RunCapture(QStringList{"brightness"} + Link());
  EXPECT_TRUE(r.out.contains("brightness 7"));

  ASSERT_EQ(RunCapture(QStringList{"power", "--on", "07:05", "--off", "22:30"} + Link()).code,
            kExitOk);
  const auto times = Sim().State().powerTimes;
  // Power times are kept as BCD, so 07:05 and 22:30 become 0x07 0x05 0x22 0x30; the reading drops
  // the hour's leading zero.
  EXPECT_EQ(times, (std::array<uint8_t, 4>{0x07, 0x05, 0x22, 0x30}));
  r = RunCapture(QStringList{"power"} + Link());
  EXPECT_TRUE(r.out.contains("on 7:05, off 22:30")) << r.out.toStdString();
  ASSERT_EQ(RunCapture(QStringList{"power", "--always-on"} + Link()).code, kExitOk);
  // --always-on sets power mode 0.
  EXPECT_EQ(Sim().State().powerMode, 0);

  ASSERT_EQ(RunCapture(QStringList{"clock", "--time", "2024-03-10T14:07:09"} + Link()).code,
            kExitOk);
  const auto clock = Sim().State().clock;
  // The first six bytes are BCD year, month, day, hour, minute and second, so 2024-03-10T14:07:09
  // gives 0x24 through 0x09.
  EXPECT_EQ(clock, (std::array<uint8_t, 8>{0x24, 0x03, 0x10, 0x14, 0x07, 0x09, 0x07, 0x01}));
}

TEST_P(CliE2ELink, RecoversFromStrayBytesAndOneBadReply) {
  struct Case {
    const char* name;
    sim::TSimFaults faults;
  };
  sim::TSimFaults stray;
  stray.strayBytes = 5;
  sim::TSimFaults corrupt;
  corrupt.corruptReply = 1;
  sim::TSimFaults drop;
  drop.dropReply = 2;
  for (const Case& c : {Case{"stray", stray}, Case{"corrupt", corrupt}, Case{"drop", drop}}) {
    // The state is reset before each fault so page 2 can only come from this send.
    Sim().SetState(sim::TSimState{});
    Sim().SetFaults(c.faults);
    const CliRun r = RunCapture(QStringList{"send", program_} + Link());
    EXPECT_EQ(r.code, kExitOk) << c.name << ": " << r.err.toStdString();
    EXPECT_EQ(Sim().Page(2).data, QByteArray("C\0D\0", 4)) << c.name;
  }
}

TEST_F(CliE2E, SilentControllerFailsWithinItsPolls) {
  const quint16 port = sim_->TcpPort();
  sim_.reset();  // nothing listens on the port any more
  QElapsedTimer timer;
  timer.start();
  const CliRun r =
      RunCapture({"send", program_, "--tcp", QStringLiteral("127.0.0.1:%1").arg(port)});
  EXPECT_EQ(r.code, kExitController);
  EXPECT_TRUE(r.err.contains("Cannot connect control card"));
  // The refusal must show within 15 s.
  EXPECT_LT(timer.elapsed(), 15000);
}

TEST_P(CliE2ELink, ControllerThatStopsMidTransferFails) {
  // Version, parameters, zones, send state 0 and the first page are answered; then silence.
  sim::TSimFaults stop;
  stop.silentFrom = 6;
  Sim().SetFaults(stop);
  const CliRun r = RunCapture(QStringList{"send", program_} + Link());
  EXPECT_EQ(r.code, kExitController);
  EXPECT_TRUE(r.err.contains("Cannot connect control card"));
  EXPECT_TRUE(Sim().Page(1).used);
  // Page 2 went out twice (two attempts), then the update was ended with send state 1, twice.
  EXPECT_EQ(Sim().Counters().requests, 9);
}

TEST_F(CliE2E, ExportSdWritesFiveBlocksForOnePage) {
  const QString one = dir_.filePath("one.zyr");
  ASSERT_EQ(RunCapture({"new", one}).code, kExitOk);
  ASSERT_EQ(RunCapture({"add-text", one, "Hi"}).code, kExitOk);
  const QString out = dir_.filePath("led.sd");
  // --time fixes the clock block, so the file does not depend on when the test runs.
  const CliRun r = RunCapture({"export-sd", one, out, "--time", "2024-03-10T14:07:09"});
  ASSERT_EQ(r.code, kExitOk) << r.err.toStdString();
  QFile f(out);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  ASSERT_EQ(bytes.size(), 5 * 2048);
  // Byte 13 of each block is its command, in the order parameters, zones, page, end of update and
  // clock.
  const uint8_t commands[] = {0x23, 0x29, 0x03, 0x19, 0x21};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(uint8_t(bytes[i * 2048 + 13]), commands[i]) << i;
  EXPECT_EQ(uint8_t(bytes[4 * 2048 + 16]), 0x24);  // the clock block carries --time
}

TEST_P(CliE2ELink, RichTextPagesAreRenderedBeforeTheyAreSent) {
  // A rich-text page holds only its RTF in the file: its pictures come from the renderer.
  TZYRPanels doc;
  ASSERT_TRUE(LoadProgramFile(program_, doc).ok);
  doc.Get(0)->Units.AddItem(Kinds::Rtf);  // the default "Welcome" document
  ASSERT_TRUE(SaveProgramFile(program_, doc).ok);

  const QString out = dir_.filePath("led.sd");
  ASSERT_EQ(RunCapture({"export-sd", program_, out}).code, kExitOk);
  QFile f(out);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Parameters, zones, two text pages, the rich-text pages, end of update, clock. "Welcome"
  // at 20 points is wider than the 64-pixel zone, so it takes more than one page.
  const QByteArray blocks = f.readAll();
  ASSERT_GT(blocks.size(), 7 * 2048);
  // Six blocks are not rich text: parameters, zones, two text pages, end and clock. The rich-text
  // blocks start at index 4.
  const int richPages = int(blocks.size() / 2048) - 6;
  for (int i = 0; i < richPages; ++i) {
    const char* block = blocks.constData() + (4 + i) * 2048;
    EXPECT_EQ(uint8_t(block[13]), 0x03) << i;
    EXPECT_EQ(uint8_t(block[41]), 1) << i;        // page kind: rich text
    EXPECT_EQ(uint8_t(block[42]), i) << i;        // page index
    EXPECT_EQ(uint8_t(block[1]), 52 + 128) << i;  // one 64 x 16 single-colour page
  }

  // Sending reads the controller's own size first; give it the program's.
  sim::TSimState state;
  state.params.Bytes[0] = 8;
  state.params.Bytes[1] = 2;
  Sim().SetState(state);

  const CliRun r = RunCapture(QStringList{"send", program_} + Link());
  ASSERT_EQ(r.code, kExitOk) << r.err.toStdString();
  // Controller page 3 follows the two text pages; one bit per LED gives 64 * 16 / 8 = 128 bytes.
  const sim::TSimPage page = Sim().Page(3);
  EXPECT_EQ(page.kind, 1);
  EXPECT_EQ(page.data.size(), 64 * 16 / 8);
  EXPECT_NE(page.data, QByteArray(page.data.size(), '\0'));  // "Welcome" lights some LEDs
}

TEST(CliUsage, BadUsageAndBadFilesExitTwo) {
  QTemporaryDir dir;
  const QString junk = dir.filePath("junk.zyr");
  {
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("\x01\x00ZYR PANEL\0\0\0\0\0\0\0\x01", 20));
    f.write(QByteArray(40, '\x7f'));
  }
  struct Case {
    QStringList args;
    const char* expectInErr;
  };
  // Each case must exit 2 and name the argument or file at fault; width 12, level 16 and hour 25
  // are refused as out of range.
  const Case cases[] = {
      {{}, "usage"},
      {{"frobnicate"}, "unknown command"},
      {{"new", dir.filePath("a.zyr"), "--colour", "X"}, "--colour"},
      {{"new", dir.filePath("a.zyr"), "--width", "12"}, "--width"},
      {{"info", dir.filePath("missing.zyr")}, "missing.zyr"},
      {{"send", dir.filePath("missing.zyr"), "--bogus"}, "--bogus"},
      {{"send", dir.filePath("a.zyr"), "--tcp"}, "--tcp"},
      {{"power", "--on", "25:00", "--off", "01:00"}, "--on"},
      {{"brightness", "16"}, "LEVEL"},
  };
  for (const Case& c : cases) {
    const CliRun r = RunCapture(c.args);
    EXPECT_EQ(r.code, kExitUsage) << c.args.join(' ').toStdString();
    EXPECT_TRUE(r.err.contains(c.expectInErr))
        << c.args.join(' ').toStdString() << " -> " << r.err.toStdString();
  }
  // Options may stand before the positional arguments.
  EXPECT_EQ(RunCapture({"new", "--width", "32", dir.filePath("b.zyr")}).code, kExitOk);
  // --help succeeds even with no program given.
  EXPECT_EQ(RunCapture({"info", "--help"}).code, kExitOk);
}

}  // namespace
