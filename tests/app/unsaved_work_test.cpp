// The operator's work is never lost: questions before a changed document is replaced or
// closed, untitled documents after New, files that are not program files, the title, and the
// recovery copy after a crash.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTest>
#include <atomic>

#include "app/program_tree.h"
#include "app_test_helpers.h"
#include "link/serial_link.h"
#include "model/program_file.h"
#include "model/recovery_copy.h"

namespace {

// Fixture for the unsaved-work tests: WritePrograms puts show.zyr and other.zyr in the home
// folder, StartOnShow opens the window on show.zyr, and the cases compare show.zyr against
// showBytes to prove nothing wrote over it.
class UnsavedWorkTest : public AppTest {
 protected:
  // show.zyr (2 panels of 1 page) is "LastFile"; other.zyr has 3 panels.
  void WritePrograms(quint16 port = 0) {
    // A port of 0 is replaced by ClosedPort(); passing StartSim's port instead lets the panels
    // reach the simulated controller.
    if (port == 0) port = ClosedPort();
    show = WriteProgram(HomeFile("show.zyr"), 2, 1, port);
    other = WriteProgram(HomeFile("other.zyr"), 3, 1, port);
    WriteLastFile(show);
    // Read right after writing, so any later change to show.zyr, even a byte, shows up against
    // this copy.
    showBytes = ReadBytes(show);
  }
  // Needs WritePrograms first: it checks that the window came up on show.zyr's 2 panels with
  // nothing unsaved.
  void StartOnShow(TMainFormOptions options = {}) {
    MakeForm(std::move(options));
    StartUp();
    ASSERT_EQ(form->Document().Count(), 2);
    ASSERT_FALSE(form->IsModified());
  }
  // An edit of the operator's: one more panel.
  void Edit() {
    // Takes the document from 2 panels to 3; the 3s in the cases below come from this panel.
    form->AddPanel1Click();
    ASSERT_TRUE(form->IsModified());
  }
  // QStringList::filter matches substrings, so every shown message containing "warning: " counts.
  int Warnings() const { return prompts.shown.filter("warning: ").size(); }
  // -1 when the file does not load, so a missing or refused file never matches an expected panel
  // count.
  static int PanelsIn(const QString& path) {
    TZYRPanels doc;
    return LoadProgramFile(path, doc).ok ? doc.Count() : -1;
  }

  QString show;
  QString other;
  QByteArray showBytes;
};

TEST_F(UnsavedWorkTest, ReplacingAChangedDocumentAsksToSaveFirst) {
  struct Case {
    const char* command;
    TSaveChangesChoice choice;
    // Panels in the window afterwards, and in show.zyr.
    int panelsAfter;
    int panelsInShow;
  };
  // Each row traced: New1 with Save writes the 3 edited panels to show.zyr and leaves the 1 panel
  // of a new document; Open1 with Discard shows the 3 of other.zyr; Hors1 with Discard shows the 2
  // of show.zyr again.
  const Case cases[] = {
      {"New1", TSaveChangesChoice::Cancel, 3, 2},   {"New1", TSaveChangesChoice::Discard, 1, 2},
      {"New1", TSaveChangesChoice::Save, 1, 3},     {"Open1", TSaveChangesChoice::Cancel, 3, 2},
      {"Open1", TSaveChangesChoice::Discard, 3, 2}, {"Open1", TSaveChangesChoice::Save, 3, 3},
      {"Hors1", TSaveChangesChoice::Cancel, 3, 2},  {"Hors1", TSaveChangesChoice::Discard, 2, 2},
      {"Hors1", TSaveChangesChoice::Save, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " choice " + std::to_string(int(c.choice)));
    WritePrograms();
    StartOnShow();
    // Set before the command so Open1 is handed other.zyr.
    prompts.openFile = other;
    Edit();
    // Cleared so the check below sees only the question asked by this command.
    prompts.saveAsked.clear();
    prompts.saveChoice = c.choice;
    form->Action(c.command)->trigger();
    // The question names the file by its name alone, not its path.
    EXPECT_EQ(prompts.saveAsked, QStringList{"show.zyr"});
    EXPECT_EQ(form->Document().Count(), c.panelsAfter);
    EXPECT_EQ(PanelsIn(show), c.panelsInShow);
    if (c.choice != TSaveChangesChoice::Save) {
      EXPECT_EQ(ReadBytes(show), showBytes);
    }
    if (c.choice == TSaveChangesChoice::Cancel) {
      EXPECT_EQ(form->CurrentFileName(), show);
      EXPECT_TRUE(form->IsModified());
    }
    EXPECT_TRUE(form->isEnabled());
    // Each case starts on a new window, and WritePrograms rewrites both files because a Save case
    // has changed show.zyr.
    form.reset();
  }

  // An unchanged document is replaced without a question.
  WritePrograms();
  StartOnShow();
  prompts.saveAsked.clear();
  prompts.openFile = other;
  // Neither Open1Click nor New1Click should ask, since nothing was edited between them.
  form->Open1Click();
  EXPECT_EQ(form->Document().Count(), 3);
  form->New1Click();
  EXPECT_EQ(form->Document().Count(), 1);
  EXPECT_TRUE(prompts.saveAsked.isEmpty());
}

TEST_F(UnsavedWorkTest, NewKeepsTheFirstPanelsWholeLink) {
  const quint16 simPort = StartSim();
  std::atomic<int> frames{0};
  sim->Controller().SetFrameObserver([&frames](const QByteArray&) { ++frames; });
  struct Case {
    const char* name;
    int linkType;
    int comPort;
    int baudRate;
    quint16 ipPort;
    bool reachesTheCard;
  };
  // Only the network case points at the simulator's port; the serial case's IP port 5999 is
  // expected to reach no card.
  const Case cases[] = {
      {"network", 2, 1, 57600, simPort, true},
      {"serial port 3 at 9600", 1, 3, 9600, 5999, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TZYRPanels doc;
    TZYRPanel* panel = doc.NewPanel();
    panel->Name = "SIGN";
    PointAt(*panel, c.ipPort);
    panel->LinkType = c.linkType;
    panel->BaudRate = c.baudRate;
    ASSERT_TRUE(SaveProgramFile(HomeFile("net.zyr"), doc).ok);
    WriteLastFile(HomeFile("net.zyr"));
    MakeForm();
    // The start-up timer is stopped and StartUp is not called, so New runs on the window as
    // loaded, with the speed set by hand below.
    form->show();
    form->StartupTimer().stop();
    // The speed is a setting of the machine, not of the file: the panel gets it at start-up.
    form->Document().Get(0)->BaudRate = c.baudRate;
    // ComPort is assigned here and checked after New to be left as it was.
    ComPort = c.comPort;
    // Reset so only frames sent by New are counted.
    frames = 0;
    form->New1Click();
    ASSERT_EQ(form->Document().Count(), 1);
    const TZYRPanel& made = *form->Document().Get(0);
    EXPECT_EQ(made.LinkType, c.linkType);
    EXPECT_EQ(made.BaudRate, c.baudRate);
    EXPECT_EQ(made.IPAddr, "127.0.0.1");
    EXPECT_EQ(made.IPPort, c.ipPort);
    EXPECT_EQ(ComPort, c.comPort);
    // New connects to the card the program was talking to, and to no other.
    EXPECT_EQ(frames > 0, c.reachesTheCard);
    form.reset();
  }
}

TEST_F(UnsavedWorkTest, NewIsUntitledAndClosingItFollowsTheOperator) {
  struct Case {
    const char* name;
    bool edited;
    TSaveChangesChoice choice;
    bool closes;
    const char* written;  // the file the document went to, if any
  };
  // "unchanged" closes although its choice is Cancel, because with no edit no question is asked.
  const Case cases[] = {
      {"unchanged", false, TSaveChangesChoice::Cancel, true, nullptr},
      {"discarded", true, TSaveChangesChoice::Discard, true, nullptr},
      {"cancelled", true, TSaveChangesChoice::Cancel, false, nullptr},
      {"saved as", true, TSaveChangesChoice::Save, true, "fresh.zyr"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WritePrograms();
    StartOnShow();
    form->New1Click();
    EXPECT_TRUE(form->CurrentFileName().isEmpty());
    EXPECT_EQ(form->DocumentName(), "Untitled");
    EXPECT_TRUE(form->windowTitle().endsWith(" - Untitled[*]"));
    EXPECT_TRUE(form->StatusField(1)->text().isEmpty());
    EXPECT_FALSE(form->IsModified());
    if (c.edited) Edit();
    prompts.saveAsked.clear();
    prompts.saveChoice = c.choice;
    // Given without an extension; the "saved as" case expects fresh.zyr, so the window adds
    // ".zyr".
    prompts.saveFile = HomeFile("fresh");
    EXPECT_EQ(form->close(), c.closes);
    EXPECT_EQ(prompts.saveAsked, c.edited ? QStringList{"Untitled (untitled)"} : QStringList());
    // The program last used is never written over by the untitled document.
    EXPECT_EQ(ReadBytes(show), showBytes);
    EXPECT_EQ(QFile::exists(HomeFile("fresh.zyr")), c.written != nullptr);
    // LastFile follows a save as to the new file and otherwise stays on show.zyr.
    EXPECT_EQ(ReadLastFile(), c.written ? HomeFile(c.written) : show);
    if (c.written) {
      // 2 panels: the new document's one plus the panel Edit added.
      EXPECT_EQ(PanelsIn(HomeFile(c.written)), 2);
    }
    form.reset();
    // Removed so the next case's exists check sees only what that case wrote.
    QFile::remove(HomeFile("fresh.zyr"));
  }

  // Save on an untitled document asks for a name; cancelling it writes nothing.
  WritePrograms();
  StartOnShow();
  form->New1Click();
  prompts.saveFile.clear();
  // With saveFile empty, saving fails and the document stays untitled.
  EXPECT_FALSE(form->Save1Click());
  EXPECT_TRUE(form->CurrentFileName().isEmpty());
  prompts.saveFile = HomeFile("named.zyr");
  EXPECT_TRUE(form->Save1Click());
  EXPECT_EQ(form->CurrentFileName(), HomeFile("named.zyr"));
  EXPECT_EQ(ReadBytes(show), showBytes);
}

TEST_F(UnsavedWorkTest, AFileThatIsNotAProgramFileIsRefusedAndNothingChanges) {
  const quint16 simPort = StartSim();
  std::atomic<int> frames{0};
  sim->Controller().SetFrameObserver([&frames](const QByteArray&) { ++frames; });
  const QString text = HomeFile("notes.txt");
  {
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("shopping list\n");  // 14 bytes, as a user might pick by mistake
  }
  // The same refusal is checked through File > Open and through the history entry.
  for (const bool history : {false, true}) {
    SCOPED_TRACE(history ? "History file..." : "File > Open");
    WritePrograms(simPort);
    MakeForm();
    StartUp();
    Edit();
    // The document as bytes before the attempt, compared afterwards to prove the refused file
    // changed nothing in it.
    const QByteArray before = SaveProgramData(form->Document());
    // Only the history case points LastFile at notes.txt, so that Hors1 tries to load it.
    if (history) WriteLastFile(text);
    const QString lastFile = ReadLastFile();
    prompts.shown.clear();
    frames = 0;
    prompts.openFile = text;
    form->Action(history ? "Hors1" : "Open1")->trigger();
    // Exactly one message: the refusal, and no further question or report.
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0],
              "warning: " + QDir::toNativeSeparators(text) + " is not a Lumivox program file");
    EXPECT_EQ(SaveProgramData(form->Document()), before);
    EXPECT_EQ(form->CurrentFileName(), show);
    EXPECT_EQ(ReadLastFile(), lastFile);
    EXPECT_EQ(frames, 0);  // nothing connected
    EXPECT_TRUE(form->isEnabled());
    form.reset();
  }

  // `lumivox notes.txt`: the window starts on "LastFile" as if no file had been named.
  WritePrograms(ClosedPort());
  prompts.shown.clear();
  TMainFormOptions options;
  options.fileToOpen = text;
  MakeForm(options);
  StartUp();
  EXPECT_EQ(form->CurrentFileName(), show);
  EXPECT_EQ(form->Document().Count(), 2);
  // The refused command-line file gives one warning and the window goes on with show.zyr.
  EXPECT_EQ(Warnings(), 1);
  EXPECT_TRUE(form->close());
  EXPECT_EQ(ReadLastFile(), show);
  // The text file is never written, not even on close.
  EXPECT_EQ(ReadBytes(text), QByteArray("shopping list\n"));
}

TEST_F(UnsavedWorkTest, TitleAndStatusShowTheFileAsWritten) {
  ASSERT_TRUE(QDir(home.path()).mkpath("Shows"));
  // Mixed-case folder and extension, to check the title and status keep the name as it was
  // written.
  const QString mixed = WriteProgram(HomeFile("Shows/Evening.ZYR"), 1, 1, ClosedPort());
  WriteLastFile(mixed);
  MakeForm();
  StartUp();
  EXPECT_EQ(form->windowTitle(),
            QStringLiteral("Lumivox  V") + LUMIVOX_VERSION + " - Evening.ZYR[*]");
  EXPECT_FALSE(form->isWindowModified());
  EXPECT_EQ(form->StatusField(1)->text(), QDir::toNativeSeparators(mixed));
  form->AddPanel1Click();
  EXPECT_TRUE(form->IsModified());
  EXPECT_TRUE(form->isWindowModified());
  EXPECT_TRUE(form->Save1Click());
  EXPECT_FALSE(form->isWindowModified());
  // The next edit marks it again.
  form->Tree()->setCurrentItem(form->Tree()->topLevelItem(1));
  form->DeletePanel1Click();
  EXPECT_TRUE(form->IsModified());
}

TEST_F(UnsavedWorkTest, RecoveryCopyIsOfferedAfterACrashBeforeAnythingConnects) {
  const quint16 simPort = StartSim();
  std::atomic<int> frames{0};
  sim->Controller().SetFrameObserver([&frames](const QByteArray&) { ++frames; });
  for (const bool restore : {true, false}) {
    SCOPED_TRACE(restore ? "Restore" : "Discard");
    WritePrograms(simPort);
    TMainFormOptions options;
    // A 50 ms interval makes the copy appear quickly; the loop below waits at most 200 × 20 ms, 4
    // seconds.
    options.recoveryIntervalMs = 50;
    MakeForm(options);
    StartUp();
    Edit();
    // Panel 2 is the one Edit added; its new name tells a restored document from show.zyr.
    form->Document().Get(2)->Name = "EDITED";
    const QString copy = RecoveryCopyPath(show);
    for (int i = 0; i < 200 && !QFile::exists(copy); ++i) QTest::qWait(20);
    ASSERT_TRUE(QFile::exists(copy));
    EXPECT_TRUE(copy.startsWith(HomeFile("recovery/")));
    EXPECT_EQ(ReadBytes(show), showBytes);  // never over the program file
    // The crash: the window goes without its closing sequence.
    form.reset();

    frames = 0;
    int framesAtQuestion = -1;
    // frames is read at the moment of the question; 0 there and more than 0 after StartUp shows
    // the card is reached only after the answer.
    prompts.onRestoreAsked = [&] { framesAtQuestion = frames; };
    prompts.restore = restore;
    prompts.restoreAsked.clear();
    MakeForm();
    StartUp();
    ASSERT_EQ(prompts.restoreAsked.size(), 1);
    EXPECT_TRUE(prompts.restoreAsked[0].contains(QDir::toNativeSeparators(show)));
    EXPECT_EQ(framesAtQuestion, 0);
    EXPECT_GT(frames, 0);
    EXPECT_EQ(form->CurrentFileName(), show);
    if (restore) {
      ASSERT_EQ(form->Document().Count(), 3);
      EXPECT_EQ(form->Document().Get(2)->Name, "EDITED");
      EXPECT_EQ(form->Tree()->topLevelItemCount(), 3);
      EXPECT_TRUE(form->IsModified());
      // The restored work is still unsaved, so its copy stays until the close below saves it.
      EXPECT_TRUE(QFile::exists(copy));
      // A clean close saves the work and the copy goes.
      EXPECT_TRUE(form->close());
      EXPECT_EQ(PanelsIn(show), 3);
    } else {
      EXPECT_EQ(form->Document().Count(), 2);
      EXPECT_EQ(ReadBytes(show), showBytes);
    }
    // In both branches the copy is gone at the end: removed by the save on close or by the
    // discard.
    EXPECT_FALSE(QFile::exists(copy));
    form.reset();
    // Nothing is left to offer.
    EXPECT_TRUE(PendingRecoveryCopies().empty());
  }
}

TEST_F(UnsavedWorkTest, ATransferWritesTheRecoveryCopyAndAnUnchangedDocumentHasNone) {
  WritePrograms();
  TMainFormOptions options;
  // An hour-long interval keeps the timer from writing a copy during the test, so only
  // SaveRecoveryCopy and the transfer can.
  options.recoveryIntervalMs = 3600 * 1000;
  MakeForm(options);
  StartUp();
  const QString copy = RecoveryCopyPath(show);
  form->SaveRecoveryCopy();
  EXPECT_FALSE(QFile::exists(copy));  // nothing unsaved, nothing copied
  Edit();
  // An edit alone writes no copy while the timer has not fired.
  EXPECT_FALSE(QFile::exists(copy));
  // Set before the Clear transfer so that it goes ahead.
  prompts.ok = true;
  form->TntToolButton2Click();  // Clear: a transfer (the card does not answer)
  EXPECT_TRUE(QFile::exists(copy));
  EXPECT_TRUE(form->Save1Click());
  // Saving the document removes its recovery copy.
  EXPECT_FALSE(QFile::exists(copy));
}

}  // namespace
