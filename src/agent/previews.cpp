#include "agent/previews.h"

#include <QDir>
#include <QFile>

#include "cli/render_command.h"
#include "sim/sign_snapshot.h"
#include "sim/sign_tracker.h"
#include "sim/sim_controller.h"

bool RenderPreviews(TZYRPanel& panel, const QString& dir, QList<TPreviewPage>& pages,
                    QString* error) {
  int failedPage = -1;
  const QList<QByteArray> frames = FramesOfSend(panel, -1, &failedPage);
  sim::TSimController controller;
  sim::TSignTracker sign(controller);
  QByteArray pending;
  for (const QByteArray& frame : frames) controller.Feed(pending, frame, false);
  sign.ApplyPending();
  if (!sim::WriteSignSnapshot(sign.View(), dir, error)) return false;
  pages.clear();
  for (const sim::TSignPage& page : sign.View().pages) {
    const QString name = sim::SnapshotPageFileName(page.number);
    QFile f(QDir(dir).filePath(name));
    if (!f.open(QIODevice::ReadOnly)) {
      if (error != nullptr) *error = QStringLiteral("cannot read %1").arg(f.fileName());
      return false;
    }
    pages.append({name, f.read(kMaxPreviewPageBytes + 1)});
  }
  if (failedPage >= 0 && error != nullptr)
    *error = QStringLiteral("page %1 cannot be drawn").arg(failedPage + 1);
  return failedPage < 0;
}
