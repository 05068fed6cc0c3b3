// The pages the card draws itself, from the codes and bytes it is sent.
#include "render/sign_pages.h"

#include <QPainter>
#include <QtMath>
#include <algorithm>
#include <array>

#include "model/bytes.h"
#include "model/date_time.h"
#include "model/live_items.h"
#include "model/page_bitmap.h"
#include "model/public_items.h"
#include "model/text_items.h"
#include "model/zyr_unit.h"
#include "render/grid_preview.h"
#include "render/text_codec.h"

namespace {

QByteArray asPayload(const uint8_t* bytes, int count) {
  return QByteArray(reinterpret_cast<const char*>(bytes), count);
}

// The payload the item's frame carries, built the way its send builds it.
QByteArray textPayload(const TZYRText& text) {
  // The zero-filled buffer is cut to the byte count the encoder reports, so the payload has
  // exactly the frame's bytes.
  std::array<uint8_t, kPayloadSize> buffer{};
  return asPayload(buffer.data(), EncodeLines(text.Lines, buffer.data(), kPayloadSize));
}

QByteArray liveTextPayload(const TZYRLiveText& item) {
  std::array<uint8_t, kPayloadSize> buffer{};
  // The expanded codes are handed to EncodeText as a zero-terminated string through c_str().
  const std::u16string codes = item.ExpandedCodes();
  return asPayload(buffer.data(), EncodeText(codes.c_str(), buffer.data(), kPayloadSize));
}

}  // namespace

// Each range of codes is shifted by a fixed offset. Codes up to 0xFF are Latin-1 as they are. Code
// 0x0100 becomes U+2000, 0x0770 becomes U+3000, and 0x0B70 becomes U+4E00. 0x5D16 becomes U+F900,
// and 0x6415 becomes U+FFFF. Codes above that lose 0x80.
QChar CharacterOfDeviceCode(uint16_t code) {
  if (code <= 0xFF) return QChar(code);
  if (code <= 0x076F) return QChar(char16_t(code + 0x1F00));            // punctuation and symbols
  if (code <= 0x0B6F) return QChar(char16_t(code + 0x2890));            // CJK symbols
  if (code <= 0x5D15) return QChar(char16_t(code + 0x4290));            // CJK ideographs
  if (code <= 0x6415) return QChar(char16_t(code - 0x6416 + 0x10000));  // compatibility forms
  return QChar(char16_t(code - 0x80));
}

// Codes are read as little-endian pairs; the i + 1 bound stops before an odd last byte.
std::vector<uint16_t> DeviceCodesOf(const QByteArray& payload) {
  std::vector<uint16_t> codes;
  codes.reserve(size_t(payload.size() / 2));
  const auto* bytes = reinterpret_cast<const uint8_t*>(payload.constData());
  for (qsizetype i = 0; i + 1 < payload.size(); i += 2) codes.push_back(GetU16LE(bytes + i));
  return codes;
}

QString TextOfCodes(const std::vector<uint16_t>& codes) {
  QString text;
  for (uint16_t code : codes) {
    // A zero code ends the text, as it does on the card.
    if (code == 0) break;
    text += CharacterOfDeviceCode(code);
  }
  return text;
}

// Date/time codes: pairs of digit codes per field, one code for the weekday.
QString DateTimeTextOfCodes(const std::vector<uint16_t>& codes, const QDateTime& now) {
  // Each field code names a placeholder that ExpandTimeFormat fills from `now`, and which
  // character of that result to show. Code 12, for example, shows the second character of the
  // "{N}" expansion.
  struct TField {
    uint16_t code;
    const char* placeholder;
    int digit;
  };
  static constexpr TField kFields[] = {
      {11, "{N}", 0}, {12, "{N}", 1}, {13, "{Y}", 0}, {14, "{Y}", 1}, {15, "{R}", 0},
      {16, "{R}", 1}, {17, "{S}", 0}, {18, "{S}", 1}, {19, "{F}", 0}, {20, "{F}", 1},
      {23, "{M}", 0}, {24, "{M}", 1}, {21, "{W}", 0}};
  QString text;
  for (uint16_t code : codes) {
    if (code == 0) break;
    const TField* field = nullptr;
    for (const TField& f : kFields) {
      if (f.code == code) field = &f;
    }
    if (field) {
      const QString value = ExpandTimeFormat(QLatin1String(field->placeholder), now);
      // If the expansion is shorter than the digit position, the code shows nothing.
      if (field->digit < value.size()) text += value[field->digit];
    } else if (code >= 0x20) {
      text += CharacterOfDeviceCode(code);
    }
  }
  return text;
}

QString TemperatureTextOfCodes(const std::vector<uint16_t>& codes) {
  QString text;
  for (uint16_t code : codes) {
    if (code == 0) break;
    // Codes 1 to 5 each stand for one digit of the sensor reading, which is unknown here.
    if (code >= 1 && code <= 5)
      text += QLatin1Char('X');  // the card's sensor reading
    else if (code >= 0x20)
      text += CharacterOfDeviceCode(code);
  }
  return text;
}

QString CountDownTextOfCodes(const std::vector<uint16_t>& codes, const QDate& target,
                             const QDate& today) {
  // An invalid target counts from day 0, so the count-down becomes the days from day 0 to `today`.
  const double targetDays = target.isValid() ? DateTimeToDays(QDateTime(target, QTime(0, 0))) : 0;
  // The four digit codes 28-31 stand for thousands to units.
  const QString digits = ExpandCountDown(QStringLiteral("{C}"), 4, targetDays, today);
  QString text;
  for (uint16_t code : codes) {
    if (code == 0) break;
    // Code 28 takes digits[0], the thousands, and 31 takes digits[3], the units; if the expansion
    // is shorter, '0' is shown.
    if (code >= 28 && code <= 31)
      text += code - 28 < digits.size() ? digits[code - 28] : QChar(u'0');
    else if (code >= 0x20)
      text += CharacterOfDeviceCode(code);
  }
  return text;
}

QString SpokenTextOf(const QByteArray& bytes) {
  QString text = DecodeGbk(bytes);
  // Zero bytes are removed before simplified() collapses line breaks and runs of white space into
  // single spaces and trims both ends.
  text.remove(QChar(0));
  return text.simplified();
}

QDate CountDownTargetOnCard(const QDate& target) {
  if (!target.isValid()) return QDate();
  // Only the last two year digits survive, so 1999 becomes 2099 and 2024 stays 2024; adding 100
  // before the second modulo keeps negative years within 0 to 99.
  return QDate(2000 + ((target.year() % 100) + 100) % 100, target.month(), target.day());
}

QImage DrawClockDial(const QSize& size, QRgb colour, const QTime& time) {
  QImage image = MakeWorkBitmap(size.width(), size.height());
  if (image.isNull()) return image;
  QPainter p(&image);
  p.setPen(QPen(QColor::fromRgb(colour), 1));
  // One pixel less than half the shorter side keeps the 1-pixel circle inside the image.
  const double radius = std::min(size.width(), size.height()) / 2.0 - 1;
  const QPointF centre(size.width() / 2.0, size.height() / 2.0);
  p.drawEllipse(centre, radius, radius);
  // `turns` is the fraction of a clockwise turn from twelve o'clock; y is negated because image y
  // grows downward. At 3:30 the hour hand gets (3 + 0.5) / 12, about 0.29 of a turn.
  auto hand = [&](double turns, double length) {
    const double angle = turns * 2 * M_PI;
    p.drawLine(centre, centre + QPointF(std::sin(angle), -std::cos(angle)) * radius * length);
  };
  // The hour hand is half the radius long, the minute hand 0.8 of it; no second hand is drawn.
  hand((time.hour() % 12 + time.minute() / 60.0) / 12.0, 0.5);
  hand((time.minute() + time.second() / 60.0) / 60.0, 0.8);
  return image;
}

QImage DrawControllerPage(const TZYRSendMsg& item, const QSize& size, const QDateTime& now) {
  const int code = item.Props.Colour();
  // Colour codes outside 0 to 7 fall back to entry 1.
  const QRgb colour = ColourTable[code >= 0 && code < 8 ? code : 1];
  auto grid = [&](const QString& text) {
    return DrawGridPreview(text, size.width(), size.height(), colour);
  };
  // The casts are tried in this order and the first match decides the page.
  if (const auto* text = dynamic_cast<const TZYRText*>(&item))
    return grid(TextOfCodes(DeviceCodesOf(textPayload(*text))));
  if (const auto* timer = dynamic_cast<const TZYRTimer*>(&item)) {
    // A dial page carries no codes: the card draws its clock.
    if (timer->IsDial()) return DrawClockDial(size, colour, now.time());
    return grid(DateTimeTextOfCodes(DeviceCodesOf(liveTextPayload(*timer)), now));
  }
  if (const auto* temperature = dynamic_cast<const TZYRTemperature*>(&item))
    return grid(TemperatureTextOfCodes(DeviceCodesOf(liveTextPayload(*temperature))));
  if (const auto* counter = dynamic_cast<const TZYRConter*>(&item)) {
    const QDate target = CountDownTargetOnCard(DaysToDateTime(counter->TargetDate).date());
    return grid(CountDownTextOfCodes(DeviceCodesOf(liveTextPayload(*counter)), target, now.date()));
  }
  if (dynamic_cast<const TTimerEx*>(&item) != nullptr)
    return DrawClockDial(size, colour, now.time());
  if (const auto* audio = dynamic_cast<const TZYRAudio*>(&item);
      audio != nullptr && audio->Kind == Kinds::Audio) {
    // The frames carry the plain text, which the card shows in its own font; the rich-text
    // pages the editor renders are not sent.
    return grid(SpokenTextOf(audio->RawData));
  }
  // Any other item, and an audio item of another kind, gives a null image.
  return QImage();
}
