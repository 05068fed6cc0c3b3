// lumivox-cli as a new user meets it: no command may lose a file, the parser reads every order
// of arguments one way, and every message says what happened.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <thread>

#include "cli/cli_app.h"
#include "cli_run.h"
#include "link/serial_link.h"
#include "model/date_time.h"
#include "model/document.h"
#include "model/program_file.h"
#include "model/text_items.h"
#include "sim/sim_server.h"

namespace {

// An unreadable file gives an empty array, which differs from any saved snapshot and so fails the
// comparison.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE here leaves only this helper on failure, not the calling test.
void WriteAll(const QString& path, const QByteArray& data) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(data);
}

// Every line a failing command writes to stderr names the program.
void ExpectPrefixed(const QString& err) {
  // Empty parts are skipped so the newline that ends the last message is not checked as a line of
  // its own.
  for (const QString& line : err.split('\n', Qt::SkipEmptyParts))
    EXPECT_TRUE(line.startsWith("lumivox-cli: ")) << line.toStdString();
}

class CliFiles : public ::testing::Test {
 protected:
  // Each test starts from a 64 x 16 program with one text page; bytes_ is its saved form, compared
  // after refused commands to show the file was not touched.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    program_ = dir_.filePath("p.zyr");
    ASSERT_EQ(RunCapture({"new", program_, "--width", "64", "--height", "16"}).code, kExitOk);
    ASSERT_EQ(RunCapture({"add-text", program_, "Hi"}).code, kExitOk);
    bytes_ = ReadAll(program_);
    ASSERT_FALSE(bytes_.isEmpty());
  }
  // The clock is reset with an empty value after each test.
  void TearDown() override { SetClock({}); }

  QTemporaryDir dir_;
  QString program_;
  QByteArray bytes_;
};

TEST_F(CliFiles, ExportOntoItsOwnProgramIsRefusedAndTheProgramStays) {
  // QFile::link makes a symbolic link; ::link below makes a hard link, which shares the file but
  // not its name.
  ASSERT_TRUE(QFile::link(program_, dir_.filePath("alias.zyr")));
  ASSERT_EQ(::link(QFile::encodeName(program_).constData(),
                   QFile::encodeName(dir_.filePath("hard.zyr")).constData()),
            0);
  // The same file named four ways: as given, through ./, by symbolic link and by hard link, so the
  // refusal has to compare the files themselves and not their paths.
  for (const QString& output : {program_, dir_.path() + "/./p.zyr", dir_.filePath("alias.zyr"),
                                dir_.filePath("hard.zyr")}) {
    const CliRun r = RunCapture({"export-sd", program_, output});
    EXPECT_EQ(r.code, kExitUsage) << output.toStdString();
    EXPECT_TRUE(r.err.contains("the program file itself")) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("save ok"));
    EXPECT_EQ(ReadAll(program_), bytes_);
  }
}

TEST_F(CliFiles, NewKeepsAnExistingProgramUnlessForced) {
  CliRun r = RunCapture({"new", program_});
  EXPECT_EQ(r.code, kExitUsage);
  EXPECT_TRUE(r.err.contains("--force")) << r.err.toStdString();
  EXPECT_EQ(ReadAll(program_), bytes_);
  r = RunCapture({"new", program_, "--force", "--width", "32"});
  ASSERT_EQ(r.code, kExitOk) << r.err.toStdString();
  TZYRPanels doc;
  ASSERT_TRUE(LoadProgramFile(program_, doc).ok);
  EXPECT_EQ(doc.Get(0)->Units.Count(), 0);
  EXPECT_EQ(doc.Get(0)->HWParam.WidthPixels(), 32);
}

TEST_F(CliFiles, OutputsToStdoutAndFifosAreStreamsAndDevicesAreRefused) {
  // "-" is standard output.
  const BinaryRun toStdout = RunBinary({"export-sd", program_, "-"});
  ASSERT_EQ(toStdout.code, kExitOk) << toStdout.err.toStdString();
  // One text page exports as five 2048-byte blocks, 10240 bytes on standard output.
  EXPECT_EQ(toStdout.out.size(), 5 * 2048);

  // A FIFO stays a FIFO and its reader gets the whole file.
  const QString fifo = dir_.filePath("pipe");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  QByteArray received;
  // Opening a FIFO blocks until both ends are open, so the reader runs on its own thread and is
  // joined before its bytes are checked.
  std::thread reader([&] {
    QFile f(fifo);
    if (f.open(QIODevice::ReadOnly)) received = f.readAll();
  });
  const CliRun r = RunCapture({"export-sd", program_, fifo});
  reader.join();
  EXPECT_EQ(r.code, kExitOk) << r.err.toStdString();
  EXPECT_EQ(received.size(), 5 * 2048);
  // stat shows the FIFO was written through and not replaced by a regular file.
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));

  // Devices and folders are refused and stay what they are; so is a program saved onto them.
  for (const QString& target :
       {QStringLiteral("/dev/full"), QStringLiteral("/dev/null"), dir_.path()}) {
    SCOPED_TRACE(target.toStdString());
    const CliRun e = RunCapture({"export-sd", program_, target});
    EXPECT_EQ(e.code, kExitUsage);
    EXPECT_TRUE(e.err.contains("nothing was written") || e.err.contains("folder"))
        << e.err.toStdString();
    ExpectPrefixed(e.err);
    // new --force must refuse the same targets, so forcing never lets a save replace a device or a
    // folder.
    EXPECT_EQ(RunCapture({"new", target, "--force"}).code, kExitUsage);
  }
  // /dev/full is still a character device after the refused writes.
  ASSERT_EQ(::stat("/dev/full", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
}

TEST_F(CliFiles, WriteFailuresGiveTheSystemsReasonAndExitOne) {
  // The missing folder makes the write itself fail, which exits with the controller code, unlike
  // the usage refusals above.
  const CliRun r = RunCapture({"export-sd", program_, dir_.filePath("no/such/folder/led.sd")});
  EXPECT_EQ(r.code, kExitController);
  EXPECT_FALSE(r.err.contains("Unknown error")) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("No such file or directory")) << r.err.toStdString();
  ExpectPrefixed(r.err);
}

TEST_F(CliFiles, TextThatAPageCannotHoldIsRefusedAndTheFileStays) {
  struct Case {
    QString text;
    bool ok;
    const char* expectInErr;
  };
  // 512 characters is the limit; a newline is not counted, so 256 + 256 fits while 256 + 257 = 513
  // does not. A character a page cannot carry is named by its code point.
  const Case cases[] = {
      {QString(512, 'a'), true, ""},
      {QString(513, 'a'), false, "513 characters; a text page holds 512"},
      // Line breaks do not travel: two lines of 256 fit.
      {QString(256, 'a') + "\n" + QString(256, 'b'), true, ""},
      {QString(256, 'a') + "\n" + QString(257, 'b'), false, "holds 512"},
      {QStringLiteral("smile \U0001F600"), false, "U+1F600"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.left(20).toStdString());
    // The snapshot is taken per case, because accepted cases add a page to the file.
    const QByteArray before = ReadAll(program_);
    const CliRun r = RunCapture({"add-text", program_, c.text});
    if (c.ok) {
      EXPECT_EQ(r.code, kExitOk) << r.err.toStdString();
      continue;
    }
    EXPECT_EQ(r.code, kExitUsage);
    EXPECT_TRUE(r.err.contains(c.expectInErr)) << r.err.toStdString();
    EXPECT_EQ(ReadAll(program_), before);
  }
}

TEST_F(CliFiles, TextComesFromAFileOrStandardInput) {
  const QString file = dir_.filePath("text.txt");
  WriteAll(file, QStringLiteral("Grüße\nZeile 2\n").toUtf8());
  ASSERT_EQ(RunCapture({"add-text", program_, "--from", file}).code, kExitOk);
  // Text from standard input becomes page 3, after Hi and the file's text; its trailing newline
  // does not make an empty line.
  const BinaryRun fromStdin = RunBinary({"add-text", program_, "--from", "-"}, "Stdin\n");
  ASSERT_EQ(fromStdin.code, kExitOk) << fromStdin.err.toStdString();
  EXPECT_EQ(fromStdin.out, "page 3\n");
  TZYRPanels doc;
  ASSERT_TRUE(LoadProgramFile(program_, doc).ok);
  // Unit 0 is Hi from SetUp; the file's two lines stay two lines of unit 1.
  ASSERT_EQ(doc.Get(0)->Units.Count(), 3);
  EXPECT_EQ(static_cast<TZYRText*>(doc.Get(0)->Units.Get(1))->Lines,
            (QStringList{QStringLiteral("Grüße"), "Zeile 2"}));
  EXPECT_EQ(static_cast<TZYRText*>(doc.Get(0)->Units.Get(2))->Lines, QStringList{"Stdin"});
  // A text argument together with --from, or neither of them, is a usage error.
  EXPECT_EQ(RunCapture({"add-text", program_, "x", "--from", file}).code, kExitUsage);
  EXPECT_EQ(RunCapture({"add-text", program_}).code, kExitUsage);
}

TEST_F(CliFiles, ArgumentsMeanOneThingInAnyOrder) {
  const QString notes = dir_.filePath("notes.txt");
  WriteAll(notes, "shopping list\n");
  struct Case {
    QStringList args;
    const char* expectInErr;
  };
  // Every case names a target on port 1, so each must fail on its arguments with exit 2 before any
  // connection is tried; a failed connection would exit 1 instead.
  const Case cases[] = {
      {{"brightness", "3", "5", "--tcp", "127.0.0.1:1"}, "give one level"},
      {{"version", notes, "--tcp", "127.0.0.1:1"}, "not a program file"},
      {{"version", "--panel", "2", "--tcp", "127.0.0.1:1"}, "--panel requires PROGRAM"},
      {{"version", "--tcp", "127.0.0.1:1", "--tcp", "127.0.0.1:2"}, "--tcp"},
      {{"version", "--tcp", "127.0.0.1:1", "--serial", "1"}, "excludes"},
      {{"info", program_, program_}, "not expected"},
      {{"brighness"}, "did you mean \"brightness\""},
      {{"send", program_, "--tpc", "127.0.0.1:1"}, "did you mean \"--tcp\""},
      {{"send", program_, "--insert", "--tcp", "127.0.0.1:1"}, "--insert requires --page"},
      {{"move", program_, "--page", "1"}, "--up or --down"},
      {{"clock", "--time", "1999-12-31T23:59:59", "--tcp", "127.0.0.1:1"}, "2000 to 2099"},
      {{"clock", "--time", "2100-01-01T00:00:00", "--tcp", "127.0.0.1:1"}, "2000 to 2099"},
      {{"export-sd", program_, dir_.filePath("x.sd"), "--time", "1970-01-01T00:00:00"},
       "2000 to 2099"},
      {{"set-page", program_, "--page", "1", "speed"}, "FIELD=VALUE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const CliRun r = RunCapture(c.args);
    EXPECT_EQ(r.code, kExitUsage);
    EXPECT_TRUE(r.err.contains(c.expectInErr)) << r.err.toStdString();
    ExpectPrefixed(r.err);
  }
  // No refused case may change the program or create the export file.
  EXPECT_EQ(ReadAll(program_), bytes_);
  EXPECT_FALSE(QFile::exists(dir_.filePath("x.sd")));
}

TEST(CliHelp, HelpAndVersionForEveryProgram) {
  // help works as a command and as --help after a command; a misspelt command name after help is a
  // usage error.
  CliRun r = RunCapture({"help", "add-text"});
  EXPECT_EQ(r.code, kExitOk);
  EXPECT_TRUE(r.out.contains("Usage: lumivox-cli add-text")) << r.out.toStdString();
  r = RunCapture({"send", "--help"});
  EXPECT_EQ(r.code, kExitOk);
  EXPECT_TRUE(r.out.contains("--all-panels"));
  r = RunCapture({"--help"});
  EXPECT_TRUE(r.out.contains("Usage: lumivox-cli"));
  EXPECT_TRUE(r.out.contains("set-zones"));
  EXPECT_EQ(RunCapture({"help", "sned"}).code, kExitUsage);
  for (const QString& program : {QStringLiteral("lumivox-cli"), QStringLiteral("lumivox-sim")}) {
    // Both binaries print their name and the build's version string, then exit 0.
    const BinaryRun v = RunBinary({"--version"}, {}, program);
    EXPECT_EQ(v.code, 0) << program.toStdString();
    EXPECT_EQ(v.out, (program + " " LUMIVOX_VERSION "\n").toUtf8());
  }
}

TEST(CliMessages, AFileThatIsNotAProgramSaysSo) {
  QTemporaryDir dir;
  const QString text = dir.filePath("readme.zyr");
  WriteAll(text, "Just some words, not panels.\n");
  const QString empty = dir.filePath("empty.zyr");
  WriteAll(empty, "");
  // A text file and an empty file both read as not a program, rather than as a program cut short.
  for (const QString& path : {text, empty}) {
    const CliRun r = RunCapture({"info", path});
    EXPECT_EQ(r.code, kExitUsage);
    EXPECT_TRUE(r.err.contains("not a program file")) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("ends too early"));
  }
}

// A controller on loopback TCP (IPv4 or IPv6).
class CliSim : public ::testing::Test {
 protected:
  // Port 0 picks a free port on the given address; with UDP off only TCP reaches the simulator.
  void Start(const QHostAddress& bind) {
    sim::TSimServerOptions options;
    options.tcpPort = 0;
    options.udp = false;
    options.bind = bind;
    sim_ = std::make_unique<sim::TSimServerThread>(options);
    QString error;
    ASSERT_TRUE(sim_->Start(&error)) << error.toStdString();
  }
  // Two text pages, AB and CD, which the controller holds at pages 1 and 2 after a send.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    program_ = dir_.filePath("p.zyr");
    ASSERT_EQ(RunCapture({"new", program_, "--width", "64", "--height", "16"}).code, kExitOk);
    ASSERT_EQ(RunCapture({"add-text", program_, "AB"}).code, kExitOk);
    ASSERT_EQ(RunCapture({"add-text", program_, "CD"}).code, kExitOk);
  }
  void TearDown() override {
    // The simulator is stopped before the clock is reset.
    sim_.reset();
    SetClock({});
  }
  void MatchProgram() {
    // Width and height are eight times these bytes, so 8 and 2 give 64 x 16, the program's own
    // size, and a send raises no size warning.
    sim::TSimState s;
    s.params.Bytes[0] = 8;
    s.params.Bytes[1] = 2;
    sim_->Controller().SetState(s);
  }
  QString V4() { return QStringLiteral("127.0.0.1:%1").arg(sim_->TcpPort()); }

  QTemporaryDir dir_;
  QString program_;
  std::unique_ptr<sim::TSimServerThread> sim_;
};

TEST_F(CliSim, Ipv6LoopbackInBrackets) {
  Start(QHostAddress(QHostAddress::LocalHostIPv6));
  // The IPv6 address goes in brackets so the colon before the port is not read as part of it.
  const QString target = QStringLiteral("[::1]:%1").arg(sim_->TcpPort());
  MatchProgram();
  CliRun r = RunCapture({"send", program_, "--tcp", target});
  ASSERT_EQ(r.code, kExitOk) << r.err.toStdString();
  EXPECT_EQ(sim_->Controller().Page(2).data, QByteArray("C\0D\0", 4));
  r = RunCapture({"version", "--json", "--tcp", target});
  EXPECT_EQ(r.code, kExitOk);
  EXPECT_TRUE(r.out.contains("\"version\": \"VEXA-58 V1 .2 .3\"")) << r.out.toStdString();
}

TEST_F(CliSim, SendWarnsWhenTheControllerIsNotThePanel) {
  Start(QHostAddress(QHostAddress::LocalHost));
  CliRun r = RunCapture({"send", program_, "--tcp", V4()});  // the simulator starts at 512 x 64
  ASSERT_EQ(r.code, kExitOk) << r.err.toStdString();
  // The size mismatch is only a warning: the send still exits 0.
  EXPECT_TRUE(
      r.err.contains("warning: the controller at " + V4() + " reports 512x64 colour mode 1"))
      << r.err.toStdString();
  MatchProgram();
  r = RunCapture({"send", program_, "--tcp", V4()});
  ASSERT_EQ(r.code, kExitOk);
  EXPECT_FALSE(r.err.contains("warning")) << r.err.toStdString();
}

TEST_F(CliSim, BrightnessLevelAndProgramInEitherOrder) {
  Start(QHostAddress(QHostAddress::LocalHost));
  for (const QStringList& args :
       {QStringList{"brightness", "9", program_}, QStringList{"brightness", program_, "4"}}) {
    // The level is whichever of 9 or 4 the arguments carry; it is read back as JSON after each
    // write.
    const int level = args.contains("9") ? 9 : 4;
    const CliRun r = RunCapture(args + QStringList{"--tcp", V4()});
    ASSERT_EQ(r.code, kExitOk) << r.err.toStdString();
    const CliRun read = RunCapture({"brightness", "--json", "--tcp", V4()});
    EXPECT_TRUE(read.out.contains(QStringLiteral("\"brightness\": %1").arg(level)))
        << read.out.toStdString();
  }
}

TEST_F(CliSim, ClockYearsTheControllerCanKeep) {
  Start(QHostAddress(QHostAddress::LocalHost));
  for (const char* t : {"2000-01-01T00:00:00", "2099-12-31T23:59:59"}) {
    const CliRun r = RunCapture({"clock", "--time", t, "--tcp", V4()});
    EXPECT_EQ(r.code, kExitOk) << t << r.err.toStdString();
  }
  // The clock keeps two BCD year digits, so the last write, 2099, leaves 0x99.
  EXPECT_EQ(sim_->Controller().State().clock[0], 0x99);
}

TEST_F(CliSim, FailuresSayWhatHappened) {
  Start(QHostAddress(QHostAddress::LocalHost));
  // Nothing listens any more: the connection is refused.
  const QString gone = V4();
  // Stopping the simulator frees the port, so the connection is refused rather than left waiting.
  sim_.reset();
  CliRun r = RunCapture({"send", program_, "--tcp", gone});
  EXPECT_EQ(r.code, kExitController);
  EXPECT_TRUE(r.err.contains("lumivox-cli: Cannot connect control card\n")) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains(gone + ": connection refused")) << r.err.toStdString();
  ExpectPrefixed(r.err);

  // A refused parameter write is told once.
  Start(QHostAddress(QHostAddress::LocalHost));
  sim::TSimFaults refuse;
  refuse.refuseParams = true;
  sim_->Controller().SetFaults(refuse);
  r = RunCapture({"params", program_, "--write", "--tcp", V4()});
  EXPECT_EQ(r.code, kExitController);
  // The refusal is reported once, not once per attempt.
  EXPECT_EQ(r.err.count("Send msg fail."), 1) << r.err.toStdString();
  ExpectPrefixed(r.err);
}

TEST_F(CliSim, ATransferCutShortSaysHowManyPagesTheSignHolds) {
  Start(QHostAddress(QHostAddress::LocalHost));
  // Version, parameters, zones, send state 0 and the first page are answered; then silence.
  sim::TSimFaults stop;
  stop.silentFrom = 6;
  sim_->Controller().SetFaults(stop);
  const CliRun r = RunCapture({"send", program_, "--tcp", V4()});
  EXPECT_EQ(r.code, kExitController);
  // One page was answered before the silence, so the message counts 1 of the 2.
  EXPECT_TRUE(r.err.contains("the sign holds 1 of 2 pages; its update was ended"))
      << r.err.toStdString();
  ExpectPrefixed(r.err);
}

TEST_F(CliSim, SendWarnsAboutTextThatIsCut) {
  Start(QHostAddress(QHostAddress::LocalHost));
  MatchProgram();
  TZYRPanels doc;
  ASSERT_TRUE(LoadProgramFile(program_, doc).ok);
  // The 600-character text is written into the file directly, past add-text's 512 check; send
  // accepts it and only warns, naming page 2 for unit 1.
  static_cast<TZYRText*>(doc.Get(0)->Units.Get(1))->Lines = {QString(600, 'x')};
  ASSERT_TRUE(SaveProgramFile(program_, doc).ok);
  const CliRun r = RunCapture({"send", program_, "--tcp", V4()});
  EXPECT_EQ(r.code, kExitOk);
  EXPECT_TRUE(r.err.contains("warning: page 2 has 600 characters; a text page holds 512"))
      << r.err.toStdString();
}

TEST_F(CliSim, ControllerReadingsAsJson) {
  Start(QHostAddress(QHostAddress::LocalHost));
  MatchProgram();
  // Power times are set first so the power reading has times to show.
  ASSERT_EQ(RunCapture({"power", "--on", "07:05", "--off", "22:30", "--tcp", V4()}).code, kExitOk);
  struct Case {
    const char* command;
    const char* expectInOut;
  };
  const Case cases[] = {
      {"params", "\"width\": 64"},         {"zones", "\"layout\": 0"},
      {"power", "\"on\": \"7:05\""},       {"version", "\"major\": \"1\""},
      {"brightness", "\"brightness\": 0"},
  };
  for (const Case& c : cases) {
    const CliRun r = RunCapture({c.command, "--json", "--tcp", V4()});
    EXPECT_EQ(r.code, kExitOk) << c.command << r.err.toStdString();
    // Each reading must parse as one JSON object and carry its own field.
    EXPECT_TRUE(QJsonDocument::fromJson(r.out.toUtf8()).isObject()) << c.command;
    EXPECT_TRUE(r.out.contains(c.expectInOut)) << c.command << ": " << r.out.toStdString();
  }
}

TEST(SimProgram, RunsWithoutDiscoveryWhenItsPortIsTaken) {
  // Holding the default discovery port ourselves; if another simulator holds it, it is taken
  // all the same.
  QUdpSocket holder;
  // The bind may fail if another process holds 5996; the port is taken either way.
  holder.bind(QHostAddress::LocalHost, 5996);
  QProcess sim;
  sim.start(QStringLiteral(LUMIVOX_BIN_DIR "/lumivox-sim"), {"--port", "0", "--exit-after", "30"});
  ASSERT_TRUE(sim.waitForStarted(10000));
  QByteArray out;
  while (!out.contains('\n') && sim.waitForReadyRead(10000)) out += sim.readAllStandardOutput();
  EXPECT_TRUE(out.startsWith("TCP 127.0.0.1:")) << out.toStdString();
  // Half a second without exiting shows the simulator carries on without discovery.
  EXPECT_FALSE(sim.waitForFinished(500)) << "the simulator exited";
  EXPECT_EQ(sim.state(), QProcess::Running);
  sim.terminate();
  sim.waitForFinished(10000);
  // Standard error is read only after the process has ended, so the whole warning is there.
  const QByteArray err = sim.readAllStandardError();
  EXPECT_TRUE(err.contains("running without discovery")) << err.toStdString();
}

}  // namespace
