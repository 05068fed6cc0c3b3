// lumivox-agent: runs at a site, keeps a connection to the MQTT broker and sends the site's
// program to the site's signs.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTextStream>
#include <csignal>

#include "agent/site_agent.h"
#include "link/serial_ports.h"
#include "model/date_time.h"
#include "model/document.h"

namespace {

// The same exit codes as lumivox-cli.
constexpr int kExitOk = 0;
// 1 is for an agent that cannot run (no signal pipe, or TSiteAgent::Start fails); 2 is for each
// command-line or secret-file problem found before the agent is made.
constexpr int kExitController = 1;
constexpr int kExitUsage = 2;

// Self-pipe: the signal handler writes a byte to end 1, and a QSocketNotifier on end 0 brings the
// stop into the event loop; pipe2 makes both ends non-blocking, so a full pipe never stalls the
// handler.
int signalPipe[2] = {-1, -1};

// Only write() is called, as it may be used inside a signal handler; a failed write is ignored
// because a full pipe already wakes the reader.
void onSignal(int) {
  const char c = 1;
  [[maybe_unused]] const ssize_t n = write(signalPipe[1], &c, 1);
}

// Each line of the message gets the prefix, so a CLI11 error followed by the --help hint prints as
// two prefixed lines; returning the code lets callers write return fail(...).
int fail(QTextStream& err, int code, const QString& message) {
  for (const QString& line : message.split(QLatin1Char('\n')))
    err << "lumivox-agent: " << line << "\n";
  err.flush();
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  // Pages of rich text, tables and audio are drawn here before they are sent, which needs fonts:
  // a GUI application on the offscreen platform.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The runtime folder goes under the temp folder, one per user id; chmod follows because mkdir's
  // mode is cut by the umask and leaves a folder that already exists as it was.
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    const QByteArray dir =
        QDir::tempPath().toLocal8Bit() + "/runtime-" + QByteArray::number(getuid());
    mkdir(dir.constData(), 0700);
    chmod(dir.constData(), 0700);
    qputenv("XDG_RUNTIME_DIR", dir);
  }
  // Both variables are set above this line because the platform plugin is chosen when the
  // application object is built.
  QGuiApplication app(argc, argv);
  QTextStream out(stdout);
  QTextStream err(stderr);

  std::string broker, site, state, caFile, user, passwordFile, keyFile, clockFile;
  std::vector<std::string> groups, links;
  int jobs = 0;
  double retryMin = 5, retryMax = 300, reconnectMax = 30, checkEvery = 5;
  CLI::App cli(
      "Keep a site's connection to the MQTT broker and send the site's program to its signs.\n"
      "Takes programs from lumivox/SITE/program and lumivox/group/GROUP/program, alerts from "
      "lumivox/SITE/alert and lumivox/group/GROUP/alert, reports on lumivox/SITE/status and "
      "lumivox/SITE/online and shows what each sign shows on lumivox/SITE/preview/PANEL/.",
      "lumivox-agent");
  cli.set_version_flag("--version", std::string("lumivox-agent ") + LUMIVOX_VERSION,
                       "print the version and exit");
  cli.add_option("--broker", broker, "the MQTT broker, HOST[:PORT] (port 1883, 8883 with TLS)")
      ->required();
  cli.add_option("--site", site, "this site's name: letters, digits, '-', '_', '.'")->required();
  cli.add_option("--state", state, "folder for the last program and status (kept across restarts)")
      ->required();
  cli.add_option("--tls-ca", caFile, "connect with TLS, checking the broker against this CA file")
      ->check(CLI::ExistingFile);
  auto* userOpt = cli.add_option("--user", user, "the broker user name");
  cli.add_option("--password-file", passwordFile,
                 "file holding the broker password (never given on the command line)")
      ->check(CLI::ExistingFile)
      ->needs(userOpt);
  cli.add_option("--key-file", keyFile,
                 "file holding the HMAC key: programs without a valid HMAC are refused")
      ->check(CLI::ExistingFile);
  cli.add_option("--group", groups,
                 "a group this site belongs to: it takes the group's programs and alerts too "
                 "(repeatable)");
  cli.add_option("--link", links,
                 "PANEL=HOST:PORT or PANEL=DEVICE: this site's sign of PANEL (name or number) "
                 "has this link, whatever the program says (repeatable)");
  cli.set_config("--config", "",
                 "read options from FILE, one NAME = VALUE a line (group = shops, "
                 "link = \"DOOR=10.0.0.7:5200\"; a name given twice adds a value)");
  // Tests set the clock the switch-over times and alerts go by; not for use at a site.
  cli.add_option("--clock-file", clockFile)->group("");
  cli.add_option("--jobs", jobs, "at most N panels at once (default: all)")
      ->check(CLI::NonNegativeNumber);
  cli.add_option("--retry-min", retryMin, "seconds before a failed sign is tried again")
      ->capture_default_str()
      ->check(CLI::Range(0.1, 86400.0));
  cli.add_option("--retry-max", retryMax, "longest wait between tries of a failed sign")
      ->capture_default_str()
      ->check(CLI::Range(0.1, 86400.0));
  cli.add_option("--check-every", checkEvery,
                 "minutes between checks that every card still answers (0: no checks)")
      ->capture_default_str()
      ->check(CLI::Range(0.0, 1440.0));
  cli.add_option("--reconnect-max", reconnectMax, "longest wait between broker reconnects")
      ->capture_default_str()
      ->check(CLI::Range(0.1, 3600.0));
  cli.footer(
      "Exit status: 0 stopped by SIGTERM or SIGINT; 1 the agent could not run (state folder, "
      "broker client); 2 bad usage or an unreadable password or key file.");
  // CLI11 reports --help and --version by throwing; both print to stdout and exit 0, while any
  // other parse error goes to stderr with exit 2.
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    out << QString::fromStdString(cli.help());
    return kExitOk;
  } catch (const CLI::CallForVersion& e) {
    out << e.what() << "\n";
    return kExitOk;
  } catch (const CLI::ParseError& e) {
    return fail(err, kExitUsage,
                QString::fromStdString(e.what()) +
                    QStringLiteral("\nRun 'lumivox-agent --help' for its usage"));
  }

  TAgentOptions options;
  options.site = QString::fromStdString(site);
  if (!IsValidSiteName(options.site)) {
    return fail(err, kExitUsage,
                QStringLiteral("--site: \"%1\" is not a site name (letters, digits, '-', '_', "
                               "'.'; at most 64)")
                    .arg(options.site));
  }
  QString error;
  if (!ParseBrokerAddress(QString::fromStdString(broker), options.mqtt.host, options.mqtt.port,
                          error))
    return fail(err, kExitUsage, error);
  // TLS changes the default port only when --broker has no ':' at all: with --tls-ca, "mq.local"
  // becomes port 8883, while "mq.local:1883" keeps 1883.
  if (!caFile.empty() && QString::fromStdString(broker).indexOf(QLatin1Char(':')) < 0)
    options.mqtt.port = 8883;
  options.mqtt.caFile = QString::fromStdString(caFile);
  options.mqtt.user = QString::fromStdString(user);
  if (!passwordFile.empty()) {
    QByteArray password;
    if (!ReadSecretFile(QString::fromStdString(passwordFile), password, error))
      return fail(err, kExitUsage, QStringLiteral("--password-file: ") + error);
    options.mqtt.password = QString::fromUtf8(password);
  }
  // Without --key-file options.key stays empty, and the start-up line below mentions HMAC only
  // when it is not.
  if (!keyFile.empty() && !ReadSecretFile(QString::fromStdString(keyFile), options.key, error))
    return fail(err, kExitUsage, QStringLiteral("--key-file: ") + error);
  // With a broker user the client id is the user name: a broker that ties ids to users
  // (use_username_as_clientid) then lets no other user's client take this agent's place.
  options.mqtt.clientId =
      user.empty() ? QStringLiteral("lumivox-agent-") + options.site : options.mqtt.user;
  // MQTT will: the broker itself publishes "0" on the online topic if this client vanishes without
  // a clean stop.
  options.mqtt.willTopic = QStringLiteral("lumivox/%1/online").arg(options.site);
  options.mqtt.willPayload = "0";
  // Each conversion fits an int at every allowed value: 3600 s gives 3,600,000 ms, and 1440
  // minutes or 86400 s gives 86,400,000 ms.
  options.mqtt.reconnectMaxMs = int(reconnectMax * 1000);
  options.stateDir = QString::fromStdString(state);
  options.jobs = jobs;
  options.checkEveryMs = int(checkEvery * 60000);
  // Each group is checked like a site name; a group given twice is kept once, in first-seen order.
  for (const std::string& raw : groups) {
    const QString group = QString::fromStdString(raw);
    if (!IsValidSiteName(group)) {
      return fail(err, kExitUsage,
                  QStringLiteral("--group: \"%1\" is not a group name (letters, digits, '-', "
                                 "'_', '.'; at most 64)")
                      .arg(group));
    }
    if (!options.groups.contains(group)) options.groups.append(group);
  }
  QString serialDevice;
  for (const std::string& raw : links) {
    const QString text = QString::fromStdString(raw);
    const int eq = text.indexOf(QLatin1Char('='));
    const QString panel = text.left(eq).trimmed();
    const QString link = text.mid(eq + 1).trimmed();
    if (eq <= 0 || link.isEmpty()) {
      return fail(
          err, kExitUsage,
          QStringLiteral("--link: \"%1\" is not PANEL=HOST:PORT or PANEL=DEVICE").arg(text));
    }
    if (link.startsWith(QLatin1Char('/'))) {
      // One serial line per agent: the fleet sender takes the port for the whole send.
      if (!serialDevice.isEmpty() && serialDevice != link) {
        return fail(err, kExitUsage,
                    QStringLiteral("--link: %1 and %2: an agent drives one serial line")
                        .arg(serialDevice, link));
      }
      // The device's place in the serial port list, counted from 1, becomes the global ComPort; 0
      // means it is not listed, and a non-empty ConsolePortProblem text refuses the port.
      const int n = SerialPortNames().indexOf(link) + 1;
      if (n == 0) {
        return fail(err, kExitUsage,
                    QStringLiteral("--link: %1 is not in the serial port list").arg(link));
      }
      if (const QString console = ConsolePortProblem(n); !console.isEmpty())
        return fail(err, kExitUsage, QStringLiteral("--link: ") + console);
      serialDevice = link;
      ComPort = n;
    } else {
      const int colon = link.lastIndexOf(QLatin1Char(':'));
      bool portOk = false;
      const int port = link.mid(colon + 1).toInt(&portOk);
      if (colon <= 0 || !portOk || port < 1 || port > 65535) {
        return fail(
            err, kExitUsage,
            QStringLiteral("--link: \"%1\": expected HOST:PORT or a device under /dev").arg(link));
      }
    }
    options.links.append({panel, link});
  }
  if (!clockFile.empty()) {
    // The file is read again each time the clock is asked, so a test moves time by rewriting it;
    // an unreadable file or text that is not an ISO time gives the real time.
    SetClock([path = QString::fromStdString(clockFile)] {
      QFile f(path);
      if (f.open(QIODevice::ReadOnly)) {
        const QDateTime t =
            QDateTime::fromString(QString::fromUtf8(f.read(64)).trimmed(), Qt::ISODateWithMs);
        if (t.isValid()) return t.toLocalTime();
      }
      return QDateTime::currentDateTime();
    });
  }
  options.retryMinMs = int(retryMin * 1000);
  // A maximum below the minimum is raised to it: --retry-min 600 --retry-max 300 gives 600,000 ms
  // for both.
  options.retryMaxMs = std::max(options.retryMinMs, int(retryMax * 1000));

  // The pipe exists before the handlers are installed, so a signal never writes to -1.
  if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
    return fail(err, kExitController, QStringLiteral("cannot set up signal handling"));
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);

  TSiteAgent agent(options, err);
  QSocketNotifier stopSignals(signalPipe[0], QSocketNotifier::Read);
  // All waiting bytes are read, so several signals in a row make one pass; Shutdown returns at
  // once after its first call, and the agent's stopped signal then quits the loop.
  QObject::connect(&stopSignals, &QSocketNotifier::activated, [&] {
    char buffer[16];
    while (read(signalPipe[0], buffer, sizeof buffer) > 0) {
    }
    err << "lumivox-agent: stopping\n";
    err.flush();
    agent.Shutdown();
  });
  QObject::connect(&agent, &TSiteAgent::stopped, &app, &QCoreApplication::quit);
  if (!agent.Start(&error)) return fail(err, kExitController, error);
  err << "lumivox-agent: site " << options.site << ", broker " << options.mqtt.host << ":"
      << options.mqtt.port
      << (options.groups.isEmpty() ? QString()
                                   : QStringLiteral(", groups ") + options.groups.join(", "))
      << (options.key.isEmpty() ? "" : ", programs need a valid HMAC") << "\n";
  err.flush();
  // quit() makes exec return 0, the exit status for a stop by signal.
  return app.exec();
}
