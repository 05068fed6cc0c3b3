// Stress runs of the readers of outside bytes in the model: stored BMP pictures and the 52-byte
// controller replies. Seeded mutations of valid samples; each decode has to end quickly without
// faults (the suite runs under ASan/UBSan) and give only values the rest of the program can use.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <random>

#include "model/bmp_codec.h"
#include "model/bytes.h"
#include "model/hw_commands.h"
#include "model/page_bitmap.h"
#include "model/prompts.h"

namespace {

constexpr int kRounds = 10000;

// Flips bits, writes hostile counts, drops and repeats runs: the edits a damaged file or line
// makes.
class Mutator {
 public:
  explicit Mutator(uint32_t seed) : rng_(seed) {}
  qsizetype Below(qsizetype n) {
    return n <= 1 ? 0 : std::uniform_int_distribution<qsizetype>(0, n - 1)(rng_);
  }
  QByteArray Mutate(QByteArray data, bool keepSize) {
    static const uint32_t hostile[] = {0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u,
                                       0x00010000u, 0x0000FFFFu, 0u};
    const int edits = 1 + static_cast<int>(Below(4));
    for (int e = 0; e < edits && !data.isEmpty(); ++e) {
      const qsizetype at = Below(data.size());
      switch (Below(keepSize ? 3 : 5)) {
        case 0:
          data[at] = static_cast<char>(data[at] ^ (1 << Below(8)));
          break;
        case 1: {
          const uint32_t v = hostile[Below(std::size(hostile))];
          for (int i = 0; i < 4 && at + i < data.size(); ++i) data[at + i] = char(v >> (8 * i));
          break;
        }
        case 2:
          data[at] = static_cast<char>(Below(256));
          break;
        case 3:
          data.remove(at, 1 + Below(32));
          break;
        default:
          data.insert(Below(data.size()), data.mid(at, 1 + Below(32)));
          break;
      }
    }
    return data;
  }

 private:
  std::mt19937 rng_;
};

TEST(InputFuzzSlow, MutatedBmpPicturesDecodeSafely) {
  QImage picture(24, 10, QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(x * 10, y * 25, 128));
  const QByteArray sample = EncodeBmp24(picture);
  ASSERT_EQ(DecodeBmp(sample), picture);
  Mutator m(20261213);
  QElapsedTimer timer;
  timer.start();
  for (int round = 0; round < kRounds; ++round) {
    const QByteArray data = m.Mutate(sample, round % 2 == 0);
    const QImage got = DecodeBmp(data);
    // A decoded picture is never larger than its bytes can describe.
    if (!got.isNull()) {
      EXPECT_LE(qint64(got.width()) * got.height(), qint64(data.size()) * 8) << round;
    }
    if (HasFailure()) break;
  }
  EXPECT_LT(timer.elapsed(), 60000);
}

// A reply as a controller sends it: 0xAF, the bytes, the 16-bit sum, 0x00, 0x5F.
QByteArray Reply(const QByteArray& body) {
  QByteArray r(kReplySize, '\0');
  r[0] = char(0xAF);
  for (int i = 0; i < body.size() && i + 1 < 48; ++i) r[i + 1] = body[i];
  uint16_t sum = 0;
  for (int i = 0; i < 48; ++i) sum = uint16_t(sum + uint8_t(r[i]));
  PutU16LE(reinterpret_cast<uint8_t*>(r.data()) + 48, sum);
  r[51] = char(0x5F);
  return r;
}

// A refused parameter write tells the user; the run answers nothing.
class QuietPrompts : public TUserPrompts {
 public:
  void ShowMessage(const QString&, const QString&) override {}
  bool AskYesNo(const QString&, const QString&) override { return false; }
};

TEST(InputFuzzSlow, MutatedControllerRepliesAreCheckedOrRefused) {
  QuietPrompts quiet;
  SetPrompts(&quiet);
  struct Restore {
    ~Restore() { SetPrompts(nullptr); }
  } restore;
  const QByteArray samples[] = {
      Reply(QByteArray(15, '\0') + QByteArray::fromHex("58010203")),
      Reply(QByteArray(15, '\0') + QByteArray::fromHex("2004020101008200000000000000")),
      Reply(QByteArray(12, '\0') + QByteArray(1, '\x04')),
  };
  Mutator m(52);
  int accepted = 0;
  for (int round = 0; round < kRounds; ++round) {
    const QByteArray data = m.Mutate(samples[round % 3], true);
    ASSERT_EQ(data.size(), kReplySize);
    const auto* reply = reinterpret_cast<const uint8_t*>(data.constData());
    const bool baseOk = TZYRUnit::CheckReply(reply);

    TGetHWVersion version;
    const bool v = version.DecodeRxData(reply);
    EXPECT_EQ(v, baseOk) << round;
    if (v) {
      EXPECT_LE(version.VersionText.size(), 32) << round;
    }

    TGetHWParam param;
    param.Params.Bytes[15] = 0x5A;
    const THWParam before = param.Params;
    const bool p = param.DecodeRxData(reply);
    EXPECT_EQ(p, baseOk) << round;
    if (!p) {
      EXPECT_EQ(param.Params, before) << round;
    }
    EXPECT_EQ(param.Params.Bytes[15], 0x5A) << round;

    TSetHWParam set;
    if (set.DecodeRxData(reply)) {
      EXPECT_NE(reply[13], 4) << round;
    }
    accepted += baseOk ? 1 : 0;
    if (HasFailure()) break;
  }
  // The mutations leave some replies intact (a byte written with its own value): both paths ran.
  EXPECT_GT(accepted, 0);
  EXPECT_LT(accepted, kRounds);
}

}  // namespace
