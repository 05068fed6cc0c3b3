/*
 * Shows one row per sign of a fleet send, each tagged with its 1-based panel number and page count
 * in item data. Progress and results look the row up by that number and rewrite only the state
 * column, and a call for a panel with no row is ignored. The dialog is modeless.
 */
#include "app/dialogs/fleet_progress_form.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "link/fleet_sender.h"

namespace {
constexpr int kPanelRole = Qt::UserRole;
constexpr int kPagesRole = Qt::UserRole + 1;
constexpr int kStateColumn = 2;
}  // namespace

TFleetProgressForm::TFleetProgressForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("FleetProgressForm"));
  setWindowTitle(tr("Send to all panels"));
  setModal(false);
  list_ = new QTreeWidget(this);
  list_->setObjectName(QStringLiteral("SignList"));
  list_->setRootIsDecorated(false);
  list_->setHeaderLabels({tr("Sign"), tr("Link"), tr("State")});
  list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  list_->setMinimumSize(460, 160);
  auto* buttons = new QDialogButtonBox(this);
  cancel_ = buttons->addButton(tr("&Cancel"), QDialogButtonBox::RejectRole);
  cancel_->setObjectName(QStringLiteral("CancelButton"));
  cancel_->setToolTip(
      tr("Stop every sign after the page it is sending; each keeps the whole "
         "pages it has"));
  // Disabling the button first keeps a second click from emitting the signal again.
  connect(cancel_, &QPushButton::clicked, this, [this] {
    cancel_->setEnabled(false);
    emit cancelRequested();
  });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addWidget(buttons);
}

// A linear scan over the top-level rows; if AddSign was called twice for a panel, the first
// matching row wins.
QTreeWidgetItem* TFleetProgressForm::row(int panel) const {
  for (int i = 0; i < list_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = list_->topLevelItem(i);
    if (item->data(0, kPanelRole).toInt() == panel) return item;
  }
  return nullptr;
}

void TFleetProgressForm::AddSign(int panel, const QString& name, const QString& link, int pages) {
  auto* item = new QTreeWidgetItem(list_, {name, link, tr("waiting")});
  item->setData(0, kPanelRole, panel);
  item->setData(0, kPagesRole, pages);
}

void TFleetProgressForm::SetProgress(int panel, int percent) {
  QTreeWidgetItem* item = row(panel);
  if (item == nullptr) return;
  const int pages = item->data(0, kPagesRole).toInt();
  // The percent is turned into the page under way by rounding up: with 4 pages, 30% gives
  // (120+99)/100 = 2, so page 2 of 4; 0% is clamped up to page 1 and 100% gives page 4. A row
  // added with 0 pages just says sending.
  const int page = pages > 0 ? std::clamp((percent * pages + 99) / 100, 1, pages) : 0;
  item->setText(kStateColumn, pages > 0 ? tr("page %1 of %2").arg(page).arg(pages) : tr("sending"));
}

void TFleetProgressForm::SetFinished(const TFleetPanelResult& r) {
  QTreeWidgetItem* item = row(r.panel);
  if (item == nullptr) return;
  QString text;
  if (!r.started) {
    text = tr("not sent");
  } else if (r.cancelled) {
    text = tr("stopped; the sign holds %1 of %2 pages").arg(r.pages).arg(r.total);
  } else if (r.ok) {
    text = tr("done, %1 pages").arg(r.pages);
  } else {
    // A failure shows the summary when there is one, else all messages joined by semicolons, else
    // an empty reason.
    const QString reason = !r.summary.isEmpty()   ? r.summary
                           : r.messages.isEmpty() ? QString()
                                                  : r.messages.join(QStringLiteral("; "));
    text = tr("failed: %1").arg(reason);
  }
  item->setText(kStateColumn, text);
}

QString TFleetProgressForm::StateText(int panel) const {
  const QTreeWidgetItem* item = row(panel);
  return item != nullptr ? item->text(kStateColumn) : QString();
}

void TFleetProgressForm::reject() {
  // Escape: the send goes on and its list stays in view.
}

void TFleetProgressForm::closeEvent(QCloseEvent* event) { event->ignore(); }
