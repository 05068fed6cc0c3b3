// The link half of a panel: its serial port, its receive buffer, its reference to the shared
// TCP socket, the transport chosen when the link opened, and the command exchange
// TryRs232Command that every panel operation goes through.
#pragma once

#include <QSerialPort>
#include <QTcpSocket>
#include <array>
#include <cstdint>
#include <memory>

#include "link/link_transport.h"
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
  // Chosen by OpenLink from the panel's link type and dropped by CloseLink; a panel used before
  // its link opened gets the transport its link type names.
  std::unique_ptr<TLinkTransport> Transport;
};

// The application's one client socket, owned by the window or the CLI; every panel uses it
// unless it was given its own. Null clears it.
void SetSharedSocket(QTcpSocket* socket);
QTcpSocket* SharedSocket();

// The panel's link state, created on first use.
TPanelLink& PanelLink(TZYRPanel& panel);
// The socket the panel talks through: its own, else the shared one.
QTcpSocket* PanelSocket(TZYRPanel& panel);

// Chooses the panel's transport (serial port ComPort at the panel's speed, or TCP to its address)
// and opens it.
bool OpenLink(TZYRPanel& panel);
// Closes the transport in use and forgets the choice, so the next open follows the link type.
bool CloseLink(TZYRPanel& panel);
// What the panel's port or socket last reported as going wrong; empty when nothing.
QString LinkErrorText(TZYRPanel& panel);
// Where the panel's link goes: "HOST:PORT" ("[IPV6]:PORT") or the serial device.
QString LinkName(const TZYRPanel& panel);
// "WHERE: what went wrong" on the panel's link, for the line after "Cannot connect control
// card". Ask before the link is closed: closing forgets the port's error.
QString LinkProblem(TZYRPanel& panel);
void WriteBuffer(TZYRPanel& panel, const uint8_t* data, int length);
void ReadBuffer(TZYRPanel& panel);
bool ReadBufferToBuf(TZYRPanel& panel, uint8_t* dest, int n);
void ClearReadBuffer(TZYRPanel& panel);

// Sends the frame `unit` has built and checks the 52-byte reply, with up to `attempts` tries.
// `reply` must hold at least 52 bytes.
bool TryRs232Command(TZYRPanel& panel, TZYRUnit& unit, uint8_t* reply, int attempts);
