// The zone layout templates 0-8 of the zone editor, without widgets: which templates a panel
// size allows, the sizes the editor starts with, the limits of its size fields, the rectangles
// a template gives, and how the pages' zone numbers follow a new layout. The window's zone
// editor and lumivox-cli share it.
#pragma once

#include <QString>
#include <vector>

#include "model/document.h"

constexpr int kZoneTemplateCount = 9;
// Size fields move in steps of this many LEDs and never go below it.
constexpr int kZoneSizeStep = 16;

enum class TZoneField { Width, Height };

struct TZoneFieldInfo {
  TZoneField Kind;
  QString Label;  // the editor's label, e.g. "WidthOfArea1:"
};

// Zones the template makes: 1, 2 or 3.
int ZoneTemplateZoneCount(int type);
// The template list's item text ("NoPartition", "LRPartition", ...).
QString ZoneTemplateName(int type);
// Whether the panel size (width and height bytes, pixels / 8) allows the template.
bool ZoneTemplateUsable(int type, int width8, int height8);
// The editor's size fields of the template, in order.
std::vector<TZoneFieldInfo> ZoneTemplateFields(int type);
// The values of those fields when the editor is loaded with a panel of this size.
std::vector<int> ZoneTemplateStartSizes(int type, int width, int height);
// The values of the fields taken over from the panel's current layout of the same type, or the
// start sizes when the layout does not hold enough rectangles.
std::vector<int> ZoneTemplateSizesOf(const TZYRPanel& panel);
// The rectangles of the template for the field values; empty with `error` set when a value is
// outside its field's limits (16 to side - 16) or the values do not fill the panel.
std::vector<TZoneRect> ZoneTemplateRects(int type, int width, int height,
                                         const std::vector<int>& sizes, QString* error = nullptr);
// Replaces the panel's zone layout with the rectangles and type, and fits the pages' zone
// numbers to the new zone count: a page whose zone is 0 or beyond the count takes the running
// zone; a page within the count keeps its zone and moves the running zone up to it.
void ApplyZoneLayout(TZYRPanel& panel, int type, const std::vector<TZoneRect>& rects);
