// lumivox-sim: a simulated controller card on loopback TCP, a pseudo-terminal and UDP discovery,
// for scripts and end-to-end tests. Runs until SIGTERM/SIGINT or --exit-after. With --snapshot it
// writes what it holds as pictures after every update; --window shows it as a virtual sign.
#include <sys/socket.h>
#include <unistd.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "sim/led_dots.h"
#include "sim/sim_engine.h"
#include "sim/sim_server.h"
#include "sim/view/sign_application.h"

namespace {

// Both ends of a local socket pair: the handler writes one byte into end 0 and the notifier in
// main reads it from end 1, so SIGTERM and SIGINT end the event loop from ordinary code rather
// than inside the handler.
int signalPipe[2] = {-1, -1};

// Only write is called here, which a signal handler may use; one byte is enough because the reader
// quits on any byte.
void onSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(signalPipe[0], &byte, 1);
}

// The pair is created before the handler is installed for both signals, so the handler never
// writes to an unopened end; SA_RESTART makes system calls interrupted by the signal resume
// instead of failing with EINTR.
bool installSignalHandlers() {
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) return false;
  struct sigaction sa {};
  sa.sa_handler = onSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  return sigaction(SIGTERM, &sa, nullptr) == 0 && sigaction(SIGINT, &sa, nullptr) == 0;
}

// Accepts text only when it parses in `base` and lies within low..high inclusive; `out` is
// untouched otherwise. Example: "3A" in base 16 with 0..255 gives 58, while "100" in base 16 is
// 256 and fails.
bool parseNumber(const QString& text, int low, int high, int base, int* out) {
  bool ok = false;
  const int v = text.toInt(&ok, base);
  if (!ok || v < low || v > high) return false;
  *out = v;
  return true;
}

// Flushes after every line, so a script reading the port lines through a pipe gets each one at
// once.
void say(const QString& line) {
  std::fputs(qPrintable(line + '\n'), stdout);
  std::fflush(stdout);
}

// Scans argv by hand because it runs before any application object exists, and so before
// QCommandLineParser can be used; the name must match exactly or be followed by '=', so "--window"
// matches "--window=x" but not "--windows".
bool hasOption(int argc, char** argv, const char* name) {
  const size_t n = std::strlen(name);
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], name, n) == 0 && (argv[i][n] == 0 || argv[i][n] == '=')) return true;
  }
  return false;
}

// Pictures need the GUI classes and the window needs widgets; a plain simulator needs neither.
std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv) {
  // --window is checked first, so with both options the window's application also serves the
  // snapshots; for snapshots alone the offscreen platform is chosen unless QT_QPA_PLATFORM already
  // names one, so no display is needed.
  if (hasOption(argc, argv, "--window")) return CreateSignApplication(argc, argv);
  if (hasOption(argc, argv, "--snapshot")) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
  }
  return std::make_unique<QCoreApplication>(argc, argv);
}

}  // namespace

int main(int argc, char** argv) {
  // The application is made before parsing because QCoreApplication::arguments and the parser need
  // it; it lives until main returns.
  const std::unique_ptr<QCoreApplication> application = makeApplication(argc, argv);
  QCoreApplication& app = *application;
  QCoreApplication::setApplicationName(QStringLiteral("lumivox-sim"));
  QCoreApplication::setApplicationVersion(QStringLiteral(LUMIVOX_VERSION));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Simulated controller card. Fault numbers count well-formed requests from 1."));
  parser.addHelpOption();
  parser.addVersionOption();
  // --log, --exit-after and --snapshot have no default: an empty log path is passed on as it is,
  // and the other two are read only after isSet.
  const QCommandLineOption portOpt(QStringLiteral("port"),
                                   QStringLiteral("TCP port (0: any free)."), QStringLiteral("N"),
                                   QString::number(sim::kDefaultTcpPort));
  const QCommandLineOption bindOpt(QStringLiteral("bind"), QStringLiteral("Address to listen on."),
                                   QStringLiteral("ADDR"), QStringLiteral("127.0.0.1"));
  const QCommandLineOption udpOpt(QStringLiteral("udp-port"),
                                  QStringLiteral("UDP discovery port (0: any free)."),
                                  QStringLiteral("N"), QString::number(sim::kDefaultUdpPort));
  const QCommandLineOption noUdpOpt(QStringLiteral("no-udp"),
                                    QStringLiteral("Do not answer discovery."));
  const QCommandLineOption ptyOpt(QStringLiteral("pty"),
                                  QStringLiteral("Also serve a pseudo-terminal (serial line)."));
  const QCommandLineOption modelOpt(QStringLiteral("model"),
                                    QStringLiteral("Model byte in hexadecimal (default 58)."),
                                    QStringLiteral("HEX"), QStringLiteral("58"));
  const QCommandLineOption versionOpt(
      QStringLiteral("firmware-version"),
      QStringLiteral("Version bytes in hexadecimal (default 1.2.3)."), QStringLiteral("A.B.C"),
      QStringLiteral("1.2.3"));
  const QCommandLineOption strayOpt(QStringLiteral("stray"),
                                    QStringLiteral("Write K stray bytes before replies."),
                                    QStringLiteral("K"), QStringLiteral("0"));
  const QCommandLineOption strayAtOpt(
      QStringLiteral("stray-at"), QStringLiteral("Stray bytes only before the reply to request N."),
      QStringLiteral("N"), QStringLiteral("0"));
  const QCommandLineOption corruptOpt(QStringLiteral("corrupt-reply"),
                                      QStringLiteral("Wrong checksum in the reply to request N."),
                                      QStringLiteral("N"), QStringLiteral("0"));
  const QCommandLineOption dropOpt(QStringLiteral("drop-reply"),
                                   QStringLiteral("No reply to request N."), QStringLiteral("N"),
                                   QStringLiteral("0"));
  const QCommandLineOption silentOpt(QStringLiteral("silent-from"),
                                     QStringLiteral("No reply to request N and every later one."),
                                     QStringLiteral("N"), QStringLiteral("0"));
  const QCommandLineOption refuseOpt(QStringLiteral("refuse-params"),
                                     QStringLiteral("Refuse parameter writes (status 4)."));
  const QCommandLineOption logOpt(QStringLiteral("log"),
                                  QStringLiteral("Write every received frame as a hex line."),
                                  QStringLiteral("FILE"));
  const QCommandLineOption exitOpt(QStringLiteral("exit-after"),
                                   QStringLiteral("Exit after SECONDS."),
                                   QStringLiteral("SECONDS"));
  const QCommandLineOption snapshotOpt(
      QStringLiteral("snapshot"),
      QStringLiteral("After every update write DIR/page-NN.png and DIR/sign.json."),
      QStringLiteral("DIR"));
  const QCommandLineOption windowOpt(QStringLiteral("window"),
                                     QStringLiteral("Show the virtual sign."));
  const QCommandLineOption zoomOpt(QStringLiteral("zoom"),
                                   QStringLiteral("Screen pixels per LED in the window (1-16)."),
                                   QStringLiteral("N"), QStringLiteral("4"));
  parser.addOptions({portOpt, bindOpt, udpOpt, noUdpOpt, ptyOpt, modelOpt, versionOpt, strayOpt,
                     silentOpt, strayAtOpt, corruptOpt, dropOpt, refuseOpt, logOpt, exitOpt});
  const QCommandLineOption idleOpt(
      QStringLiteral("idle-timeout"),
      QStringLiteral("Close a TCP connection that completes no frame for SECONDS (0: never)."),
      QStringLiteral("SECONDS"), QStringLiteral("60"));
  const QCommandLineOption cardsOpt(
      QStringLiteral("cards"),
      QStringLiteral("Simulate N cards on N TCP ports from --port on (0: any free), each with "
                     "its own settings and pages; the first also answers discovery and serves "
                     "--pty, --log and --window; with --snapshot card K writes to DIR/cardK."),
      QStringLiteral("N"), QStringLiteral("1"));
  parser.addOptions({snapshotOpt, windowOpt, zoomOpt, idleOpt, cardsOpt});
  // "--version A.B.C" set the version bytes before --version printed the program's version;
  // scripts that still pass a value get the bytes.
  QStringList arguments = QCoreApplication::arguments();
  // The loop stops one short of the end, so a trailing --version with no value still prints the
  // program version. Example: "--version 1.2.3" becomes "--firmware-version 1.2.3", while
  // "--version --port 5" is left alone.
  for (int i = 1; i + 1 < arguments.size(); ++i) {
    if (arguments[i] == QLatin1String("--version") && !arguments[i + 1].startsWith('-'))
      arguments[i] = QStringLiteral("--firmware-version");
  }
  parser.process(arguments);

  // Argument errors print one line on stderr and exit with 2; failures after parsing, such as a
  // server that cannot start, exit with 1.
  auto usage = [](const QString& what) {
    std::fprintf(stderr, "lumivox-sim: %s\n", qPrintable(what));
    return 2;
  };

  sim::TSimServerOptions options;
  int port = 0, udpPort = 0, model = 0, stray = 0, strayAt = 0, corrupt = 0, drop = 0;
  if (!parseNumber(parser.value(portOpt), 0, 65535, 10, &port)) return usage("bad --port");
  if (!parseNumber(parser.value(udpOpt), 0, 65535, 10, &udpPort)) return usage("bad --udp-port");
  options.bind = QHostAddress(parser.value(bindOpt));
  // A text that is not an address gives a null QHostAddress, which is refused here.
  if (options.bind.isNull()) return usage("bad --bind address");
  options.tcpPort = quint16(port);
  options.udpPort = quint16(udpPort);
  options.udp = !parser.isSet(noUdpOpt);
  options.pty = parser.isSet(ptyOpt);
  options.logPath = parser.value(logOpt);
  {
    bool ok = false;
    const double idle = parser.value(idleOpt).toDouble(&ok);
    // The limit is one week, 604800 seconds, whose 604800000 milliseconds still fit in an int;
    // fractions are kept, so 0.5 gives 500 ms.
    if (!ok || idle < 0 || idle > 7 * 24 * 3600) return usage("bad --idle-timeout");
    options.idleTimeoutMs = int(idle * 1000);
  }

  QString modelText = parser.value(modelOpt);
  // The 0x prefix is optional: both "58" and "0x58" give model byte 0x58.
  if (modelText.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive)) modelText.remove(0, 2);
  if (!parseNumber(modelText, 0, 255, 16, &model)) return usage("bad --model");
  const QStringList versionParts = parser.value(versionOpt).split('.');
  if (versionParts.size() != 3) return usage("bad --firmware-version (want A.B.C)");
  sim::TSimState state;
  state.model = uint8_t(model);
  for (int i = 0; i < 3; ++i) {
    int v = 0;
    if (!parseNumber(versionParts[i], 0, 255, 16, &v)) return usage("bad --firmware-version");
    state.version[i] = uint8_t(v);
  }
  if (!parseNumber(parser.value(strayOpt), 0, sim::kMaxStrayBytes, 10, &stray))
    return usage("bad --stray");
  // Request numbers up to 2^30 are accepted; the default 0 names no request, since requests count
  // from 1.
  if (!parseNumber(parser.value(strayAtOpt), 0, 1 << 30, 10, &strayAt))
    return usage("bad --stray-at");
  if (!parseNumber(parser.value(corruptOpt), 0, 1 << 30, 10, &corrupt))
    return usage("bad --corrupt-reply");
  if (!parseNumber(parser.value(dropOpt), 0, 1 << 30, 10, &drop)) return usage("bad --drop-reply");
  int silent = 0;
  if (!parseNumber(parser.value(silentOpt), 0, 1 << 30, 10, &silent))
    return usage("bad --silent-from");
  // The same faults, like the same state, are given to every card below.
  sim::TSimFaults faults;
  faults.strayBytes = stray;
  faults.strayOnRequest = strayAt;
  faults.corruptReply = corrupt;
  faults.dropReply = drop;
  faults.silentFrom = silent;
  faults.refuseParams = parser.isSet(refuseOpt);

  int cards = 1;
  if (!parseNumber(parser.value(cardsOpt), 1, 1000, 10, &cards))
    return usage("bad --cards (1-1000)");
  // With a fixed port the cards take consecutive ports, so the last must still be valid: --port
  // 65530 --cards 7 would need 65536 and is refused. With port 0 every card takes any free port.
  if (port > 0 && port + cards - 1 > 65535) return usage("--port and --cards reach past 65535");

  int zoom = 4;
  // The same range the dot drawing clamps to, so a bad value is reported here instead of being
  // changed silently.
  if (!parseNumber(parser.value(zoomOpt), sim::kMinLedZoom, sim::kMaxLedZoom, 10, &zoom))
    return usage("bad --zoom (1-16)");

  if (parser.isSet(exitOpt)) {
    bool ok = false;
    const double seconds = parser.value(exitOpt).toDouble(&ok);
    if (!ok || seconds < 0 || seconds > 7 * 24 * 3600) return usage("bad --exit-after");
    // The timer is armed before exec and fires once the loop runs; 0 seconds quits as soon as the
    // loop starts.
    QTimer::singleShot(int(seconds * 1000), &app, &QCoreApplication::quit);
  }

  // A blank folder name is refused here, before any server starts, rather than at the first
  // snapshot.
  if (parser.isSet(snapshotOpt) && parser.value(snapshotOpt).trimmed().isEmpty())
    return usage("--snapshot needs a folder name");
  // Past a file size limit a snapshot write fails with EFBIG and is reported; by default the
  // signal would end the simulator.
  std::signal(SIGXFSZ, SIG_IGN);
  if (!installSignalHandlers()) return usage("cannot install signal handlers");
  // Watches the reading end; each byte from the handler is read off, so it does not trigger again,
  // and the event loop is told to quit.
  QSocketNotifier signalNotifier(signalPipe[1], QSocketNotifier::Read);
  QObject::connect(&signalNotifier, &QSocketNotifier::activated, &app, [] {
    char byte = 0;
    [[maybe_unused]] const ssize_t n = ::read(signalPipe[1], &byte, 1);
    QCoreApplication::quit();
  });

  // One card, or several side by side, each with its own controller and server.
  struct TCard {
    // Members are destroyed in reverse order, so the server goes first, then the snapshots and the
    // tracker, and the controller they all use goes last.
    std::unique_ptr<sim::TSimController> controller;
    std::unique_ptr<sim::TSignTracker> sign;
    std::unique_ptr<QObject> snapshots;
    std::unique_ptr<sim::TSimServer> server;
  };
  std::vector<TCard> simulated(static_cast<size_t>(cards));
  // Declared after the cards, so it is destroyed before them while the tracker it shows still
  // exists.
  std::unique_ptr<QObject> signWindow;
  for (int k = 0; k < cards; ++k) {
    TCard& card = simulated[size_t(k)];
    card.controller = std::make_unique<sim::TSimController>();
    card.controller->SetState(state);
    card.controller->SetFaults(faults);
    sim::TSimServerOptions cardOptions = options;
    // Only the first card keeps discovery, the pty and the log; card k takes port + k, so --port
    // 5000 --cards 3 gives 5000, 5001 and 5002.
    if (k > 0) {
      cardOptions.tcpPort = port == 0 ? 0 : quint16(port + k);
      cardOptions.udp = false;
      cardOptions.pty = false;
      cardOptions.logPath.clear();
    }
    const bool window = k == 0 && parser.isSet(windowOpt);
    // Made before the server answers, so it sees every frame.
    if (parser.isSet(snapshotOpt) || window)
      card.sign = std::make_unique<sim::TSignTracker>(*card.controller);
    if (parser.isSet(snapshotOpt)) {
      // With several cards each writes below DIR into card1, card2 and so on, numbered from 1.
      const QString folder =
          cards == 1
              ? parser.value(snapshotOpt)
              : QDir(parser.value(snapshotOpt)).filePath(QStringLiteral("card%1").arg(k + 1));
      QString why;
      // The callback prints each message it is given on stderr; a null result stops the simulator
      // with the reason left in `why`.
      card.snapshots = sim::KeepSnapshots(*card.sign, folder, &why, [](const QString& w) {
        std::fprintf(stderr, "lumivox-sim: %s\n", qPrintable(w));
      });
      if (!card.snapshots) {
        std::fprintf(stderr, "lumivox-sim: %s\n", qPrintable(why));
        return 1;
      }
    }
    card.server = std::make_unique<sim::TSimServer>(*card.controller, cardOptions);
    QString error;
    if (!card.server->Start(&error)) {
      // Only one program can answer discovery on the default port; a second simulator still
      // serves TCP (and its pty) without it.
      if (!cardOptions.udp || parser.isSet(udpOpt)) {
        std::fprintf(stderr, "lumivox-sim: %s\n", qPrintable(error));
        return 1;
      }
      card.server.reset();
      cardOptions.udp = false;
      options.udp = false;
      card.server = std::make_unique<sim::TSimServer>(*card.controller, cardOptions);
      QString second;
      if (!card.server->Start(&second)) {
        std::fprintf(stderr, "lumivox-sim: %s\n", qPrintable(second));
        return 1;
      }
      // The first error is kept for the warning, so the user sees why discovery is off.
      std::fprintf(stderr, "lumivox-sim: warning: %s; running without discovery\n",
                   qPrintable(error));
    }
    // One TCP line per card, in card order, with the port actually bound, which differs from
    // --port when 0 was given; scripts can read the ports from stdout.
    say(QStringLiteral("TCP %1:%2").arg(options.bind.toString()).arg(card.server->TcpPort()));
    if (k == 0) {
      // The UDP line is left out both when discovery was off from the start and when the retry
      // dropped it.
      if (cardOptions.udp)
        say(QStringLiteral("UDP %1:%2").arg(options.bind.toString()).arg(card.server->UdpPort()));
      if (cardOptions.pty) say(QStringLiteral("PTY %1").arg(card.server->PtyPath()));
      // Opened for the first card only, after its server has started.
      if (window) signWindow = OpenVirtualSign(*card.sign, zoom);
    }
  }

  // The loop runs until it is quit, for example by a signal or the --exit-after timer; every
  // server is then stopped before the cards are destroyed.
  const int code = app.exec();
  for (TCard& card : simulated) card.server->Stop();
  return code;
}
