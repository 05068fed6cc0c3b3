// lumivox-cli render: send frames into the simulated card's model, pictures out.
#include "cli/render_command.h"

#include <QBuffer>

#include "cli/cli_app.h"
#include "link/panel_ops.h"
#include "link/sd_export.h"
#include "model/bytes.h"
#include "model/document.h"
#include "model/picture_items.h"
#include "model/program_file.h"
#include "model/zyr_unit.h"
#include "render/page_refresh.h"
#include "sim/sign_snapshot.h"
#include "sim/sign_tracker.h"

namespace {
constexpr int kExportBlock = 2048;
}  // namespace

QList<QByteArray> FramesOfSend(TZYRPanel& panel, int pageIndex, int* failedPage) {
  if (failedPage) *failedPage = -1;
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  // A send reads the controller's parameters and zones; here the controller is given the
  // panel's own.
  SetHWParam(panel, &buffer);
  SetPartition(panel, &buffer);
  const auto prepare = PagePicturesHook();
  auto prepareItem = [&](int i) {
    TZYRSendMsg* item = panel.Units.Get(i);
    if (item != nullptr && NeedsPageRendering(item->Kind)) prepare(*item, panel);
  };
  if (pageIndex >= 0) {
    // One page goes outside an update, from controller page 1, as `send --page` sends it.
    prepareItem(pageIndex);
    int pages = 0;
    if (!SendItem(panel, pageIndex, 1, &buffer, false, pages) && failedPage)
      *failedPage = pageIndex;
  } else {
    SetSendState(panel, 0, &buffer);
    for (int i = 0; i < panel.Units.Count(); ++i) prepareItem(i);
    AssignPageSlots(panel);
    int pageNumber = 1;
    for (int i = 0; i < panel.Units.Count(); ++i) {
      int pages = 0;
      const bool ok = SendItem(panel, i, pageNumber, &buffer, false, pages);
      pageNumber += pages;
      if (!ok) {
        if (failedPage) *failedPage = i;
        break;
      }
      if (pageNumber > kControllerPages) break;  // the send stops where the card is full
    }
    SetSendState(panel, 1, &buffer);
  }
  QList<QByteArray> frames;
  const QByteArray blocks = buffer.data();
  for (qsizetype at = 0; at + sim::kMinFrame <= blocks.size(); at += kExportBlock) {
    const int length = GetU16LE(reinterpret_cast<const uint8_t*>(blocks.constData()) + at + 1);
    frames.append(blocks.mid(at, std::min(length, kExportBlock)));
  }
  return frames;
}

int RunRenderCommand(const RenderRequest& request, QTextStream& out, QTextStream& err) {
  auto fail = [&err](int code, const QString& message) {
    err << message << "\n";
    err.flush();
    return code;
  };
  TZYRPanels doc;
  const ProgramFileResult loaded = LoadProgramFile(request.programPath, doc);
  if (!loaded.ok || loaded.damaged)
    return fail(kExitUsage, QStringLiteral("%1: %2").arg(request.programPath, loaded.message));
  TZYRPanel* panel = doc.Get(request.panel - 1);
  if (panel == nullptr) {
    return fail(kExitUsage,
                QStringLiteral("option --panel: the program has %1 panel(s)").arg(doc.Count()));
  }
  if (panel->Units.Count() == 0)
    return fail(kExitUsage, QStringLiteral("%1: the panel has no pages").arg(request.programPath));
  if (request.page < 0 || request.page > panel->Units.Count()) {
    return fail(
        kExitUsage,
        QStringLiteral("option --page: the panel has %1 page(s)").arg(panel->Units.Count()));
  }

  int failedPage = -1;
  const QList<QByteArray> frames = FramesOfSend(*panel, request.page - 1, &failedPage);
  sim::SimController controller;
  sim::SignTracker sign(controller);
  QByteArray pending;
  for (const QByteArray& frame : frames) controller.Feed(pending, frame, false);
  sign.ApplyPending();
  QString error;
  if (!sim::WriteSignSnapshot(sign.View(), request.outDir, &error)) return fail(kExitUsage, error);
  for (const sim::SignPage& page : sign.View().pages)
    out << request.outDir << "/" << sim::SnapshotPageFileName(page.number) << "\n";
  out.flush();
  if (failedPage >= 0) {
    return fail(kExitController, QStringLiteral("page %1 is of a kind that is not sent to a "
                                                "controller; the pages after it were not rendered")
                                     .arg(failedPage + 1));
  }
  return kExitOk;
}
