/*
 * Builds device command frames and checks their replies. BuildHeader zeroes the 2048-byte Frame
 * and writes the header, so it must run first. CopyPayloadAndChecksum then puts the payload at
 * offset 48, and WriteChecksum closes the frame. Replies are 52 bytes, checked by CheckReply.
 */
#include "model/zyr_unit.h"

#include <algorithm>

#include "model/bytes.h"

bool TZYRUnit::CheckReply(const uint8_t* reply) {
  // A reply has 0xAF at byte 0 and 0x5F at byte 51. The 16-bit little-endian sum of bytes 0..47
  // sits at bytes 48..49.
  if (reply == nullptr || reply[0] != 0xAF || reply[51] != 0x5F) return false;
  uint16_t sum = 0;
  for (int i = 0; i < 48; ++i) sum = static_cast<uint16_t>(sum + reply[i]);
  return sum == GetU16LE(reply + 48);
}

bool TZYRUnit::DecodeRxData(const uint8_t* reply) { return CheckReply(reply); }

void TZYRUnit::BuildHeader() {
  Frame.fill(0);
  // The clamp keeps every offset inside Frame: the last byte written is at most 51 + 1024 = 1075.
  PayloadLength = std::clamp(PayloadLength, 0, kPayloadSize);
  TotalLength = static_cast<uint16_t>((PayloadLength & 0xFFFF) + kFrameOverhead);
  Frame[0] = 0xA0;
  PutU16LE(&Frame[1], TotalLength);
  PutU16LE(&Frame[3], CardAddr);
  PutU32LE(&Frame[5], HeaderWord1);
  PutU32LE(&Frame[9], HeaderWord2);
  Frame[13] = Command;
  // Command 0x05 gives 0x0405; command 0x85 gives 0xFF85.
  CheckWord =
      static_cast<uint16_t>(Command | (Command >= 0x80 ? 0xFF00 : ((Command - 1) & 0xFF) << 8));
  PutU16LE(&Frame[14], CheckWord);
}

void TZYRUnit::CopyPayloadAndChecksum() {
  PayloadLength = std::clamp(PayloadLength, 0, kPayloadSize);
  std::copy_n(Payload.begin(), PayloadLength, Frame.begin() + 48);
  WriteChecksum();
}

void TZYRUnit::WriteChecksum() {
  const int n = std::clamp(PayloadLength, 0, kPayloadSize);
  uint16_t sum = 0;
  for (int i = 0; i < 48 + n; ++i) sum = static_cast<uint16_t>(sum + Frame[i]);
  PutU16LE(&Frame[48 + n], sum);
  Frame[50 + n] = 0x00;
  Frame[51 + n] = 0x50;
}
