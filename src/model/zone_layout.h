// Zone layouts of a panel: the nine zone templates (whole panel, two side by side, two stacked,
// three side by side, three stacked and four three-zone mixes), their start sizes for a panel
// size, the size fields and splitters that edit them in steps of 16 LEDs, and applying one to a
// panel (rectangles, layout type and the pages' zone numbers). Widget-free, so a script can lay
// out zones exactly as the zone editor does.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "model/document.h"

// Edits the zone sizes of every template for one panel size.
class TZoneLayoutModel {
 public:
  static constexpr int kTemplates = 9;
  static constexpr int kStep = 16;
  static constexpr int kMaxFields = 3;

  // Template list items ("NoPartition" ...) and the captions of their pages.
  static const QStringList& TemplateNames();
  static const QStringList& PageCaptions();
  // True when a panel of w8 x h8 units of 8 pixels can be divided by `type`.
  static bool Usable(int type, int w8, int h8);
  // A dragged size rounded to a multiple of 16; a remainder of exactly 8 rounds down.
  static int Snap(int size);
  // Zones of each template (1 to 3).
  static int ZoneCount(int type);
  // True when every zone the panel holds lies within the panel's size.
  static bool FitsPanel(const TZYRPanel& panel);

  // Takes the panel's size, computes the usable flags and start sizes, selects the panel's
  // layout type (type 0 for a code without a template) and takes over its rectangles, unless
  // a layout of stacked or three zones no longer fills the panel (it was resized since): then
  // the start sizes stay.
  void Load(const TZYRPanel& panel);
  // Start sizes for a panel of w8 x h8 units, nothing taken over, type 0 selected.
  void LoadSize(int w8, int h8);

  int Width() const { return w_; }
  int Height() const { return h_; }
  bool IsUsable(int type) const;
  int Selected() const { return selected_; }
  void Select(int type);

  // The up-down fields of a template, in the order of its labels.
  int FieldCount(int type) const;
  QString FieldLabel(int type, int field) const;
  bool FieldIsWidth(int type, int field) const;
  int FieldValue(int type, int field) const;
  int FieldMinimum() const { return kStep; }
  int FieldMaximum(int type, int field) const;
  // An up-down set to `value` (clamped to its range), with the consequences for the other
  // fields of the template.
  void SetField(int type, int field, int value);
  // Every field of a template at once, as a script gives them. Each value must lie within its
  // field's limits and the values that share a side must fill it: a script's sizes are refused,
  // not clamped. Returns why they were refused (naming the field), or an empty text once set.
  QString SetFields(int type, const std::vector<int>& values);

  // A splitter between zones of a template: a vertical line at x = position (or a horizontal
  // one at y = position) from `from` to `to` along the line.
  struct TSplitter {
    bool vertical = true;
    int position = 0;
    int from = 0;
    int to = 0;
  };
  int SplitterCount(int type) const;
  TSplitter SplitterAt(int type, int index) const;
  // A splitter dragged to `pointer` (x for a vertical splitter, y for a horizontal one): the
  // proposed size is snapped to 16 and clamped so no zone gets narrower than 16.
  void DragSplitter(int type, int index, int pointer);

  // The zone rectangles of a template, zone 1 first.
  std::vector<TZoneRect> Zones(int type) const;

  // Puts the selected template (type 0 when it is not usable) into the panel: its rectangles,
  // its layout type and page zone numbers that fit the new zone count. Returns the type used.
  int ApplyTo(TZYRPanel& panel) const;

 private:
  int clampField(int type, int field, int value) const;
  void startSizes();

  int w_ = 0;
  int h_ = 0;
  int w8_ = 0;
  int h8_ = 0;
  int selected_ = 0;
  std::array<bool, kTemplates> usable_{};
  // Types 1 to 4: the up-down values (U1 U2, U3 U4, U5 U6 U7, P1 P2 P3).
  std::array<std::array<int, kMaxFields>, kTemplates> sizes_{};
  // Types 5 to 8: a (a height) and b (a width), see the field table in the source.
  std::array<int, kTemplates> a_{};
  std::array<int, kTemplates> b_{};
};

// Gives every page a zone number from 1 to `zoneCount`: walking the list with a running zone r
// (from 1), a page outside 1..zoneCount gets r, a page inside keeps its zone and raises r to it.
void FitPageZones(TZYRPanel& panel, int zoneCount);
