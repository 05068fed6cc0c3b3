// TDeviceWellFrame, page 8 of the page area: shown when nothing that can be edited is selected.
#pragma once

#include <QWidget>

class TDeviceWellFrame : public QWidget {
  Q_OBJECT

 public:
  explicit TDeviceWellFrame(QWidget* parent = nullptr);
};
