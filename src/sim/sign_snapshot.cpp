// Writing the snapshot files through the safe output: a picture that cannot be written whole
// leaves the earlier one in place and is reported with the system's reason.
#include "sim/sign_snapshot.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <cerrno>
#include <cstring>

#include "model/safe_output.h"

namespace sim {
namespace {

constexpr qint64 kMaxSignJson = 4 * 1024 * 1024;

bool saveFile(const QString& path, const QByteArray& bytes, QString* error) {
  TSafeOutput file(path);
  if (!file.Open() || !file.Write(bytes) || !file.Commit()) {
    if (error) *error = QStringLiteral("cannot write %1: %2").arg(path, file.ErrorString());
    file.Cancel();
    return false;
  }
  return true;
}

// The page files the sign.json in `folder` lists: the only files a new snapshot may remove, so
// that pictures it did not write (or anything else in a shared folder) are never touched.
QSet<QString> listedPageFiles(const QDir& folder) {
  QSet<QString> files;
  QFile json(folder.filePath(QStringLiteral("sign.json")));
  if (!json.open(QIODevice::ReadOnly) || json.size() > kMaxSignJson) return files;
  const QJsonDocument doc = QJsonDocument::fromJson(json.read(kMaxSignJson));
  static const QRegularExpression pageFile(QStringLiteral("^page-[0-9]{2,5}\\.png$"));
  for (const QJsonValue& page : doc.object().value(QStringLiteral("pages")).toArray()) {
    const QString name = page.toObject().value(QStringLiteral("file")).toString();
    if (pageFile.match(name).hasMatch()) files.insert(name);
  }
  return files;
}

}  // namespace

QString SnapshotPageFileName(int pageNumber) {
  return QStringLiteral("page-%1.png").arg(pageNumber, 2, 10, QLatin1Char('0'));
}

bool WriteSignSnapshot(const TSignView& view, const QString& dir, QString* error) {
  if (dir.trimmed().isEmpty()) {
    if (error) *error = QStringLiteral("no folder given for the pictures");
    return false;
  }
  QDir folder(dir);
  errno = 0;
  if (!folder.mkpath(QStringLiteral("."))) {
    const int why = errno;
    if (error) {
      *error = QFileInfo(dir).exists() && !QFileInfo(dir).isDir()
                   ? QStringLiteral("%1 is not a folder").arg(dir)
                   : QStringLiteral("cannot create %1: %2")
                         .arg(dir, QString::fromLocal8Bit(std::strerror(why ? why : EACCES)));
    }
    return false;
  }
  const QSet<QString> listed = listedPageFiles(folder);
  QSet<QString> written;
  for (int i = 0; i < int(view.pages.size()); ++i) {
    const QString name = SnapshotPageFileName(view.pages[size_t(i)].number);
    const QImage image = view.PageImage(i);
    if (image.isNull()) continue;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
      if (error) *error = QStringLiteral("cannot encode %1").arg(folder.filePath(name));
      return false;
    }
    if (!saveFile(folder.filePath(name), png, error)) return false;
    written.insert(name);
  }
  // Only what the previous snapshot here wrote and this one did not.
  for (const QString& name : listed) {
    if (!written.contains(name)) folder.remove(name);
  }
  const QByteArray json = QJsonDocument(view.ToJson()).toJson(QJsonDocument::Indented);
  return saveFile(folder.filePath(QStringLiteral("sign.json")), json, error);
}

}  // namespace sim
