// TSndProgressForm: the small window that shows how far a send-all has come, with Cancel. While
// the send goes on, Escape and the window's close button leave it where it is: Cancel is the one
// way to stop the send, and the send's report closes it.
#pragma once

#include <QDialog>

class QProgressBar;
class QPushButton;

class TSndProgressForm : public QDialog {
  Q_OBJECT

 public:
  explicit TSndProgressForm(QWidget* parent = nullptr);
  QProgressBar* Bar() const { return bar_; }
  QPushButton* CancelButton() const { return cancel_; }
  void SetProgress(int percent);

 signals:
  // Cancel was pressed: the sign is to stop after the page it is sending.
  void cancelRequested();

 protected:
  void reject() override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QProgressBar* bar_;
  QPushButton* cancel_;
};
