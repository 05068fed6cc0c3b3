// Helper of the real-window check: prepares the program file and the simulated controller the
// window starts with, and takes and judges the screenshot.
//   window_check_tool program PATH PORT   a program whose first panel talks to 127.0.0.1:PORT,
//                                         and that controller set to its size and zones
//   window_check_tool grab PNG            screenshot of the X screen; exit 0 when it shows a
//                                         window (many colours, most of the screen covered)
//   window_check_tool pages PATH          the panels and pages of a program file, one a line
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QSet>
#include <QTcpSocket>
#include <cstdio>

#include "link/panel_link.h"
#include "link/panel_ops.h"
#include "model/document.h"
#include "model/program_file.h"

namespace {

int makeProgram(const QString& path, int port) {
  TZYRPanels doc;
  TZYRPanel* panel = doc.NewPanel();
  panel->Name = QStringLiteral("PANEL1");
  panel->LinkType = 2;
  panel->IPAddr = QStringLiteral("127.0.0.1");
  panel->IPPort = port;
  panel->HWParam.Bytes[0] = 16;  // 128 x 32
  panel->HWParam.Bytes[1] = 4;
  panel->Partition.Clear();
  panel->Partition.Add(0, 0, 128, 32);
  for (int i = 0; i < 3; ++i) panel->Units.AddItem(Kinds::Text);
  panel->Units.AddItem(Kinds::Timer);
  if (!SaveProgramFile(path, doc).ok) return 1;
  // The controller gets the panel's layout, so the window has no zone question to ask.
  QTcpSocket socket;
  PanelLink(*panel).Socket = &socket;
  const bool ok = ConnectPanel(*panel, false) && SetHWParam(*panel) && SetPartition(*panel);
  CloseLink(*panel);
  return ok ? 0 : 2;
}

int grab(const QString& png) {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return 3;
  const QImage shot = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
  if (shot.isNull() || !shot.save(png)) return 3;
  const QRgb background = shot.pixel(shot.width() - 1, shot.height() - 1);
  qint64 covered = 0;
  QSet<QRgb> colours;
  for (int y = 0; y < shot.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
    for (int x = 0; x < shot.width(); ++x) {
      if (line[x] != background) ++covered;
      if (colours.size() < 4096) colours.insert(line[x]);
    }
  }
  const double share = double(covered) / double(qint64(shot.width()) * shot.height());
  std::printf("%dx%d, %.0f%% covered, %lld colours\n", shot.width(), shot.height(), share * 100,
              static_cast<long long>(colours.size()));
  return share >= 0.25 && colours.size() >= 16 ? 0 : 1;
}

// What the operator made: panel names, sizes and zones, and each page's kind and name.
int pages(const QString& path) {
  TZYRPanels doc;
  const TProgramFileResult result = LoadProgramFile(path, doc);
  if (!result.ok || result.damaged) {
    std::fprintf(stderr, "%s\n", qPrintable(result.message));
    return 1;
  }
  for (int p = 0; p < doc.Count(); ++p) {
    const TZYRPanel& panel = *doc.Get(p);
    std::printf("panel %s %dx%d zones %d\n", qPrintable(panel.Name), panel.HWParam.Bytes[0] * 8,
                panel.HWParam.Bytes[1] * 8, panel.Partition.Count());
    for (int i = 0; i < panel.Units.Count(); ++i) {
      const TZYRSendMsg& page = *panel.Units.Get(i);
      std::printf("  page %04x %s\n", unsigned(page.Kind), qPrintable(page.GetName()));
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const QStringList args = QGuiApplication::arguments();
  if (args.size() == 4 && args[1] == QLatin1String("program")) {
    return makeProgram(args[2], args[3].toInt());
  }
  if (args.size() == 3 && args[1] == QLatin1String("grab")) return grab(args[2]);
  if (args.size() == 3 && args[1] == QLatin1String("pages")) return pages(args[2]);
  std::fprintf(stderr, "usage: window_check_tool program PATH PORT | grab PNG | pages PATH\n");
  return 64;
}
