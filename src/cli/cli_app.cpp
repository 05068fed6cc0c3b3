/*
 * Runs one lumivox-cli invocation: the shared flows' prompts go to this run's error stream in
 * English, the command groups build the command tree, the command name is checked, then the words
 * are parsed and the chosen command's run function is called. Usage mistakes end with status 2
 * and, for a misspelt command, help topic or option, suggest the nearest known name. Help and
 * version requests print to `out` and end with status 0.
 */
#include "cli/cli_app.h"

#include <QHash>

#include "cli/cli_common.h"
#include "cli/render_command.h"
#include "model/prompts.h"

namespace {

// The window's dialogs speak Chinese in places; a script's log reads English.
QString english(const QString& text) {
  // Whole texts are looked up first; the device-found line carries a name, so it is matched by
  // prefix and closing bracket below.
  static const QHash<QString, QString> texts{
      {QStringLiteral("正在查找..."), QStringLiteral("Searching...")},
      {QStringLiteral("No Found Card！"), QStringLiteral("No Found Card!")},
      {QStringLiteral("save ok。"), QStringLiteral("save ok.")},
  };
  if (const auto it = texts.find(text); it != texts.end()) return *it;
  static const QString found = QStringLiteral("找到1个设备:[");
  // The name between them is kept: mid drops the prefix and chopped(1) drops the ']'.
  if (text.startsWith(found) && text.endsWith(QLatin1Char(']')))
    return QStringLiteral("Found 1 device: [%1]").arg(text.mid(found.size()).chopped(1));
  return text;
}

// Messages of the shared flows ("Send msg success", …) go to this run's error stream.
class TStreamPrompts : public TUserPrompts {
 public:
  explicit TStreamPrompts(TCliContext& c) : ctx(c) {}
  void ShowMessage(const QString& text, const QString&) override { ctx.Note(english(text)); }
  void ShowReport(const QString& text, const QString& detail, const QString&) override {
    ctx.Note(english(text));
    if (!detail.isEmpty()) ctx.Note(detail);
  }
  bool AskYesNo(const QString& text, const QString&) override {
    ctx.Note(english(text));
    return true;  // a script asked for the action on its command line
  }
  TCliContext& ctx;
};

// Edit distance kept in one row: before row[j] is overwritten it holds the previous row's value,
// and `diagonal` carries the previous row's row[j-1]. For "sned" and "send" it gives 2, since
// swapped letters cost two substitutions.
int editDistance(const std::string& a, const std::string& b) {
  std::vector<int> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = int(j);
  for (size_t i = 1; i <= a.size(); ++i) {
    int diagonal = row[0];
    row[0] = int(i);
    for (size_t j = 1; j <= b.size(); ++j) {
      const int above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1] ? 1 : 0)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// The nearest of `names` to `word`, when it is near enough to be a slip.
std::string nearestName(const std::string& word, const std::vector<std::string>& names) {
  std::string best;
  // A name is accepted only at distance at most max(2, length/3), so the start is one past that: 3
  // for a 4-letter word, 4 for a 9-letter one. The strict comparison keeps the first of equally
  // near names; empty means none was near enough.
  int bestDistance = std::max<int>(2, int(word.size()) / 3) + 1;
  for (const std::string& name : names) {
    const int d = editDistance(word, name);
    if (d < bestDistance) {
      best = name;
      bestDistance = d;
    }
  }
  return best;
}

std::vector<std::string> commandNames(const CLI::App& app) {
  std::vector<std::string> names;
  for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; }))
    names.push_back(sub->get_name());
  return names;
}

std::vector<std::string> optionNames(const CLI::App& cmd) {
  std::vector<std::string> names;
  for (const CLI::Option* opt : cmd.get_options())
    for (const std::string& n : opt->get_lnames()) names.push_back("--" + n);
  return names;
}

}  // namespace

int RunCli(const QStringList& args, QTextStream& out, QTextStream& err) {
  TCliContext ctx(out, err);
  TStreamPrompts prompts(ctx);
  // Resets the shared prompts on every return, exceptions included; declared after `prompts`, it
  // is destroyed first.
  struct TRestore {
    ~TRestore() { SetPrompts(nullptr); }
  } restore;
  SetPrompts(&prompts);

  CLI::App app("Edit Lumivox program files and load them into LED sign controllers.",
               "lumivox-cli");
  app.set_version_flag("--version", std::string("lumivox-cli ") + LUMIVOX_VERSION,
                       "print the version and exit");
  app.require_subcommand(1);
  app.footer(
      "Exit status: 0 success; 1 a controller failed or could not be reached, or a file could "
      "not be written; 2 bad usage, or an unreadable or damaged input file.\n"
      "Run 'lumivox-cli help COMMAND' or 'lumivox-cli COMMAND --help' for one command.");
  // Dispatch below looks up each parsed subcommand's run function in commands.runs.
  TCliCommands commands{app, ctx, {}};
  RegisterProgramCommands(commands);
  RegisterPageCommands(commands);
  RegisterControllerCommands(commands);
  RegisterDiscoveryCommands(commands);
  RegisterSiteCommands(commands);
  RegisterRenderCommand(commands);
  std::string helpTopic;
  CLI::App* help = app.add_subcommand("help", "show the help of a command");
  help->add_option("COMMAND", helpTopic, "the command");

  // Taken after help is added, so "help" is a known command and a possible suggestion.
  const std::vector<std::string> names = commandNames(app);
  if (args.isEmpty()) {
    return ctx.Fail(kExitUsage,
                    QStringLiteral("a command is required\nusage: lumivox-cli COMMAND [ARGS] "
                                   "[OPTIONS]; 'lumivox-cli --help' lists the commands"));
  }
  const std::string first = args.first().toStdString();
  // Words starting with '-' (--help, --version) are left to the parser; only an unknown command
  // name is caught here, so it gets a suggestion rather than the parser's message.
  if (!first.empty() && first[0] != '-' &&
      std::find(names.begin(), names.end(), first) == names.end()) {
    QString message = QStringLiteral("unknown command \"%1\"").arg(args.first());
    const std::string near = nearestName(first, names);
    if (!near.empty()) message += QStringLiteral("; did you mean \"%1\"?").arg(Q(near));
    return ctx.Fail(kExitUsage,
                    message + QStringLiteral("\n'lumivox-cli --help' lists the commands"));
  }

  std::vector<std::string> argv;
  // CLI11's vector form of parse takes the words in reverse order, last word first.
  for (auto it = args.rbegin(); it != args.rend(); ++it) argv.push_back(it->toStdString());
  try {
    app.parse(argv);
  } catch (const CLI::CallForHelp&) {
    // Help asked after a command shows that command's help, else the top-level help.
    const auto chosen = app.get_subcommands();
    out << QString::fromStdString(chosen.empty() ? app.help()
                                                 : chosen.front()->help("lumivox-cli"));
    return kExitOk;
  } catch (const CLI::CallForAllHelp&) {
    out << QString::fromStdString(app.help("", CLI::AppFormatMode::All));
    return kExitOk;
  } catch (const CLI::CallForVersion& e) {
    out << e.what() << "\n";
    return kExitOk;
  } catch (const CLI::ParseError& e) {
    QString message = QString::fromStdString(e.what());
    // An unknown option: name the nearest one the command takes.
    if (const CLI::App* cmd = app.get_subcommand_ptr(first).get(); cmd != nullptr) {
      // Only the first word starting with "--" that the parser's message names and the command
      // does not know gets a suggestion; a "--name=value" word is compared by its name part.
      for (const QString& word : args.mid(1)) {
        if (!word.startsWith(QLatin1String("--")) || !message.contains(word)) continue;
        const std::string name = word.section(QLatin1Char('='), 0, 0).toStdString();
        const std::vector<std::string> known = optionNames(*cmd);
        if (std::find(known.begin(), known.end(), name) != known.end()) continue;
        const std::string near = nearestName(name, known);
        if (!near.empty()) message += QStringLiteral("; did you mean \"%1\"?").arg(Q(near));
        break;
      }
    }
    return ctx.Fail(kExitUsage,
                    message + QStringLiteral("\nRun 'lumivox-cli %1 --help' for its usage")
                                  .arg(app.get_subcommand_ptr(first) ? args.first() : QString()));
  }
  if (help->parsed()) {
    if (helpTopic.empty()) {
      out << QString::fromStdString(app.help());
      return kExitOk;
    }
    if (std::find(names.begin(), names.end(), helpTopic) == names.end()) {
      QString message = QStringLiteral("help: unknown command \"%1\"").arg(Q(helpTopic));
      const std::string near = nearestName(helpTopic, names);
      if (!near.empty()) message += QStringLiteral("; did you mean \"%1\"?").arg(Q(near));
      return ctx.Fail(kExitUsage, message);
    }
    out << QString::fromStdString(app.get_subcommand(helpTopic)->help("lumivox-cli"));
    return kExitOk;
  }
  // The first parsed command with a run function decides the exit status.
  for (const CLI::App* sub : app.get_subcommands()) {
    const auto it = commands.runs.find(sub);
    if (it != commands.runs.end()) return it->second();
  }
  return ctx.Fail(kExitUsage, QStringLiteral("a command is required"));
}
