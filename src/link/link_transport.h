// TLinkTransport: one way to a controller, a serial line or a TCP connection. The panel's link
// picks one when it opens, from the panel's link type, and every step of an exchange then goes
// through it without asking again which kind it is.
#pragma once

#include <QString>
#include <cstdint>

class TLinkTransport {
 public:
  virtual ~TLinkTransport() = default;

  virtual bool Open() = 0;
  virtual bool Close() = 0;
  virtual void Write(const uint8_t* data, int length) = 0;
  // Appends what has arrived to buf at count, never beyond kRxBufSize bytes in all.
  virtual void ReadPending(uint8_t* buf, int& count) = 0;
  // Waits until buf holds n bytes (at most `polls` polls, each as long as the transport's line
  // needs), then moves them to dest; false when they did not all arrive.
  virtual bool ReadExactly(uint8_t* dest, int n, uint8_t* buf, int& count, int polls) = 0;
  // What the port or socket last reported as going wrong; empty when it reported nothing.
  virtual QString ErrorText() const = 0;
  // The last byte of a frame on this transport, given the one it has on a serial line.
  virtual uint8_t FrameEnd(uint8_t serialEnd) const { return serialEnd; }
};
