// The program envelope and the status record, without a broker.
#include "mqtt/envelope.h"

#include <gtest/gtest.h>

#include "mqtt/mqtt_client.h"
#include "mqtt/site_status.h"

namespace {

// A fixed key and a fixed UTC publish time keep every encoded payload the same from run to run, so
// the tests can find and edit header text by its content.
const QByteArray kKey("site key");
const QDateTime kWhen(QDate(2026, 5, 4), QTime(3, 2, 1), Qt::UTC);

TEST(Envelope, RoundTripKeepsBytesTimeAndHash) {
  // The explicit length of 20 keeps the embedded zero byte and everything after it, so the round
  // trip must treat the program as raw bytes rather than as a C string.
  const QByteArray program("\x01\x00ZYR PANEL and more", 20);
  // The empty key runs the unsigned path and kKey the signed one; the last check in the loop
  // expects an HMAC exactly when a key was used.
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
  // Changing the last byte alters the program body but leaves the header intact, and this case
  // expects it to be reported as a SHA-256 mismatch.
  flipped[flipped.size() - 1] = 'q';
  QByteArray newer = plain;
  // The expected reason shows that byte 4 carries the format number, so writing 3 there must be
  // refused as an unsupported format.
  newer[4] = 3;
  QByteArray hugeHeader = plain;
  // As the case label says, byte 9 belongs to the header length, and a large value there makes the
  // stated header run past the payload's end.
  hugeHeader[9] = char(0x7f);
  struct Case {
    const char* what;
    QByteArray payload;
    QByteArray key;
    qint64 limit;
    const char* reason;
  } cases[] = {
      {"not an envelope", "hello", {}, kDefaultMaxProgramBytes, "not a program envelope"},
      {"newer format", newer, {}, kDefaultMaxProgramBytes, "format 3 is not supported"},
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
  // Every case decodes for site "shop-1"; the limit is passed so that the last case can set 999
  // against the 1000-byte program.
  for (const Case& c : cases) {
    const TEnvelopeCheck r = DecodeEnvelope(c.payload, "shop-1", c.key, c.limit);
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_TRUE(r.reason.contains(c.reason)) << c.what << ": " << r.reason.toStdString();
  }
  // A signed time cannot be moved: the HMAC covers it.
  QByteArray moved = signedPayload;
  // The publish time is stored as readable text, and rewriting its fourth character turns
  // "2026-05-04" into "2027-05-04" without changing the payload's length.
  const int at = moved.indexOf("2026-05-04");
  moved[at + 3] = '7';
  EXPECT_TRUE(DecodeEnvelope(moved, "shop-1", kKey).reason.contains("HMAC is wrong"));
}

// Groups, switch-over times and alerts: every new field is checked, and the HMAC covers it.
TEST(EnvelopeExtended, GroupsTimesAndAlertsRoundTripSigned) {
  const QByteArray program(300, 'g');
  // Giving a group and a switch-over time makes the encoder write format 2, which the version
  // check below confirms.
  TEnvelopeFields fields;
  fields.group = "shops";
  fields.published = kWhen;
  // One hour after publishing, so the at field reads 04:02:01 on 4 May, which is the text the
  // tamper loop searches for.
  fields.at = kWhen.addSecs(3600);
  const QStringList groups{"shops", "north"};
  const TEnvelopeCheck c =
      DecodeEnvelope(EncodeEnvelope(program, fields, kKey), "shop-1", groups, kKey);
  ASSERT_TRUE(c.ok) << c.reason.toStdString();
  EXPECT_EQ(c.envelope.version, 2);
  EXPECT_EQ(c.envelope.group, "shops");
  EXPECT_EQ(c.envelope.at, fields.at);
  EXPECT_EQ(c.envelope.program, program);

  TEnvelopeFields alert;
  alert.kind = TEnvelopeKind::Alert;
  alert.site = "shop-1";
  alert.published = kWhen;
  // Ten minutes after publishing, which gives the until time of 03:12:01 that the tamper loop
  // edits.
  alert.until = kWhen.addSecs(600);
  alert.colour = "red";
  const TEnvelopeCheck a = DecodeEnvelope(EncodeEnvelope("Leave by the east door", alert, kKey),
                                          "shop-1", QStringList{}, kKey);
  ASSERT_TRUE(a.ok) << a.reason.toStdString();
  EXPECT_EQ(a.envelope.kind, TEnvelopeKind::Alert);
  EXPECT_EQ(a.envelope.AlertText(), "Leave by the east door");
  EXPECT_EQ(a.envelope.until, alert.until);
  EXPECT_EQ(a.envelope.colour, "red");

  // A plain site program is still written in format 1, byte for byte as before.
  TEnvelopeFields plain;
  plain.site = "shop-1";
  plain.published = kWhen;
  // With no group, switch-over time or alert fields set, the fields overload must produce the same
  // bytes as the older site-and-time overload.
  EXPECT_EQ(EncodeEnvelope(program, plain, kKey), EncodeEnvelope(program, "shop-1", kWhen, kKey));

  // Moving any signed field breaks the HMAC: the switch-over time, the alert's end.
  for (const auto& [payload, from, to] :
       {std::tuple{EncodeEnvelope(program, fields, kKey), QByteArray("04T04:02"),
                   QByteArray("05T04:02")},
        std::tuple{EncodeEnvelope("Leave", alert, kKey), QByteArray("04T03:12"),
                   QByteArray("09T03:12")}}) {
    QByteArray moved = payload;
    const int at = moved.indexOf(from);
    ASSERT_GE(at, 0) << from.toStdString();
    // The replacement has the same length as the text it replaces, so only the date moves, and the
    // refusal has to come from the HMAC check rather than from parsing.
    moved.replace(at, to.size(), to);
    EXPECT_TRUE(DecodeEnvelope(moved, "shop-1", groups, kKey).reason.contains("HMAC is wrong"))
        << from.toStdString();
  }
}

TEST(EnvelopeExtended, RefusesHostileNewFields) {
  // Each case starts from a valid group program published at kWhen and changes one field, so the
  // expected reason points to that field alone.
  auto make = [](auto change) {
    TEnvelopeFields s;
    s.group = "shops";
    s.published = kWhen;
    change(s);
    return s;
  };
  struct Case {
    const char* what;
    TEnvelopeFields fields;
    QByteArray body;
    const char* reason;
  } cases[] = {
      {"time far in the past", make([](TEnvelopeFields& s) { s.at = kWhen.addDays(-30); }), "p",
       "long before the publish time"},
      {"time far in the future", make([](TEnvelopeFields& s) { s.at = kWhen.addDays(400); }), "p",
       "more than a year after"},
      {"local time not HH:MM", make([](TEnvelopeFields& s) { s.atLocal = "25:00"; }), "p",
       "is not HH:MM"},
      {"group with wildcards", make([](TEnvelopeFields& s) { s.group = "shops/#"; }), "p",
       "is not a group name"},
      {"group with a plus", make([](TEnvelopeFields& s) { s.group = "+"; }), "p",
       "is not a group name"},
      {"unknown group", make([](TEnvelopeFields& s) { s.group = "south"; }), "p",
       "which this site is not in"},
      {"alert without text", make([](TEnvelopeFields& s) { s.kind = TEnvelopeKind::Alert; }), "  ",
       "the alert has no text"},
      {"alert too long", make([](TEnvelopeFields& s) { s.kind = TEnvelopeKind::Alert; }),
       QByteArray(kMaxAlertChars + 1, 'x'), "longer than"},
      {"alert ended before published", make([](TEnvelopeFields& s) {
         // A body of only spaces in the case above must count as no text, so alert text is judged
         // after surrounding whitespace is set aside.
         s.kind = TEnvelopeKind::Alert;
         s.until = kWhen.addSecs(-60);
       }),
       "Fire", "before it was published"},
      {"alert ends in two years", make([](TEnvelopeFields& s) {
         s.kind = TEnvelopeKind::Alert;
         s.until = kWhen.addDays(730);
       }),
       "Fire", "more than a year after"},
      {"alert in blue", make([](TEnvelopeFields& s) {
         s.kind = TEnvelopeKind::Alert;
         s.colour = "blue";
       }),
       "Fire", "not red, green or yellow"},
      {"end of an alert with a body",
       make([](TEnvelopeFields& s) { s.kind = TEnvelopeKind::AlertClear; }), "x", "carries a body"},
  };
  for (const Case& c : cases) {
    const TEnvelopeCheck r =
        DecodeEnvelope(EncodeEnvelope(c.body, c.fields, kKey), "shop-1", {"shops"}, kKey);
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_TRUE(r.reason.contains(c.reason)) << c.what << ": " << r.reason.toStdString();
  }
  // A format 2 header that names no target, or both, is refused.
  TEnvelopeFields none;
  none.published = kWhen;
  // This header has neither a site nor a group, and the expected refusal quotes an empty site
  // name.
  none.at = kWhen;
  const QString noTarget =
      DecodeEnvelope(EncodeEnvelope("p", none, {}), "shop-1", QStringList{}, QByteArray{}).reason;
  EXPECT_TRUE(noTarget.contains(R"(published for site "")")) << noTarget.toStdString();
}

TEST(SiteNames, OnlyWhatFitsATopicLevelAndAFileName) {
  for (const char* good : {"shop-1", "Station_7", "a.b"}) EXPECT_TRUE(IsValidSiteName(good));
  // Each name would break a topic level or a file name: it is empty, has a slash, is an MQTT
  // wildcard, starts with a dot, or holds a space or a newline.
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
  // With no port the address gets 1883; an IPv6 address needs brackets to carry a port, while a
  // bare "::1" is taken whole as the host.
  for (const Case& c : cases) {
    QString host, error;
    int port = 0;
    EXPECT_EQ(ParseBrokerAddress(c.text, host, port, error), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(host, c.host) << c.text;
      EXPECT_EQ(port, c.port) << c.text;
    } else {
      // On failure only the error text is checked; the test does not look at host or port.
      EXPECT_FALSE(error.isEmpty()) << c.text;
    }
  }
}

TEST(SiteStatusJson, RoundTripAndRefusal) {
  TSiteStatus s;
  s.site = "shop-1";
  // 64 characters matches the length of a SHA-256 written in hex.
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
  p.startedAt = kWhen.addSecs(1);
  p.doneAt = kWhen.addSecs(2);
  p.offlineSince = kWhen.addSecs(3);
  p.previews = 2;
  s.panels = {p};
  s.topic = "lumivox/group/shops/program";
  s.groups = {"shops", "north"};
  s.scheduledSha256 = QString(64, 'c');
  s.scheduledFor = kWhen.addSecs(3600);
  s.scheduledPublished = kWhen;
  s.scheduledTopic = s.topic;
  s.alert.text = "Fire drill";
  s.alert.topic = "lumivox/shop-1/alert";
  s.alert.published = kWhen;
  s.alert.since = kWhen;
  s.alertNewest = kWhen;
  TSiteStatus back;
  // Comparing the two JSON texts covers every field, including the schedule and alert blocks,
  // without listing them one by one.
  ASSERT_TRUE(TSiteStatus::FromJson(s.ToJson(), back));
  EXPECT_EQ(back.ToJson(), s.ToJson());
  // With one panel whose result is "failed", the site must report failing and not pending.
  EXPECT_TRUE(back.Failing());
  EXPECT_FALSE(back.Pending());
  // The status line gives site, panel name, link, result, pages and seconds, with 1.5 seconds
  // printed to two places as "1.50".
  EXPECT_EQ(StatusLine("shop-1", back.panels[0]), "shop-1 DOOR 127.0.0.1:5999 failed 2 1.50");
  // Empty text, a JSON array, a site that is not a string and a site field with nothing else must
  // all be rejected.
  for (const char* bad : {"", "[]", "{\"site\":1}", "{\"site\":\"x\"}"})
    EXPECT_FALSE(TSiteStatus::FromJson(bad, back)) << bad;
}

}  // namespace
