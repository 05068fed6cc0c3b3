/*
 * Packs and unpacks little-endian integers and two-digit BCD bytes, and builds the eight-byte
 * date-time record by turning day counts into a calendar date and time through DaysToDateTime.
 */
#include "model/bytes.h"

#include "model/date_time.h"

void PutU16LE(uint8_t* dest, uint16_t value) {
  dest[0] = static_cast<uint8_t>(value & 0xFF);
  dest[1] = static_cast<uint8_t>(value >> 8);
}

void PutU32LE(uint8_t* dest, uint32_t value) {
  for (int i = 0; i < 4; ++i) dest[i] = static_cast<uint8_t>((value >> (8 * i)) & 0xFF);
}

uint16_t GetU16LE(const uint8_t* src) { return static_cast<uint16_t>(src[0] | (src[1] << 8)); }

uint32_t GetU32LE(const uint8_t* src) {
  return static_cast<uint32_t>(src[0]) | (static_cast<uint32_t>(src[1]) << 8) |
         (static_cast<uint32_t>(src[2]) << 16) | (static_cast<uint32_t>(src[3]) << 24);
}

// Example: 47 gives 4 * 16 + 7 = 0x47; for 123 the % 10 on the tens keeps only 23, giving 0x23.
uint8_t ToBCD(uint8_t b) { return static_cast<uint8_t>(((b / 10) % 10) * 16 + (b % 10)); }

// Reads the high nibble as tens and the low nibble as units, so 0x59 gives 59; nibbles above 9 are
// not checked.
uint8_t FromBCD(uint8_t b) { return static_cast<uint8_t>((b % 16) + (b / 16) * 10); }

void PackDateTime(uint8_t* dest, bool noDate, bool noTime, double date, double time) {
  // Bytes 3 and 7 always stay zero, as do the date or time bytes whose flag is set.
  for (int i = 0; i < 8; ++i) dest[i] = 0;
  if (!noDate) {
    const QDate d = DaysToDateTime(date).date();
    dest[0] = ToBCD(static_cast<uint8_t>(d.day()));
    dest[1] = ToBCD(static_cast<uint8_t>(d.month()));
    // Adding 100 before the second modulo keeps a negative year in 0..99: year -1 gives -1 + 100 =
    // 99.
    dest[2] = ToBCD(static_cast<uint8_t>(((d.year() % 100) + 100) % 100));
  }
  if (!noTime) {
    const QTime t = DaysToDateTime(time).time();
    dest[4] = ToBCD(static_cast<uint8_t>(t.second()));
    dest[5] = ToBCD(static_cast<uint8_t>(t.minute()));
    dest[6] = ToBCD(static_cast<uint8_t>(t.hour()));
  }
}

const std::array<QRgb, 8> ColourTable = {
    qRgb(0x00, 0x00, 0x00), qRgb(0xFF, 0x00, 0x00), qRgb(0x00, 0xFF, 0x00), qRgb(0xFF, 0xFF, 0x00),
    qRgb(0x00, 0x00, 0xFF), qRgb(0xFF, 0x00, 0xFF), qRgb(0x00, 0xFF, 0xFF), qRgb(0xFF, 0xFF, 0xFF),
};
