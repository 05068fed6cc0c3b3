#include "link/serial_ports.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSerialPortInfo>
#include <QSet>
#include <QSettings>
#include <algorithm>

#include "link/panel_link.h"
#include "model/app_settings.h"
#include "model/document.h"
#include "model/prompts.h"

namespace {
// Upper bound on port numbers: names past the 1024th entry get no number.
constexpr int kMaxPortNumber = 1024;
constexpr int kNetworkLink = 2;
const QString kConsoleNote = QStringLiteral("is the system console; Lumivox does not write to it");

// Empty means the real root; tests set a folder here through SetConsoleFilesRoot.
QString& consoleRoot() {
  static QString root;
  return root;
}

// An empty function means QSerialPortInfo is asked; otherwise its result replaces the system's
// ports.
std::function<std::vector<TSerialPortDetails>()>& systemPortSource() {
  static std::function<std::vector<TSerialPortDetails>()> source;
  return source;
}

// When set, its plain names replace the whole list, without system details and without pinned
// names.
std::function<QStringList()>& portListProvider() {
  static std::function<QStringList()> provider;
  return provider;
}

// A path of the running system, under the test root when one is set.
QString systemPath(const QString& absolute) {
  const QString& root = consoleRoot();
  // With root "/tmp/t", "/proc/cmdline" becomes "/tmp/t/proc/cmdline"; cleanPath removes a doubled
  // slash when the root ends in one.
  return root.isEmpty() ? absolute : QDir::cleanPath(root + absolute);
}

QString readSmallFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QString();
  // Reads at most 64 KiB; a missing or unreadable file gives empty text, which callers treat as
  // naming no device.
  return QString::fromLocal8Bit(file.read(64 * 1024));
}

QString resolve(const QString& path) {
  const QFileInfo info(path);
  // canonicalFilePath is empty when nothing exists behind the name, so a pinned name with no
  // device still gets a cleaned absolute location to compare against.
  const QString canonical = info.canonicalFilePath();
  return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// A console name of the kernel ("ttyS0", "/dev/ttyS0") as a device path.
QString consoleDevice(QString name) {
  // Both "ttyS0" and "/dev/ttyS0" end up as "ttyS0" here before being rooted under /dev.
  if (name.startsWith(QStringLiteral("/dev/"))) name = name.mid(5);
  if (name.isEmpty()) return QString();
  return resolve(systemPath(QStringLiteral("/dev/") + name));
}

QSet<QString> consoleSet() {
  const QStringList devices = SystemConsoleDevices();
  return QSet<QString>(devices.begin(), devices.end());
}

TSerialPortDetails fromInfo(const QSerialPortInfo& info) {
  TSerialPortDetails d;
  d.device = info.systemLocation();
  d.description = info.description();
  d.manufacturer = info.manufacturer();
  d.serialNumber = info.serialNumber();
  if (info.hasVendorIdentifier()) d.vendorId = info.vendorIdentifier();
  if (info.hasProductIdentifier()) d.productId = info.productIdentifier();
  return d;
}

// "/dev/ttyS0", or "/dev/serial/by-id/x → /dev/ttyS0" when the name is a link.
QString nameAndLocation(const QString& name, const QString& location) {
  return location.isEmpty() || location == name ? name
                                                : QStringLiteral("%1 → %2").arg(name, location);
}
}  // namespace

// "/" is stored as empty, so systemPath adds no prefix.
void SetConsoleFilesRoot(const QString& root) { consoleRoot() = root == "/" ? QString() : root; }

QStringList SystemConsoleDevices() {
#ifdef Q_OS_WIN
  return {};  // COM ports are never a console there
#endif
  // The name "console" is always listed, and it resolves to whatever /dev/console links to.
  QStringList names{QStringLiteral("console")};
  const QString active = readSmallFile(systemPath(QStringLiteral("/sys/class/tty/console/active")));
  names << active.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
  // Options after "--" belong to the init program, not to the kernel.
  const QString cmdline = readSmallFile(systemPath(QStringLiteral("/proc/cmdline")));
  for (const QString& option :
       cmdline.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
    // With "console=ttyS0,115200n8 -- console=x", only ttyS0 is taken; everything after "--" is
    // skipped.
    if (option == QStringLiteral("--")) break;
    if (!option.startsWith(QStringLiteral("console="))) continue;
    // console=ttyS0,115200n8: the device, then its line settings.
    names << option.mid(8).section(QLatin1Char(','), 0, 0);
  }
  QStringList devices;
  for (const QString& name : names) {
    const QString device = consoleDevice(name);
    // Several sources often name the same device, and each device is listed once after resolving.
    if (!device.isEmpty() && !devices.contains(device)) devices << device;
  }
  return devices;
}

QString ResolvedSerialDevice(const QString& name) {
  if (name.isEmpty()) return QString();
  // The serial port class takes a name without a folder as one in /dev.
  const bool isPath = name.startsWith(QLatin1Char('/')) || name.startsWith(QStringLiteral("./")) ||
                      name.startsWith(QStringLiteral("../"));
  // "ttyUSB0" becomes "/dev/ttyUSB0"; "./pty0" is resolved against the working folder.
  return resolve(isPath ? name : QStringLiteral("/dev/") + name);
}

bool IsSystemConsole(const QString& name) {
  const QString device = ResolvedSerialDevice(name);
  return !device.isEmpty() && SystemConsoleDevices().contains(device);
}

void SetSystemSerialPorts(std::function<std::vector<TSerialPortDetails>()> source) {
  systemPortSource() = std::move(source);
}

std::vector<TSerialPortDetails> SystemSerialPorts() {
  // The test source, when set, replaces enumeration completely.
  if (const auto& source = systemPortSource()) return source();
  std::vector<TSerialPortDetails> ports;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
    ports.push_back(fromInfo(info));
  return ports;
}

QStringList PinnedSerialPorts() { return ExtraSerialPorts(); }

std::vector<TSerialPortDetails> BuildSerialPortList(std::vector<TSerialPortDetails> system,
                                                    const QStringList& pinned) {
  const QSet<QString> consoles = consoleSet();
  for (TSerialPortDetails& port : system) {
    // Locations and console marks are filled in here so that pinned names can be matched to system
    // ports by the device they open, not by their text.
    port.location = ResolvedSerialDevice(port.device);
    port.console = consoles.contains(port.location);
  }
  std::vector<TSerialPortDetails> list;
  QSet<QString> taken;
  for (const QString& name : pinned) {
    TSerialPortDetails port;
    const QString location = ResolvedSerialDevice(name);
    const auto known = std::find_if(system.begin(), system.end(), [&](const TSerialPortDetails& s) {
      return s.location == location;
    });
    // A pinned name that stands for a known port takes over its description and USB ids, but keeps
    // the pinned name as its device.
    if (known != system.end()) port = *known;
    port.device = name;
    port.location = location;
    port.present = known != system.end() || QFileInfo::exists(location);
    port.console = consoles.contains(location);
    // Pinned names are added even when they are consoles or repeat a location, so the numbers of
    // later pinned names do not move.
    taken.insert(location);
    list.push_back(port);
  }
  // Example: pinned "/dev/serial/by-id/x" resolves to /dev/ttyUSB0, and the system has ttyS0 (a
  // console), ttyUSB0 and ttyUSB1; the list becomes by-id/x, then ttyUSB1.
  std::sort(
      system.begin(), system.end(),
      [](const TSerialPortDetails& a, const TSerialPortDetails& b) { return a.device < b.device; });
  for (const TSerialPortDetails& port : system) {
    if (port.console || taken.contains(port.location)) continue;
    // Also drops a second system entry that resolves to a device already listed.
    taken.insert(port.location);
    list.push_back(port);
  }
  return list;
}

std::vector<TSerialPortDetails> SerialPortList() {
  if (const auto& provider = portListProvider()) {
    const QSet<QString> consoles = consoleSet();
    std::vector<TSerialPortDetails> list;
    for (const QString& name : provider()) {
      TSerialPortDetails port;
      port.device = name;
      port.location = ResolvedSerialDevice(name);
      // Without system details, presence here is only whether the resolved path exists.
      port.present = QFileInfo::exists(port.location);
      port.console = consoles.contains(port.location);
      list.push_back(port);
    }
    return list;
  }
  return BuildSerialPortList(SystemSerialPorts(), PinnedSerialPorts());
}

QStringList SerialPortNames() {
  if (const auto& provider = portListProvider()) return provider();
  QStringList names;
  for (const TSerialPortDetails& port : SerialPortList()) names << port.device;
  return names;
}

QStringList SerialPortNumbers() {
  QStringList numbers;
  // Only the count of names matters here; the list is built and then thrown away.
  const int count = std::min<int>(static_cast<int>(SerialPortNames().size()), kMaxPortNumber);
  for (int i = 1; i <= count; ++i) numbers << QString::number(i);
  return numbers;
}

void SetSerialPortList(std::function<QStringList()> provider) {
  portListProvider() = std::move(provider);
}

QString SerialPortName(int n) {
  // Numbers are 1-based, so 0 and negative numbers give empty text, just as numbers past the end
  // do.
  if (n < 1 || n > kMaxPortNumber) return QString();
  const QStringList names = SerialPortNames();
  return n <= names.size() ? names.at(n - 1) : QString();
}

QString DescribeSerialPort(const TSerialPortDetails& port) {
  QString text = nameAndLocation(port.device, port.location);
  // A console is reported before absence, so a missing console still says it is not used.
  if (port.console) return text + QStringLiteral(" — system console, not used");
  if (!port.present) return text + QStringLiteral(" — not connected");
  QStringList known;
  if (!port.manufacturer.isEmpty()) known << port.manufacturer;
  if (!port.serialNumber.isEmpty()) known << port.serialNumber;
  // USB ids are shown only when both are known, as four zero-padded hex digits each, for example
  // 0x403 as "0403".
  if (port.vendorId && port.productId) {
    known << QStringLiteral("USB %1:%2")
                 .arg(*port.vendorId, 4, 16, QLatin1Char('0'))
                 .arg(*port.productId, 4, 16, QLatin1Char('0'));
  }
  QString about = port.description;
  if (!known.isEmpty()) {
    const QString inner = known.join(QStringLiteral(", "));
    about = about.isEmpty() ? inner : QStringLiteral("%1 (%2)").arg(about, inner);
  }
  return about.isEmpty() ? text : QStringLiteral("%1 — %2").arg(text, about);
}

QStringList DescribedSerialPorts() {
  QStringList lines;
  int n = 0;
  for (const TSerialPortDetails& port : SerialPortList()) {
    // Numbering here matches SerialPortName, and stops at the same 1024 limit.
    if (++n > kMaxPortNumber) break;
    lines << QStringLiteral("%1: %2").arg(n).arg(DescribeSerialPort(port));
  }
  return lines;
}

QString SerialPortLinkText(int n) {
  const std::vector<TSerialPortDetails> list = SerialPortList();
  // Numbers outside the list still get a label, with no description.
  if (n < 1 || n > kMaxPortNumber || n > static_cast<int>(list.size()))
    return QStringLiteral("Serial port %1").arg(n);
  return QStringLiteral("Serial port %1: %2").arg(n).arg(DescribeSerialPort(list.at(n - 1)));
}

QString ConsolePortProblem(int n) {
  const QString name = SerialPortName(n);
  // Empty text both for a number outside the list and for a port that is not a console.
  if (name.isEmpty() || !IsSystemConsole(name)) return QString();
  return QStringLiteral("serial port %1 (%2) %3")
      .arg(n)
      .arg(nameAndLocation(name, ResolvedSerialDevice(name)), kConsoleNote);
}

QString ConsoleDeviceProblem(const QString& name) {
  if (!IsSystemConsole(name)) return QString();
  return QStringLiteral("%1 %2").arg(nameAndLocation(name, ResolvedSerialDevice(name)),
                                     kConsoleNote);
}

QString CannotConnectMessage(const TZYRPanel& panel) {
  const QString text = QStringLiteral("Cannot connect control card");
  // A network panel has no serial port, so no console line is added.
  if (panel.LinkType == kNetworkLink) return text;
  const QString problem = ConsolePortProblem(PanelComPort(panel));
  return problem.isEmpty() ? text : text + QLatin1Char('\n') + problem;
}

QString CannotConnectDetail(TZYRPanel& panel) {
  // When the message already names the console, the extra detail line is left out.
  if (!panel.IsNetworkLink() && !ConsolePortProblem(PanelComPort(panel)).isEmpty())
    return QString();
  return QStringLiteral("%1 at %2").arg(panel.Name, LinkProblem(panel));
}

void ShowCannotConnect(TZYRPanel& panel) {
  PanelPrompts(panel).ShowReport(CannotConnectMessage(panel), CannotConnectDetail(panel));
}
