/*
 * Inserts a file at a text cursor as a rich document, RTF, decoded text or a picture embedded in
 * the document. ImportFilter gives the file dialog's filter for each kind. ImportFile first checks
 * a picture's file name, then reads the file under a size cap and hands the bytes to the reader
 * for its kind. It returns an empty string on success, or a message whose last line is kFailed. A
 * note about a damaged but inserted picture goes into the optional warning.
 */
#include "render/file_import.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QUrl>

#include "model/input_file.h"
#include "model/page_picture.h"
#include "render/rich_document.h"
#include "render/rtf_io.h"
#include "render/text_codec.h"

namespace {

// Last line of every failure message that ImportFile returns, and the whole message when no reason
// is known.
const QString kFailed = QStringLiteral("Fail To Insert File");

// Why a picture file name is not taken at all, or empty.
QString refusedPictureName(const QString& path) {
  // Upper case with a dot, for messages: photo.wmf gives ".WMF". A name with no suffix gives "."
  // and is refused below.
  const QString ext = QStringLiteral(".") + QFileInfo(path).suffix().toUpper();
  if (ext == QLatin1String(".WMF") || ext == QLatin1String(".EMF")) {
    return QStringLiteral("Format '%1' No Support").arg(ext) +
           QCoreApplication::translate(
               "TEditToolFrame",
               "\nWindows metafile pictures cannot be read here; save the picture as PNG, "
               "JPEG or BMP first.");
  }
  // Qt lists JPEG as "jpeg", so "jpg" is looked up under that name. "dib" passes even when the
  // reader list lacks it.
  const QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
  if (!QImageReader::supportedImageFormats().contains(format == "jpg" ? QByteArray("jpeg")
                                                                      : format) &&
      format != "dib")
    return QStringLiteral("Format '%1' No Support").arg(ext);
  return {};
}

bool insertPicture(const QByteArray& bytes, QTextCursor& cursor, QString& why, QString& warning) {
  QImage image = DecodePagePicture(bytes, &why, {}, &warning);
  if (image.isNull()) return false;
  // A picture larger than kMaxImportedPictureSide on either side is scaled to fit a square of that
  // side, keeping its aspect ratio.
  if (image.width() > kMaxImportedPictureSide || image.height() > kMaxImportedPictureSide) {
    image = image.scaled(kMaxImportedPictureSide, kMaxImportedPictureSide, Qt::KeepAspectRatio);
  }
  // The picture lives in the document itself, so the stored page needs no outside file.
  QByteArray png;
  {
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
  }
  // The data URL doubles as the resource name. addResource registers the decoded image under it,
  // so the document shows the picture without loading that URL.
  const QString name =
      QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
  cursor.document()->addResource(QTextDocument::ImageResource, QUrl(name), image);
  QTextImageFormat f;
  f.setName(name);
  f.setWidth(image.width());
  f.setHeight(image.height());
  cursor.insertImage(f);
  return true;
}

}  // namespace

// Picture leaves the switch and gets the graphics filter, with All (*) as a second choice.
QString ImportFilter(TImportKind kind) {
  switch (kind) {
    case TImportKind::RichDocument:
      return QStringLiteral("RichView Format Files (*.rvf)");
    case TImportKind::Text:
      return QStringLiteral("Text Files - autodetect (*.txt)");
    case TImportKind::Rtf:
      return QStringLiteral("Rich Text Format Files (*.rtf)");
    case TImportKind::Picture:
      break;
  }
  return QStringLiteral("Graphics (*.bmp *.wmf *.emf *.ico *.jpg *.jpeg *.png *.gif);;All (*)");
}

QString ImportFile(TImportKind kind, const QString& path, QTextCursor& cursor, QString* warning) {
  // Cleared first, so a warning from an earlier import does not carry over into this one.
  if (warning != nullptr) warning->clear();
  if (kind == TImportKind::Picture) {
    const QString refused = refusedPictureName(path);
    if (!refused.isEmpty()) return refused;
  }
  QByteArray bytes;
  QString why;
  // The read error comes first, then kFailed on its own line.
  if (!ReadInputFile(path, kMaxImportFile, bytes, why)) return why + QLatin1Char('\n') + kFailed;
  bool ok = true;
  switch (kind) {
    case TImportKind::RichDocument:
    case TImportKind::Rtf: {
      // Loaded into a scratch document first, so a file that fails to load inserts nothing at the
      // cursor.
      QTextDocument doc;
      ok = kind == TImportKind::Rtf ? ReadRtf(bytes, doc) : LoadRichDocument(bytes, doc);
      if (ok) cursor.insertFragment(QTextDocumentFragment(&doc));
      break;
    }
    case TImportKind::Text:
      cursor.insertText(DecodeTextFile(bytes));
      break;
    case TImportKind::Picture: {
      QString damage;
      ok = insertPicture(bytes, cursor, why, damage);
      // The file name goes in front of the decoder's reason, as in "logo.png: …". A damage note
      // reaches `warning` only when the picture was inserted.
      if (!why.isEmpty()) why = QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), why);
      if (ok && !damage.isEmpty() && warning != nullptr)
        *warning = QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), damage);
      break;
    }
  }
  if (ok) return {};
  return why.isEmpty() ? kFailed : why + QLatin1Char('\n') + kFailed;
}
