// The program envelope that travels on lumivox/SITE/program: a small binary frame around the
// program file's bytes with their SHA-256, the site, the publish time and an optional
// HMAC-SHA256, so a site agent can tell a whole, current and (with a key) genuine program from
// anything else on the topic.
//
// Layout: "LVXE", format version (u16 LE), header length (u32 LE), header (UTF-8 JSON object:
// site, published, size, sha256, hmac), then exactly `size` program bytes.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

constexpr int kEnvelopeVersion = 1;
// Programs above this size are refused by the publisher and the agent alike.
constexpr qint64 kDefaultMaxProgramBytes = qint64(64) * 1024 * 1024;

struct TProgramEnvelope {
  int version = kEnvelopeVersion;
  QString site;
  QDateTime published;  // UTC
  QString sha256;       // lower-case hex of the program bytes
  QString hmac;         // lower-case hex, empty when the publisher had no key
  QByteArray program;
};

QString Sha256Hex(const QByteArray& bytes);

// Builds the payload; `key` empty: no HMAC.
QByteArray EncodeEnvelope(const QByteArray& program, const QString& site,
                          const QDateTime& published, const QByteArray& key);

struct TEnvelopeCheck {
  bool ok = false;
  QString reason;             // a sentence for the status and the log when refused
  TProgramEnvelope envelope;  // filled as far as it could be read (sha256 when known)
};

// Checks everything short of loading the program: layout, version, size bound, site, SHA-256
// and, when `key` is set, the HMAC (a program without one is refused).
TEnvelopeCheck DecodeEnvelope(const QByteArray& payload, const QString& site, const QByteArray& key,
                              qint64 maxProgramBytes = kDefaultMaxProgramBytes);

// Reads a password or key from a file: at most 4 KiB, one trailing line end dropped; false with
// `error` set (the error never holds the secret).
bool ReadSecretFile(const QString& path, QByteArray& secret, QString& error);

// True when `site` is fit for a topic level and a file name: letters, digits, '-', '_', '.'.
bool IsValidSiteName(const QString& site);
