// lumivox-cli send --all-panels against eight simulated controllers on loopback TCP, each with
// its own stored link, compared with the slowest of the eight single-panel sends. Every send is
// a lumivox-cli process, as a script runs it; the fleet send runs every sign in that one process.
// Reports fleet / slowest-single (the goal is at most 1.15), the CPU seconds each sign costs and
// the peak memory of the sending process. A second run sends to 200 signs from one process.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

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

struct TChildUsage {
  double cpuSeconds = 0;
  double maxRssMiB = 0;
};

// CPU time of every child waited for so far, and the largest child's peak memory.
TChildUsage ChildUsage() {
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  TChildUsage r;
  r.cpuSeconds =
      u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec + u.ru_stime.tv_usec / 1e6;
  r.maxRssMiB = u.ru_maxrss / 1024.0;
  return r;
}

QString Cli() {
  return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("lumivox-cli"));
}

// Seconds one lumivox-cli run takes; negative when it fails.
double Run(const QStringList& args) {
  QProcess p;
  p.setStandardOutputFile(QProcess::nullDevice());
  QElapsedTimer t;
  t.start();
  p.start(Cli(), args);
  if (!p.waitForFinished(900000) || p.exitCode() != 0) return -1;
  return t.elapsed() / 1000.0;
}

// `signs` simulated cards on loopback and a program with one panel linked to each.
struct TSigns {
  QTemporaryDir dir;
  std::vector<std::unique_ptr<sim::TSimServerThread>> sims;
  QString program;
  bool Start(int signs);
};

bool TSigns::Start(int signs) {
  TZYRPanels doc;
  for (int i = 0; i < signs; ++i) {
    sim::TSimServerOptions options;
    options.tcpPort = 0;
    options.udp = false;
    sims.push_back(std::make_unique<sim::TSimServerThread>(options));
    sim::TSimState s;
    s.params.Bytes[0] = 16;  // 128 x 32, two colours: what the panels are made for
    s.params.Bytes[1] = 4;
    s.params.Bytes[2] = 2;
    sims.back()->Controller().SetState(s);
    if (!sims.back()->Start()) return false;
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
  program = dir.filePath("fleet.zyr");
  return SaveProgramFile(program, doc).ok;
}

void BM_FleetSend(benchmark::State& state) {
  const int kSigns = 8;
  TSigns signs;
  if (!signs.Start(kSigns)) {
    state.SkipWithError("the simulated cards or the program could not be made");
    return;
  }
  const QString& program = signs.program;
  double cpuSum = 0;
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
    const TChildUsage before = ChildUsage();
    const double fleet = Run({"send", program, "--all-panels"});
    cpuSum += ChildUsage().cpuSeconds - before.cpuSeconds;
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
  state.counters["cpu_s_per_sign"] = cpuSum / rounds / kSigns;
}
BENCHMARK(BM_FleetSend)->UseManualTime()->Iterations(3)->Unit(benchmark::kSecond);

// One process sending to 200 signs at once: its time, CPU per sign and peak memory. The simulated
// cards run in this process, so the sender's peak is the only child's.
void BM_FleetSend200(benchmark::State& state) {
  const int kSigns = 200;
  TSigns signs;
  if (!signs.Start(kSigns)) {
    state.SkipWithError("the simulated cards or the program could not be made");
    return;
  }
  for (auto _ : state) {
    const TChildUsage before = ChildUsage();
    const double fleet = Run({"send", signs.program, "--all-panels"});
    if (fleet < 0) {
      state.SkipWithError("the fleet send failed");
      return;
    }
    const TChildUsage after = ChildUsage();
    state.SetIterationTime(fleet);
    state.counters["fleet_s"] = fleet;
    state.counters["cpu_s_per_sign"] = (after.cpuSeconds - before.cpuSeconds) / kSigns;
    state.counters["sender_peak_MiB"] = after.maxRssMiB;
  }
}
BENCHMARK(BM_FleetSend200)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
