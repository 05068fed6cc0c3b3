// The serial ports in the window: a first panel whose port is the system console is told at
// start-up and on the device page, the device page names a pinned port, and the search dialog
// lists the ports by what the system knows and passes over the console. The console is a file
// under a test root; the controller is the simulator's pty.
#include <QLabel>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTest>
#include <optional>

#include "app/dialogs/controller_parts.h"
#include "app/dialogs/search_form.h"
#include "dialogs_test_helpers.h"
#include "link/serial_ports.h"
#include "model/program_file.h"

namespace {

// The version text the simulator reports. Matching it proves the window connected through the
// link.
const QString kSimVersion = QStringLiteral("VEXA-58 V1 .2 .3");

// Builds a system tree under a temporary root: the active-console file names ttyS0, dev/ttyS0
// exists, and a by-id folder is ready. Console lookups read from this root, and the system port
// list starts empty.
class SerialPortsWindowTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    ASSERT_TRUE(root.isValid());
    base = QFileInfo(root.path()).canonicalFilePath();
    ASSERT_TRUE(QDir(base).mkpath("dev/serial/by-id"));
    ASSERT_TRUE(QDir(base).mkpath("sys/class/tty/console"));
    write("sys/class/tty/console/active", "ttyS0\n");
    write("dev/ttyS0", {});
    console = QDir(base).filePath("dev/ttyS0");
    // Points the console check at the test root. TearDown sets it back to empty and clears both
    // hooks, so later tests are not affected.
    SetConsoleFilesRoot(base);
    SetSystemSerialPorts([] { return std::vector<TSerialPortDetails>{}; });
  }
  void TearDown() override {
    // The dialog is built with the form as its parent argument, so it is destroyed first.
    dialog.reset();
    SetConsoleFilesRoot({});
    SetSystemSerialPorts({});
    DialogTest::TearDown();
  }
  // Creates or truncates the file. An ASSERT failure here only returns from this helper.
  void write(const QString& relative, const QByteArray& text) {
    QFile file(QDir(base).filePath(relative));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }
  // The first panel on serial port `port` of `ports` (none: the system's list), then the
  // start-up step.
  void StartOnSerial(int port, const std::optional<QStringList>& ports) {
    // A one-panel document on link type 1 with port number `port`. Start-up then opens it as the
    // last file.
    TZYRPanels doc;
    TZYRPanel* panel = doc.NewPanel();
    panel->Name = "PANEL1";
    panel->LinkType = 1;
    ComPort = port;
    const QString path = HomeFile("first.zyr");
    ASSERT_TRUE(SaveProgramFile(path, doc).ok);
    WriteLastFile(path);
    // A given list is served by a stub; std::nullopt clears the hook so the system's own list is
    // used.
    if (ports)
      SetSerialPortList([list = *ports] { return list; });
    else
      SetSerialPortList({});
    MakeForm();
    StartUp();
  }
  // EXPECT_NE records a missing label, but an empty string is still returned so the test can go
  // on.
  QString DeviceInfo() {
    auto* label = form->DevicePage()->findChild<QLabel*>("DeviceInfo");
    EXPECT_NE(label, nullptr);
    return label ? label->text() : QString();
  }
  // The refusal expected for port n, naming the console's path under the test root.
  QString Refusal(int n) const {
    return QStringLiteral("serial port %1 (%2) is the system console; Lumivox does not write to it")
        .arg(n)
        .arg(console);
  }

  QTemporaryDir root;
  QString base;
  QString console;
  std::unique_ptr<TSearchForm> dialog;
};

TEST_F(SerialPortsWindowTest, AFirstPanelOnTheConsoleIsToldAtStartUpAndOnTheDevicePage) {
  // Port 2 of the list is the console file, so start-up reports the connect failure with the
  // refusal. The device page shows the same refusal after its link line.
  StartOnSerial(2, QStringList{"/nonexistent/lv-a", console});
  EXPECT_EQ(prompts.shown, QStringList{"Cannot connect control card\n" + Refusal(2)});
  EXPECT_EQ(searchDialogs, 1);  // two ports: the search is offered as before
  EXPECT_TRUE(DeviceInfo().contains("Link: Serial port 2, 57600 baud\n" + Refusal(2) + "\n"))
      << DeviceInfo().toStdString();
}

TEST_F(SerialPortsWindowTest, TheDevicePageNamesThePinnedPort) {
  StartSimWith(true, false);
  // A by-id link to the simulator's pty, written as COMM/Ports, pins port 1 to it. The device page
  // shows the link, its target and the details the system lists for that device.
  const QString byId = QDir(base).filePath("dev/serial/by-id/usb-FTDI_FT232R_A50285BI");
  ASSERT_TRUE(QFile::link(sim->PtyPath(), byId));
  {
    // The QSettings object writes its values out when this scope closes, before the form reads
    // Config.ini.
    QSettings ini(HomeFile("Config.ini"), QSettings::IniFormat);
    ini.setValue("COMM/Ports", byId);
  }
  SetSystemSerialPorts([pty = sim->PtyPath()] {
    return std::vector<TSerialPortDetails>{{.device = pty,
                                            .description = "FT232R USB UART",
                                            .manufacturer = "FTDI",
                                            .serialNumber = "A50285BI"}};
  });
  StartOnSerial(1, std::nullopt);
  EXPECT_EQ(form->Document().Get(0)->VersionText, kSimVersion);  // connected through the link
  EXPECT_TRUE(DeviceInfo().contains("Link: Serial port 1: " + byId + " → " + sim->PtyPath() +
                                    " — FT232R USB UART (FTDI, A50285BI), 57600 baud"))
      << DeviceInfo().toStdString();
}

TEST_F(SerialPortsWindowTest, TheSearchDialogListsThePortsAndPassesOverTheConsole) {
  StartSimWith(true, false);
  MakeForm();
  TZYRPanel* panel = form->Document().Get(0);
  panel->ReadPolls = 10;
  panel->LinkType = 1;
  // The console comes first and the pty second, so the search has to pass over port 1 and find the
  // panel on port 2.
  SetSerialPortList([ports = QStringList{console, sim->PtyPath()}] { return ports; });
  dialog = std::make_unique<TSearchForm>(form.get(), form.get());
  dialog->SetPanel(*panel);
  // A scale of 0.02 shortens the search's timers.
  dialog->Search().SetTimerScale(0.02);
  QStringList statuses;
  QObject::connect(&dialog->Search(), &TControllerSearch::statusChanged,
                   [&statuses](const QString& text) { statuses << text; });
  dialog->open();
  EXPECT_EQ(dialog->SerialPortBox()->toPlainText(),
            "1: " + console + " — system console, not used\n2: " + sim->PtyPath());
  QLabel* label = dialog->StatusLabel(0);
  // Waits up to 15 s for the first status label to report a find.
  EXPECT_TRUE(QTest::qWaitFor([label] { return label->text().startsWith("Found "); }, 15000))
      << label->text().toStdString();
  EXPECT_EQ(label->text(), "Found " + kSimVersion + " COM2 @ 57600");
  // The refusal for port 1 reaches the status signal, and the port that answered, 2, is stored in
  // ComPort.
  EXPECT_TRUE(statuses.contains("Cannot connect control card\n" + Refusal(1)))
      << statuses.join(" | ").toStdString();
  EXPECT_EQ(ComPort, 2);
}

}  // namespace

namespace {

// Pictures for a person to look at; only when LUMIVOX_SCREENSHOT_DIR names a folder.
TEST_F(SerialPortsWindowTest, Screenshots) {
  // Writes PNG files for a person to look at. It checks little and is skipped when the variable is
  // unset.
  const QString dir = qEnvironmentVariable("LUMIVOX_SCREENSHOT_DIR");
  if (dir.isEmpty()) GTEST_SKIP() << "LUMIVOX_SCREENSHOT_DIR not set";
  // Shows the widget and waits 300 ms so it is painted before it is grabbed.
  const auto save = [&dir](QWidget& widget, const QString& name) {
    widget.show();
    QTest::qWait(300);
    EXPECT_TRUE(widget.grab().save(dir + "/" + name + ".png"));
  };
  write("dev/ttyUSB0", {});
  write("dev/ttyS1", {});
  const QString usb0 = QDir(base).filePath("dev/ttyUSB0");
  const QString byId = QDir(base).filePath("dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI");
  ASSERT_TRUE(QFile::link(usb0, byId));
  // Three system ports: the USB one with full details, the other two bare.
  SetSystemSerialPorts([usb0, s1 = QDir(base).filePath("dev/ttyS1"), s0 = console] {
    return std::vector<TSerialPortDetails>{{.device = usb0,
                                            .description = "FT232R USB UART",
                                            .manufacturer = "FTDI",
                                            .serialNumber = "A50285BI",
                                            .vendorId = 0x0403,
                                            .productId = 0x6001},
                                           {.device = s1},
                                           {.device = s0}};
  });
  {
    QSettings ini(HomeFile("Config.ini"), QSettings::IniFormat);
    // Two pinned ports, separated by ';': the console first, then the by-id link.
    ini.setValue("COMM/Ports", console + ";" + byId);
  }
  StartOnSerial(1, std::nullopt);
  form->resize(1000, 600);
  save(*form, "serial_device_page_console");
  // Switches to port 2 and shows the panel again, so the device page is redrawn for the pinned
  // port.
  ComPort = 2;
  form->DevicePage()->ShowPanel(form->Document().Get(0));
  save(*form, "serial_device_page_pinned");

  TZYRPanel* panel = form->Document().Get(0);
  panel->ReadPolls = 2;
  dialog = std::make_unique<TSearchForm>(form.get(), form.get());
  dialog->SetPanel(*panel);
  dialog->Search().SetTimerScale(0.02);
  dialog->open();
  QLabel* label = dialog->StatusLabel(0);
  // Waits up to 15 s for the search to end with "Not Found Panel" before the dialog is saved.
  EXPECT_TRUE(QTest::qWaitFor([label] { return label->text() == "Not Found Panel"; }, 15000));
  save(*dialog, "serial_search_ports");
}

}  // namespace
