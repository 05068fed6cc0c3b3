// The property-block fields of a page by name, as `pages` prints them and `set-page` takes them,
// with the limits of the property editor and of the block itself.
#pragma once

#include <QJsonObject>
#include <QString>
#include <vector>

class TZYRSendMsg;
class TZYRPanel;

QString PageKindName(uint16_t kind);

struct TPageFieldValue {
  QString Name;
  QString Value;
};

// Every field of the page's block, in a fixed order.
std::vector<TPageFieldValue> PageFieldValues(const TZYRSendMsg& item, const TZYRPanel& panel);
// The same, with names of effects, colours and borders, for --json.
QJsonObject PageFieldsJson(const TZYRSendMsg& item, const TZYRPanel& panel);
// Sets one field; returns the reason when the name is unknown or the value out of range (the
// page is then unchanged). A zone change moves the page to the end of its new zone.
QString SetPageField(TZYRSendMsg& item, TZYRPanel& panel, const QString& name,
                     const QString& value);
QStringList PageFieldNames();
