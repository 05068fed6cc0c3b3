// A window host for page-editor tests: a real panel preview and renderer, one panel whose
// size, colours and zone the test chooses, and counters of what the editor asked the window
// to do. Editors under test are created on this host instead of a whole main window.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>

#include "app/preview_frame.h"
#include "app/window_host.h"
#include "app_test_helpers.h"
#include "model/document.h"
#include "render/rtf_decode.h"

class TEditorTestHost : public TWindowHost {
 public:
  TEditorTestHost();
  ~TEditorTestHost() override;

  QWidget* MainWindow() override { return window.get(); }
  TZYRPanels& Document() override { return document; }
  TZYRPanel* CurrentPanel() override { return panel; }
  TPreviewFrame& Preview() override { return *preview; }
  TRTFDecodeUnit& Renderer() override { return renderer; }
  void RunDisabled(const std::function<void()>& work) override { work(); }
  bool SendCurrentPage(bool insert) override;
  bool DeleteCurrentPage() override;
  void SendZoneLayout(TZYRPanel&) override {}
  void RefreshView() override {}
  void DetachEditor() override {}
  void ShowFreeSpace() override { ++freeSpaceShown; }
  void RefreshNodeCaption() override { ++captionsRefreshed; }
  void RefreshZonePreviews() override {}
  void CheckAudioSupport(const QString&) override {}
  void ShowStatusNote(const QString& text) override { statusNotes << text; }

  // Sets the panel to width x height pixels in `colourMode` with one zone (or the given zone).
  void SetPanel(int width, int height, int colourMode = 1);
  void SetZone(int left, int top, int right, int bottom);
  // Adds a page of `kind` to the panel and makes it the current page.
  TZYRSendMsg* AddPage(uint16_t kind);

  std::unique_ptr<QWidget> window;
  TPreviewFrame* preview = nullptr;
  TRTFDecodeUnit renderer;
  TZYRPanels document;
  TZYRPanel* panel = nullptr;
  TZYRSendMsg* page = nullptr;
  int sends = 0;
  int inserts = 0;
  int stops = 0;
  int freeSpaceShown = 0;
  int captionsRefreshed = 0;
  QStringList statusNotes;
};

// Runs the event loop until `done` holds or `ms` milliseconds have passed; returns `done()`.
bool WaitFor(const std::function<bool()>& done, int ms = 3000);
// Number of pixels that are not black.
int LitPixels(const QImage& image);
// The screen the preview shows now, cut out of the preview surface (one pixel per LED).
QImage PreviewZone(TEditorTestHost& host, const QRect& zone);

class EditorTest : public AppTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::unique_ptr<TEditorTestHost> host;
};
