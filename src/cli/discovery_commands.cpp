// lumivox-cli commands that look for controllers: the UDP discovery with its network test, and
// the serial search over the port list.
#include <QEventLoop>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>
#include <cmath>

#include "cli/cli_common.h"
#include "link/discovery.h"
#include "link/panel_link.h"
#include "link/serial_link.h"
#include "model/document.h"

namespace {

// The whole discovery of the window takes six resends, 3 s apart.
constexpr int kFullDiscoverySeconds = 18;
// Headroom past --timeout for the network test that follows a late reply.
constexpr int kTestHeadroomMs = 30000;

std::optional<QHostAddress> Ipv4Option(const CliArgs& a, const QString& name,
                                       const QString& fallback, CliContext& ctx) {
  QHostAddress address;
  const QString text = a.Value(name, fallback);
  if (!address.setAddress(text) || address.protocol() != QAbstractSocket::IPv4Protocol) {
    ctx.Fail(kExitUsage,
             QStringLiteral("option --%1: expected an IPv4 address, got \"%2\"").arg(name, text));
    return std::nullopt;
  }
  return address;
}

// Texts the dialog would show go to stderr.
void Report(ControllerSearch& search, CliContext& ctx) {
  auto print = [&ctx](const QString& text) {
    ctx.err << text << "\n";
    ctx.err.flush();
  };
  QObject::connect(&search, &ControllerSearch::statusChanged, print);
  QObject::connect(&search, &ControllerSearch::messageShown, print);
}

int CmdDiscover(const CliArgs& a, CliContext& ctx) {
  if (!a.Positional().isEmpty()) return ctx.Usage();
  QString error;
  const auto port = a.IntValue(QStringLiteral("port"), kDiscoveryPort, 1, 65535, error);
  const auto timeout = a.IntValue(QStringLiteral("timeout"), kFullDiscoverySeconds, 1, 600, error);
  if (!port || !timeout) return ctx.Fail(kExitUsage, error);
  const auto broadcast = Ipv4Option(a, QStringLiteral("broadcast"),
                                    QHostAddress(QHostAddress::Broadcast).toString(), ctx);
  if (!broadcast) return kExitUsage;
  std::optional<QHostAddress> bind;
  if (a.Has(QStringLiteral("bind"))) {
    bind = Ipv4Option(a, QStringLiteral("bind"), QString(), ctx);
    if (!bind) return kExitUsage;
  }

  TZYRPanels doc;
  TZYRPanel* panel = doc.NewPanel();
  panel->Name = QStringLiteral("PANEL1");
  panel->LinkType = 2;
  QTcpSocket socket;
  PanelLink(*panel).Socket = &socket;

  ControllerSearch search;
  Report(search, ctx);
  search.SetPanel(panel);
  search.SetBroadcastTarget(*broadcast, static_cast<quint16>(*port));
  // --timeout stretches or shrinks every step of the search alike.
  search.SetTimerScale(static_cast<double>(*timeout) / kFullDiscoverySeconds);
  if (bind) {
    const QString address = bind->toString();
    search.SetAdapterSource([address] {
      return std::vector<NetworkAdapter>{{QStringLiteral("bind"), QStringLiteral("--bind"),
                                          QStringLiteral("cli"), true, QStringList{address}}};
    });
  }

  QEventLoop loop;
  QObject::connect(&search, &ControllerSearch::searchFinished, &loop, &QEventLoop::quit);
  QObject::connect(&search, &ControllerSearch::discoveryGaveUp, &loop, &QEventLoop::quit);
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
  search.AutoSearchNetwork();
  if (search.Discovering() || search.TestPending()) {
    guard.start(*timeout * 1000 + kTestHeadroomMs);
    loop.exec();
  }
  search.Close();
  CloseLink(*panel);
  PanelLink(*panel).Socket = nullptr;
  if (!search.Found()) return kExitController;
  ctx.out << panel->IPAddr << ":" << panel->IPPort << " " << search.ResultText() << "\n";
  return kExitOk;
}

int CmdSearchSerial(const CliArgs& a, CliContext& ctx) {
  if (!a.Positional().isEmpty()) return ctx.Usage();
  QString error;
  const auto baud = a.IntValue(QStringLiteral("baud"), 57600, 1, 4000000, error);
  if (!baud) return ctx.Fail(kExitUsage, error);
  if (*baud != 57600 && *baud != 9600) {
    return ctx.Fail(kExitUsage, QStringLiteral("option --baud: expected 57600 or 9600"));
  }
  struct RestorePorts {
    bool active = false;
    ~RestorePorts() {
      if (active) SetSerialPortList({});
    }
  } restorePorts;
  if (a.Has(QStringLiteral("ports"))) {
    QStringList ports;
    for (const QString& entry : a.Value(QStringLiteral("ports")).split(QLatin1Char(';'))) {
      if (!entry.trimmed().isEmpty()) ports << entry.trimmed();
    }
    SetSerialPortList([ports] { return ports; });
    restorePorts.active = true;
  }

  TZYRPanels doc;
  TZYRPanel* panel = doc.NewPanel();
  panel->Name = QStringLiteral("PANEL1");
  ControllerSearch search;
  Report(search, ctx);
  search.SetPanel(panel);
  search.SetSpeed(*baud);
  if (!search.SerialSearch()) return kExitController;
  ctx.out << SerialPortName(ComPort) << " " << search.ResultText() << "\n";
  return kExitOk;
}

}  // namespace

void RegisterDiscoveryCommands(std::map<QString, Command>& c) {
  c["discover"] = {"discover [--broadcast ADDR] [--bind ADDR] [--port 5996] [--timeout SECONDS]",
                   "find a controller by UDP broadcast and test it; prints ADDRESS:PORT VERSION",
                   {{"broadcast", "bind", "port", "timeout"}, {}},
                   CmdDiscover};
  c["search-serial"] = {"search-serial [--baud 57600|9600] [--ports DEVICE;DEVICE...]",
                        "try every serial port for a controller; prints DEVICE VERSION",
                        {{"baud", "ports"}, {}},
                        CmdSearchSerial};
}
