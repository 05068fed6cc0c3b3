// The rich-text renderer: font fitting, the two layouts and page encoding.
#include "render/rtf_decode.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <algorithm>
#include <cmath>
#include <memory>

#include "model/bytes.h"
#include "model/page_bitmap.h"
#include "model/picture_items.h"
#include "model/sys_log.h"
#include "render/font_setup.h"

namespace {

// Caps the shrink loop of fitFont, which also stops as soon as shrink can make the text no
// smaller, so the cap only bounds the number of measuring passes.
constexpr int kMaxShrinkSteps = 4096;
// Glyph bitmaps are never larger than this a side (wider glyphs are measured on their left part).
constexpr int kMaxGlyphSide = 4096;

// Reads each row as QRgb values, so the image needs 32-bit pixels; the alpha byte is masked off,
// so only a pixel with some red, green or blue counts as ink.
bool rowHasInk(const QImage& img, int y) {
  const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
  for (int x = 0; x < img.width(); ++x)
    if ((row[x] & 0xFFFFFF) != 0) return true;
  return false;
}

// Counts from the first inked row to the last, blank rows between included: ink on rows 3 and 7
// gives 5; an image without ink gives 0.
int inkHeight(const QImage& img) {
  int first = -1, last = -1;
  for (int y = 0; y < img.height(); ++y) {
    if (rowHasInk(img, y)) {
      if (first < 0) first = y;
      last = y;
    }
  }
  return first < 0 ? 0 : last + 1 - first;
}

// A zone side from two stored edges; the edges come from program files, so their difference
// may not fit an int: such a zone has no usable size.
int zoneSpan(int from, int to) {
  // The difference is taken in 64 bits because from = -2 and to = INT_MAX would overflow an int;
  // spans of zero or less, or above kMaxZoneSide, give 0.
  const qint64 span = static_cast<qint64>(to) - from;
  return span > 0 && span <= kMaxZoneSide ? static_cast<int>(span) : 0;
}

// Sides below 1 become 1, so a zero-sized zone still yields a 1x1 image; an image that cannot be
// allocated stays null and is not filled.
QImage blackBitmap(int w, int h) {
  QImage img(std::max(1, w), std::max(1, h), kWorkFormat);
  if (!img.isNull()) img.fill(Qt::black);
  return img;
}

// The reference device for font metrics: 96 pixels per inch, like the drawing bitmaps.
const QImage& metricsDevice() {
  // One image, made once, gives every QFontMetrics in measureGlyphs the same resolution.
  static const QImage device(1, 1, kWorkFormat);
  return device;
}

}  // namespace

// The output starts as a 1024x1024 black picture, so GetBitmap has an image before the first
// Render.
TRTFDecodeUnit::TRTFDecodeUnit() : output_(blackBitmap(1024, 1024)) {}

// Only pointers are stored and none is owned; every Render uses them until Unbind or the next
// Bind, so the document, record and page must live that long.
void TRTFDecodeUnit::Bind(QTextDocument* source, const THWParam* panelRecord, int left, int top,
                          int right, int bottom, TZYRRtf* item) {
  source_ = source;
  panel_ = panelRecord;
  item_ = item;
  left_ = left;
  top_ = top;
  right_ = right;
  bottom_ = bottom;
}

void TRTFDecodeUnit::Unbind() {
  source_ = nullptr;
  panel_ = nullptr;
  item_ = nullptr;
  // The cached ink heights belong to the bound document's fonts, so they go with it.
  inkCache_.clear();
}

// Without a panel record the mode is 1, in which measureGlyphs measures every glyph in red.
int TRTFDecodeUnit::colourMode() const { return panel_ ? panel_->ColourMode() : 1; }

QColor AutomaticTextColour(uint8_t pageColour) {
  // Black would light nothing: a page whose colour is black (or unknown) shows such text in red,
  // as the editor does.
  if (pageColour == 0 || pageColour >= ColourTable.size()) return QColor(ColourTable[1]);
  return QColor(ColourTable[pageColour]);
}

// One nonzero byte in any page counts as lit; an item without pages, or whose pages hold only zero
// bytes, returns true.
bool PagesLightNothing(const TZYRRtf& item) {
  for (const TEncodedPage& page : item.Pages) {
    for (const char byte : page.Data)
      if (byte != 0) return false;
  }
  return true;
}

QString LightsNothingWarning() {
  return QStringLiteral(
      "the rich-text page lights no LED: all of its text is black (dark on the sign); give the "
      "text a colour, or take the colour away so that it shows in the page's colour");
}

// Without a bound page the colour code is 1.
QColor TRTFDecodeUnit::automaticColour() const {
  return AutomaticTextColour(item_ ? item_->Props.Colour() : 1);
}

// The order matters: fitFont may rewrite the source's font sizes before a layout draws it, and
// cutPages splits only what the layout left in output_. The ink cache is cleared before fitting
// and again after layout, because its heights hold for one set of font sizes.
void TRTFDecodeUnit::Render() {
  if (!source_) return;
  InstallFontSubstitutions();
  inkCache_.clear();
  measurePasses_ = 0;
  cutBlocks_.clear();
  const int w = zoneSpan(left_, right_);
  const int h = zoneSpan(top_, bottom_);
  if (!IsUsableZoneSize(w, h)) {
    // No zone to lay out into: no pages rather than a division by zero.
    output_ = blackBitmap(1, 1);
    // The page loses its old pages too, so nothing from an earlier zone remains to be sent.
    if (item_) {
      item_->ClearPages();
      item_->DataLength = 0;
    }
    return;
  }
  fitFont();
  const bool vertical = item_ && item_->Direction == 1;
  if (vertical)
    layoutVertical();
  else
    layoutHorizontal();
  inkCache_.clear();
  cutPages(vertical);
}

// Draws each distinct character once per font and colour on black and takes its ink height.
// Measuring stops at the first glyph taller than the zone, so when tooTall is set, tallest is that
// glyph's height and not the maximum over the whole text.
TRTFDecodeUnit::TMeasure TRTFDecodeUnit::measureGlyphs() {
  ++measurePasses_;
  TMeasure m;
  const int h = zoneSpan(top_, bottom_);
  const bool single = colourMode() == 1;
  const QFont base = source_->defaultFont();
  const QColor automatic = automaticColour();
  SysLogBegin(QStringLiteral("FromRichEditCreateBitmap"));
  SysLogWrite(QStringLiteral("iLineCount:%1").arg(source_->blockCount()));
  for (QTextBlock block = source_->begin(); block.isValid() && !m.tooTall; block = block.next()) {
    SysLogWrite(QStringLiteral("Char count:%1").arg(block.length() - 1));
    for (auto it = block.begin(); !it.atEnd() && !m.tooTall; ++it) {
      const QTextFragment frag = it.fragment();
      if (!frag.isValid()) continue;
      const QTextCharFormat format = frag.charFormat();
      const QFont font = format.font().resolve(base);
      QColor colour = automatic;
      if (format.hasProperty(QTextFormat::ForegroundBrush) &&
          format.foreground().style() != Qt::NoBrush)
        colour = format.foreground().color();
      // In colour mode 1 every glyph is measured in red, so even black text shows its ink height.
      if (single) colour = QColor(255, 0, 0);
      // The key joins the resolved font key and the colour; the character is appended below, so
      // equal characters in one font and colour are drawn once per pass.
      const QString key =
          font.key() + QLatin1Char('|') + QString::number(colour.rgb(), 16) + QLatin1Char('|');
      const QFontMetrics metrics(font, &metricsDevice());
      const QString text = frag.text();
      for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        SysLogWrite(QString(ch));
        int ink = 0;
        const QString glyphKey = key + ch;
        auto cached = inkCache_.constFind(glyphKey);
        if (cached != inkCache_.constEnd()) {
          ink = *cached;
        } else {
          // A zero advance, such as that of a zero-width character, leaves the ink at 0 without
          // drawing anything.
          const int gw = std::min(metrics.horizontalAdvance(ch), kMaxGlyphSide);
          const int gh = metrics.height();
          if (gh > kMaxGlyphSide) {
            // Too large to draw, and taller than any zone: it must shrink like any tall glyph
            // (black ink is no ink).
            ink = (colour.rgb() & 0xFFFFFF) != 0 ? gh : 0;
          } else if (gw > 0 && gh > 0) {
            QImage glyph = blackBitmap(gw, gh);
            QPainter p(&glyph);
            p.setFont(font);
            p.setPen(colour);
            // Drawn on a baseline at the ascent, so the glyph falls inside a box metrics.height()
            // tall.
            p.drawText(QPoint(0, metrics.ascent()), QString(ch));
            p.end();
            ink = inkHeight(glyph);
          }
          inkCache_.insert(glyphKey, ink);
        }
        if (ink > m.tallest) {
          m.tallest = ink;
          // The break leaves only the character loop; the fragment and block loops stop through
          // their tooTall conditions.
          if (ink > h) {
            m.tooTall = true;
            break;
          }
        }
      }
    }
  }
  SysLogEnd();
  lastTallest_ = m.tallest;
  return m;
}

// With zoneHeight 16 and size 20: tallest 19 gives a ratio of 0.84, above 0.8, so the result is
// 19; tallest 32 gives 0.5, and (16 + 4) / 32 = 0.625 scales 20 to 12. With zoneHeight 10 and
// tallest 13 the ratio 0.77 is below 0.8, but (10 + 4) / 13 is at least 1, so only one step down.
// A size of 0 or below becomes 1 - size, so 0 gives 1.
int ShrunkFontSize(int size, int zoneHeight, int tallest) {
  if (tallest <= 0) return size;
  const float r = static_cast<float>(zoneHeight) / static_cast<float>(tallest);
  if (r >= 1.0f) return size;
  int next;
  if (size <= 0) {
    next = 1 - size;
  } else if (r > 0.8f) {
    next = size - 1;
  } else {
    const float e = static_cast<float>(zoneHeight + 4) / static_cast<float>(tallest);
    next = e >= 1.0f ? size - 1 : static_cast<int>(static_cast<float>(size) * e);
  }
  // At size 1 any overflow also gives 1 here, because 0 is raised to 1; this is how shrink sees
  // that nothing smaller exists.
  return std::max(1, next);
}

// After one NextCharacter the cursor reports the format of the first character; a fractional size
// is truncated, so 10.5 reads as 10. The new size is merged into every character, so text of mixed
// sizes ends up at one size.
bool TRTFDecodeUnit::shrink(int tallest) {
  // The size of a mixed selection reads as that of its first character.
  QTextCursor first(source_);
  first.movePosition(QTextCursor::NextCharacter);
  double pt = first.charFormat().fontPointSize();
  if (pt <= 0) pt = source_->defaultFont().pointSizeF();
  const int s = static_cast<int>(pt);
  const int size = ShrunkFontSize(s, zoneSpan(top_, bottom_), tallest);
  // Sizes would otherwise alternate between 0 and 1 for ever: at 1 the overflow is accepted.
  if (size == s) return false;
  QTextCursor all(source_);
  all.select(QTextCursor::Document);
  QTextCharFormat f;
  f.setFontPointSize(size);
  all.mergeCharFormat(f);
  return true;
}

void TRTFDecodeUnit::fitFont() {
  TMeasure m = measureGlyphs();
  for (int step = 0; m.tooTall && step < kMaxShrinkSteps; ++step) {
    if (!shrink(m.tallest)) break;
    // The cache is cleared between passes because its heights were measured at the old sizes.
    inkCache_.clear();
    m = measureGlyphs();
  }
}

// Works on a clone, so cutting to kRenderMaxChars and setting the layout width leave the source
// alone. The cursor at the end selects back to position kRenderMaxChars and removes the rest. With
// no margin the text starts at pixel 0 and wraps at `width`. Paragraph rows come from the clone's
// layout, with the top floored and the bottom rounded up; a paragraph of only spaces counts as
// having no text.
QImage TRTFDecodeUnit::drawSource(int width, int height, std::vector<TBlockRows>* blocks) const {
  QImage scratch = blackBitmap(width, height);
  if (scratch.isNull()) return scratch;
  std::unique_ptr<QTextDocument> copy(source_->clone());
  QTextCursor tail(copy.get());
  tail.movePosition(QTextCursor::End);
  if (tail.position() > kRenderMaxChars) {
    tail.setPosition(kRenderMaxChars, QTextCursor::KeepAnchor);
    tail.removeSelectedText();
  }
  copy->setDocumentMargin(0);
  copy->documentLayout()->setPaintDevice(&scratch);
  copy->setTextWidth(width);
  QPainter p(&scratch);
  // Text without a colour of its own (no colour, or the automatic colour of a word processor's
  // RTF) is drawn in the page's colour, as the editor shows it, never in the palette's black.
  QAbstractTextDocumentLayout::PaintContext context;
  context.palette.setColor(QPalette::Text, automaticColour());
  context.clip = QRectF(0, 0, width, height);
  p.setClipRect(context.clip);
  copy->documentLayout()->draw(&p, context);
  if (blocks != nullptr) {
    blocks->clear();
    for (QTextBlock b = copy->begin(); b.isValid(); b = b.next()) {
      const QRectF r = copy->documentLayout()->blockBoundingRect(b);
      blocks->push_back({static_cast<int>(std::floor(r.top())),
                         static_cast<int>(std::ceil(r.bottom())), !b.text().trimmed().isEmpty()});
    }
  }
  return scratch;
}

// The drawing is kRenderScratchPages zones wide and 64 rows taller than the zone, with fewer zones
// when the pixels would pass kRenderMaxScratchPixels: w 1000 and h 100 give 1000 * 30 * 164
// pixels, about 4.9 million, so all 30 stay.
void TRTFDecodeUnit::layoutHorizontal() {
  const int w = zoneSpan(left_, right_);
  const int h = zoneSpan(top_, bottom_);
  int pages = kRenderScratchPages;
  while (pages > 1 && static_cast<qint64>(w) * pages * (h + 64) > kRenderMaxScratchPixels) --pages;
  std::vector<TBlockRows> blocks;
  const QImage scratch = drawSource(w * pages, h + 64, &blocks);
  int right = 0, top = -1, bottom = 0;
  // Each row is scanned from the right for its last lit column; right becomes the widest ink, and
  // top and bottom become the first and last lit rows.
  for (int y = 0; y < scratch.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
    int last = -1;
    for (int x = scratch.width() - 1; x >= 0; --x) {
      if ((row[x] & 0xFFFFFF) != 0) {
        last = x;
        break;
      }
    }
    if (last >= 0) {
      right = std::max(right, last + 1);
      if (top < 0) top = y;
      bottom = y + 1;
    }
  }
  // With no ink right is 1, so the result is one black screen.
  if (right == 0) right = 1;
  // The ink width is rounded up to whole zones: right 2500 in a zone 1000 wide gives 3 screens.
  const int n = (right + w - 1) / w;
  output_ = blackBitmap(n * w, h);
  if (top >= 0 && top < bottom) {
    // Ink is centred vertically; ink taller than the zone makes destTop negative and loses rows at
    // both ends: rows 10 to 29 in a zone 16 high give destTop -2, so rows 12 to 27 show. Ink is
    // centred horizontally only when it fits one screen.
    const int destTop = (h - (bottom - top)) / 2;
    const int destLeft = right < w ? (w - right) / 2 : 0;
    QPainter p(&output_);
    p.drawImage(QPoint(destLeft, destTop), scratch, QRect(0, top, right, bottom - top));
    // The rows of the drawing that reach the sign; a paragraph with ink outside them, or lying
    // below the drawing altogether, is cut.
    const int shownTop = top - destTop;
    const int shownBottom = shownTop + h;
    for (size_t i = 0; i < blocks.size(); ++i) {
      const TBlockRows& b = blocks[i];
      if (!b.hasText) continue;
      // A paragraph reaching below the drawing is cut even if every row it has in the drawing
      // shows; otherwise only an inked row outside the shown band cuts it.
      bool cut = b.bottom > scratch.height();
      for (int y = std::max(b.top, 0); !cut && y < std::min(b.bottom, scratch.height()); ++y) {
        if ((y < shownTop || y >= shownBottom) && rowHasInk(scratch, y)) cut = true;
      }
      if (cut) cutBlocks_.push_back(static_cast<int>(i));
    }
  }
}

// The text wraps at the zone width into a drawing kRenderScratchPages zones high, fewer when the
// pixels would be too many. Runs of inked rows become bands, normally one per line. The tallest
// band sets the slot height, each screen holds h / (tallest + 2) slots (at least one), and the
// slots are spaced evenly with each band aligned to the bottom of its slot.
void TRTFDecodeUnit::layoutVertical() {
  const int w = zoneSpan(left_, right_);
  const int h = zoneSpan(top_, bottom_);
  int screens = kRenderScratchPages;
  while (screens > 1 && static_cast<qint64>(w) * h * screens > kRenderMaxScratchPixels) --screens;
  QImage scratch = drawSource(w, h * screens);
  std::vector<bool> ink(scratch.height());
  int lastInk = 0;
  for (int y = 0; y < scratch.height(); ++y) {
    ink[y] = rowHasInk(scratch, y);
    if (ink[y]) lastInk = y + 1;
  }
  // The last inked row is rounded up to whole zones, at least one: lastInk 40 with h 32 gives 64.
  const int used = ((std::max(1, lastInk) + h - 1) / h) * h;
  struct TBand {
    int top, height;
  };
  std::vector<TBand> bands;
  for (int y = 0; y < used;) {
    while (y < used && !ink[y]) ++y;
    if (y >= used) break;
    int end = y;
    while (end < used && ink[end]) ++end;
    bands.push_back({y, end - y});
    y = end;
  }
  int tallest = 0;
  for (const TBand& b : bands) tallest = std::max(tallest, b.height);
  const int k = static_cast<int>(bands.size());
  // With h 32 and tallest 14: 32 / 16 = 2 bands per screen, and gap = (32 - 28) / 3, about 1.33
  // rows above, between and below them.
  const int perPage = std::max(1, h / (tallest + 2));
  // Without any band there is still one screen, left black.
  const int n = std::max(1, (k + perPage - 1) / perPage);
  output_ = blackBitmap(w, h * n);
  const float gap = static_cast<float>(h - tallest * perPage) / static_cast<float>(perPage + 1);
  QPainter p(&output_);
  for (int page = 0; page < n; ++page) {
    float y = static_cast<float>(page * h) + gap;
    for (int j = page * perPage; j < std::min(k, page * perPage + perPage); ++j) {
      const TBand& b = bands[j];
      // Adding tallest - b.height pushes shorter bands down, so the bands on a screen share a
      // bottom line.
      const int destTop = static_cast<int>(y) + tallest - b.height;
      p.drawImage(QPoint(0, destTop), scratch, QRect(0, b.top, w, b.height));
      y += static_cast<float>(tallest) + gap;
    }
  }
}

// Render reaches this only after the zone-size check, so w and h are not zero. Each screen of
// output_ is copied out at zone size and encoded for the panel's colour mode, and DataLength is
// the sum of the packed sizes that EncodePage reports.
void TRTFDecodeUnit::cutPages(bool vertical) {
  if (!item_) return;
  const int w = zoneSpan(left_, right_);
  const int h = zoneSpan(top_, bottom_);
  item_->ClearPages();
  const int n = vertical ? output_.height() / h : output_.width() / w;
  int total = 0;
  for (int i = 0; i < n; ++i) {
    const QImage page = vertical ? output_.copy(0, i * h, w, h) : output_.copy(i * w, 0, w, h);
    int packed = 0;
    item_->AddPage(EncodePage(page, colourMode(), &packed));
    total += packed;
  }
  item_->DataLength = total;
}
