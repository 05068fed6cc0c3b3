// What a site agent publishes on lumivox/SITE/status (retained JSON) and keeps in its state
// folder: the program it sends, and per panel how its send went.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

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
};

struct TSiteStatus {
  QString site;
  QString sha256;  // the program being sent or last sent; empty before the first
  QDateTime published;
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
