#include "editor_test_helpers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QVBoxLayout>

#include "model/date_time.h"

TEditorTestHost::TEditorTestHost() {
  window = std::make_unique<QWidget>();
  // The preview is parented to `window`, so the unique_ptr that owns the window also deletes the
  // preview.
  preview = new TPreviewFrame(window.get());
  auto* layout = new QVBoxLayout(window.get());
  layout->addWidget(preview);
  panel = document.NewPanel();
  panel->Name = QStringLiteral("PANEL1");
  SetPanel(64, 32, 1);
}

TEditorTestHost::~TEditorTestHost() = default;

bool TEditorTestHost::SendCurrentPage(bool insert) {
  // Inserts and plain sends are counted apart and both report success, so editors never see a
  // failed send.
  ++(insert ? inserts : sends);
  return true;
}

bool TEditorTestHost::DeleteCurrentPage() {
  ++stops;
  return true;
}

void TEditorTestHost::SetPanel(int width, int height, int colourMode) {
  // The panel keeps its size in units of 8 pixels: 64 x 32 becomes 8 and 4, and a width such as 70
  // would also become 8.
  panel->HWParam.Bytes[0] = static_cast<uint8_t>(width / 8);
  panel->HWParam.Bytes[1] = static_cast<uint8_t>(height / 8);
  panel->HWParam.Bytes[2] = static_cast<uint8_t>(colourMode);
  SetZone(0, 0, width, height);
}

void TEditorTestHost::SetZone(int left, int top, int right, int bottom) {
  panel->Partition.Clear();
  panel->Partition.SetLayoutType(0);
  panel->Partition.Add(left, top, right, bottom);
}

TZYRSendMsg* TEditorTestHost::AddPage(uint16_t kind) {
  page = panel->Units.AddItem(kind);
  return page;
}

bool WaitFor(const std::function<bool()>& done, int ms) {
  QElapsedTimer clock;
  clock.start();
  // The loop polls instead of blocking: it handles events for up to 20 ms, then sleeps 5 ms, until
  // the condition holds or `ms` has passed.
  while (!done() && clock.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
  return done();
}

int LitPixels(const QImage& image) {
  int lit = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) != 0) ++lit;
  return lit;
}

QImage PreviewZone(TEditorTestHost& host, const QRect& zone) {
  return host.preview->Surface()->Picture().copy(zone);
}

void EditorTest::SetUp() {
  AppTest::SetUp();
  host = std::make_unique<TEditorTestHost>();
}

void EditorTest::TearDown() {
  // The host and its widgets are destroyed before the clock is reset and the base teardown runs.
  host.reset();
  SetClock({});
  AppTest::TearDown();
}
