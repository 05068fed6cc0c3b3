// TSndProgressForm: the small window that shows how far a send-all has come.
#pragma once

#include <QDialog>

class QProgressBar;

class TSndProgressForm : public QDialog {
  Q_OBJECT

 public:
  explicit TSndProgressForm(QWidget* parent = nullptr);
  QProgressBar* Bar() const { return bar_; }
  void SetProgress(int percent);

 private:
  QProgressBar* bar_;
};
