// What a simulated controller card holds, ready to be looked at: the panel's size and colour
// mode from the parameters it received, its zones, and every page it holds with its kind, zone
// and stay time, decoded into a zone-sized image one pixel per LED. Picture pages come from the
// bit planes that arrived; pages the card draws itself (text, date/time, temperature,
// count-down, clock) are drawn from their codes like the window's preview draws them
// (render/sign_pages.h), in the grid font. Shared by the snapshot files, `lumivox-cli render` and
// the virtual sign window.
#pragma once

#include <QDateTime>
#include <QImage>
#include <QJsonObject>
#include <QRect>
#include <QString>
#include <bitset>
#include <vector>

#include "render/sign_pages.h"
#include "sim/sim_controller.h"

namespace sim {

// Page numbers a card holds, indexed like TSimState::pages.
using THeldPages = std::bitset<kPageSlots>;

struct TSignPage {
  int number = 0;    // controller page number (1-80; 0 when a client used it)
  int kindCode = 0;  // frame byte 41 as received (page kind, +0x10 when inserted)
  int zone = 1;      // zone number the page asked for (frame byte 46, low nibble)
  int stay = 0;      // stay time in seconds (frame byte 21)
  // The zone the page cycles in: an index into TSignView::zones, or -1 for the whole panel when
  // the card has no such zone.
  int zoneIndex = 0;
  QRect rect;  // where the page is drawn, in panel pixels
  // Drawn here with the character-grid preview; the card draws these pages in its own font.
  bool drawnByController = false;
  QImage image;  // rect-sized, one pixel per LED, pure device colours
};

struct TSignView {
  int width = 0;       // panel pixels (parameter byte 0 x 8)
  int height = 0;      // parameter byte 1 x 8
  int colourMode = 0;  // 1 single, 2 dual, 3 full colour
  bool zonesSet = false;
  std::vector<QRect> zones;      // the whole panel when the card has fewer than two zones
  std::vector<TSignPage> pages;  // in page-number order

  bool IsEmpty() const { return width <= 0 || height <= 0; }
  // A black panel-sized image with page `index` drawn in its zone; null for a bad index or an
  // empty panel.
  QImage PageImage(int index) const;
  // A black panel-sized image with the pages at `shown` (indexes into pages) drawn in their
  // zones, in that order.
  QImage ShownImage(const std::vector<int>& shown) const;
  // Panel size, colour mode, zones and pages (number, kind code, zone, stay) as written to
  // sign.json.
  QJsonObject ToJson() const;
};

// The held pages of `state`: the card's view of its page store. `now` fills in date/time and
// count-down pages.
TSignView BuildSignView(const TSimState& state, const THeldPages& held, const QDateTime& now);
// Every used page slot of `state`.
THeldPages UsedPages(const TSimState& state);

// The number of bytes a picture page needs to be complete in its zone on this card (0 when the
// page is not a picture or has no usable zone).
int ExpectedPictureBytes(const TSimState& state, const TSimPage& page);
// True for page kinds that travel as bit planes (frame byte 41, low nibble).
bool IsPictureKind(int kindCode);

// The character a device character code stands for (drawn pages decode their codes with it).
using ::CharacterOfDeviceCode;

}  // namespace sim
