// The diagnostic log. Lines are flushed as they are written so that the log survives a crash in
// the middle of a transfer, which is when it is read.
#include "model/sys_log.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStringList>
#include <atomic>
#include <mutex>

#include "model/app_home.h"
#include "model/date_time.h"
#include "model/input_file.h"

thread_local bool RawLogSwitch = false;

namespace {
constexpr int kMaxDepth = 256;

// The file, shared by every thread and guarded by its mutex.
struct TLogFile {
  std::mutex mutex;
  QFile file;
  // Read without the mutex: a closed log holds back nothing.
  std::atomic<bool> open{false};
};

TLogFile& logFile() {
  static TLogFile f;
  return f;
}

// One thread's sections, and its held-back lines while a capture runs.
struct TLogState {
  int depth = 0;
  QString indent;
  int captures = 0;
  QByteArray held;
};

TLogState& state() {
  thread_local TLogState s;
  return s;
}

void writeBytes(const QByteArray& bytes) {
  auto& f = logFile();
  const std::lock_guard<std::mutex> guard(f.mutex);
  if (!f.file.isOpen()) return;
  f.file.write(bytes);
  f.file.flush();
}

void writeRaw(const QString& line) {
  auto& s = state();
  if (!logFile().open.load()) return;
  QByteArray bytes = line.toUtf8();
  bytes.append('\n');
  if (s.captures > 0) {
    s.held.append(bytes);
    return;
  }
  writeBytes(bytes);
}
}  // namespace

TSysLogCapture::TSysLogCapture() { ++state().captures; }

TSysLogCapture::~TSysLogCapture() {
  auto& s = state();
  if (--s.captures > 0) return;
  QByteArray held;
  held.swap(s.held);
  if (!held.isEmpty()) writeBytes(held);
}

bool SysLogOpen(const QString& folder) {
  auto& s = state();
  const QString dir = folder.isEmpty() ? AppHomeDir() : folder;
  s.depth = 0;
  s.indent.clear();
  {
    auto& f = logFile();
    const std::lock_guard<std::mutex> guard(f.mutex);
    if (f.file.isOpen()) f.file.close();
    f.open = false;
    f.file.setFileName(QDir(dir).filePath(QStringLiteral("Quorvis.log")));
    // A FIFO would block the opener, a device (or a link to one) is not ours to write.
    if (!CheckInputFile(f.file.fileName()).isEmpty()) return false;
    f.open = f.file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
    if (!f.open) return false;
  }
  const QDateTime now = Now();
  const QLocale locale = QLocale::system();
  const QString stamp = locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                        locale.toString(now.time(), QLocale::LongFormat);
  writeRaw(QStringLiteral("Run time:%1").arg(stamp));
  return true;
}

void SysLogClose() {
  auto& f = logFile();
  const std::lock_guard<std::mutex> guard(f.mutex);
  if (f.file.isOpen()) f.file.close();
  f.open = false;
}

bool SysLogIsOpen() {
  auto& f = logFile();
  const std::lock_guard<std::mutex> guard(f.mutex);
  return f.file.isOpen();
}

QString SysLogPath() {
  auto& f = logFile();
  const std::lock_guard<std::mutex> guard(f.mutex);
  return f.file.fileName();
}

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
