// The hardware parameter record's named fields sit at the byte offsets controllers read.
#include "model/hw_param.h"

#include <gtest/gtest.h>

namespace {
TEST(HWParamTest, NamedFieldsWriteTheirOwnBytes) {
  THWParam p;
  p.SetWidthPixels(2040);
  p.SetHeightPixels(131);  // not a multiple of 8: cut down to 128
  p.SetColourMode(3);
  p.SetDataPolarity(1);
  p.SetOePolarity(1);
  p.SetScan(0x45);
  p.SetRgExchange(1);
  p.SetMirror(2);
  const std::array<uint8_t, 16> expected = {255, 16, 3, 1, 1, 0, 0x45, 1, 0, 0, 2, 0, 0, 0, 0, 0};
  EXPECT_EQ(p.Bytes, expected);
  EXPECT_EQ(p.WidthPixels(), 2040);
  EXPECT_EQ(p.HeightPixels(), 128);
  EXPECT_EQ(p.ColourMode(), 3);
  EXPECT_EQ(p.DataPolarity(), 1);
  EXPECT_EQ(p.OePolarity(), 1);
  EXPECT_EQ(p.Scan(), 0x45);
  EXPECT_EQ(p.RgExchange(), 1);
  EXPECT_EQ(p.Mirror(), 2);
  EXPECT_EQ(THWParam::Default().WidthPixels(), 512);
  EXPECT_EQ(THWParam::Default().HeightPixels(), 64);
  EXPECT_EQ(THWParam::Default().ColourMode(), 1);
}
}  // namespace
