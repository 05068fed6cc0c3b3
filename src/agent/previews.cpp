/*
 * Draws the panel as its sign would show it after a send, through the simulated card, into PNG
 * files in `dir`, then reads each page's file back in page order.
 */
#include "agent/previews.h"

#include <QDir>
#include <QFile>

#include "sim/sign_render.h"
#include "sim/sign_snapshot.h"

bool RenderPreviews(TZYRPanel& panel, const QString& dir, QList<TPreviewPage>& pages,
                    QString* error) {
  int failedPage = -1;
  sim::TSignView view;
  if (!sim::DrawSignAfterSend(panel, -1, dir, view, &failedPage, error)) return false;
  pages.clear();
  for (const sim::TSignPage& page : view.pages) {
    const QString name = sim::SnapshotPageFileName(page.number);
    QFile f(QDir(dir).filePath(name));
    if (!f.open(QIODevice::ReadOnly)) {
      if (error != nullptr) *error = QStringLiteral("cannot read %1").arg(f.fileName());
      return false;
    }
    // One byte over the limit is read, so a caller can tell a page larger than
    // kMaxPreviewPageBytes from one exactly at it.
    pages.append({name, f.read(kMaxPreviewPageBytes + 1)});
  }
  if (failedPage >= 0 && error != nullptr)
    *error = QStringLiteral("page %1 cannot be drawn").arg(failedPage + 1);
  return failedPage < 0;
}
