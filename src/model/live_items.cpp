// Date/time, temperature and count-down pages.
#include "model/live_items.h"

#include <QDate>
#include <cmath>

#include "model/byte_stream.h"
#include "model/date_time.h"
#include "model/text_items.h"

namespace {
constexpr uint8_t kDialKind = 3;
constexpr uint8_t kTemperatureKind = 4;
constexpr uint8_t kTimerKind = 5;
constexpr uint8_t kCounterKind = 6;
constexpr int kMarkerWidth = 16;
}  // namespace

// Walks the text once. Each "{x}" whose letter x is in table is replaced by that placeholder's
// codes; everything else, including unknown letters, is copied as is. Output stops at
// kMaxTemplateCodes. Example with the timer table: "{S}:{F}" gives 17, 18, ':', 19, 20.
std::u16string ExpandTemplate(const QString& text, const std::vector<TPlaceholder>& table) {
  std::u16string codes;
  const qsizetype n = text.size();
  auto full = [&] { return codes.size() >= static_cast<size_t>(kMaxTemplateCodes); };
  qsizetype i = 0;
  while (i < n && !full()) {
    const char16_t c = text.at(i).unicode();
    if (c == u'{' && i + 2 < n && text.at(i + 2) == QLatin1Char('}')) {
      const char16_t letter = text.at(i + 1).unicode();
      const TPlaceholder* match = nullptr;
      for (const auto& p : table) {
        // No break: with a repeated letter the last entry wins.
        if (p.Letter == letter) match = &p;
      }
      if (match != nullptr) {
        // A placeholder near the limit is cut rather than overrunning the code list.
        for (char16_t code : match->Codes) {
          if (full()) break;
          codes.push_back(code);
        }
        i += 3;
        continue;
      }
    }
    codes.push_back(c);
    ++i;
  }
  return codes;
}

// An index outside 0 to PacketCount()-1 leaves PayloadLength 0 and the props untouched. Otherwise
// the expanded template is encoded into the payload, and its length is stored in both DataLength
// and the props.
void TZYRLiveText::FillPacket() {
  PayloadLength = 0;
  if (PacketIndex < 0 || PacketIndex >= PacketCount()) return;
  const std::u16string codes = ExpandedCodes();
  PayloadLength = EncodeText(codes.c_str(), Payload.data(), kPayloadSize);
  DataLength = PayloadLength;
  Props.SetDataLength(static_cast<uint16_t>(PayloadLength));
}

TZYRTimer::TZYRTimer() {
  Kind = Kinds::Timer;
  setItemDefaults(1, 14, 3, kTimerKind);
  Template = QStringLiteral("20{N}-{Y}-{R} {S}:{F}:{M}");
}

// SetDial stores the whole kind byte while IsDial compares only its low nibble.
void TZYRTimer::SetDial(bool dial) { Props.PageKind() = dial ? kDialKind : kTimerKind; }

bool TZYRTimer::IsDial() const { return (Props.PageKind() & 0x0F) == kDialKind; }

void TZYRTimer::Prepare() { prepareAs(IsDial() ? kDialKind : kTimerKind); }

void TZYRTimer::FillPacket() {
  // A dial page sends no text, so all three lengths are zero.
  if (IsDial()) {
    PayloadLength = 0;
    DataLength = 0;
    Props.SetDataLength(0);
    return;
  }
  TZYRLiveText::FillPacket();
}

std::vector<TPlaceholder> TZYRTimer::placeholders() const {
  return {{u'N', {11, 12}}, {u'Y', {13, 14}}, {u'R', {15, 16}}, {u'S', {17, 18}},
          {u'F', {19, 20}}, {u'M', {23, 24}}, {u'W', {21}}};
}

void TZYRTimer::SaveToFile(TByteWriter& out) const {
  // Marker, template, then the base record; LoadFromFile reads them in the same order.
  out.WriteMarker("ZYR TIMER", kMarkerWidth);
  out.WriteString(Template);
  TZYRSendMsg::SaveToFile(out);
}

void TZYRTimer::LoadFromFile(TByteReader& in) {
  // On a wrong marker nothing more is read and the item keeps its defaults.
  if (!in.ExpectMarker("ZYR TIMER", kMarkerWidth)) return;
  in.ReadString(Template);
  TZYRSendMsg::LoadFromFile(in);
}

TZYRTemperature::TZYRTemperature() {
  Kind = Kinds::Temperature;
  setItemDefaults(1, 14, 3, kTemperatureKind);
  Template = QStringLiteral("temperature{W}\u2103 humidity{S}%");
}

void TZYRTemperature::Prepare() { prepareAs(kTemperatureKind); }

std::vector<TPlaceholder> TZYRTemperature::placeholders() const {
  return {{u'W', {1, 2, 3}}, {u'S', {4, 5}}};
}

void TZYRTemperature::SaveToFile(TByteWriter& out) const {
  out.WriteMarker("ZYR TEMP ", kMarkerWidth);
  out.WriteString(Template);
  TZYRSendMsg::SaveToFile(out);
}

void TZYRTemperature::LoadFromFile(TByteReader& in) {
  if (!in.ExpectMarker("ZYR TEMP ", kMarkerWidth)) return;
  in.ReadString(Template);
  TZYRSendMsg::LoadFromFile(in);
}

TZYRConter::TZYRConter() {
  Kind = Kinds::Counter;
  setItemDefaults(1, 14, 3, kCounterKind);
  Template = QStringLiteral("There are {C} days until");
  // Defaults to today at midnight, as DateTimeToDays converts it.
  TargetDate = DateTimeToDays(QDateTime(Now().date(), QTime(0, 0)));
}

void TZYRConter::Prepare() { prepareAs(kCounterKind); }

std::vector<TPlaceholder> TZYRConter::placeholders() const {
  // The last n of the four digit codes for n digits.
  std::u16string digits;
  // Example: DigitCount 2 gives codes 30, 31; any value above 4 still gives the four codes, and
  // any value below 1 gives one.
  if (DigitCount > 3) digits.push_back(28);
  if (DigitCount > 2) digits.push_back(29);
  if (DigitCount > 1) digits.push_back(30);
  digits.push_back(31);
  return {{u'C', digits}};
}

void TZYRConter::BuildFrame() {
  BuildItemFrame(false);
  const QDate target = DaysToDateTime(TargetDate).date();
  // The year is kept in 0-99 even when negative (2031 gives 31). The date bytes go in after the
  // item frame is built and before the checksum is taken over it.
  Frame[27] = static_cast<uint8_t>(((target.year() % 100) + 100) % 100);
  Frame[31] = static_cast<uint8_t>(target.month());
  Frame[35] = static_cast<uint8_t>(target.day());
  CopyPayloadAndChecksum();
}

void TZYRConter::SaveToFile(TByteWriter& out) const {
  out.WriteMarker("ZYR COUNTER", kMarkerWidth);
  out.WriteString(Template);
  // DigitCount and TargetDate sit between the template and the base record, in the order
  // LoadFromFile reads them.
  out.WriteI32(DigitCount);
  out.WriteDouble(TargetDate);
  TZYRSendMsg::SaveToFile(out);
}

void TZYRConter::LoadFromFile(TByteReader& in) {
  if (!in.ExpectMarker("ZYR COUNTER", kMarkerWidth)) return;
  in.ReadString(Template);
  in.ReadI32(DigitCount);
  in.ReadDouble(TargetDate);
  TZYRSendMsg::LoadFromFile(in);
}
