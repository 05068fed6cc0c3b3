/*
 * Draws, per scan-type name, a 240 by 132 picture of a 16-row LED module with the route one data
 * line takes through it. wiringFor turns the name into a scan count, the rows one data line feeds,
 * a fold direction and a caption. ScanPicture paints the caption, frame and row lines, then, for
 * known names, the snaking red path, the input arrow and the highlighted rows. Names not in the
 * table get scan 0, which ScanPicture draws as a crossed-out module, returning before any division
 * by the scan count.
 */
#include "app/dialogs/scan_pictures.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>

namespace {
// Logical size of every picture; ScanPicture multiplies it by the device pixel ratio for the
// backing pixels.
constexpr int kWidth = 240;
constexpr int kHeight = 132;

struct TWiring {
  int scan = 0;      // rows lit at once: 1/scan; 0 for a variant without a known wiring
  int dataRows = 0;  // rows one data line feeds
  int warp = 0;      // 0 straight, 1 folds upward, 2 folds downward
  QString caption;
};

// Only exact names match; anything else falls through to a caption built from the name, e.g.
// "BMP_ST_4_0" becomes "4.0  (no wiring drawn)".
TWiring wiringFor(const QString& name) {
  if (name == QLatin1String("BMP_ST_16_0"))
    return {16, 16, 0,
            QCoreApplication::translate("TScanPictures", "1/16  16.0  1 data = 16 rows")};
  if (name == QLatin1String("BMP_ST_8_0"))
    return {8, 8, 0, QCoreApplication::translate("TScanPictures", "1/8  8.0  1 data = 8 rows")};
  if (name == QLatin1String("BMP_ST_8_1"))
    return {8, 16, 1, QCoreApplication::translate("TScanPictures", "1/8  8.1  fold up, 16 rows")};
  if (name == QLatin1String("BMP_ST_8_2"))
    return {8, 16, 2, QCoreApplication::translate("TScanPictures", "1/8  8.2  fold down, 16 rows")};
  if (name == QLatin1String("BMP_ST_4_1"))
    return {4, 16, 1, QCoreApplication::translate("TScanPictures", "1/4  4.1  fold up, 16 rows")};
  if (name == QLatin1String("BMP_ST_4_2"))
    return {4, 16, 2, QCoreApplication::translate("TScanPictures", "1/4  4.2  fold down, 16 rows")};
  if (name == QLatin1String("BMP_ST_4_3"))
    return {4, 8, 1, QCoreApplication::translate("TScanPictures", "1/4  4.3  fold up, 8 rows")};
  if (name == QLatin1String("BMP_ST_4_4"))
    return {4, 8, 2, QCoreApplication::translate("TScanPictures", "1/4  4.4  fold down, 8 rows")};
  QString variant = name;
  variant.remove(QStringLiteral("BMP_ST_"));
  variant.replace(QLatin1Char('_'), QLatin1Char('.'));
  // dataRows is 16 here but never drawn, since scan 0 makes ScanPicture stop after the frame.
  return {0, 16, 0,
          QCoreApplication::translate("TScanPictures", "%1  (no wiring drawn)").arg(variant)};
}
}  // namespace

QPixmap ScanPicture(const QString& name, qreal devicePixelRatio) {
  const TWiring w = wiringFor(name);
  // Backing store in device pixels, e.g. 480 by 264 at ratio 2; setting the ratio lets every
  // coordinate below stay in the 240 by 132 logical space.
  QPixmap pixmap(QSize(kWidth, kHeight) * devicePixelRatio);
  pixmap.setDevicePixelRatio(devicePixelRatio);
  pixmap.fill(Qt::white);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  QFont font = p.font();
  font.setPixelSize(11);
  p.setFont(font);
  p.setPen(Qt::black);
  p.drawText(QRect(0, 2, kWidth, 16), Qt::AlignCenter, w.caption);

  // The module: 16 rows of LEDs.
  const QRectF module(40, 22, 180, 96);
  // 96 / 16 = 6 logical pixels per LED row.
  const qreal rowHeight = module.height() / 16;
  p.setPen(QPen(QColor(200, 200, 200), 1));
  for (int r = 0; r <= 16; ++r) {
    const qreal y = module.top() + r * rowHeight;
    p.drawLine(QPointF(module.left(), y), QPointF(module.right(), y));
  }
  p.setPen(QPen(Qt::black, 1.5));
  p.drawRect(module);
  // Also guards the division by w.scan below.
  if (w.scan == 0) {
    p.setPen(QPen(Qt::gray, 1, Qt::DashLine));
    p.drawLine(module.topLeft(), module.bottomRight());
    p.drawLine(module.bottomLeft(), module.topRight());
    return pixmap;
  }

  // One data line: it feeds `dataRows` rows in bands of `scan` rows. Straight wiring runs across
  // its band once; folded wiring snakes from band to band, upward or downward.
  const int bands = std::max(1, w.dataRows / w.scan);
  const int firstRow = 0;
  QPainterPath path;
  QPointF start;
  for (int b = 0; b < bands; ++b) {
    // Fold up (warp 1) walks the bands bottom to top, so the data enters at the lowest band; the
    // other warps walk top to bottom.
    const int band = w.warp == 1 ? bands - 1 - b : b;
    // Vertical centre of the band: for 8_1, b = 0 is band 1 at 22 + (8 + 4) * 6 = 94, and b = 1 is
    // band 0 at 22 + 4 * 6 = 46.
    const qreal y = module.top() + (firstRow + band * w.scan + w.scan / 2.0) * rowHeight;
    // Alternate bands run in opposite directions so consecutive segments meet on the same side,
    // giving the snake shape.
    const bool rightward = b % 2 == 0;
    const QPointF from(rightward ? module.left() + 6 : module.right() - 6, y);
    const QPointF to(rightward ? module.right() - 6 : module.left() + 6, y);
    if (b == 0) {
      // The path starts left of the module at the first band's height, and that height also places
      // the arrow below.
      start = QPointF(8, y);
      path.moveTo(start);
      path.lineTo(from);
    } else {
      path.lineTo(from);
    }
    path.lineTo(to);
  }
  p.setPen(QPen(QColor(200, 30, 30), 2));
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
  // Arrow at the data input.
  const QPointF tip(module.left() - 2, start.y());
  QPolygonF head;
  head << tip << tip + QPointF(-8, -4) << tip + QPointF(-8, 4);
  p.setBrush(QColor(200, 30, 30));
  p.drawPolygon(head);
  // The rows lit together in one scan step.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 200, 0, 90));
  // One 6-pixel row at the top of each band, scan rows apart, e.g. rows 0 and 8 for a 1/8 scan.
  for (int b = 0; b < bands; ++b) {
    p.drawRect(
        QRectF(module.left(), module.top() + b * w.scan * rowHeight, module.width(), rowHeight));
  }
  p.setPen(Qt::black);
  p.drawText(QRectF(0, module.top(), 36, 14), Qt::AlignLeft, QStringLiteral("DATA"));
  return pixmap;
}
