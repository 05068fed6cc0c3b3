/*
 * Keeps each panel's link state, a TPanelLink stored in the panel's LinkState, and routes every
 * read, write and command exchange through the transport held there. OpenLink makes that transport
 * anew from the panel's link type, and transport() makes one lazily when none exists yet. The
 * receive buffer RxBuf with its RxCount lives in the link and is handed to the transport by
 * reference on each read. TLinkSession swaps in a fresh link for the length of a session and
 * restores the saved one when it ends. TryRs232Command uses these calls to send a frame, line the
 * reply up on its start byte and retry.
 */
#include "link/panel_link.h"

#include <algorithm>
#include <cstring>

#include "link/link_wait.h"
#include "link/message_pump.h"
#include "link/serial_ports.h"
#include "link/tcp_link.h"
#include "model/prompts.h"
#include "model/sys_log.h"

namespace {
// The byte a reply must contain; TryRs232Command shifts the reply so this byte comes first.
constexpr uint8_t kReplyStart = 0xAF;

// A function-local static holding the pointer that SetSharedSocket sets and that the TCP transport
// falls back on.
QTcpSocket*& sharedSocket() {
  static QTcpSocket* socket = nullptr;
  return socket;
}

// Opens a log section with the raw switch on for the duration of one link call.
class TRawSection {
 public:
  explicit TRawSection(const QString& label) {
    SysLogBegin(label);
    RawLogSwitch = true;
  }
  ~TRawSection() {
    RawLogSwitch = false;
    SysLogEnd();
  }
};
}  // namespace

TPanelLink::TPanelLink() : Port(std::make_unique<QSerialPort>()) {}
TPanelLink::~TPanelLink() = default;

void SetSharedSocket(QTcpSocket* socket) { sharedSocket() = socket; }
QTcpSocket* SharedSocket() { return sharedSocket(); }

TPanelLink& PanelLink(TZYRPanel& panel) {
  // The cast gives null both when there is no state and when LinkState holds another kind of
  // TPanelLinkState; either way a new TPanelLink replaces it.
  auto* link = dynamic_cast<TPanelLink*>(panel.LinkState.get());
  if (link == nullptr) {
    auto created = std::make_unique<TPanelLink>();
    link = created.get();
    panel.LinkState = std::move(created);
  }
  return *link;
}

namespace {
const TPanelLink* existingLink(const TZYRPanel& panel) {
  return dynamic_cast<const TPanelLink*>(panel.LinkState.get());
}

TPanelLink& freshLink(TZYRPanel& panel) {
  panel.LinkState = std::make_unique<TPanelLink>();
  return PanelLink(panel);
}
}  // namespace

// saved_ is declared before link_, so the old state is moved out of the panel before freshLink
// installs the new link in its place.
TLinkSession::TLinkSession(TZYRPanel& panel, int serialPort, const QString& serialDevice)
    : panel_(panel), saved_(std::move(panel.LinkState)), link_(freshLink(panel)) {
  link_.Session = true;
  link_.SerialPort = serialPort;
  link_.SerialDevice = serialDevice;
  link_.OwnSocket = std::make_unique<QTcpSocket>();
  link_.Socket = link_.OwnSocket.get();
}

TLinkSession::~TLinkSession() {
  // Moving saved_ back destroys the session's TPanelLink, and with it its transport, serial port
  // and own socket.
  if (link_.Transport) link_.Transport->Close();
  // Port and socket belong to this thread: they go here, not where the panel is destroyed.
  panel_.LinkState = std::move(saved_);
}

int PanelComPort(const TZYRPanel& panel) {
  const TPanelLink* link = existingLink(panel);
  // A SerialPort of 0 or below falls back on the global ComPort.
  return link != nullptr && link->SerialPort > 0 ? link->SerialPort : ComPort;
}

QString PanelSerialDevice(const TZYRPanel& panel) {
  const TPanelLink* link = existingLink(panel);
  if (link != nullptr && !link->SerialDevice.isEmpty()) return link->SerialDevice;
  return SerialPortName(PanelComPort(panel));
}

TUserPrompts& PanelPrompts(TZYRPanel& panel) {
  const TPanelLink* link = existingLink(panel);
  return link != nullptr && link->Prompts != nullptr ? *link->Prompts : Prompts();
}

bool PanelCancelled(const TZYRPanel& panel) {
  const TPanelLink* link = existingLink(panel);
  return link != nullptr && link->Cancel != nullptr && link->Cancel->load();
}

QTcpSocket* PanelSocket(TZYRPanel& panel) {
  TPanelLink& link = PanelLink(panel);
  // A null Socket falls back on the shared socket, which is itself null when none was set.
  return link.Socket != nullptr ? link.Socket : sharedSocket();
}

namespace {
std::unique_ptr<TLinkTransport> makeTransport(TZYRPanel& panel) {
  TPanelLink& link = PanelLink(panel);
  if (panel.IsNetworkLink()) {
    TPanelLink* owner = &link;
    return std::make_unique<TTcpTransport>(
        [owner]() -> QTcpSocket* {
          // The socket is looked up through the link each time the transport calls this, not fixed
          // when the transport is made.
          if (owner->Socket != nullptr) return owner->Socket;
          // A session never falls back on the application's socket.
          return owner->Session ? nullptr : sharedSocket();
        },
        panel.IPAddr, panel.IPPort);
  }
  return std::make_unique<TSerialTransport>(*link.Port, PanelComPort(panel), panel.BaudRate,
                                            link.SerialDevice);
}

TLinkTransport& transport(TZYRPanel& panel) {
  TPanelLink& link = PanelLink(panel);
  // A panel read or written before OpenLink gets a transport made here, without opening it.
  if (!link.Transport) link.Transport = makeTransport(panel);
  return *link.Transport;
}
}  // namespace

bool OpenLink(TZYRPanel& panel) {
  TPanelLink& link = PanelLink(panel);
  // The transport is always replaced, so a changed link type takes effect on the next open.
  link.Transport = makeTransport(panel);
  return link.Transport->Open();
}

bool CloseLink(TZYRPanel& panel) {
  // With no transport yet, one is made here only to be closed and dropped.
  const bool closed = transport(panel).Close();
  PanelLink(panel).Transport.reset();
  return closed;
}

QString LinkErrorText(TZYRPanel& panel) { return transport(panel).ErrorText(); }

void WriteBuffer(TZYRPanel& panel, const uint8_t* data, int length) {
  TRawSection section(QStringLiteral("Write Buffer"));
  transport(panel).Write(data, length);
}

void ReadBuffer(TZYRPanel& panel) {
  TRawSection section(QStringLiteral("Read Buffer"));
  TPanelLink& link = PanelLink(panel);
  int count = link.RxCount;
  transport(panel).ReadPending(link.RxBuf.data(), count);
  // The count is clamped again before it is stored, so RxCount stays within 0..kRxBufSize whatever
  // the transport left in it.
  link.RxCount = std::clamp(count, 0, kRxBufSize);
}

bool ReadBufferToBuf(TZYRPanel& panel, uint8_t* dest, int n) {
  TRawSection section(QStringLiteral("Read Buffer to Buf"));
  TPanelLink& link = PanelLink(panel);
  int count = link.RxCount;
  const bool ok = transport(panel).ReadExactly(dest, n, link.RxBuf.data(), count, panel.ReadPolls);
  link.RxCount = std::clamp(count, 0, kRxBufSize);
  return ok;
}

void ClearReadBuffer(TZYRPanel& panel) {
  TRawSection section(QStringLiteral("ClearReadBuffer"));
  ReadBuffer(panel);
  // Whatever ReadBuffer pulled in is discarded, so a command's reply is read into an empty buffer.
  PanelLink(panel).RxCount = 0;
}

bool TryRs232Command(TZYRPanel& panel, TZYRUnit& unit, uint8_t* reply, int attempts) {
  // Clamped to 1..kFrameSize so the trailer index below is valid even when FrameLength returns 0.
  const int length = std::clamp(unit.FrameLength(), 1, kFrameSize);
  uint8_t& trailer = unit.Frame[length - 1];
  // Rewrites the frame's last byte in place to the end byte of the transport in use.
  trailer = transport(panel).FrameEnd(trailer);
  SysLogReset();
  for (; attempts > 0; --attempts) {
    ClearReadBuffer(panel);
    WriteBuffer(panel, unit.FrameData(), length);
    // A short read clears the buffer and resends the frame until the attempts run out.
    if (!ReadBufferToBuf(panel, reply, kReplySize)) {
      SysLogWrite(QStringLiteral("TryRs232Command/ Read buf Fail,Retry!"));
      ProcessPendingMessages();
      continue;
    }
    const uint8_t* start = std::find(reply, reply + kReplySize, kReplyStart);
    if (start == reply + kReplySize) {
      // A full reply without the start byte ends every remaining attempt at once instead of
      // retrying.
      SysLogWrite(QStringLiteral("TryRs232Command/ n == 52 Failse"));
      return false;
    }
    const int p = static_cast<int>(start - reply);
    // E.g. start byte at p = 3: bytes 3..51 move to 0..48, 49..51 are zeroed, then up to 3 more
    // bytes are read into them; that read's result is not checked.
    if (p > 0) {
      std::memmove(reply, reply + p, static_cast<size_t>(kReplySize - p));
      // Whether the missing tail arrived shows in the check that follows; a tail that did not
      // arrive must not be made up of the bytes just moved.
      std::fill(reply + kReplySize - p, reply + kReplySize, uint8_t{0});
      ReadBufferToBuf(panel, reply + kReplySize - p, p);
    }
    // A decode failure is logged with the whole reply and leads to another attempt.
    if (unit.DecodeRxData(reply)) {
      SleepMs(10);
      SleepMs(10);
      SysLogWrite(QStringLiteral("TryRs232Command/ DecodeRxData Sucess"));
      return true;
    }
    SysLogWrite(QStringLiteral("TryRs232Command/ DecodeRxData Fail"));
    SysLogWrite(BytesToHex(reply, kReplySize));
    ProcessPendingMessages();
    SleepMs(10);
    SleepMs(10);
  }
  SysLogWrite(QStringLiteral("TryRs232Command Timeout."));
  SysLogReset();
  return false;
}

QString LinkName(const TZYRPanel& panel) {
  if (panel.IsNetworkLink()) {
    // An address containing ':' is taken as IPv6 and bracketed, so the port stays separable.
    const QString host = panel.IPAddr.contains(QLatin1Char(':'))
                             ? QStringLiteral("[%1]").arg(panel.IPAddr)
                             : panel.IPAddr;
    return QStringLiteral("%1:%2").arg(host).arg(panel.IPPort);
  }
  return PanelSerialDevice(panel);
}

QString LinkProblem(TZYRPanel& panel) {
  // A console is refused before anything is opened, so the port has no error to tell.
  if (!panel.IsNetworkLink())
    if (const QString console = ConsolePortProblem(PanelComPort(panel)); !console.isEmpty())
      return console;
  QString reason = LinkErrorText(panel);
  if (reason.isEmpty())
    reason = QStringLiteral("no answer from the controller");
  else
    reason[0] = reason[0].toLower();
  return QStringLiteral("%1: %2").arg(LinkName(panel), reason);
}
