// A send builds its frames out of the pages' property blocks and leaves working values in them
// (data lengths, packet offsets, the insert flag, page indexes); those say nothing about the
// program and are put back after the send, so looking at the sign is no edit of the program.
// The one thing a send of every page gives the program is each page's number on the card,
// which the program file keeps with the page: that number stays as the send set it.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>

class TZYRPanels;
class TZYRSendMsg;

class TSendTraces {
 public:
  // Remembers the working values of every page of `doc`. With `keepNumbers` the pages' numbers
  // on the card are left as the send sets them (a send of every page); without, they are put
  // back too (a page sent or inserted alone goes to the card's first page, not to its place).
  TSendTraces(TZYRPanels& doc, bool keepNumbers);
  ~TSendTraces();
  TSendTraces(const TSendTraces&) = delete;
  TSendTraces& operator=(const TSendTraces&) = delete;

 private:
  TZYRPanels& doc_;
  bool keepNumbers_;
  std::unordered_map<const TZYRSendMsg*, std::array<uint8_t, 64>> before_;
};
