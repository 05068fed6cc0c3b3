/*
 * Gives every lumivox-cli command the same reporting, file handling and link setup. TCliContext
 * prints prefixed lines to stderr and turns load, lock and save outcomes into exit codes. It holds
 * the program file's edit lock and the card's send lock for the rest of the run. TCliCommands ties
 * each subcommand to the function that runs it. The link options go from CLI11 into TLinkOptions;
 * ApplyLink then resolves --tcp through ParseTcpTarget, writes the result into the panel and ends
 * with ApplyTime, which fixes the clock used for dated frames.
 */
#include "cli/cli_common.h"

#include <QDateTime>
#include <QFile>
#include <QHostAddress>
#include <QHostInfo>
#include <QTcpSocket>

#include "link/panel_link.h"
#include "link/send_lock.h"
#include "link/serial_link.h"
#include "link/serial_ports.h"
#include "model/date_time.h"
#include "model/document.h"
#include "model/file_lock.h"
#include "model/program_file.h"
#include "model/safe_output.h"

namespace {

// The controller keeps the year in two BCD digits.
const QDateTime kEarliestTime(QDate(2000, 1, 1), QTime(0, 0, 0));
const QDateTime kLatestTime(QDate(2099, 12, 31), QTime(23, 59, 59));

// Returns true when the file cannot be opened, so Load reports the loader's own reason instead of
// "not a program file". Only the first 12 bytes are handed to LooksLikeProgramData.
bool looksLikeProgramFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return true;  // the loader reports why it cannot read
  // An empty document is exactly its two count bytes; more would be some other file.
  return LooksLikeProgramData(f.read(12));
}

}  // namespace

TCliContext::TCliContext(QTextStream& o, QTextStream& e) : out(o), err(e) {}

TCliContext::~TCliContext() = default;

// Ends any progress bar first, so the message does not continue the bar's line. Each line of a
// multi-line message gets its own prefix: "Cannot connect control card\nX" prints as two
// "lumivox-cli: " lines.
int TCliContext::Fail(int code, const QString& message) {
  if (endProgressLine) endProgressLine();
  for (const QString& line : message.split(QLatin1Char('\n')))
    err << "lumivox-cli: " << line << "\n";
  err.flush();
  return code;
}

// Reuses Fail for its prefix and progress handling; the exit code 0 it returns is dropped.
void TCliContext::Note(const QString& message) { Fail(kExitOk, message); }

void TCliContext::Warn(const QString& message) {
  Fail(kExitOk, QStringLiteral("warning: ") + message);
}

// Only a file that loads whole returns 0. A file that loaded but is damaged and does not look like
// a program file gets "not a program file". Every other failure gets the loader's message. All of
// these exit 2.
int TCliContext::Load(const QString& path, TZYRPanels& doc) {
  const TProgramFileResult r = LoadProgramFile(path, doc);
  if (r.ok && !r.damaged) return kExitOk;
  if (r.ok && !looksLikeProgramFile(path)) {
    return Fail(kExitUsage, QStringLiteral("%1: not a program file").arg(path));
  }
  // A damaged file is refused too: saving over it would lose the pages after the damage.
  return Fail(kExitUsage, QStringLiteral("%1: %2").arg(path, r.message));
}

int TCliContext::LockForEdit(const QString& path) {
  // A lock that is already held is kept, so LoadForEdit followed by Save takes it only once.
  if (editLock_ && editLock_->Held()) return kExitOk;
  editLock_ = std::make_unique<TProgramFileLock>(path);
  if (!editLock_->Acquire()) {
    const QString why = editLock_->Refusal();
    // Dropping the refused lock lets a later call try again with a fresh one.
    editLock_.reset();
    return Fail(kExitController, why + QStringLiteral("; nothing was changed"));
  }
  return kExitOk;
}

int TCliContext::LoadForEdit(const QString& path, TZYRPanels& doc) {
  if (const int rc = LockForEdit(path); rc != kExitOk) return rc;
  return Load(path, doc);
}

// Unlike LockForEdit, each call replaces the stored send lock.
int TCliContext::LockCard(const TZYRPanel& panel) {
  sendLock_ = std::make_unique<TSendLock>(panel);
  if (!sendLock_->Acquire()) {
    const QString why = sendLock_->Refusal();
    sendLock_.reset();
    return Fail(kExitController, why);
  }
  return kExitOk;
}

// The checks run from cheapest to costliest: refused target, then document limits, then the lock,
// then the write. A refusal therefore leaves the file untouched. Only a failed write exits 1.
int TCliContext::Save(const QString& path, const TZYRPanels& doc) {
  if (const QString refused = RefusedOutputReason(path); !refused.isEmpty())
    return Fail(kExitUsage, refused);
  if (const QString limit = UnsavableReason(doc); !limit.isEmpty())
    return Fail(kExitUsage, QStringLiteral("%1: %2").arg(path, limit));
  if (const int rc = LockForEdit(path); rc != kExitOk) return rc;
  const TProgramFileResult r = SaveProgramFile(path, doc);
  if (!r.ok) return Fail(kExitController, QStringLiteral("%1: %2").arg(path, r.message));
  return kExitOk;
}

int TCliContext::PickPanel(int number, TZYRPanels& doc, TZYRPanel*& panel) {
  // Numbers below 1 never reach Get; a null from Get is also reported as out of range, together
  // with the panel count.
  panel = number >= 1 ? doc.Get(number - 1) : nullptr;
  if (panel == nullptr) {
    return Fail(kExitUsage,
                QStringLiteral("--panel: the program has %1 panel(s)").arg(doc.Count()));
  }
  return kExitOk;
}

CLI::App* TCliCommands::Add(const std::string& name, const std::string& description,
                            std::function<int()> run) {
  // The run function is keyed by the subcommand pointer, so the caller can find the one CLI11
  // chose.
  CLI::App* cmd = app.add_subcommand(name, description);
  runs[cmd] = std::move(run);
  return cmd;
}

void AddTimeOption(CLI::App* cmd, TLinkOptions& link) {
  // The option pointer is stored so ApplyTime can tell whether --time was given.
  link.timeOpt = cmd->add_option("--time", link.time,
                                 "fix the date and time sent to the controller "
                                 "(YYYY-MM-DDTHH:MM:SS, 2000 to 2099)");
}

void AddLinkOptions(CLI::App* cmd, TLinkOptions& link, bool withTime) {
  link.tcpOpt = cmd->add_option("--tcp", link.tcp,
                                "talk to the controller over TCP (HOST[:PORT], [IPV6]:PORT; "
                                "default port 5999)");
  link.serialOpt =
      cmd->add_option("--serial", link.serial, "talk over a serial line (DEVICE or port NUMBER)");
  link.baudOpt =
      cmd->add_option("--baud", link.baud, "serial speed")->check(CLI::Range(50, 4000000));
  link.addressOpt = cmd->add_option("--address", link.address, "controller address (0-65535)")
                        ->check(CLI::Range(0, 65535));
  // --tcp and --serial cannot both be given, so ApplyLink never sees both.
  link.tcpOpt->excludes(link.serialOpt);
  if (withTime) AddTimeOption(cmd, link);
}

int ApplyTime(const TLinkOptions& link, TCliContext& ctx) {
  // This does nothing for commands that never registered --time (timeOpt is null) or did not pass
  // it.
  if (link.timeOpt == nullptr || link.timeOpt->count() == 0) return kExitOk;
  const QDateTime t = QDateTime::fromString(Q(link.time), Qt::ISODate);
  if (!t.isValid())
    return ctx.Fail(kExitUsage, QStringLiteral("--time: expected YYYY-MM-DDTHH:MM:SS"));
  // "2099-12-31T23:59:59" passes; "2100-01-01T00:00:00" is refused because the year does not fit
  // two BCD digits.
  if (t < kEarliestTime || t > kLatestTime) {
    return ctx.Fail(kExitUsage,
                    QStringLiteral("--time: the controller keeps years 2000 to 2099 only, got %1")
                        .arg(Q(link.time)));
  }
  // Every later call for "now" returns this fixed time.
  SetClock([t] { return t; });
  return kExitOk;
}

// Traces: "sign" gives sign:5999; "sign:6000" gives sign:6000; "[fe80::1]:7000" gives
// fe80::1:7000; "[::1]" and "fe80::1" keep port 5999. Names are then looked up into an address.
bool ParseTcpTarget(const QString& target, QString& host, int& port, QString& error,
                    bool& lookupFailed) {
  lookupFailed = false;
  host = target;
  port = 5999;
  QString portText;
  if (target.startsWith(QLatin1Char('['))) {
    const int close = target.indexOf(QLatin1Char(']'));
    if (close < 0) {
      error = QStringLiteral("--tcp: no closing ] in \"%1\"").arg(target);
      return false;
    }
    host = target.mid(1, close - 1);
    const QString rest = target.mid(close + 1);
    if (!rest.isEmpty()) {
      if (!rest.startsWith(QLatin1Char(':'))) {
        error = QStringLiteral("--tcp: expected [ADDRESS]:PORT, got \"%1\"").arg(target);
        return false;
      }
      portText = rest.mid(1);
    }
  } else if (target.count(QLatin1Char(':')) == 1) {
    const int colon = target.indexOf(QLatin1Char(':'));
    host = target.left(colon);
    portText = target.mid(colon + 1);
  }
  // More than one colon without brackets: a bare IPv6 address on the default port.
  if (!portText.isNull()) {
    bool ok = false;
    port = portText.toInt(&ok);
    if (!ok || port < 1 || port > 65535) {
      error = QStringLiteral("--tcp: bad port in \"%1\"").arg(target);
      return false;
    }
  }
  if (host.isEmpty()) {
    error = QStringLiteral("--tcp: no host in \"%1\"").arg(target);
    return false;
  }
  // Unbracketed colons can only be an IPv6 address; anything else ("HOST:1:2") is a typing
  // slip, not a name to look up.
  if (host.contains(QLatin1Char(':')) && QHostAddress(host).isNull()) {
    error = QStringLiteral(
                "--tcp: \"%1\" is neither HOST:PORT nor an IPv6 address; write "
                "[ADDRESS]:PORT for an IPv6 address with a port")
                .arg(target);
    return false;
  }
  // The link takes an address; a name is looked up once here rather than inside its wait.
  if (QHostAddress(host).isNull()) {
    const QHostInfo info = QHostInfo::fromName(host);
    QString found;
    for (const QHostAddress& a : info.addresses()) {
      if (a.protocol() == QAbstractSocket::IPv4Protocol) {
        found = a.toString();
        break;
      }
    }
    if (found.isEmpty() && !info.addresses().isEmpty()) found = info.addresses().first().toString();
    if (found.isEmpty()) {
      error = QStringLiteral("--tcp: cannot look up \"%1\": %2").arg(host, info.errorString());
      lookupFailed = true;
      return false;
    }
    host = found;
  }
  return true;
}

int ApplyLink(const TLinkOptions& link, TCliContext& ctx, TZYRPanel& panel) {
  // Options that were not given leave the panel's stored values as they are.
  if (link.tcpOpt->count() > 0) {
    QString host, error;
    int port = 0;
    bool lookupFailed = false;
    if (!ParseTcpTarget(Q(link.tcp), host, port, error, lookupFailed))
      return ctx.Fail(lookupFailed ? kExitController : kExitUsage, error);
    panel.SetLinkType(TLinkType::Network);
    panel.IPAddr = host;
    panel.IPPort = port;
  }
  if (link.serialOpt->count() > 0) {
    const QString device = Q(link.serial);
    bool isNumber = false;
    const int n = device.toInt(&isNumber);
    // "3" picks port 3 of the system list. "/dev/ttyUSB0" replaces the list with that one device
    // and picks its first entry.
    if (isNumber) {
      if (n < 1 || n > 1024)
        return ctx.Fail(kExitUsage, QStringLiteral("--serial: port number 1 to 1024"));
      ComPort = n;
    } else {
      // A device path becomes the only entry of the port list.
      SetSerialPortList([device] { return QStringList{device}; });
      ComPort = 1;
    }
    panel.SetLinkType(TLinkType::Serial);
  }
  if (link.baudOpt->count() > 0) panel.BaudRate = link.baud;
  if (link.addressOpt->count() > 0) panel.CardAddr = static_cast<uint16_t>(link.address);
  return ApplyTime(link, ctx);
}

QTcpSocket& CliSocket() {
  // The socket is created and registered with SetSharedSocket on the first call only; later calls
  // return the same socket.
  static QTcpSocket* socket = [] {
    auto* s = new QTcpSocket();
    SetSharedSocket(s);
    return s;
  }();
  return *socket;
}

int CannotConnect(TCliContext& ctx, TZYRPanel& panel) {
  // The problem text is taken before the link is closed.
  const QString problem = LinkProblem(panel);
  CloseLink(panel);
  return ctx.Fail(kExitController, QStringLiteral("Cannot connect control card\n") + problem);
}
