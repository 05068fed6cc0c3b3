// The serial port list: the system's consoles found from the kernel's files under a test root
// and left out, the order Config.ini pins, the texts a person reads, and a console that is never
// opened whatever port number the program holds (a socat pty pair stands in for the console).
#include "link/serial_ports.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "link/panel_link.h"
#include "link/panel_ops.h"
#include "link_test_helpers.h"
#include "model/app_home.h"
#include "model/document.h"
#include "model/sys_log.h"

namespace {

// A fake system: <root>/sys, <root>/proc and <root>/dev, with the console files written by the
// test. Everything the list code touches is restored afterwards.
class SerialPortsTest : public ::testing::Test {
 protected:
  // canonicalFilePath resolves any links in the temporary folder's own path, so `base` matches the
  // form in which resolved device paths come back. dev/serial/by-id is made up front so that Link
  // can place by-id names without making folders. The system port query is replaced with an empty
  // list so that no real port of the machine shows up in any result. ComPort is a global value, so
  // it is saved here for TearDown to put back.
  void SetUp() override {
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(home.isValid());
    base = QFileInfo(root.path()).canonicalFilePath();
    ASSERT_TRUE(QDir(base).mkpath("dev/serial/by-id"));
    SetConsoleFilesRoot(base);
    SetAppHomeDir(home.path());
    SetSystemSerialPorts([] { return std::vector<TSerialPortDetails>{}; });
    savedPort = ComPort;
  }
  void TearDown() override {
    // Each setter given an empty value drops its override. SetSerialPortList is cleared too,
    // because the console test installs a list.
    SetConsoleFilesRoot({});
    SetSystemSerialPorts({});
    SetSerialPortList({});
    SetAppHomeDir({});
    ComPort = savedPort;
  }

  QString Path(const QString& relative) const { return QDir(base).filePath(relative); }
  // The parent folders are made first, so a deep path such as sys/class/tty/console/active works
  // in a bare root. An empty text gives a zero-length file. The QFile closes when it goes out of
  // scope, so the text is on disk before the code under test reads it.
  void Write(const QString& relative, const QByteArray& text) {
    QDir(base).mkpath(QFileInfo(Path(relative)).path());
    QFile file(Path(relative));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }
  // A device node stand-in: an empty file under <root>/dev.
  QString Device(const QString& name) {
    Write("dev/" + name, {});
    return Path("dev/" + name);
  }
  // The target is stored exactly as given, so a relative target such as "../../ttyS0" resolves
  // from the link's own folder. EXPECT_EQ is used here rather than ASSERT because ASSERT cannot
  // return from a function that returns a value.
  QString Link(const QString& relative, const QString& target) {
    const QString path = Path(relative);
    EXPECT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()),
              0);
    return path;
  }
  // Writes COMM/Ports straight into Config.ini in the test home. QSettings writes the file when
  // `ini` is destroyed at the end of this call, and each call replaces the previous case's value,
  // including with an empty one.
  void Pin(const QString& ports) {
    QSettings ini(QDir(home.path()).filePath("Config.ini"), QSettings::IniFormat);
    ini.setValue("COMM/Ports", ports);
  }

  QTemporaryDir root;
  QString base;  // the root with its own links resolved, as resolved paths show it
  QTemporaryDir home;
  int savedPort = 1;
};

TEST_F(SerialPortsTest, ConsolesComeFromTheKernelsFilesThroughSymbolicLinks) {
  const QString ttyS0 = Device("ttyS0");
  const QString ttyS1 = Device("ttyS1");
  const QString hvc0 = Device("hvc0");
  Device("ttyUSB0");
  const QString realConsole = Device("ttyAMA0");
  Link("dev/console", realConsole);
  struct Case {
    const char* name;
    QByteArray active;
    QByteArray cmdline;
    QStringList consoles;
  };
  // Each case rewrites both files, so an empty field empties the file rather than keeping the
  // previous case's text. In every case the /dev/console link's target comes first. The tty0 entry
  // shows that a name from the files is listed under dev/ even when no such file exists. The
  // ",115200n8" settings and the "/dev/" prefix are stripped from console= values.
  const Case cases[] = {
      {"no files: only /dev/console", {}, {}, {realConsole}},
      {"active consoles", "tty0 ttyS0\n", {}, {realConsole, Path("dev/tty0"), ttyS0}},
      {"console= with line settings and a /dev/ prefix",
       {},
       "quiet console=ttyS1,115200n8 root=/dev/vda console=/dev/hvc0\n",
       {realConsole, ttyS1, hvc0}},
      {"options after -- belong to init", {}, "ro -- console=ttyS1\n", {realConsole}},
      {"both files, each device once", "ttyS0\n", "console=ttyS0", {realConsole, ttyS0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write("sys/class/tty/console/active", c.active);
    Write("proc/cmdline", c.cmdline);
    EXPECT_EQ(SystemConsoleDevices(), c.consoles);
  }

  // Any name that leads to a console device is a console.
  Write("sys/class/tty/console/active", "ttyS0\n");
  Write("proc/cmdline", {});
  // The relative target climbs from dev/serial/by-id back to dev/ttyS0. `chain` points at that
  // link, so IsSystemConsole must follow two links. The "dev/./ttyS0" form shows that an
  // unnormalised path still matches.
  const QString byId = Link("dev/serial/by-id/pci-serial0", "../../ttyS0");
  const QString chain = Link("chain", byId);
  for (const QString& name : {ttyS0, byId, chain, Path("dev/./ttyS0"), realConsole})
    EXPECT_TRUE(IsSystemConsole(name)) << name.toStdString();
  // ttyS1 is no longer a console here because cmdline was emptied. A missing file and an empty
  // name both count as not a console.
  for (const QString& name : {ttyS1, Path("dev/ttyUSB0"), Path("dev/missing"), QString()})
    EXPECT_FALSE(IsSystemConsole(name)) << name.toStdString();
}

TEST_F(SerialPortsTest, PinnedNamesComeFirstAndConsolesAreLeftOutOfTheSystemsPorts) {
  Write("sys/class/tty/console/active", "ttyS0\n");
  const QString s0 = Device("ttyS0"), s1 = Device("ttyS1");
  const QString usb0 = Device("ttyUSB0"), usb1 = Device("ttyUSB1");
  const QString ftdi =
      Link("dev/serial/by-id/usb-FTDI_FT232R_A50285BI-if00-port0", "../../ttyUSB1");
  const QString gone = Path("dev/serial/by-id/usb-Prolific-unplugged");
  TSerialPortDetails ftdiInfo{.device = usb1,
                              .description = "FT232R USB UART",
                              .manufacturer = "FTDI",
                              .serialNumber = "A50285BI",
                              .vendorId = 0x0403,
                              .productId = 0x6001};
  // The system's list is given out of order and includes the console ttyS0, so the cases can show
  // both the sorting and the leaving-out.
  const std::vector<TSerialPortDetails> system{
      ftdiInfo,
      {.device = s1},
      {.device = s0},
      {.device = usb0, .description = "CP2102", .manufacturer = "Silicon Labs"}};
  struct Case {
    const char* name;
    QStringList pinned;
    QStringList devices;
  };
  // With nothing pinned the devices are sorted by path: ttyS1 < ttyUSB0 < ttyUSB1. A pinned by-id
  // name resolves to ttyUSB1, so that device is not listed a second time. A pinned name that is
  // missing or is the console stays in its slot, so the numbers after it do not shift.
  const Case cases[] = {
      {"sorted by name, console left out", {}, {s1, usb0, usb1}},
      {"a by-id name takes its device's place at the front", {ftdi}, {ftdi, s1, usb0}},
      {"pinned in the written order", {usb0, ftdi}, {usb0, ftdi, s1}},
      {"an unplugged name keeps its number", {gone, usb0}, {gone, usb0, s1, usb1}},
      {"a pinned console keeps its number", {s0, usb1}, {s0, usb1, s1, usb0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QStringList devices;
    for (const TSerialPortDetails& port : BuildSerialPortList(system, c.pinned))
      devices << port.device;
    EXPECT_EQ(devices, c.devices);
  }

  // Through Config.ini, with what the system knows of each port.
  SetSystemSerialPorts([system] { return system; });
  // Spaces around names and around the semicolons are trimmed; the expected order ftdi, gone, s0
  // shows all three pins were read.
  Pin(QStringLiteral(" %1 ; %2;%3 ").arg(ftdi, gone, s0));
  const QString arrow = QStringLiteral(" → ");
  // Numbers start at 1 in list order. A pinned link shows an arrow to its resolved device before
  // the details. The ids are shown as four hex digits after "USB".
  EXPECT_EQ(DescribedSerialPorts(),
            (QStringList{
                "1: " + ftdi + arrow + usb1 + " — FT232R USB UART (FTDI, A50285BI, USB 0403:6001)",
                "2: " + gone + " — not connected", "3: " + s0 + " — system console, not used",
                "4: " + s1, "5: " + usb0 + " — CP2102 (Silicon Labs)"}));
  EXPECT_EQ(SerialPortNumbers(), (QStringList{"1", "2", "3", "4", "5"}));
  EXPECT_EQ(SerialPortName(1), ftdi);
  EXPECT_EQ(SerialPortLinkText(1), "Serial port 1: " + ftdi + arrow + usb1 +
                                       " — FT232R USB UART (FTDI, A50285BI, USB 0403:6001)");
  // A number past the end of the list gives only the bare label.
  EXPECT_EQ(SerialPortLinkText(9), "Serial port 9");
  // Only a console slot gives a reason. A normal port and an out-of-range number both give an
  // empty string.
  EXPECT_EQ(ConsolePortProblem(1), QString());
  EXPECT_EQ(ConsolePortProblem(3),
            "serial port 3 (" + s0 + ") is the system console; Lumivox does not write to it");
  EXPECT_EQ(ConsolePortProblem(9), QString());
}

TEST_F(SerialPortsTest, DescriptionsSayWhatTheSystemKnows) {
  struct Case {
    TSerialPortDetails port;
    QString text;
  };
  // The description comes first, then manufacturer and serial number in parentheses. With no text
  // at all, the ids alone are shown. A vendor id without a product id adds no USB part. A location
  // equal to the device adds no arrow. A console or absent port gets its status text in place of
  // the details.
  const Case cases[] = {
      {{.device = "/dev/ttyUSB0",
        .description = "FT232R USB UART",
        .manufacturer = "FTDI",
        .serialNumber = "A50285BI"},
       "/dev/ttyUSB0 — FT232R USB UART (FTDI, A50285BI)"},
      {{.device = "/dev/ttyACM0", .vendorId = 0x2341, .productId = 0x0043},
       "/dev/ttyACM0 — USB 2341:0043"},
      {{.device = "/dev/ttyUSB1", .manufacturer = "Prolific", .vendorId = 0x067b},
       "/dev/ttyUSB1 — Prolific"},
      {{.device = "/dev/ttyS1"}, "/dev/ttyS1"},
      {{.device = "/dev/ttyS1", .location = "/dev/ttyS1"}, "/dev/ttyS1"},
      {{.device = "ttyS0", .location = "/dev/ttyS0", .present = true, .console = true},
       "ttyS0 → /dev/ttyS0 — system console, not used"},
      {{.device = "/dev/serial/by-id/x",
        .description = "CP2102",
        .location = "/dev/serial/by-id/x",
        .present = false},
       "/dev/serial/by-id/x — not connected"},
  };
  for (const Case& c : cases) EXPECT_EQ(DescribeSerialPort(c.port), c.text);
}

// The console is a real tty here: one end of a socat pair. Whatever port number the program
// holds and whatever name leads there, the link never opens it and not one byte arrives.
TEST_F(SerialPortsTest, AConsoleIsNeverOpenedWhateverTheProgramSays) {
  QTemporaryDir logDir;
  // The link code runs with the log open in a temporary folder; it is closed at the end of the
  // test.
  ASSERT_TRUE(SysLogOpen(logDir.path()));
  PtyResponder console;
  ASSERT_TRUE(console.Ok());
  PtyResponder other;
  ASSERT_TRUE(other.Ok());
  // The console end answers anything, so an open that got through would succeed. The final
  // BytesReceived check shows that not one byte reached it.
  console.SetHandler([](const QByteArray&, int) { return MakeReply(); });
  // dev/ttyS0 under the test root leads to the pty and the active file names ttyS0, so the pty is
  // the system console for every case.
  Link("dev/ttyS0", console.DevicePath());
  Write("sys/class/tty/console/active", "tty0 ttyS0\n");
  const QString byId = Link("dev/serial/by-id/usb-console", console.DevicePath());
  const QString resolved = ResolvedSerialDevice(console.DevicePath());
  ASSERT_TRUE(resolved.startsWith("/dev/pts/")) << resolved.toStdString();

  struct Case {
    const char* name;
    QStringList list;  // empty: the system's list with `pinned` from Config.ini
    QString pinned;
    int port;
    QString shown;
  };
  // The shown name is the list entry with an arrow to the pts node, or the bare node when that is
  // the entry itself. The last case has no list, so the empty system list plus the two pins gives
  // port 2 = byId.
  const Case cases[] = {
      {"port 1 is the console",
       {console.DevicePath()},
       {},
       1,
       console.DevicePath() + " → " + resolved},
      {"port 2, by another link", {other.DevicePath(), byId}, {}, 2, byId + " → " + resolved},
      {"its own name", {other.DevicePath(), resolved}, {}, 2, resolved},
      {"pinned in Config.ini", {}, other.DevicePath() + ";" + byId, 2, byId + " → " + resolved},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing the override makes the list come from the system's ports and Config.ini instead.
    if (c.list.isEmpty())
      SetSerialPortList({});
    else
      SetSerialPortList([list = c.list] { return list; });
    Pin(c.pinned);
    ComPort = c.port;
    TZYRPanel panel;
    panel.LinkType = 1;
    panel.BaudRate = 57600;
    // Both the plain open and ConnectPanel refuse the console, and the port object is checked
    // closed after each.
    EXPECT_FALSE(OpenLink(panel));
    EXPECT_FALSE(PanelLink(panel).Port->isOpen());
    EXPECT_FALSE(ConnectPanel(panel, true));
    EXPECT_FALSE(PanelLink(panel).Port->isOpen());
    EXPECT_EQ(CannotConnectMessage(panel),
              QStringLiteral("Cannot connect control card\nserial port %1 (%2) is the system "
                             "console; Lumivox does not write to it")
                  .arg(c.port)
                  .arg(c.shown));
    QSerialPort direct;
    // Opening by device name alone, with no port number involved, is refused as well.
    EXPECT_FALSE(SerialOpenDevice(direct, byId, 57600));
    EXPECT_FALSE(direct.isOpen());
    CloseLink(panel);
  }
  EXPECT_EQ(console.BytesReceived(), 0);

  // The same tty is an ordinary port once it is no longer the console.
  Write("sys/class/tty/console/active", "tty0\n");
  SetSerialPortList([path = console.DevicePath()] { return QStringList{path}; });
  ComPort = 1;
  TZYRPanel panel;
  panel.LinkType = 1;
  panel.BaudRate = 57600;
  EXPECT_TRUE(OpenLink(panel));
  EXPECT_EQ(CannotConnectMessage(panel), "Cannot connect control card");
  CloseLink(panel);
  SysLogClose();
}

}  // namespace
