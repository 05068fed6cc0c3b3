// TVirtualSignWindow: the sign as a simulated controller holds it. LEDs are round dots on black at
// a chosen zoom; each zone plays its pages in order for their stay times; beside it the list of
// pages the card holds (those on show marked) and the count of frames received.
#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <vector>

#include "sim/sign_player.h"
#include "sim/sign_tracker.h"

class QLabel;
class QListWidget;
class QLayout;
class QScrollArea;
class QSpinBox;

// The dots, drawn as one prepared image.
class TSignCanvas : public QWidget {
  Q_OBJECT

 public:
  explicit TSignCanvas(QWidget* parent = nullptr);
  void SetImage(QImage image);
  const QImage& Image() const { return image_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage image_;
};

class TVirtualSignWindow : public QWidget {
  Q_OBJECT

 public:
  // `clock` (milliseconds, steady) drives the stay times; empty: the system's steady clock.
  explicit TVirtualSignWindow(sim::TSignTracker& tracker, int zoom = 4,
                              sim::TSignPlayer::TClock clock = {}, QWidget* parent = nullptr);

  void SetZoom(int zoom);
  int Zoom() const;
  // Indexes into the tracker's view of the pages on show, one per zone that has pages.
  const std::vector<int>& ShownPages() const { return shown_; }
  // The panel as shown now, one pixel per LED.
  const QImage& PanelImage() const { return panel_; }
  TSignCanvas* Canvas() const { return canvas_; }
  QListWidget* PageList() const { return pageList_; }
  QLabel* FramesLabel() const { return framesLabel_; }
  // Moves each zone on to the page its stay times call for (the timer calls it too).
  void Tick();

  static QString ControllerFontNote();

 private:
  void onSignChanged();
  void onFramesReceived(int frames);
  void redraw();
  void fillPageList();
  void markShownPages();
  void scheduleTick();
  // Sizes the window to show the whole sign (within the screen) when its size has changed.
  void fitToSign();

  sim::TSignTracker& tracker_;
  sim::TSignPlayer player_;
  std::vector<int> shown_;
  int generation_ = -1;
  QImage panel_;
  int zoom_ = 4;
  QSize fittedTo_;
  TSignCanvas* canvas_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QLabel* infoLabel_ = nullptr;
  QLabel* framesLabel_ = nullptr;
  QListWidget* pageList_ = nullptr;
  QSpinBox* zoomBox_ = nullptr;
  QLayout* side_ = nullptr;
  QTimer tickTimer_;
  QTimer clockTimer_;
};
