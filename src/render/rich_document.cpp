// Rich-document storage, painting and the spoken-text stream.
#include "render/rich_document.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QStringEncoder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <memory>

#include "model/page_bitmap.h"
#include "render/font_setup.h"

const QByteArray kRichDocumentMagic = QByteArrayLiteral("LUMIVOX-RICHDOC 1\n");

namespace {

constexpr int kPlainLineWidth = 80;
constexpr int kMaxBitmapSide = 16384;
constexpr qint64 kMaxBitmapPixels = 64LL * 1024 * 1024;

QStringList WrapLines(const QString& text) {
  QStringList out;
  const QStringList lines = text.split(QLatin1Char('\n'));
  for (QString line : lines) {
    while (line.size() > kPlainLineWidth) {
      qsizetype cut = line.lastIndexOf(QLatin1Char(' '), kPlainLineWidth);
      if (cut <= 0) cut = kPlainLineWidth;
      out.append(line.left(cut));
      line = line.mid(cut);
      if (line.startsWith(QLatin1Char(' '))) line.remove(0, 1);
    }
    out.append(line);
  }
  return out;
}

}  // namespace

bool IsRichDocument(const QByteArray& source) {
  return source.startsWith(kRichDocumentMagic) && source.size() <= kRichDocumentMaxBytes;
}

bool LoadRichDocument(const QByteArray& source, QTextDocument& doc) {
  doc.clear();
  if (!IsRichDocument(source)) return false;
  doc.setHtml(QString::fromUtf8(source.mid(kRichDocumentMagic.size())));
  return true;
}

QByteArray SaveRichDocument(const QTextDocument& doc) {
  return kRichDocumentMagic + doc.toHtml().toUtf8();
}

QByteArray SpokenTextStream(const QTextDocument& doc) {
  QString text = doc.toPlainText();
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  text.replace(QChar::LineSeparator, QLatin1Char('\n'));
  const QString lines = WrapLines(text).join(QStringLiteral("\r\n"));
  QStringEncoder gbk("GBK");
  const QByteArray bytes = gbk.isValid() ? QByteArray(gbk.encode(lines)) : lines.toLatin1();
  QByteArray out;
  out.reserve(bytes.size() * 2);
  for (char b : bytes) {
    if (static_cast<uint8_t>(b) < 0x80) out += '\0';
    out += b;
  }
  return out;
}

bool RenderDocument(const QTextDocument& doc, const TRenderOptions& options,
                    const TRenderCallback& callback) {
  InstallFontSubstitutions();
  const QByteArray source = SaveRichDocument(doc);
  const QByteArray plain = SpokenTextStream(doc);

  std::unique_ptr<QTextDocument> twin(doc.clone());
  twin->setDocumentMargin(1);
  QImage device(1, 1, kWorkFormat);
  twin->documentLayout()->setPaintDevice(&device);
  if (options.AudioLayout)
    twin->setTextWidth(options.Zone.Width() + 20);
  else if (options.EditorWidth > 0)
    twin->setTextWidth(options.EditorWidth);
  else
    twin->setTextWidth(twin->idealWidth());

  QSizeF size = twin->documentLayout()->documentSize();
  if (options.CaretPosition >= 0) {
    QTextCursor caret(twin.get());
    caret.setPosition(std::clamp(options.CaretPosition, 0, twin->characterCount() - 1));
    if (QTextTable* table = caret.currentTable()) {
      const QRectF r = twin->documentLayout()->frameBoundingRect(table);
      size = QSizeF(r.width() + 1, r.height() + 1);
    }
  }
  const int w = std::max(1, static_cast<int>(size.width() + 0.999));
  const int h = std::max(1, static_cast<int>(size.height() + 0.999));
  if (w > kMaxBitmapSide || h > kMaxBitmapSide || static_cast<qint64>(w) * h > kMaxBitmapPixels)
    return false;
  QImage bitmap(w, h, kWorkFormat);
  if (bitmap.isNull()) return false;
  bitmap.fill(Qt::black);
  {
    QPainter p(&bitmap);
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.palette.setColor(QPalette::Text, Qt::red);
    ctx.clip = QRectF(0, 0, w, h);
    p.setClipRect(ctx.clip);
    twin->documentLayout()->draw(&p, ctx);
  }
  if (callback) callback(bitmap, plain, source);
  return true;
}
