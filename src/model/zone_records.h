// The zone records a controller keeps: what a zone write carries from frame byte 16 and what a
// zone read answers there. Up to four records of 8 bytes, each the flag 1, then left, top, width
// and height in units of 8 LEDs; the first record whose flag is not 1 ends the list.
#pragma once

#include <cstdint>
#include <vector>

#include "model/document.h"

constexpr int kMaxZoneRecords = 4;
constexpr int kZoneRecordSize = 8;
constexpr int kZoneRecordsSize = kMaxZoneRecords * kZoneRecordSize;

// Writes the first four zones as records into `out` (kZoneRecordsSize bytes). Only the five
// bytes each record speaks of are written; the rest of `out` keeps what it held.
void WriteZoneRecords(const std::vector<TZoneRect>& zones, uint8_t* out);
// The zones of the records at `records` (kZoneRecordsSize bytes), up to the first unflagged one.
std::vector<TZoneRect> ReadZoneRecords(const uint8_t* records);
