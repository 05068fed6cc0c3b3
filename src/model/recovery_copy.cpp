#include "model/recovery_copy.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "model/app_home.h"
#include "model/safe_output.h"

namespace {
const QString kCopySuffix = QStringLiteral(".zyr");
const QString kNameSuffix = QStringLiteral(".path");

// One copy per program file: the file's name for the reader, and a digest of its full path so
// that two files of the same name in different folders keep apart.
QString copyBase(const QString& programPath) {
  if (programPath.isEmpty()) return QStringLiteral("Untitled");
  const QString absolute = QFileInfo(programPath).absoluteFilePath();
  const QByteArray digest =
      QCryptographicHash::hash(absolute.toUtf8(), QCryptographicHash::Sha256).toHex().left(12);
  return QFileInfo(programPath).completeBaseName() + QLatin1Char('-') + QString::fromLatin1(digest);
}

QString namePathOf(const QString& copyPath) {
  return copyPath.left(copyPath.size() - kCopySuffix.size()) + kNameSuffix;
}

bool writeAtomically(const QString& path, const QByteArray& data, QString& error) {
  TSafeOutput out(path);
  if (!out.Open() || !out.Write(data) || !out.Commit()) {
    error = out.ErrorString();
    out.Cancel();
    return false;
  }
  return true;
}
}  // namespace

QString RecoveryFolder() { return AppHomeDir() + QStringLiteral("/recovery"); }

QString RecoveryCopyPath(const QString& programPath) {
  return RecoveryFolder() + QLatin1Char('/') + copyBase(programPath) + kCopySuffix;
}

QString WriteRecoveryCopy(const QString& programPath, const QByteArray& data) {
  if (!QDir().mkpath(RecoveryFolder())) {
    return QStringLiteral("Cannot create the folder %1.")
        .arg(QDir::toNativeSeparators(RecoveryFolder()));
  }
  const QString copy = RecoveryCopyPath(programPath);
  QString error;
  // The name first: a copy without it could not be offered for its file.
  const QByteArray name =
      programPath.isEmpty() ? QByteArray() : QFileInfo(programPath).absoluteFilePath().toUtf8();
  if (!writeAtomically(namePathOf(copy), name, error) || !writeAtomically(copy, data, error))
    return error;
  return {};
}

void RemoveRecoveryCopy(const QString& programPath) {
  const QString copy = RecoveryCopyPath(programPath);
  QFile::remove(copy);
  QFile::remove(namePathOf(copy));
}

void RemoveRecoveryCopy(const TRecoveryCopy& copy) {
  QFile::remove(copy.copyPath);
  QFile::remove(namePathOf(copy.copyPath));
}

std::vector<TRecoveryCopy> PendingRecoveryCopies() {
  std::vector<TRecoveryCopy> copies;
  const QDir folder(RecoveryFolder());
  const QFileInfoList found =
      folder.entryInfoList({QStringLiteral("*") + kCopySuffix}, QDir::Files, QDir::Time);
  for (const QFileInfo& info : found) {
    QFile nameFile(namePathOf(info.absoluteFilePath()));
    // A copy without its name file was not written by us (or only half): left alone.
    if (!nameFile.open(QIODevice::ReadOnly)) continue;
    constexpr qint64 kLongestPath = 64 * 1024;
    TRecoveryCopy copy;
    copy.copyPath = info.absoluteFilePath();
    copy.programPath = QString::fromUtf8(nameFile.read(kLongestPath)).trimmed();
    copy.written = info.lastModified();
    if (!copy.programPath.isEmpty()) {
      const QFileInfo program(copy.programPath);
      if (program.exists() && program.lastModified() >= copy.written) continue;
    }
    copies.push_back(copy);
  }
  std::stable_sort(copies.begin(), copies.end(),
                   [](const auto& a, const auto& b) { return a.written > b.written; });
  return copies;
}
