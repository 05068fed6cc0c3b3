// The send flows from the window against the simulated controller on loopback: what reaches the
// controller, what the operator is told, and that the window is disabled while the flow talks
// to the controller and enabled again afterwards.
#include <QAction>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "app/dialogs/send_progress_form.h"
#include "app/editors/text_frame.h"
#include "app/program_tree.h"
#include "app_test_helpers.h"

namespace {

// Runs the simulator on loopback with its zones marked as already set. Opens a program whose panel
// holds three pages and points at the simulator's port.
class SendTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    port = StartSim();
    // The whole state is read, changed and set back, so only zonesSet differs.
    sim::TSimState state = sim->Controller().State();
    state.zonesSet = true;
    sim->Controller().SetState(state);
    WriteLastFile(WriteProgram(HomeFile("show.zyr"), 1, 3, port));
    MakeForm();
    StartUp();
    panel = form->Document().Get(0);
    // Each message is recorded with whether the window was enabled at that moment. The progress
    // bar's value and visibility are captured then too, because the progress form is gone once the
    // flow ends.
    prompts.onShow = [this](const QString& text) {
      messages << text;
      enabledAtMessage << form->isEnabled();
      if (form->ProgressForm() != nullptr) {
        progressAtMessage = form->ProgressForm()->Bar()->value();
        progressVisibleAtMessage = form->ProgressForm()->isVisible();
      }
    };
    prompts.shown.clear();
  }
  // Selects the page under the first panel and calls the tree-click handler, as a click in the
  // tree would.
  void SelectPage(int index) {
    QTreeWidgetItem* root = form->Tree()->topLevelItem(0);
    form->Tree()->setCurrentItem(root->child(index));
    form->TntTreeView1Click();
  }
  // The Send, Insert and Stop buttons of the text page editor.
  const TSendButtons& Buttons() {
    return static_cast<TTextFrame*>(form->EditorForKind(Kinds::Text))->Buttons();
  }
  sim::TSimPage TSimPage(int n) { return sim->Controller().Page(n); }
  // The simulator answers nothing from request 1 on, and the panel polls for a reply only twice.
  void Silence() {
    sim::TSimFaults faults;
    faults.silentFrom = 1;
    sim->Controller().SetFaults(faults);
    panel->ReadPolls = 2;
  }

  quint16 port = 0;
  TZYRPanel* panel = nullptr;
  QStringList messages;
  QList<bool> enabledAtMessage;
  int progressAtMessage = -1;
  bool progressVisibleAtMessage = true;
};

TEST_F(SendTest, EditorButtonsSendInsertAndStopTheSelectedPage) {
  SelectPage(1);
  // Send writes page 1 with kind 0x00, and Insert rewrites it with kind 0x10. Each flow shows one
  // message while the window is still disabled.
  QTest::mouseClick(Buttons().Send, Qt::LeftButton);
  EXPECT_EQ(messages, QStringList{"Send msg success"});
  EXPECT_EQ(enabledAtMessage, QList<bool>{false});
  EXPECT_TRUE(form->isEnabled());
  EXPECT_TRUE(TSimPage(1).used);
  EXPECT_EQ(TSimPage(1).kind, 0x00);

  QTest::mouseClick(Buttons().Insert, Qt::LeftButton);
  EXPECT_EQ(TSimPage(1).kind, 0x10);
  QTest::mouseClick(Buttons().Stop, Qt::LeftButton);
  EXPECT_EQ(messages.size(), 3);
  EXPECT_EQ(messages.last(), "Send msg success");
  EXPECT_EQ(enabledAtMessage, (QList<bool>{false, false, false}));
  EXPECT_TRUE(form->isEnabled());
  // DisabledRuns counts one disable for each of the three flows.
  EXPECT_EQ(form->DisabledRuns(), 3);
}

TEST_F(SendTest, SendAllSendsEveryPageWithProgress) {
  form->Action("TntToolButton13")->trigger();
  EXPECT_EQ(messages, QStringList{"Send msg success"});
  EXPECT_EQ(enabledAtMessage, QList<bool>{false});
  // The message comes after the bar reaches 100 and after the progress form is hidden. The form is
  // deleted once the flow ends.
  EXPECT_EQ(progressAtMessage, 100);
  EXPECT_FALSE(progressVisibleAtMessage);  // hidden before the message
  EXPECT_EQ(form->ProgressForm(), nullptr);
  EXPECT_TRUE(form->isEnabled());
  for (int n = 1; n <= 3; ++n) EXPECT_TRUE(TSimPage(n).used) << n;
  // A sendState of 1 means the card was told that the update ended.
  EXPECT_EQ(sim->Controller().State().sendState, 1);
  // The panel's first page is shown afterwards.
  EXPECT_EQ(form->CurrentPage(), panel->Units.Get(0));
}

TEST_F(SendTest, SendAllOfAnEmptyPanelSaysNothing) {
  // Three deletions, each confirmed, empty the panel. The first page is selected again before each
  // one, because the previous selection was deleted.
  SelectPage(0);
  for (int i = 0; i < 3; ++i) {
    SelectPage(0);
    prompts.ok = true;
    form->TntToolButton11Click();
  }
  ASSERT_EQ(panel->Units.Count(), 0);
  messages.clear();
  // Sending an empty panel shows nothing and opens no progress form.
  form->TntToolButton13Click();
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_EQ(form->ProgressForm(), nullptr);
  EXPECT_TRUE(form->isEnabled());
}

TEST_F(SendTest, ClearAsksFirstAndTimerSetsTheClock) {
  form->TntToolButton13Click();
  messages.clear();
  enabledAtMessage.clear();
  // Answering no to the clear question sends nothing, so page 1 stays used.
  prompts.ok = false;
  form->Action("TntToolButton2")->trigger();
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_TRUE(TSimPage(1).used);
  prompts.ok = true;
  form->Action("TntToolButton2")->trigger();
  EXPECT_EQ(prompts.asked.last(), "是否清除所有内容?");
  EXPECT_EQ(messages, QStringList{"Send msg success"});
  EXPECT_FALSE(TSimPage(1).used);

  // The clock command's message is also shown while the window is disabled, which makes the second
  // entry false.
  form->Action("N9")->trigger();
  EXPECT_TRUE(sim->Controller().State().clockSet);
  EXPECT_EQ(enabledAtMessage, (QList<bool>{false, false}));
  EXPECT_TRUE(form->isEnabled());
}

TEST_F(SendTest, ControllerThatDoesNotAnswer) {
  Silence();
  SelectPage(0);
  struct Case {
    const char* name;
    std::function<void()> run;
  };
  // Against a silent card, each flow must show exactly one connect failure while disabled, then
  // enable the window and leave no progress form.
  const Case cases[] = {
      {"send", [&] { QTest::mouseClick(Buttons().Send, Qt::LeftButton); }},
      {"stop", [&] { QTest::mouseClick(Buttons().Stop, Qt::LeftButton); }},
      {"send all", [&] { form->TntToolButton13Click(); }},
      {"clear", [&] { form->TntToolButton2Click(); }},
      {"clock", [&] { form->N9Click(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages.clear();
    enabledAtMessage.clear();
    c.run();
    EXPECT_EQ(messages, QStringList{"Cannot connect control card"});
    EXPECT_EQ(enabledAtMessage, QList<bool>{false});
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(form->ProgressForm(), nullptr);
  }
}

}  // namespace
