// The program envelope that travels on lumivox/SITE/program: a small binary frame around the
// program file's bytes with their SHA-256, the site, the publish time and an optional
// HMAC-SHA256, so a site agent can tell a whole, current and (with a key) genuine program from
// anything else on the topic.
//
// Layout: "LVXE", format version (u16 LE), header length (u32 LE), header (UTF-8 JSON object:
// site, published, size, sha256, hmac), then exactly `size` program bytes.
//
// Format 2 is written only when format 1 cannot say it: a program for a group of sites
// ("group" instead of "site"), a switch-over time ("at": UTC, or "at_local": HH:MM in each site's
// own time), or an urgent message ("kind": "alert" with its text as the body, "until" and
// "colour"; "alert-clear" with no body). An agent that reads only format 1 refuses these rather
// than sending a timed program at once. The HMAC of format 2 covers every header field.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

constexpr int kEnvelopeVersion = 1;
constexpr int kEnvelopeVersionExtended = 2;
// An alert's text is one sign page: a few words, never a document.
constexpr int kMaxAlertChars = 200;
// Programs above this size are refused by the publisher and the agent alike.
constexpr qint64 kDefaultMaxProgramBytes = qint64(64) * 1024 * 1024;

enum class TEnvelopeKind { Program, Alert, AlertClear };

struct TProgramEnvelope {
  int version = kEnvelopeVersion;
  TEnvelopeKind kind = TEnvelopeKind::Program;
  QString site;         // the target site; empty for a group's envelope
  QString group;        // the target group; empty for a site's envelope
  QDateTime published;  // UTC
  QString sha256;       // lower-case hex of the program bytes
  QString hmac;         // lower-case hex, empty when the publisher had no key
  QByteArray program;   // the program file, or an alert's UTF-8 text
  QDateTime at;         // UTC switch-over time; invalid: at once (or see atLocal)
  QString atLocal;      // "HH:MM" in the site's own time; empty: none
  QDateTime until;      // an alert's end (UTC); invalid: until cleared
  QString colour;       // an alert's colour: red, green or yellow

  QString AlertText() const { return QString::fromUtf8(program); }
};

// Everything but the body of an envelope to write; fields left empty are not written.
struct TEnvelopeFields {
  TEnvelopeKind kind = TEnvelopeKind::Program;
  QString site;
  QString group;
  QDateTime published;
  QDateTime at;
  QString atLocal;
  QDateTime until;
  QString colour;
};

// Builds the payload of any envelope: format 1 when the fields need nothing more.
QByteArray EncodeEnvelope(const QByteArray& body, const TEnvelopeFields& fields,
                          const QByteArray& key);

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
// The same for an agent that also belongs to `groups`: a group's envelope must name one of them.
// The new fields are checked too: a switch-over time or an alert's end must lie between a day
// before the publish time and a year after it, a local time is HH:MM, an alert has a text.
TEnvelopeCheck DecodeEnvelope(const QByteArray& payload, const QString& site,
                              const QStringList& groups, const QByteArray& key,
                              qint64 maxProgramBytes = kDefaultMaxProgramBytes);

// "HH:MM" (00:00 to 23:59).
bool IsValidLocalTime(const QString& text);
// The colours an alert can take.
bool IsAlertColour(const QString& colour);

// Reads a password or key from a file: at most 4 KiB, one trailing line end dropped; false with
// `error` set (the error never holds the secret).
bool ReadSecretFile(const QString& path, QByteArray& secret, QString& error);

// True when `site` is fit for a topic level and a file name: letters, digits, '-', '_', '.'.
bool IsValidSiteName(const QString& site);
