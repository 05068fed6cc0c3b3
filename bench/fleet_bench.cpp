// lumivox-cli send --all-panels against eight simulated controllers on loopback TCP, each with
// its own stored link, compared with the slowest of the eight single-panel sends. Every send is
// a lumivox-cli process, as a script runs it; the fleet send runs every sign in that one process.
// Reports fleet / slowest-single (the goal is at most 1.15).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "model/document.h"
#include "model/picture_items.h"
#include "model/program_file.h"
#include "model/text_items.h"
#include "sim/sim_server.h"

namespace {

constexpr int kSigns = 8;

QString Cli() {
  return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("lumivox-cli"));
}

// Seconds one lumivox-cli run takes; negative when it fails.
double Run(const QStringList& args) {
  QProcess p;
  QElapsedTimer t;
  t.start();
  p.start(Cli(), args);
  if (!p.waitForFinished(300000) || p.exitCode() != 0) return -1;
  return t.elapsed() / 1000.0;
}

void BM_FleetSend(benchmark::State& state) {
  QTemporaryDir dir;
  std::vector<std::unique_ptr<sim::TSimServerThread>> sims;
  TZYRPanels doc;
  for (int i = 0; i < kSigns; ++i) {
    sim::TSimServerOptions options;
    options.tcpPort = 0;
    options.udp = false;
    sims.push_back(std::make_unique<sim::TSimServerThread>(options));
    sim::TSimState s;
    s.params.Bytes[0] = 16;  // 128 x 32, two colours: what the panels are made for
    s.params.Bytes[1] = 4;
    s.params.Bytes[2] = 2;
    sims.back()->Controller().SetState(s);
    if (!sims.back()->Start()) {
      state.SkipWithError("simulator did not start");
      return;
    }
    TZYRPanel* panel = doc.NewPanel();
    panel->Name = QStringLiteral("SIGN%1").arg(i + 1);
    panel->HWParam.Bytes[0] = 16;
    panel->HWParam.Bytes[1] = 4;
    panel->HWParam.Bytes[2] = 2;
    panel->Partition.Clear();
    panel->Partition.Add(0, 0, 128, 32);
    panel->LinkType = 2;
    panel->IPAddr = QStringLiteral("127.0.0.1");
    panel->IPPort = sims.back()->TcpPort();
    for (int p = 0; p < 12; ++p) {
      static_cast<TZYRText*>(panel->Units.AddItem(Kinds::Text))->Lines = {
          QStringLiteral("Sign %1 page %2").arg(i + 1).arg(p + 1)};
    }
    for (int p = 0; p < 4; ++p) {
      QImage picture(128, 32, QImage::Format_RGB32);
      picture.fill(QColor::fromRgb(p * 60, 255 - p * 60, 0));
      static_cast<TZYRImage*>(panel->Units.AddItem(Kinds::Image))
          ->SetPicture(picture, panel->HWParam, panel->Partition.Rects.front());
    }
  }
  const QString program = dir.filePath("fleet.zyr");
  if (!SaveProgramFile(program, doc).ok) {
    state.SkipWithError("cannot save the program");
    return;
  }
  double slowestSum = 0, fleetSum = 0;
  int rounds = 0;
  for (auto _ : state) {
    double slowest = 0;
    for (int i = 0; i < kSigns; ++i) {
      const double s = Run({"send", program, "--panel", QString::number(i + 1)});
      if (s < 0) {
        state.SkipWithError("a single send failed");
        return;
      }
      slowest = std::max(slowest, s);
    }
    const double fleet = Run({"send", program, "--all-panels"});
    if (fleet < 0) {
      state.SkipWithError("the fleet send failed");
      return;
    }
    state.SetIterationTime(fleet);
    slowestSum += slowest;
    fleetSum += fleet;
    ++rounds;
  }
  state.counters["slowest_single_s"] = slowestSum / rounds;
  state.counters["fleet_s"] = fleetSum / rounds;
  state.counters["fleet_over_slowest"] = fleetSum / slowestSum;
}
BENCHMARK(BM_FleetSend)->UseManualTime()->Iterations(3)->Unit(benchmark::kSecond);

}  // namespace
