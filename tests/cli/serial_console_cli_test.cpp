// lumivox-cli and the system console: a program whose port is the console, --serial naming it,
// set-link storing it and search-serial trying it all stop with the reason, and the port list
// tells each port by what the system knows of it. The console is a file under a test root, so
// nothing here could reach a real tty even if the refusal failed.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "cli_run.h"
#include "link/serial_ports.h"
#include "model/document.h"

namespace {

class SerialConsoleCli : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root.isValid());
    base = QFileInfo(root.path()).canonicalFilePath();
    ASSERT_TRUE(QDir(base).mkpath("dev"));
    ASSERT_TRUE(QDir(base).mkpath("sys/class/tty/console"));
    write("sys/class/tty/console/active", "ttyS0\n");
    write("dev/ttyS0", {});
    console = QDir(base).filePath("dev/ttyS0");
    SetConsoleFilesRoot(base);
    program = QDir(base).filePath("p.zyr");
    ASSERT_EQ(RunCapture({"new", program}).code, kExitOk);
    ASSERT_EQ(RunCapture({"add-text", program, "AB"}).code, kExitOk);
    savedPort = ComPort;
  }
  void TearDown() override {
    SetConsoleFilesRoot({});
    SetSerialPortList({});
    ComPort = savedPort;
  }
  void write(const QString& relative, const QByteArray& text) {
    QFile file(QDir(base).filePath(relative));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }
  void List(const QStringList& names) {
    SetSerialPortList([names] { return names; });
  }
  QString Refused(int n) const {
    return QStringLiteral(
               "lumivox-cli: Cannot connect control card\nlumivox-cli: serial port %1 (%2) is "
               "the system console; Lumivox does not write to it\n")
        .arg(n)
        .arg(console);
  }

  QTemporaryDir root;
  QString base;
  QString console;
  QString program;
  int savedPort = 1;
};

TEST_F(SerialConsoleCli, CommandsThatConnectStopAtTheConsoleWithTheReason) {
  // The program holds port 2; only then does port 2 become the console.
  List({"/nonexistent/lv-a", "/nonexistent/lv-b"});
  ASSERT_EQ(RunCapture({"set-link", program, "--serial", "2"}).code, kExitOk);
  List({"/nonexistent/lv-a", console});
  struct Case {
    QStringList args;
    int port;
  };
  const Case cases[] = {
      {{"send", program}, 2},
      {{"send", program, "--page", "1"}, 2},
      {{"clear", program}, 2},
      {{"version", program}, 2},
      {{"send", program, "--serial", console}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const CliRun r = RunCapture(c.args);
    EXPECT_EQ(r.code, kExitController);
    EXPECT_EQ(r.err.count(Refused(c.port)), 1) << r.err.toStdString();
    EXPECT_EQ(r.err.count("is the system console"), 1) << r.err.toStdString();
  }
}

TEST_F(SerialConsoleCli, SetLinkRefusesToStoreTheConsole) {
  List({console, "/nonexistent/lv-a"});
  const QString tail = QStringLiteral(" is the system console; Lumivox does not write to it\n");
  struct Case {
    QString serial;
    QString message;
  };
  const Case cases[] = {
      {"1", "lumivox-cli: --serial: serial port 1 (" + console + ")" + tail},
      {console, "lumivox-cli: --serial: serial port 1 (" + console + ")" + tail},
  };
  for (const Case& c : cases) {
    const CliRun r = RunCapture({"set-link", program, "--serial", c.serial});
    EXPECT_EQ(r.code, kExitUsage);
    EXPECT_EQ(r.err, c.message);
  }
  // A console outside the list is named by its path.
  List({"/nonexistent/lv-a"});
  const CliRun r = RunCapture({"set-link", program, "--serial", console});
  EXPECT_EQ(r.code, kExitUsage);
  EXPECT_EQ(r.err, "lumivox-cli: --serial: " + console + tail);
  // Port 2 is not the console: stored.
  List({console, "/nonexistent/lv-a"});
  EXPECT_EQ(RunCapture({"set-link", program, "--serial", "2"}).code, kExitOk);
}

TEST_F(SerialConsoleCli, SearchSerialListsThePortsAndSkipsTheConsole) {
  const CliRun r = RunCapture({"search-serial", "--ports", console + ";/nonexistent/lumivox-tty"});
  EXPECT_EQ(r.code, kExitController);
  EXPECT_TRUE(r.out.isEmpty());
  EXPECT_TRUE(r.err.contains("lumivox-cli: Serial ports:\nlumivox-cli: 1: " + console +
                             " — system console, not used\nlumivox-cli: 2: /nonexistent/lumivox-tty"
                             " — not connected\n"))
      << r.err.toStdString();
  EXPECT_TRUE(r.err.contains(Refused(1))) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("Test COM2 @ 57600 (/nonexistent/lumivox-tty)"));
  EXPECT_TRUE(r.err.contains("Not Found Panel"));
}

}  // namespace
