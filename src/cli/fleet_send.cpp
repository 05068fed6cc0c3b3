#include "cli/fleet_send.h"

#include <unistd.h>

#include <QEventLoop>
#include <cstdio>
#include <map>

#include "cli/cli_common.h"
#include "link/fleet_sender.h"
#include "model/document.h"
#include "render/page_refresh.h"

int SendAllPanels(const TFleetOptions& options, TCliContext& ctx) {
  TZYRPanels doc;
  if (const int rc = ctx.Load(options.program, doc); rc != kExitOk) return rc;
  if (doc.Count() == 0)
    return ctx.Fail(kExitUsage, QStringLiteral("%1: no panels").arg(options.program));
  QList<int> chosen;
  for (int i = 0; i < doc.Count(); ++i)
    if (options.panels.isEmpty() || options.panels.contains(i + 1)) chosen.append(i);
  if (chosen.isEmpty()) return kExitOk;

  const bool terminal = isatty(fileno(stderr)) != 0;
  std::map<int, int> percent;  // by panel, 1-based
  int finished = 0;
  int failed = 0;
  const int count = int(chosen.size());
  auto drawProgress = [&] {
    if (!terminal) return;
    int sum = 0;
    for (const auto& [panel, p] : percent) sum += p;
    const int all = sum / count;
    const int filled = all * 40 / 100;
    ctx.err << "\r[" << QString(filled, QLatin1Char('#')) << QString(40 - filled, QLatin1Char(' '))
            << "] " << all << "% " << finished << "/" << count << " panels";
    ctx.err.flush();
  };
  auto clearProgress = [&] {
    if (!terminal) return;
    ctx.err << "\r" << QString(70, QLatin1Char(' ')) << "\r";
    ctx.err.flush();
  };

  QEventLoop loop;
  TFleetSender sender(doc);
  QObject::connect(&sender, &TFleetSender::panelProgress, [&](int panel, int p) {
    percent[panel] = p;
    drawProgress();
  });
  QObject::connect(&sender, &TFleetSender::panelFinished, [&](const TFleetPanelResult& r) {
    if (!r.started) return;
    ++finished;
    percent[r.panel] = 100;
    clearProgress();
    // What the sign's send told, under the panel's name.
    QStringList lines = r.messages;
    if (!r.summary.isEmpty() && !lines.contains(r.summary)) lines.append(r.summary);
    for (const QString& line : lines) ctx.Note(QStringLiteral("%1: %2").arg(r.name, line));
    if (!r.ok) ++failed;
    ctx.out << QStringLiteral("%1 %2 %3 %4 %5\n")
                   .arg(r.name, r.link, r.ok ? QStringLiteral("ok") : QStringLiteral("failed"))
                   .arg(r.pages)
                   .arg(r.seconds, 0, 'f', 2);
    ctx.out.flush();
    drawProgress();
  });
  QObject::connect(&sender, &TFleetSender::finished, &loop, &QEventLoop::quit);
  sender.Start(chosen, options.jobs, PagePicturesHook());
  if (sender.IsRunning()) loop.exec();
  clearProgress();
  if (failed > 0) {
    return ctx.Fail(kExitController,
                    QStringLiteral("%1 of %2 panels failed").arg(failed).arg(count));
  }
  return kExitOk;
}
