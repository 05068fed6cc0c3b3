// The window: process start to the first painted window with an 80-page, 3-panel document and
// no controller answering; the same inside one process (window creation to first paint);
// rebuilding the program tree for 3 x 80 pages; redrawing the preview of a 512 x 256 page.
#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QProcess>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include "app/app_language.h"
#include "app/main_form.h"
#include "app/preview_frame.h"
#include "app/widget_prompts.h"
#include "model/app_home.h"
#include "model/program_file.h"
#include "model/text_items.h"

namespace {

// Answers every question "no" and shows nothing, so nothing waits for a person.
class SilentPrompts : public TAppPrompts {
 public:
  void ShowMessage(const QString&, const QString&) override {}
  bool AskYesNo(const QString&, const QString&) override { return false; }
  bool AskOkCancel(const QString&, const QString&) override { return false; }
  QString ChooseOpenFile(const QString&) override { return {}; }
  QString ChooseSaveFile(const QString&) override { return {}; }
  TDamagedSaveChoice AskDamagedSave(const QString&) override { return TDamagedSaveChoice::Keep; }
  // Asks for a name, which is refused above: nothing is written.
  TChangedOnDiskChoice AskChangedOnDisk(const QString&) override {
    return TChangedOnDiskChoice::SaveAs;
  }
};

// 3 panels of 80 text pages; the first panel talks to 127.0.0.1:port.
void WriteBigProgram(const QString& path, quint16 port) {
  TZYRPanels doc;
  for (int p = 0; p < 3; ++p) {
    TZYRPanel* panel = doc.NewPanel();
    panel->Name = doc.UniquePanelName();
    panel->LinkType = 2;
    panel->IPAddr = QStringLiteral("127.0.0.1");
    panel->IPPort = port;
    for (int i = 0; i < 80; ++i) {
      auto* text = static_cast<TZYRText*>(panel->Units.AddItem(Kinds::Text));
      text->Lines = QStringList{QStringLiteral("Page %1 of panel %2").arg(i + 1).arg(p + 1)};
    }
  }
  SaveProgramFile(path, doc);
}

class PaintProbe : public QObject {
 public:
  bool painted = false;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted = true;
    return false;
  }
};

// The real program: from starting the process until the start-up step connects to the first
// panel (a listener that accepts and never answers). The step begins 200 ms after the window
// is shown, so the figure is the time to the shown and painted window plus those 200 ms.
// The argument is the window's language (LUMIVOX_LANG): 0 the source texts with no translator,
// 1 English, 2 中文 with Qt's own translations.
void BM_ProcessStartToStartupStep(benchmark::State& state) {
  const char* const languages[] = {"source", "en", "zh"};
  const char* const language = languages[state.range(0)];
  state.SetLabel(language);
  QTemporaryDir home;
  QTcpServer silent;
  silent.listen(QHostAddress::LocalHost, 0);
  WriteBigProgram(home.filePath("show.zyr"), silent.serverPort());
  {
    QSettings ini(home.filePath("Tiv305.ini"), QSettings::IniFormat);
    ini.setValue("APP/LastFile", home.filePath("show.zyr"));
  }
  for (auto _ : state) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LUMIVOX_HOME", home.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("LUMIVOX_LANG", language);
    process.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    process.start(QStringLiteral(LUMIVOX_BIN_DIR "/lumivox"), {});
    while (!silent.hasPendingConnections() && clock.elapsed() < 10000) {
      silent.waitForNewConnection(5);
    }
    const double seconds = clock.nsecsElapsed() / 1e9;
    delete silent.nextPendingConnection();
    process.kill();
    process.waitForFinished(5000);
    state.SetIterationTime(seconds);
  }
}
BENCHMARK(BM_ProcessStartToStartupStep)
    ->DenseRange(0, 2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// Inside one process: creating the window (reading the settings, loading the program file,
// building the tree) and showing it until its first paint. The argument is the language, as
// above; its translators are loaded once, before the first window, as the program does.
void BM_WindowCreationToFirstPaint(benchmark::State& state) {
  const TLanguage languages[] = {TLanguage::Source, TLanguage::English, TLanguage::Chinese};
  TLanguageInstaller language;
  language.Install(languages[state.range(0)]);
  state.SetLabel(LanguageCode(languages[state.range(0)]).toStdString());
  QTemporaryDir home;
  SetAppHomeDir(home.path());
  SilentPrompts prompts;
  SetAppPrompts(&prompts);
  WriteBigProgram(home.filePath("show.zyr"), 1);
  {
    QSettings ini(home.filePath("Tiv305.ini"), QSettings::IniFormat);
    ini.setValue("APP/LastFile", home.filePath("show.zyr"));
  }
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    TMainForm form;
    PaintProbe probe;
    form.installEventFilter(&probe);
    form.show();
    while (!probe.painted) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    form.StartupTimer().stop();
    form.removeEventFilter(&probe);
  }
  SetAppPrompts(nullptr);
  SetAppHomeDir(QString());
}
BENCHMARK(BM_WindowCreationToFirstPaint)
    ->DenseRange(0, 2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_BuildProgramTree(benchmark::State& state) {
  QTemporaryDir home;
  SetAppHomeDir(home.path());
  SilentPrompts prompts;
  SetAppPrompts(&prompts);
  WriteBigProgram(home.filePath("BiosTiv305.zyr"), 1);
  TMainForm form;
  for (auto _ : state) form.BuildProgramTree();
  SetAppPrompts(nullptr);
  SetAppHomeDir(QString());
}
BENCHMARK(BM_BuildProgramTree)->Unit(benchmark::kMillisecond);

// One page of a 512 x 256 panel drawn into its zone and the surface painted at zoom 2x.
void BM_PreviewRedraw(benchmark::State& state) {
  TZYRPanel panel;
  panel.HWParam.Bytes[0] = 64;
  panel.HWParam.Bytes[1] = 32;
  panel.Partition.Clear();
  panel.Partition.Add(0, 0, 512, 256);
  TZYRText item;
  QImage bitmap(512 * 3, 256, QImage::Format_RGB32);
  for (int y = 0; y < bitmap.height(); ++y) {
    for (int x = 0; x < bitmap.width(); ++x)
      bitmap.setPixel(x, y, qRgb(x & 0xFF, y, (x ^ y) & 0xFF));
  }
  TPreviewFrame preview;
  preview.ShowPage(&bitmap, &item, &panel);
  preview.ZoomBox()->setCurrentIndex(preview.ZoomBox()->findData(2));
  preview.Surface()->resize(1024, 512);
  // The surface paints into an image of the window's size, as the screen would get it.
  QImage screen(1024, 512, QImage::Format_RGB32);
  int page = 1;
  for (auto _ : state) {
    page = page % 3 + 1;
    preview.DrawPage(page);
    preview.Surface()->render(&screen);
  }
}
BENCHMARK(BM_PreviewRedraw)->Unit(benchmark::kMillisecond);

}  // namespace
