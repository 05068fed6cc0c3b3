/*
 * Describes the nine zone templates without keeping state: their names, minimum panel sizes, field
 * kinds and labels, start sizes for a pixel size, and the field values read back from a panel's
 * rectangles. ZoneTemplateRects checks a full set of field values and turns it into rectangles,
 * returning an empty list and the reason when it refuses. ApplyZoneLayout then writes given
 * rectangles and a type into a panel and renumbers its pages' zones. Templates 5 to 8 map their
 * fields through a height a and width b, as the layout model does.
 */
#include "model/zone_templates.h"

#include <numeric>

namespace {

using F = TZoneField;

int Max(TZoneField kind, int width, int height) {
  // One step less than the side, with no lower floor: a width of 128 gives 112.
  return (kind == F::Width ? width : height) - kZoneSizeStep;
}

}  // namespace

int ZoneTemplateZoneCount(int type) {
  // Any type other than 0, 1 and 2, out-of-range ones included, counts as 3 zones.
  if (type == 0) return 1;
  if (type == 1 || type == 2) return 2;
  return 3;
}

QString ZoneTemplateName(int type) {
  static const char* const names[kZoneTemplateCount] = {
      "NoPartition",      "LRPartition",      "UDPartition",      "LMRPartition",    "UMDPartition",
      "ThreePartition01", "ThreePartition02", "ThreePartition03", "ThreePartition04"};
  // An out-of-range type gives an empty name.
  return type >= 0 && type < kZoneTemplateCount ? QString::fromLatin1(names[type]) : QString();
}

bool ZoneTemplateUsable(int type, int w8, int h8) {
  // Thresholds are in 8-pixel units, the same as the layout model's Usable.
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

std::vector<TZoneFieldInfo> ZoneTemplateFields(int type) {
  const auto w = [](int n) {
    return TZoneFieldInfo{F::Width, QStringLiteral("WidthOfArea%1:").arg(n)};
  };
  const auto h = [](int n) {
    return TZoneFieldInfo{F::Height, QStringLiteral("HeigthOfArea%1:").arg(n)};
  };
  // Fields are listed zone by zone, with 1-based label numbers; type 0 and unknown types have
  // none.
  switch (type) {
    case 1:
      return {w(1), w(2)};
    case 2:
      return {h(1), h(2)};
    case 3:
      return {w(1), w(2), w(3)};
    case 4:
      return {h(1), h(2), h(3)};
    case 5:
      return {w(1), w(2), h(3)};
    case 6:
      return {h(1), w(2), w(3)};
    case 7:
      return {h(1), h(2), w(3)};
    case 8:
      return {w(1), h(2), h(3)};
    default:
      return {};
  }
}

namespace {

// Fields of templates 5-8 from their height a and width b.
std::vector<int> FieldsFromAB(int type, int a, int b, int W, int H) {
  switch (type) {
    case 5:
      // Example on 128 x 64 with a = 32 and b = 64: type 5 gives 64, 64, 32 and type 8 gives 64,
      // 32, 32.
      return {b, W - b, H - a};
    case 6:
      return {H - a, b, W - b};
    case 7:
      return {a, H - a, W - b};
    case 8:
      return {W - b, a, H - a};
    default:
      return {};
  }
}

}  // namespace

std::vector<int> ZoneTemplateStartSizes(int type, int W, int H) {
  // The pixel size is first cut down to whole 8-pixel units, so 130 wide counts as 16 units.
  const int w8 = W / 8, h8 = H / 8;
  switch (type) {
    case 1: {
      int half = w8 / 2;
      // The half is rounded up to an even unit count: 10 units give 48 and W - 48.
      if (half % 2 != 0) ++half;
      return {8 * half, W - 8 * half};
    }
    case 2:
      return {8 * (h8 / 2), H - 8 * (h8 / 2)};
    case 3: {
      const int c = (8 * (w8 / 3) + 15) / 16;
      return {16 * c, W - 32 * c, 16 * c};
    }
    case 4: {
      const int c = (8 * (h8 / 3) + 15) / 16;
      return {16 * c, H - 32 * c, 16 * c};
    }
    case 5:
    case 6:
    case 7:
    case 8:
      return FieldsFromAB(type, 8 * (h8 / 2), 8 * (w8 / 2), W, H);
    default:
      return {};
  }
}

std::vector<int> ZoneTemplateSizesOf(const TZYRPanel& panel) {
  const int type = panel.Partition.LayoutType();
  const int W = panel.HWParam.WidthPixels(), H = panel.HWParam.HeightPixels();
  const auto& r = panel.Partition.Rects;
  const int needed = ZoneTemplateZoneCount(type);
  // Type 0, an unknown type, or fewer rectangles than the template's zones give start sizes
  // instead (empty for type 0). The rectangles are taken as they are, without clamping.
  if (type < 1 || type >= kZoneTemplateCount || int(r.size()) < needed)
    return ZoneTemplateStartSizes(type, W, H);
  switch (type) {
    case 1:
      return {r[0].Width(), r[1].Width()};
    case 2:
      return {r[0].Height(), r[1].Height()};
    case 3:
      return {r[0].Width(), r[1].Width(), r[2].Width()};
    case 4:
      return {r[0].Height(), r[1].Height(), r[2].Height()};
    case 5:
    case 7:
      // Zone 1 (types 5 and 7) or zone 2 (types 6 and 8) holds the height a and width b.
      return FieldsFromAB(type, r[0].Height(), r[0].Width(), W, H);
    default:
      return FieldsFromAB(type, r[1].Height(), r[1].Width(), W, H);
  }
}

std::vector<TZoneRect> ZoneTemplateRects(int type, int W, int H, const std::vector<int>& s,
                                         QString* error) {
  auto fail = [error](const QString& why) {
    // A null error pointer simply drops the reason.
    if (error) *error = why;
    return std::vector<TZoneRect>{};
  };
  if (type < 0 || type >= kZoneTemplateCount)
    return fail(QStringLiteral("the zone layout is a number from 0 to 8"));
  // The whole panel needs no sizes, so any s is accepted.
  if (type == 0) return {TZoneRect{0, 0, W, H}};
  const std::vector<TZoneFieldInfo> fields = ZoneTemplateFields(type);
  if (s.size() != fields.size())
    return fail(QStringLiteral("layout %1 takes %2 sizes").arg(type).arg(fields.size()));
  for (size_t i = 0; i < s.size(); ++i) {
    const int max = Max(fields[i].Kind, W, H);
    if (s[i] < kZoneSizeStep || s[i] > max) {
      return fail(QStringLiteral("%1 %2 is outside %3 to %4")
                      .arg(fields[i].Label)
                      .arg(s[i])
                      .arg(kZoneSizeStep)
                      .arg(max));
    }
  }
  // The sizes that share one side of the panel must fill it.
  auto fills = [&](std::initializer_list<int> idx, int side, const char* what) {
    int sum = 0;
    for (int i : idx) sum += s[size_t(i)];
    if (sum == side) return QString();
    return QStringLiteral("the %1 must add up to the panel's %2, not %3")
        .arg(QLatin1String(what))
        .arg(side)
        .arg(sum);
  };
  QString why;
  // Type 0 returned earlier, so every remaining type has a case. Types 5 to 8 check only the side
  // that two of their fields share.
  switch (type) {
    case 1:
      why = fills({0, 1}, W, "widths");
      break;
    case 2:
      why = fills({0, 1}, H, "heights");
      break;
    case 3:
      why = fills({0, 1, 2}, W, "widths");
      break;
    case 4:
      why = fills({0, 1, 2}, H, "heights");
      break;
    case 5:
      why = fills({0, 1}, W, "widths");
      break;
    case 6:
      why = fills({1, 2}, W, "widths");
      break;
    case 7:
      why = fills({0, 1}, H, "heights");
      break;
    case 8:
      why = fills({1, 2}, H, "heights");
      break;
  }
  if (!why.isEmpty()) return fail(why);
  switch (type) {
    case 1:
      return {{0, 0, s[0], H}, {s[0], 0, W, H}};
    case 2:
      return {{0, 0, W, s[0]}, {0, s[0], W, s[0] + s[1]}};
    case 3:
      return {{0, 0, s[0], H}, {s[0], 0, s[0] + s[1], H}, {s[0] + s[1], 0, s[0] + s[1] + s[2], H}};
    case 4:
      return {{0, 0, W, s[0]}, {0, s[0], W, s[0] + s[1]}, {0, s[0] + s[1], W, s[0] + s[1] + s[2]}};
    case 5: {
      // Example: type 5 on 128 x 64 with 48, 80, 16 gives b = 48 and a = 48, so the top zones are
      // 48 and 80 wide and 48 high, and the bottom row is 16 high.
      const int b = s[0], a = H - s[2];
      return {{0, 0, b, a}, {b, 0, W, a}, {0, a, W, H}};
    }
    case 6: {
      const int a = H - s[0], b = s[1];
      return {{0, 0, W, H - a}, {0, H - a, b, H}, {b, H - a, W, H}};
    }
    case 7: {
      const int a = s[0], b = W - s[2];
      return {{0, 0, b, a}, {0, a, b, H}, {b, 0, W, H}};
    }
    default: {
      const int b = W - s[0], a = s[1];
      return {{0, 0, W - b, H}, {W - b, 0, W, a}, {W - b, a, W, H}};
    }
  }
}

void ApplyZoneLayout(TZYRPanel& panel, int type, const std::vector<TZoneRect>& rects) {
  // The type is not checked against the rectangles. Pages are renumbered as FitPageZones does: a
  // page outside 1 to the rectangle count takes the running zone, and one inside keeps its zone
  // and raises the running zone to it.
  panel.Partition.Clear();
  for (const TZoneRect& r : rects) panel.Partition.Add(r.Left, r.Top, r.Right, r.Bottom);
  const int n = static_cast<int>(rects.size());
  int running = 1;
  for (const auto& item : panel.Units.Items) {
    const int z = item->Props.Zone();
    if (z == 0 || z > n) {
      item->Props.SetZone(running);
    } else if (z > running) {
      running = z;
    }
  }
  // The type is set after the rectangles and zones, in the same order as the layout model's
  // ApplyTo.
  panel.Partition.SetLayoutType(type);
}
