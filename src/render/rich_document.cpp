// Rich-document storage, painting and the spoken-text stream.
#include "render/rich_document.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPixmap>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>
#include <QVariant>
#include <cmath>
#include <memory>

#include "model/page_bitmap.h"
#include "render/font_setup.h"
#include "render/text_codec.h"

const QByteArray kRichDocumentMagic = QByteArrayLiteral("LUMIVOX-RICHDOC 1\n");

namespace {

constexpr int kPlainLineWidth = 80;
constexpr qreal kTableBorderSlack = 3;
constexpr int kMaxBitmapSide = 16384;
constexpr qint64 kMaxBitmapPixels = 64LL * 1024 * 1024;

QStringList wrapLines(const QString& text) {
  QStringList out;
  const QStringList lines = text.split(QLatin1Char('\n'));
  for (const QString& whole : lines) {
    // A view that moves along the line: copying the rest at every cut is quadratic.
    QStringView line(whole);
    while (line.size() > kPlainLineWidth) {
      qsizetype cut = line.left(kPlainLineWidth + 1).lastIndexOf(QLatin1Char(' '));
      if (cut <= 0) cut = kPlainLineWidth;
      out.append(line.left(cut).toString());
      line = line.mid(cut);
      if (line.startsWith(QLatin1Char(' '))) line = line.mid(1);
    }
    out.append(line.toString());
  }
  return out;
}

bool isDataUrl(const QUrl& url) {
  return url.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0;
}

// A document that resolves only data: URLs. QTextDocument would otherwise read any other name
// (a picture, a style sheet, a background) from the file system; as the parent of another
// document it stops that one's file reading as well.
class TConfinedDocument : public QTextDocument {
 protected:
  QVariant loadResource(int type, const QUrl& name) override {
    return isDataUrl(name) ? QTextDocument::loadResource(type, name) : QVariant();
  }
};

QImage usableImage(const QVariant& v) {
  if (v.userType() == QMetaType::QImage) return v.value<QImage>();
  if (v.userType() == QMetaType::QPixmap) return v.value<QPixmap>().toImage();
  if (v.userType() == QMetaType::QByteArray) return QImage::fromData(v.toByteArray());
  return {};
}

// Gives every picture that `to` names a resource: what the confined document `from` resolves
// (a data: URL, a picture registered before) or a black dot. The picture drawer loads any name
// without a usable resource straight from the file system, so none may be left without one.
void pinPictures(QTextDocument& from, QTextDocument& to) {
  QImage dot(1, 1, kWorkFormat);
  dot.fill(Qt::black);
  for (const QTextFormat& f : to.allFormats()) {
    QStringList names;
    if (f.isImageFormat()) names << f.toImageFormat().name();
    if (f.hasProperty(QTextFormat::BackgroundImageUrl))
      names << f.stringProperty(QTextFormat::BackgroundImageUrl);
    for (const QString& name : names) {
      if (name.isEmpty()) continue;
      const QUrl url(name);
      const QImage image = usableImage(from.resource(QTextDocument::ImageResource, url));
      to.addResource(QTextDocument::ImageResource, url, image.isNull() ? dot : image);
    }
  }
}

}  // namespace

bool IsRichDocument(const QByteArray& source) {
  return source.startsWith(kRichDocumentMagic) && source.size() <= kRichDocumentMaxBytes;
}

bool LoadRichDocument(const QByteArray& source, QTextDocument& doc) {
  doc.clear();
  if (!IsRichDocument(source)) return false;
  TConfinedDocument parsed;
  parsed.setHtml(QString::fromUtf8(source.mid(kRichDocumentMagic.size())));
  QTextCursor(&doc).insertFragment(QTextDocumentFragment(&parsed));
  doc.rootFrame()->setFrameFormat(parsed.rootFrame()->frameFormat());
  pinPictures(parsed, doc);
  return true;
}

QByteArray SaveRichDocument(const QTextDocument& doc) {
  return kRichDocumentMagic + doc.toHtml().toUtf8();
}

QByteArray SpokenTextStream(const QTextDocument& doc) {
  QString text = doc.toPlainText();
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  text.replace(QChar::LineSeparator, QLatin1Char('\n'));
  const QString lines = wrapLines(text).join(QStringLiteral("\r\n"));
  const QByteArray bytes = EncodeGbk(lines);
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

  TConfinedDocument guard;
  std::unique_ptr<QTextDocument> twin(doc.clone(&guard));
  pinPictures(*twin, *twin);
  twin->setDocumentMargin(1);
  QImage device(1, 1, kWorkFormat);
  twin->documentLayout()->setPaintDevice(&device);
  if (options.AudioLayout)
    twin->setTextWidth(options.Zone.Width() + 20);
  else if (options.EditorWidth > 0)
    twin->setTextWidth(options.EditorWidth);
  else {
    // A clone keeps the page width of its editor; unwrapped means no width at all first.
    twin->setTextWidth(-1);
    twin->setTextWidth(twin->idealWidth());
  }

  QSizeF size = twin->documentLayout()->documentSize();
  QPointF origin(0, 0);
  if (options.CaretPosition >= 0) {
    QTextCursor caret(twin.get());
    caret.setPosition(std::clamp(options.CaretPosition, 0, twin->characterCount() - 1));
    if (QTextTable* table = caret.currentTable()) {
      const QRectF r = twin->documentLayout()->frameBoundingRect(table);
      size = QSizeF(r.width() + 1, r.height() + 1);
      // The picture is the table itself, wherever it stands in the document. Collapsed
      // outer borders are drawn up to three pixels above and left of the layout rectangle.
      // Whole pixels keep the lines on the grid the document is drawn on (a half-pixel shift
      // spreads a border over two dim rows, which colour reduction then drops).
      origin = QPointF(std::max(0.0, std::floor(r.left() - kTableBorderSlack)),
                       std::max(0.0, std::floor(r.top() - kTableBorderSlack)));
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
    p.setClipRect(QRectF(0, 0, w, h));
    p.translate(-origin);
    ctx.clip = QRectF(origin, QSizeF(w, h));
    twin->documentLayout()->draw(&p, ctx);
  }
  if (callback) callback(bitmap, plain, source);
  return true;
}
