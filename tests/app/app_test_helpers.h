// Shared pieces of the window tests: prompts that answer and remember, a temporary app home,
// the simulated controller on loopback, and a main form built for tests (no real serial port,
// the discovery dialog recorded instead of shown).
#pragma once

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "app/main_form.h"
#include "app/widget_prompts.h"
#include "model/document.h"
#include "sim/sim_server.h"

class TRecordingPrompts : public TAppPrompts {
 public:
  void ShowMessage(const QString& text, const QString& caption) override;
  void ShowReport(const QString& text, const QString& detail, const QString& caption) override;
  void ShowWarning(const QString& text, const QString& caption) override;
  bool AskYesNo(const QString& text, const QString& caption) override;
  bool AskOkCancel(const QString& text, const QString& caption) override;
  QString ChooseOpenFile(const QString& filter) override;
  QString ChooseSaveFile(const QString& filter) override;
  TDamagedSaveChoice AskDamagedSave(const QString& path) override;
  TSaveChangesChoice AskSaveChanges(const QString& name, bool untitled) override;
  TRestoreChoice AskRestoreRecovery(const QString& text) override;
  bool AskUseCardSettings(const QString& text) override;
  TChangedOnDiskChoice AskChangedOnDisk(const QString& path) override;

  // Every message as "text" or "text / caption:C"; warnings start with "warning: ".
  QStringList shown;
  // The second lines of the reports ("PANEL1: 12 pages sent"), in order.
  QStringList details;
  QStringList asked;
  // The captions of the questions in `asked`, in the same order.
  QStringList askedCaptions;
  bool yes = false;
  bool ok = true;
  QString openFile;
  QString saveFile;
  TDamagedSaveChoice damagedChoice = TDamagedSaveChoice::Keep;
  int damagedAsked = 0;
  // "Save changes to NAME?": each NAME asked, with " (untitled)" when saving needs a name.
  QStringList saveAsked;
  TSaveChangesChoice saveChoice = TSaveChangesChoice::Discard;
  // The recovery questions' texts, and the answer (true: Restore, false: Discard; `later`
  // overrides both).
  QStringList restoreAsked;
  bool restore = false;
  bool later = false;
  std::function<void()> onRestoreAsked;
  // The card-settings questions' texts, and the answer (true: "Use the card's").
  QStringList cardAsked;
  bool useCards = true;
  // Run while the card-settings question waits for its answer (an operator who takes a while).
  std::function<void()> onCardAsked;
  TChangedOnDiskChoice changedChoice = TChangedOnDiskChoice::Overwrite;
  int changedAsked = 0;
  // Called with each message as it is shown (for checks made during a flow).
  std::function<void(const QString&)> onShow;
};

// A panel that talks to 127.0.0.1:port over TCP.
void PointAt(TZYRPanel& panel, quint16 port);
// Writes a program file with `panels` panels; each gets `pages` text pages.
QString WriteProgram(const QString& path, int panels, int pages, quint16 port = 1);
// The same with a line of its own on each page ("P2 page 3"), so that pages tell apart.
QString WriteTextProgram(const QString& path, int panels, int pages, quint16 port);
QByteArray ReadBytes(const QString& path);

// The Tab stops of `within` (visible, enabled, inside it) in the order Tab visits them in its
// window, starting after `start` (default: the window itself).
QList<QWidget*> TabChain(QWidget* within, QWidget* start = nullptr);
// Consecutive stops of `chain` where Tab goes against reading order: back to an earlier row, or
// leftwards within a row, other than on into a column to the right. One "A -> B" line each.
QStringList AgainstReadingOrder(const QList<QWidget*>& chain);
// A loopback port nothing listens on.
quint16 ClosedPort();

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A main form for tests; the start-up step is not run until StartUp().
  TMainForm& MakeForm(TMainFormOptions options = {});
  // Shows the window and runs the start-up step at once.
  void StartUp();
  QString HomeFile(const QString& name) const { return home.filePath(name); }
  void WriteLastFile(const QString& path);
  QString ReadLastFile() const;
  // Starts the simulated controller; its TCP port.
  // A simulated card on loopback; it drops a connection that stays quiet for `idleTimeoutMs`.
  quint16 StartSim(int idleTimeoutMs = 60000);

  QTemporaryDir home;
  TRecordingPrompts prompts;
  std::unique_ptr<TMainForm> form;
  std::unique_ptr<sim::TSimServerThread> sim;
  int searchDialogs = 0;
};
