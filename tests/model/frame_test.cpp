// Request frame layout, checksum and the base reply check.
#include <gtest/gtest.h>

#include "model/bytes.h"
#include "model/zyr_unit.h"

TEST(FrameTest, EmptyPayloadFrameIs52Bytes) {
  TZYRUnit unit;
  unit.Command = 0x06;
  unit.CardAddr = 1;
  unit.BuildFrame();
  unit.WriteChecksum();
  EXPECT_EQ(unit.FrameLength(), 52);
  EXPECT_EQ(unit.Frame[0], 0xA0);
  EXPECT_EQ(unit.Frame[1], 52);
  EXPECT_EQ(unit.Frame[13], 0x06);
  EXPECT_EQ(unit.Frame[14], 0x06);
  EXPECT_EQ(unit.Frame[15], 0x05);
  EXPECT_EQ(unit.Frame[50], 0x00);
  EXPECT_EQ(unit.Frame[51], 0x50);
}
