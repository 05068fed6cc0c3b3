// TPartitionFrame, the zone page of the main window: a panel's zones at one pixel per LED, the
// selected zone in red, each labelled with its number.
#pragma once

#include <QImage>

#include "app/dialogs/controller_parts.h"

class QLabel;

class TPartitionFrame : public TZonePage {
  Q_OBJECT

 public:
  explicit TPartitionFrame(TWindowHost& host, QWidget* parent = nullptr);
  void ShowZone(TZYRPanel* panel, int zoneIndex) override;

  // The picture of `panel`'s zones with zone `zoneIndex` (from 0) highlighted.
  static QImage DrawZones(const TZYRPanel& panel, int zoneIndex);

  const QImage& Picture() const { return picture_; }
  QLabel* AreaLabel() const { return label_; }
  TZYRPanel* Panel() const { return panel_; }

 private:
  void draw();

  TZYRPanel* panel_ = nullptr;
  int zoneIndex_ = 0;
  QImage picture_;
  QLabel* label_;
  QLabel* image_;
};
