// TDevicePropertyFrame, page 7 of the page area: the selected panel's controller type and the
// commands that change the controller's own settings ("Hardware", behind an access code;
// "Brightness"; "Zone Setup").
#pragma once

#include <functional>

#include "app/dialogs/controller_parts.h"

class QLabel;
class QPushButton;
class TLinkEditor;

class TDevicePropertyFrame : public TDevicePage {
  Q_OBJECT

 public:
  explicit TDevicePropertyFrame(TWindowHost& host, QWidget* parent = nullptr);

  void ShowPanel(TZYRPanel* panel) override;
  void HardwareCommand() override { TntBitBtn1Click(); }
  void BrightnessCommand() override { TntBitBtn2Click(); }
  void ZoneSetupCommand() override { TntBitBtn8Click(); }

  // "Hardware": asks the access code, reads the card, then opens the hardware dialog.
  void TntBitBtn1Click();
  // "Brightness": opens the brightness dialog for the panel.
  void TntBitBtn2Click();
  // "Zone Setup": reads the card's zones (telling when it cannot), then opens the zone editor.
  void TntBitBtn8Click();

  TZYRPanel* Panel() const { return panel_; }
  QPushButton* Caption() const { return caption_; }
  QPushButton* BrightnessButton() const { return brightness_; }
  QPushButton* ZoneSetupButton() const { return zoneSetup_; }
  TLinkEditor* LinkEditor() const { return link_; }

 private:
  void setButtonsEnabled(bool enabled);
  // Runs `work` with the three buttons disabled, enabled again on every path.
  void withButtonsDisabled(const std::function<void()>& work);
  void showInfo();

  TZYRPanel* panel_ = nullptr;
  QPushButton* caption_;
  QLabel* info_;
  QPushButton* hardware_;
  QPushButton* brightness_;
  QPushButton* zoneSetup_;
  TLinkEditor* link_;
};
