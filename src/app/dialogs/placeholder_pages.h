// Stand-ins for the controller property page and the zone page until their real forms exist:
// they show what the window knows about the panel or zone and offer no commands.
#pragma once

#include "app/dialogs/controller_parts.h"

class QLabel;
class QPushButton;

class TPlaceholderDevicePage : public TDevicePage {
  Q_OBJECT

 public:
  explicit TPlaceholderDevicePage(TWindowHost& host, QWidget* parent = nullptr);
  void ShowPanel(TZYRPanel* panel) override;
  void HardwareCommand() override {}
  void BrightnessCommand() override {}
  void ZoneSetupCommand() override {}
  TZYRPanel* Panel() const { return panel_; }

 private:
  TZYRPanel* panel_ = nullptr;
  QLabel* info_;
};

class TPlaceholderZonePage : public TZonePage {
  Q_OBJECT

 public:
  explicit TPlaceholderZonePage(TWindowHost& host, QWidget* parent = nullptr);
  void ShowZone(TZYRPanel* panel, int zoneIndex) override;

 private:
  QLabel* info_;
};
