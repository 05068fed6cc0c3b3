// Controller search: serial search, UDP discovery and network test (see discovery.h).
#include "link/discovery.h"

#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QTcpSocket>
#include <QUdpSocket>
#include <algorithm>
#include <cmath>
#include <exception>

#include "link/link_wait.h"
#include "link/message_pump.h"
#include "link/panel_link.h"
#include "link/panel_ops.h"
#include "link/serial_link.h"
#include "link/serial_ports.h"
#include "link/tcp_link.h"
#include "model/app_settings.h"
#include "model/document.h"
#include "model/sys_log.h"

namespace {
constexpr int kMaxAddressChars = 15;
constexpr int kMaxDescriptionChars = 131;
constexpr int kSocketCloseTries = 22;
constexpr int kSocketClosePauseMs = 100;
constexpr int kListenerPauseMs = 100;
// Datagrams handled per wake-up, so a flood cannot hold the user-interface thread.
constexpr int kMaxDatagramsPerWake = 64;
constexpr int kSendsPerAdapter = 3;
constexpr int kMaxSends = 6;
constexpr int kLastAdapterProgress = 97;
const QString kNoAddress = QStringLiteral("0.0.0.0");

// Builds the serial status label; for example, port 3 at speed 9600 gives "COM3 @ 9600".
QString portText(int port, int speed) { return QStringLiteral("COM%1 @ %2").arg(port).arg(speed); }

// The address as dotted IPv4 text; empty when it is not one.
QString ipv4Text(const QString& text) {
  // QHostAddress parses both IPv4 and IPv6 text, so the IPv4 conversion below decides the result:
  // an IPv6 text gives an empty string unless Qt can map it to an IPv4 address.
  QHostAddress address;
  if (!address.setAddress(text.trimmed())) return QString();
  bool ok = false;
  const quint32 v4 = address.toIPv4Address(&ok);
  if (!ok) return QString();
  return QHostAddress(v4).toString().left(kMaxAddressChars);
}

// Adds one entry per IPv4 text of the adapter, skipping texts that do not parse, and stops once
// the shared list holds kMaxAdapterEntries entries, counting entries from earlier adapters too.
void appendAdapter(const TNetworkAdapter& adapter, std::vector<TAdapterEntry>& out) {
  for (const QString& text : adapter.ipv4) {
    if (static_cast<int>(out.size()) >= kMaxAdapterEntries) return;
    const QString address = ipv4Text(text);
    if (address.isEmpty()) continue;
    out.push_back({address, adapter.description.left(kMaxDescriptionChars)});
  }
}
}  // namespace

QByteArray DiscoveryRequest() { return QByteArrayLiteral("VEXANET"); }
QByteArray DiscoveryReplyMarker() { return QByteArrayLiteral("NETVEXA"); }

// The marker may appear anywhere in the first kMaxDiscoveryDatagram bytes, not only at the start
// of the datagram.
bool IsDiscoveryReply(const QByteArray& datagram) {
  return datagram.left(kMaxDiscoveryDatagram).contains(DiscoveryReplyMarker());
}

// Interfaces are dropped when either their type or their flags mark them as loopback; interfaces
// that are down are still listed, with their IPv4 addresses only.
std::vector<TNetworkAdapter> SystemNetworkAdapters() {
  std::vector<TNetworkAdapter> adapters;
  for (const QNetworkInterface& nic : QNetworkInterface::allInterfaces()) {
    if (nic.type() == QNetworkInterface::Loopback ||
        nic.flags().testFlag(QNetworkInterface::IsLoopBack))
      continue;
    TNetworkAdapter adapter;
    adapter.name = nic.name();
    adapter.description = nic.humanReadableName();
    adapter.hardwareAddress = nic.hardwareAddress();
    adapter.wiredEthernet = nic.type() == QNetworkInterface::Ethernet;
    for (const QNetworkAddressEntry& entry : nic.addressEntries()) {
      if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
        adapter.ipv4 << entry.ip().toString();
    }
    adapters.push_back(std::move(adapter));
  }
  return adapters;
}

// Makes two passes so that wired Ethernet adapters come first. For example, given [wireless,
// ethernet], the ethernet addresses are listed before the wireless ones. Adapters with no hardware
// address are skipped in both passes.
std::vector<TAdapterEntry> BuildAdapterList(const std::vector<TNetworkAdapter>& adapters) {
  std::vector<TAdapterEntry> list;
  for (const bool wiredPass : {true, false}) {
    for (const TNetworkAdapter& adapter : adapters) {
      if (adapter.hardwareAddress.isEmpty() || adapter.wiredEthernet != wiredPass) continue;
      appendAdapter(adapter, list);
    }
  }
  return list;
}

QString LoadSearchSpeed() { return LineSpeedText(); }

void SaveSearchSpeed(const QString& speed) { SaveLineSpeedText(speed); }

// Both timers are single-shot: each resend and each delayed start is armed again explicitly, and
// the intervals follow the timer scale.
TControllerSearch::TControllerSearch(QObject* parent) : QObject(parent) {
  startTimer_.setSingleShot(true);
  resendTimer_.setSingleShot(true);
  startTimer_.setInterval(scaled(kStartDelayMs));
  resendTimer_.setInterval(scaled(kResendIntervalMs));
  connect(&startTimer_, &QTimer::timeout, this, &TControllerSearch::onStartTimer);
  connect(&resendTimer_, &QTimer::timeout, this, &TControllerSearch::onResendTimer);
}

TControllerSearch::~TControllerSearch() {
  startTimer_.stop();
  resendTimer_.stop();
  // The listener is deleted directly here, unlike destroyListener, which defers the deletion.
  delete listener_.data();
}

// A null panel is stored, but nothing is emitted. Otherwise the page follows the panel's link type
// (1 for network, 0 for serial), and its address and port become the target of a later network
// test.
void TControllerSearch::SetPanel(TZYRPanel* panel) {
  panel_ = panel;
  if (panel == nullptr) return;
  emit pageSelected(panel->IsNetworkLink() ? 1 : 0);
  address_ = panel->IPAddr;
  port_ = panel->IPPort;
}

// When set, this source replaces the system adapter list in AutoSearchNetwork.
void TControllerSearch::SetAdapterSource(std::function<std::vector<TNetworkAdapter>()> source) {
  adapterSource_ = std::move(source);
}

void TControllerSearch::SetBroadcastTarget(const QHostAddress& address, quint16 port) {
  broadcast_ = address;
  broadcastPort_ = port;
}

void TControllerSearch::SetTimerScale(double scale) {
  // A non-finite, zero or negative scale falls back to 1.0; for example, a scale of 0.5 turns the
  // 100 ms pauses into 50 ms.
  scale_ = std::isfinite(scale) && scale > 0 ? scale : 1.0;
  resendTimer_.setInterval(scaled(kResendIntervalMs));
}

int TControllerSearch::scaled(int ms) const {
  // Never returns less than 1 ms; for example, 100 ms at scale 0.001 rounds to 0 and becomes 1.
  return std::max(1, static_cast<int>(std::lround(ms * scale_)));
}

void TControllerSearch::pauseMs(int ms) const { SleepMs(scaled(ms)); }

QStringList TControllerSearch::AdapterLines() const {
  QStringList lines;
  // Description and address alternate, two lines per adapter entry.
  for (const TAdapterEntry& entry : adapters_) lines << entry.description << entry.address;
  return lines;
}

bool TControllerSearch::ListenerActive() const {
  return listener_ && listener_->state() == QAbstractSocket::BoundState;
}

quint16 TControllerSearch::ListenerPort() const {
  return ListenerActive() ? listener_->localPort() : 0;
}

void TControllerSearch::setProgress(int percent) {
  progress_ = std::clamp(percent, 0, 100);
  emit progressChanged(progress_);
}

QTcpSocket* TControllerSearch::clientSocket() const {
  // With no panel, the shared socket is the one that gets closed or aborted.
  return panel_ != nullptr ? PanelSocket(*panel_) : SharedSocket();
}

void TControllerSearch::Start() {
  // step_ is the progress increment that each discovery send adds.
  step_ = kNetworkStep;
  startTimer_.start(scaled(kStartDelayMs));
}

// Runs after Start or after a discovery reply. It drops any discovery listener first, then tests
// the stored address_ and port_ over the network, or scans serial ports, according to the panel's
// link type.
void TControllerSearch::onStartTimer() {
  startTimer_.stop();
  destroyListener();
  SysLogWrite(QStringLiteral("Searching Panel..."));
  if (panel_ == nullptr) return;
  if (panel_->IsNetworkLink())
    NetworkTest(address_, port_);
  else
    SerialSearch();
}

void TControllerSearch::SelectOption(int item) {
  resendTimer_.stop();
  deactivateListener();
  emit searchButtonsEnabled(true);
  setProgress(100);
  emit statusChanged(QStringLiteral("Net Test"));
  // Item 1 selects the network page; any other value selects serial. The open link is closed
  // before the link type changes.
  const bool network = item == 1;
  emit pageSelected(network ? 1 : 0);
  if (panel_ != nullptr) {
    CloseLink(*panel_);
    panel_->SetLinkType(network ? TLinkType::Network : TLinkType::Serial);
  }
  emit speedBoxEnabled(!network);
}

// Tries each listed serial port in turn and stops at the first one that answers all three panel
// queries. On success the global ComPort keeps the port that was found; otherwise it is restored.
bool TControllerSearch::SerialSearch() {
  result_.clear();
  found_ = false;
  if (panel_ == nullptr) return false;
  TZYRPanel& panel = *panel_;
  SysLogBegin(QStringLiteral("Search"));
  SysLogReset();
  emit searchButtonsEnabled(false);
  emit optionEnabled(false);
  const QStringList numbers = SerialPortNumbers();
  // Each port can advance progress twice, so every step is 100 / (2 × port count); for example, 4
  // ports give a step of 12, and an empty list gives 0.
  const int step = numbers.isEmpty() ? 0 : 100 / (2 * static_cast<int>(numbers.size()));
  setProgress(0);
  const int savedPort = ComPort;
  panel.SetLinkType(TLinkType::Serial);
  bool found = false;
  try {
    for (const QString& number : numbers) {
      const int port = number.toInt();
      ComPort = port;
      panel.BaudRate = speed_;
      const QString text = portText(port, speed_);
      SysLogWrite(QStringLiteral("Test:") + text);
      emit statusChanged(QStringLiteral("Test ") + text);
      // A console in the list (pinned or given) keeps its number but is never tried.
      if (const QString console = ConsolePortProblem(port); !console.isEmpty()) {
        SysLogWrite(console);
        emit statusChanged(QStringLiteral("Cannot connect control card\n") + console);
        continue;
      }
      // Lets pending user-interface events run between the blocking port operations.
      ProcessPendingMessages();
      CloseLink(panel);
      if (!OpenLink(panel)) continue;
      ProcessPendingMessages();
      if (!GetHardWareVersion(panel)) continue;
      advanceProgress(step);
      // GetPartition runs only when GetHWParam succeeded, and either failure moves on to the next
      // port.
      if (!GetHWParam(panel) || !GetPartition(panel)) continue;
      advanceProgress(step);
      emit statusChanged(QStringLiteral("Found ") + panel.VersionText + QStringLiteral(" ") + text);
      CloseLink(panel);
      result_ = panel.VersionText;
      found = true;
      break;
    }
  } catch (const std::exception&) {
    // A port that throws ends the search like a port without a controller.
  }
  emit optionEnabled(true);
  setProgress(100);
  if (!found) {
    emit statusChanged(QStringLiteral("Not Found Panel"));
    ComPort = savedPort;
  }
  emit searchButtonsEnabled(true);
  // The result stays empty when no port answered.
  emit searchFinished(result_);
  CloseLink(panel);
  SysLogEnd();
  SysLogReset();
  found_ = found;
  return found;
}

// Aborts the client socket, then polls up to 22 times with a scaled 100 ms pause (about 2.2 s at
// scale 1) until it is no longer active.
void TControllerSearch::closeClientSocket() {
  QTcpSocket* socket = clientSocket();
  if (!TcpIsActive(socket)) return;
  socket->abort();
  for (int i = 0; i < kSocketCloseTries && TcpIsActive(socket); ++i) {
    ProcessPendingMessages();
    pauseMs(kSocketClosePauseMs);
  }
}

// Writes the target address into the panel before opening the link. On success the panel keeps the
// new address; on failure the saved address and port are put back. The three queries run in order,
// and each runs only if the previous one succeeded.
bool TControllerSearch::NetworkTest(const QString& address, int port) {
  result_.clear();
  found_ = false;
  if (panel_ == nullptr) return false;
  TZYRPanel& panel = *panel_;
  closeClientSocket();
  emit optionEnabled(false);
  bool found = false;
  try {
    setProgress(0);
    emit statusChanged(QStringLiteral("正在查找..."));
    SysLogBegin(QStringLiteral("查找"));
    SysLogReset();
    QTcpSocket* socket = clientSocket();
    SysLogWrite(QStringLiteral("NetConnect info: [%1:%2]- host info[%3]")
                    .arg(address)
                    .arg(port)
                    .arg(socket != nullptr ? socket->peerName() : QString()));
    emit searchButtonsEnabled(false);
    const QString savedAddress = panel.IPAddr;
    const int savedPort = panel.IPPort;
    SysLogWrite(QStringLiteral("iIpAddrBak info: [%1:%2]").arg(savedAddress).arg(savedPort));
    panel.IPAddr = address;
    panel.IPPort = port;
    ProcessPendingMessages();
    panel.SetLinkType(TLinkType::Network);
    CloseLink(panel);
    ProcessPendingMessages();
    bool ok = OpenLink(panel);
    SysLogWrite(QStringLiteral("socket info: [%1:%2]").arg(panel.IPAddr).arg(panel.IPPort));
    SysLogWrite(ok ? QStringLiteral("Open Socket Sucess") : QStringLiteral("Open Socket fail"));
    if (ok) {
      ProcessPendingMessages();
      ok = GetHardWareVersion(panel);
      SysLogWrite(ok ? QStringLiteral("GetHardWareVersion Sucess")
                     : QStringLiteral("GetHardWareVersion Fail"));
      // Progress advances after the query whatever its result.
      advanceProgress(kNetworkStep);
    }
    if (ok) {
      ProcessPendingMessages();
      ok = GetHWParam(panel);
      SysLogWrite(ok ? QStringLiteral("GetHWParam Sucess") : QStringLiteral("GetHWParam Fail"));
      advanceProgress(kNetworkStep);
    }
    if (ok) {
      ProcessPendingMessages();
      ok = GetPartition(panel);
      SysLogWrite(ok ? QStringLiteral("GetPartition Sucess") : QStringLiteral("GetPartition Fail"));
    }
    ProcessPendingMessages();
    if (ok) {
      emit statusChanged(QStringLiteral("Found ") + panel.VersionText + QStringLiteral(" "));
      result_ = panel.VersionText;
      found = true;
    } else {
      emit statusChanged(QStringLiteral("Cannot connect control card"));
      panel.IPAddr = savedAddress;
      panel.IPPort = savedPort;
    }
    setProgress(100);
    emit searchButtonsEnabled(true);
    emit searchFinished(result_);
    CloseLink(panel);
  } catch (const std::exception&) {
    // The dialog stays usable whatever the test ran into.
  }
  emit optionEnabled(true);
  SysLogEnd();
  SysLogReset();
  found_ = found;
  return found;
}

void TControllerSearch::AutoSearchNetwork() {
  startTimer_.stop();
  result_.clear();
  found_ = false;
  // The injected adapter source, if any, takes the place of the system list.
  adapters_ = BuildAdapterList(adapterSource_ ? adapterSource_() : SystemNetworkAdapters());
  localAddress_.clear();
  adapterIndex_ = 0;
  if (adapters_.empty()) {
    emit messageShown(QStringLiteral("No Found Card！"));
    return;
  }
  // Binds to the first adapter; this moves adapterIndex_ to 1 before any request is sent.
  bindNextAdapter();
  // The count restarts here, and sendDatagram below makes it 1.
  sendCount_ = 0;
  emit searchButtonsEnabled(false);
  emit optionEnabled(false);
  emit statusChanged(QStringLiteral("Find...."));
  sendDatagram();
}

// Moves the listener to the next adapter, wrapping back to the first. With one adapter, the second
// round binds the same address again; with two adapters, the index goes 0 then 1.
void TControllerSearch::bindNextAdapter() {
  if (adapters_.empty()) return;
  if (adapterIndex_ >= static_cast<int>(adapters_.size())) adapterIndex_ = 0;
  localAddress_ = adapters_[static_cast<size_t>(adapterIndex_)].address;
  destroyListener();
  // A new socket is made for each adapter, owned by this object, with its datagrams routed to
  // onDatagrams.
  auto* listener = new QUdpSocket(this);
  connect(listener, &QUdpSocket::readyRead, this, &TControllerSearch::onDatagrams);
  listener_ = listener;
  closeClientSocket();
  pauseMs(kListenerPauseMs);
  activateListener();
  ++adapterIndex_;
  setProgress(0);
}

void TControllerSearch::activateListener() {
  if (!listener_ || ListenerActive()) return;
  // An adapter without an address would bind to every interface; it stays silent instead.
  if (localAddress_.isEmpty() || localAddress_ == kNoAddress) return;
  // Port 0 lets the system choose the local port. If binding fails, the listener stays unbound, so
  // sendDatagram sends nothing.
  if (!listener_->bind(QHostAddress(localAddress_), 0)) return;
  listener_->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption,
                             kDiscoveryReceiveBuffer);
}

void TControllerSearch::deactivateListener() {
  // Only closes the socket; the object stays, so activateListener can bind it again.
  if (listener_) listener_->close();
}

void TControllerSearch::destroyListener() {
  if (!listener_) return;
  QUdpSocket* listener = listener_.data();
  listener_ = nullptr;
  // Disconnecting first ensures that no further onDatagrams call arrives from this socket.
  listener->disconnect(this);
  listener->close();
  // It may be the socket whose notification is running right now.
  listener->deleteLater();
}

void TControllerSearch::sendDatagram() {
  resendTimer_.stop();
  advanceProgress(step_);
  ProcessPendingMessages();
  // The count rises even when nothing could be sent, so an unbound adapter still uses up its share
  // of attempts.
  ++sendCount_;
  if (listener_) {
    activateListener();
    if (ListenerActive() && localAddress_ != kNoAddress)
      listener_->writeDatagram(DiscoveryRequest(), broadcast_, broadcastPort_);
  }
  resendTimer_.start(scaled(kResendIntervalMs));
}

// The count decides what happens next. After 1 or 2 sends it resends. After send 3 it switches to
// the next adapter and sends again. After sends 4 and 5 it resends. After send 6 it gives up. That
// makes three broadcasts per adapter.
void TControllerSearch::onResendTimer() {
  resendTimer_.stop();
  if (sendCount_ < kSendsPerAdapter) {
    sendDatagram();
  } else if (sendCount_ < kMaxSends) {
    if (sendCount_ == kSendsPerAdapter) {
      setProgress(kLastAdapterProgress);
      bindNextAdapter();
    }
    sendDatagram();
  } else {
    emit statusChanged(QStringLiteral("Cannot connect control card"));
    emit searchButtonsEnabled(true);
    emit optionEnabled(true);
    deactivateListener();
    setProgress(100);
    emit discoveryGaveUp();
  }
}

void TControllerSearch::onDatagrams() {
  QUdpSocket* listener = listener_.data();
  if (listener == nullptr) return;
  // The first valid reply ends the loop. Datagrams that are invalid, lack the marker, come from a
  // non-IPv4 sender or carry a port outside 1..65535 are skipped.
  for (int n = 0; n < kMaxDatagramsPerWake && listener->hasPendingDatagrams(); ++n) {
    const QNetworkDatagram datagram = listener->receiveDatagram(kMaxDiscoveryDatagram);
    if (!datagram.isValid() || !IsDiscoveryReply(datagram.data())) continue;
    bool ok = false;
    const quint32 v4 = datagram.senderAddress().toIPv4Address(&ok);
    const int senderPort = datagram.senderPort();
    if (!ok || senderPort <= 0 || senderPort > 65535) continue;
    address_ = QHostAddress(v4).toString();
    // The port used later is the sender's source port of the reply.
    port_ = senderPort;
    emit statusChanged(QStringLiteral("找到1个设备:[%1]").arg(address_));
    emit addressFound(address_, port_);
    // When the start timer fires, onStartTimer runs the network test against the address just
    // found.
    startTimer_.start(scaled(kAfterReplyDelayMs));
    resendTimer_.stop();
    deactivateListener();
    return;
  }
  // Datagrams beyond the limit stay queued and wake the socket again.
}

void TControllerSearch::CloseButton() {
  if (panel_ != nullptr) CloseLink(*panel_);
  Close();
}

// Stops resending, aborts the client socket and drops the listener; the start timer is left
// running.
void TControllerSearch::Close() {
  resendTimer_.stop();
  QTcpSocket* socket = clientSocket();
  if (socket != nullptr) socket->abort();
  destroyListener();
}
