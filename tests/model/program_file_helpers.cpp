// Sample documents and byte builders shared by the program file tests.
#include "program_file_helpers.h"

#include <QImage>

#include "model/document.h"
#include "model/live_items.h"
#include "model/picture_items.h"
#include "model/public_items.h"
#include "model/text_items.h"

namespace {

// Gives the property block of an item a recognisable pattern (zone nibble left to the caller).
void Decorate(TZYRSendMsg& item, uint8_t seed) {
  // Each field gets a value derived from the seed so items can be told apart after a round trip;
  // seed 2, for example, gives effect 2, speed 3, stay 4, colour 3 (1 + 2 % 7), start date 46002.0
  // and stop time 0.5 (0.25 * 2). Colour always lands in 1..7.
  item.Props.Effect() = seed;
  item.Props.Speed() = static_cast<uint8_t>(seed + 1);
  item.Props.Stay() = static_cast<uint8_t>(seed + 2);
  item.Props.Colour() = static_cast<uint8_t>(1 + seed % 7);
  item.Props.SetStartDate(46000.0 + seed);
  item.Props.SetStopTime(0.25 * (seed % 4));
  // Byte 60 is written straight into the raw block rather than through a named accessor, so a
  // comparison of whole blocks also covers bytes without an accessor.
  item.Props.Bytes[60] = static_cast<uint8_t>(0xA0 + seed);
}

// Bytes step by 7 from the seed and wrap at 256; seed 3 gives 03 0a 11 18 and so on. Because 7 and
// 256 share no factor, the sequence repeats only after 256 bytes, so the 300-byte table source
// repeats its first 44 bytes.
QByteArray Pattern(int size, uint8_t seed) {
  QByteArray data(size, '\0');
  for (int i = 0; i < size; ++i) data[i] = static_cast<char>((i * 7 + seed) & 0xFF);
  return data;
}

}  // namespace

// The document is cleared first, so whatever the caller's panels held is replaced rather than
// added to.
void BuildRichDocument(TZYRPanels& panels) {
  panels.Clear();
  TZYRPanel* zoned = panels.NewPanel();
  zoned->Name = QStringLiteral("PANEL1");
  zoned->HWParam.Bytes = {32, 4, 3, 1, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7};
  zoned->Partition.Clear();
  zoned->Partition.SetLayoutType(2);
  zoned->Partition.Add(0, 0, 128, 16);
  zoned->Partition.Add(128, 0, 256, 16);
  zoned->Partition.Add(0, 16, 256, 32);
  TZYRUnits& units = zoned->Units;

  // The casts rely on AddItemToZone returning an item of the kind that was asked for.
  auto* text = static_cast<TZYRText*>(units.AddItemToZone(1, Kinds::Text));
  text->Lines = QStringList{QStringLiteral("Hello"), QString(), QStringLiteral("世界 ☀")};
  auto* rtf = static_cast<TZYRRtf*>(units.AddItemToZone(1, Kinds::Rtf));
  rtf->Document = TZYRRtf::DefaultDocument();
  rtf->Direction = 1;
  rtf->StoredPageCount = 3;
  rtf->Name = QStringLiteral("Welcom");
  auto* image = static_cast<TZYRImage*>(units.AddItemToZone(2, Kinds::Image));
  image->Encoded = Pattern(96, 3);
  image->SetPicture(QImage(16, 8, QImage::Format_RGB32));
  image->EditPicture().fill(qRgb(255, 0, 0));
  auto* timer = static_cast<TZYRTimer*>(units.AddItemToZone(2, Kinds::Timer));
  timer->Template = QStringLiteral("{Y}-{M}-{D} {h}:{m}");
  auto* temp = static_cast<TZYRTemperature*>(units.AddItemToZone(3, Kinds::Temperature));
  temp->Template = QStringLiteral("T {T}");
  auto* counter = static_cast<TZYRConter*>(units.AddItemToZone(3, Kinds::Counter));
  counter->Template = QStringLiteral("{D} days");
  counter->DigitCount = 4;
  counter->TargetDate = 47000.5;
  auto* table = static_cast<TZYRTable*>(units.AddItemToZone(1, Kinds::Table));
  table->SourceData = Pattern(300, 1);
  table->SplitDirection = 1;
  table->StoredPageCount = 2;
  table->Name = QStringLiteral("Table");
  units.AddItemToZone(2, Kinds::Dial);
  auto* gif = static_cast<TZYRGif*>(units.AddItemToZone(3, Kinds::Gif));
  gif->SourceData = Pattern(200, 2);
  gif->Name = QStringLiteral("anim");
  auto* audio = static_cast<TZYRAudio*>(units.AddItemToZone(3, Kinds::Audio));
  audio->SourceData = Pattern(120, 9);
  audio->Voice = 2;
  audio->VoiceSpeed = 7;
  audio->Tone = 3;
  audio->Volume = 9;
  audio->WarningSound = 1;
  audio->FontSize = 2;
  audio->Name = QStringLiteral("Audio");
  // The seed is the item's index, 0 to 9 for the ten pages added above, so every page of this
  // panel gets a distinct property block. This runs after all pages are added so that each one is
  // covered.
  for (int i = 0; i < units.Count(); ++i) Decorate(*units.Get(i), static_cast<uint8_t>(i));

  TZYRPanel* flat = panels.NewPanel();
  flat->Name = QStringLiteral("Lobby");
  auto* flatText = static_cast<TZYRText*>(flat->Units.AddItem(Kinds::Text));
  flatText->Lines = QStringList{QStringLiteral("Open")};
  flat->Units.AddItem(Kinds::Dial);
  flat->Units.AddItem(Kinds::Counter);

  // The third panel gets no pages. Only its link fields are set away from the defaults.
  TZYRPanel* net = panels.NewPanel();
  net->Name = QStringLiteral("PANEL3");
  net->LinkType = 2;
  net->IPAddr = QStringLiteral("127.0.0.1");
  net->IPPort = 6001;
  net->CardAddr = 300;
}

FileBytes& FileBytes::u8(uint8_t v) {
  bytes.append(static_cast<char>(v));
  return *this;
}

// Little-endian: the low byte comes first, so 0x8009 is written as 09 80.
FileBytes& FileBytes::u16(uint16_t v) {
  u8(static_cast<uint8_t>(v & 0xFF));
  return u8(static_cast<uint8_t>(v >> 8));
}

// Built from two u16 calls, low half first, so 0x12345678 is written as 78 56 34 12.
FileBytes& FileBytes::u32(uint32_t v) {
  u16(static_cast<uint16_t>(v & 0xFFFF));
  return u16(static_cast<uint16_t>(v >> 16));
}

// A 16-bit count of UTF-16 code units is followed by each unit, low byte first. "世界 ☀" has 4
// units, so it takes 2 + 8 bytes.
FileBytes& FileBytes::str(const QString& s) {
  u16(static_cast<uint16_t>(s.size()));
  for (QChar c : s) u16(c.unicode());
  return *this;
}

// The field has a fixed width: the text is cut to the width and padded with zero bytes. "ZYR
// PANEL" (9 bytes) at width 16 gets 7 zeros, and "ZYR TEXTEX" at width 18 gets 8.
FileBytes& FileBytes::marker(const QByteArray& text, int width) {
  bytes.append(text.left(width));
  bytes.append(QByteArray(width - qMin<int>(width, text.size()), '\0'));
  return *this;
}

FileBytes& FileBytes::raw(const QByteArray& data) {
  bytes.append(data);
  return *this;
}
