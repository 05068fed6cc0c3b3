// TPanelMoreForm, "Hardware Setup": edits a working copy of a panel's hardware parameters (size,
// colours, polarities, scan type, and with the full access code the red/green exchange and
// mirror settings), reads them from the controller and writes them, then lays the zones out
// again for the new size.
#pragma once

#include <QDialog>

#include "model/hw_param.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TWindowHost;
class TZYRPanel;

class TPanelMoreForm : public QDialog {
  Q_OBJECT

 public:
  explicit TPanelMoreForm(TWindowHost& host, QWidget* parent = nullptr);

  // Fills the controls from the panel and takes the working copy.
  void SetPanel(TZYRPanel& panel, bool advanced);

  // "Send": sends the edited hardware parameters to the card, which then clears its pages.
  void TntButton2Click();
  // "Read": reads the card's hardware parameters into the dialog.
  void TntButton3Click();
  // A scan radio button: picks that scan mode and lists its variants.
  void RadioButton1Click(int mode);
  // The variant list: picks that scan variant and shows its wiring picture.
  void TntComboBox9Change(int index);

  const THWParam& WorkingCopy() const { return work_; }
  bool Advanced() const { return advanced_; }
  QString PictureName() const { return pictureName_; }
  QSpinBox* WidthEdit() const { return width_; }
  QSpinBox* HeightEdit() const { return height_; }
  QComboBox* ColorBox() const { return color_; }
  QComboBox* DataPolaBox() const { return dataPola_; }
  QComboBox* OePolaBox() const { return oePola_; }
  QComboBox* RgExchBox() const { return rgExch_; }
  QComboBox* MirrorBox() const { return mirror_; }
  QComboBox* RamBox() const { return ram_; }
  QComboBox* VariantBox() const { return variant_; }
  QLineEdit* NewIdEdit() const { return newId_; }
  QRadioButton* ScanButton(int index) const;  // 0 "1/16", 1 "1/8", 2 "1/4", 3 "1/2", 4 "Static"
  QGroupBox* ScanGroup() const { return scanGroup_; }
  QLabel* Picture() const { return picture_; }
  QPushButton* SendButton() const { return send_; }
  QPushButton* ReadButton() const { return read_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void noteRoundedSize(const TZYRPanel& panel);
  void fill(const TZYRPanel& panel);
  void fillScan();
  void showPicture();
  void applyAdvanced();
  void setEditingEnabled(bool enabled);

  TWindowHost& Host;
  TZYRPanel* panel_ = nullptr;
  THWParam work_;
  bool advanced_ = false;
  bool filling_ = false;
  QString pictureName_;
  QSpinBox* width_;
  QSpinBox* height_;
  QComboBox* color_;
  QComboBox* dataPola_;
  QComboBox* oePola_;
  QComboBox* rgExch_;
  QComboBox* mirror_;
  QComboBox* ram_;
  QLabel* rgExchLabel_;
  QLabel* mirrorLabel_;
  QLabel* ramLabel_;
  QLineEdit* newId_;
  QGroupBox* scanTypeBox_;
  QButtonGroup* scanButtons_;
  QGroupBox* scanGroup_;
  QComboBox* variant_;
  QLabel* picture_;
  QPushButton* send_;
  QPushButton* read_;
  QPushButton* close_;
};
