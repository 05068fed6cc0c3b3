// lumivox-cli commands that talk to a controller or write the SD-card file.
#include <unistd.h>

#include <QDateTime>
#include <QHostAddress>
#include <QHostInfo>
#include <QTcpSocket>
#include <cstdio>

#include "cli/cli_common.h"
#include "link/panel_link.h"
#include "link/panel_ops.h"
#include "link/sd_export.h"
#include "link/send_flows.h"
#include "link/serial_link.h"
#include "model/date_time.h"
#include "model/document.h"
#include "model/name_tables.h"
#include "render/page_refresh.h"

namespace {

const QSet<QString> kLinkOptions{"tcp", "serial", "baud", "address", "time"};

CliOptionSet WithLink(QSet<QString> values, QSet<QString> flags = {}) {
  values.unite(kLinkOptions);
  return {values, flags};
}

// Fixes "now" for frames that carry the date (the clock block, schedules).
int ApplyTime(const CliArgs& a, CliContext& ctx) {
  if (!a.Has(QStringLiteral("time"))) return kExitOk;
  const QDateTime t = QDateTime::fromString(a.Value(QStringLiteral("time")), Qt::ISODate);
  if (!t.isValid()) {
    return ctx.Fail(kExitUsage, QStringLiteral("option --time: expected YYYY-MM-DDTHH:MM:SS"));
  }
  SetClock([t] { return t; });
  return kExitOk;
}

// Applies LINK options to the panel; without them the panel keeps its own settings.
int ApplyLink(const CliArgs& a, CliContext& ctx, TZYRPanel& panel) {
  QString error;
  if (a.Has(QStringLiteral("tcp")) && a.Has(QStringLiteral("serial"))) {
    return ctx.Fail(kExitUsage, QStringLiteral("give either --tcp or --serial, not both"));
  }
  if (a.Has(QStringLiteral("tcp"))) {
    const QString target = a.Value(QStringLiteral("tcp"));
    QString host = target;
    int port = 5999;
    const int colon = target.lastIndexOf(QLatin1Char(':'));
    if (colon > 0 && !target.startsWith(QLatin1Char('['))) {
      bool ok = false;
      port = target.mid(colon + 1).toInt(&ok);
      host = target.left(colon);
      if (!ok || port < 1 || port > 65535) {
        return ctx.Fail(kExitUsage, QStringLiteral("option --tcp: bad port in \"%1\"").arg(target));
      }
    }
    if (host.isEmpty()) return ctx.Fail(kExitUsage, QStringLiteral("option --tcp: no host"));
    // The link takes an address; a name is looked up once here rather than inside its wait.
    if (QHostAddress(host).isNull()) {
      const QHostInfo info = QHostInfo::fromName(host);
      QString found;
      for (const QHostAddress& a : info.addresses()) {
        if (a.protocol() == QAbstractSocket::IPv4Protocol) {
          found = a.toString();
          break;
        }
      }
      if (found.isEmpty()) {
        return ctx.Fail(kExitUsage,
                        QStringLiteral("option --tcp: cannot resolve \"%1\"").arg(host));
      }
      host = found;
    }
    panel.LinkType = 2;
    panel.IPAddr = host;
    panel.IPPort = port;
  }
  if (a.Has(QStringLiteral("serial"))) {
    const QString device = a.Value(QStringLiteral("serial"));
    bool isNumber = false;
    const int n = device.toInt(&isNumber);
    if (isNumber) {
      if (n < 1 || n > 1024) {
        return ctx.Fail(kExitUsage, QStringLiteral("option --serial: port number 1 to 1024"));
      }
      ComPort = n;
    } else {
      // A device path becomes the only entry of the port list.
      SetSerialPortList([device] { return QStringList{device}; });
      ComPort = 1;
    }
    panel.LinkType = 1;
  }
  const auto baud = a.IntValue(QStringLiteral("baud"), panel.BaudRate, 50, 4000000, error);
  if (!baud) return ctx.Fail(kExitUsage, error);
  panel.BaudRate = *baud;
  const auto address = a.IntValue(QStringLiteral("address"), panel.CardAddr, 0, 65535, error);
  if (!address) return ctx.Fail(kExitUsage, error);
  panel.CardAddr = static_cast<uint16_t>(*address);
  return ApplyTime(a, ctx);
}

// One socket for the run, as the window has one.
QTcpSocket& CliSocket() {
  static QTcpSocket* socket = [] {
    auto* s = new QTcpSocket();
    SetSharedSocket(s);
    return s;
  }();
  return *socket;
}

// A stand-alone panel for the one-operation commands: from PROGRAM.zyr when given, else
// a default panel (address 1).
struct PanelSource {
  TZYRPanels doc;
  TZYRPanel* panel = nullptr;
};

int OpenPanel(const CliArgs& a, CliContext& ctx, PanelSource& src, int maxPositional) {
  if (a.Positional().size() > maxPositional) return ctx.Usage();
  if (!a.Positional().isEmpty() && a.Positional().first().endsWith(QLatin1String(".zyr"))) {
    if (const int rc = ctx.Load(a.Positional().first(), src.doc); rc != kExitOk) return rc;
    if (const int rc = ctx.PickPanel(a, src.doc, src.panel); rc != kExitOk) return rc;
  } else {
    src.panel = src.doc.NewPanel();
    src.panel->Name = QStringLiteral("PANEL1");
  }
  CliSocket();
  return ApplyLink(a, ctx, *src.panel);
}

QString ScanLabel(uint8_t code) {
  const int i = NameTables::ScanTypeIndex(code);
  return i >= 0 ? NameTables::ScanTypes()[i].Text : QStringLiteral("(unlisted)");
}

int CannotConnect(CliContext& ctx, TZYRPanel& panel) {
  CloseLink(panel);
  return ctx.Fail(kExitController, QStringLiteral("Cannot connect control card"));
}

int CmdVersion(const CliArgs& a, CliContext& ctx) {
  PanelSource src;
  if (const int rc = OpenPanel(a, ctx, src, 1); rc != kExitOk) return rc;
  if (!ConnectPanel(*src.panel, false)) return CannotConnect(ctx, *src.panel);
  CloseLink(*src.panel);
  ctx.out << src.panel->VersionText << "\n";
  return kExitOk;
}

int CmdParams(const CliArgs& a, CliContext& ctx) {
  PanelSource src;
  if (const int rc = OpenPanel(a, ctx, src, 1); rc != kExitOk) return rc;
  TZYRPanel& panel = *src.panel;
  if (a.Has(QStringLiteral("write"))) {
    if (!ConnectPanel(panel, false)) return CannotConnect(ctx, panel);
    const bool ok = SetHWParam(panel);
    CloseLink(panel);
    if (!ok) return ctx.Fail(kExitController, QStringLiteral("Send msg fail."));
    ctx.err << "Send msg success\n";
    return kExitOk;
  }
  if (!OpenLink(panel)) return CannotConnect(ctx, panel);
  QString invalid;
  const TReadResult read = ReadHWParam(panel, &invalid);
  if (read == TReadResult::NoReply) return CannotConnect(ctx, panel);
  CloseLink(panel);
  if (read == TReadResult::Invalid) return ctx.Fail(kExitController, invalid);
  const auto& b = panel.HWParam.Bytes;
  ctx.out << "width " << b[0] * 8 << "\nheight " << b[1] * 8 << "\ncolour mode " << b[2]
          << "\ndata polarity " << (b[3] & 1) << "\nOE polarity " << (b[4] & 1) << "\nrow order "
          << static_cast<int8_t>(b[5]) << "\nscan type 0x"
          << QString::number(b[6], 16).rightJustified(2, QLatin1Char('0')).toUpper() << " "
          << ScanLabel(b[6]) << "\nred/green exchange " << b[7] << "\nslant " << b[9] << "\nmirror "
          << b[10] << "\nfrequency " << b[11] << "\nrow decoding " << b[12] << "\n";
  return kExitOk;
}

int CmdZones(const CliArgs& a, CliContext& ctx) {
  PanelSource src;
  if (const int rc = OpenPanel(a, ctx, src, 1); rc != kExitOk) return rc;
  TZYRPanel& panel = *src.panel;
  if (a.Has(QStringLiteral("write"))) {
    return SendZoneLayout(panel) ? kExitOk : kExitController;
  }
  // The whole-panel zone of a controller without zones comes from its own parameters.
  QStringList invalid;
  if (!ConnectPanel(panel, true, &invalid)) return CannotConnect(ctx, panel);
  CloseLink(panel);
  if (!invalid.isEmpty()) return ctx.Fail(kExitController, invalid.join(QLatin1Char('\n')));
  if (!panel.ZonesSet) ctx.out << "no zone layout set\n";
  ctx.out << "layout " << panel.Partition.LayoutType() << "\n";
  for (const TZoneRect& r : panel.Partition.Rects) {
    ctx.out << r.Left << " " << r.Top << " " << r.Right << " " << r.Bottom << "\n";
  }
  return kExitOk;
}

int CmdClear(const CliArgs& a, CliContext& ctx) {
  PanelSource src;
  if (const int rc = OpenPanel(a, ctx, src, 1); rc != kExitOk) return rc;
  return ClearAllPages(*src.panel) ? kExitOk : kExitController;
}

int CmdClock(const CliArgs& a, CliContext& ctx) {
  PanelSource src;
  if (const int rc = OpenPanel(a, ctx, src, 1); rc != kExitOk) return rc;
  return SetControllerClock(*src.panel) ? kExitOk : kExitController;
}

int CmdBrightness(const CliArgs& a, CliContext& ctx) {
  PanelSource src;
  QStringList pos = a.Positional();
  int level = -1;
  if (!pos.isEmpty() && !pos.last().endsWith(QLatin1String(".zyr"))) {
    bool ok = false;
    level = pos.last().toInt(&ok);
    if (!ok || level < 0 || level > 15) {
      return ctx.Fail(kExitUsage, QStringLiteral("brightness LEVEL: a number from 0 to 15"));
    }
  }
  if (const int rc = OpenPanel(a, ctx, src, 2); rc != kExitOk) return rc;
  TZYRPanel& panel = *src.panel;
  if (!ConnectPanel(panel, false)) return CannotConnect(ctx, panel);
  if (level >= 0) {
    const bool ok = SetBrightness(panel, level);
    CloseLink(panel);
    if (!ok) return ctx.Fail(kExitController, QStringLiteral("Cannot connect control card"));
    ctx.err << "Send msg success\n";
    return kExitOk;
  }
  std::array<uint8_t, 32> block{};
  const bool ok = GetBrightness(panel, block);
  CloseLink(panel);
  if (!ok) return ctx.Fail(kExitController, QStringLiteral("Cannot connect control card"));
  ctx.out << "brightness " << (block[0] & 0x0F) << "\n";
  return kExitOk;
}

bool ParseTime(const QString& text, int& hour, int& minute) {
  const QStringList parts = text.split(QLatin1Char(':'));
  if (parts.size() != 2) return false;
  bool okH = false, okM = false;
  hour = parts[0].toInt(&okH);
  minute = parts[1].toInt(&okM);
  return okH && okM && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59;
}

int CmdPower(const CliArgs& a, CliContext& ctx) {
  const bool set = a.Has(QStringLiteral("on")) || a.Has(QStringLiteral("off"));
  const bool always = a.Has(QStringLiteral("always-on"));
  if (set && always) {
    return ctx.Fail(kExitUsage, QStringLiteral("give --on/--off or --always-on, not both"));
  }
  int onH = 9, onM = 0, offH = 21, offM = 0;
  if (set) {
    if (!a.Has(QStringLiteral("on")) || !a.Has(QStringLiteral("off"))) {
      return ctx.Fail(kExitUsage, QStringLiteral("--on and --off go together"));
    }
    if (!ParseTime(a.Value(QStringLiteral("on")), onH, onM)) {
      return ctx.Fail(kExitUsage, QStringLiteral("option --on: expected HH:MM"));
    }
    if (!ParseTime(a.Value(QStringLiteral("off")), offH, offM)) {
      return ctx.Fail(kExitUsage, QStringLiteral("option --off: expected HH:MM"));
    }
  }
  PanelSource src;
  if (const int rc = OpenPanel(a, ctx, src, 1); rc != kExitOk) return rc;
  TZYRPanel& panel = *src.panel;
  if (!ConnectPanel(panel, false)) return CannotConnect(ctx, panel);
  if (set || always) {
    const bool ok = SetPower(panel, set ? 1 : 0, onH, onM, offH, offM);
    CloseLink(panel);
    if (!ok) return ctx.Fail(kExitController, QStringLiteral("Cannot connect control card"));
    ctx.err << "Send msg success\n";
    return kExitOk;
  }
  TPowerSchedule s;
  const bool ok = GetPower(panel, s);
  CloseLink(panel);
  if (!ok) return ctx.Fail(kExitController, QStringLiteral("Cannot connect control card"));
  if (s.Mode == 1) {
    ctx.out << QStringLiteral("power schedule: on %1:%2, off %3:%4\n")
                   .arg(s.OnHour)
                   .arg(s.OnMinute, 2, 10, QLatin1Char('0'))
                   .arg(s.OffHour)
                   .arg(s.OffMinute, 2, 10, QLatin1Char('0'));
  } else {
    ctx.out << "always on\n";
  }
  return kExitOk;
}

int CmdExportSd(const CliArgs& a, CliContext& ctx) {
  if (a.Positional().size() != 2) return ctx.Usage();
  if (const int rc = ApplyTime(a, ctx); rc != kExitOk) return rc;
  TZYRPanels doc;
  if (const int rc = ctx.Load(a.Positional().at(0), doc); rc != kExitOk) return rc;
  TZYRPanel* panel = nullptr;
  if (const int rc = ctx.PickPanel(a, doc, panel); rc != kExitOk) return rc;
  if (panel->Units.Count() == 0) {
    return ctx.Fail(kExitUsage, QStringLiteral("the panel has no pages; nothing was written"));
  }
  const QString out = a.Positional().at(1);
  TLeftOutPages leftOut;
  if (!ExportToFile(*panel, out, PagePicturesHook(), &leftOut)) {
    return ctx.Fail(kExitUsage, QStringLiteral("%1: cannot write the file").arg(out));
  }
  ctx.err << QStringLiteral("save ok。") << "\n";
  if (!leftOut.empty()) {
    return ctx.Fail(kExitController,
                    QStringLiteral("warning: ") + LeftOutPagesText(*panel, leftOut, false));
  }
  return kExitOk;
}

// A progress bar on stderr when it is a terminal.
TSendProgress TerminalProgress(CliContext& ctx) {
  if (!isatty(fileno(stderr))) return {};
  return [&ctx](int percent) {
    const int filled = percent * 40 / 100;
    ctx.err << "\r[" << QString(filled, QLatin1Char('#')) << QString(40 - filled, QLatin1Char(' '))
            << "] " << percent << "%";
    if (percent >= 100) ctx.err << "\n";
    ctx.err.flush();
  };
}

int CmdSend(const CliArgs& a, CliContext& ctx) {
  if (a.Positional().size() != 1) return ctx.Usage();
  TZYRPanels doc;
  const QString path = a.Positional().at(0);
  if (const int rc = ctx.Load(path, doc); rc != kExitOk) return rc;
  TZYRPanel* panel = nullptr;
  if (const int rc = ctx.PickPanel(a, doc, panel); rc != kExitOk) return rc;
  CliSocket();
  if (const int rc = ApplyLink(a, ctx, *panel); rc != kExitOk) return rc;
  if (a.Has(QStringLiteral("page"))) {
    QString error;
    const auto page = a.IntValue(QStringLiteral("page"), 1, 1, panel->Units.Count(), error);
    if (!page) return ctx.Fail(kExitUsage, error);
    const bool ok =
        SendCurrentPage(*panel, *page - 1, a.Has(QStringLiteral("insert")), PagePicturesHook());
    return ok ? kExitOk : kExitController;
  }
  if (a.Has(QStringLiteral("insert"))) {
    return ctx.Fail(kExitUsage, QStringLiteral("option --insert needs --page"));
  }
  // The flow's message names the pages that did not fit; any such page fails the run.
  TLeftOutPages leftOut;
  switch (SendAllPages(*panel, PagePicturesHook(), TerminalProgress(ctx), &leftOut)) {
    case TSendAllOutcome::NothingToSend:
      return ctx.Fail(kExitUsage, QStringLiteral("%1: the panel has no pages").arg(path));
    case TSendAllOutcome::Sent:
      return leftOut.empty() ? kExitOk : kExitController;
    case TSendAllOutcome::Failed:
    case TSendAllOutcome::OutOfPages:
      return kExitController;
  }
  return kExitController;
}

int CmdDelete(const CliArgs& a, CliContext& ctx) {
  if (a.Positional().size() != 1) return ctx.Usage();
  TZYRPanels doc;
  if (const int rc = ctx.Load(a.Positional().at(0), doc); rc != kExitOk) return rc;
  TZYRPanel* panel = nullptr;
  if (const int rc = ctx.PickPanel(a, doc, panel); rc != kExitOk) return rc;
  CliSocket();
  if (const int rc = ApplyLink(a, ctx, *panel); rc != kExitOk) return rc;
  if (!a.Has(QStringLiteral("page")))
    return ctx.Fail(kExitUsage, QStringLiteral("--page is required"));
  QString error;
  const auto page = a.IntValue(QStringLiteral("page"), 1, 1, panel->Units.Count(), error);
  if (!page) return ctx.Fail(kExitUsage, error);
  // The controller pages of the page follow from its place in the program.
  AssignPageSlots(*panel);
  for (auto& item : panel->Units.Items) item->PageNo += 1;
  return DeleteCurrentPage(*panel, *page - 1) ? kExitOk : kExitController;
}

}  // namespace

void RegisterControllerCommands(std::map<QString, Command>& c) {
  const QString link = QStringLiteral(" [LINK]");
  c["version"] = {"version [PROGRAM.zyr [--panel N]]" + link, "read the controller version",
                  WithLink({"panel"}), CmdVersion};
  c["params"] = {"params [PROGRAM.zyr [--panel N]] [--write]" + link,
                 "read the hardware parameters, or write the panel's record with --write",
                 WithLink({"panel"}, {"write"}), CmdParams};
  c["zones"] = {"zones [PROGRAM.zyr [--panel N]] [--write]" + link,
                "read the zone layout, or clear the controller and write the panel's zones",
                WithLink({"panel"}, {"write"}), CmdZones};
  c["clear"] = {"clear" + link, "delete every page on the controller", WithLink({"panel"}),
                CmdClear};
  c["clock"] = {"clock [--time YYYY-MM-DDTHH:MM:SS]" + link,
                "set the controller's clock to now (or to --time)", WithLink({"panel"}), CmdClock};
  c["brightness"] = {"brightness [LEVEL]" + link, "read the brightness, or set it (0-15)",
                     WithLink({"panel"}), CmdBrightness};
  c["power"] = {"power [--on HH:MM --off HH:MM | --always-on]" + link,
                "read the power schedule, or set it",
                WithLink({"panel", "on", "off"}, {"always-on"}), CmdPower};
  c["export-sd"] = {"export-sd PROGRAM.zyr OUTPUT [--panel N] [--time YYYY-MM-DDTHH:MM:SS]",
                    "write the SD-card file of a panel",
                    {{"panel", "time"}, {}},
                    CmdExportSd};
  c["send"] = {"send PROGRAM.zyr [--panel N] [--page K [--insert]]" + link,
               "send every page of a panel (or one page, optionally inserted)",
               WithLink({"panel", "page"}, {"insert"}), CmdSend};
  c["delete"] = {"delete PROGRAM.zyr --page K [--panel N]" + link,
                 "delete one page from the controller", WithLink({"panel", "page"}), CmdDelete};
}
