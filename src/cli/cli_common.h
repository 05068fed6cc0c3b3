// Shared pieces of the lumivox-cli commands: the command table entry and the context that
// loads, saves and reports with the right exit codes.
#pragma once

#include <QString>
#include <QTextStream>
#include <functional>
#include <map>

#include "cli/cli_app.h"
#include "cli/cli_args.h"

class TZYRPanels;
class TZYRPanel;
class CliContext;

struct Command {
  QString usage;
  QString summary;
  CliOptionSet options;
  std::function<int(const CliArgs&, CliContext&)> run;
};

class CliContext {
 public:
  CliContext(QTextStream& o, QTextStream& e, QString u) : out(o), err(e), usage(std::move(u)) {}

  // Prints `message` on stderr and returns `code`.
  int Fail(int code, const QString& message);
  int Usage() { return Fail(kExitUsage, usage); }
  // Loads a program file; a missing, unreadable or damaged file is a usage error (2).
  int Load(const QString& path, TZYRPanels& doc);
  int Save(const QString& path, const TZYRPanels& doc);
  // --panel N (1-based, default 1).
  int PickPanel(const CliArgs& a, TZYRPanels& doc, TZYRPanel*& panel);

  QTextStream& out;
  QTextStream& err;
  QString usage;
};

// Adds the commands that talk to a controller or write the SD-card file.
void RegisterControllerCommands(std::map<QString, Command>& commands);
// Adds the commands that look for controllers (UDP discovery, serial search).
void RegisterDiscoveryCommands(std::map<QString, Command>& commands);
