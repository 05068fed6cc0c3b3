// The page editors at work: a keystroke in a rich-text page of 1000 characters until the
// preview shows the new screens (the change timer's own 300 ms wait left out), and a GIF of
// 200 frames of 256 x 128 made into a page, as the GIF editor does when a file is chosen.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>
#include <memory>

#include "app/editors/gif_frame.h"
#include "app/editors/rtf_frame.h"
#include "app/preview_frame.h"
#include "app/window_host.h"
#include "gif_bench_data.h"
#include "model/document.h"
#include "model/picture_items.h"
#include "model/public_items.h"
#include "render/gif_frames.h"
#include "render/rtf_decode.h"
#include "render/rtf_io.h"

namespace {

class TBenchHost : public TWindowHost {
 public:
  TBenchHost(int width, int height) {
    window.resize(1000, 700);
    preview = new TPreviewFrame(&window);
    new QVBoxLayout(&window);
    window.layout()->addWidget(preview);
    panel = document.NewPanel();
    panel->HWParam.Bytes[0] = static_cast<uint8_t>(width / 8);
    panel->HWParam.Bytes[1] = static_cast<uint8_t>(height / 8);
    panel->HWParam.Bytes[2] = 2;
    panel->Partition.Clear();
    panel->Partition.Add(0, 0, width, height);
    panel->Partition.SetLayoutType(0);
  }
  QWidget* MainWindow() override { return &window; }
  TZYRPanels& Document() override { return document; }
  TZYRPanel* CurrentPanel() override { return panel; }
  TPreviewFrame& Preview() override { return *preview; }
  TRTFDecodeUnit& Renderer() override { return renderer; }
  void RunDisabled(const std::function<void()>& work) override { work(); }
  bool SendCurrentPage(bool) override { return true; }
  bool DeleteCurrentPage() override { return true; }
  void SendZoneLayout(TZYRPanel&) override {}
  void RefreshView() override {}
  void DetachEditor() override {}
  void ShowFreeSpace() override {}
  void RefreshNodeCaption() override {}
  void RefreshZonePreviews() override {}
  void CheckAudioSupport(const QString&) override {}
  void ShowStatusNote(const QString&) override {}

  QWidget window;
  TPreviewFrame* preview = nullptr;
  TRTFDecodeUnit renderer;
  TZYRPanels document;
  TZYRPanel* panel = nullptr;
};

void Key(QWidget* target, int key, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(target, &press);
  QCoreApplication::sendEvent(target, &release);
}

// Keystroke, the size check, the commit (RTF stored, font fitted, laid out, encoded) and the
// preview drawn. The document has 1000 characters in 10 lines on a 128 x 32 panel.
void BM_RichTextKeystrokeToPreview(benchmark::State& state) {
  TBenchHost host(128, 32);
  host.window.show();
  auto* page = static_cast<TZYRRtf*>(host.panel->Units.AddItem(Kinds::Rtf));
  page->Direction = static_cast<uint8_t>(state.range(0));
  QTextDocument doc;
  QTextCursor cursor(&doc);
  QTextCharFormat format;
  format.setForeground(QColor(Qt::red));
  format.setFontPointSize(12);
  for (int line = 0; line < 10; ++line) {
    if (line > 0) cursor.insertBlock();
    cursor.insertText(QString(99, QChar(u'a' + line)), format);
  }
  page->Document = WriteRtf(doc);
  TRTFFrame frame(host);
  frame.LoadPage(page, host.panel);
  frame.Edit()->moveCursor(QTextCursor::End);
  for (auto _ : state) {
    Key(frame.Edit(), Qt::Key_X, QStringLiteral("x"));
    frame.Commit();
    host.preview->Surface()->repaint();
    state.PauseTiming();
    Key(frame.Edit(), Qt::Key_Backspace, QString());
    state.ResumeTiming();
  }
  state.counters["pages"] = page->PageListCount();
  state.counters["chars"] = frame.Edit()->document()->characterCount() - 1;
}
BENCHMARK(BM_RichTextKeystrokeToPreview)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// LoadGifPages: decode, composite, stretch, reduce and encode every frame as one page.
void BM_GifPageFrom200Frames(benchmark::State& state) {
  TBenchHost host(256, 128);
  auto* page = static_cast<TZYRGif*>(host.panel->Units.AddItem(Kinds::Gif));
  page->AttachToZone(Kinds::Gif, host.panel, 0, 0, 256, 128);
  const QByteArray gif = gif_bench::MakeMovingBarGif(256, 128, 200);
  for (auto _ : state) benchmark::DoNotOptimize(LoadGifPages(*page, gif));
  state.counters["pages"] = page->EncodedPageCount();
  state.counters["gif_kB"] = gif.size() / 1024.0;
}
BENCHMARK(BM_GifPageFrom200Frames)->Unit(benchmark::kMillisecond);

// The editor's whole "Load（*.gif）" path: the file read, the pages, the animation started and
// the preview refreshed.
void BM_GifEditorLoads200Frames(benchmark::State& state) {
  TBenchHost host(256, 128);
  auto* page = static_cast<TZYRGif*>(host.panel->Units.AddItem(Kinds::Gif));
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("bar.gif"));
  {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(gif_bench::MakeMovingBarGif(256, 128, 200));
  }
  TGifFrame frame(host);
  frame.LoadPage(page, host.panel);
  for (auto _ : state) benchmark::DoNotOptimize(frame.LoadGifFile(path));
  state.counters["pages"] = page->EncodedPageCount();
}
BENCHMARK(BM_GifEditorLoads200Frames)->Unit(benchmark::kMillisecond);

}  // namespace
