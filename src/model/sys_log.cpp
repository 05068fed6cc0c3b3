// The diagnostic log. Lines are flushed as they are written so that the log survives a crash in
// the middle of a transfer, which is when it is read.
#include "model/sys_log.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include "model/app_home.h"
#include "model/date_time.h"
#include "model/input_file.h"

bool RawLogSwitch = false;

namespace {
constexpr int kMaxDepth = 256;

struct TLogState {
  QFile file;
  int depth = 0;
  QString indent;
};

TLogState& state() {
  static TLogState s;
  return s;
}

void writeRaw(const QString& line) {
  auto& s = state();
  if (!s.file.isOpen()) return;
  s.file.write(line.toUtf8());
  s.file.write("\n");
  s.file.flush();
}
}  // namespace

bool SysLogOpen(const QString& folder) {
  auto& s = state();
  if (s.file.isOpen()) s.file.close();
  const QString dir = folder.isEmpty() ? AppHomeDir() : folder;
  s.file.setFileName(QDir(dir).filePath(QStringLiteral("Quorvis.log")));
  s.depth = 0;
  s.indent.clear();
  // A FIFO would block the opener, a device (or a link to one) is not ours to write.
  if (!CheckInputFile(s.file.fileName()).isEmpty()) return false;
  if (!s.file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) return false;
  const QDateTime now = Now();
  const QLocale locale = QLocale::system();
  const QString stamp = locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                        locale.toString(now.time(), QLocale::LongFormat);
  writeRaw(QStringLiteral("Run time:%1").arg(stamp));
  return true;
}

void SysLogClose() {
  auto& s = state();
  if (s.file.isOpen()) s.file.close();
}

bool SysLogIsOpen() { return state().file.isOpen(); }

QString SysLogPath() { return state().file.fileName(); }

void SysLogWrite(const QString& text) { writeRaw(state().indent + text); }

void SysLogBegin(const QString& label) {
  auto& s = state();
  if (s.depth >= kMaxDepth) {
    writeRaw(QStringLiteral("error:level too large!"));
    s.depth = 0;
    s.indent.clear();
  }
  SysLogWrite(label);
  SysLogWrite(QStringLiteral("{"));
  ++s.depth;
  s.indent.append(QLatin1Char('\t'));
}

void SysLogEnd() {
  auto& s = state();
  if (s.depth <= 0) return;
  --s.depth;
  s.indent.chop(1);
  SysLogWrite(QStringLiteral("}"));
}

void SysLogReset() {
  auto& s = state();
  s.depth = 0;
  s.indent.clear();
}

int SysLogDepth() { return state().depth; }

QString BytesToHex(const uint8_t* data, int length) {
  if (data == nullptr || length <= 0) return QString();
  return QString::fromLatin1(
      QByteArray::fromRawData(reinterpret_cast<const char*>(data), length).toHex().toUpper());
}
