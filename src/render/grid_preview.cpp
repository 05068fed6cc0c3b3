// Character-grid preview and template expansions.
#include "render/grid_preview.h"

#include <QPainter>
#include <algorithm>

#include "model/date_time.h"
#include "model/page_bitmap.h"
#include "render/font_setup.h"
#include "render/sign_pages.h"

namespace {

constexpr int kCellHeight = 16;
constexpr int kMaxFormatChars = 511;

// Rows per screen; a zone lower than one cell still shows one row per screen.
int rowsPerScreen(int zoneHeight) { return std::max(1, zoneHeight / kCellHeight); }

QString digits2(int value) {
  // Only the last two decimal digits are kept. For example, 2024 gives "24" and 7 gives "07".
  return QString(QChar(u'0' + (value / 10) % 10)) + QChar(u'0' + value % 10);
}

// Bounds are checked first, so a "{" near the end of the string is copied as text.
bool isPlaceholder(const QString& s, qsizetype i, QChar letter) {
  return i + 2 < s.size() && s[i] == u'{' && s[i + 1] == letter && s[i + 2] == u'}';
}

}  // namespace

int GridCellWidth(QChar c) { return c.unicode() < 256 ? 8 : 16; }

int GridRowCount(const QString& text, int zoneWidth) {
  // An empty text still counts as one row.
  int rows = 1;
  int x = 0;
  const qsizetype n = std::min<qsizetype>(text.size(), kGridMaxChars);
  for (qsizetype i = 0; i < n; ++i) {
    const int w = GridCellWidth(text[i]);
    // A character that does not fit starts a new row and occupies its first cell, so x becomes its
    // width. For example, at width 32, "ab中c" puts a, b and 中 in 8 + 8 + 16 = 32 pixels, and c
    // opens row 2 with x = 8.
    if (x + w > zoneWidth) {
      ++rows;
      x = w;
    } else {
      x += w;
    }
  }
  return rows;
}

QImage DrawGridPreview(const QString& text, int zoneWidth, int zoneHeight, QRgb colour) {
  if (!IsUsableZoneSize(zoneWidth, zoneHeight)) return QImage();
  const int perScreen = rowsPerScreen(zoneHeight);
  // The leftover height is split above and below the rows. For a 40 pixel zone, there are 2 rows
  // per screen and 8 spare pixels, so the margin is 4.
  const int margin = (zoneHeight % kCellHeight) / 2;
  const int rows = GridRowCount(text, zoneWidth);
  // Damaged sizes must not make a giant bitmap: screens past the pixel budget are not drawn.
  const qint64 screenPixels = static_cast<qint64>(zoneWidth) * zoneHeight;
  // The number of screens is capped so that the bitmap stays within kGridMaxPixels. For a 256 x 64
  // zone of 16384 pixels, that allows 1024 screens.
  const int maxScreens = static_cast<int>(std::max<qint64>(1, kGridMaxPixels / screenPixels));
  const int screens = std::min((rows + perScreen - 1) / perScreen, maxScreens);
  QImage bitmap = MakeWorkBitmap(zoneWidth, zoneHeight);
  if (screens > 1) {
    bitmap = QImage(zoneWidth, zoneHeight * screens, kWorkFormat);
    // A taller bitmap can fail to allocate; a null image is returned rather than drawing on
    // nothing.
    if (bitmap.isNull()) return QImage();
    bitmap.fill(Qt::black);
  }

  const TGridFont& grid = GridFont();
  QPainter p(&bitmap);
  p.setRenderHint(QPainter::TextAntialiasing, !grid.pixelExact);
  p.setFont(grid.font);
  p.setPen(QColor::fromRgb(colour));
  // The metrics are taken against the bitmap so that ascent matches the device being painted.
  const QFontMetrics metrics(grid.font, &bitmap);

  int x = 0;
  int y = margin;
  int row = 0;
  const qsizetype n = std::min<qsizetype>(text.size(), kGridMaxChars);
  for (qsizetype i = 0; i < n; ++i) {
    const int w = GridCellWidth(text[i]);
    if (x + w > zoneWidth) {
      x = 0;
      ++row;
      // Inside a screen the next row is 16 pixels lower. The first row of a new screen starts at
      // that screen's top plus the margin. For a 40 pixel zone, row 2 is drawn at y = 40 + 4 = 44.
      if (row % perScreen != 0)
        y += kCellHeight;
      else
        y = (row / perScreen) * zoneHeight + margin;
    }
    const QRect cell(x, y, w, kCellHeight);
    // The clip keeps a glyph wider than its cell from drawing over the neighbouring cells.
    p.setClipRect(cell);
    // The baseline sits one ascent below the cell's top.
    p.drawText(QPoint(x, y + metrics.ascent()), QString(text[i]));
    x += w;
  }
  return bitmap;
}

QString ExpandTimeFormat(const QString& format, const QDateTime& now) {
  // QDate::dayOfWeek gives 1 to 7 for Monday to Sunday and 0 for an invalid date; index 0 covers
  // that case. Only the first character of each entry is used.
  static const char16_t* const kWeekdays[] = {u"错误", u"一", u"二", u"三",
                                              u"四",   u"五", u"六", u"日"};
  const QDate d = now.date();
  const QTime t = now.time();
  const QString src = format.left(kMaxFormatChars);
  QString out;
  for (qsizetype i = 0; i < src.size();) {
    // Any letter between braces is tried here. An unknown letter yields an empty value, and the
    // brace is then copied as text.
    if (i + 2 < src.size() && src[i] == u'{' && src[i + 2] == u'}') {
      QString value;
      switch (src[i + 1].unicode()) {
        case u'N':
          value = digits2(d.year());
          break;
        case u'Y':
          value = digits2(d.month());
          break;
        case u'R':
          value = digits2(d.day());
          break;
        case u'S':
          value = digits2(t.hour());
          break;
        case u'F':
          value = digits2(t.minute());
          break;
        case u'M':
          value = digits2(t.second());
          break;
        case u'W': {
          const int day = std::clamp(d.dayOfWeek(), 0, 7);
          value = QString::fromUtf16(kWeekdays[day]).left(1);
          break;
        }
        default:
          break;
      }
      if (!value.isEmpty()) {
        out += value;
        i += 3;
        continue;
      }
    }
    out += src[i];
    ++i;
  }
  return out;
}

QString ExpandTemperatureFormat(const QString& format) {
  const QString src = format.left(kMaxFormatChars);
  QString out;
  for (qsizetype i = 0; i < src.size();) {
    if (isPlaceholder(src, i, u'W')) {
      out += QStringLiteral("XXX");
      i += 3;
    } else if (isPlaceholder(src, i, u'S')) {
      out += QStringLiteral("XX");
      i += 3;
    } else {
      out += src[i++];
    }
  }
  return out;
}

QString ExpandCountDown(const QString& format, int digits, double targetDays, const QDate& today) {
  const QDate target = DaysToDateTime(targetDays).date();
  // daysTo is positive once today is past the target and negative before it. For example, 10 days
  // ahead gives -10, and the next line turns that into 10. Three days past gives 3, which becomes
  // 4. An invalid date counts as 0.
  qint64 n = target.isValid() && today.isValid() ? target.daysTo(today) : 0;
  n = n > 0 ? n + 1 : -n;
  digits = std::clamp(digits, 1, 4);
  QString number;
  // Only the lowest `digits` decimal digits are written, with leading zeros. With 3 digits, 7
  // becomes "007"; with 4 digits, 12345 becomes "2345".
  for (qint64 div : {1000, 100, 10, 1}) {
    if ((div == 1000 && digits >= 4) || (div == 100 && digits >= 3) || (div == 10 && digits >= 2) ||
        div == 1)
      number += QChar(u'0' + static_cast<int>((n / div) % 10));
  }
  const QString src = format.left(kMaxFormatChars);
  QString out;
  for (qsizetype i = 0; i < src.size();) {
    if (isPlaceholder(src, i, u'C')) {
      out += number;
      i += 3;
    } else {
      out += src[i++];
    }
  }
  return out;
}

TZoneRect ZoneOfItem(const TZYRPanel* panel, const TZYRSendMsg& item) {
  if (!panel) return TZoneRect{};
  // Zone numbers start at 1. Layout type 0 and zone number 0 both select the first entry.
  int index = item.Props.Zone() - 1;
  if (panel->Partition.LayoutType() == 0 || index < 0) index = 0;
  if (const TZoneRect* r = panel->Partition.Get(index)) return *r;
  return TZoneRect{0, 0, panel->HWParam.WidthPixels(), panel->HWParam.HeightPixels()};
}

QImage DrawItemPreview(const TZYRSendMsg& item, const TZoneRect& zone) {
  // Draws at the current time from Now(), so date, time and count-down previews show today's
  // values.
  return DrawControllerPage(item, QSize(zone.Width(), zone.Height()), Now());
}
