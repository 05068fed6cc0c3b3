// Zone templates, their sizes and applying them (see zone_layout.h).
//
// Fields of the three-zone mixes, kept as a height a and a width b:
//   type 5: top left, top right, bottom row      a = top row height,    b = zone 1 width
//   type 6: top row, bottom left, bottom right   a = bottom row height, b = zone 2 width
//   type 7: top left, bottom left, right column  a = zone 1 height,     b = left column width
//   type 8: left column, top right, bottom right a = zone 2 height,     b = right column width
#include "model/zone_layout.h"

#include <QCoreApplication>
#include <algorithm>

#include "model/property_block.h"
#include "model/zyr_unit.h"

namespace {
// Sizes move in this step of 16 pixels: it is each field's minimum and what Snap rounds to.
constexpr int kStep = TZoneLayoutModel::kStep;

// Which fields are widths (true) or heights (false), per template.
constexpr std::array<std::array<bool, 3>, TZoneLayoutModel::kTemplates> kFieldIsWidth = {{
    {},
    {true, true, true},
    {false, false, false},
    {true, true, true},
    {false, false, false},
    {true, true, false},
    {false, true, true},
    {false, false, true},
    {true, false, false},
}};
// Indexed by template type, like kFieldIsWidth above; type 0 has no fields and one zone.
constexpr std::array<int, TZoneLayoutModel::kTemplates> kFieldCount = {0, 2, 2, 3, 3, 3, 3, 3, 3};
constexpr std::array<int, TZoneLayoutModel::kTemplates> kZoneCount = {1, 2, 2, 3, 3, 3, 3, 3, 3};

// Guards every lookup in the per-type arrays; on failure, callers fall back to type 0, a count of
// 1 or 0 fields.
bool validType(int type) { return type >= 0 && type < TZoneLayoutModel::kTemplates; }
}  // namespace

// Marked for the window, which shows them translated; lumivox-cli prints them as they are.
const QStringList& TZoneLayoutModel::TemplateNames() {
  // Built once on the first call; each name's index is its type number, 0 to 8.
  static const QStringList names = {QT_TRANSLATE_NOOP("TZoneLayoutModel", "NoPartition"),
                                    QT_TRANSLATE_NOOP("TZoneLayoutModel", "LRPartition"),
                                    QT_TRANSLATE_NOOP("TZoneLayoutModel", "UDPartition"),
                                    QT_TRANSLATE_NOOP("TZoneLayoutModel", "LMRPartition"),
                                    QT_TRANSLATE_NOOP("TZoneLayoutModel", "UMDPartition"),
                                    QT_TRANSLATE_NOOP("TZoneLayoutModel", "ThreePartition01"),
                                    QT_TRANSLATE_NOOP("TZoneLayoutModel", "ThreePartition02"),
                                    QT_TRANSLATE_NOOP("TZoneLayoutModel", "ThreePartition03"),
                                    QT_TRANSLATE_NOOP("TZoneLayoutModel", "ThreePartition04")};
  return names;
}

const QStringList& TZoneLayoutModel::PageCaptions() {
  static const QStringList captions = {QT_TRANSLATE_NOOP("TZoneLayoutModel", "不分区"),
                                       QT_TRANSLATE_NOOP("TZoneLayoutModel", "左右分区"),
                                       QT_TRANSLATE_NOOP("TZoneLayoutModel", "上下分区"),
                                       QT_TRANSLATE_NOOP("TZoneLayoutModel", "左中右分区"),
                                       QT_TRANSLATE_NOOP("TZoneLayoutModel", "上中下分区"),
                                       QT_TRANSLATE_NOOP("TZoneLayoutModel", "三分区方式1"),
                                       QT_TRANSLATE_NOOP("TZoneLayoutModel", "三分区方式2"),
                                       QT_TRANSLATE_NOOP("TZoneLayoutModel", "三分区方式3"),
                                       QT_TRANSLATE_NOOP("TZoneLayoutModel", "三分区方式4")};
  return captions;
}

// Sizes are in units of 8 pixels, and each zone gets at least 16 pixels (2 units) along a divided
// side. So two zones need 4 units and three need 6, and the mixes split both sides. Example: a
// panel 40 x 3 units can take types 0, 1 and 3 only.
bool TZoneLayoutModel::Usable(int type, int w8, int h8) {
  switch (type) {
    case 0:
      return true;
    case 1:
      return w8 >= 4;
    case 2:
      return h8 >= 4;
    case 3:
      return w8 >= 6;
    case 4:
      return h8 >= 6;
    case 5:
    case 6:
    case 7:
    case 8:
      return w8 >= 4 && h8 >= 4;
    default:
      return false;
  }
}

// Truncates to a multiple of 16, then rounds up only when more than 8 is left over: 40 gives 32,
// 41 gives 48.
int TZoneLayoutModel::Snap(int size) {
  int q = kStep * (size / kStep);
  if (size - q > kStep / 2) q += kStep;
  return q;
}

int TZoneLayoutModel::ZoneCount(int type) { return validType(type) ? kZoneCount[type] : 1; }

// Negative sizes count as 0. The usable flags must be filled before startSizes, which only sets
// sizes for usable templates; every other template keeps the zeros from the reset.
void TZoneLayoutModel::LoadSize(int w8, int h8) {
  w8_ = std::max(0, w8);
  h8_ = std::max(0, h8);
  w_ = w8_ * 8;
  h_ = h8_ * 8;
  for (int t = 0; t < kTemplates; ++t) usable_[t] = Usable(t, w8_, h8_);
  sizes_ = {};
  a_ = {};
  b_ = {};
  startSizes();
  selected_ = 0;
}

void TZoneLayoutModel::startSizes() {
  if (usable_[1]) {
    // w8 = 10 gives half 6, so the zones are 48 and 32 pixels; w8 = 12 gives 48 and 48.
    const int half = (w8_ / 2 + 1) / 2 * 2;  // rounded up to an even number of units
    sizes_[1] = {8 * half, w_ - 8 * half, 0};
  }
  // Stacked halves round down instead: h8 = 5 gives 16 and 24.
  if (usable_[2]) sizes_[2] = {8 * (h8_ / 2), h_ - 8 * (h8_ / 2), 0};
  if (usable_[3]) {
    // The outer zones take a third of the side in 8-pixel units, rounded up to 16, and the middle
    // zone takes the rest. w8 = 10 gives 32, 16, 32; w8 = 6 gives 16, 16, 16.
    const int c = (8 * (w8_ / 3) + 15) / 16;
    sizes_[3] = {16 * c, w_ - 32 * c, 16 * c};
  }
  if (usable_[4]) {
    const int c = (8 * (h8_ / 3) + 15) / 16;
    sizes_[4] = {16 * c, h_ - 32 * c, 16 * c};
  }
  for (int t = 5; t <= 8; ++t) {
    if (!usable_[t]) continue;
    // The mixes start with a and b at half the panel, rounded down to 8 pixels: 64 x 40 pixels
    // gives a = 16 and b = 32.
    a_[t] = 8 * (h8_ / 2);
    b_[t] = 8 * (w8_ / 2);
  }
}

void TZoneLayoutModel::Load(const TZYRPanel& panel) {
  // The first two hardware bytes are taken as width and height in 8-pixel units. This resets every
  // size and the selection.
  LoadSize(panel.HWParam.Bytes[0], panel.HWParam.Bytes[1]);
  const int type = panel.Partition.LayoutType();
  // An unusable type is still selected here; ApplyTo falls back to type 0 for it.
  selected_ = validType(type) ? type : 0;
  const auto& rects = panel.Partition.Rects;
  const int needed = type == 1 || type == 2 ? 2 : 3;
  // Type 0, an unknown or unusable type, or too few rectangles keep the start sizes.
  if (type < 1 || type > 8 || !usable_[type] || static_cast<int>(rects.size()) < needed) return;
  // Each value is clamped by its field, as an up-down clamps what it is given.
  switch (type) {
    case 1:
    case 3:
      for (int i = 0; i < needed; ++i)
        sizes_[type][i] = clampField(type, i, rects[static_cast<size_t>(i)].Width());
      break;
    case 2:
    case 4:
      for (int i = 0; i < needed; ++i)
        sizes_[type][i] = clampField(type, i, rects[static_cast<size_t>(i)].Height());
      break;
    default: {
      // The mixes read a and b from one rectangle: zone 1 for types 5 and 7, zone 2 for types 6
      // and 8, matching the field table at the top. Each value stays 16 pixels from both edges.
      const TZoneRect& r = rects[type == 5 || type == 7 ? 0 : 1];
      a_[type] = std::clamp(r.Height(), kStep, std::max(kStep, h_ - kStep));
      b_[type] = std::clamp(r.Width(), kStep, std::max(kStep, w_ - kStep));
      break;
    }
  }
  // A layout made for another panel size (the panel was resized since) may no longer fill the
  // panel; clamped field by field, the zones after the first could even reach past the edge.
  // Such a layout starts over. (Side by side in two, the second zone always ends at the edge.)
  if (type >= 2 && type <= 4) {
    int total = 0;
    for (int i = 0; i < needed; ++i) total += sizes_[type][i];
    // Example: a 128-pixel-wide panel loading three side-by-side widths of 48 sums to 144, so the
    // start sizes come back.
    if (total != (type == 1 || type == 3 ? w_ : h_)) startSizes();
  }
}

// Checks against the pixel size of the hardware parameters; a partition without rectangles fits.
bool TZoneLayoutModel::FitsPanel(const TZYRPanel& panel) {
  const int w = panel.HWParam.WidthPixels(), h = panel.HWParam.HeightPixels();
  for (const TZoneRect& r : panel.Partition.Rects) {
    if (r.Left < 0 || r.Top < 0 || r.Right > w || r.Bottom > h) return false;
  }
  return true;
}

bool TZoneLayoutModel::IsUsable(int type) const { return validType(type) && usable_[type]; }

void TZoneLayoutModel::Select(int type) {
  // Only the range is checked, so an unusable type can be selected; IsUsable tells whether it can
  // be applied.
  if (validType(type)) selected_ = type;
}

int TZoneLayoutModel::FieldCount(int type) const { return validType(type) ? kFieldCount[type] : 0; }

bool TZoneLayoutModel::FieldIsWidth(int type, int field) const {
  // Out-of-range fields count as heights, so their label reads as a height.
  return validType(type) && field >= 0 && field < kMaxFields && kFieldIsWidth[type][field];
}

QString TZoneLayoutModel::FieldLabel(int type, int field) const {
  // The labels keep their historical spelling.
  return QStringLiteral("%1OfArea%2:")
      .arg(FieldIsWidth(type, field) ? QStringLiteral("Width") : QStringLiteral("Heigth"))
      .arg(field + 1);
}

int TZoneLayoutModel::FieldMaximum(int type, int field) const {
  // One step less than the side, so the neighbouring zone keeps at least 16. It never drops below
  // 16, so a tiny panel still has a valid range: w = 0 gives 16.
  return std::max(kStep, (FieldIsWidth(type, field) ? w_ : h_) - kStep);
}

int TZoneLayoutModel::clampField(int type, int field, int value) const {
  return std::clamp(value, kStep, FieldMaximum(type, field));
}

int TZoneLayoutModel::FieldValue(int type, int field) const {
  if (field < 0 || field >= FieldCount(type)) return 0;
  // Types 1 to 4 store their fields directly; the mixes derive theirs from a and b.
  if (type <= 4) return sizes_[type][field];
  const int a = a_[type];
  const int b = b_[type];
  // Example: type 5 on 128 x 64 with a = 32 and b = 64 gives 64, 64, 32.
  const std::array<std::array<int, 3>, 4> values = {{
      {b, w_ - b, h_ - a},  // type 5
      {h_ - a, b, w_ - b},  // type 6
      {a, h_ - a, w_ - b},  // type 7
      {w_ - b, a, h_ - a},  // type 8
  }};
  return values[type - 5][field];
}

void TZoneLayoutModel::SetField(int type, int field, int value) {
  // Type 0 and unknown types have no fields, so they stop here before sizes_ is indexed.
  if (field < 0 || field >= FieldCount(type)) return;
  int v = clampField(type, field, value);
  auto& s = sizes_[type];
  switch (type) {
    case 1:
    case 2: {
      const int whole = type == 1 ? w_ : h_;
      s[field] = v;
      // The other zone takes the rest, so the two always fill the side.
      s[1 - field] = whole - v;
      return;
    }
    case 3:
    case 4: {
      // Fields 0 and 1 trade size with each other, field 2 with field 1; their sum stays.
      const int partner = field == 1 ? 0 : 1;
      const int total = s[field] + s[partner];
      if (v > total - kStep) {
        if (total - kStep < kStep) return;
        v = total - kStep;
      }
      s[field] = v;
      s[partner] = total - v;
      return;
    }
    case 5:
      // Each mix field writes back into a or b, so the field sharing that side follows it: on a
      // panel 128 wide, field 0 = 48 makes field 1 read 80.
      if (field == 0) b_[5] = v;
      if (field == 1) b_[5] = w_ - v;
      if (field == 2) a_[5] = h_ - v;
      return;
    case 6:
      if (field == 0) a_[6] = h_ - v;
      if (field == 1) b_[6] = v;
      if (field == 2) b_[6] = w_ - v;
      return;
    case 7:
      if (field == 0) a_[7] = v;
      if (field == 1) a_[7] = h_ - v;
      if (field == 2) b_[7] = w_ - v;
      return;
    case 8:
      if (field == 0) b_[8] = w_ - v;
      if (field == 1) a_[8] = v;
      if (field == 2) a_[8] = h_ - v;
      return;
    default:
      return;
  }
}

QString TZoneLayoutModel::SetFields(int type, const std::vector<int>& values) {
  // Checks run in order: type, count, each value's range, then the shared side. Nothing is stored
  // unless all of them pass.
  if (!validType(type)) return QStringLiteral("the zone layout is a number from 0 to 8");
  if (static_cast<int>(values.size()) != FieldCount(type)) {
    if (FieldCount(type) == 0) return QStringLiteral("layout %1 has no sizes").arg(type);
    return QStringLiteral("layout %1 takes %2 sizes").arg(type).arg(FieldCount(type));
  }
  // Type 0 with no values passes and changes nothing.
  if (FieldCount(type) == 0) return {};
  for (int i = 0; i < FieldCount(type); ++i) {
    const int v = values[static_cast<size_t>(i)];
    if (v < FieldMinimum() || v > FieldMaximum(type, i)) {
      return QStringLiteral("%1 %2 is outside %3 to %4")
          .arg(FieldLabel(type, i))
          .arg(v)
          .arg(FieldMinimum())
          .arg(FieldMaximum(type, i));
    }
  }
  // The fields that share one side of the panel, which they must fill.
  int first = 0;
  int last = FieldCount(type) - 1;
  // The mixes' third field (types 5 and 7) or first field (types 6 and 8) lies on the other side
  // and is only range-checked.
  if (type == 5 || type == 7) last = 1;
  if (type == 6 || type == 8) first = 1;
  int sum = 0;
  for (int i = first; i <= last; ++i) sum += values[static_cast<size_t>(i)];
  const bool width = FieldIsWidth(type, first);
  const int side = width ? w_ : h_;
  if (sum != side) {
    return QStringLiteral("the %1 must add up to the panel's %2, not %3")
        .arg(width ? QStringLiteral("widths") : QStringLiteral("heights"))
        .arg(side)
        .arg(sum);
  }
  const auto v = [&values](int i) { return values[static_cast<size_t>(i)]; };
  switch (type) {
    case 1:
    case 2:
      sizes_[type] = {v(0), v(1), 0};
      break;
    case 3:
    case 4:
      sizes_[type] = {v(0), v(1), v(2)};
      break;
    case 5:
      // Example: type 5 on 128 x 64 given 48, 80, 16 stores a = 48 and b = 48.
      a_[5] = h_ - v(2);
      b_[5] = v(0);
      break;
    case 6:
      a_[6] = h_ - v(0);
      b_[6] = v(1);
      break;
    case 7:
      a_[7] = v(0);
      b_[7] = w_ - v(2);
      break;
    case 8:
      a_[8] = v(1);
      b_[8] = w_ - v(0);
      break;
    default:
      break;
  }
  return {};
}

int TZoneLayoutModel::SplitterCount(int type) const {
  // Two zones have one splitter and three zones have two; type 0 and unknown types have none.
  if (type == 1 || type == 2) return 1;
  return type >= 3 && type <= 8 ? 2 : 0;
}

TZoneLayoutModel::TSplitter TZoneLayoutModel::SplitterAt(int type, int index) const {
  // An unknown type reads type 0's storage only to stay in range; the switch then returns a
  // default splitter.
  const auto& s = validType(type) ? sizes_[type] : sizes_[0];
  const int a = validType(type) ? a_[type] : 0;
  const int b = validType(type) ? b_[type] : 0;
  // Any index other than 0 gives the second splitter.
  const bool first = index == 0;
  switch (type) {
    case 1:
      return {true, s[0], 0, h_};
    case 2:
      return {false, s[0], 0, w_};
    case 3:
      return {true, first ? s[0] : s[0] + s[1], 0, h_};
    case 4:
      return {false, first ? s[0] : s[0] + s[1], 0, w_};
    case 5:
      // Type 5: a vertical line at x = b between the top zones, down to y = a, then a full-width
      // line at y = a.
      return first ? TSplitter{true, b, 0, a} : TSplitter{false, a, 0, w_};
    case 6:
      // Type 6 draws its first line at the top of the bottom row, h - a, and its second only
      // across that row.
      return first ? TSplitter{false, h_ - a, 0, w_} : TSplitter{true, b, h_ - a, h_};
    case 7:
      return first ? TSplitter{false, a, 0, b} : TSplitter{true, b, 0, h_};
    case 8:
      return first ? TSplitter{true, w_ - b, 0, h_} : TSplitter{false, a, w_ - b, w_};
    default:
      return {};
  }
}

void TZoneLayoutModel::DragSplitter(int type, int index, int pointer) {
  // An invalid index or a type without splitters does nothing, so sizes_ is only indexed for types
  // 1 to 8.
  if (index < 0 || index >= SplitterCount(type)) return;
  const int q = Snap(pointer);
  const int maxW = std::max(kStep, w_ - kStep);
  const int maxH = std::max(kStep, h_ - kStep);
  auto& s = sizes_[type];
  const bool first = index == 0;
  switch (type) {
    case 1:
    case 2: {
      const int whole = type == 1 ? w_ : h_;
      const int size = std::clamp(q, kStep, type == 1 ? maxW : maxH);
      s[0] = size;
      s[1] = whole - size;
      return;
    }
    case 3:
    case 4: {
      const int whole = type == 3 ? w_ : h_;
      if (first) {
        // Zone 1 grows into zone 2; zone 3 stays, and zone 2 keeps at least 16.
        const int rest = s[2];
        // Example: w = 128, s = {32, 64, 32}, pointer 100: q = 96 is limited to 128 - 32 - 16 =
        // 80, giving {80, 16, 32}.
        const int size = std::min(std::max(q, kStep), whole - rest - kStep);
        s[0] = size;
        s[1] = whole - rest - size;
      } else {
        // The pointer marks the left (top) edge of zone 3, which ends at the panel's edge.
        const int edge = s[0] + s[1] + s[2];
        const int lead = s[0];
        // With the same sizes, pointer 100 leaves 28 to the edge, which snaps to 32. So zone 3
        // stays 32 and zone 2 stays 64.
        const int size = std::min(std::max(Snap(edge - pointer), kStep), whole - lead - kStep);
        s[2] = size;
        s[1] = whole - lead - size;
      }
      return;
    }
    case 5:
      if (first)
        b_[5] = std::clamp(q, kStep, maxW);
      else
        a_[5] = std::clamp(q, kStep, maxH);
      return;
    case 6:
      if (first)
        a_[6] = h_ - std::clamp(q, kStep, maxH);
      else
        b_[6] = std::clamp(q, kStep, maxW);
      return;
    case 7:
      if (first)
        a_[7] = std::clamp(q, kStep, maxH);
      else
        b_[7] = std::clamp(q, kStep, maxW);
      return;
    case 8:
      if (first)
        b_[8] = w_ - std::clamp(q, kStep, maxW);
      else
        a_[8] = std::clamp(q, kStep, maxH);
      return;
    default:
      return;
  }
}

std::vector<TZoneRect> TZoneLayoutModel::Zones(int type) const {
  const int W = w_;
  const int H = h_;
  // Rectangles are left, top, right, bottom; an unknown type gives the whole panel.
  if (!validType(type)) type = 0;
  const auto& s = sizes_[type];
  const int a = a_[type];
  const int b = b_[type];
  switch (type) {
    case 1:
      return {{0, 0, s[0], H}, {s[0], 0, W, H}};
    case 2:
      return {{0, 0, W, s[0]}, {0, s[0], W, s[0] + s[1]}};
    case 3:
      return {{0, 0, s[0], H}, {s[0], 0, s[0] + s[1], H}, {s[0] + s[1], 0, s[0] + s[1] + s[2], H}};
    case 4:
      return {{0, 0, W, s[0]}, {0, s[0], W, s[0] + s[1]}, {0, s[0] + s[1], W, s[0] + s[1] + s[2]}};
    case 5:
      return {{0, 0, b, a}, {b, 0, W, a}, {0, a, W, H}};
    case 6:
      return {{0, 0, W, H - a}, {0, H - a, b, H}, {b, H - a, W, H}};
    case 7:
      return {{0, 0, b, a}, {0, a, b, H}, {b, 0, W, H}};
    case 8:
      return {{0, 0, W - b, H}, {W - b, 0, W, a}, {W - b, a, W, H}};
    default:
      return {{0, 0, W, H}};
  }
}

int TZoneLayoutModel::ApplyTo(TZYRPanel& panel) const {
  // An unusable selection falls back to the whole panel. The rectangles go in before page zones
  // are fitted to their count, and the layout type is set last.
  const int type = IsUsable(selected_) ? selected_ : 0;
  panel.Partition.Clear();
  const std::vector<TZoneRect> zones = Zones(type);
  for (const TZoneRect& r : zones) panel.Partition.Add(r.Left, r.Top, r.Right, r.Bottom);
  FitPageZones(panel, static_cast<int>(zones.size()));
  panel.Partition.SetLayoutType(type);
  return type;
}

void FitPageZones(TZYRPanel& panel, int zoneCount) {
  // Example with two zones and pages in zones 0, 3, 2, 1: the first two get 1, the third keeps 2
  // and raises the running zone to 2, and the fourth keeps 1, giving 1, 1, 2, 1.
  int running = 1;
  for (int i = 0; i < panel.Units.Count(); ++i) {
    TMsgProperty& props = panel.Units.Get(i)->Props;
    const int zone = props.Zone();
    if (zone == 0 || zone > zoneCount) {
      props.SetZone(running);
    } else if (zone > running) {
      running = zone;
    }
  }
}
