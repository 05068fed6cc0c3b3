/*
 * Reads and writes fields of the 64-byte property block in place, least significant byte first,
 * and builds the shared part of each page frame from it. The constructor sets defaults and the
 * schedule. BuildItemFrame copies block bytes into frame bytes 16-47 with a few substitutions.
 * BuildPacketFrame switches the command and continuation fields for a later packet and resets them
 * once the frame is built, so the block is left ready for the next packet 0.
 */
#include "model/property_block.h"

#include <cstring>

#include "model/byte_stream.h"
#include "model/bytes.h"
#include "model/date_time.h"

uint16_t TMsgProperty::PageNumber() const { return GetU16LE(&Bytes[PageNumberOffset]); }
void TMsgProperty::SetPageNumber(uint16_t v) { PutU16LE(&Bytes[PageNumberOffset], v); }
uint16_t TMsgProperty::DataLength() const { return GetU16LE(&Bytes[DataLengthOffset]); }
void TMsgProperty::SetDataLength(uint16_t v) { PutU16LE(&Bytes[DataLengthOffset], v); }
void TMsgProperty::SetContinuationByte(uint16_t v) { PutU16LE(&Bytes[ContinuationByteOffset], v); }

void TMsgProperty::SetZone(int zone) {
  // The high nibble is kept, clear-panel bit included; zone 17 is stored as 1 because only its low
  // four bits fit.
  Bytes[ZoneOffset] = static_cast<uint8_t>((Bytes[ZoneOffset] & 0xF0) | (zone & 0x0F));
}

void TMsgProperty::SetClearPanel(bool on) {
  Bytes[ZoneOffset] = static_cast<uint8_t>((Bytes[ZoneOffset] & 0x7F) | (on ? 0x80 : 0));
}

void TMsgProperty::SetBorder(int border) {
  Bytes[FlashBorderOffset] =
      static_cast<uint8_t>((Bytes[FlashBorderOffset] & 0x0F) | ((border & 0x0F) << 4));
}

double TMsgProperty::GetDouble(int offset) const {
  uint64_t bits = 0;
  // Byte 0 becomes the lowest bits of the integer whatever the host byte order; memcpy then
  // reinterprets those bits as the double.
  for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(Bytes[offset + i]) << (8 * i);
  double v;
  std::memcpy(&v, &bits, 8);
  return v;
}

void TMsgProperty::SetDouble(int offset, double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, 8);
  for (int i = 0; i < 8; ++i) Bytes[offset + i] = static_cast<uint8_t>((bits >> (8 * i)) & 0xFF);
}

TZYRSendMsg::TZYRSendMsg() {
  Kind = Kinds::SendMsg;
  Command = 0x03;
  Props.SetPageNumber(1);
  Props.FlashCycle() = 2;
  Props.Colour() = 1;
  // A date field starts as today at midnight and a time field as the time of day alone, so
  // each carries only what its name says.
  const QDateTime now = Now();
  const double today = DateTimeToDays(QDateTime(now.date(), QTime(0, 0)));
  // Fraction of a day: noon is 43200000 ms, which gives 0.5.
  const double timeOfDay = now.time().msecsSinceStartOfDay() / 86400000.0;
  Props.SetStartDate(today);
  Props.SetStopDate(today);
  Props.SetStartTime(timeOfDay);
  Props.SetStopTime(timeOfDay);
  Props.AllDate() = 1;
  Props.AllTime() = 1;
  Props.AudioLayout() = 0;
}

void TZYRSendMsg::setItemDefaults(uint8_t effect, uint8_t speed, uint8_t stay, uint8_t pageKind) {
  Props.Effect() = effect;
  Props.Speed() = speed;
  Props.Stay() = stay;
  Props.PageKind() = pageKind;
}

void TZYRSendMsg::prepareAs(uint8_t base) {
  constexpr uint8_t kInsertFlag = 0x10;
  DataLength = 0;
  PacketIndex = 0;
  // Inserted pages get 0x10 on top of the base, so base 2 becomes 0x12.
  Props.PageKind() = Insert == 1 ? base | kInsertFlag : base;
  Props.LastPageIndex() = 0;
  Props.SetDataLength(0);
}

void TZYRSendMsg::BuildItemFrame(bool withSchedule) {
  BuildHeader();
  const auto& p = Props.Bytes;
  Frame[16] = p[0];
  Frame[17] = p[1];
  // A continuation frame carries the byte offset from block bytes 58-59 where the effect and
  // flash/border bytes would go.
  if (p[TMsgProperty::ContinuationOffset] == 1) {
    Frame[18] = p[58];
    Frame[19] = p[59];
  } else {
    Frame[18] = p[2];
    Frame[19] = p[3];
  }
  for (int i = 0; i < 4; ++i) Frame[20 + i] = p[4 + i];
  if (withSchedule) {
    const bool noDate = p[TMsgProperty::AllDateOffset] != 0;
    const bool noTime = p[TMsgProperty::AllTimeOffset] != 0;
    PackDateTime(&Frame[24], noDate, noTime, Props.StartDate(), Props.StartTime());
    PackDateTime(&Frame[32], noDate, noTime, Props.StopDate(), Props.StopTime());
  }
  for (int i = 40; i <= 45; ++i) Frame[i] = p[i];
  Frame[46] = p[46];
  // A zone nibble of 0 is sent as 1, so block byte 0x80 goes out as 0x81.
  if ((p[46] & 0x0F) == 0) Frame[46] |= 0x01;
  Frame[47] = p[47];
  // In audio layout the settings at 48-53 overwrite frame bytes 22-27, replacing flash cycle, loop
  // and frame bytes 24-27, and the page kind byte is sent as 0.
  if (p[TMsgProperty::AudioLayoutOffset] == 1) {
    for (int i = 0; i < 6; ++i) Frame[22 + i] = p[48 + i];
    Frame[41] = 0;
  }
}

void TZYRSendMsg::BuildFrame() {
  BuildItemFrame(true);
  CopyPayloadAndChecksum();
}

void TZYRSendMsg::BuildPacketFrame(int packetInPage) {
  constexpr uint8_t kContinuationCommand = 0x02;
  constexpr uint8_t kFirstPacketCommand = 0x03;
  if (packetInPage > 0) {
    Command = kContinuationCommand;
    Props.Continuation() = 1;
    Props.SetContinuationByte(static_cast<uint16_t>(packetInPage * kPayloadSize));
  }
  BuildItemFrame(true);
  CopyPayloadAndChecksum();
  // Command and continuation are reset after the frame is built, so the next call for packet 0 is
  // built as a first packet.
  Command = kFirstPacketCommand;
  Props.Continuation() = 0;
}

void TZYRSendMsg::SaveToFile(TByteWriter& out) const { out.Write(Props.Bytes.data(), 64); }

void TZYRSendMsg::LoadFromFile(TByteReader& in) {
  if (!in.AtEnd()) in.Read(Props.Bytes.data(), 64);
}

// Rounds up to whole 1024-byte packets: 1025 bytes give 2, zero or less give 0.
int TZYRSendMsg::PacketCount() { return DataLength <= 0 ? 0 : (DataLength + 1023) / 1024; }

int TZYRSendMsg::PageCount() { return 1; }

void TZYRSendMsg::Prepare() {
  DataLength = 0;
  PacketIndex = 0;
}

bool TZYRSendMsg::SendPages(int& pagesOut, TFrameSink&) {
  pagesOut = 0;
  return false;
}
