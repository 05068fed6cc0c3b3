/*
 * Runs one child lumivox-cli "send" process per selected panel, at most `jobs` at a time, inside a
 * local event loop that ends once every job is counted as finished. Each child's standard error is
 * relayed line by line under the panel's name, and its "lumivox-progress" lines feed one shared
 * progress bar. When a child ends, its standard output is searched for "pages" and "version"
 * lines, a result line is printed, onResult is called, and startNext fills the freed slot.
 * stopRequested keeps panels that have not started from starting, abortRequested kills the
 * children still running, and any failed panel makes the whole call fail.
 */
#include "cli/fleet_send.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <vector>

#include "cli/cli_common.h"
#include "model/document.h"

namespace {

// This program when it is lumivox-cli, else the lumivox-cli beside it (tests run the commands
// inside their own executable).
QString cliExecutable() {
  // Uses this binary when it is named lumivox-cli, otherwise the file of that name in the same
  // folder; SendAllPanels checks that the chosen file is executable before starting any job.
  const QString self = QCoreApplication::applicationFilePath();
  if (QFileInfo(self).fileName() == QLatin1String("lumivox-cli")) return self;
  return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("lumivox-cli"));
}

// One entry per selected panel. errTail holds a standard-error line that is not yet complete,
// reason collects that panel's non-warning messages, and done keeps finish from counting the same
// job twice.
struct TJob {
  int panel = 0;  // 1-based
  bool fonts = true;
  QString name;
  QString link;
  std::unique_ptr<QProcess> process;
  QElapsedTimer clock;
  QByteArray errTail;
  QString reason;
  QString version;
  int percent = 0;
  int pages = 0;
  bool done = false;
  bool ok = false;
  double seconds = 0;
};

}  // namespace

// A panel with no items, or none of the rich text, table or audio kinds, needs no fonts, so its
// child runs with kChildWithoutFontsVariable set.
bool PanelNeedsFonts(const TZYRPanel& panel) {
  for (const auto& item : panel.Units.Items) {
    if (item->Kind == Kinds::Rtf || item->Kind == Kinds::Table || item->Kind == Kinds::Audio)
      return true;
  }
  return false;
}

int SendAllPanels(const TFleetOptions& options, TCliContext& ctx) {
  TZYRPanels doc;
  if (const int rc = ctx.Load(options.program, doc); rc != kExitOk) return rc;
  if (doc.Count() == 0)
    return ctx.Fail(kExitUsage, QStringLiteral("%1: no panels").arg(options.program));
  const QString program = cliExecutable();
  if (!QFileInfo(program).isExecutable())
    return ctx.Fail(kExitController, QStringLiteral("cannot find %1").arg(program));

  std::vector<TJob> jobs;
  for (int i = 0; i < doc.Count(); ++i) {
    // Panel numbers are 1-based. With three panels and panels {2}, only panel 2 becomes a job, and
    // numbers outside the range match nothing.
    if (!options.panels.isEmpty() && !options.panels.contains(i + 1)) continue;
    TJob& job = jobs.emplace_back();
    job.panel = i + 1;
    job.fonts = PanelNeedsFonts(*doc.Get(i));
    job.name = doc.Get(i)->Name;
    job.link = LinkName(*doc.Get(i));
  }
  if (jobs.empty()) return kExitOk;
  // A jobs value of 0 runs every selected panel at once; for example, five panels give a limit of
  // 5.
  const int limit = options.jobs > 0 ? options.jobs : int(jobs.size());
  const bool terminal = isatty(fileno(stderr)) != 0;
  QEventLoop loop;
  size_t next = 0;
  int running = 0;
  int finished = 0;
  int failed = 0;

  // Averages the jobs' percentages, counting a finished job as 100. With two jobs, one done and
  // one at 50, the bar shows 75% with 30 of its 40 cells filled.
  auto drawProgress = [&] {
    if (!terminal) return;
    int sum = 0;
    for (const TJob& j : jobs) sum += j.done ? 100 : j.percent;
    const int percent = sum / int(jobs.size());
    const int filled = percent * 40 / 100;
    ctx.err << "\r[" << QString(filled, QLatin1Char('#')) << QString(40 - filled, QLatin1Char(' '))
            << "] " << percent << "% " << finished << "/" << jobs.size() << " panels";
    ctx.err.flush();
  };
  auto clearProgress = [&] {
    if (!terminal) return;
    ctx.err << "\r" << QString(70, QLatin1Char(' ')) << "\r";
    ctx.err.flush();
  };

  // The child's own messages come to this stderr under the panel's name.
  auto readErr = [&](TJob& job) {
    // Only complete lines are handled, and any partial line stays in errTail for the next read.
    // The prefix "lumivox-progress " is 17 characters long and "lumivox-cli: " is 13, which is why
    // mid uses those numbers. Warnings are shown but kept out of reason, and reason stops growing
    // once it reaches 500 characters.
    job.errTail += job.process->readAllStandardError();
    int nl = 0;
    while ((nl = job.errTail.indexOf('\n')) >= 0) {
      const QString line = QString::fromUtf8(job.errTail.left(nl));
      job.errTail.remove(0, nl + 1);
      if (line.startsWith(QLatin1String("lumivox-progress "))) {
        job.percent = line.mid(17).toInt();
        continue;
      }
      QString text = line;
      if (text.startsWith(QLatin1String("lumivox-cli: "))) text = text.mid(13);
      if (!text.startsWith(QLatin1String("warning: ")) && job.reason.size() < 500)
        job.reason += (job.reason.isEmpty() ? QString() : QStringLiteral("; ")) + text;
      clearProgress();
      ctx.Note(QStringLiteral("%1: %2").arg(job.name, text));
    }
    drawProgress();
  };

  std::function<void()> startNext;
  // Can be reached both from finished and from errorOccurred, so the done check keeps running,
  // finished and failed correct. A result line looks like "P1 net ok 12 3.40", with the seconds
  // given to two decimals.
  auto finish = [&](TJob& job, bool ok) {
    if (job.done) return;
    job.done = true;
    job.seconds = job.clock.elapsed() / 1000.0;
    readErr(job);
    const QByteArray out = job.process->readAllStandardOutput();
    for (const QByteArray& line : out.split('\n')) {
      if (line.startsWith("pages ")) job.pages = line.mid(6).toInt();
      if (line.startsWith("version ")) job.version = QString::fromUtf8(line.mid(8));
    }
    job.ok = ok;
    ++finished;
    --running;
    if (!ok) ++failed;
    clearProgress();
    ctx.out << QStringLiteral("%1 %2 %3 %4 %5\n")
                   .arg(job.name, job.link, ok ? QStringLiteral("ok") : QStringLiteral("failed"))
                   .arg(job.pages)
                   .arg(job.seconds, 0, 'f', 2);
    ctx.out.flush();
    if (options.onResult) {
      options.onResult({job.panel, job.name, job.link, ok, job.pages, job.seconds, job.version,
                        ok ? QString() : job.reason});
    }
    drawProgress();
    // A freed slot is refilled before the quit check, so a stop request that counts the unstarted
    // panels as finished can end the loop from here.
    startNext();
    if (finished == int(jobs.size())) loop.quit();
  };

  // Unstarted panels count as finished but not as failed, so they print no line, reach no onResult
  // and do not change the exit code.
  startNext = [&] {
    if (options.stopRequested && options.stopRequested()) {
      // The panels never started count as finished, unsent.
      finished += int(jobs.size() - next);
      next = jobs.size();
      if (finished == int(jobs.size())) loop.quit();
      return;
    }
    // The jobs vector is not resized after it is filled, so the job references captured by the
    // lambdas stay valid.
    while (running < limit && next < jobs.size()) {
      TJob& job = jobs[next++];
      job.process = std::make_unique<QProcess>();
      QStringList args{QStringLiteral("send"), options.program, QStringLiteral("--panel"),
                       QString::number(job.panel), QStringLiteral("--child-report")};
      if (!options.time.isEmpty()) args << QStringLiteral("--time") << options.time;
      QProcess* p = job.process.get();
      QObject::connect(p, &QProcess::readyReadStandardError, [&job, &readErr] { readErr(job); });
      QObject::connect(p, &QProcess::finished, [&job, &finish](int code, QProcess::ExitStatus st) {
        finish(job, st == QProcess::NormalExit && code == 0);
      });
      QObject::connect(
          p, &QProcess::errorOccurred, [&job, &finish, &ctx](QProcess::ProcessError e) {
            // Only a failed start is handled here; a crash or a kill arrives through finished with
            // a non-normal exit and is reported as failed.
            if (e != QProcess::FailedToStart) return;
            ctx.Note(QStringLiteral("%1: cannot start %2").arg(job.name, job.process->program()));
            finish(job, false);
          });
      ++running;
      job.clock.start();
      // Children read nothing from this process's standard input.
      p->setStandardInputFile(QProcess::nullDevice());
      if (!job.fonts) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kChildWithoutFontsVariable), QStringLiteral("1"));
        p->setProcessEnvironment(env);
      }
      p->start(program, args);
    }
  };

  // Polls every 100 ms and stops itself after the first true answer, killing each child that is
  // started and not yet done.
  QTimer abortWatch;
  if (options.abortRequested) {
    abortWatch.setInterval(100);
    QObject::connect(&abortWatch, &QTimer::timeout, [&] {
      if (!options.abortRequested()) return;
      abortWatch.stop();
      for (TJob& job : jobs)
        if (job.process && !job.done) job.process->kill();
    });
    abortWatch.start();
  }
  startNext();
  // Stays out of the loop when the first startNext already counted every job as finished, which
  // happens when a stop is requested before anything starts.
  if (finished < int(jobs.size())) loop.exec();
  clearProgress();
  // For example, "1 of 3 panels failed", with exit code kExitController.
  if (failed > 0) {
    return ctx.Fail(kExitController,
                    QStringLiteral("%1 of %2 panels failed").arg(failed).arg(jobs.size()));
  }
  return kExitOk;
}
