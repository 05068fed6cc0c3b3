// The link half of a panel: its serial port, its receive buffer, its reference to the shared
// TCP socket, the transport chosen when the link opened, and the command exchange
// TryRs232Command that every panel operation goes through.
#pragma once

#include <QSerialPort>
#include <QTcpSocket>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "link/link_transport.h"
#include "link/serial_link.h"
#include "model/document.h"

class TUserPrompts;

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

  // What a link session (TLinkSession) sets; a link outside a session leaves them as they are
  // and goes by the application's one socket, ComPort, prompts and page-sent handler.
  bool Session = false;
  // The serial port number the link opens; 0: ComPort. With SerialDevice set, that device is
  // opened (the port list was read when the session began).
  int SerialPort = 0;
  QString SerialDevice;
  std::unique_ptr<QTcpSocket> OwnSocket;
  // Not owned; null: the installed prompts.
  TUserPrompts* Prompts = nullptr;
  // Run after every packet that went over the link, before the handler of SetPageSentHandler
  // (which then does not run).
  std::function<void()> PageSent;
  // Not owned; once true a send of every page stops after the page it is sending.
  const std::atomic<bool>* Cancel = nullptr;
  // Asked, in a session, when the card's parameters or zones differ from the panel's (true takes
  // the card's); without one a session takes the card's. Outside a session the installed choice
  // is asked (SetCardSettingsChoice).
  std::function<bool(const TZYRPanel& panel, const THWParam& cardParam,
                     const std::vector<TZoneRect>& cardZones)>
      CardChoice;
};

// One panel's link as a session of its own: made afresh on the calling thread with a socket of
// its own and the serial port fixed when it begins, so any number of panels, each on a thread
// of its own, talk to their controllers at once. It asks the operator only what its CardChoice
// asks. Ending it closes the link on the same thread and gives the panel back the link state it
// had before (the window's, with the socket it chose), untouched.
class TLinkSession {
 public:
  TLinkSession(TZYRPanel& panel, int serialPort, const QString& serialDevice = QString());
  ~TLinkSession();
  TLinkSession(const TLinkSession&) = delete;
  TLinkSession& operator=(const TLinkSession&) = delete;

  TPanelLink& Link() { return link_; }

 private:
  TZYRPanel& panel_;
  std::unique_ptr<TPanelLinkState> saved_;
  TPanelLink& link_;
};

// The application's one client socket, owned by the window or the CLI; every panel uses it
// unless it was given its own. Null clears it.
void SetSharedSocket(QTcpSocket* socket);
QTcpSocket* SharedSocket();

// The panel's link state, created on first use.
TPanelLink& PanelLink(TZYRPanel& panel);
// The socket the panel talks through: its own, else the shared one.
QTcpSocket* PanelSocket(TZYRPanel& panel);

// The serial port number the panel's link uses: its session's, else ComPort.
int PanelComPort(const TZYRPanel& panel);
// The serial device the panel's link uses: its session's, else port PanelComPort of the list.
QString PanelSerialDevice(const TZYRPanel& panel);
// The prompts the panel's flows tell through: its session's, else the installed ones.
TUserPrompts& PanelPrompts(TZYRPanel& panel);
// True once the panel's session was asked to stop.
bool PanelCancelled(const TZYRPanel& panel);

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
