#include "link/panel_link.h"

#include <algorithm>
#include <cstring>

#include "link/link_wait.h"
#include "link/message_pump.h"
#include "link/tcp_link.h"
#include "model/sys_log.h"

namespace {
constexpr int kNetworkLink = 2;
constexpr uint8_t kReplyStart = 0xAF;

QTcpSocket*& sharedSocket() {
  static QTcpSocket* socket = nullptr;
  return socket;
}

bool isNetwork(const TZYRPanel& panel) { return panel.LinkType == kNetworkLink; }

// Opens a log section with the raw switch on for the duration of one link call.
class RawSection {
 public:
  explicit RawSection(const QString& label) {
    SysLogBegin(label);
    RawLogSwitch = true;
  }
  ~RawSection() {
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
  auto* link = dynamic_cast<TPanelLink*>(panel.LinkState.get());
  if (link == nullptr) {
    auto created = std::make_unique<TPanelLink>();
    link = created.get();
    panel.LinkState = std::move(created);
  }
  return *link;
}

QTcpSocket* PanelSocket(TZYRPanel& panel) {
  TPanelLink& link = PanelLink(panel);
  return link.Socket != nullptr ? link.Socket : sharedSocket();
}

bool OpenLink(TZYRPanel& panel) {
  if (isNetwork(panel)) return TcpOpen(PanelSocket(panel), panel.IPAddr, panel.IPPort);
  return SerialOpen(*PanelLink(panel).Port, ComPort, panel.BaudRate);
}

bool CloseLink(TZYRPanel& panel) {
  if (isNetwork(panel)) return TcpClose(PanelSocket(panel));
  return SerialClose(*PanelLink(panel).Port);
}

void WriteBuffer(TZYRPanel& panel, const uint8_t* data, int length) {
  RawSection section(QStringLiteral("Write Buffer"));
  if (isNetwork(panel))
    TcpWrite(PanelSocket(panel), data, length);
  else
    SerialWrite(*PanelLink(panel).Port, data, length);
}

void ReadBuffer(TZYRPanel& panel) {
  RawSection section(QStringLiteral("Read Buffer"));
  TPanelLink& link = PanelLink(panel);
  int count = link.RxCount;
  if (isNetwork(panel))
    TcpReadPending(PanelSocket(panel), count, link.RxBuf.data());
  else
    SerialReadPending(*link.Port, link.RxBuf.data(), count);
  link.RxCount = std::clamp(count, 0, kRxBufSize);
}

bool ReadBufferToBuf(TZYRPanel& panel, uint8_t* dest, int n) {
  RawSection section(QStringLiteral("Read Buffer to Buf"));
  TPanelLink& link = PanelLink(panel);
  int count = link.RxCount;
  const bool ok =
      isNetwork(panel)
          ? TcpReadExactly(PanelSocket(panel), dest, n, link.RxBuf.data(), count, panel.ReadPolls)
          : SerialReadExactly(*link.Port, dest, n, link.RxBuf.data(), count, panel.ReadPolls);
  link.RxCount = std::clamp(count, 0, kRxBufSize);
  return ok;
}

void ClearReadBuffer(TZYRPanel& panel) {
  RawSection section(QStringLiteral("ClearReadBuffer"));
  ReadBuffer(panel);
  PanelLink(panel).RxCount = 0;
}

bool TryRs232Command(TZYRPanel& panel, TZYRUnit& unit, uint8_t* reply, int attempts) {
  const int length = std::clamp(unit.FrameLength(), 1, kFrameSize);
  uint8_t& trailer = unit.Frame[length - 1];
  if (isNetwork(panel) && trailer == 'P') trailer = 'U';
  SysLogReset();
  for (; attempts > 0; --attempts) {
    ClearReadBuffer(panel);
    WriteBuffer(panel, unit.FrameData(), length);
    if (!ReadBufferToBuf(panel, reply, kReplySize)) {
      SysLogWrite(QStringLiteral("TryRs232Command/ Read buf Fail,Retry!"));
      ProcessPendingMessages();
      continue;
    }
    const uint8_t* start = std::find(reply, reply + kReplySize, kReplyStart);
    if (start == reply + kReplySize) {
      SysLogWrite(QStringLiteral("TryRs232Command/ n == 52 Failse"));
      return false;
    }
    const int p = static_cast<int>(start - reply);
    if (p > 0) {
      std::memmove(reply, reply + p, static_cast<size_t>(kReplySize - p));
      // Whether the missing tail arrived shows in the check that follows; a tail that did not
      // arrive must not be made up of the bytes just moved.
      std::fill(reply + kReplySize - p, reply + kReplySize, uint8_t{0});
      ReadBufferToBuf(panel, reply + kReplySize - p, p);
    }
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
