// The pages a controller card draws itself (text, date/time, temperature, count-down, the clock
// dial and the shown text of audio pages), drawn from what the card is sent: device character
// codes, the spoken text's bytes, the count-down's target date. The virtual sign draws what a
// card received with these, and the window's preview draws what a page would send with them,
// so the preview shows what the sign shows.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QRgb>
#include <QSize>
#include <QString>
#include <cstdint>
#include <vector>

class TZYRSendMsg;

// The character a device character code stands for (the inverse of DeviceCharCode; for the few
// codes two characters share, the more common one).
QChar CharacterOfDeviceCode(uint16_t code);
// The 16-bit little-endian codes of a payload (an odd last byte is dropped).
std::vector<uint16_t> DeviceCodesOf(const QByteArray& payload);

// What the card shows for each kind's codes, up to the first zero code. Codes below 0x20 that
// the kind does not fill in are not shown.
QString TextOfCodes(const std::vector<uint16_t>& codes);
// Date and time codes filled in from `now`.
QString DateTimeTextOfCodes(const std::vector<uint16_t>& codes, const QDateTime& now);
// The sensor's readings are not known: each of their digits shows as "X".
QString TemperatureTextOfCodes(const std::vector<uint16_t>& codes);
// The days from `today` to `target` (an invalid date counts from day 0).
QString CountDownTextOfCodes(const std::vector<uint16_t>& codes, const QDate& target,
                             const QDate& today);
// The shown text of an audio page, which travels as GBK bytes: without zero bytes, and with
// line breaks and runs of spaces as single spaces.
QString SpokenTextOf(const QByteArray& bytes);
// The count-down's target date as the card reads it: the frame carries a two-digit year.
QDate CountDownTargetOnCard(const QDate& target);

// The clock dial: a circle as large as the zone allows and the hour and minute hands.
QImage DrawClockDial(const QSize& size, QRgb colour, const QTime& time);

// What the card draws for `item` in a zone of `size` at `now`, from the payload a send would
// give it: one tall image of zone-high screens (the dial is one screen) in the item's colour.
// Null for pages that travel as pictures.
QImage DrawControllerPage(const TZYRSendMsg& item, const QSize& size, const QDateTime& now);
