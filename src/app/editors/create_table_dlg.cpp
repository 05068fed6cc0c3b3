/*
 * Asks for the rows, columns, border width and border colour of a new table. SetChoice fills the
 * boxes before the dialog runs, and Choice reads them back in TNewTable's field order. The two
 * sheet size boxes stay disabled and are never read.
 */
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
  setWindowTitle(tr("New Table"));
  // Rows and columns range 1 to 100 and start at 2; border width ranges 1 to 10 and starts at 1.
  row_ = numberBox(this, 1, 100, 2);
  col_ = numberBox(this, 1, 100, 2);
  frame_ = numberBox(this, 1, 10, 1);
  // Shown as the dialog always has; the table takes its size from its cells.
  sheetWidth_ = numberBox(this, 10, 3000, 100);
  sheetHeight_ = numberBox(this, 10, 3000, 100);
  sheetWidth_->setEnabled(false);
  sheetHeight_->setEnabled(false);
  colour_ = new QComboBox(this);
  colour_->addItems({tr("Red"), tr("Green"), tr("Yellow")});
  auto* form = new QFormLayout;
  form->addRow(tr("Row"), row_);
  form->addRow(tr("Col"), col_);
  form->addRow(tr("Frame"), frame_);
  form->addRow(tr("Color"), colour_);
  form->addRow(tr("SheetWidth"), sheetWidth_);
  form->addRow(tr("SheetHeigth"), sheetHeight_);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(tr("Enter"), QDialogButtonBox::AcceptRole);
  buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

void TCreateTableDlg::SetChoice(const TNewTable& choice) {
  // QSpinBox::setValue clamps to the range, so 0 rows shows 1 and a border of 15 shows 10.
  row_->setValue(choice.Rows);
  col_->setValue(choice.Cols);
  frame_->setValue(choice.Frame);
  colour_->setCurrentIndex(choice.Colour);
}

TNewTable TCreateTableDlg::Choice() const {
  // Colour is -1 when no entry is current.
  return {row_->value(), col_->value(), frame_->value(), colour_->currentIndex()};
}
