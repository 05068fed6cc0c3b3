// Shared pieces of the lumivox-cli commands: the command table on CLI11, the context that
// loads, saves and reports with the right exit codes, and the link options.
#pragma once

#include <CLI/CLI.hpp>
#include <QString>
#include <QTextStream>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "cli/cli_app.h"
#include "link/panel_link.h"

class TZYRPanels;
class TZYRPanel;
class QTcpSocket;
class TProgramFileLock;
class TSendLock;

inline QString Q(const std::string& s) { return QString::fromStdString(s); }

class TCliContext {
 public:
  TCliContext(QTextStream& o, QTextStream& e);
  ~TCliContext();

  // Prints "lumivox-cli: message" on stderr and returns `code`.
  int Fail(int code, const QString& message);
  // A line on stderr that is not an error (a controller's answer, a success text).
  void Note(const QString& message);
  void Warn(const QString& message);
  // Loads a program file; a missing, unreadable, damaged or foreign file is a usage error (2).
  int Load(const QString& path, TZYRPanels& doc);
  // Takes the program file's lock for the rest of the run, so that no other editor writes
  // between this run's read and its save; exit 1 naming the holder when it stays taken.
  int LockForEdit(const QString& path);
  // LockForEdit, then Load: the start of every command that changes a program file.
  int LoadForEdit(const QString& path, TZYRPanels& doc);
  // Saves; a file that cannot be written is a failure (1), a refused target or a document past
  // the file format's limits a usage error (2). Takes the lock when the run has not.
  int Save(const QString& path, const TZYRPanels& doc);
  // Takes the send lock of the panel's card for the rest of the run; exit 1 with "another
  // send to HOST:PORT is running" when it stays taken.
  int LockCard(const TZYRPanel& panel);
  // Panel N (1-based).
  int PickPanel(int number, TZYRPanels& doc, TZYRPanel*& panel);

  QTextStream& out;
  QTextStream& err;
  // Set while a progress bar is on the terminal: ends its line before a message is printed.
  std::function<void()> endProgressLine;

 private:
  std::unique_ptr<TProgramFileLock> editLock_;
  std::unique_ptr<TSendLock> sendLock_;
};

// The commands of one run: each subcommand with the function that runs it when chosen.
struct TCliCommands {
  CLI::App& app;
  TCliContext& ctx;
  std::map<const CLI::App*, std::function<int()>> runs;

  CLI::App* Add(const std::string& name, const std::string& description, std::function<int()> run);
};

// --tcp HOST[:PORT] | --serial DEVICE|NUMBER [--baud B], --address N, --time.
struct TLinkOptions {
  std::string tcp;
  std::string serial;
  int baud = 0;
  int address = 0;
  std::string time;
  CLI::Option* tcpOpt = nullptr;
  CLI::Option* serialOpt = nullptr;
  CLI::Option* baudOpt = nullptr;
  CLI::Option* addressOpt = nullptr;
  CLI::Option* timeOpt = nullptr;
  bool Given() const { return tcpOpt->count() > 0 || serialOpt->count() > 0; }
};
void AddLinkOptions(CLI::App* cmd, TLinkOptions& link, bool withTime = true);
void AddTimeOption(CLI::App* cmd, TLinkOptions& link);
// Applies the link options to the panel; without them the panel keeps its own link.
int ApplyLink(const TLinkOptions& link, TCliContext& ctx, TZYRPanel& panel);
// Fixes "now" for frames that carry the date (--time), within the controller's years.
int ApplyTime(const TLinkOptions& link, TCliContext& ctx);
// Parses HOST[:PORT] or [IPV6]:PORT and looks a name up; false with `error` set.
bool ParseTcpTarget(const QString& target, QString& host, int& port, QString& error,
                    bool& lookupFailed);
// The run's one client socket, as the window has one.
QTcpSocket& CliSocket();
// "Cannot connect control card", what happened, closes the link; exit 1.
int CannotConnect(TCliContext& ctx, TZYRPanel& panel);

void RegisterProgramCommands(TCliCommands& commands);
void RegisterPageCommands(TCliCommands& commands);
void RegisterControllerCommands(TCliCommands& commands);
void RegisterDiscoveryCommands(TCliCommands& commands);
void RegisterSiteCommands(TCliCommands& commands);
