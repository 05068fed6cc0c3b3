/*
 * Provides the named page properties that the `pages` and `set-page` commands show and change. A
 * static table pairs each name with a getter, which renders the value as text, and a setter, which
 * parses text, checks it and stores it. Setters return an empty string on success or a message on
 * refusal. PageFieldNames, PageFieldValues, PageFieldsJson and SetPageField all walk that one
 * table in its order, so listing and setting use the same names. The zone setter does more than
 * store a byte: it also reorders the panel's page list.
 */
#include "cli/page_fields.h"

#include <QDateTime>
#include <QJsonArray>
#include <algorithm>
#include <functional>

#include "model/date_time.h"
#include "model/document.h"
#include "model/name_tables.h"

namespace {

// One property: its name as users type it, a getter that renders it as text, and a setter that
// parses text and returns an empty string or the reason for refusal.
struct TField {
  const char* name;
  std::function<QString(const TZYRSendMsg&, const TZYRPanel&)> get;
  std::function<QString(TZYRSendMsg&, TZYRPanel&, const QString&)> set;
};

// Trims the text, parses it as an integer and accepts it only within [low, high], bounds included.
// On failure out is left untouched.
bool parseInt(const QString& text, int low, int high, int& out) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  if (!ok || v < low || v > high) return false;
  out = v;
  return true;
}

QString range(const char* name, int low, int high, const QString& got) {
  return QStringLiteral("%1: expected a number from %2 to %3, got \"%4\"")
      .arg(QLatin1String(name))
      .arg(low)
      .arg(high)
      .arg(got);
}

// A number within [low, high], or one of `names` (case and spaces ignored) at position + offset.
QString setChoice(const char* name, const QString& value, int low, int high,
                  const QStringList& names, int offset, const std::function<void(int)>& store) {
  // A number is tried first, then a name compared with case ignored and whitespace collapsed. A
  // name counts only if its position plus offset lies in range: with offset 1, the second name
  // stores 2. When no name matches, the message adds "or a name" only if names were offered.
  int v = 0;
  if (parseInt(value, low, high, v)) {
    store(v);
    return {};
  }
  const QString wanted = value.simplified().toLower();
  for (int i = 0; i < names.size(); ++i) {
    if (names[i].simplified().toLower() == wanted && i + offset >= low && i + offset <= high) {
      store(i + offset);
      return {};
    }
  }
  return names.isEmpty() ? range(name, low, high, value)
                         : range(name, low, high, value) + QStringLiteral(" or a name");
}

// Accepts 1, yes or on, and 0, no or off, in any case. Anything else is refused without storing.
QString flag(const char* name, const QString& value, const std::function<void(int)>& store) {
  const QString v = value.trimmed().toLower();
  if (v == QLatin1String("1") || v == QLatin1String("yes") || v == QLatin1String("on")) {
    store(1);
  } else if (v == QLatin1String("0") || v == QLatin1String("no") || v == QLatin1String("off")) {
    store(0);
  } else {
    return QStringLiteral("%1: expected 0 or 1, got \"%2\"").arg(QLatin1String(name), value);
  }
  return {};
}

// Day counts are turned back into a date in YYYY-MM-DD form.
QString dateText(double days) { return DaysToDateTime(days).date().toString(Qt::ISODate); }
QString timeText(double days) {
  return DaysToDateTime(days).time().toString(QStringLiteral("HH:mm:ss"));
}

// Only dates from 2000 to 2099 are accepted, and they are stored as midnight of that day.
QString setDate(const char* name, const QString& value, const std::function<void(double)>& store) {
  const QDate d = QDate::fromString(value.trimmed(), Qt::ISODate);
  if (!d.isValid() || d.year() < 2000 || d.year() > 2099) {
    return QStringLiteral("%1: expected a date YYYY-MM-DD from 2000 to 2099, got \"%2\"")
        .arg(QLatin1String(name), value);
  }
  store(DateTimeToDays(QDateTime(d, QTime(0, 0))));
  return {};
}

QString setTime(const char* name, const QString& value, const std::function<void(double)>& store) {
  // HH:mm:ss is tried first, then HH:mm. For example, "06:30" becomes 23400000 ms, which is about
  // 0.2708 of a day.
  QTime t = QTime::fromString(value.trimmed(), QStringLiteral("HH:mm:ss"));
  if (!t.isValid()) t = QTime::fromString(value.trimmed(), QStringLiteral("HH:mm"));
  if (!t.isValid()) {
    return QStringLiteral("%1: expected a time HH:MM[:SS], got \"%2\"")
        .arg(QLatin1String(name), value);
  }
  // The time of day is the fraction of the day count.
  store(t.msecsSinceStartOfDay() / 86400000.0);
  return {};
}

// Moves the page to the end of its new zone, keeping the list ordered by zone.
void moveToZone(TZYRSendMsg& item, TZYRPanel& panel, int zone) {
  // The placements are rebuilt without the moved page. upper_bound then finds the first page whose
  // zone is greater than the new one, so inserting there puts the page after every page already in
  // that zone. With remaining zones [1, 1, 2, 3] and a move to 2, it lands at index 3. This relies
  // on the list already being ordered by zone.
  std::vector<TZYRUnits::TPlacement> order;
  for (const auto& it : panel.Units.Items) {
    if (it.get() != &item) order.push_back({it.get(), it->Props.Zone()});
  }
  auto at = std::upper_bound(order.begin(), order.end(), zone,
                             [](int z, const TZYRUnits::TPlacement& p) { return z < p.Zone; });
  order.insert(at, {&item, zone});
  panel.Units.Reorder(order);
  // The page's own zone is updated after the list has been reordered.
  item.Props.SetZone(zone);
}

// The table is built once, on first use. Its order is the order in which fields are listed and in
// which names are matched.
const std::vector<TField>& fieldTable() {
  static const std::vector<TField> fields = {
      {"effect",
       [](const TZYRSendMsg& i, const TZYRPanel&) { return QString::number(i.Props.Effect()); },
       [](TZYRSendMsg& i, TZYRPanel& p, const QString& v) {
         // The effect names depend on the panel's VersionMajor. The accepted numbers run from 0 to
         // one less than the number of names.
         const QStringList& names = NameTables::EffectNames(p.VersionMajor);
         return setChoice("effect", v, 0, int(names.size()) - 1, names, 0,
                          [&](int x) { i.Props.Effect() = uint8_t(x); });
       }},
      {"speed",
       [](const TZYRSendMsg& i, const TZYRPanel&) { return QString::number(i.Props.Speed()); },
       [](TZYRSendMsg& i, TZYRPanel&, const QString& v) {
         return setChoice("speed", v, 0, 15, {}, 0, [&](int x) { i.Props.Speed() = uint8_t(x); });
       }},
      {"stay",
       [](const TZYRSendMsg& i, const TZYRPanel&) { return QString::number(i.Props.Stay()); },
       [](TZYRSendMsg& i, TZYRPanel&, const QString& v) {
         return setChoice("stay", v, 0, 255, {}, 0, [&](int x) { i.Props.Stay() = uint8_t(x); });
       }},
      {"colour",
       [](const TZYRSendMsg& i, const TZYRPanel&) {
         const int c = i.Props.Colour();
         const QStringList& names = NameTables::ColourNames();
         // Colours 1 to the number of names are shown as their lower-case name; any other value is
         // shown as a number.
         return c >= 1 && c <= names.size() ? names[c - 1].toLower() : QString::number(c);
       },
       [](TZYRSendMsg& i, TZYRPanel&, const QString& v) {
         // Colour numbers run from 1 to 3. Offset 1 maps the first name to 1.
         return setChoice("colour", v, 1, 3, NameTables::ColourNames(), 1,
                          [&](int x) { i.Props.Colour() = uint8_t(x); });
       }},
      {"border",
       [](const TZYRSendMsg& i, const TZYRPanel&) { return QString::number(i.Props.Border()); },
       [](TZYRSendMsg& i, TZYRPanel&, const QString& v) {
         return setChoice("border", v, 0, 15, NameTables::BorderNames(), 0,
                          [&](int x) { i.Props.SetBorder(x); });
       }},
      {"flash",
       [](const TZYRSendMsg& i, const TZYRPanel&) { return QString::number(i.Props.FlashMode()); },
       [](TZYRSendMsg& i, TZYRPanel&, const QString& v) {
         return setChoice("flash", v, 0, 2, {"none", "black", "white"}, 0, [&](int x) {
           // Only the low four bits of this byte hold the flash mode; the high four bits are kept
           // as they were.
           auto& b = i.Props.Bytes[TMsgProperty::FlashBorderOffset];
           b = uint8_t((b & 0xF0) | x);
         });
       }},
      {"flash-cycle",
       [](const TZYRSendMsg& i, const TZYRPanel&) {
         return QString::number(i.Props.Bytes[TMsgProperty::FlashCycleOffset]);
       },
       [](TZYRSendMsg& i, TZYRPanel&, const QString& v) {
         // A flash cycle is accepted only from 2 to 255.
         return setChoice("flash-cycle", v, 2, 255, {}, 0,
                          [&](int x) { i.Props.FlashCycle() = uint8_t(x); });
       }},
      {"loops",
       [](const TZYRSendMsg& i, const TZYRPanel&) {
         // The byte stores one less than the loop count, so it is shown with 1 added. A loop count
         // of 256 is stored as 255, and 1 is stored as 0.
         return QString::number(i.Props.Bytes[TMsgProperty::LoopOffset] + 1);
       },
       [](TZYRSendMsg& i, TZYRPanel&, const QString& v) {
         return setChoice("loops", v, 1, 256, {}, 0,
                          [&](int x) { i.Props.Loop() = uint8_t(x - 1); });
       }},
      {"zone",
       [](const TZYRSendMsg& i, const TZYRPanel&) { return QString::number(i.Props.Zone()); },
       [](TZYRSendMsg& i, TZYRPanel& p, const QString& v) {
         // A panel with 0 or 1 zones accepts zone 0 or 1. A panel with several zones accepts 1 up
         // to the zone count.
         const int count = p.Partition.Count();
         const int low = count > 1 ? 1 : 0;
         const int high = std::max(count, 1);
         int z = 0;
         if (!parseInt(v, low, high, z)) return range("zone", low, high, v);
         moveToZone(i, p, z);
         return QString();
       }},
      {"clear",
       [](const TZYRSendMsg& i, const TZYRPanel&) { return QString::number(i.Props.ClearPanel()); },
       [](TZYRSendMsg& i, TZYRPanel&, const QString& v) {
         // Any non-zero value read by flag sets the page to clear the panel.
         return flag("clear", v, [&](int x) { i.Props.SetClearPanel(x != 0); });
       }},
      {"all-date",
       [](const TZYRSendMsg& i, const TZYRPanel&) {
         // The raw byte is shown, so a value other than 0 or 1 written elsewhere appears as it is.
         return QString::number(i.Props.Bytes[TMsgProperty::AllDateOffset]);
       },
       [](TZYRSendMsg& i, TZYRPanel&, const QString& v) {
         return flag("all-date", v, [&](int x) { i.Props.AllDate() = uint8_t(x); });
       }},
      {"start-date",
       [](const TZYRSendMsg& i, const TZYRPanel&) { return dateText(i.Props.StartDate()); },
       [](TZYRSendMsg& i, TZYRPanel&, const QString& v) {
         return setDate("start-date", v, [&](double d) { i.Props.SetStartDate(d); });
       }},
      {"stop-date",
       [](const TZYRSendMsg& i, const TZYRPanel&) { return dateText(i.Props.StopDate()); },
       [](TZYRSendMsg& i, TZYRPanel&, const QString& v) {
         return setDate("stop-date", v, [&](double d) { i.Props.SetStopDate(d); });
       }},
      {"all-time",
       [](const TZYRSendMsg& i, const TZYRPanel&) {
         return QString::number(i.Props.Bytes[TMsgProperty::AllTimeOffset]);
       },
       [](TZYRSendMsg& i, TZYRPanel&, const QString& v) {
         return flag("all-time", v, [&](int x) { i.Props.AllTime() = uint8_t(x); });
       }},
      {"start-time",
       [](const TZYRSendMsg& i, const TZYRPanel&) { return timeText(i.Props.StartTime()); },
       [](TZYRSendMsg& i, TZYRPanel&, const QString& v) {
         return setTime("start-time", v, [&](double d) { i.Props.SetStartTime(d); });
       }},
      {"stop-time",
       [](const TZYRSendMsg& i, const TZYRPanel&) { return timeText(i.Props.StopTime()); },
       [](TZYRSendMsg& i, TZYRPanel&, const QString& v) {
         return setTime("stop-time", v, [&](double d) { i.Props.SetStopTime(d); });
       }},
  };
  return fields;
}

}  // namespace

// Kinds::Counter is shown as "countdown", the name its add command uses. Kinds not listed here are
// shown as "unknown".
QString PageKindName(uint16_t kind) {
  switch (kind) {
    case Kinds::Text:
      return QStringLiteral("text");
    case Kinds::Rtf:
      return QStringLiteral("rtf");
    case Kinds::Image:
      return QStringLiteral("image");
    case Kinds::Timer:
      return QStringLiteral("timer");
    case Kinds::Temperature:
      return QStringLiteral("temperature");
    case Kinds::Counter:
      return QStringLiteral("countdown");
    case Kinds::Table:
      return QStringLiteral("table");
    case Kinds::Dial:
      return QStringLiteral("dial");
    case Kinds::Gif:
      return QStringLiteral("gif");
    case Kinds::Audio:
      return QStringLiteral("audio");
    default:
      return QStringLiteral("unknown");
  }
}

QStringList PageFieldNames() {
  QStringList names;
  for (const TField& f : fieldTable()) names << QLatin1String(f.name);
  return names;
}

std::vector<TPageFieldValue> PageFieldValues(const TZYRSendMsg& item, const TZYRPanel& panel) {
  std::vector<TPageFieldValue> values;
  for (const TField& f : fieldTable())
    values.push_back({QLatin1String(f.name), f.get(item, panel)});
  return values;
}

// Values that parse as integers become JSON numbers; dates, times and colour names stay strings.
// The effect and border names are added only when the stored index falls inside their name table.
QJsonObject PageFieldsJson(const TZYRSendMsg& item, const TZYRPanel& panel) {
  QJsonObject json;
  for (const TPageFieldValue& v : PageFieldValues(item, panel)) {
    bool isNumber = false;
    const int n = v.Value.toInt(&isNumber);
    json[v.Name] = isNumber ? QJsonValue(n) : QJsonValue(v.Value);
  }
  const QStringList& effects = NameTables::EffectNames(panel.VersionMajor);
  const int effect = item.Props.Effect();
  if (effect < effects.size()) json["effectName"] = effects[effect];
  const int border = item.Props.Border();
  if (border < NameTables::BorderNames().size())
    json["borderName"] = NameTables::BorderNames()[border];
  return json;
}

// Names are matched exactly, with case significant. An unknown name gets a message that lists
// every field.
QString SetPageField(TZYRSendMsg& item, TZYRPanel& panel, const QString& name,
                     const QString& value) {
  for (const TField& f : fieldTable()) {
    if (name == QLatin1String(f.name)) return f.set(item, panel, value);
  }
  return QStringLiteral("unknown field \"%1\"; the fields are: %2")
      .arg(name, PageFieldNames().join(QStringLiteral(", ")));
}
