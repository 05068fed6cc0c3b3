// Helpers shared by the page-item tests: frame slices, byte arrays as vectors, a one-frame send
// as the panel operation runs it, and a fixture that fixes "now" to 5 March 2013 14:30:15.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDateTime>
#include <cstdint>
#include <vector>

#include "model/date_time.h"
#include "model/property_block.h"

inline std::vector<uint8_t> bytesAt(const TZYRUnit& unit, int from, int count) {
  return {unit.FrameData() + from, unit.FrameData() + from + count};
}

inline std::vector<uint8_t> toVector(const QByteArray& data) {
  return {reinterpret_cast<const uint8_t*>(data.constData()),
          reinterpret_cast<const uint8_t*>(data.constData()) + data.size()};
}

// A whole single-frame send: insert flag, Prepare, packet 0, FillPacket, BuildFrame.
inline void sendOnce(TZYRSendMsg& item, int insert = 0) {
  item.Insert = insert;
  item.Prepare();
  item.PacketIndex = 0;
  item.FillPacket();
  item.BuildFrame();
}

class FixedClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetClock([] { return QDateTime(QDate(2013, 3, 5), QTime(14, 30, 15)); });
  }
  void TearDown() override { SetClock({}); }
};
