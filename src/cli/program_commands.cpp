// lumivox-cli commands that edit a program file's panels: create it, list it, add a panel,
// store a panel's link and set its zone layout.
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <memory>

#include "cli/cli_common.h"
#include "cli/page_fields.h"
#include "link/panel_ops.h"
#include "link/serial_link.h"
#include "link/serial_ports.h"
#include "model/document.h"
#include "model/program_file.h"
#include "model/zone_layout.h"
#include "render/page_refresh.h"

namespace {

// Colour names for --colour and the mode numbers stored in the panel. CLI::IsMember matches the
// keys ignoring case and replaces a given name by its number, so "rgb" reaches the option as "3".
const std::map<std::string, int> kColourModes{{"R", 1}, {"RG", 2}, {"RGB", 3}};

// Panel size and colour mode as parsed from the command line. The defaults, 512x64 with mode "R",
// stay in effect for `new` when the options are not given.
struct TPanelShape {
  int width = 512;
  int height = 64;
  std::string colour = "R";
};

// The ranges check only the bounds. The multiple-of-8 rule is checked in shapePanel, so a width of
// 20 passes here and is refused there. With `required`, add-panel demands all three options, while
// `new` falls back on the defaults.
void addShapeOptions(CLI::App* cmd, TPanelShape& s, bool required) {
  auto* w = cmd->add_option("--width", s.width, "width in pixels, a multiple of 8 (16-2040)")
                ->check(CLI::Range(16, 2040));
  auto* h = cmd->add_option("--height", s.height, "height in pixels, a multiple of 8 (8-256)")
                ->check(CLI::Range(8, 256));
  auto* c = cmd->add_option("--colour", s.colour, "colour mode R, RG or RGB")
                ->transform(CLI::IsMember(kColourModes, CLI::ignore_case));
  if (required) {
    w->required();
    h->required();
    c->required();
  }
}

// Returns a usage failure before touching the panel when a side is not a multiple of 8 (width 100
// gives 100 % 8 = 4). Otherwise it writes size and colour mode and resets the partition to one
// zone over the whole panel with layout 0, so any earlier zones are dropped.
int shapePanel(const TPanelShape& s, TZYRPanel& panel, TCliContext& ctx) {
  if (s.width % 8 != 0 || s.height % 8 != 0)
    return ctx.Fail(kExitUsage, QStringLiteral("--width and --height must be multiples of 8"));
  panel.HWParam.SetWidthPixels(s.width);
  panel.HWParam.SetHeightPixels(s.height);
  // Given on the command line, the transform has turned the name into its mode number.
  const auto it = kColourModes.find(QString::fromStdString(s.colour).toUpper().toStdString());
  // The default "R" is found in the map and gives 1. A converted value such as "3" is not a key,
  // so it falls to std::stoi and gives 3.
  panel.HWParam.SetColourMode(it != kColourModes.end() ? it->second : std::stoi(s.colour));
  // The partition is cleared before the single full-panel zone is added, so the panel ends with
  // exactly one zone, e.g. (0,0)-(512,64) for the defaults.
  panel.Partition.Clear();
  panel.Partition.Add(0, 0, s.width, s.height);
  panel.Partition.SetLayoutType(0);
  return kExitOk;
}

// Builds a fresh document with one panel named PANEL1, shapes it and saves it. An existing file is
// refused with a usage exit unless --force is given.
int cmdNew(const std::string& file, const TPanelShape& shape, bool force, TCliContext& ctx) {
  const QString path = Q(file);
  // Locked before the look, so that a file another editor is creating is not replaced.
  if (const int rc = ctx.LockForEdit(path); rc != kExitOk) return rc;
  if (!force && QFileInfo::exists(path)) {
    return ctx.Fail(kExitUsage, QStringLiteral("%1 exists; give --force to replace it").arg(path));
  }
  // A new document gets its first panel from NewPanel, the same call add-panel uses to append one.
  TZYRPanels doc;
  TZYRPanel* panel = doc.NewPanel();
  panel->Name = QStringLiteral("PANEL1");
  if (const int rc = shapePanel(shape, *panel, ctx); rc != kExitOk) return rc;
  return ctx.Save(path, doc);
}

// Loads without the edit lock, builds one JSON array of panels, then prints either that array or a
// text view read back from the same objects. The text and JSON outputs therefore show the same
// values.
int cmdInfo(const std::string& file, bool json, TCliContext& ctx) {
  TZYRPanels doc;
  if (const int rc = ctx.Load(Q(file), doc); rc != kExitOk) return rc;
  QJsonArray panels;
  for (const auto& panel : doc.Panels) {
    QJsonArray zones;
    // Each zone is written as [left, top, right, bottom], and the text view prints it as
    // (left,top)-(right,bottom).
    for (const TZoneRect& r : panel->Partition.Rects)
      zones.append(QJsonArray{r.Left, r.Top, r.Right, r.Bottom});
    QJsonArray pages;
    // Positions in the controller's page store as a send gives them, so each page reports the
    // pages a send and `render` make of it.
    AssignPageSlots(*panel);
    for (const auto& item : panel->Units.Items) {
      pages.append(QJsonObject{{"kind", PageKindName(item->Kind)},
                               {"kindCode", item->Kind},
                               {"name", item->GetName()},
                               {"zone", item->Props.Zone()},
                               {"pageCount", item->PageCount()}});
    }
    // "comPort" is read from the one ComPort value and not from the panel, so every panel of the
    // file lists the same number.
    panels.append(QJsonObject{{"name", panel->Name},
                              {"address", panel->CardAddr},
                              {"link", panel->IsNetworkLink() ? "network" : "serial"},
                              {"ip", panel->IPAddr},
                              {"port", panel->IPPort},
                              {"comPort", ComPort},
                              {"baud", panel->BaudRate},
                              {"width", panel->HWParam.WidthPixels()},
                              {"height", panel->HWParam.HeightPixels()},
                              {"colourMode", panel->HWParam.ColourMode()},
                              {"zoneLayout", panel->Partition.LayoutType()},
                              {"zones", zones},
                              {"pages", pages}});
  }
  // With --json, the whole result is one object {"panels": [...]} printed indented, and the text
  // view is skipped.
  if (json) {
    ctx.out << QJsonDocument(QJsonObject{{"panels", panels}}).toJson(QJsonDocument::Indented);
    return kExitOk;
  }
  // Panels are numbered from 1 in file order, the numbering --panel uses.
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
    // A network link prints HOST:PORT after the link word; any other link prints the serial port
    // number.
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
    // Pages are numbered from 1 within each panel. The count after the name is the number of
    // controller pages the item becomes, not 1 per item.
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

// nameOpt lets cmdAddPanel tell a given --name, even an empty one, from an absent one.
struct TAddPanelOptions {
  std::string program;
  std::string name;
  TPanelShape shape;
  CLI::Option* nameOpt = nullptr;
};

// Loads the file under the edit lock and settles on a name. It checks that the name is unique and
// that the document can take another panel, then appends and shapes the panel, saves it, and
// prints the new panel's number.
int cmdAddPanel(const TAddPanelOptions& o, TCliContext& ctx) {
  const QString path = Q(o.program);
  TZYRPanels doc;
  if (const int rc = ctx.LoadForEdit(path, doc); rc != kExitOk) return rc;
  // A given name is trimmed, so "  " becomes empty and is refused on the next line. Without
  // --name, the document proposes a name of its own.
  QString name = o.nameOpt->count() > 0 ? Q(o.name).trimmed() : doc.UniquePanelName();
  if (name.isEmpty()) return ctx.Fail(kExitUsage, QStringLiteral("--name: the name is empty"));
  // Names are compared exactly, so "Panel1" and "PANEL1" count as different panels.
  for (const auto& p : doc.Panels) {
    if (p->Name == name)
      return ctx.Fail(kExitUsage, QStringLiteral("--name: a panel \"%1\" exists").arg(name));
  }
  // Asked before NewPanel, so a refusal leaves both the document and the file untouched.
  if (const QString full = PanelAddRefusal(doc); !full.isEmpty())
    return ctx.Fail(kExitUsage, QStringLiteral("%1; %2 was not changed").arg(full, path));
  TZYRPanel* panel = doc.NewPanel();
  // A panel with card address 0, or no panel at all, is reported as no free controller address. In
  // that case the file is not saved.
  if (panel == nullptr || panel->CardAddr == 0)
    return ctx.Fail(kExitUsage, QStringLiteral("the program has no free controller address"));
  panel->Name = name;
  if (const int rc = shapePanel(o.shape, *panel, ctx); rc != kExitOk) return rc;
  if (const int rc = ctx.Save(path, doc); rc != kExitOk) return rc;
  // After the append, Count() equals the new panel's number, e.g. 3 for a document that held two.
  ctx.out << "panel " << doc.Count() << "\n";
  return kExitOk;
}

// Link options for one panel; panel is the 1-based --panel number.
struct TSetLinkOptions {
  std::string program;
  int panel = 1;
  TLinkOptions link;
};

// Applies each given part of the link in a fixed order (serial, TCP, baud, address) and then
// saves. Any part not given keeps the value the file already had.
int cmdSetLink(const TSetLinkOptions& o, TCliContext& ctx) {
  const QString path = Q(o.program);
  TZYRPanels doc;
  if (const int rc = ctx.LoadForEdit(path, doc); rc != kExitOk) return rc;
  TZYRPanel* panel = nullptr;
  if (const int rc = ctx.PickPanel(o.panel, doc, panel); rc != kExitOk) return rc;
  // A call with no link options and neither --address nor --baud has nothing to store and is
  // refused before anything changes.
  if (!o.link.Given() && o.link.addressOpt->count() == 0 && o.link.baudOpt->count() == 0) {
    return ctx.Fail(kExitUsage,
                    QStringLiteral("give --tcp HOST[:PORT] or --serial N|DEVICE (and --address)"));
  }
  if (o.link.serialOpt->count() > 0) {
    // The program file keeps a port number; a device is stored as its place in the port list.
    const QString device = Q(o.link.serial);
    bool isNumber = false;
    // A numeric --serial is taken as the port number itself and must be 1 to 1024. Any other text
    // is looked up as a device name.
    int n = device.toInt(&isNumber);
    if (!isNumber) {
      const QStringList names = SerialPortNames();
      // indexOf gives -1 for an unknown name, so n becomes 0; the third device in the list gives n
      // = 3.
      n = names.indexOf(device) + 1;
      // The same device under another name (/dev/ttyUSB0 for a pinned /dev/serial/by-id/ link).
      const QString location = ResolvedSerialDevice(device);
      // Runs only while no match has been found, and stops at the first list entry that resolves
      // to the same device.
      for (int i = 0; n == 0 && i < names.size(); ++i) {
        if (ResolvedSerialDevice(names.at(i)) == location) n = i + 1;
      }
      // The console check is made only for a device that is in no form in the list, so that its
      // more specific reason replaces the generic one.
      if (n == 0) {
        if (const QString console = ConsoleDeviceProblem(device); !console.isEmpty())
          return ctx.Fail(kExitUsage, QStringLiteral("--serial: ") + console);
        return ctx.Fail(kExitUsage,
                        QStringLiteral("--serial: %1 is not in the serial port list; give its "
                                       "number, or add it to Config.ini [COMM] Ports")
                            .arg(device));
      }
    } else if (n < 1 || n > 1024) {
      return ctx.Fail(kExitUsage, QStringLiteral("--serial: port number 1 to 1024"));
    }
    // Checked for both numbered and named ports, after the name has become a number.
    if (const QString console = ConsolePortProblem(n); !console.isEmpty())
      return ctx.Fail(kExitUsage, QStringLiteral("--serial: ") + console);
    // The port number is stored in the shared ComPort value; the panel itself records only that
    // its link is serial.
    ComPort = n;
    panel->SetLinkType(TLinkType::Serial);
  }
  // When --serial and --tcp both arrive, this block runs second, so the panel ends with a network
  // link.
  if (o.link.tcpOpt->count() > 0) {
    QString host, error;
    int port = 0;
    bool lookupFailed = false;
    // A host that cannot be looked up exits as a controller failure, while a malformed HOST[:PORT]
    // exits as bad usage.
    if (!ParseTcpTarget(Q(o.link.tcp), host, port, error, lookupFailed))
      return ctx.Fail(lookupFailed ? kExitController : kExitUsage, error);
    panel->SetLinkType(TLinkType::Network);
    panel->IPAddr = host;
    panel->IPPort = port;
  }
  if (o.link.baudOpt->count() > 0) {
    // Only 57600 and 9600 are stored; any other rate is refused before the file is saved.
    if (o.link.baud != 57600 && o.link.baud != 9600)
      return ctx.Fail(kExitUsage, QStringLiteral("--baud: 57600 or 9600"));
    panel->BaudRate = o.link.baud;
  }
  // The address is stored as a 16-bit value.
  if (o.link.addressOpt->count() > 0) panel->CardAddr = static_cast<uint16_t>(o.link.address);
  return ctx.Save(path, doc);
}

// sizesOpt tells cmdSetZones whether --sizes was given, since an absent option leaves sizes empty.
struct TSetZonesOptions {
  std::string program;
  int panel = 1;
  int layout = 0;
  std::vector<int> sizes;
  CLI::Option* sizesOpt = nullptr;
};

// Validates the layout against the panel's size with the zone editor's model. It takes the sizes
// from --sizes or from the model, applies the layout and refits picture pages to the new zones. It
// then saves and prints each zone as "left top right bottom", one per line.
int cmdSetZones(const TSetZonesOptions& o, TCliContext& ctx) {
  const QString path = Q(o.program);
  TZYRPanels doc;
  if (const int rc = ctx.LoadForEdit(path, doc); rc != kExitOk) return rc;
  TZYRPanel* panel = nullptr;
  if (const int rc = ctx.PickPanel(o.panel, doc, panel); rc != kExitOk) return rc;
  // The zone editor's own model: a layout the panel already has keeps its sizes, any other
  // starts from the editor's start sizes.
  TZoneLayoutModel zones;
  zones.Load(*panel);
  // A stored layout that no longer fits the resized panel is not silently replaced: the script
  // says which sizes it wants.
  if (o.sizesOpt->count() == 0 && o.layout == panel->Partition.LayoutType() && o.layout != 0 &&
      !TZoneLayoutModel::FitsPanel(*panel)) {
    return ctx.Fail(kExitUsage,
                    QStringLiteral("the panel's zones do not fit its size (%1x%2); give --sizes")
                        .arg(zones.Width())
                        .arg(zones.Height()));
  }
  // The layout number is checked against the panel's width and height before any sizes are looked
  // at. The message names the layout's template.
  if (!zones.IsUsable(o.layout)) {
    return ctx.Fail(kExitUsage,
                    QStringLiteral("--layout %1 (%2): The panel size does not support this type "
                                   "of division (%3x%4)")
                        .arg(o.layout)
                        .arg(TZoneLayoutModel::TemplateNames().value(o.layout))
                        .arg(zones.Width())
                        .arg(zones.Height()));
  }
  if (o.sizesOpt->count() > 0) {
    // SetFields returns empty text when the sizes are accepted, or the reason they do not fit.
    const QString error = zones.SetFields(o.layout, o.sizes);
    if (!error.isEmpty()) return ctx.Fail(kExitUsage, QStringLiteral("--sizes: ") + error);
  } else {
    // Sizes taken over from the file are checked like a script's, so a stored layout that no
    // longer fits the panel is refused rather than written back overlapping its edge.
    std::vector<int> kept;
    // Reads the model's current value of each field of the layout: its stored sizes when it is the
    // panel's layout, otherwise its start sizes.
    for (int i = 0; i < zones.FieldCount(o.layout); ++i)
      kept.push_back(zones.FieldValue(o.layout, i));
    if (const QString error = zones.SetFields(o.layout, kept); !error.isEmpty()) {
      return ctx.Fail(
          kExitUsage,
          QStringLiteral("the panel's zones do not fit its size (%1); give --sizes").arg(error));
    }
  }
  // The layout is selected before it is applied, and picture pages are refitted only after the
  // panel holds its new zones.
  zones.Select(o.layout);
  zones.ApplyTo(*panel);
  RefitPicturePages(*panel);
  // The rectangles are read before saving but printed only after a successful save. A script
  // therefore sees zones only when the file holds them.
  const std::vector<TZoneRect> rects = zones.Zones(o.layout);
  if (const int rc = ctx.Save(path, doc); rc != kExitOk) return rc;
  for (const TZoneRect& r : rects)
    ctx.out << r.Left << " " << r.Top << " " << r.Right << " " << r.Bottom << "\n";
  return kExitOk;
}

}  // namespace

// Each command's options live in a shared_ptr captured by its callback, so the values CLI11 parses
// into outlive this function. ctx is captured by reference.
void RegisterProgramCommands(TCliCommands& c) {
  TCliContext& ctx = c.ctx;
  {
    auto file = std::make_shared<std::string>();
    auto shape = std::make_shared<TPanelShape>();
    auto force = std::make_shared<bool>(false);
    CLI::App* cmd =
        c.Add("new", "create a program file with one panel",
              [file, shape, force, &ctx] { return cmdNew(*file, *shape, *force, ctx); });
    cmd->add_option("PROGRAM", *file, "the program file to create (.zyr)")->required();
    // `new` keeps the built-in shape when the options are absent, while add-panel, a few lines
    // below, demands all three.
    addShapeOptions(cmd, *shape, false);
    cmd->add_flag("--force", *force, "replace an existing file");
  }
  {
    auto file = std::make_shared<std::string>();
    auto json = std::make_shared<bool>(false);
    CLI::App* cmd = c.Add("info", "list the panels and pages of a program file",
                          [file, json, &ctx] { return cmdInfo(*file, *json, ctx); });
    cmd->add_option("PROGRAM", *file, "program file (.zyr)")->required();
    cmd->add_flag("--json", *json, "print the result as JSON");
  }
  {
    auto o = std::make_shared<TAddPanelOptions>();
    CLI::App* cmd = c.Add("add-panel", "append a panel to a program file; prints its number",
                          [o, &ctx] { return cmdAddPanel(*o, ctx); });
    cmd->add_option("PROGRAM", o->program, "program file (.zyr)")->required();
    o->nameOpt = cmd->add_option("--name", o->name, "panel name (default PANELn)");
    addShapeOptions(cmd, o->shape, true);
  }
  {
    auto o = std::make_shared<TSetLinkOptions>();
    CLI::App* cmd =
        c.Add("set-link", "store the link of a panel, used by later commands that give none",
              [o, &ctx] { return cmdSetLink(*o, ctx); });
    cmd->add_option("PROGRAM", o->program, "program file (.zyr)")->required();
    cmd->add_option("--panel", o->panel, "panel number (default 1)")->check(CLI::Range(1, 65535));
    AddLinkOptions(cmd, o->link, false);
  }
  {
    auto o = std::make_shared<TSetZonesOptions>();
    CLI::App* cmd = c.Add(
        "set-zones",
        "set the zone layout of a panel (0 none, 1 left|right, 2 top|bottom, 3 left|middle|right, "
        "4 top|middle|bottom, 5-8 three zones); prints the zones",
        [o, &ctx] { return cmdSetZones(*o, ctx); });
    cmd->add_option("PROGRAM", o->program, "program file (.zyr)")->required();
    cmd->add_option("--panel", o->panel, "panel number (default 1)")->check(CLI::Range(1, 65535));
    // --layout is required and limited to 0-8, the range cmdSetZones passes to the zone model.
    cmd->add_option("--layout", o->layout, "zone layout 0-8")->required()->check(CLI::Range(0, 8));
    // --sizes takes one to three values, separated by commas, e.g. --sizes 128,256.
    o->sizesOpt = cmd->add_option("--sizes", o->sizes,
                                  "the zone editor's sizes in pixels, in the order of its fields "
                                  "(default: its start sizes)")
                      ->delimiter(',')
                      ->expected(1, 3);
  }
}
