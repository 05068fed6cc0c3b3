#include "app/editors/create_table_dlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
QSpinBox* numberBox(QWidget* parent, int low, int high, int value) {
  auto* box = new QSpinBox(parent);
  box->setRange(low, high);
  box->setValue(value);
  // A typed non-number falls back to the box's value, shown selected.
  box->setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
  return box;
}
}  // namespace

TCreateTableDlg::TCreateTableDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("New Table"));
  row_ = numberBox(this, 1, 100, 2);
  col_ = numberBox(this, 1, 100, 2);
  frame_ = numberBox(this, 1, 10, 1);
  // Shown as the dialog always has; the table takes its size from its cells.
  sheetWidth_ = numberBox(this, 10, 3000, 100);
  sheetHeight_ = numberBox(this, 10, 3000, 100);
  sheetWidth_->setEnabled(false);
  sheetHeight_->setEnabled(false);
  colour_ = new QComboBox(this);
  colour_->addItems({QStringLiteral("Red"), QStringLiteral("Green"), QStringLiteral("Yellow")});
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Row"), row_);
  form->addRow(QStringLiteral("Col"), col_);
  form->addRow(QStringLiteral("Frame"), frame_);
  form->addRow(QStringLiteral("Color"), colour_);
  form->addRow(QStringLiteral("SheetWidth"), sheetWidth_);
  form->addRow(QStringLiteral("SheetHeigth"), sheetHeight_);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("Enter"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

void TCreateTableDlg::SetChoice(const TNewTable& choice) {
  row_->setValue(choice.Rows);
  col_->setValue(choice.Cols);
  frame_->setValue(choice.Frame);
  colour_->setCurrentIndex(choice.Colour);
}

TNewTable TCreateTableDlg::Choice() const {
  return {row_->value(), col_->value(), frame_->value(), colour_->currentIndex()};
}
