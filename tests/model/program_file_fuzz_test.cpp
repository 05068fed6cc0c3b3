// Stress runs of the program file reader: a rich sample cut at every byte and mutated at
// random. Every load has to finish quickly without faults (the suite runs under ASan/UBSan),
// and whatever it produced has to save and load back unchanged.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <random>

#include "model/byte_stream.h"
#include "model/date_time.h"
#include "model/document.h"
#include "model/picture_items.h"
#include "model/program_file.h"
#include "program_file_helpers.h"

namespace {

constexpr qint64 kMaxLoadMs = 2000;

class ProgramFileFuzzSlow : public ::testing::Test {
 protected:
  void SetUp() override {
    savedComPort_ = ComPort;
    SetClock([] { return QDateTime(QDate(2026, 5, 4), QTime(12, 30, 0)); });
    TZYRPanels rich;
    BuildRichDocument(rich);
    sample_ = SaveProgramData(rich);
  }
  void TearDown() override {
    ComPort = savedComPort_;
    SetClock({});
  }

  struct Loaded {
    TProgramFileResult result;
    int panels = 0;
    int items = 0;
  };

  // Loads `data`, then checks that a load called clean read every byte, and (with `stable`)
  // that the document it gave is a stable one: its own save loads back cleanly into the same
  // bytes.
  static Loaded LoadAndCheck(const QByteArray& data, const std::string& what, bool stable = true) {
    Loaded out;
    TZYRPanels panels;
    QElapsedTimer timer;
    timer.start();
    out.result = LoadProgramData(data, panels);
    EXPECT_LT(timer.elapsed(), kMaxLoadMs) << what;
    EXPECT_TRUE(out.result.ok) << what;
    EXPECT_EQ(out.result.damaged, !out.result.message.isEmpty()) << what;
    out.panels = panels.Count();
    for (int i = 0; i < panels.Count(); ++i) {
      out.items += panels.Get(i)->Units.Count();
      // Pictures kept undecoded at load decode later to the size the load promised.
      for (const auto& item : panels.Get(i)->Units.Items) {
        if (const auto* image = dynamic_cast<const TZYRImage*>(item.get())) {
          auto area = [](QSize s) { return s.isEmpty() ? QSize() : s; };
          const QSize promised = area(image->PictureSize());
          EXPECT_EQ(area(image->Picture().size()), promised) << what;
        }
      }
    }
    if (!out.result.damaged) {
      // No byte of a clean load is left unread: the same records read by hand end at the end.
      TZYRPanels again;
      TByteReader in(data);
      again.Load(in);
      EXPECT_FALSE(in.Damaged()) << what;
      EXPECT_FALSE(in.AtEnd()) << what;
      EXPECT_EQ(in.Remaining(), 0) << what;
    }
    if (!stable && !out.result.damaged) stable = true;  // clean loads are always checked
    if (!stable) return out;

    const QByteArray again = SaveProgramData(panels);
    TZYRPanels reloaded;
    const TProgramFileResult second = LoadProgramData(again, reloaded);
    EXPECT_FALSE(second.damaged) << what << ": " << second.message.toStdString();
    EXPECT_EQ(SaveProgramData(reloaded), again) << what;
    return out;
  }

  QByteArray sample_;

 private:
  int savedComPort_ = 1;
};

}  // namespace

TEST_F(ProgramFileFuzzSlow, EveryCutKeepsWhatCameBeforeIt) {
  ASSERT_GT(sample_.size(), 1000);
  int lastPanels = 0;
  int lastItems = 0;
  for (qsizetype n = 0; n < sample_.size(); ++n) {
    const std::string what = "cut at " + std::to_string(n);
    const Loaded got = LoadAndCheck(sample_.left(n), what);
    EXPECT_TRUE(got.result.damaged) << what;
    // A longer prefix never yields less.
    EXPECT_GE(got.panels, lastPanels) << what;
    EXPECT_GE(got.items, lastItems) << what;
    lastPanels = got.panels;
    lastItems = got.items;
    if (HasFailure()) break;
  }
  const Loaded whole = LoadAndCheck(sample_, "whole");
  EXPECT_FALSE(whole.result.damaged);
  EXPECT_EQ(whole.panels, 3);
  EXPECT_GE(whole.items, lastItems);
}

TEST_F(ProgramFileFuzzSlow, RandomMutationsNeverBreakTheReader) {
  std::mt19937 rng(20261213);
  auto below = [&rng](qsizetype n) {
    return static_cast<qsizetype>(std::uniform_int_distribution<qsizetype>(0, n - 1)(rng));
  };
  const uint32_t hostile[] = {0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 0x00100000u,
                              0x000FFFFFu, 0x0000FFFFu, 0x00010000u, 0u};
  int clean = 0;
  for (int round = 0; round < 10000; ++round) {
    QByteArray data = sample_;
    const int edits = 1 + static_cast<int>(below(4));
    for (int e = 0; e < edits && !data.isEmpty(); ++e) {
      switch (below(5)) {
        case 0: {  // flip a bit
          const qsizetype at = below(data.size());
          data[at] = static_cast<char>(data[at] ^ (1 << below(8)));
          break;
        }
        case 1: {  // a hostile count
          const qsizetype at = below(data.size());
          const uint32_t v = hostile[below(std::size(hostile))];
          for (int i = 0; i < 4 && at + i < data.size(); ++i) data[at + i] = char(v >> (8 * i));
          break;
        }
        case 2:  // drop a run
          data.remove(below(data.size()), 1 + below(64));
          break;
        case 3: {  // repeat a run
          const qsizetype at = below(data.size());
          data.insert(below(data.size()), data.mid(at, 1 + below(64)));
          break;
        }
        default:  // any byte value anywhere
          data[below(data.size())] = static_cast<char>(below(256));
          break;
      }
    }
    // The save-and-reload check costs most of a round: every clean load and every tenth
    // damaged one get it.
    const Loaded got = LoadAndCheck(data, "round " + std::to_string(round), round % 10 == 0);
    clean += got.result.damaged ? 0 : 1;
    if (HasFailure()) break;
  }
  // Some mutations hit only bytes the reader does not interpret (marker padding, reserved
  // bytes, text), so some loads are clean; most are not.
  EXPECT_GT(clean, 0);
  EXPECT_LT(clean, 5000);
}
