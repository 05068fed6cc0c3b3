// Writing the snapshot files through QSaveFile.
#include "sim/sign_snapshot.h"

#include <QDir>
#include <QJsonDocument>
#include <QSaveFile>
#include <QSet>

namespace sim {
namespace {

bool saveFile(const QString& path, const std::function<bool(QIODevice&)>& write, QString* error) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || !write(file) || !file.commit()) {
    if (error) *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    return false;
  }
  return true;
}

}  // namespace

QString SnapshotPageFileName(int pageNumber) {
  return QStringLiteral("page-%1.png").arg(pageNumber, 2, 10, QLatin1Char('0'));
}

bool WriteSignSnapshot(const SignView& view, const QString& dir, QString* error) {
  QDir folder(dir);
  if (!folder.mkpath(QStringLiteral("."))) {
    if (error) *error = QStringLiteral("cannot create %1").arg(dir);
    return false;
  }
  QSet<QString> written;
  for (int i = 0; i < int(view.pages.size()); ++i) {
    const QString name = SnapshotPageFileName(view.pages[size_t(i)].number);
    const QImage image = view.PageImage(i);
    if (image.isNull()) continue;
    const bool ok = saveFile(
        folder.filePath(name), [&](QIODevice& out) { return image.save(&out, "PNG"); }, error);
    if (!ok) return false;
    written.insert(name);
  }
  const QStringList existing =
      folder.entryList({QStringLiteral("page-??.png")}, QDir::Files | QDir::NoDotAndDotDot);
  for (const QString& name : existing) {
    if (!written.contains(name)) folder.remove(name);
  }
  const QByteArray json = QJsonDocument(view.ToJson()).toJson(QJsonDocument::Indented);
  return saveFile(
      folder.filePath(QStringLiteral("sign.json")),
      [&](QIODevice& out) { return out.write(json) == json.size(); }, error);
}

}  // namespace sim
