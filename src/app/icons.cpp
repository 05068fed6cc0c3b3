#include "app/icons.h"

#include <QPainter>
#include <QPixmap>

QIcon TagIcon(const QString& letters, const QColor& colour) {
  QIcon icon;
  for (int size : {16, 24, 32, 48}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(1, 1, size - 2, size - 2), size / 5.0, size / 5.0);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(size * (letters.size() > 1 ? 9 : 11) / 16);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, letters);
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

QIcon ThemeOrTagIcon(const QString& themeName, const QString& letters, const QColor& colour) {
  if (!themeName.isEmpty() && QIcon::hasThemeIcon(themeName)) return QIcon::fromTheme(themeName);
  return TagIcon(letters, colour);
}
