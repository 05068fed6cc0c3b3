// The controller side of the window: the controller property page (page area 7) with its
// hardware, brightness and zone-setup commands, the zone page (page area 9), and the modal
// discovery and power dialogs. The main form creates them through ControllerParts() and knows
// them only through these interfaces.
#pragma once

#include <QWidget>
#include <functional>

class TWindowHost;
class TZYRPanel;

// Page area 7, "Device Property".
class TDevicePage : public QWidget {
  Q_OBJECT

 public:
  explicit TDevicePage(TWindowHost& host, QWidget* parent = nullptr)
      : QWidget(parent), Host(host) {}
  // Shows `panel` (null: none); the page keeps it until the next call.
  virtual void ShowPanel(TZYRPanel* panel) = 0;
  // The menu commands "Hardware", "Brightness" and "Zone Setup" for the shown panel.
  virtual void HardwareCommand() = 0;
  virtual void BrightnessCommand() = 0;
  virtual void ZoneSetupCommand() = 0;

 protected:
  TWindowHost& Host;
};

// Page area 9, the zone page.
class TZonePage : public QWidget {
  Q_OBJECT

 public:
  explicit TZonePage(TWindowHost& host, QWidget* parent = nullptr) : QWidget(parent), Host(host) {}
  // Shows zone `zoneIndex` (from 0) of `panel`.
  virtual void ShowZone(TZYRPanel* panel, int zoneIndex) = 0;

 protected:
  TWindowHost& Host;
};

// The one place the window gets these from; tests replace single members.
struct TControllerParts {
  std::function<TDevicePage*(TWindowHost& host)> createDevicePage;
  std::function<TZonePage*(TWindowHost& host)> createZonePage;
  // The discovery dialog, modal, for `panel` ("Search" and the start-up step).
  std::function<void(TWindowHost& host, TZYRPanel& panel)> openSearchDialog;
  // The power schedule dialog, modal, for `panel` ("Power").
  std::function<void(TWindowHost& host, TZYRPanel& panel)> openPowerDialog;
};

// What the window uses; dialog_registry.cpp fills it in.
TControllerParts ControllerParts();
