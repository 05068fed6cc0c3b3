/*
 * Turns a site's status into the compact JSON that the agent publishes and stores, reads that JSON
 * back, and formats a status as the text lines the command line prints. ToJson writes times as UTC
 * ISO strings with milliseconds and leaves out optional keys and objects that are unset. FromJson
 * reads the same keys and turns missing ones into empty strings, zero and invalid times, so what
 * ToJson writes, FromJson reads back. StatusLine and StatusNotes only read a status.
 */
#include "mqtt/site_status.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// An invalid time gives an empty string rather than a missing key, so published and updated are
// always present in the JSON. FromJson turns that empty string back into an invalid time.
QString timeText(const QDateTime& t) {
  return t.isValid() ? t.toUTC().toString(Qt::ISODateWithMs) : QString();
}

// Anything that is not a string, an absent key included, reads as an empty string and so as an
// invalid time. A string with a Z suffix comes back in UTC.
QDateTime parseTime(const QJsonValue& v) {
  return QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
}

}  // namespace

// True as soon as one panel has the literal result "pending"; an empty panel list gives false.
bool TSiteStatus::Pending() const {
  for (const TPanelStatus& p : panels)
    if (p.result == QLatin1String("pending")) return true;
  return false;
}

bool TSiteStatus::Failing() const {
  for (const TPanelStatus& p : panels)
    if (p.result == QLatin1String("failed")) return true;
  return false;
}

QByteArray TSiteStatus::ToJson() const {
  QJsonArray list;
  for (const TPanelStatus& p : panels) {
    QJsonObject o{{"name", p.name},     {"link", p.link},        {"result", p.result},
                  {"pages", p.pages},   {"seconds", p.seconds},  {"version", p.version},
                  {"reason", p.reason}, {"attempts", p.attempts}};
    // Optional panel keys are written only when set, which keeps the retained message short.
    // FromJson reads an absent key as invalid or zero, the same as unset.
    if (p.nextRetry.isValid()) o["next_retry"] = timeText(p.nextRetry);
    if (p.startedAt.isValid()) o["started_at"] = timeText(p.startedAt);
    if (p.doneAt.isValid()) o["done_at"] = timeText(p.doneAt);
    if (p.previews > 0) o["previews"] = p.previews;
    if (p.offlineSince.isValid()) o["offline_since"] = timeText(p.offlineSince);
    list.append(o);
  }
  QJsonObject root{{"site", site},
                   {"sha256", sha256},
                   {"published", timeText(published)},
                   {"updated", timeText(updated)},
                   {"panels", list}};
  if (!topic.isEmpty()) root["topic"] = topic;
  if (!groups.isEmpty()) root["groups"] = QJsonArray::fromStringList(groups);
  // The scheduled object is written only while a program waits, keyed on its hash. FromJson reads
  // a missing object as an empty one, which leaves scheduledSha256 empty.
  if (!scheduledSha256.isEmpty()) {
    root["scheduled"] = QJsonObject{{"sha256", scheduledSha256},
                                    {"for", timeText(scheduledFor)},
                                    {"published", timeText(scheduledPublished)},
                                    {"topic", scheduledTopic}};
  }
  // An alert counts as present only by its text. An alert with no end is written without until,
  // and that key reads back as invalid, meaning it holds until cleared.
  if (alert.Active()) {
    QJsonObject a{{"text", alert.text},
                  {"topic", alert.topic},
                  {"published", timeText(alert.published)},
                  {"since", timeText(alert.since)}};
    if (!alert.colour.isEmpty()) a["colour"] = alert.colour;
    if (alert.until.isValid()) a["until"] = timeText(alert.until);
    root["alert"] = a;
  }
  if (alertNewest.isValid()) root["alert_newest"] = timeText(alertNewest);
  // Written when either the hash or the reason is set, so a refusal that has a reason but no hash
  // is still kept.
  if (!refusedSha256.isEmpty() || !refusedReason.isEmpty()) {
    root["refused"] = QJsonObject{
        {"sha256", refusedSha256}, {"reason", refusedReason}, {"at", timeText(refusedAt)}};
  }
  return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

bool TSiteStatus::FromJson(const QByteArray& json, TSiteStatus& status) {
  const QJsonDocument doc = QJsonDocument::fromJson(json);
  // Not JSON, not an object, or lacking a string site and a panels array: false is returned before
  // anything is touched.
  if (!doc.isObject()) return false;
  const QJsonObject root = doc.object();
  if (!root.value("panels").isArray() || !root.value("site").isString()) return false;
  // The status is filled in a local copy and assigned only at the end, so `status` changes only
  // when the whole object was read.
  TSiteStatus s;
  s.site = root.value("site").toString();
  s.sha256 = root.value("sha256").toString();
  s.published = parseTime(root.value("published"));
  s.updated = parseTime(root.value("updated"));
  s.topic = root.value("topic").toString();
  for (const QJsonValue& g : root.value("groups").toArray()) s.groups.append(g.toString());
  const QJsonObject scheduled = root.value("scheduled").toObject();
  s.scheduledSha256 = scheduled.value("sha256").toString();
  s.scheduledFor = parseTime(scheduled.value("for"));
  s.scheduledPublished = parseTime(scheduled.value("published"));
  s.scheduledTopic = scheduled.value("topic").toString();
  const QJsonObject alert = root.value("alert").toObject();
  s.alert.text = alert.value("text").toString();
  s.alert.colour = alert.value("colour").toString();
  s.alert.topic = alert.value("topic").toString();
  s.alert.published = parseTime(alert.value("published"));
  s.alert.since = parseTime(alert.value("since"));
  s.alert.until = parseTime(alert.value("until"));
  s.alertNewest = parseTime(root.value("alert_newest"));
  const QJsonObject refused = root.value("refused").toObject();
  s.refusedSha256 = refused.value("sha256").toString();
  s.refusedReason = refused.value("reason").toString();
  s.refusedAt = parseTime(refused.value("at"));
  for (const QJsonValue& v : root.value("panels").toArray()) {
    const QJsonObject o = v.toObject();
    TPanelStatus p;
    p.name = o.value("name").toString();
    p.link = o.value("link").toString();
    // A missing or non-string result reads as pending, the struct's own default.
    p.result = o.value("result").toString(QStringLiteral("pending"));
    p.pages = o.value("pages").toInt();
    p.seconds = o.value("seconds").toDouble();
    p.version = o.value("version").toString();
    p.reason = o.value("reason").toString();
    p.attempts = o.value("attempts").toInt();
    p.nextRetry = parseTime(o.value("next_retry"));
    p.startedAt = parseTime(o.value("started_at"));
    p.doneAt = parseTime(o.value("done_at"));
    p.previews = o.value("previews").toInt();
    p.offlineSince = parseTime(o.value("offline_since"));
    s.panels.append(p);
  }
  status = s;
  return true;
}

// The four strings fill %1 to %4 in one call; pages then fills %5 and seconds fills %6 with two
// decimals. For example, site north, panel A, link serial, ok, 12 pages and 3.5 s give "north A
// serial ok 12 3.50".
QString StatusLine(const QString& site, const TPanelStatus& panel) {
  return QStringLiteral("%1 %2 %3 %4 %5 %6")
      .arg(site, panel.name, panel.link, panel.result)
      .arg(panel.pages)
      .arg(panel.seconds, 0, 'f', 2);
}

// Notes come in a fixed order: program, scheduled program, alert, then one per offline panel in
// panel order. Hashes are cut to their first 12 characters, and times are UTC ISO without
// milliseconds.
QStringList StatusNotes(const TSiteStatus& s) {
  QStringList notes;
  if (!s.topic.isEmpty())
    notes.append(QStringLiteral("program %1 from %2").arg(s.sha256.left(12), s.topic));
  if (!s.scheduledSha256.isEmpty()) {
    notes.append(QStringLiteral("program %1 from %2 scheduled for %3")
                     .arg(s.scheduledSha256.left(12), s.scheduledTopic,
                          s.scheduledFor.toUTC().toString(Qt::ISODate)));
  }
  // An alert whose until is invalid prints "cleared" in place of an end time.
  if (s.alert.Active()) {
    notes.append(QStringLiteral("alert since %1 until %2: %3")
                     .arg(s.alert.since.toUTC().toString(Qt::ISODate),
                          s.alert.until.isValid() ? s.alert.until.toUTC().toString(Qt::ISODate)
                                                  : QStringLiteral("cleared"),
                          s.alert.text));
  }
  for (const TPanelStatus& p : s.panels) {
    if (p.offlineSince.isValid())
      notes.append(QStringLiteral("%1 offline since %2")
                       .arg(p.name, p.offlineSince.toUTC().toString(Qt::ISODate)));
  }
  return notes;
}
