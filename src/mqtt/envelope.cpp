/*
 * Writes and reads the LVXE envelope. frame() lays out magic, version, JSON header length, header
 * and body. EncodeEnvelope signs the header with macInput (format 1) or macInput2 (format 2) when
 * a key is given. DecodeEnvelope checks in a fixed order: layout, version, header, size bound,
 * required fields, format-2 fields, target, SHA-256, HMAC, then the alert body rules. It returns
 * the first refusal with the envelope filled as far as it was read. The other functions validate
 * local times, alert colours and site names, and read key files.
 */
#include "mqtt/envelope.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QRegularExpression>

namespace {

// Only the four characters are written and compared; the terminating NUL never goes into a
// payload.
constexpr char kMagic[] = "LVXE";
// Magic (4), version (2) and header length (4): the JSON header starts at byte 10 and the body at
// 10 + header length.
constexpr int kFixedHeader = 4 + 2 + 4;
constexpr qsizetype kMaxHeader = 4096;
// Caps the bytes a key file may hold, so a wrong path to a large file is refused rather than read.
constexpr qint64 kMaxSecret = 4096;

// The HMAC covers the program (through its SHA-256), the site and the publish time, so a
// signed program can be neither altered nor replayed to another site under the same key.
QByteArray macInput(int version, const QString& site, const QString& published,
                    const QString& sha256) {
  // For format 1 with site "north", this gives "lumivox-program
  // 1\nnorth\n<published>\n<sha256>\n".
  return QStringLiteral("lumivox-program %1\n%2\n%3\n%4\n")
      .arg(version)
      .arg(site, published, sha256)
      .toUtf8();
}

QString hmacOf(const QByteArray& key, const QByteArray& input) {
  // toHex writes lower-case digits; the decoder lower-cases the received HMAC before comparing.
  return QString::fromLatin1(
      QMessageAuthenticationCode::hash(input, key, QCryptographicHash::Sha256).toHex());
}

bool sameText(const QString& a, const QString& b) {
  // Compared in full whatever differs, so the time taken tells nothing about the HMAC.
  const QByteArray x = a.toLatin1();
  const QByteArray y = b.toLatin1();
  // Only the lengths leak through the early return, and both sides are 64 hex digits when well
  // formed.
  if (x.size() != y.size()) return false;
  unsigned char diff = 0;
  for (qsizetype i = 0; i < x.size(); ++i) diff |= uchar(x[i]) ^ uchar(y[i]);
  return diff == 0;
}

// The same text goes into the header and the format-1 HMAC. The decoder keeps the received string
// rather than re-rendering the parsed time.
QString timeText(const QDateTime& t) { return t.toUTC().toString(Qt::ISODateWithMs); }

}  // namespace

QString Sha256Hex(const QByteArray& bytes) {
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

namespace {

QString kindName(TEnvelopeKind kind) {
  switch (kind) {
    case TEnvelopeKind::Alert:
      return QStringLiteral("alert");
    case TEnvelopeKind::AlertClear:
      return QStringLiteral("alert-clear");
    case TEnvelopeKind::Program:
      break;
  }
  // Program and any value outside the enum both give "program".
  return QStringLiteral("program");
}

// Format 2's HMAC: every field of the header, one a line, in a fixed order.
QByteArray macInput2(const QJsonObject& h) {
  QString text = QStringLiteral("lumivox-envelope 2\n");
  for (const char* field : {"kind", "site", "group", "published", "size", "sha256", "at",
                            "at_local", "until", "colour"}) {
    // An absent field still adds "field=" with an empty value, so leaving a field out cannot go
    // unnoticed. The hmac field is not in the list, so it never covers itself.
    const QJsonValue v = h.value(QLatin1String(field));
    // Numbers are printed as integers: size 1234.0 becomes "1234" on both sides.
    text += QLatin1String(field) + QLatin1Char('=') +
            (v.isDouble() ? QString::number(qint64(v.toDouble())) : v.toString()) +
            QLatin1Char('\n');
  }
  return text.toUtf8();
}

QByteArray frame(int version, const QJsonObject& header, const QByteArray& body) {
  const QByteArray json = QJsonDocument(header).toJson(QJsonDocument::Compact);
  QByteArray out;
  out.reserve(kFixedHeader + json.size() + body.size());
  out.append(kMagic, 4);
  // The version and length are little-endian: version 2 gives bytes 02 00, and a 300-byte header
  // gives 2C 01 00 00.
  out.append(char(version & 0xFF)).append(char(version >> 8));
  const quint32 n = quint32(json.size());
  for (int i = 0; i < 4; ++i) out.append(char((n >> (8 * i)) & 0xFF));
  out.append(json);
  out.append(body);
  return out;
}

// A time an envelope names beside its publish time: not long before it, not far after it.
constexpr qint64 kEarliestBeforePublishSecs = 24 * 3600;
constexpr qint64 kLatestAfterPublishDays = 366;

QString timeBoundProblem(const QString& what, const QDateTime& t, const QDateTime& published) {
  // With a publish time of noon, a time before noon of the previous day is refused, as is one more
  // than 366 days later. An empty result means in bounds.
  if (t < published.addSecs(-kEarliestBeforePublishSecs))
    return QStringLiteral("%1 %2 is long before the publish time %3")
        .arg(what, timeText(t), timeText(published));
  if (t > published.addDays(kLatestAfterPublishDays))
    return QStringLiteral("%1 %2 is more than a year after the publish time %3")
        .arg(what, timeText(t), timeText(published));
  return {};
}

}  // namespace

QByteArray EncodeEnvelope(const QByteArray& program, const QString& site,
                          const QDateTime& published, const QByteArray& key) {
  TEnvelopeFields fields;
  fields.site = site;
  fields.published = published;
  return EncodeEnvelope(program, fields, key);
}

QByteArray EncodeEnvelope(const QByteArray& body, const TEnvelopeFields& fields,
                          const QByteArray& key) {
  const QString sha = Sha256Hex(body);
  const QString when = timeText(fields.published);
  // Only kind, group, at and at_local choose format 2; until and colour are written only in format
  // 2.
  const bool extended = fields.kind != TEnvelopeKind::Program || !fields.group.isEmpty() ||
                        fields.at.isValid() || !fields.atLocal.isEmpty();
  if (!extended) {
    QJsonObject header{
        {"site", fields.site}, {"published", when}, {"size", double(body.size())}, {"sha256", sha}};
    if (!key.isEmpty())
      header["hmac"] = hmacOf(key, macInput(kEnvelopeVersion, fields.site, when, sha));
    return frame(kEnvelopeVersion, header, body);
  }
  QJsonObject header{{"kind", kindName(fields.kind)},
                     {"published", when},
                     {"size", double(body.size())},
                     {"sha256", sha}};
  // A group envelope carries no site; the decoder refuses one that has both or neither.
  if (!fields.group.isEmpty())
    header["group"] = fields.group;
  else
    header["site"] = fields.site;
  if (fields.at.isValid()) header["at"] = timeText(fields.at);
  if (!fields.atLocal.isEmpty()) header["at_local"] = fields.atLocal;
  if (fields.until.isValid()) header["until"] = timeText(fields.until);
  if (!fields.colour.isEmpty()) header["colour"] = fields.colour;
  // The HMAC is computed before "hmac" is added, matching the decoder, which hashes the same
  // fields.
  if (!key.isEmpty()) header["hmac"] = hmacOf(key, macInput2(header));
  return frame(kEnvelopeVersionExtended, header, body);
}

TEnvelopeCheck DecodeEnvelope(const QByteArray& payload, const QString& site, const QByteArray& key,
                              qint64 maxProgramBytes) {
  // With no groups, every group envelope is refused.
  return DecodeEnvelope(payload, site, {}, key, maxProgramBytes);
}

TEnvelopeCheck DecodeEnvelope(const QByteArray& payload, const QString& site,
                              const QStringList& groups, const QByteArray& key,
                              qint64 maxProgramBytes) {
  TEnvelopeCheck r;
  // Each refusal returns a copy of r, with the fields read so far.
  auto refuse = [&](const QString& reason) {
    r.ok = false;
    r.reason = reason;
    return r;
  };
  // The length check comes first so that bytes 4..9 can be read.
  if (payload.size() < kFixedHeader || !payload.startsWith(kMagic))
    return refuse(QStringLiteral("not a program envelope"));
  const int version = uchar(payload[4]) | (uchar(payload[5]) << 8);
  r.envelope.version = version;
  if (version != kEnvelopeVersion && version != kEnvelopeVersionExtended) {
    return refuse(
        QStringLiteral("envelope format %1 is not supported (this agent reads %2)")
            .arg(version)
            .arg(QStringLiteral("%1 and %2").arg(kEnvelopeVersion).arg(kEnvelopeVersionExtended)));
  }
  quint32 headerSize = 0;
  for (int i = 0; i < 4; ++i) headerSize |= quint32(uchar(payload[6 + i])) << (8 * i);
  // The subtraction cannot go negative after the check above. A header length beyond the payload
  // or above 4096 is refused before parsing.
  if (headerSize > kMaxHeader || headerSize > quint32(payload.size() - kFixedHeader))
    return refuse(QStringLiteral("the envelope header is damaged"));
  QJsonParseError parseError{};
  const QJsonDocument doc =
      QJsonDocument::fromJson(payload.mid(kFixedHeader, headerSize), &parseError);
  if (parseError.error != QJsonParseError::NoError || !doc.isObject())
    return refuse(QStringLiteral("the envelope header is damaged"));
  const QJsonObject h = doc.object();
  TProgramEnvelope& e = r.envelope;
  e.site = h.value("site").toString();
  const QString when = h.value("published").toString();
  e.published = QDateTime::fromString(when, Qt::ISODateWithMs);
  e.sha256 = h.value("sha256").toString();
  e.hmac = h.value("hmac").toString();
  // A missing size reads as -1 and is refused below.
  const double size = h.value("size").toDouble(-1);
  const qint64 bodySize = payload.size() - kFixedHeader - qint64(headerSize);
  // The size bound is checked before the damage checks, so an oversized envelope gets this reason.
  // The MiB figure is integer division: the default prints 64.
  if (size > double(maxProgramBytes) || bodySize > maxProgramBytes) {
    return refuse(
        QStringLiteral("the program is larger than %1 MiB").arg(maxProgramBytes / (1024 * 1024)));
  }
  // 64 is the length of a SHA-256 in hex.
  if (size < 0 || qint64(size) != bodySize || !e.published.isValid() || e.sha256.size() != 64) {
    return refuse(QStringLiteral("the envelope is damaged (size, time or SHA-256 missing)"));
  }
  if (version == kEnvelopeVersionExtended) {
    // A missing kind reads as "" and is refused as unknown, so format 2 always names its kind.
    const QString kind = h.value("kind").toString();
    if (kind == QLatin1String("alert"))
      e.kind = TEnvelopeKind::Alert;
    else if (kind == QLatin1String("alert-clear"))
      e.kind = TEnvelopeKind::AlertClear;
    else if (kind != QLatin1String("program"))
      return refuse(QStringLiteral("the envelope is of an unknown kind \"%1\"").arg(kind.left(40)));
    e.group = h.value("group").toString();
    if (h.contains("group") == h.contains("site"))
      return refuse(QStringLiteral("the envelope names neither one site nor one group"));
    if (h.contains("group")) {
      // A name with wildcards or levels would match more than the group it claims.
      if (!IsValidSiteName(e.group))
        return refuse(QStringLiteral("\"%1\" is not a group name").arg(e.group.left(70)));
      // The group must match one of the agent's groups exactly.
      if (!groups.contains(e.group))
        return refuse(QStringLiteral("the program was published for group \"%1\", which this "
                                     "site is not in")
                          .arg(e.group));
    }
    if (h.contains("at")) {
      e.at = QDateTime::fromString(h.value("at").toString(), Qt::ISODateWithMs);
      if (!e.at.isValid())
        return refuse(QStringLiteral("the switch-over time \"%1\" is not a time")
                          .arg(h.value("at").toString().left(40)));
      if (const QString p =
              timeBoundProblem(QStringLiteral("the switch-over time"), e.at, e.published);
          !p.isEmpty())
        return refuse(p);
    }
    if (h.contains("at_local")) {
      e.atLocal = h.value("at_local").toString();
      if (!IsValidLocalTime(e.atLocal))
        return refuse(QStringLiteral("the local switch-over time \"%1\" is not HH:MM")
                          .arg(e.atLocal.left(40)));
      // Because "at" is parsed first, an envelope with both times is refused here.
      if (e.at.isValid())
        return refuse(QStringLiteral("the envelope has both a switch-over time and a local one"));
    }
    if (h.contains("until")) {
      e.until = QDateTime::fromString(h.value("until").toString(), Qt::ISODateWithMs);
      if (!e.until.isValid())
        return refuse(QStringLiteral("the alert's end \"%1\" is not a time")
                          .arg(h.value("until").toString().left(40)));
      // The end must lie strictly after the publish time.
      if (e.until <= e.published)
        return refuse(QStringLiteral("the alert ended (%1) before it was published (%2)")
                          .arg(timeText(e.until), timeText(e.published)));
      if (const QString p =
              timeBoundProblem(QStringLiteral("the alert's end"), e.until, e.published);
          !p.isEmpty())
        return refuse(p);
    }
    e.colour = h.value("colour").toString();
    if (e.kind == TEnvelopeKind::Alert) {
      if (!e.colour.isEmpty() && !IsAlertColour(e.colour))
        return refuse(QStringLiteral("the alert's colour \"%1\" is not red, green or yellow")
                          .arg(e.colour.left(40)));
      // Alerts show at once; an alert-clear may still carry a switch-over time.
      if (e.at.isValid() || !e.atLocal.isEmpty())
        return refuse(QStringLiteral("an alert cannot wait for a switch-over time"));
    }
  } else if (e.site != site) {
    return refuse(QStringLiteral("the program was published for site \"%1\"").arg(e.site));
  }
  // A format-2 group envelope has already been matched against groups; a site envelope must still
  // name this site.
  if (version == kEnvelopeVersionExtended && e.group.isEmpty() && e.site != site)
    return refuse(QStringLiteral("the program was published for site \"%1\"").arg(e.site));
  // Its length equals the header's size, checked above.
  e.program = payload.mid(kFixedHeader + qsizetype(headerSize));
  if (!sameText(Sha256Hex(e.program), e.sha256)) {
    // Cleared so that a caller never gets damaged bytes.
    e.program.clear();
    return refuse(QStringLiteral("the program does not match its SHA-256 (damaged on the way)"));
  }
  if (!key.isEmpty()) {
    if (e.hmac.isEmpty()) return refuse(QStringLiteral("the program carries no HMAC"));
    const QByteArray input = version == kEnvelopeVersionExtended
                                 ? macInput2(h)
                                 : macInput(version, e.site, when, e.sha256);
    if (!sameText(hmacOf(key, input), e.hmac.toLower()))
      return refuse(QStringLiteral("the program's HMAC is wrong (another key, or altered)"));
  }
  if (e.kind == TEnvelopeKind::Alert) {
    // The length is counted in QString code units after trimming.
    const QString text = e.AlertText().trimmed();
    if (text.isEmpty()) return refuse(QStringLiteral("the alert has no text"));
    if (text.size() > kMaxAlertChars)
      return refuse(
          QStringLiteral("the alert's text is longer than %1 characters").arg(kMaxAlertChars));
  } else if (e.kind == TEnvelopeKind::AlertClear && !e.program.isEmpty()) {
    return refuse(QStringLiteral("the end of an alert carries a body"));
  }
  r.ok = true;
  return r;
}

bool IsValidLocalTime(const QString& text) {
  // "23:59" passes; "24:00" and "7:30" are refused.
  static const QRegularExpression hhmm(QStringLiteral("^([01][0-9]|2[0-3]):[0-5][0-9]$"));
  return hhmm.match(text).hasMatch();
}

bool IsAlertColour(const QString& colour) {
  return colour == QLatin1String("red") || colour == QLatin1String("green") ||
         colour == QLatin1String("yellow");
}

bool ReadSecretFile(const QString& path, QByteArray& secret, QString& error) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    error = QStringLiteral("cannot read %1: %2").arg(path, f.errorString());
    return false;
  }
  // The size is checked before reading, so a file over 4096 bytes is refused rather than cut
  // short.
  if (f.size() > kMaxSecret) {
    error = QStringLiteral("%1 is larger than %2 bytes").arg(path).arg(kMaxSecret);
    return false;
  }
  secret = f.read(kMaxSecret + 1);
  // One line end is dropped: "key\r\n" becomes "key", but "key\n\n" keeps one "\n".
  if (secret.endsWith('\n')) secret.chop(1);
  if (secret.endsWith('\r')) secret.chop(1);
  if (secret.isEmpty()) {
    error = QStringLiteral("%1 is empty").arg(path);
    return false;
  }
  return true;
}

bool IsValidSiteName(const QString& site) {
  static const QRegularExpression valid(
      QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_][A-Za-z0-9_.-]{0,63}")));
  return valid.match(site).hasMatch();
}
