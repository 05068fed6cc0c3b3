// lumivox-cli commands that look for controllers: the UDP discovery with its network test, and
// the serial search over the port list.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkDatagram>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>
#include <memory>

#include "cli/cli_common.h"
#include "link/discovery.h"
#include "link/panel_link.h"
#include "link/panel_ops.h"
#include "link/serial_link.h"
#include "link/serial_ports.h"
#include "model/document.h"
#include "model/prompts.h"

namespace {

// The whole discovery of the window takes six resends, 3 s apart.
constexpr int kFullDiscoverySeconds = 18;
// discoverAll sends one request at once and then one more on each timer tick until six have gone
// out. The tick after that ends the wait, so the search lasts about --timeout seconds. With
// --timeout 18, requests go out at 0, 3, 6, 9, 12 and 15 s, and the loop quits at 18 s.
constexpr int kResendsPerSearch = 6;
// Headroom past --timeout for the network test that follows a late reply.
constexpr int kTestHeadroomMs = 30000;

// bindOpt tells cmdDiscover whether --bind was given at all, because the default empty bind string
// cannot show that.
struct TDiscoverOptions {
  std::string broadcast = "255.255.255.255";
  std::string bind;
  int port = kDiscoveryPort;
  int timeout = kFullDiscoverySeconds;
  bool all = false;
  bool json = false;
  CLI::Option* bindOpt = nullptr;
};

// Accepts only a literal IPv4 address; host names and IPv6 addresses are refused with kExitUsage,
// and the caller then returns that code.
std::optional<QHostAddress> ipv4Option(const std::string& text, const char* name,
                                       TCliContext& ctx) {
  QHostAddress address;
  if (!address.setAddress(Q(text)) || address.protocol() != QAbstractSocket::IPv4Protocol) {
    ctx.Fail(kExitUsage,
             QStringLiteral("--%1: expected an IPv4 address, got \"%2\"").arg(name, Q(text)));
    return std::nullopt;
  }
  return address;
}

// Texts the dialog would show go to stderr; the serial search names the device it tests.
void report(TControllerSearch& search, TCliContext& ctx) {
  // A status that names a COM port number gets the device name added. For example, "Test COM3 @
  // 57600" is noted with SerialPortName(3) in parentheses after it.
  auto print = [&ctx](const QString& text) {
    static const QRegularExpression com(QStringLiteral("^(Test |Found .* )COM(\\d+) @ (\\d+)$"));
    const QRegularExpressionMatch m = com.match(text);
    if (m.hasMatch()) {
      ctx.Note(QStringLiteral("%1 (%2)").arg(text, SerialPortName(m.captured(2).toInt())));
      return;
    }
    // The prompts seam turns the window's Chinese texts into English.
    Prompts().ShowMessage(text, QString());
  };
  // Status changes and shown messages both go through the same printer.
  QObject::connect(&search, &TControllerSearch::statusChanged, print);
  QObject::connect(&search, &TControllerSearch::messageShown, print);
}

// JSON output is one object whose "controllers" array holds the results; plain output is one
// "ADDRESS:PORT VERSION" line per controller.
void printFound(TCliContext& ctx, bool json, const QJsonArray& found) {
  if (json) {
    ctx.out << QJsonDocument(QJsonObject{{"controllers", found}}).toJson(QJsonDocument::Indented);
    return;
  }
  for (const auto& v : found) {
    const QJsonObject c = v.toObject();
    ctx.out << c["address"].toString() << ":" << c["port"].toInt() << " " << c["version"].toString()
            << "\n";
  }
}

// Every controller that answers within --timeout, each tested for its version.
int discoverAll(const TDiscoverOptions& o, const QHostAddress& broadcast,
                const std::optional<QHostAddress>& bind, TCliContext& ctx) {
  QUdpSocket socket;
  // Port 0 lets the system choose the local port; the socket is bound to the --bind address when
  // one is given.
  if (!socket.bind(bind ? *bind : QHostAddress(QHostAddress::AnyIPv4), 0)) {
    return ctx.Fail(kExitController,
                    QStringLiteral("cannot open a UDP socket: %1").arg(socket.errorString()));
  }
  std::vector<std::pair<QString, int>> senders;
  // Each datagram that is pending is read. Replies that are invalid, are not discovery replies,
  // have no IPv4 sender or have no positive port are skipped. An address and port pair is recorded
  // only once, so a controller answering all six requests is noted once.
  QObject::connect(&socket, &QUdpSocket::readyRead, [&] {
    while (socket.hasPendingDatagrams()) {
      const QNetworkDatagram d = socket.receiveDatagram(kMaxDiscoveryDatagram);
      if (!d.isValid() || !IsDiscoveryReply(d.data())) continue;
      bool ok = false;
      const quint32 v4 = d.senderAddress().toIPv4Address(&ok);
      if (!ok || d.senderPort() <= 0) continue;
      const std::pair<QString, int> who{QHostAddress(v4).toString(), d.senderPort()};
      if (std::find(senders.begin(), senders.end(), who) == senders.end()) {
        senders.push_back(who);
        ctx.Note(QStringLiteral("Found 1 device: [%1]").arg(who.first));
      }
    }
  });
  ctx.Note(QStringLiteral("Find...."));
  QEventLoop loop;
  QTimer resend;
  int sent = 0;
  // The max keeps the interval from being zero; --timeout 1 gives 166 ms.
  const int interval = std::max(1, o.timeout * 1000 / kResendsPerSearch);
  QObject::connect(&resend, &QTimer::timeout, [&] {
    if (sent++ >= kResendsPerSearch) {
      loop.quit();
      return;
    }
    socket.writeDatagram(DiscoveryRequest(), broadcast, quint16(o.port));
  });
  resend.start(interval);
  // The first request is counted here, so the timer sends only the remaining five.
  socket.writeDatagram(DiscoveryRequest(), broadcast, quint16(o.port));
  ++sent;
  loop.exec();
  // Replies that arrive after the wait are not read.
  socket.close();

  QJsonArray found;
  // One TCP socket serves the tests one after another. Each sender gets a new document, and the
  // panel's socket pointer is cleared after each test.
  QTcpSocket tcp;
  for (const auto& [address, port] : senders) {
    TZYRPanels doc;
    TZYRPanel* panel = doc.NewPanel();
    panel->Name = QStringLiteral("PANEL1");
    panel->SetLinkType(TLinkType::Network);
    panel->IPAddr = address;
    panel->IPPort = port;
    PanelLink(*panel).Socket = &tcp;
    const bool ok = ConnectPanel(*panel, false);
    // The problem text is read before the link is closed.
    const QString problem = ok ? QString() : LinkProblem(*panel);
    CloseLink(*panel);
    PanelLink(*panel).Socket = nullptr;
    if (!ok) {
      ctx.Note(QStringLiteral("Cannot connect control card\n") + problem);
      continue;
    }
    found.append(
        QJsonObject{{"address", address}, {"port", port}, {"version", panel->VersionText}});
  }
  // With no senders the failure is noted here; when every sender failed its test, each failure has
  // already been noted.
  if (found.isEmpty()) {
    if (senders.empty()) ctx.Note(QStringLiteral("Cannot connect control card"));
    return kExitController;
  }
  printFound(ctx, o.json, found);
  return kExitOk;
}

int cmdDiscover(const TDiscoverOptions& o, TCliContext& ctx) {
  const auto broadcast = ipv4Option(o.broadcast, "broadcast", ctx);
  if (!broadcast) return kExitUsage;
  std::optional<QHostAddress> bind;
  if (o.bindOpt->count() > 0) {
    bind = ipv4Option(o.bind, "bind", ctx);
    if (!bind) return kExitUsage;
  }
  // Only --all lists several controllers; otherwise the TControllerSearch below stops at its
  // result.
  if (o.all) return discoverAll(o, *broadcast, bind, ctx);

  TZYRPanels doc;
  TZYRPanel* panel = doc.NewPanel();
  panel->Name = QStringLiteral("PANEL1");
  panel->SetLinkType(TLinkType::Network);
  QTcpSocket socket;
  PanelLink(*panel).Socket = &socket;

  TControllerSearch search;
  report(search, ctx);
  search.SetPanel(panel);
  search.SetBroadcastTarget(*broadcast, static_cast<quint16>(o.port));
  // --timeout stretches or shrinks every step of the search alike.
  search.SetTimerScale(static_cast<double>(o.timeout) / kFullDiscoverySeconds);
  if (bind) {
    const QString address = bind->toString();
    // The search's adapter list becomes this one entry carrying the --bind address.
    search.SetAdapterSource([address] {
      return std::vector<TNetworkAdapter>{{QStringLiteral("bind"), QStringLiteral("--bind"),
                                           QStringLiteral("cli"), true, QStringList{address}}};
    });
  }

  // The wait ends on searchFinished, on discoveryGaveUp, or when the guard timer runs out.
  QEventLoop loop;
  QObject::connect(&search, &TControllerSearch::searchFinished, &loop, &QEventLoop::quit);
  QObject::connect(&search, &TControllerSearch::discoveryGaveUp, &loop, &QEventLoop::quit);
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
  search.AutoSearchNetwork();
  // Waits only when the search is still running after AutoSearchNetwork returns. The guard allows
  // --timeout plus 30 s, so 18 s gives 48000 ms.
  if (search.Discovering() || search.TestPending()) {
    guard.start(o.timeout * 1000 + kTestHeadroomMs);
    loop.exec();
  }
  // The panel's pointer to the stack socket is cleared before the socket goes out of scope.
  search.Close();
  CloseLink(*panel);
  PanelLink(*panel).Socket = nullptr;
  if (!search.Found()) return kExitController;
  // The address and port printed are the ones on the panel after the search.
  printFound(
      ctx, o.json,
      QJsonArray{QJsonObject{
          {"address", panel->IPAddr}, {"port", panel->IPPort}, {"version", search.ResultText()}}});
  return kExitOk;
}

struct TSerialSearchOptions {
  int baud = 57600;
  std::string ports;
  CLI::Option* portsOpt = nullptr;
};

int cmdSearchSerial(const TSerialSearchOptions& o, TCliContext& ctx) {
  // Puts back the default port list on every return path, but only after --ports has replaced it.
  struct TRestorePorts {
    bool active = false;
    ~TRestorePorts() {
      if (active) SetSerialPortList({});
    }
  } restorePorts;
  if (o.portsOpt->count() > 0) {
    QStringList ports;
    // Entries are trimmed and empty ones dropped; "/dev/ttyUSB0; ;/dev/ttyS1" gives two ports.
    for (const QString& entry : Q(o.ports).split(QLatin1Char(';'))) {
      if (!entry.trimmed().isEmpty()) ports << entry.trimmed();
    }
    SetSerialPortList([ports] { return ports; });
    restorePorts.active = true;
  }

  const QStringList described = DescribedSerialPorts();
  ctx.Note(described.isEmpty() ? QStringLiteral("No serial ports found")
                               : QStringLiteral("Serial ports:\n") + described.join('\n'));

  TZYRPanels doc;
  TZYRPanel* panel = doc.NewPanel();
  panel->Name = QStringLiteral("PANEL1");
  TControllerSearch search;
  report(search, ctx);
  search.SetPanel(panel);
  search.SetSpeed(o.baud);
  if (!search.SerialSearch()) return kExitController;
  // The device printed is named from the global ComPort, not from the search object.
  ctx.out << SerialPortName(ComPort) << " " << search.ResultText() << "\n";
  return kExitOk;
}

}  // namespace

void RegisterDiscoveryCommands(TCliCommands& c) {
  TCliContext& ctx = c.ctx;
  {
    // Each command's options sit in a shared_ptr owned by its callback, so CLI11 can keep writing
    // parsed values into them after this function returns; ctx is captured by reference and must
    // outlive the commands.
    auto o = std::make_shared<TDiscoverOptions>();
    CLI::App* cmd = c.Add("discover",
                          "find controllers by UDP broadcast and test them; prints "
                          "ADDRESS:PORT VERSION",
                          [o, &ctx] { return cmdDiscover(*o, ctx); });
    cmd->add_option("--broadcast", o->broadcast,
                    "where the request goes (default 255.255.255.255)");
    o->bindOpt = cmd->add_option("--bind", o->bind, "send from this local IPv4 address only");
    // Ports outside 1 to 65535 are refused while the arguments are parsed.
    cmd->add_option("--port", o->port, "UDP port of the controllers (default 5996)")
        ->check(CLI::Range(1, 65535));
    cmd->add_option("--timeout", o->timeout, "seconds to search (default 18)")
        ->check(CLI::Range(1, 600));
    cmd->add_flag("--all", o->all, "list every controller that answers, not only the first");
    cmd->add_flag("--json", o->json, "print the result as JSON");
  }
  {
    auto o = std::make_shared<TSerialSearchOptions>();
    CLI::App* cmd =
        c.Add("search-serial", "try every serial port for a controller; prints DEVICE VERSION",
              [o, &ctx] { return cmdSearchSerial(*o, ctx); });
    // Only 57600 and 9600 pass the check.
    cmd->add_option("--baud", o->baud, "57600 (default) or 9600")
        ->check(CLI::IsMember({57600, 9600}));
    o->portsOpt = cmd->add_option("--ports", o->ports, "the ports to try: DEVICE;DEVICE...");
  }
}
