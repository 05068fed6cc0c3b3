#include "mqtt/envelope.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QRegularExpression>

namespace {

constexpr char kMagic[] = "LVXE";
constexpr int kFixedHeader = 4 + 2 + 4;
constexpr qsizetype kMaxHeader = 4096;
constexpr qint64 kMaxSecret = 4096;

// The HMAC covers the program (through its SHA-256), the site and the publish time, so a
// signed program can be neither altered nor replayed to another site under the same key.
QByteArray macInput(int version, const QString& site, const QString& published,
                    const QString& sha256) {
  return QStringLiteral("lumivox-program %1\n%2\n%3\n%4\n")
      .arg(version)
      .arg(site, published, sha256)
      .toUtf8();
}

QString hmacOf(const QByteArray& key, const QByteArray& input) {
  return QString::fromLatin1(
      QMessageAuthenticationCode::hash(input, key, QCryptographicHash::Sha256).toHex());
}

bool sameText(const QString& a, const QString& b) {
  // Compared in full whatever differs, so the time taken tells nothing about the HMAC.
  const QByteArray x = a.toLatin1();
  const QByteArray y = b.toLatin1();
  if (x.size() != y.size()) return false;
  unsigned char diff = 0;
  for (qsizetype i = 0; i < x.size(); ++i) diff |= uchar(x[i]) ^ uchar(y[i]);
  return diff == 0;
}

QString timeText(const QDateTime& t) { return t.toUTC().toString(Qt::ISODateWithMs); }

}  // namespace

QString Sha256Hex(const QByteArray& bytes) {
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QByteArray EncodeEnvelope(const QByteArray& program, const QString& site,
                          const QDateTime& published, const QByteArray& key) {
  const QString sha = Sha256Hex(program);
  const QString when = timeText(published);
  QJsonObject header{
      {"site", site}, {"published", when}, {"size", double(program.size())}, {"sha256", sha}};
  if (!key.isEmpty()) header["hmac"] = hmacOf(key, macInput(kEnvelopeVersion, site, when, sha));
  const QByteArray json = QJsonDocument(header).toJson(QJsonDocument::Compact);
  QByteArray out;
  out.reserve(kFixedHeader + json.size() + program.size());
  out.append(kMagic, 4);
  out.append(char(kEnvelopeVersion & 0xFF)).append(char(kEnvelopeVersion >> 8));
  const quint32 n = quint32(json.size());
  for (int i = 0; i < 4; ++i) out.append(char((n >> (8 * i)) & 0xFF));
  out.append(json);
  out.append(program);
  return out;
}

TEnvelopeCheck DecodeEnvelope(const QByteArray& payload, const QString& site, const QByteArray& key,
                              qint64 maxProgramBytes) {
  TEnvelopeCheck r;
  auto refuse = [&](const QString& reason) {
    r.ok = false;
    r.reason = reason;
    return r;
  };
  if (payload.size() < kFixedHeader || !payload.startsWith(kMagic))
    return refuse(QStringLiteral("not a program envelope"));
  const int version = uchar(payload[4]) | (uchar(payload[5]) << 8);
  r.envelope.version = version;
  if (version != kEnvelopeVersion) {
    return refuse(QStringLiteral("envelope format %1 is not supported (this agent reads %2)")
                      .arg(version)
                      .arg(kEnvelopeVersion));
  }
  quint32 headerSize = 0;
  for (int i = 0; i < 4; ++i) headerSize |= quint32(uchar(payload[6 + i])) << (8 * i);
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
  const double size = h.value("size").toDouble(-1);
  const qint64 bodySize = payload.size() - kFixedHeader - qint64(headerSize);
  if (size > double(maxProgramBytes) || bodySize > maxProgramBytes) {
    return refuse(
        QStringLiteral("the program is larger than %1 MiB").arg(maxProgramBytes / (1024 * 1024)));
  }
  if (size < 0 || qint64(size) != bodySize || !e.published.isValid() || e.sha256.size() != 64) {
    return refuse(QStringLiteral("the envelope is damaged (size, time or SHA-256 missing)"));
  }
  if (e.site != site)
    return refuse(QStringLiteral("the program was published for site \"%1\"").arg(e.site));
  e.program = payload.mid(kFixedHeader + qsizetype(headerSize));
  if (!sameText(Sha256Hex(e.program), e.sha256)) {
    e.program.clear();
    return refuse(QStringLiteral("the program does not match its SHA-256 (damaged on the way)"));
  }
  if (!key.isEmpty()) {
    if (e.hmac.isEmpty()) return refuse(QStringLiteral("the program carries no HMAC"));
    if (!sameText(hmacOf(key, macInput(version, e.site, when, e.sha256)), e.hmac.toLower()))
      return refuse(QStringLiteral("the program's HMAC is wrong (another key, or altered)"));
  }
  r.ok = true;
  return r;
}

bool ReadSecretFile(const QString& path, QByteArray& secret, QString& error) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    error = QStringLiteral("cannot read %1: %2").arg(path, f.errorString());
    return false;
  }
  if (f.size() > kMaxSecret) {
    error = QStringLiteral("%1 is larger than %2 bytes").arg(path).arg(kMaxSecret);
    return false;
  }
  secret = f.read(kMaxSecret + 1);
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
