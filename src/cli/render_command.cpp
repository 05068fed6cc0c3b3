// lumivox-cli render: send frames into the simulated card's model, pictures out.
#include "cli/render_command.h"

#include <QBuffer>
#include <QFileInfo>

#include "cli/cli_app.h"
#include "cli/cli_common.h"
#include "link/send_description.h"
#include "model/bytes.h"
#include "model/document.h"
#include "model/picture_items.h"
#include "model/program_file.h"
#include "model/zyr_unit.h"
#include "render/page_refresh.h"
#include "sim/sign_render.h"
#include "sim/sign_snapshot.h"

namespace {
// Raw option values. page stays 0 when --page is absent, which RunRenderCommand takes as every
// page.
struct TRenderCommandOptions {
  std::string program;
  std::string outDir;
  int panel = 1;
  int page = 0;
};
// The nearest existing part of `dir` when it is not a folder, or empty text.
QString fileOnPath(const QString& dir) {
  QString path = QFileInfo(dir).absoluteFilePath();
  while (!path.isEmpty()) {
    const QFileInfo info(path);
    if (info.exists()) return info.isDir() ? QString() : path;
    const QString parent = info.absolutePath();
    if (parent == path) break;
    path = parent;
  }
  return {};
}

}  // namespace

// Checks run in order: the program loads, the panel exists and has pages, --page is in range, and
// the folder name is usable. Only then does the send simulation write anything.
int RunRenderCommand(const TRenderRequest& request, TCliContext& ctx) {
  TZYRPanels doc;
  if (const int code = ctx.Load(request.programPath, doc); code != kExitOk) return code;
  TZYRPanel* panel = nullptr;
  if (const int code = ctx.PickPanel(request.panel, doc, panel); code != kExitOk) return code;
  if (panel->Units.Count() == 0)
    return ctx.Fail(kExitUsage,
                    QStringLiteral("%1: the panel has no pages").arg(request.programPath));
  // Page 0 (all pages) up to the page count is accepted; a panel of 3 pages refuses --page 4.
  if (request.page < 0 || request.page > panel->Units.Count()) {
    return ctx.Fail(kExitUsage,
                    QStringLiteral("--page: the panel has %1 page(s)").arg(panel->Units.Count()));
  }

  if (request.outDir.trimmed().isEmpty())
    return ctx.Fail(kExitUsage, QStringLiteral("OUT_DIR: no folder given for the pictures"));
  // A name that leads through a file can never be a folder: bad usage, not a failed write.
  if (const QString file = fileOnPath(request.outDir); !file.isEmpty()) {
    return ctx.Fail(kExitUsage, QStringLiteral("%1: %2 is not a folder").arg(request.outDir, file));
  }

  int failedPage = -1;
  sim::TSignView view;
  QString error;
  // The folder was checked above: what fails now is a write (a full disk, no permission).
  if (!sim::DrawSignAfterSend(*panel, request.page - 1, request.outDir, view, &failedPage, &error))
    return ctx.Fail(kExitController, error);
  // Lists every page written, including those before a failing page. The flush puts the list on
  // the output before the error message.
  for (const sim::TSignPage& page : view.pages)
    ctx.out << request.outDir << "/" << sim::SnapshotPageFileName(page.number) << "\n";
  ctx.out.flush();
  // failedPage is a 0-based index, so index 2 is reported as page 3.
  if (failedPage >= 0) {
    return ctx.Fail(kExitController,
                    QStringLiteral("page %1 cannot be sent to a controller; the pages after it "
                                   "were not rendered")
                        .arg(failedPage + 1));
  }
  return kExitOk;
}

// The options object is shared with the callback, which builds the request only when the command
// runs.
void RegisterRenderCommand(TCliCommands& c) {
  auto o = std::make_shared<TRenderCommandOptions>();
  TCliContext& ctx = c.ctx;
  CLI::App* cmd =
      c.Add("render",
            "write the pages a controller shows after a send as OUT_DIR/page-NN.png "
            "and OUT_DIR/sign.json",
            [o, &ctx] {
              return RunRenderCommand({Q(o->program), Q(o->outDir), o->panel, o->page}, ctx);
            });
  cmd->add_option("PROGRAM", o->program, "program file (.zyr)")->required();
  cmd->add_option("OUT_DIR", o->outDir, "folder for the pictures (created when missing)")
      ->required();
  cmd->add_option("--panel", o->panel, "panel number (default 1)")->check(CLI::Range(1, 65535));
  cmd->add_option("--page", o->page, "only this page of the panel (as send --page K)")
      ->check(CLI::Range(1, 65535));
}
