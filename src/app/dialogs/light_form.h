// TLightForm, "Brightness Setup": reads a controller's brightness (0 to 15) and sets it.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QSlider;
class TZYRPanel;

class TLightForm : public QDialog {
  Q_OBJECT

 public:
  explicit TLightForm(QWidget* parent = nullptr);
  // Remembers the panel and reads its brightness without telling the outcome.
  void SetPanel(TZYRPanel& panel);

  // "Read Current Brightness": reads the card's brightness into the track bar.
  void TntButton1Click() { readBrightness(true); }
  // "Send": sends the track bar's brightness to the card.
  void TntButton2Click();
  // The track bar moved: shows the brightness it stands at.
  void TrackBar1Change(int position);

  QSlider* TrackBar() const { return trackBar_; }
  QLabel* Label() const { return label_; }
  QPushButton* ReadButton() const { return read_; }
  QPushButton* SendButton() const { return send_; }

 private:
  void readBrightness(bool tell);
  void setButtonsEnabled(bool enabled);

  TZYRPanel* panel_ = nullptr;
  QSlider* trackBar_;
  QLabel* label_;
  QPushButton* read_;
  QPushButton* send_;
  QPushButton* close_;
};
