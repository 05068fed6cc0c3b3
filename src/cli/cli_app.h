// lumivox-cli: every controller and program-file operation of the window, without a display.
// Exit codes: 0 success, 1 the controller failed or could not be reached, 2 bad usage or an
// unreadable or damaged program file.
#pragma once

#include <QStringList>
#include <QTextStream>

constexpr int kExitOk = 0;
constexpr int kExitController = 1;
constexpr int kExitUsage = 2;

// `args` starts with the command name. Output goes to `out`, messages to `err`.
int RunCli(const QStringList& args, QTextStream& out, QTextStream& err);
