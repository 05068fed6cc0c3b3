#include "app/help_window.h"

#include <QFile>
#include <QKeySequence>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "app/icons.h"

QString ManualText() {
  QFile file(QStringLiteral(":/help/manual.md"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

THelpWindow::THelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("HelpWindow"));
  setWindowTitle(tr("Lumivox manual"));
  setWindowIcon(StandardIcon(QStringLiteral("help-contents")));
  browser_ = new QTextBrowser(this);
  browser_->setObjectName(QStringLiteral("ManualBrowser"));
  // Links lead out of the program (the project's pages): the desktop's browser opens them.
  browser_->setOpenExternalLinks(true);
  // The pictures the manual shows are built in under the paths the README names.
  browser_->setSearchPaths({QStringLiteral(":/help")});
  browser_->setMarkdown(ManualText());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(browser_);
  // Escape closes it, as it closes a dialog.
  auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(close, &QShortcut::activated, this, &QWidget::close);
  resize(720, 640);
}
