// The program envelope and the status record, without a broker.
#include "mqtt/envelope.h"

#include <gtest/gtest.h>

#include "mqtt/mqtt_client.h"
#include "mqtt/site_status.h"

namespace {

const QByteArray kKey("site key");
const QDateTime kWhen(QDate(2026, 5, 4), QTime(3, 2, 1), Qt::UTC);

TEST(Envelope, RoundTripKeepsBytesTimeAndHash) {
  const QByteArray program("\x01\x00ZYR PANEL and more", 20);
  for (const QByteArray& key : {QByteArray(), kKey}) {
    const TEnvelopeCheck c =
        DecodeEnvelope(EncodeEnvelope(program, "shop-1", kWhen, key), "shop-1", key);
    ASSERT_TRUE(c.ok) << c.reason.toStdString();
    EXPECT_EQ(c.envelope.program, program);
    EXPECT_EQ(c.envelope.published, kWhen);
    EXPECT_EQ(c.envelope.sha256, Sha256Hex(program));
    EXPECT_EQ(c.envelope.hmac.isEmpty(), key.isEmpty());
  }
}

TEST(Envelope, RefusesWhatIsNotWholeCurrentAndGenuine) {
  const QByteArray program(1000, 'p');
  const QByteArray signedPayload = EncodeEnvelope(program, "shop-1", kWhen, kKey);
  const QByteArray plain = EncodeEnvelope(program, "shop-1", kWhen, {});
  QByteArray flipped = signedPayload;
  flipped[flipped.size() - 1] = 'q';
  QByteArray newer = plain;
  newer[4] = 2;
  QByteArray hugeHeader = plain;
  hugeHeader[9] = char(0x7f);
  struct Case {
    const char* what;
    QByteArray payload;
    QByteArray key;
    qint64 limit;
    const char* reason;
  } cases[] = {
      {"not an envelope", "hello", {}, kDefaultMaxProgramBytes, "not a program envelope"},
      {"newer format", newer, {}, kDefaultMaxProgramBytes, "format 2 is not supported"},
      {"header length past the end", hugeHeader, {}, kDefaultMaxProgramBytes, "header is damaged"},
      {"cut short", plain.left(plain.size() - 10), {}, kDefaultMaxProgramBytes, "damaged"},
      {"byte changed", flipped, kKey, kDefaultMaxProgramBytes, "does not match its SHA-256"},
      {"other site", EncodeEnvelope(program, "shop-2", kWhen, kKey), kKey, kDefaultMaxProgramBytes,
       "published for site \"shop-2\""},
      {"no HMAC", plain, kKey, kDefaultMaxProgramBytes, "carries no HMAC"},
      {"other key", EncodeEnvelope(program, "shop-1", kWhen, "other"), kKey,
       kDefaultMaxProgramBytes, "HMAC is wrong"},
      {"too large", plain, {}, 999, "larger than"},
  };
  for (const Case& c : cases) {
    const TEnvelopeCheck r = DecodeEnvelope(c.payload, "shop-1", c.key, c.limit);
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_TRUE(r.reason.contains(c.reason)) << c.what << ": " << r.reason.toStdString();
  }
  // A signed time cannot be moved: the HMAC covers it.
  QByteArray moved = signedPayload;
  const int at = moved.indexOf("2026-05-04");
  moved[at + 3] = '7';
  EXPECT_TRUE(DecodeEnvelope(moved, "shop-1", kKey).reason.contains("HMAC is wrong"));
}

TEST(SiteNames, OnlyWhatFitsATopicLevelAndAFileName) {
  for (const char* good : {"shop-1", "Station_7", "a.b"}) EXPECT_TRUE(IsValidSiteName(good));
  for (const char* bad : {"", "a/b", "+", "#", "..x", ".hidden", "a b", "x\n"})
    EXPECT_FALSE(IsValidSiteName(bad)) << bad;
}

TEST(BrokerAddress, HostPortAndBracketedIpv6) {
  struct Case {
    const char* text;
    bool ok;
    const char* host;
    int port;
  } cases[] = {{"broker.example", true, "broker.example", 1883},
               {"127.0.0.1:1884", true, "127.0.0.1", 1884},
               {"[::1]:8883", true, "::1", 8883},
               {"::1", true, "::1", 1883},
               {"host:0", false, "", 0},
               {"host:x", false, "", 0},
               {":1883", false, "", 0},
               {"[::1", false, "", 0}};
  for (const Case& c : cases) {
    QString host, error;
    int port = 0;
    EXPECT_EQ(ParseBrokerAddress(c.text, host, port, error), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(host, c.host) << c.text;
      EXPECT_EQ(port, c.port) << c.text;
    } else {
      EXPECT_FALSE(error.isEmpty()) << c.text;
    }
  }
}

TEST(SiteStatusJson, RoundTripAndRefusal) {
  TSiteStatus s;
  s.site = "shop-1";
  s.sha256 = QString(64, 'a');
  s.published = kWhen;
  s.refusedSha256 = QString(64, 'b');
  s.refusedReason = "the program's HMAC is wrong";
  TPanelStatus p;
  p.name = "DOOR";
  p.link = "127.0.0.1:5999";
  p.result = "failed";
  p.pages = 2;
  p.seconds = 1.5;
  p.reason = "Cannot connect control card";
  p.attempts = 3;
  p.nextRetry = kWhen.addSecs(40);
  s.panels = {p};
  TSiteStatus back;
  ASSERT_TRUE(TSiteStatus::FromJson(s.ToJson(), back));
  EXPECT_EQ(back.ToJson(), s.ToJson());
  EXPECT_TRUE(back.Failing());
  EXPECT_FALSE(back.Pending());
  EXPECT_EQ(StatusLine("shop-1", back.panels[0]), "shop-1 DOOR 127.0.0.1:5999 failed 2 1.50");
  for (const char* bad : {"", "[]", "{\"site\":1}", "{\"site\":\"x\"}"})
    EXPECT_FALSE(TSiteStatus::FromJson(bad, back)) << bad;
}

}  // namespace
