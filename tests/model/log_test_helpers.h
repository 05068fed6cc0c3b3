// Reads back the diagnostic log for the tests of the log and of the links that write it.
#pragma once

#include <QString>
#include <QStringList>

// The lines of the log file, without the "Run time:" line.
QStringList ReadLogLines(const QString& path);
