// The one entry point of every benchmark program: Qt's GUI classes on the offscreen platform,
// then Google Benchmark.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#ifdef LUMIVOX_BENCH_WIDGETS
#include <QApplication>
#endif

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef LUMIVOX_BENCH_WIDGETS
  QApplication app(argc, argv);  // widget benchmarks drive real widgets
#else
  QGuiApplication app(argc, argv);
#endif
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
