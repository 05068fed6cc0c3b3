// TRTFDecodeUnit: lays out the formatted text of a rich-text page for its zone and stores the
// result in the page as encoded zone-sized pages. The font is first shrunk until every glyph
// fits the zone height; then the text runs as one long line (horizontal layout) or is wrapped
// to the zone width and its lines spread evenly over screens (vertical layout). Only the first
// 1000 characters are drawn.
#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <vector>

#include "model/hw_param.h"

class QTextDocument;
class TZYRRtf;

constexpr int kRenderMaxChars = 1000;
// Zone widths (horizontal) or heights (vertical) of the drawing area.
constexpr int kRenderScratchPages = 30;
// The drawing area never takes more pixels than this; very large zones get fewer pages.
constexpr qint64 kRenderMaxScratchPixels = 64LL * 1024 * 1024;

// The next font size when the tallest glyph (`tallest` pixels of ink) does not fit a zone
// `zoneHeight` high at size `size` points; `size` itself when no change is needed, and never
// below 1.
int ShrunkFontSize(int size, int zoneHeight, int tallest);

// The colour of text that has none of its own (the automatic colour of RTF) on a page whose
// colour code (0-7, the property block's colour) is `pageColour`: that colour, or red for black
// and unknown codes.
QColor AutomaticTextColour(uint8_t pageColour);

// True when the rendered pages of `item` light no LED at all (every text dark, or no text):
// worth a warning, since the sign then shows nothing.
bool PagesLightNothing(const TZYRRtf& item);
// The warning for such a page, the same in the window and on the command line.
QString LightsNothingWarning();

class TRTFDecodeUnit {
 public:
  TRTFDecodeUnit();

  // Remembers the text, the panel's parameter record, the zone and the page; renders nothing.
  void Bind(QTextDocument* source, const THWParam* panelRecord, int left, int top, int right,
            int bottom, TZYRRtf* item);
  void Unbind();
  // Fits the font, lays the text out and replaces the page's encoded pages. Does nothing while
  // unbound. The source's font sizes change when the text had to shrink.
  void Render();
  // The laid-out picture of the last render: W*n x H (horizontal) or W x H*n (vertical).
  QImage* GetBitmap() { return &output_; }

  // Number of measuring passes of the last render (1 when nothing had to shrink).
  int LastMeasurePasses() const { return measurePasses_; }
  // Tallest ink height seen by the last measuring pass.
  int LastTallestInk() const { return lastTallest_; }
  // The paragraphs (block numbers of the source) of the last render that the sign shows only
  // in part or not at all: in the horizontal layout the text runs as one line of the zone's
  // height, and the rows of paragraphs above or below it are cut off. Empty when everything
  // shows, and always for the vertical layout, which spreads lines over screens.
  const std::vector<int>& LastCutBlocks() const { return cutBlocks_; }

 private:
  struct TMeasure {
    int tallest = 0;
    bool tooTall = false;
  };
  TMeasure measureGlyphs();
  // Returns false when the text cannot get any smaller.
  bool shrink(int tallest);
  void fitFont();
  // Where each paragraph of the drawn text lies, in rows of the drawing.
  struct TBlockRows {
    int top = 0;
    int bottom = 0;
    bool hasText = false;
  };
  QImage drawSource(int width, int height, std::vector<TBlockRows>* blocks = nullptr) const;
  void layoutHorizontal();
  void layoutVertical();
  void cutPages(bool vertical);
  int colourMode() const;
  QColor automaticColour() const;

  QTextDocument* source_ = nullptr;
  const THWParam* panel_ = nullptr;
  TZYRRtf* item_ = nullptr;
  int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
  QImage output_;
  int measurePasses_ = 0;
  int lastTallest_ = 0;
  std::vector<int> cutBlocks_;
  // Ink heights by font, colour and character; valid for one measuring pass.
  QHash<QString, int> inkCache_;
};
