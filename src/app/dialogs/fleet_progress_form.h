// TFleetProgressForm: "Send to all panels" under way: one row per sign (waiting, page n of m,
// done, failed with the reason, stopped with what the sign holds) and Cancel, which stops every
// sign after the page it is sending. Escape and the close button leave it in place while the
// send goes on.
#pragma once

#include <QDialog>
#include <QString>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
struct TFleetPanelResult;

class TFleetProgressForm : public QDialog {
  Q_OBJECT

 public:
  explicit TFleetProgressForm(QWidget* parent = nullptr);

  // Adds the row of panel `panel` (1-based), waiting; `pages` is what it is to send.
  void AddSign(int panel, const QString& name, const QString& link, int pages);
  void SetProgress(int panel, int percent);
  void SetFinished(const TFleetPanelResult& result);
  // The text of a sign's state column, as the operator reads it.
  QString StateText(int panel) const;
  QTreeWidget* List() const { return list_; }
  QPushButton* CancelButton() const { return cancel_; }

 signals:
  void cancelRequested();

 protected:
  void reject() override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QTreeWidgetItem* row(int panel) const;

  QTreeWidget* list_;
  QPushButton* cancel_;
};
