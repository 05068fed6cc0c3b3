// The link half of a panel: its serial port, its receive buffer, its reference to the shared
// TCP socket, and the command exchange TryRs232Command that every panel operation goes through.
#pragma once

#include <QSerialPort>
#include <QTcpSocket>
#include <array>
#include <cstdint>
#include <memory>

#include "link/serial_link.h"
#include "model/document.h"

class TPanelLink : public TPanelLinkState {
 public:
  TPanelLink();
  ~TPanelLink() override;

  std::array<uint8_t, kRxBufSize> RxBuf{};
  int32_t RxCount = 0;
  std::unique_ptr<QSerialPort> Port;
  // Not owned; null means the application's shared socket (SetSharedSocket).
  QTcpSocket* Socket = nullptr;
};

// The application's one client socket, owned by the window or the CLI; every panel uses it
// unless it was given its own. Null clears it.
void SetSharedSocket(QTcpSocket* socket);
QTcpSocket* SharedSocket();

// The panel's link state, created on first use.
TPanelLink& PanelLink(TZYRPanel& panel);
// The socket the panel talks through: its own, else the shared one.
QTcpSocket* PanelSocket(TZYRPanel& panel);

bool OpenLink(TZYRPanel& panel);
bool CloseLink(TZYRPanel& panel);
void WriteBuffer(TZYRPanel& panel, const uint8_t* data, int length);
void ReadBuffer(TZYRPanel& panel);
bool ReadBufferToBuf(TZYRPanel& panel, uint8_t* dest, int n);
void ClearReadBuffer(TZYRPanel& panel);

// Sends the frame `unit` has built and checks the 52-byte reply, with up to `attempts` tries.
// `reply` must hold at least 52 bytes.
bool TryRs232Command(TZYRPanel& panel, TZYRUnit& unit, uint8_t* reply, int attempts);
