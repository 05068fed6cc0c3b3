// The virtual sign window over a simulated card fed with real frames: the zones' pages in turn
// by their stay times (with a stepped clock), the page list, the frame counter, the font note.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>

#include "link/panel_ops.h"
#include "model/bytes.h"
#include "model/document.h"
#include "model/text_items.h"
#include "sim/led_dots.h"
#include "sim/sim_helpers.h"
#include "sim/view/virtual_sign_window.h"

namespace {

// Feeds `card` the frames the export variant of the operations writes.
void feed(sim::TSimController& card, const std::function<void(QIODevice&)>& operations) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  operations(buffer);
  const QByteArray blocks = buffer.data();
  QByteArray pending;
  for (qsizetype at = 0; at + 52 <= blocks.size(); at += 2048) {
    const int length = GetU16LE(reinterpret_cast<const uint8_t*>(blocks.data()) + at + 1);
    card.Feed(pending, blocks.mid(at, length), false);
  }
}

class VirtualSign : public ::testing::Test {
 protected:
  void SetUp() override {
    panel.HWParam = THWParam::Default();
    panel.HWParam.Bytes[0] = 8;  // 64 x 32, two colours
    panel.HWParam.Bytes[1] = 4;
    panel.HWParam.Bytes[2] = 2;
    panel.Partition.Clear();
    panel.Partition.Add(0, 0, 32, 16);
    panel.Partition.Add(32, 0, 64, 16);
    panel.Partition.Add(0, 16, 64, 32);
    // Zone 1 plays two pages (2 s, then 3 s); zone 3 holds one. Pages are kept in zone order,
    // so they go out as 1 "AB", 2 "CD", 3 "Zone 3".
    const struct {
      int zone;
      const char* text;
      int stay;
      int colour;
    } pages[] = {{1, "AB", 2, 1}, {3, "Zone 3", 9, 3}, {1, "CD", 3, 2}};
    for (const auto& p : pages) {
      auto* text = dynamic_cast<TZYRText*>(panel.Units.AddItemToZone(p.zone, Kinds::Text));
      text->Lines = {QString::fromUtf8(p.text)};
      text->Props.Stay() = uint8_t(p.stay);
      text->Props.Colour() = uint8_t(p.colour);
    }
    feed(card, [&](QIODevice& out) {
      SetHWParam(panel, &out);
      SetPartition(panel, &out);
      SetSendState(panel, 0, &out);
      int page = 1;
      for (int i = 0; i < panel.Units.Count(); ++i) {
        int pagesOut = 0;
        SendItem(panel, i, page, &out, false, pagesOut);
        page += pagesOut;
      }
      SetSendState(panel, 1, &out);
    });
    tracker.ApplyPending();
    QCoreApplication::processEvents();
  }

  TZYRPanel panel;
  sim::TSimController card;
  sim::TSignTracker tracker{card};
  qint64 now = 0;
  sim::TSignPlayer::TClock clock = [this] { return now; };
};

TEST_F(VirtualSign, PlaysEachZoneByItsStayTimes) {
  TVirtualSignWindow window(tracker, 4, clock);
  ASSERT_EQ(tracker.View().pages.size(), 3u);
  EXPECT_EQ(window.ShownPages(), (std::vector<int>{0, 2}));
  EXPECT_EQ(window.PanelImage(), tracker.View().ShownImage({0, 2}));
  EXPECT_EQ(window.Canvas()->Image().size(), QSize(64 * 4, 32 * 4));

  const struct {
    qint64 at;
    std::vector<int> shown;
  } steps[] = {{1999, {0, 2}}, {2000, {1, 2}}, {4999, {1, 2}}, {5000, {0, 2}}, {7500, {1, 2}}};
  for (const auto& step : steps) {
    now = step.at;
    window.Tick();
    EXPECT_EQ(window.ShownPages(), step.shown) << step.at;
    EXPECT_EQ(window.PanelImage(), tracker.View().ShownImage(step.shown)) << step.at;
  }
  // The page on show in zone 1 is drawn in its own colour.
  const QImage panelNow = window.PanelImage();
  bool green = false;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) green = green || panelNow.pixel(x, y) == qRgb(0, 255, 0);
  EXPECT_TRUE(green);
}

TEST_F(VirtualSign, ListsThePagesCountsFramesAndNamesTheFontCaveat) {
  TVirtualSignWindow window(tracker, 3, clock);
  ASSERT_EQ(window.PageList()->count(), 3);
  EXPECT_EQ(window.PageList()->item(0)->text(), "01  text, zone 1, 2 s");
  EXPECT_EQ(window.PageList()->item(1)->text(), "02  text, zone 1, 3 s");
  EXPECT_EQ(window.PageList()->item(2)->text(), "03  text, zone 3, 9 s");
  EXPECT_TRUE(window.PageList()->item(0)->font().bold());   // on show
  EXPECT_FALSE(window.PageList()->item(1)->font().bold());  // waits for its turn
  EXPECT_TRUE(window.PageList()->item(2)->font().bold());
  EXPECT_EQ(window.FramesLabel()->text(),
            QStringLiteral("Frames received: %1").arg(card.Counters().requests));
  EXPECT_TRUE(window.Canvas()->toolTip().contains("its own font"));
  EXPECT_EQ(window.PageList()->item(0)->toolTip(), window.Canvas()->toolTip());

  window.SetZoom(1);
  EXPECT_EQ(window.Canvas()->Image().size(), QSize(64, 32));
  // At one screen pixel per LED the lit ones keep their colour and the others glow faintly.
  const QImage dots = window.Canvas()->Image();
  int lit = 0;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 64; ++x) {
      const QRgb led = window.PanelImage().pixel(x, y);
      lit += (led & 0xFFFFFF) != 0;
      EXPECT_EQ(dots.pixel(x, y), (led & 0xFFFFFF) ? led : sim::kUnlitLed);
    }
  }
  EXPECT_GT(lit, 0);
}

TEST_F(VirtualSign, FollowsANewProgram) {
  TVirtualSignWindow window(tracker, 2, clock);
  QByteArray pending;
  card.Feed(pending, simtest::MakeFrame(sim::Cmd::Clear, {}, {}, false), false);
  tracker.ApplyPending();
  QCoreApplication::processEvents();
  EXPECT_EQ(window.PageList()->count(), 0);
  EXPECT_TRUE(window.ShownPages().empty());
}

}  // namespace
