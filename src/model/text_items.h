// Text pages and the clock ("Dial") page, and EncodeText, the 16-bit device character code
// shared by every text-like page.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

#include "model/property_block.h"

// Device code of one UTF-16 code unit. Units below 0x100 (placeholder codes included) pass
// through unchanged.
uint16_t DeviceCharCode(char16_t unit);

// Writes two bytes (little-endian device code) per code unit, stopping at the first zero unit,
// at the end of the text, or when the next code would not fit in `capacity` bytes. Returns the
// number of bytes written (always even, never more than `capacity`).
int EncodeText(const QString& text, uint8_t* dest, int capacity);
int EncodeText(const char16_t* text, uint8_t* dest, int capacity);
// The payload of a text page: the non-empty lines back to back, each through EncodeText, as
// far as `capacity` bytes go. Returns the number of bytes written.
int EncodeLines(const QStringList& lines, uint8_t* dest, int capacity);

class TZYRText : public TZYRSendMsg {
 public:
  TZYRText();

  // "Text" with no lines; otherwise the first line, cut to 6 characters when longer.
  QString GetName() const override;
  // Encodes the non-empty lines back to back into CodeBuffer; what does not fit is dropped.
  void Prepare() override;
  int PacketCount() override { return 1; }
  int PageCount() override { return 1; }
  void FillPacket() override;
  void SaveToFile(TByteWriter& out) const override;
  void LoadFromFile(TByteReader& in) override;

  std::array<uint8_t, kPayloadSize> CodeBuffer{};
  QStringList Lines{QStringLiteral("Text")};
};

// The clock dial page: the controller draws the clock, so the frame carries no payload.
class TTimerEx : public TZYRSendMsg {
 public:
  TTimerEx();

  QString GetName() const override { return QStringLiteral("Dial"); }
  void Prepare() override;
  int PacketCount() override { return 1; }
  int PageCount() override { return 1; }
  void FillPacket() override;
  void SaveToFile(TByteWriter& out) const override;
  void LoadFromFile(TByteReader& in) override;
};
