// Stress runs of what the link takes from outside: controller replies to the parameter and
// zone reads (whose values size everything drawn later) and discovery datagrams. Seeded
// mutations of valid samples; nothing may crash, and no value outside what a panel can have
// may reach the panel.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <random>

#include "link/discovery.h"
#include "link/panel_link.h"
#include "link/panel_ops.h"
#include "link_test_helpers.h"
#include "model/hw_commands.h"
#include "model/page_bitmap.h"
#include "model/sys_log.h"

namespace {

// Rounds per loop for the two in-memory tests; the loopback test runs 300 instead, since each of
// its exchanges waits out fixed pauses.
constexpr int kRounds = 10000;

// Returns a copy of data after one to four random edits drawn from rng. With keepSize only
// in-place byte edits are chosen, so the length never changes. Otherwise a removal or a
// reinsertion of a copied run of up to 16 bytes can also happen. Edits stop early once the buffer
// becomes empty.
QByteArray Mutate(std::mt19937& rng, QByteArray data, bool keepSize) {
  // Gives a uniform value in [0, n-1], and 0 when n is 0 or 1, so the distribution is never built
  // over an empty range.
  auto below = [&rng](qsizetype n) {
    return n <= 1 ? 0 : std::uniform_int_distribution<qsizetype>(0, n - 1)(rng);
  };
  // below(4) yields 0 to 3, hence 1 to 4 edits.
  const int edits = 1 + static_cast<int>(below(4));
  for (int e = 0; e < edits && !data.isEmpty(); ++e) {
    const qsizetype at = below(data.size());
    // Cases 0-2 keep the size; cases 3 and the default can only be drawn when below gets 5.
    switch (below(keepSize ? 3 : 5)) {
      case 0:
        data[at] = static_cast<char>(data[at] ^ (1 << below(8)));
        break;
      case 1:
        data[at] = char(0xFF);
        break;
      case 2:
        data[at] = static_cast<char>(below(256));
        break;
      case 3:
        // QByteArray::remove clips at the end, so a run past the last byte just truncates the
        // buffer.
        data.remove(at, 1 + below(16));
        break;
      default:
        // The insertion point is drawn separately from the copied position at, so runs can be
        // duplicated anywhere; mid clips a run that passes the end.
        data.insert(below(data.size()), data.mid(at, 1 + below(16)));
        break;
    }
  }
  return data;
}

// Checked against the panel the hardware set-up accepts.
void ExpectUsablePanel(const TZYRPanel& panel, int round) {
  // The round number is streamed into every failure so the failing step of the seeded sequence can
  // be found again.
  EXPECT_TRUE(InvalidParamReason(panel.HWParam).isEmpty()) << round;
  for (const TZoneRect& z : panel.Partition.Rects) {
    EXPECT_TRUE(IsUsableZoneSize(z.Width(), z.Height())) << round;
    EXPECT_LE(z.Right, kMaxPanelWidth) << round;
    EXPECT_LE(z.Bottom, kMaxPanelHeight) << round;
  }
}

// Rounds where round % 4 is 0 keep the mutated reply as it is, so most of them fail decoding. The
// other rounds rewrap bytes 16 to 47 of the mutated reply as a fresh parameter reply, so mutated
// values reach InvalidParamReason.
TEST(ReplyFuzzSlow, DecodedParameterRecordsAreValidatedBeforeUse) {
  std::mt19937 rng(2040);
  const QByteArray sample = MakeReplyWithParams(QByteArray::fromHex("2004020101008200000000"));
  int refused = 0;
  for (int round = 0; round < kRounds; ++round) {
    QByteArray reply = Mutate(rng, sample, true);
    // Keep most replies past the checksum so the values themselves get tested.
    if (round % 4 != 0) reply = MakeReplyWithParams(reply.mid(16, 32));
    TGetHWParam command;
    // Replies that do not decode are skipped; only decoded records are checked.
    if (!command.DecodeRxData(reinterpret_cast<const uint8_t*>(reply.constData()))) continue;
    const QString why = InvalidParamReason(command.Params);
    // Refusals are counted; the final EXPECT_GT proves that mutated values really reached the
    // validator.
    if (!why.isEmpty()) {
      ++refused;
      continue;
    }
    const THWParam& p = command.Params;
    EXPECT_TRUE(p.WidthPixels() >= 16 && p.WidthPixels() <= 2040) << round;
    EXPECT_TRUE(p.HeightPixels() >= 8 && p.HeightPixels() <= 256) << round;
    EXPECT_TRUE(p.ColourMode() >= 1 && p.ColourMode() <= 3) << round;
    // Stops at the first failing round instead of repeating the same failure thousands of times.
    if (HasFailure()) break;
  }
  EXPECT_GT(refused, 0);
}

// The same over a real loopback link, fewer rounds: every exchange takes its fixed pauses.
TEST(ReplyFuzzSlow, MutatedAnswersNeverReachThePanel) {
  QTemporaryDir logDir;
  ASSERT_TRUE(SysLogOpen(logDir.path()));
  TcpResponder responder;
  QTcpSocket socket;
  TZYRPanel panel;
  panel.LinkType = 2;
  panel.IPAddr = QStringLiteral("127.0.0.1");
  panel.IPPort = responder.Port();
  panel.ReadPolls = 2;
  // The link uses this test's socket, which must stay alive until CloseLink at the end.
  PanelLink(panel).Socket = &socket;
  ASSERT_TRUE(OpenLink(panel));

  std::mt19937 rng(4080);
  const QByteArray params = MakeReplyWithParams(QByteArray::fromHex("200402"));
  const QByteArray zones =
      MakeReplyWithParams(QByteArray::fromHex("0100000802000000"
                                              "0100020802000000"
                                              "0102000202000000"));
  // next is shared between the loop and the responder's handler, so both take the mutex.
  std::mutex mutex;
  QByteArray next;
  responder.SetHandler([&](const QByteArray&, int) {
    std::lock_guard<std::mutex> lock(mutex);
    return next;
  });
  // Even rounds read parameters and odd rounds read zones. When round % 3 is 0 the mutation keeps
  // the size. When it is 1 the reply is rewrapped with a good checksum. When it is 2 the resized
  // reply is sent as it is.
  for (int round = 0; round < 300; ++round) {
    const bool zoneRead = round % 2 == 1;
    QByteArray reply = Mutate(rng, zoneRead ? zones : params, round % 3 == 0);
    if (round % 3 == 1) reply = MakeReplyWithParams(reply.mid(16, 32));  // a good checksum
    {
      std::lock_guard<std::mutex> lock(mutex);
      next = reply;
    }
    const TReadResult r = zoneRead ? ReadPartition(panel) : ReadHWParam(panel);
    // Any of the three outcomes is accepted; the real check is that the panel still holds only
    // usable values afterwards.
    EXPECT_TRUE(r == TReadResult::Taken || r == TReadResult::NoReply || r == TReadResult::Invalid);
    ExpectUsablePanel(panel, round);
    if (HasFailure()) break;
  }
  CloseLink(panel);
  SysLogClose();
}

TEST(ReplyFuzzSlow, MutatedDiscoveryDatagramsAreRecognisedByTheirMarker) {
  std::mt19937 rng(5996);
  const QByteArray marker = DiscoveryReplyMarker();
  // Two leading bytes, then the marker, then 40 filler bytes.
  const QByteArray sample = QByteArray("\x01\x02", 2) + marker + QByteArray(40, '\x7F');
  for (int round = 0; round < kRounds; ++round) {
    QByteArray datagram = Mutate(rng, sample, round % 2 == 0);
    // Every hundredth round places the marker 3 bytes before kMaxDiscoveryDatagram. The marker
    // then lies within the first kMaxDiscoveryDatagram bytes only if it is at most 3 bytes long,
    // and the next line's expectation covers both outcomes.
    if (round % 100 == 0) datagram = QByteArray(kMaxDiscoveryDatagram - 3, 'x') + marker;
    // Only the first kMaxDiscoveryDatagram bytes count toward recognition.
    const bool expected = datagram.left(kMaxDiscoveryDatagram).contains(marker);
    EXPECT_EQ(IsDiscoveryReply(datagram), expected) << round;
    // A buffer shorter than the marker can never be recognised, whatever its bytes.
    EXPECT_FALSE(IsDiscoveryReply(datagram.left(marker.size() - 1))) << round;
    if (HasFailure()) break;
  }
}

}  // namespace
