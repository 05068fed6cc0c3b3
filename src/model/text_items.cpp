// Text and clock pages.
#include "model/text_items.h"

#include <algorithm>

#include "model/byte_stream.h"
#include "model/bytes.h"

namespace {
constexpr uint8_t kTextPageKind = 0;
constexpr uint8_t kDialPageKind = 3;
constexpr int kMarkerWidth = 16;
constexpr int kDialMarkerWidth = 18;

template <typename Units>
int encodeUnits(Units units, qsizetype count, uint8_t* dest, int capacity) {
  // A capacity under 2 cannot hold a single code, so nothing is written; a null destination also
  // writes nothing.
  if (dest == nullptr || capacity < 2) return 0;
  int written = 0;
  for (qsizetype i = 0; i < count; ++i) {
    const char16_t unit = units(i);
    // A zero unit ends the text even inside a QString. With capacity 5 at most two codes (4 bytes)
    // fit, so the result stays even.
    if (unit == 0 || written + 2 > capacity) break;
    PutU16LE(dest + written, DeviceCharCode(unit));
    written += 2;
  }
  return written;
}
}  // namespace

// Each range is shifted by a fixed offset: 0x2000 becomes 0x0100 and 0x3000 becomes 0x0770. Units
// from 0x0100 to 0x1FFF and those in the gaps between the listed ranges get +0x80.
uint16_t DeviceCharCode(char16_t unit) {
  const uint16_t c = unit;
  if (c <= 0xFF) return c;
  if (c >= 0x2000 && c <= 0x266F) return static_cast<uint16_t>(c - 0x1F00);
  if (c >= 0x3000 && c <= 0x33FF) return static_cast<uint16_t>(c - 0x2890);
  if (c >= 0x4E00 && c <= 0x9FA5) return static_cast<uint16_t>(c - 0x4290);
  if (c >= 0xF900) return static_cast<uint16_t>(c + 0x6416);
  return static_cast<uint16_t>(c + 0x80);
}

int EncodeText(const QString& text, uint8_t* dest, int capacity) {
  return encodeUnits([&](qsizetype i) { return text.at(i).unicode(); }, text.size(), dest,
                     capacity);
}

int EncodeText(const char16_t* text, uint8_t* dest, int capacity) {
  if (text == nullptr) return 0;
  // The terminator ends the scan; the count only bounds it by what can be written.
  return encodeUnits([&](qsizetype i) { return text[i]; }, capacity / 2, dest, capacity);
}

int EncodeLines(const QStringList& lines, uint8_t* dest, int capacity) {
  if (dest == nullptr) return 0;
  int written = 0;
  for (const QString& line : lines) {
    // Empty lines are skipped and no separator goes between lines, so the payload is one run of
    // codes. Once fewer than 2 bytes remain, each further line writes nothing.
    if (line.isEmpty()) continue;
    written += EncodeText(line, dest + written, capacity - written);
  }
  return written;
}

TZYRText::TZYRText() {
  Kind = Kinds::Text;
  setItemDefaults(1, 14, 3, kTextPageKind);
}

QString TZYRText::GetName() const {
  if (Lines.isEmpty()) return QStringLiteral("Text");
  const QString& first = Lines.first();
  return first.size() >= 7 ? first.left(6) : first;
}

void TZYRText::Prepare() {
  // prepareAs runs first. DataLength, which FillPacket copies from, is then set and also stored in
  // the properties.
  prepareAs(kTextPageKind);
  DataLength = EncodeLines(Lines, CodeBuffer.data(), kPayloadSize);
  Props.SetDataLength(static_cast<uint16_t>(DataLength));
}

void TZYRText::FillPacket() {
  PayloadLength = 0;
  // The page has a single packet, so any index other than 0 leaves the payload empty.
  if (PacketIndex < 0 || PacketIndex >= PacketCount()) return;
  const int count = std::clamp(DataLength, 0, kPayloadSize);
  std::copy_n(CodeBuffer.begin(), count, Payload.begin());
  PayloadLength = count;
}

void TZYRText::SaveToFile(TByteWriter& out) const {
  // LoadFromFile reads the marker, the lines and the base fields in this same order, so the two
  // must change together. A wrong marker makes it return with Lines and the base fields untouched.
  out.WriteMarker("ZYR TEXT", kMarkerWidth);
  out.WriteStringList(Lines);
  TZYRSendMsg::SaveToFile(out);
}

void TZYRText::LoadFromFile(TByteReader& in) {
  if (!in.ExpectMarker("ZYR TEXT", kMarkerWidth)) return;
  in.ReadStringList(Lines);
  TZYRSendMsg::LoadFromFile(in);
}

TTimerEx::TTimerEx() {
  Kind = Kinds::Dial;
  setItemDefaults(0, 14, 3, kDialPageKind);
}

void TTimerEx::Prepare() { prepareAs(kDialPageKind); }

void TTimerEx::FillPacket() { PayloadLength = 0; }

void TTimerEx::SaveToFile(TByteWriter& out) const {
  // This marker is written 18 wide rather than 16, and LoadFromFile expects the same width.
  out.WriteMarker("ZYR TEXTEX", kDialMarkerWidth);
  TZYRSendMsg::SaveToFile(out);
}

void TTimerEx::LoadFromFile(TByteReader& in) {
  if (!in.ExpectMarker("ZYR TEXTEX", kDialMarkerWidth)) return;
  TZYRSendMsg::LoadFromFile(in);
}
