#include "mqtt/site_status.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QString timeText(const QDateTime& t) {
  return t.isValid() ? t.toUTC().toString(Qt::ISODateWithMs) : QString();
}

QDateTime parseTime(const QJsonValue& v) {
  return QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
}

}  // namespace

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
    if (p.nextRetry.isValid()) o["next_retry"] = timeText(p.nextRetry);
    list.append(o);
  }
  QJsonObject root{{"site", site},
                   {"sha256", sha256},
                   {"published", timeText(published)},
                   {"updated", timeText(updated)},
                   {"panels", list}};
  if (!refusedSha256.isEmpty() || !refusedReason.isEmpty()) {
    root["refused"] = QJsonObject{
        {"sha256", refusedSha256}, {"reason", refusedReason}, {"at", timeText(refusedAt)}};
  }
  return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

bool TSiteStatus::FromJson(const QByteArray& json, TSiteStatus& status) {
  const QJsonDocument doc = QJsonDocument::fromJson(json);
  if (!doc.isObject()) return false;
  const QJsonObject root = doc.object();
  if (!root.value("panels").isArray() || !root.value("site").isString()) return false;
  TSiteStatus s;
  s.site = root.value("site").toString();
  s.sha256 = root.value("sha256").toString();
  s.published = parseTime(root.value("published"));
  s.updated = parseTime(root.value("updated"));
  const QJsonObject refused = root.value("refused").toObject();
  s.refusedSha256 = refused.value("sha256").toString();
  s.refusedReason = refused.value("reason").toString();
  s.refusedAt = parseTime(refused.value("at"));
  for (const QJsonValue& v : root.value("panels").toArray()) {
    const QJsonObject o = v.toObject();
    TPanelStatus p;
    p.name = o.value("name").toString();
    p.link = o.value("link").toString();
    p.result = o.value("result").toString(QStringLiteral("pending"));
    p.pages = o.value("pages").toInt();
    p.seconds = o.value("seconds").toDouble();
    p.version = o.value("version").toString();
    p.reason = o.value("reason").toString();
    p.attempts = o.value("attempts").toInt();
    p.nextRetry = parseTime(o.value("next_retry"));
    s.panels.append(p);
  }
  status = s;
  return true;
}

QString StatusLine(const QString& site, const TPanelStatus& panel) {
  return QStringLiteral("%1 %2 %3 %4 %5 %6")
      .arg(site, panel.name, panel.link, panel.result)
      .arg(panel.pages)
      .arg(panel.seconds, 0, 'f', 2);
}
