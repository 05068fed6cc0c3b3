#include "cli/cli_app.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>
#include <map>

#include "cli/cli_args.h"
#include "cli/cli_common.h"
#include "cli/render_command.h"
#include "model/document.h"
#include "model/program_file.h"
#include "model/prompts.h"
#include "model/text_items.h"

namespace {

QString KindName(uint16_t kind) {
  switch (kind) {
    case Kinds::Text:
      return QStringLiteral("text");
    case Kinds::Rtf:
      return QStringLiteral("rtf");
    case Kinds::Image:
      return QStringLiteral("image");
    case Kinds::Timer:
      return QStringLiteral("timer");
    case Kinds::Temperature:
      return QStringLiteral("temperature");
    case Kinds::Counter:
      return QStringLiteral("countdown");
    case Kinds::Table:
      return QStringLiteral("table");
    case Kinds::Dial:
      return QStringLiteral("dial");
    case Kinds::Gif:
      return QStringLiteral("gif");
    case Kinds::Audio:
      return QStringLiteral("audio");
    default:
      return QStringLiteral("unknown");
  }
}

int CmdNew(const CliArgs& a, CliContext& ctx) {
  if (a.Positional().size() != 1) return ctx.Usage();
  QString error;
  const auto width = a.IntValue(QStringLiteral("width"), 512, 16, 2040, error);
  const auto height = a.IntValue(QStringLiteral("height"), 64, 8, 256, error);
  if (!width || !height) return ctx.Fail(kExitUsage, error);
  if (*width % 8 != 0 || *height % 8 != 0) {
    return ctx.Fail(kExitUsage, QStringLiteral("--width and --height must be multiples of 8"));
  }
  const QString colour = a.Value(QStringLiteral("colour"), QStringLiteral("R")).toUpper();
  const QHash<QString, int> modes{{"R", 1}, {"RG", 2}, {"RGB", 3}};
  if (!modes.contains(colour)) {
    return ctx.Fail(kExitUsage, QStringLiteral("option --colour: expected R, RG or RGB"));
  }
  TZYRPanels doc;
  TZYRPanel* panel = doc.NewPanel();
  panel->Name = QStringLiteral("PANEL1");
  panel->HWParam.Bytes[0] = static_cast<uint8_t>(*width / 8);
  panel->HWParam.Bytes[1] = static_cast<uint8_t>(*height / 8);
  panel->HWParam.Bytes[2] = static_cast<uint8_t>(modes.value(colour));
  panel->Partition.Clear();
  panel->Partition.Add(0, 0, *width, *height);
  return ctx.Save(a.Positional().at(0), doc);
}

int CmdAddText(const CliArgs& a, CliContext& ctx) {
  if (a.Positional().size() != 2) return ctx.Usage();
  TZYRPanels doc;
  const QString path = a.Positional().at(0);
  if (const int rc = ctx.Load(path, doc); rc != kExitOk) return rc;
  TZYRPanel* panel = nullptr;
  if (const int rc = ctx.PickPanel(a, doc, panel); rc != kExitOk) return rc;
  QString error;
  const auto zone = a.IntValue(QStringLiteral("zone"), 0, 0, 15, error);
  if (!zone) return ctx.Fail(kExitUsage, error);
  if (*zone > panel->Partition.Count()) {
    return ctx.Fail(
        kExitUsage,
        QStringLiteral("option --zone: the panel has %1 zone(s)").arg(panel->Partition.Count()));
  }
  TZYRSendMsg* item = *zone > 0 ? panel->Units.AddItemToZone(*zone, Kinds::Text)
                                : panel->Units.AddItem(Kinds::Text);
  auto* text = dynamic_cast<TZYRText*>(item);
  if (text == nullptr) return ctx.Fail(kExitUsage, QStringLiteral("cannot add a text page"));
  QString body = a.Positional().at(1);
  body.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text->Lines = body.split(QLatin1Char('\n'));
  return ctx.Save(path, doc);
}

int CmdInfo(const CliArgs& a, CliContext& ctx) {
  if (a.Positional().size() != 1) return ctx.Usage();
  TZYRPanels doc;
  if (const int rc = ctx.Load(a.Positional().at(0), doc); rc != kExitOk) return rc;
  QJsonArray panels;
  for (const auto& panel : doc.Panels) {
    QJsonArray zones;
    for (const TZoneRect& r : panel->Partition.Rects) {
      zones.append(QJsonArray{r.Left, r.Top, r.Right, r.Bottom});
    }
    QJsonArray pages;
    for (const auto& item : panel->Units.Items) {
      pages.append(QJsonObject{{"kind", KindName(item->Kind)},
                               {"kindCode", item->Kind},
                               {"name", item->GetName()},
                               {"zone", item->Props.Zone()},
                               {"pageCount", item->PageCount()}});
    }
    panels.append(QJsonObject{{"name", panel->Name},
                              {"address", panel->CardAddr},
                              {"link", panel->LinkType == 2 ? "network" : "serial"},
                              {"ip", panel->IPAddr},
                              {"port", panel->IPPort},
                              {"comPort", ComPort},
                              {"width", panel->HWParam.WidthPixels()},
                              {"height", panel->HWParam.HeightPixels()},
                              {"colourMode", panel->HWParam.ColourMode()},
                              {"zoneLayout", panel->Partition.LayoutType()},
                              {"zones", zones},
                              {"pages", pages}});
  }
  if (a.Has(QStringLiteral("json"))) {
    ctx.out << QJsonDocument(QJsonObject{{"panels", panels}}).toJson(QJsonDocument::Indented);
    return kExitOk;
  }
  int n = 0;
  for (const auto& value : panels) {
    const QJsonObject p = value.toObject();
    ctx.out << QStringLiteral("Panel %1: %2, address %3, %4x%5, colour mode %6, %7 link")
                   .arg(++n)
                   .arg(p["name"].toString())
                   .arg(p["address"].toInt())
                   .arg(p["width"].toInt())
                   .arg(p["height"].toInt())
                   .arg(p["colourMode"].toInt())
                   .arg(p["link"].toString());
    if (p["link"].toString() == QLatin1String("network")) {
      ctx.out << QStringLiteral(" %1:%2").arg(p["ip"].toString()).arg(p["port"].toInt());
    } else {
      ctx.out << QStringLiteral(" port %1").arg(p["comPort"].toInt());
    }
    ctx.out << "\n  zone layout " << p["zoneLayout"].toInt() << ":";
    for (const auto& z : p["zones"].toArray()) {
      const QJsonArray r = z.toArray();
      ctx.out << QStringLiteral(" (%1,%2)-(%3,%4)")
                     .arg(r[0].toInt())
                     .arg(r[1].toInt())
                     .arg(r[2].toInt())
                     .arg(r[3].toInt());
    }
    ctx.out << "\n";
    int page = 0;
    for (const auto& pv : p["pages"].toArray()) {
      const QJsonObject pg = pv.toObject();
      ctx.out << QStringLiteral("  %1. %2 \"%3\" zone %4, %5 controller page(s)\n")
                     .arg(++page)
                     .arg(pg["kind"].toString())
                     .arg(pg["name"].toString())
                     .arg(pg["zone"].toInt())
                     .arg(pg["pageCount"].toInt());
    }
  }
  return kExitOk;
}

const std::map<QString, Command>& Commands() {
  static const std::map<QString, Command> commands = [] {
    std::map<QString, Command> c;
    c["new"] = {"new PROGRAM.zyr [--width PX] [--height PX] [--colour R|RG|RGB]",
                "create a program file with one default panel",
                {{"width", "height", "colour"}, {}},
                CmdNew};
    c["add-text"] = {"add-text PROGRAM.zyr TEXT [--panel N] [--zone Z]",
                     "append a text page (lines split at newlines) and save",
                     {{"panel", "zone"}, {}},
                     CmdAddText};
    c["info"] = {"info PROGRAM.zyr [--json]",
                 "list the panels and pages of a program file",
                 {{}, {"json"}},
                 CmdInfo};
    c["render"] = {"render PROGRAM.zyr OUT_DIR [--panel N] [--page K]",
                   "write the pages a controller shows after a send as OUT_DIR/page-NN.png",
                   {{"panel", "page"}, {}},
                   [](const CliArgs& a, CliContext& ctx) {
                     if (a.Positional().size() != 2) return ctx.Usage();
                     QString error;
                     const auto panel = a.IntValue("panel", 1, 1, 65535, error);
                     const auto page = a.IntValue("page", 0, 1, 65535, error);
                     if (!panel || !page) return ctx.Fail(kExitUsage, error);
                     return RunRenderCommand({a.Positional()[0], a.Positional()[1], *panel, *page},
                                             ctx.out, ctx.err);
                   }};
    RegisterControllerCommands(c);
    RegisterDiscoveryCommands(c);
    return c;
  }();
  return commands;
}

void PrintUsage(QTextStream& s) {
  s << "usage: lumivox-cli COMMAND [ARGS] [OPTIONS]\n\ncommands:\n";
  for (const auto& [name, cmd] : Commands()) {
    s << "  " << cmd.usage << "\n      " << cmd.summary << "\n";
  }
  s << "\nLINK is --tcp HOST[:PORT] or --serial DEVICE|NUMBER [--baud B], plus --address N.\n"
       "Run 'lumivox-cli COMMAND --help' for one command.\n";
}

}  // namespace

int RunCli(const QStringList& args, QTextStream& out, QTextStream& err) {
  if (args.isEmpty() || args.first() == QLatin1String("--help") ||
      args.first() == QLatin1String("-h") || args.first() == QLatin1String("help")) {
    PrintUsage(args.isEmpty() ? err : out);
    return args.isEmpty() ? kExitUsage : kExitOk;
  }
  const auto it = Commands().find(args.first());
  if (it == Commands().end()) {
    err << "lumivox-cli: unknown command \"" << args.first() << "\"\n";
    PrintUsage(err);
    return kExitUsage;
  }
  const Command& cmd = it->second;
  // Messages of the shared flows ("Send msg success", …) go to this run's error stream.
  class StreamPrompts : public TUserPrompts {
   public:
    explicit StreamPrompts(QTextStream& s) : stream(s) {}
    void ShowMessage(const QString& text, const QString&) override {
      stream << text << "\n";
      stream.flush();
    }
    bool AskYesNo(const QString& text, const QString&) override {
      stream << text << "\n";
      return true;  // a script asked for the action on its command line
    }
    QTextStream& stream;
  } prompts(err);
  struct Restore {
    ~Restore() { SetPrompts(nullptr); }
  } restore;
  SetPrompts(&prompts);
  CliContext ctx(out, err, QStringLiteral("usage: lumivox-cli ") + cmd.usage);
  const QStringList rest = args.mid(1);
  if (rest.contains(QLatin1String("--help")) || rest.contains(QLatin1String("-h"))) {
    out << "usage: lumivox-cli " << cmd.usage << "\n  " << cmd.summary << "\n";
    return kExitOk;
  }
  QString error;
  const auto parsed = CliArgs::Parse(rest, cmd.options, error);
  if (!parsed) return ctx.Fail(kExitUsage, error + QStringLiteral("\n") + ctx.usage);
  return cmd.run(*parsed, ctx);
}
