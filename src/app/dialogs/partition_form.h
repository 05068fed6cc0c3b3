// TPartitionForm, "Zone Setup": the zone layout editor. The operator picks one of nine zone
// templates, sizes its zones in steps of 16 LEDs with up-down fields or by dragging the lines
// between zones on a full-scale drawing of the panel, and sends the layout. TZoneDrawing is that
// drawing. The sizes and rules live in TZoneLayoutModel; this form only shows and edits them.
#pragma once

#include <QDialog>
#include <array>

#include "model/zone_layout.h"

class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QStackedWidget;
class TWindowHost;
class TZYRPanel;

// One template's zones at one screen pixel per LED, each labelled with its size; the lines
// between zones can be dragged.
class TZoneDrawing : public QWidget {
  Q_OBJECT

 public:
  TZoneDrawing(TZoneLayoutModel& model, int type, QWidget* parent = nullptr);
  // Takes the model's panel size.
  void UpdateSize();
  QSize sizeHint() const override;
  // The splitter under `pos` (within a few pixels of its line), or -1.
  int SplitterAt(const QPoint& pos) const;

 signals:
  // A drag moved a splitter (the model holds the new sizes).
  void splitterMoved();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  TZoneLayoutModel& model_;
  int type_;
  int dragging_ = -1;
};

class TPartitionForm : public QDialog {
  Q_OBJECT

 public:
  explicit TPartitionForm(TWindowHost& host, QWidget* parent = nullptr);

  // Takes the panel (not owned): size, usable templates, start sizes, its current layout.
  void LoadPanel(TZYRPanel& panel);
  // Puts the selected template into the panel and sends it; the form need not be shown.
  void ApplyLayout();
  // Loads `panel` into an editor that is never shown and applies its current layout (after
  // the panel's size changed).
  static void ApplyLayout(TWindowHost& host, TZYRPanel& panel);

  // "Send": applies the edited layout to the panel, sends it and closes.
  void BitBtn1Click();
  // "Cancel": closes and leaves the panel as it was.
  void BitBtn2Click();
  // The template list: shows the chosen template's zones for editing.
  void RadioGroup1Click(int type);

  QRadioButton* TemplateButton(int type) const { return templateButtons_[type]; }
  QWidget* TemplateList() const { return templateBox_; }
  QStackedWidget* Pages() const { return pages_; }
  QSpinBox* Field(int type, int field) const { return fields_[type][field]; }
  TZoneDrawing* Drawing(int type) const { return drawings_[type]; }
  QLabel* UnusableText(int type) const { return unusable_[type]; }
  QPushButton* SendButton() const { return sendButton_; }

 private:
  QWidget* createPage(int type);
  // Shows the model's values in every field and drawing of `type`.
  void showValues(int type);
  void fieldChanged(int type, int field, int value);

  TWindowHost& Host;
  TZYRPanel* panel_ = nullptr;
  TZoneLayoutModel model_;
  bool filling_ = false;
  QWidget* templateBox_ = nullptr;
  QButtonGroup* templateGroup_ = nullptr;
  std::array<QRadioButton*, TZoneLayoutModel::kTemplates> templateButtons_{};
  QStackedWidget* pages_ = nullptr;
  std::array<std::array<QSpinBox*, TZoneLayoutModel::kMaxFields>, TZoneLayoutModel::kTemplates>
      fields_{};
  std::array<TZoneDrawing*, TZoneLayoutModel::kTemplates> drawings_{};
  std::array<QScrollArea*, TZoneLayoutModel::kTemplates> scrolls_{};
  std::array<QWidget*, TZoneLayoutModel::kTemplates> editors_{};
  std::array<QLabel*, TZoneLayoutModel::kTemplates> unusable_{};
  QPushButton* sendButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
};
