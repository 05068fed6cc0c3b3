// What a site agent publishes on lumivox/SITE/status (retained JSON) and keeps in its state
// folder: the program it sends, and per panel how its send went.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

struct TPanelStatus {
  QString name;
  QString link;
  QString result = QStringLiteral("pending");  // pending | ok | failed
  int pages = 0;
  double seconds = 0;
  QString version;  // the controller's
  QString reason;   // why the last send failed
  int attempts = 0;
  QDateTime nextRetry;  // UTC; set while a failed panel waits for its retry
  QDateTime startedAt;  // UTC; when the last send of this panel began
  QDateTime doneAt;     // UTC; when the last send of this panel ended well
  int previews = 0;     // page pictures published under lumivox/SITE/preview/PANEL/
  // UTC; set while the card does not answer the agent's checks between sends.
  QDateTime offlineSince;
};

// An urgent message on every sign of the site, over its program.
struct TAlertStatus {
  QString text;
  QString colour;
  QString topic;        // where it came from
  QDateTime published;  // the alert's envelope
  QDateTime since;      // when this agent took it up
  QDateTime until;      // invalid: until cleared

  bool Active() const { return !text.isEmpty(); }
};

struct TSiteStatus {
  QString site;
  QString sha256;  // the program being sent or last sent; empty before the first
  QDateTime published;
  QString topic;       // the topic the program came from: the site's or one of its groups'
  QStringList groups;  // the groups this site belongs to
  // A program held for its switch-over time; empty when none waits.
  QString scheduledSha256;
  QDateTime scheduledFor;  // UTC
  QDateTime scheduledPublished;
  QString scheduledTopic;
  TAlertStatus alert;
  // The newest alert or end of an alert taken: an older one is not taken again.
  QDateTime alertNewest;
  QDateTime updated;
  // The last program refused (HMAC, damage, …): it was never sent.
  QString refusedSha256;
  QString refusedReason;
  QDateTime refusedAt;
  QList<TPanelStatus> panels;

  bool Pending() const;  // a panel is still waiting for its first result
  bool Failing() const;  // a panel's last send failed

  QByteArray ToJson() const;
  // False for anything that is not a status object; `status` is then unchanged.
  static bool FromJson(const QByteArray& json, TSiteStatus& status);
};

// "SITE NAME LINK ok|failed|pending PAGES SECONDS", as send --all-panels prints its panels.
QString StatusLine(const QString& site, const TPanelStatus& panel);
// What a site is doing beside its signs' lines, one sentence each: "program from TOPIC",
// "scheduled for TIME", "alert since TIME until TIME: TEXT".
QStringList StatusNotes(const TSiteStatus& status);
