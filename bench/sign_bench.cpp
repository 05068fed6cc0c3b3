// The virtual sign's redraw: a 512 x 256 full-colour sign at 4 screen pixels per LED, composed
// from its zones' pages, turned into round dots and painted, as the window does on a page change.
#include <benchmark/benchmark.h>

#include <QPainter>
#include <QRandomGenerator>

#include "sim/led_dots.h"
#include "sim/sign_view.h"

namespace {

sim::TSignView fullColourSign() {
  sim::TSignView view;
  view.width = 512;
  view.height = 256;
  view.colourMode = 3;
  view.zones = {QRect(0, 0, 256, 128), QRect(256, 0, 256, 128), QRect(0, 128, 512, 128)};
  QRandomGenerator random(13);
  for (int z = 0; z < 3; ++z) {
    sim::TSignPage page;
    page.number = z + 1;
    page.zoneIndex = z;
    page.rect = view.zones[size_t(z)];
    page.image = QImage(page.rect.size(), QImage::Format_RGB32);
    for (int y = 0; y < page.image.height(); ++y) {
      for (int x = 0; x < page.image.width(); ++x) {
        // Device colours only, about half the LEDs lit.
        const quint32 bits = random.bounded(8u);
        page.image.setPixel(x, y, qRgb(bits & 1 ? 255 : 0, bits & 2 ? 255 : 0, bits & 4 ? 255 : 0));
      }
    }
    view.pages.push_back(page);
  }
  return view;
}

void BM_VirtualSignRedraw(benchmark::State& state) {
  const sim::TSignView view = fullColourSign();
  const int zoom = int(state.range(0));
  QImage screen(view.width * zoom, view.height * zoom, QImage::Format_RGB32);
  for (auto _ : state) {
    const QImage dots = sim::DrawLedDots(view.ShownImage({0, 1, 2}), zoom);
    QPainter painter(&screen);
    painter.drawImage(0, 0, dots);
    benchmark::DoNotOptimize(screen.constBits());
  }
}
BENCHMARK(BM_VirtualSignRedraw)->Arg(4)->Unit(benchmark::kMillisecond);

// A repaint without a page change only copies the prepared dots.
void BM_VirtualSignRepaint(benchmark::State& state) {
  const sim::TSignView view = fullColourSign();
  const QImage dots = sim::DrawLedDots(view.ShownImage({0, 1, 2}), 4);
  QImage screen(dots.size(), QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter painter(&screen);
    painter.drawImage(0, 0, dots);
    benchmark::DoNotOptimize(screen.constBits());
  }
}
BENCHMARK(BM_VirtualSignRepaint)->Unit(benchmark::kMillisecond);

}  // namespace
