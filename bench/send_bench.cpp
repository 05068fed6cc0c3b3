// Sending a full program to the simulated controller over loopback TCP: 80 controller pages of
// 512 x 64 full-colour pictures. The protocol's own pauses (20 ms after each accepted frame,
// 1 ms after each written chunk) set a floor; the benchmark reports the ratio to it. It also
// times the SD-card export of the same program.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QTcpSocket>
#include <QTemporaryDir>

#include "link/panel_link.h"
#include "link/panel_ops.h"
#include "link/sd_export.h"
#include "link/send_flows.h"
#include "model/document.h"
#include "model/picture_items.h"
#include "model/prompts.h"
#include "sim/sim_server.h"

namespace {

class QuietPrompts : public TUserPrompts {
 public:
  void ShowMessage(const QString&, const QString&) override {}
  bool AskYesNo(const QString&, const QString&) override { return true; }
};

void FillPanel(TZYRPanel& panel) {
  panel.Name = QStringLiteral("PANEL1");
  panel.HWParam.Bytes[0] = 64;
  panel.HWParam.Bytes[1] = 8;
  panel.HWParam.Bytes[2] = 3;
  panel.Partition.Clear();
  panel.Partition.Add(0, 0, 512, 64);
  for (int i = 0; i < 79; ++i) {  // pages 1..79: send-all stops once page 80 is passed
    auto* image = static_cast<TZYRImage*>(panel.Units.AddItem(Kinds::Image));
    // Half the zone's size, so fitting it to the zone stretches and encodes it.
    QImage picture(256, 32, QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter p(&picture);
    p.fillRect(i * 3, 0, 20, 32, QColor::fromRgb((i * 53) & 0xFF, (i * 97) & 0xFF, 200));
    p.end();
    image->SetPicture(picture);
    image->FitToZone(panel.HWParam, panel.Partition.Rects.front());
  }
}

void BM_SendAllOverTcp(benchmark::State& state) {
  QuietPrompts prompts;
  SetPrompts(&prompts);
  sim::TSimServerOptions options;
  options.tcpPort = 0;
  options.udp = false;
  sim::TSimServerThread sim(options);
  sim::TSimState fullColour;
  fullColour.params.Bytes[2] = 3;  // the controller reports the panel the pictures were made for
  sim.Controller().SetState(fullColour);
  if (!sim.Start()) {
    state.SkipWithError("simulator did not start");
    return;
  }
  QTcpSocket socket;
  SetSharedSocket(&socket);
  TZYRPanels doc;
  TZYRPanel& panel = *doc.NewPanel();
  FillPanel(panel);
  panel.LinkType = 2;
  panel.IPAddr = QStringLiteral("127.0.0.1");
  panel.IPPort = sim.TcpPort();

  int frames = 0;
  int chunks = 0;
  for (auto _ : state) {
    const int before = sim.Controller().Counters().requests;
    const TSendAllOutcome outcome = SendAllPages(panel);
    // 79 single-page items end exactly at controller page 79: a complete send.
    if (outcome != TSendAllOutcome::Sent) state.SkipWithError("send failed");
    frames = sim.Controller().Counters().requests - before;
  }
  // Every frame fits one 2048-byte TCP chunk.
  chunks = frames;
  const double floorSeconds = frames * 0.020 + chunks * 0.001;
  state.counters["frames"] = frames;
  state.counters["floor_s"] = floorSeconds;
  state.counters["ratio_to_floor"] = benchmark::Counter(
      floorSeconds * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  SetSharedSocket(nullptr);
  SetPrompts(nullptr);
}
BENCHMARK(BM_SendAllOverTcp)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_ExportSd(benchmark::State& state) {
  TZYRPanels doc;
  TZYRPanel& panel = *doc.NewPanel();
  FillPanel(panel);
  QTemporaryDir dir;
  const QString path = dir.filePath("led.sd");
  for (auto _ : state) {
    if (!ExportToFile(panel, path)) state.SkipWithError("export failed");
  }
}
BENCHMARK(BM_ExportSd)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
