#include "model/recovery_copy.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "model/app_home.h"
#include "model/document.h"
#include "model/input_file.h"
#include "model/program_file.h"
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

namespace {

// Renames `path` to a free name made of it and `tag`; the new name, or empty text when it
// could not be renamed. Nothing is deleted.
QString renameWithTag(const QString& path, const QString& tag) {
  for (int n = 0; n < 100; ++n) {
    QString target = path + tag;
    if (n > 0) target += QStringLiteral("-%1").arg(n);
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) continue;
    if (QFile::rename(path, target)) return target;
    return {};
  }
  return {};
}

QString setAsideTag() {
  return QStringLiteral(".set-aside-") +
         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
}

}  // namespace

std::vector<TRecoveryCopy> PendingRecoveryCopies(std::vector<TSetAsideCopy>* setAside) {
  std::vector<TRecoveryCopy> copies;
  const QDir folder(RecoveryFolder());
  // Symbolic links and special files are listed too: they are set aside, never opened.
  const QFileInfoList found = folder.entryInfoList({QStringLiteral("*") + kCopySuffix},
                                                   QDir::Files | QDir::System, QDir::Time);
  for (const QFileInfo& info : found) {
    const QString namePath = namePathOf(info.absoluteFilePath());
    // A copy without its name file was not written by us (or only half): left alone.
    if (!QFileInfo::exists(namePath) && !QFileInfo(namePath).isSymLink()) continue;
    TRecoveryCopy copy;
    copy.copyPath = info.absoluteFilePath();
    copy.written = info.lastModified();
    // Only ordinary files are read: a FIFO would block the window, a device is not ours.
    constexpr qint64 kLongestPath = 64 * 1024;
    QByteArray name;
    QString why;
    const bool nameRead = ReadInputFile(namePath, kLongestPath, name, why);
    if (nameRead) {
      copy.programPath = QString::fromUtf8(name).trimmed();
      if (!copy.programPath.isEmpty()) {
        const QFileInfo program(copy.programPath);
        if (program.exists() && program.lastModified() >= copy.written) continue;
      }
      // Offered only when it is a program file that reads whole: anything less restored and
      // saved would replace the program with a part of it.
      QByteArray data;
      if (ReadInputFile(copy.copyPath, kMaxProgramFileSize, data, why)) {
        TZYRPanels probe;
        const TProgramFileResult loaded = LoadProgramData(data, probe);
        if (!LooksLikeProgramData(data)) {
          why = QStringLiteral("it is not a program file");
        } else if (!loaded.ok || loaded.damaged) {
          why =
              loaded.message.isEmpty() ? QStringLiteral("it cannot be read whole") : loaded.message;
        }
      }
    }
    if (why.isEmpty()) {
      copies.push_back(copy);
      continue;
    }
    TSetAsideCopy aside;
    aside.copyPath = copy.copyPath;
    aside.reason = why;
    const QString tag = setAsideTag();
    aside.setAsidePath = renameWithTag(copy.copyPath, tag);
    if (!aside.setAsidePath.isEmpty()) renameWithTag(namePath, tag);
    if (setAside) setAside->push_back(aside);
  }
  std::stable_sort(copies.begin(), copies.end(),
                   [](const auto& a, const auto& b) { return a.written > b.written; });
  return copies;
}

QString KeepRecoveryCopyAside(const QString& copyPath) {
  const QString namePath = namePathOf(copyPath);
  const QString stem = copyPath.left(copyPath.size() - kCopySuffix.size()) +
                       QStringLiteral("-kept-") +
                       QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
  for (int n = 0; n < 100; ++n) {
    const QString base = n == 0 ? stem : stem + QStringLiteral("-%1").arg(n);
    const QString target = base + kCopySuffix;
    if (QFileInfo::exists(target) || QFileInfo::exists(base + kNameSuffix)) continue;
    // The name file first, so the copy is never without one under its new name.
    if (!QFile::copy(namePath, base + kNameSuffix)) return {};
    if (!QFile::rename(copyPath, target)) {
      QFile::remove(base + kNameSuffix);
      return {};
    }
    QFile::remove(namePath);
    return target;
  }
  return {};
}
