// The character-grid preview of pages the controller draws itself (plain text, date/time,
// temperature, count-down): the text laid out in cells of the controller's built-in font,
// 8 pixels wide for codes below 256 and 16 for the others, 16 high, screen by screen; and the
// expansions of the live templates into what the preview shows.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QRgb>
#include <QString>

#include "model/document.h"

class TZYRSendMsg;

// Characters past this count are not laid out (the editors hold far fewer).
constexpr int kGridMaxChars = 2048;
// The preview bitmap never takes more pixels than this.
constexpr qint64 kGridMaxPixels = 16LL * 1024 * 1024;

// Width of the cell of one character.
int GridCellWidth(QChar c);
// Number of grid rows the text takes in a zone `zoneWidth` wide (at least 1).
int GridRowCount(const QString& text, int zoneWidth);
// The preview: zoneWidth wide, a whole number of zone heights high (one zone height per
// screen of H / 16 rows; zones lower than 16 pixels show one row per screen), black, the text
// drawn in `colour`. Null for a zone without area.
QImage DrawGridPreview(const QString& text, int zoneWidth, int zoneHeight, QRgb colour);

// "{N}" year (two digits), "{Y}" month, "{R}" day, "{S}" hour, "{F}" minute, "{M}" second,
// "{W}" the weekday's Chinese name; everything else is copied.
QString ExpandTimeFormat(const QString& format, const QDateTime& now);
// "{W}" becomes "XXX" (temperature), "{S}" "XX" (humidity).
QString ExpandTemperatureFormat(const QString& format);
// "{C}" becomes the days between `today` and the target date (one more once the target has
// passed), as exactly `digits` (1-4) digits with leading zeros.
QString ExpandCountDown(const QString& format, int digits, double targetDays, const QDate& today);

// The zone a page is shown in: its zone number - 1, or the first zone when the panel has no
// zone division or the number is 0; the whole panel when the layout has no such entry.
TZoneRect ZoneOfItem(const TZYRPanel* panel, const TZYRSendMsg& item);

// The preview of a page the controller draws itself (text, date/time or its dial, temperature,
// count-down, the shown text of an audio page) at the installed clock's "now", drawn from what
// a send gives the card (DrawControllerPage). Null for other kinds.
QImage DrawItemPreview(const TZYRSendMsg& item, const TZoneRect& zone);
