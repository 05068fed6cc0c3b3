/*
 * Reads a log file as UTF-8 lines; drops the empty piece after a final newline and a leading "Run
 * time:" line, and an unopenable file gives none.
 */
#include "model/log_test_helpers.h"

#include <QFile>

QStringList ReadLogLines(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  if (!lines.isEmpty() && lines.first().startsWith(QLatin1String("Run time:"))) lines.removeFirst();
  return lines;
}
