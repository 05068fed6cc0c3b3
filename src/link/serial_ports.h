// The serial port list as a person sees it: the system's ports with what the system knows of
// them, the order Config.ini pins, and the system's consoles, which Lumivox never opens (a
// console often is the first serial port, and a command frame there lands on the machine's own
// terminal). Port number n is the n-th entry of the list (1-based).
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class TZYRPanel;

// The system tells only some of these for a port; what it does not tell stays empty.
struct TSerialPortDetails {
  QString device{};  // the name as listed: a device path, or a link such as /dev/serial/by-id/...
  QString description{};
  QString manufacturer{};
  QString serialNumber{};
  std::optional<quint16> vendorId{};
  std::optional<quint16> productId{};
  // Filled in when the list is built.
  QString location{};   // the device the name opens, symbolic links resolved
  bool present = true;  // false for a pinned name with nothing plugged in behind it
  bool console = false;
};

// --- The system's consoles -----------------------------------------------------------------

// Where /sys, /proc and /dev are read when looking for the consoles: "/" unless a test gives a
// folder of its own. Empty text restores "/".
void SetConsoleFilesRoot(const QString& root);
// The devices of the kernel's consoles: /dev/console, the names in
// /sys/class/tty/console/active and the console= options on /proc/cmdline, each resolved
// through symbolic links.
QStringList SystemConsoleDevices();
// The device a port name opens: a bare name ("ttyS0") lives in /dev; links are resolved.
QString ResolvedSerialDevice(const QString& name);
bool IsSystemConsole(const QString& name);

// --- The port list -------------------------------------------------------------------------

// The system's serial ports (QSerialPortInfo); tests pass their own. An empty function
// restores the system.
void SetSystemSerialPorts(std::function<std::vector<TSerialPortDetails>()> source);
std::vector<TSerialPortDetails> SystemSerialPorts();
// Config.ini [COMM] Ports, separated by ';', in the order written.
QStringList PinnedSerialPorts();
// The pinned names first, in their order (a console among them keeps its place, so numbers do
// not move, but is never opened); then the system's ports sorted by name, leaving out the
// consoles and every port that a pinned name already stands for.
std::vector<TSerialPortDetails> BuildSerialPortList(std::vector<TSerialPortDetails> system,
                                                    const QStringList& pinned);

// The current port list: the injected one (SetSerialPortList), else the system's.
std::vector<TSerialPortDetails> SerialPortList();
QStringList SerialPortNames();
// The port numbers "1".."n" of the list, as text.
QStringList SerialPortNumbers();
// Replaces the port list with plain names (tests pass pty paths, the CLI a device it was
// given); an empty function restores the system list.
void SetSerialPortList(std::function<QStringList()> provider);
// The device name of port n, or empty text when n is outside the list or outside 1..1024.
QString SerialPortName(int n);

// --- Texts ---------------------------------------------------------------------------------

// "/dev/ttyUSB0 — FT232R USB UART (FTDI, A50285BI, USB 0403:6001)".
QString DescribeSerialPort(const TSerialPortDetails& port);
// The list as lines "n: description".
QStringList DescribedSerialPorts();
// "Serial port n: description", or "Serial port n" when n is not in the list.
QString SerialPortLinkText(int n);
// "serial port 1 (/dev/ttyS0) is the system console; Lumivox does not write to it", or empty
// text when port n is not a console.
QString ConsolePortProblem(int n);
// The same for a device given by name: "/dev/ttyS0 is the system console; ...".
QString ConsoleDeviceProblem(const QString& name);
// "Cannot connect control card", followed by the console line when the panel's serial port is
// a console.
QString CannotConnectMessage(const TZYRPanel& panel);
// The line under it: "PANEL1 at WHERE: what went wrong" (empty when the message already names a
// console). Ask before the link is closed.
QString CannotConnectDetail(TZYRPanel& panel);
// Tells both through the prompts seam.
void ShowCannotConnect(TZYRPanel& panel);
