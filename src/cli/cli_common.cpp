#include "cli/cli_common.h"

#include "model/document.h"
#include "model/program_file.h"

int CliContext::Fail(int code, const QString& message) {
  err << message << "\n";
  err.flush();
  return code;
}

int CliContext::Load(const QString& path, TZYRPanels& doc) {
  const ProgramFileResult r = LoadProgramFile(path, doc);
  // A damaged file is refused too: saving over it would lose the pages after the damage.
  if (!r.ok || r.damaged) return Fail(kExitUsage, QStringLiteral("%1: %2").arg(path, r.message));
  return kExitOk;
}

int CliContext::Save(const QString& path, const TZYRPanels& doc) {
  const ProgramFileResult r = SaveProgramFile(path, doc);
  if (!r.ok) return Fail(kExitUsage, QStringLiteral("%1: %2").arg(path, r.message));
  return kExitOk;
}

int CliContext::PickPanel(const CliArgs& a, TZYRPanels& doc, TZYRPanel*& panel) {
  QString error;
  const auto n = a.IntValue(QStringLiteral("panel"), 1, 1, 65535, error);
  if (!n) return Fail(kExitUsage, error);
  panel = doc.Get(*n - 1);
  if (panel == nullptr) {
    return Fail(kExitUsage,
                QStringLiteral("option --panel: the program has %1 panel(s)").arg(doc.Count()));
  }
  return kExitOk;
}
