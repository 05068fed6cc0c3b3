// The diagnostic log "Quorvis.log": one text file, truncated when opened, recording every link
// call, raw traffic as hex lines and the outcome of every exchange. Sections ("label", "{", "}")
// indent the lines inside them by one tab.
#pragma once

#include <QString>
#include <cstdint>

// While on, the links log every chunk they write or read as one hex line. Each thread has its
// own: a link session sets it only around its own calls.
extern thread_local bool RawLogSwitch;

// Creates or truncates "Quorvis.log" in `folder` (the app home folder when empty) and writes the
// "Run time:" line. False when the file cannot be created; the log then stays closed.
bool SysLogOpen(const QString& folder = QString());
void SysLogClose();
bool SysLogIsOpen();
// The path of the open (or last opened) log file.
QString SysLogPath();

void SysLogWrite(const QString& text);
void SysLogBegin(const QString& label);
void SysLogEnd();
void SysLogReset();
int SysLogDepth();

// Section depth and indentation are kept per thread, so links that run at the same time on
// threads of their own each keep their sections. While a TSysLogCapture is alive on a thread,
// that thread's lines are held back and written in one piece when it ends, so one sign's part
// of the log stays together however many signs are sent at once.
class TSysLogCapture {
 public:
  TSysLogCapture();
  ~TSysLogCapture();
  TSysLogCapture(const TSysLogCapture&) = delete;
  TSysLogCapture& operator=(const TSysLogCapture&) = delete;
};

// Every byte as two uppercase hex digits, no separators.
QString BytesToHex(const uint8_t* data, int length);
