// lumivox-cli commands that talk to a controller or write the SD-card file.
#include <unistd.h>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <cstdio>
#include <memory>

#include "cli/cli_common.h"
#include "cli/fleet_send.h"
#include "link/panel_link.h"
#include "link/panel_ops.h"
#include "link/sd_export.h"
#include "link/send_flows.h"
#include "link/serial_ports.h"
#include "model/document.h"
#include "model/hw_param.h"
#include "model/name_tables.h"
#include "model/safe_output.h"
#include "model/text_items.h"
#include "render/page_refresh.h"

namespace {

// After a send flow failed: the flow has told "Cannot connect control card", and for a refused
// console already the reason, which is not repeated.
int linkFailed(TCliContext& ctx, TZYRPanel& panel) {
  // A serial console that was refused has already been explained by the flow, so this exits 1
  // without printing anything more.
  if (!panel.IsNetworkLink() && !ConsolePortProblem(ComPort).isEmpty()) return kExitController;
  return ctx.Fail(kExitController, LinkProblem(panel));
}

// The options of a command that works on one panel: PROGRAM and --panel, or a default panel.
struct TPanelOptions {
  std::string program;
  int panel = 1;
  bool json = false;
  TLinkOptions link;
  // The option pointers let the commands check count() to tell a given value from its default.
  CLI::Option* programOpt = nullptr;
  CLI::Option* panelOpt = nullptr;
};

void TAddPanelOptions(CLI::App* cmd, TPanelOptions& o, bool programRequired = false) {
  o.programOpt =
      cmd->add_option("PROGRAM", o.program,
                      programRequired ? "program file (.zyr)"
                                      : "program file whose panel (and link) to use; without it "
                                        "a default panel at address 1");
  if (programRequired) o.programOpt->required();
  o.panelOpt = cmd->add_option("--panel", o.panel, "panel number in the program (default 1)")
                   ->check(CLI::Range(1, 65535));
  // With an optional PROGRAM, --panel without it is refused by CLI11. With a required PROGRAM the
  // check is unnecessary.
  if (!programRequired) o.panelOpt->needs(o.programOpt);
}

void addJson(CLI::App* cmd, TPanelOptions& o) {
  cmd->add_flag("--json", o.json, "print the result as JSON");
}

// A stand-alone panel for the one-operation commands.
struct TPanelSource {
  TZYRPanels doc;
  TZYRPanel* panel = nullptr;
};

// Without PROGRAM the panel is a fresh one named PANEL1 in a local document. CliSocket creates and
// registers the shared socket before any link opens. The link options are applied last, so they
// override the link stored in the file.
int openPanel(const TPanelOptions& o, TCliContext& ctx, TPanelSource& src) {
  if (o.programOpt->count() > 0) {
    if (const int rc = ctx.Load(Q(o.program), src.doc); rc != kExitOk) return rc;
    if (const int rc = ctx.PickPanel(o.panel, src.doc, src.panel); rc != kExitOk) return rc;
  } else {
    src.panel = src.doc.NewPanel();
    src.panel->Name = QStringLiteral("PANEL1");
  }
  CliSocket();
  return ApplyLink(o.link, ctx, *src.panel);
}

void printJson(TCliContext& ctx, const QJsonObject& object) {
  ctx.out << QJsonDocument(object).toJson(QJsonDocument::Indented);
}

QString scanLabel(uint8_t code) {
  const int i = NameTables::ScanTypeIndex(code);
  // A negative index means the code is not in the scan-type table.
  return i >= 0 ? NameTables::ScanTypes()[i].Text : QStringLiteral("(unlisted)");
}

// Ends the terminal progress bar on its own line, once.
class TTerminalBar {
 public:
  // The bar is drawn only when stderr is a terminal. Registering End as endProgressLine lets
  // ctx.Fail close the bar's line before any error text is printed.
  explicit TTerminalBar(TCliContext& ctx) : ctx_(ctx), active_(isatty(fileno(stderr)) != 0) {
    if (active_) ctx_.endProgressLine = [this] { End(); };
  }
  ~TTerminalBar() {
    // endProgressLine is cleared because its lambda captures this, which is about to go away.
    End();
    ctx_.endProgressLine = nullptr;
  }
  TSendProgress Progress() {
    // When stderr is not a terminal the callback is empty, so the send runs without drawing
    // anything.
    if (!active_) return {};
    return [this](int percent) { draw(percent); };
  }
  void End() {
    // A newline is written only if a bar was drawn, and only once, however often End is called.
    if (ended_) return;
    ended_ = true;
    if (drawn_) ctx_.err << "\n";
    ctx_.err.flush();
  }

 private:
  void draw(int percent) {
    // Repeated percentages are skipped so the line is not redrawn for nothing.
    if (ended_ || percent == last_) return;
    last_ = percent;
    drawn_ = true;
    // 37% gives 37*40/100 = 14 '#' and 26 spaces. The leading '\r' redraws over the same line.
    const int filled = percent * 40 / 100;
    ctx_.err << "\r[" << QString(filled, QLatin1Char('#')) << QString(40 - filled, QLatin1Char(' '))
             << "] " << percent << "%";
    ctx_.err.flush();
    if (percent >= 100) End();
  }
  TCliContext& ctx_;
  bool active_;
  bool drawn_ = false;
  bool ended_ = false;
  int last_ = -1;
};

// The version fields are read from the panel after ConnectPanel succeeds, and the link is closed
// before printing.
int cmdVersion(const TPanelOptions& o, TCliContext& ctx) {
  TPanelSource src;
  if (const int rc = openPanel(o, ctx, src); rc != kExitOk) return rc;
  if (!ConnectPanel(*src.panel, false)) return CannotConnect(ctx, *src.panel);
  CloseLink(*src.panel);
  if (o.json) {
    printJson(ctx, {{"version", src.panel->VersionText},
                    {"major", src.panel->VersionMajor},
                    {"link", LinkName(*src.panel)}});
  } else {
    ctx.out << src.panel->VersionText << "\n";
  }
  return kExitOk;
}

int cmdParams(const TPanelOptions& o, bool write, TCliContext& ctx) {
  TPanelSource src;
  if (const int rc = openPanel(o, ctx, src); rc != kExitOk) return rc;
  TZYRPanel& panel = *src.panel;
  // --write sends the panel's stored parameter record; CLI11 accepts it only together with
  // PROGRAM.
  if (write) {
    if (!ConnectPanel(panel, false)) return CannotConnect(ctx, panel);
    bool refused = false;
    // refused is set only when the controller answered and said no, which picks the wording below.
    const bool ok = SetHWParam(panel, nullptr, &refused);
    if (!ok) {
      // Only a valid reply that says no is a refusal; silence or garbage is the link's fault.
      const QString why =
          refused ? QStringLiteral("%1: the controller refused the parameters").arg(LinkName(panel))
                  : QStringLiteral(
                        "%1: the controller's reply was missing or "
                        "damaged")
                        .arg(LinkName(panel));
      CloseLink(panel);
      return ctx.Fail(kExitController, QStringLiteral("Send msg fail.\n") + why);
    }
    CloseLink(panel);
    ctx.Note(QStringLiteral("Send msg success"));
    return kExitOk;
  }
  // Reading opens the link without a full connect. On no reply CannotConnect closes the link. On
  // an invalid reply the link is closed before the reason is printed.
  if (!OpenLink(panel)) return CannotConnect(ctx, panel);
  QString invalid;
  const TReadResult read = ReadHWParam(panel, &invalid);
  if (read == TReadResult::NoReply) return CannotConnect(ctx, panel);
  CloseLink(panel);
  if (read == TReadResult::Invalid) return ctx.Fail(kExitController, invalid);
  const auto& b = panel.HWParam.Bytes;
  // Byte 0x0a prints as "0A".
  const QString scan = QString::number(b[6], 16).rightJustified(2, QLatin1Char('0')).toUpper();
  if (o.json) {
    // Width and height are stored in units of 8 pixels: a byte of 16 prints 128. Row order is read
    // as signed, so 0xFF prints -1.
    printJson(ctx, {{"width", b[0] * 8},
                    {"height", b[1] * 8},
                    {"colourMode", b[2]},
                    {"dataPolarity", b[3] & 1},
                    {"oePolarity", b[4] & 1},
                    {"rowOrder", static_cast<int8_t>(b[5])},
                    {"scanType", b[6]},
                    {"scanTypeName", scanLabel(b[6])},
                    {"redGreenExchange", b[7]},
                    {"slant", b[9]},
                    {"mirror", b[10]},
                    {"frequency", b[11]},
                    {"rowDecoding", b[12]}});
    return kExitOk;
  }
  ctx.out << "width " << b[0] * 8 << "\nheight " << b[1] * 8 << "\ncolour mode " << b[2]
          << "\ndata polarity " << (b[3] & 1) << "\nOE polarity " << (b[4] & 1) << "\nrow order "
          << static_cast<int8_t>(b[5]) << "\nscan type 0x" << scan << " " << scanLabel(b[6])
          << "\nred/green exchange " << b[7] << "\nslant " << b[9] << "\nmirror " << b[10]
          << "\nfrequency " << b[11] << "\nrow decoding " << b[12] << "\n";
  return kExitOk;
}

int cmdZones(const TPanelOptions& o, bool write, TCliContext& ctx) {
  TPanelSource src;
  if (const int rc = openPanel(o, ctx, src); rc != kExitOk) return rc;
  TZYRPanel& panel = *src.panel;
  // The result of SendZoneLayout becomes the exit code directly: 0 when it succeeds, 1 when it
  // fails.
  if (write) return SendZoneLayout(panel) ? kExitOk : kExitController;
  // The whole-panel zone of a controller without zones comes from its own parameters.
  QStringList invalid;
  if (!ConnectPanel(panel, true, &invalid)) return CannotConnect(ctx, panel);
  CloseLink(panel);
  // Each reason the connect collected is printed on its own line.
  if (!invalid.isEmpty()) return ctx.Fail(kExitController, invalid.join(QLatin1Char('\n')));
  if (o.json) {
    QJsonArray zones;
    for (const TZoneRect& r : panel.Partition.Rects)
      zones.append(QJsonArray{r.Left, r.Top, r.Right, r.Bottom});
    printJson(
        ctx, {{"set", panel.ZonesSet}, {"layout", panel.Partition.LayoutType()}, {"zones", zones}});
    return kExitOk;
  }
  if (!panel.ZonesSet) ctx.out << "no zone layout set\n";
  ctx.out << "layout " << panel.Partition.LayoutType() << "\n";
  for (const TZoneRect& r : panel.Partition.Rects)
    ctx.out << r.Left << " " << r.Top << " " << r.Right << " " << r.Bottom << "\n";
  return kExitOk;
}

// CLI11 fills LEVEL and PROGRAM by position, so "brightness prog.zyr 7" puts the file in the LEVEL
// slot. This loop sorts the words again: 7 becomes the level and prog.zyr the program. "-1" counts
// as a number and is refused by the range check.
int cmdBrightness(const TPanelOptions& o, const std::vector<std::string>& words, TCliContext& ctx) {
  // LEVEL and PROGRAM may come in either order: a number is the level, anything else the file.
  TPanelOptions opts = o;
  int level = -1;
  bool haveProgram = false;
  for (const std::string& w : words) {
    const QString word = Q(w);
    bool isNumber = false;
    const int v = word.toInt(&isNumber);
    if (isNumber) {
      if (level >= 0) {
        return ctx.Fail(
            kExitUsage,
            QStringLiteral("brightness LEVEL: give one level, got %1 and %2").arg(level).arg(word));
      }
      if (v < 0 || v > 15)
        return ctx.Fail(kExitUsage, QStringLiteral("brightness LEVEL: a number from 0 to 15"));
      level = v;
    } else {
      if (haveProgram) {
        return ctx.Fail(kExitUsage,
                        QStringLiteral("brightness: give one PROGRAM, got a second: %1").arg(word));
      }
      haveProgram = true;
      opts.program = w;
    }
  }
  // --panel is registered here without a CLI11 dependency on PROGRAM, so that rule is checked
  // here.
  if (o.panelOpt->count() > 0 && !haveProgram)
    return ctx.Fail(kExitUsage, QStringLiteral("--panel requires PROGRAM"));
  TPanelSource src;
  if (haveProgram) {
    if (const int rc = ctx.Load(Q(opts.program), src.doc); rc != kExitOk) return rc;
    if (const int rc = ctx.PickPanel(opts.panel, src.doc, src.panel); rc != kExitOk) return rc;
  } else {
    src.panel = src.doc.NewPanel();
    src.panel->Name = QStringLiteral("PANEL1");
  }
  CliSocket();
  if (const int rc = ApplyLink(opts.link, ctx, *src.panel); rc != kExitOk) return rc;
  TZYRPanel& panel = *src.panel;
  if (!ConnectPanel(panel, false)) return CannotConnect(ctx, panel);
  // With a level the command sets it; without one it reads it.
  if (level >= 0) {
    const bool ok = SetBrightness(panel, level);
    if (!ok) return CannotConnect(ctx, panel);
    CloseLink(panel);
    ctx.Note(QStringLiteral("Send msg success"));
    return kExitOk;
  }
  std::array<uint8_t, 32> block{};
  if (!GetBrightness(panel, block)) return CannotConnect(ctx, panel);
  CloseLink(panel);
  if (o.json) {
    // Only the low four bits of the first reply byte hold the level, which matches the 0-15 range.
    printJson(ctx, {{"brightness", block[0] & 0x0F}});
  } else {
    ctx.out << "brightness " << (block[0] & 0x0F) << "\n";
  }
  return kExitOk;
}

// "7:30" gives 7 and 30; "24:00", "7:60" and "7:30:00" are refused.
bool parseClockTime(const QString& text, int& hour, int& minute) {
  const QStringList parts = text.split(QLatin1Char(':'));
  if (parts.size() != 2) return false;
  bool okH = false, okM = false;
  hour = parts[0].toInt(&okH);
  minute = parts[1].toInt(&okM);
  return okH && okM && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59;
}

struct TPowerOptions {
  std::string on, off;
  bool alwaysOn = false;
  CLI::Option* onOpt = nullptr;
  CLI::Option* offOpt = nullptr;
};

int cmdPower(const TPanelOptions& o, const TPowerOptions& p, TCliContext& ctx) {
  const bool set = p.onOpt->count() > 0;
  // Without --on and --off these defaults are still passed when --always-on is given, together
  // with mode 0.
  int onH = 9, onM = 0, offH = 21, offM = 0;
  if (set) {
    if (!parseClockTime(Q(p.on), onH, onM))
      return ctx.Fail(kExitUsage, QStringLiteral("--on: expected HH:MM"));
    if (!parseClockTime(Q(p.off), offH, offM))
      return ctx.Fail(kExitUsage, QStringLiteral("--off: expected HH:MM"));
  }
  TPanelSource src;
  if (const int rc = openPanel(o, ctx, src); rc != kExitOk) return rc;
  TZYRPanel& panel = *src.panel;
  if (!ConnectPanel(panel, false)) return CannotConnect(ctx, panel);
  // Giving neither --on nor --always-on reads the schedule instead.
  if (set || p.alwaysOn) {
    if (!SetPower(panel, set ? 1 : 0, onH, onM, offH, offM)) return CannotConnect(ctx, panel);
    CloseLink(panel);
    ctx.Note(QStringLiteral("Send msg success"));
    return kExitOk;
  }
  TPowerSchedule s;
  if (!GetPower(panel, s)) return CannotConnect(ctx, panel);
  CloseLink(panel);
  // hhmm(9, 5) gives "9:05": the hour is not padded, the minute is.
  const auto hhmm = [](int h, int m) {
    return QStringLiteral("%1:%2").arg(h).arg(m, 2, 10, QLatin1Char('0'));
  };
  if (o.json) {
    // Only mode 1 is a schedule; every other mode is reported as always on, without times.
    QJsonObject json{{"alwaysOn", s.Mode != 1}};
    if (s.Mode == 1) {
      json["on"] = hhmm(s.OnHour, s.OnMinute);
      json["off"] = hhmm(s.OffHour, s.OffMinute);
    }
    printJson(ctx, json);
  } else if (s.Mode == 1) {
    ctx.out << QStringLiteral("power schedule: on %1, off %2\n")
                   .arg(hhmm(s.OnHour, s.OnMinute), hhmm(s.OffHour, s.OffMinute));
  } else {
    ctx.out << "always on\n";
  }
  return kExitOk;
}

int cmdExportSd(const TPanelOptions& o, const std::string& output, TCliContext& ctx) {
  // --time is checked before anything is read, and fixes the date written into the file.
  if (const int rc = ApplyTime(o.link, ctx); rc != kExitOk) return rc;
  const QString input = Q(o.program);
  const QString out = Q(output);
  // Refusing the program file itself as output keeps the export from overwriting its own input.
  if (IsSameFile(input, out)) {
    return ctx.Fail(
        kExitUsage,
        QStringLiteral("%1 is the program file itself; choose another output").arg(out));
  }
  if (const QString refused = RefusedOutputReason(out); !refused.isEmpty())
    return ctx.Fail(kExitUsage, refused);
  TZYRPanels doc;
  if (const int rc = ctx.Load(input, doc); rc != kExitOk) return rc;
  TZYRPanel* panel = nullptr;
  if (const int rc = ctx.PickPanel(o.panel, doc, panel); rc != kExitOk) return rc;
  if (panel->Units.Count() == 0) {
    return ctx.Fail(kExitUsage, QStringLiteral("the panel has no pages; nothing was written"));
  }
  QString error;
  TLeftOutPages leftOut;
  // A file that lacks pages is no copy of the program: it is written whole or not at all.
  if (!ExportToFile(*panel, out, PagePicturesHook(), &leftOut, &error, TPartialExport::Refuse)) {
    // A non-empty leftOut means pages were left out; any other failure is a write error reported
    // with the writer's message.
    if (!leftOut.empty()) {
      return ctx.Fail(kExitController,
                      QStringLiteral("%1: nothing was written, the file would lack pages. %2")
                          .arg(out, LeftOutPagesText(*panel, leftOut, false)));
    }
    return ctx.Fail(kExitController,
                    QStringLiteral("%1: cannot write the file: %2").arg(out, error));
  }
  ctx.Note(QStringLiteral("save ok."));
  return kExitOk;
}

// The controller's size or colour mode differs from the panel's: pages are drawn for the panel.
void warnOnMismatch(TCliContext& ctx, const TZYRPanel& panel, const THWParam& mine) {
  // Each send refreshes panel.HWParam with the controller's values, so the copy taken before the
  // send is compared with them.
  const THWParam& theirs = panel.HWParam;
  if (theirs.WidthPixels() == mine.WidthPixels() && theirs.HeightPixels() == mine.HeightPixels() &&
      theirs.ColourMode() == mine.ColourMode())
    return;
  ctx.Warn(QStringLiteral("the controller at %1 reports %2x%3 colour mode %4; the panel \"%5\" "
                          "is %6x%7 colour mode %8")
               .arg(LinkName(panel))
               .arg(theirs.WidthPixels())
               .arg(theirs.HeightPixels())
               .arg(theirs.ColourMode())
               .arg(panel.Name)
               .arg(mine.WidthPixels())
               .arg(mine.HeightPixels())
               .arg(mine.ColourMode()));
}

// A text page written by another program may hold more than one payload carries.
void warnOnLongText(TCliContext& ctx, TZYRPanel& panel, int only) {
  // only < 0 checks every page; otherwise only the page at that 0-based index.
  for (int i = 0; i < panel.Units.Count(); ++i) {
    const auto* text = dynamic_cast<const TZYRText*>(panel.Units.Get(i));
    if (text == nullptr || (only >= 0 && i != only)) continue;
    qsizetype characters = 0;
    for (const QString& line : text->Lines) characters += line.size();
    // The limit is counted in characters: half the payload size, summed over all lines of the
    // page.
    if (characters > kPayloadSize / 2) {
      ctx.Warn(QStringLiteral("page %1 has %2 characters; a text page holds %3, the rest is not "
                              "sent")
                   .arg(i + 1)
                   .arg(characters)
                   .arg(kPayloadSize / 2));
    }
  }
}

struct TSendOptions {
  TPanelOptions panel;
  // 1-based, as given on the command line; 0 while --page is absent.
  int page = 0;
  bool insert = false;
  bool allPanels = false;
  // 0 means no limit was given.
  int jobs = 0;
  CLI::Option* pageOpt = nullptr;
  CLI::Option* panelOpt = nullptr;
};

int cmdSend(const TSendOptions& s, TCliContext& ctx) {
  const QString path = Q(s.panel.program);
  // Each panel uses its stored link, so only --time is applied before the fleet send.
  if (s.allPanels) {
    TFleetOptions fleet;
    fleet.program = path;
    fleet.jobs = s.jobs;
    if (const int rc = ApplyTime(s.panel.link, ctx); rc != kExitOk) return rc;
    return SendAllPanels(fleet, ctx);
  }
  TZYRPanels doc;
  if (const int rc = ctx.Load(path, doc); rc != kExitOk) return rc;
  TZYRPanel* panel = nullptr;
  if (const int rc = ctx.PickPanel(s.panel.panel, doc, panel); rc != kExitOk) return rc;
  CliSocket();
  if (const int rc = ApplyLink(s.panel.link, ctx, *panel); rc != kExitOk) return rc;
  // The send lock is taken after ApplyLink, because it belongs to the card the link now points at.
  if (const int rc = ctx.LockCard(*panel); rc != kExitOk) return rc;
  const THWParam mine = panel->HWParam;
  // A --page beyond the page count is refused only after this, so the warning then matches no
  // page.
  warnOnLongText(ctx, *panel, s.pageOpt->count() > 0 ? s.page - 1 : -1);
  if (s.pageOpt->count() > 0) {
    if (s.page > panel->Units.Count()) {
      return ctx.Fail(kExitUsage,
                      QStringLiteral("--page: the panel has %1 page(s)").arg(panel->Units.Count()));
    }
    const bool ok = SendCurrentPage(*panel, s.page - 1, s.insert, PagePicturesHook());
    if (!ok) return linkFailed(ctx, *panel);
    warnOnMismatch(ctx, *panel, mine);
    return kExitOk;
  }
  // held is filled by SendAllPages. total counts the controller pages of all items, so one item
  // may add several.
  int held = 0;
  const int total = [&] {
    int n = 0;
    for (const auto& item : panel->Units.Items) n += item->PageCount();
    return n;
  }();
  TTerminalBar bar(ctx);
  const TSendProgress progress = bar.Progress();
  // The flow's message names the pages that did not fit; any such page fails the run.
  TLeftOutPages leftOut;
  const TSendAllOutcome outcome =
      SendAllPages(*panel, PagePicturesHook(), progress, &leftOut, &held);
  // The bar's line is ended before any warning or error is printed.
  bar.End();
  switch (outcome) {
    case TSendAllOutcome::NothingToSend:
      return ctx.Fail(kExitUsage, QStringLiteral("%1: the panel has no pages").arg(path));
    case TSendAllOutcome::Sent:
      warnOnMismatch(ctx, *panel, mine);
      // Pages that did not fit were already named by the flow; they still make the run exit 1.
      return leftOut.empty() ? kExitOk : kExitController;
    case TSendAllOutcome::Failed:
      // Nothing held out of a non-empty panel means the link never worked, so this is reported as
      // a link failure instead of partial progress.
      if (held == 0 && total > 0) return linkFailed(ctx, *panel);
      return ctx.Fail(kExitController,
                      QStringLiteral("%1\nthe sign holds %2 of %3 pages; its update was ended")
                          .arg(LinkProblem(*panel))
                          .arg(held)
                          .arg(total));
    case TSendAllOutcome::Cancelled:
      return ctx.Fail(kExitController,
                      QStringLiteral("the sign holds %1 of %2 pages; the send was stopped")
                          .arg(held)
                          .arg(total));
    case TSendAllOutcome::OutOfPages:
      return ctx.Fail(kExitController,
                      QStringLiteral("the sign holds %1 of %2 pages; the controller has %3")
                          .arg(held)
                          .arg(total)
                          .arg(kControllerPages));
  }
  // Reached only if the outcome is none of the listed values.
  return kExitController;
}

// The page count is checked before the send lock, so a bad --page exits 2 without touching the
// card.
int cmdDelete(const TPanelOptions& o, int page, TCliContext& ctx) {
  TZYRPanels doc;
  if (const int rc = ctx.Load(Q(o.program), doc); rc != kExitOk) return rc;
  TZYRPanel* panel = nullptr;
  if (const int rc = ctx.PickPanel(o.panel, doc, panel); rc != kExitOk) return rc;
  CliSocket();
  if (const int rc = ApplyLink(o.link, ctx, *panel); rc != kExitOk) return rc;
  if (page > panel->Units.Count()) {
    return ctx.Fail(kExitUsage,
                    QStringLiteral("--page: the panel has %1 page(s)").arg(panel->Units.Count()));
  }
  if (const int rc = ctx.LockCard(*panel); rc != kExitOk) return rc;
  // The controller pages of the page follow from its place in the program.
  AssignPageSlots(*panel);
  // After AssignPageSlots has numbered every item, each PageNo is raised by one before the page is
  // deleted.
  for (auto& item : panel->Units.Items) item->PageNo += 1;
  if (!DeleteCurrentPage(*panel, page - 1)) return linkFailed(ctx, *panel);
  return kExitOk;
}

}  // namespace

void RegisterControllerCommands(TCliCommands& c) {
  TCliContext& ctx = c.ctx;
  {
    // The options live in shared_ptrs because CLI11 writes into them at parse time and the run
    // lambda reads them afterwards, both after this block has ended.
    auto o = std::make_shared<TPanelOptions>();
    CLI::App* cmd =
        c.Add("version", "read the controller version", [o, &ctx] { return cmdVersion(*o, ctx); });
    TAddPanelOptions(cmd, *o);
    AddLinkOptions(cmd, o->link);
    addJson(cmd, *o);
  }
  {
    auto o = std::make_shared<TPanelOptions>();
    auto write = std::make_shared<bool>(false);
    CLI::App* cmd =
        c.Add("params", "read the hardware parameters, or write the panel's record (--write)",
              [o, write, &ctx] { return cmdParams(*o, *write, ctx); });
    TAddPanelOptions(cmd, *o);
    AddLinkOptions(cmd, o->link);
    addJson(cmd, *o);
    // The record written comes from the program file, so --write is accepted only with PROGRAM.
    cmd->add_flag("--write", *write, "write the panel's parameter record to the controller")
        ->needs(o->programOpt);
  }
  {
    auto o = std::make_shared<TPanelOptions>();
    auto write = std::make_shared<bool>(false);
    CLI::App* cmd = c.Add(
        "zones", "read the zone layout, or clear the controller and write the panel's (--write)",
        [o, write, &ctx] { return cmdZones(*o, *write, ctx); });
    TAddPanelOptions(cmd, *o);
    AddLinkOptions(cmd, o->link);
    addJson(cmd, *o);
    cmd->add_flag("--write", *write, "clear the controller and write the panel's zone layout")
        ->needs(o->programOpt);
  }
  {
    auto o = std::make_shared<TPanelOptions>();
    CLI::App* cmd = c.Add("clear", "delete every page on the controller", [o, &ctx] {
      TPanelSource src;
      if (const int rc = openPanel(*o, ctx, src); rc != kExitOk) return rc;
      // The send lock is taken before every page is deleted, and only after the link options have
      // been applied.
      if (const int rc = ctx.LockCard(*src.panel); rc != kExitOk) return rc;
      if (!ClearAllPages(*src.panel)) return linkFailed(ctx, *src.panel);
      return kExitOk;
    });
    TAddPanelOptions(cmd, *o);
    AddLinkOptions(cmd, o->link);
  }
  {
    auto o = std::make_shared<TPanelOptions>();
    CLI::App* cmd = c.Add("clock", "set the controller's clock to now (or to --time)", [o, &ctx] {
      TPanelSource src;
      if (const int rc = openPanel(*o, ctx, src); rc != kExitOk) return rc;
      // openPanel has already run ApplyTime through ApplyLink, so --time fixes the time set here.
      if (!SetControllerClock(*src.panel)) return linkFailed(ctx, *src.panel);
      return kExitOk;
    });
    TAddPanelOptions(cmd, *o);
    AddLinkOptions(cmd, o->link);
  }
  {
    auto o = std::make_shared<TPanelOptions>();
    // Two slots, one per positional. A slot that was not given stays an empty string and is
    // dropped before cmdBrightness runs.
    auto words = std::make_shared<std::vector<std::string>>(2);
    CLI::App* cmd =
        c.Add("brightness", "read the brightness, or set it to LEVEL (0-15)", [o, words, &ctx] {
          std::vector<std::string> given;
          for (const std::string& w : *words)
            if (!w.empty()) given.push_back(w);
          return cmdBrightness(*o, given, ctx);
        });
    // LEVEL and PROGRAM may come in either order; a number is the level.
    cmd->add_option("LEVEL", (*words)[0], "brightness 0-15 to set; omit it to read");
    cmd->add_option("PROGRAM", (*words)[1], "program file whose panel (and link) to use");
    // The CLI11 check in TAddPanelOptions is not used here because the file may arrive in the
    // LEVEL slot.
    o->panelOpt = cmd->add_option("--panel", o->panel, "panel number in the program (default 1)")
                      ->check(CLI::Range(1, 65535));
    AddLinkOptions(cmd, o->link);
    addJson(cmd, *o);
  }
  {
    auto o = std::make_shared<TPanelOptions>();
    auto p = std::make_shared<TPowerOptions>();
    CLI::App* cmd = c.Add("power", "read the power schedule, or set it",
                          [o, p, &ctx] { return cmdPower(*o, *p, ctx); });
    TAddPanelOptions(cmd, *o);
    AddLinkOptions(cmd, o->link);
    addJson(cmd, *o);
    p->onOpt = cmd->add_option("--on", p->on, "switch on at HH:MM");
    p->offOpt = cmd->add_option("--off", p->off, "switch off at HH:MM");
    // --on and --off each require the other, so a schedule always has both ends.
    p->onOpt->needs(p->offOpt);
    p->offOpt->needs(p->onOpt);
    CLI::Option* always = cmd->add_flag("--always-on", p->alwaysOn, "no schedule: always on");
    always->excludes(p->onOpt)->excludes(p->offOpt);
  }
  {
    auto o = std::make_shared<TPanelOptions>();
    auto output = std::make_shared<std::string>();
    CLI::App* cmd =
        c.Add("export-sd", "write the SD-card file of a panel (OUTPUT '-' is standard output)",
              [o, output, &ctx] { return cmdExportSd(*o, *output, ctx); });
    // PROGRAM is required, and only --time is offered because nothing is sent over a link.
    TAddPanelOptions(cmd, *o, true);
    cmd->add_option("OUTPUT", *output, "the SD-card file to write, or - for standard output")
        ->required();
    AddTimeOption(cmd, o->link);
  }
  {
    auto s = std::make_shared<TSendOptions>();
    CLI::App* cmd = c.Add("send",
                          "send every page of a panel (or one page, optionally inserted), or of "
                          "every panel over its own link (--all-panels)",
                          [s, &ctx] { return cmdSend(*s, ctx); });
    s->panel.programOpt =
        cmd->add_option("PROGRAM", s->panel.program, "program file (.zyr)")->required();
    s->panelOpt = cmd->add_option("--panel", s->panel.panel, "panel number (default 1)")
                      ->check(CLI::Range(1, 65535));
    s->pageOpt = cmd->add_option("--page", s->page, "send only page K, from controller page 1")
                     ->check(CLI::Range(1, 65535));
    cmd->add_flag("--insert", s->insert, "insert the page (with --page)")->needs(s->pageOpt);
    AddLinkOptions(cmd, s->panel.link);
    CLI::Option* all = cmd->add_flag(
        "--all-panels", s->allPanels,
        "send every panel over its own stored link, several at once; one line per panel: "
        "NAME HOST:PORT ok|failed PAGES SECONDS");
    // With --all-panels and no --jobs the value stays 0, which the help text describes as all
    // panels at once.
    CLI::Option* jobs = cmd->add_option("--jobs", s->jobs,
                                        "with --all-panels: at most N panels at once "
                                        "(default: all)")
                            ->check(CLI::Range(1, 256))
                            ->needs(all);
    (void)jobs;
    // Each panel uses its own stored link, so panel choice, single-page sends and every link
    // override are refused with --all-panels.
    all->excludes(s->panelOpt)->excludes(s->pageOpt)->excludes(s->panel.link.tcpOpt);
    all->excludes(s->panel.link.serialOpt)->excludes(s->panel.link.baudOpt);
    all->excludes(s->panel.link.addressOpt);
  }
  {
    auto o = std::make_shared<TPanelOptions>();
    auto page = std::make_shared<int>(0);
    CLI::App* cmd = c.Add("delete", "delete one page from the controller",
                          [o, page, &ctx] { return cmdDelete(*o, *page, ctx); });
    TAddPanelOptions(cmd, *o, true);
    // The page is 1-based and required; cmdDelete subtracts one before deleting.
    cmd->add_option("--page", *page, "the page to delete")->required()->check(CLI::Range(1, 65535));
    AddLinkOptions(cmd, o->link);
  }
}
