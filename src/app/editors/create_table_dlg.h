// TCreateTableDlg: the "New Table" dialog of the rich-text toolbar: rows, columns, border width
// and border colour of the table to insert at the caret.
#pragma once

#include <QDialog>

class QComboBox;
class QSpinBox;

struct TNewTable {
  int Rows = 2;
  int Cols = 2;
  int Frame = 1;   // border width, 1..10
  int Colour = 0;  // 0 red, 1 green, 2 yellow
};

class TCreateTableDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TCreateTableDlg(QWidget* parent = nullptr);

  void SetChoice(const TNewTable& choice);
  TNewTable Choice() const;

  QSpinBox* RowBox() const { return row_; }
  QSpinBox* ColBox() const { return col_; }
  QSpinBox* FrameBox() const { return frame_; }
  QComboBox* ColourBox() const { return colour_; }

 private:
  QSpinBox* row_;
  QSpinBox* col_;
  QSpinBox* frame_;
  QSpinBox* sheetWidth_;
  QSpinBox* sheetHeight_;
  QComboBox* colour_;
};
