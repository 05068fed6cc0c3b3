// TPreviewFrame: the panel of the selected page at one square per LED: the panel black, its
// other zones as grey blocks, one screen of the page in its own zone, a page selector and the
// page total. The zoom scales the same pixels without smoothing (1x..8x, or fit to the space).
#pragma once

#include <QImage>
#include <QWidget>

#include "model/document.h"

class QComboBox;
class QLabel;
class QSpinBox;
class TZYRSendMsg;

// The drawing surface: a panel-sized picture painted at the chosen zoom.
class TPreviewSurface : public QWidget {
  Q_OBJECT

 public:
  explicit TPreviewSurface(QWidget* parent = nullptr);

  QImage& Picture() { return picture_; }
  const QImage& Picture() const { return picture_; }
  void SetPanelSize(int width, int height);
  // 0 = fit the available space (whole multiples when there is room), 1..8 = fixed.
  void SetZoom(int zoom);
  int Zoom() const { return zoom_; }
  // The scale the picture is painted at now.
  int EffectiveScale() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  // After each repaint (the frame redraws a pending page then).
  void repainted();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;
  int zoom_ = 0;
};

class TPreviewFrame : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kMaxPages = 30;
  static constexpr int kGreyBase = 64;
  static constexpr int kGreyStep = 32;

  explicit TPreviewFrame(QWidget* parent = nullptr);

  // `bitmap`, `item` and `panel` stay owned by the caller and must outlive the showing (until
  // ClearPreview or the next ShowPage).
  void ShowPage(QImage* bitmap, TZYRSendMsg* item, TZYRPanel* panel);
  void RefreshPages();
  void ClearPreview();
  void HighlightZone(int zoneIndex);
  // Draws page `pageNumber` (1-based) into its zone.
  void DrawPage(int pageNumber);

  bool Showing() const { return bitmap_ != nullptr && item_ != nullptr; }
  int PageCount() const { return pageCount_; }
  TZYRSendMsg* Item() const { return item_; }
  TZYRPanel* Panel() const { return panel_; }
  // The grey of zone i.
  static QRgb ZoneGrey(int zoneIndex);

  TPreviewSurface* Surface() const { return surface_; }
  QSpinBox* PageSelector() const { return pageBox_; }
  QLabel* TotalLabel() const { return total_; }
  QComboBox* ZoomBox() const { return zoomBox_; }

 private:
  int countPages() const;
  QRect zoneRect(int zoneIndex) const;
  void onSurfaceRepainted();
  void onPageSelected(int page);

  QImage* bitmap_ = nullptr;
  TZYRSendMsg* item_ = nullptr;
  TZYRPanel* panel_ = nullptr;
  int zoneIndex_ = 0;
  TZoneRect zone_;
  int pageCount_ = 0;
  bool redrawPending_ = false;

  TPreviewSurface* surface_;
  QSpinBox* pageBox_;
  QLabel* total_;
  QComboBox* zoomBox_;
};
