// Finding the controller of one panel: the serial search over every port of the port list, the
// UDP discovery that broadcasts "VEXANET" from each network adapter in turn and takes the first
// "NETVEXA" reply, and the network test of one address and port. TControllerSearch holds the
// search dialog's state, steps and timers; the dialog (or the CLI) binds to its signals for the
// texts, the progress and which controls are enabled.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <vector>

class QUdpSocket;
class QTcpSocket;
class TZYRPanel;

constexpr quint16 kDiscoveryPort = 5996;
// At most this many adapter addresses are tried.
constexpr int kMaxAdapterEntries = 10;
// Only this much of a datagram is looked at.
constexpr qint64 kMaxDiscoveryDatagram = 16384;
// Receive buffer of the listener: 8092 is the size the dialog has always asked for, not a typo.
constexpr int kDiscoveryReceiveBuffer = 8092;

// Discovery request datagram (7 bytes, nothing else) and the marker of a reply.
QByteArray DiscoveryRequest();
QByteArray DiscoveryReplyMarker();
// True when "NETVEXA" stands anywhere in the first kMaxDiscoveryDatagram bytes.
bool IsDiscoveryReply(const QByteArray& datagram);

// One network adapter as the system reports it.
struct TNetworkAdapter {
  QString name;
  QString description;
  QString hardwareAddress;     // empty: not a real adapter, skipped
  bool wiredEthernet = false;  // Ethernet and not wireless
  QStringList ipv4;            // address texts in the system's order
};

// One entry of the adapter list the discovery walks through.
struct TAdapterEntry {
  QString address;      // IPv4 text, at most 15 characters
  QString description;  // at most 131 characters
  bool operator==(const TAdapterEntry&) const = default;
};

// The system's adapters from QNetworkInterface, loopback left out.
std::vector<TNetworkAdapter> SystemNetworkAdapters();
// Wired Ethernet adapters first, then all others, each in the given order; only adapters with
// a hardware address; every address that parses as IPv4 (0.0.0.0 included) until the list
// holds kMaxAdapterEntries entries.
std::vector<TAdapterEntry> BuildAdapterList(const std::vector<TNetworkAdapter>& adapters);

// The speed box's setting in Config.ini ("COMM", "BoudRate"), "57600" when unset.
QString LoadSearchSpeed();
void SaveSearchSpeed(const QString& speed);

class TControllerSearch : public QObject {
  Q_OBJECT

 public:
  static constexpr int kStartDelayMs = 80;
  static constexpr int kAfterReplyDelayMs = 1000;
  static constexpr int kResendIntervalMs = 3000;
  static constexpr int kNetworkStep = 33;

  explicit TControllerSearch(QObject* parent = nullptr);
  ~TControllerSearch() override;

  // Remembers the panel and its IPAddr/IPPort as the address to test; emits pageSelected.
  void SetPanel(TZYRPanel* panel);
  TZYRPanel* Panel() const { return panel_; }
  // The speed box (57600 or 9600).
  void SetSpeed(int baud) { speed_ = baud; }
  int Speed() const { return speed_; }

  // Injection points: where the adapters come from (empty: the system), where the request
  // goes, and a factor on every timer and pause (tests run at a fraction of real time).
  void SetAdapterSource(std::function<std::vector<TNetworkAdapter>()> source);
  void SetBroadcastTarget(const QHostAddress& address, quint16 port = kDiscoveryPort);
  void SetTimerScale(double scale);

  int RememberedPort() const { return port_; }
  const std::vector<TAdapterEntry>& Adapters() const { return adapters_; }
  // The adapter lines of the dialog's hidden text box (description, then address).
  QStringList AdapterLines() const;
  int SendCount() const { return sendCount_; }
  int Progress() const { return progress_; }
  bool ListenerActive() const;
  quint16 ListenerPort() const;
  bool Discovering() const { return resendTimer_.isActive(); }
  bool TestPending() const { return startTimer_.isActive(); }
  // The version text of the last search, empty when nothing was found.
  QString ResultText() const { return result_; }
  bool Found() const { return found_; }

  // Dialog shown: progress step 33, the search starts 80 ms later.
  void Start();
  // Radio group "Option": 0 serial, 1 network.
  void SelectOption(int item);
  // Serial "Auto Search": tries every port; true when a controller answered.
  bool SerialSearch();
  // Network "Auto Search": starts the UDP discovery (returns at once).
  void AutoSearchNetwork();
  // Tests one address and port; true when the controller answered all three reads.
  bool NetworkTest(const QString& address, int port);
  // "Close" button: closes the panel's link, then Close().
  void CloseButton();
  // Dialog closing: stops the discovery and drops the listener.
  void Close();

 signals:
  void statusChanged(const QString& text);
  // A message box the dialog shows ("No Found Card！").
  void messageShown(const QString& text);
  void progressChanged(int percent);
  void searchButtonsEnabled(bool enabled);
  void optionEnabled(bool enabled);
  void speedBoxEnabled(bool enabled);
  // 0 serial page, 1 network page.
  void pageSelected(int page);
  // The sender of a reply, for the dialog's address and port fields.
  void addressFound(const QString& address, int port);
  // After each search: the version text found, or empty text.
  void searchFinished(const QString& versionText);
  // The sixth datagram went unanswered.
  void discoveryGaveUp();

 private:
  void onStartTimer();
  void onResendTimer();
  void onDatagrams();
  void bindNextAdapter();
  void sendDatagram();
  void activateListener();
  void deactivateListener();
  void destroyListener();
  void closeClientSocket();
  void setProgress(int percent);
  void advanceProgress(int by) { setProgress(progress_ + by); }
  void pauseMs(int ms) const;
  int scaled(int ms) const;
  QTcpSocket* clientSocket() const;

  TZYRPanel* panel_ = nullptr;
  int speed_ = 57600;
  QString address_;
  int port_ = 0;
  std::function<std::vector<TNetworkAdapter>()> adapterSource_;
  QHostAddress broadcast_{QHostAddress::Broadcast};
  quint16 broadcastPort_ = kDiscoveryPort;
  double scale_ = 1.0;
  std::vector<TAdapterEntry> adapters_;
  int adapterIndex_ = 0;
  QString localAddress_;
  int sendCount_ = 0;
  int progress_ = 0;
  int step_ = 0;
  QString result_;
  bool found_ = false;
  QPointer<QUdpSocket> listener_;
  QTimer startTimer_;   // Timer1
  QTimer resendTimer_;  // Timer2
};
