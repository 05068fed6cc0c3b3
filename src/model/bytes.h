// Little-endian writers, BCD conversions, the schedule date packer and the device colour table.
#pragma once

#include <QRgb>
#include <array>
#include <cstdint>

void PutU16LE(uint8_t* dest, uint16_t value);
void PutU32LE(uint8_t* dest, uint32_t value);
uint16_t GetU16LE(const uint8_t* src);
uint32_t GetU32LE(const uint8_t* src);

// Two decimal digits in one byte; the hundreds digit of b is dropped.
uint8_t ToBCD(uint8_t b);
uint8_t FromBCD(uint8_t b);

// Eight bytes: day, month, year % 100, 0, seconds, minutes, hours, 0, all BCD.
// `date` and `time` are day counts since 30 December 1899.
void PackDateTime(uint8_t* dest, bool noDate, bool noTime, double date, double time);

// The eight device colours: black, red, green, yellow, blue, magenta, cyan, white.
extern const std::array<QRgb, 8> ColourTable;
