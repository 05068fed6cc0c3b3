// Decoding the simulated card's page store into images: bit planes pixel for pixel, the pages
// the card draws itself through the character-grid preview.
#include "sim/sign_view.h"

#include <QJsonArray>
#include <QPainter>
#include <algorithm>

#include "model/bytes.h"
#include "model/page_bitmap.h"
#include "model/zone_records.h"
#include "render/grid_preview.h"
#include "render/sign_pages.h"

namespace sim {
namespace {

// Offsets inside TSimPage::header, which holds frame bytes 16-47.
constexpr int kStayAt = 21 - 16;
// Each count-down date part is one byte; countDownTarget adds 2000 to the year byte, so a year
// byte of 25 with month 12 and day 31 targets 2025-12-31.
constexpr int kCountDownYearAt = 27 - 16;
constexpr int kCountDownMonthAt = 31 - 16;
constexpr int kCountDownDayAt = 35 - 16;
constexpr int kColourAt = 40 - 16;
constexpr int kKindAt = 41 - 16;
constexpr int kDataLengthAt = 44 - 16;
constexpr int kZoneAt = 46 - 16;
constexpr int kAuxAt = 47 - 16;

// Compared only with the low nibble of frame byte 41: every caller masks with 0x0F first, so an
// inserted page (+0x10) decodes like its plain kind.
constexpr int kTextKind = 0;
constexpr int kRichTextKind = 1;
constexpr int kImageKind = 2;
constexpr int kDialKind = 3;
constexpr int kTemperatureKind = 4;
constexpr int kTimerKind = 5;
constexpr int kCountDownKind = 6;
constexpr int kTableKind = 7;
constexpr int kGifKind = 8;
constexpr int kAudioKind = 9;
// Byte 47 of an audio page, whose frames carry kind 0 and the spoken text in GBK.
constexpr uint8_t kAudioAux = 7;

// An offset past the end of the stored header reads as 0 instead of reading out of range.
uint8_t headerByte(const TSimPage& page, int at) {
  return at < page.header.size() ? uint8_t(page.header[at]) : 0;
}

// Codes 8 and above fall back to table entry 1.
QRgb colourOf(const TSimPage& page) {
  const int code = headerByte(page, kColourAt);
  return ColourTable[code < 8 ? code : 1];
}

// The payload bytes the page's data length covers (all of them when it says nothing).
QByteArray payloadOf(const TSimPage& page) {
  // Without both length bytes there is nothing to trim by, so the whole assembled payload is used.
  if (page.header.size() < kDataLengthAt + 2) return page.data;
  const int length =
      GetU16LE(reinterpret_cast<const uint8_t*>(page.header.constData()) + kDataLengthAt);
  // A zero length, or one longer than what has arrived, keeps all the data: a length of 300 with
  // 200 bytes held returns those 200.
  if (length > 0 && length <= page.data.size()) return page.data.left(length);
  return page.data;
}

std::vector<uint16_t> codesOf(const TSimPage& page) { return DeviceCodesOf(payloadOf(page)); }

QDate countDownTarget(const TSimPage& page) {
  return QDate(2000 + headerByte(page, kCountDownYearAt), headerByte(page, kCountDownMonthAt),
               headerByte(page, kCountDownDayAt));
}

// Decodes the codes' text with the character-grid preview in the page's colour and keeps one
// zone-sized screen of it.
QImage drawText(const QString& text, const QSize& size, QRgb colour) {
  const QImage grid = DrawGridPreview(text, size.width(), size.height(), colour);
  // A work bitmap of the zone's size stands in, so the page still gets an image of its rect's
  // size.
  if (grid.isNull()) return MakeWorkBitmap(size.width(), size.height());
  // The first screen; the card scrolls on to the others by itself.
  return grid.copy(0, 0, size.width(), size.height());
}

// Bit planes red, green, blue, H rows of W / 8 bytes each, most significant bit leftmost.
QImage decodePlanes(const QByteArray& data, const QSize& size, int colourMode) {
  QImage image = MakeWorkBitmap(size.width(), size.height());
  if (image.isNull()) return image;
  // Integer division drops a partial byte, so a zone 20 pixels wide reads 2 bytes per row and its
  // last 4 columns stay unlit.
  const int bytesPerRow = size.width() / 8;
  // Planes follow each other: for a 64 x 32 zone a row is 8 bytes and a plane 256, so green starts
  // at byte 256 and blue at 512.
  const qsizetype planeBytes = qsizetype(bytesPerRow) * size.height();
  static constexpr QRgb kPlaneBits[3] = {0xFF0000, 0x00FF00, 0x0000FF};
  const auto* bytes = reinterpret_cast<const uint8_t*>(data.constData());
  // Only as many planes as the colour mode's PlaneCount gives are read; bytes for further planes
  // are ignored.
  for (int plane = 0; plane < PlaneCount(colourMode); ++plane) {
    const qsizetype base = plane * planeBytes;
    for (int y = 0; y < size.height(); ++y) {
      auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
      const qsizetype rowStart = base + qsizetype(y) * bytesPerRow;
      // A page shorter than its planes leaves the remaining pixels unlit rather than reading past
      // the data.
      for (int i = 0; i < bytesPerRow && rowStart + i < data.size(); ++i) {
        const uint8_t byte = bytes[rowStart + i];
        if (byte == 0) continue;
        for (int bit = 0; bit < 8; ++bit) {
          // Bits are OR-ed in, so a pixel set in both the red and green planes ends up 0xFFFF00.
          if (byte & (0x80 >> bit)) row[8 * i + bit] |= kPlaneBits[plane];
        }
      }
    }
  }
  return image;
}

// `single` is true when fewer than two zones were read; `rects` then holds only the panel.
struct TZones {
  std::vector<QRect> rects;
  bool single = true;
};

TZones zonesOf(const TSimState& state, const QRect& panel) {
  TZones zones;
  if (state.zonesSet) {
    for (const TZoneRect& zone : ReadZoneRecords(state.zones.data()))
      zones.rects.emplace_back(zone.Left, zone.Top, zone.Width(), zone.Height());
  }
  // Clients replace fewer than two zones by the whole panel, and lay their pages out for it.
  zones.single = zones.rects.size() < 2;
  // A single written zone is dropped too: the panel replaces it.
  if (zones.single) zones.rects = {panel};
  return zones;
}

// Zone numbers in the low nibble count from 1. With a single zone, or nibble 0, the page goes to
// index 0; a number past the list gives -1, e.g. nibble 5 with three zones.
int zoneIndexOf(const TSimPage& page, const TZones& zones) {
  const int index = (headerByte(page, kZoneAt) & 0x0F) - 1;
  if (zones.single || index < 0) return 0;
  return index < int(zones.rects.size()) ? index : -1;
}

// Index -1 means the whole panel.
QRect rectOf(int zoneIndex, const TZones& zones, const QRect& panel) {
  return zoneIndex >= 0 ? zones.rects[size_t(zoneIndex)] : panel;
}

}  // namespace

bool IsPictureKind(int kindCode) {
  const int kind = kindCode & 0x0F;
  return kind == kRichTextKind || kind == kImageKind || kind == kTableKind || kind == kGifKind;
}

THeldPages UsedPages(const TSimState& state) {
  THeldPages held;
  for (int n = 0; n < kPageSlots; ++n) held[size_t(n)] = state.pages[size_t(n)].used;
  return held;
}

// Resolves the zone exactly as BuildSignView does, so the completeness check and the decode agree
// on the rect size.
int ExpectedPictureBytes(const TSimState& state, const TSimPage& page) {
  if (!IsPictureKind(page.kind)) return 0;
  const QRect panel(0, 0, state.params.WidthPixels(), state.params.HeightPixels());
  const TZones zones = zonesOf(state, panel);
  const QRect rect = rectOf(zoneIndexOf(page, zones), zones, panel);
  return EncodedPageSize(rect.width(), rect.height(), state.params.ColourMode());
}

TSignView BuildSignView(const TSimState& state, const THeldPages& held, const QDateTime& now) {
  TSignView view;
  view.width = state.params.WidthPixels();
  view.height = state.params.HeightPixels();
  view.colourMode = state.params.ColourMode();
  view.zonesSet = state.zonesSet;
  const QRect panel(0, 0, view.width, view.height);
  const TZones zones = zonesOf(state, panel);
  view.zones = zones.rects;
  // Zones are filled in even for an empty panel, but no page is decoded.
  if (view.IsEmpty()) return view;
  for (int n = 0; n < kPageSlots; ++n) {
    const TSimPage& stored = state.pages[size_t(n)];
    // A slot counts only when it is both in `held` and still marked used by the card.
    if (!held[size_t(n)] || !stored.used) continue;
    TSignPage page;
    page.number = n;
    page.kindCode = stored.kind;
    page.zone = headerByte(stored, kZoneAt) & 0x0F;
    page.stay = headerByte(stored, kStayAt);
    page.zoneIndex = zoneIndexOf(stored, zones);
    page.rect = rectOf(page.zoneIndex, zones, panel);
    const QSize size = page.rect.size();
    const QRgb colour = colourOf(stored);
    const int kind = stored.kind & 0x0F;
    // Picture kinds show their received planes unchanged; every other kind is redrawn here and
    // reduced below.
    page.drawnByController = !IsPictureKind(kind);
    if (IsPictureKind(kind)) {
      page.image = decodePlanes(stored.data, size, view.colourMode);
    } else if ((kind == kTextKind && headerByte(stored, kAuxAt) == kAudioAux) ||
               kind == kAudioKind) {
      // Audio pages show their spoken text, read from the payload rather than from device codes.
      page.image = drawText(SpokenTextOf(payloadOf(stored)), size, colour);
    } else if (kind == kTextKind) {
      page.image = drawText(TextOfCodes(codesOf(stored)), size, colour);
    } else if (kind == kTimerKind) {
      page.image = drawText(DateTimeTextOfCodes(codesOf(stored), now), size, colour);
    } else if (kind == kTemperatureKind) {
      page.image = drawText(TemperatureTextOfCodes(codesOf(stored)), size, colour);
    } else if (kind == kCountDownKind) {
      page.image = drawText(
          CountDownTextOfCodes(codesOf(stored), countDownTarget(stored), now.date()), size, colour);
    } else if (kind == kDialKind) {
      // The dial is drawn from the time alone; the page's codes are not read.
      page.image = DrawClockDial(size, colour, now.time());
    } else {
      // Any other low-nibble kind gets a blank image of its zone's size.
      page.image = MakeWorkBitmap(size.width(), size.height());
    }
    // The panel has only the LEDs of its colour mode, and they are on or off.
    if (page.drawnByController) ReduceColours(page.image, view.colourMode);
    // Slots are walked upward, so pages stay in page-number order.
    view.pages.push_back(std::move(page));
  }
  return view;
}

QImage TSignView::PageImage(int index) const {
  if (index < 0 || index >= int(pages.size())) return {};
  // Draws the one page onto the full panel, so its position in its zone shows.
  return ShownImage({index});
}

// Later indexes paint over earlier ones where their rects overlap; out-of-range indexes are
// skipped.
QImage TSignView::ShownImage(const std::vector<int>& shown) const {
  if (IsEmpty()) return {};
  QImage image = MakeWorkBitmap(width, height);
  if (image.isNull()) return image;
  QPainter p(&image);
  for (int index : shown) {
    if (index < 0 || index >= int(pages.size())) continue;
    const TSignPage& page = pages[size_t(index)];
    // A page with a null image leaves its zone as the work bitmap has it.
    if (!page.image.isNull()) p.drawImage(page.rect.topLeft(), page.image);
  }
  return image;
}

QJsonObject TSignView::ToJson() const {
  QJsonArray zoneList;
  for (size_t i = 0; i < zones.size(); ++i) {
    const QRect& r = zones[i];
    // Zones are numbered from 1, matching the low nibble pages use to name them.
    zoneList.append(QJsonObject{{"number", int(i + 1)},
                                {"left", r.left()},
                                {"top", r.top()},
                                {"width", r.width()},
                                {"height", r.height()}});
  }
  QJsonArray pageList;
  for (const TSignPage& p : pages) {
    // The file name pads the page number to two digits, so page 7 gives page-07.png and page 80
    // gives page-80.png.
    pageList.append(
        QJsonObject{{"number", p.number},
                    {"file", QStringLiteral("page-%1.png").arg(p.number, 2, 10, QChar('0'))},
                    {"kind", p.kindCode},
                    {"zone", p.zone},
                    {"stay", p.stay}});
  }
  return QJsonObject{{"width", width},       {"height", height},  {"colourMode", colourMode},
                     {"zonesSet", zonesSet}, {"zones", zoneList}, {"pages", pageList}};
}

}  // namespace sim
