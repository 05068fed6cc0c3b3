// "Simulated controller" in the window: the card inside the program receives what the window
// sends and the virtual sign shows it; the panel's own link comes back when it stops and is the
// one every save writes while it runs; the start-up step offers it only when asked to and only
// when no controller answered.
#include "app/simulated_controller.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QTest>

#include "app_test_helpers.h"
#include "link/panel_link.h"
#include "model/program_file.h"
#include "sim/sim_engine.h"
#include "sim/view/virtual_sign_window.h"

namespace {

constexpr int kPages = 3;

class SimulatedControllerTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    realPort = ClosedPort();
    path = WriteProgram(HomeFile("show.zyr"), 1, kPages, realPort);
    WriteLastFile(path);
  }
  void Open(TMainFormOptions options = {}) {
    MakeForm(std::move(options));
    StartUp();
    panel = form->Document().Get(0);
    prompts.shown.clear();
    prompts.asked.clear();
  }
  TSimulatedController& Simulated() { return form->SimulatedController(); }
  QAction* Command() { return form->Action("SimulatedController"); }
  void StartSimulated() {
    Command()->trigger();
    ASSERT_TRUE(Simulated().IsRunning()) << prompts.shown.join("\n").toStdString();
  }
  // The panel's link and what its controller told, as the program file keeps them.
  static void ExpectRealLink(const TZYRPanel& p, quint16 port, const QString& version) {
    EXPECT_EQ(p.LinkType, 2);
    EXPECT_EQ(p.IPAddr, "127.0.0.1");
    EXPECT_EQ(p.IPPort, port);
    EXPECT_EQ(p.VersionText, version);
  }
  void ExpectSavedRealLink(const QString& file) {
    TZYRPanels saved;
    ASSERT_TRUE(LoadProgramFile(file, saved).ok) << file.toStdString();
    ASSERT_EQ(saved.Count(), 1);
    ExpectRealLink(*saved.Get(0), realPort, realVersion);
    EXPECT_EQ(saved.Get(0)->Units.Count(), kPages);
  }

  quint16 realPort = 0;
  QString path;
  QString realVersion = TZYRPanel().VersionText;
  TZYRPanel* panel = nullptr;
};

TEST_F(SimulatedControllerTest, SendAllArrivesOnTheVirtualSignAndTheLinkComesBack) {
  Open();
  const bool zonesSetBefore = panel->ZonesSet;
  ASSERT_EQ(panel->IPPort, realPort);
  EXPECT_TRUE(Command()->isCheckable());
  EXPECT_FALSE(Command()->isChecked());

  StartSimulated();
  EXPECT_TRUE(Command()->isChecked());
  sim::TSimulatedSign* sign = Simulated().Sign();
  ASSERT_NE(sign, nullptr);
  EXPECT_EQ(panel->LinkType, 2);
  EXPECT_EQ(panel->IPAddr, "127.0.0.1");
  EXPECT_EQ(panel->IPPort, sign->Port());
  EXPECT_NE(panel->IPPort, realPort);
  // The panel has a connection of its own; other panels keep the shared one.
  EXPECT_NE(PanelSocket(*panel), SharedSocket());
  ASSERT_NE(Simulated().Window(), nullptr);
  EXPECT_TRUE(Simulated().Window()->isVisible());
  // The card began as the panel describes it.
  EXPECT_EQ(sign->Sign().View().width, panel->HWParam.WidthPixels());
  EXPECT_EQ(sign->Sign().View().height, panel->HWParam.HeightPixels());

  // The sign follows the send while it runs: the card answers from its own thread and the
  // window's events are handled between the frames.
  int listedAtMessage = -1;
  prompts.onShow = [&](const QString&) {
    QCoreApplication::processEvents();
    listedAtMessage = Simulated().Window()->PageList()->count();
  };
  form->Action("TntToolButton13")->trigger();
  EXPECT_EQ(prompts.shown, QStringList{"Send msg success"});
  EXPECT_EQ(listedAtMessage, kPages);
  QTRY_COMPARE(int(sign->Sign().View().pages.size()), kPages);
  for (int n = 1; n <= kPages; ++n) {
    const sim::TSignPage& page = sign->Sign().View().pages[size_t(n - 1)];
    EXPECT_EQ(page.number, n);
    EXPECT_EQ(page.kindCode & 0x0F, 0x00);  // text
  }
  EXPECT_EQ(sign->Controller().State().sendState, 1);
  EXPECT_GT(sign->Sign().FramesReceived(), kPages);
  EXPECT_TRUE(form->isEnabled());

  Command()->trigger();  // unchecked
  EXPECT_FALSE(Simulated().IsRunning());
  EXPECT_FALSE(Command()->isChecked());
  EXPECT_EQ(Simulated().Window(), nullptr);
  EXPECT_EQ(Simulated().Sign(), nullptr);
  ExpectRealLink(*panel, realPort, realVersion);
  EXPECT_EQ(panel->ZonesSet, zonesSetBefore);
  EXPECT_EQ(PanelSocket(*panel), SharedSocket());
}

TEST_F(SimulatedControllerTest, EverySaveWhileItRunsWritesTheRealLink) {
  Open();
  StartSimulated();
  const quint16 simPort = Simulated().Sign()->Port();
  struct SaveCase {
    const char* name;
    std::function<bool()> save;
    QString file;
  };
  const QString other = HomeFile("other.zyr");
  const std::vector<SaveCase> cases = {
      {"save", [&] { return form->Save1Click(); }, path},
      {"save as",
       [&] {
         prompts.saveFile = other;
         return form->Saveas1Click();
       },
       other},
  };
  for (const SaveCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.save());
    ExpectSavedRealLink(c.file);
    // The window goes on talking to the simulated card.
    EXPECT_TRUE(Simulated().IsRunning());
    EXPECT_EQ(panel->IPPort, simPort);
    EXPECT_NE(panel->VersionText, realVersion);
  }
  form->TntToolButton13Click();
  EXPECT_EQ(prompts.shown.last(), "Send msg success");
}

TEST_F(SimulatedControllerTest, ClosingTheSignStopsIt) {
  Open();
  StartSimulated();
  QPointer<TVirtualSignWindow> window = Simulated().Window();
  window->close();
  QTRY_VERIFY(!Simulated().IsRunning());
  EXPECT_TRUE(window.isNull());
  EXPECT_FALSE(Command()->isChecked());
  ExpectRealLink(*panel, realPort, realVersion);
  // And it starts again.
  StartSimulated();
  EXPECT_NE(Simulated().Window(), nullptr);
}

// A flow that talks to the card keeps the main window disabled; closing the sign meanwhile
// stops the card only once the flow is over.
TEST_F(SimulatedControllerTest, ClosingTheSignDuringAFlowStopsAfterIt) {
  Open();
  StartSimulated();
  form->setEnabled(false);
  Simulated().Window()->close();
  QTest::qWait(350);
  EXPECT_TRUE(Simulated().IsRunning());
  EXPECT_EQ(panel->IPPort, Simulated().Sign()->Port());
  form->setEnabled(true);
  QTRY_VERIFY(!Simulated().IsRunning());
  ExpectRealLink(*panel, realPort, realVersion);
}

TEST_F(SimulatedControllerTest, ClosingLumivoxSavesTheRealLinkAndStopsIt) {
  Open();
  StartSimulated();
  QPointer<TVirtualSignWindow> window = Simulated().Window();
  ASSERT_TRUE(form->close());
  EXPECT_FALSE(Simulated().IsRunning());
  EXPECT_TRUE(window.isNull());
  ExpectSavedRealLink(path);
  ExpectRealLink(*panel, realPort, realVersion);
}

TEST_F(SimulatedControllerTest, ANewDocumentStopsItFirst) {
  Open();
  StartSimulated();
  form->New1Click();
  EXPECT_FALSE(Simulated().IsRunning());
  EXPECT_EQ(Simulated().Window(), nullptr);
  EXPECT_EQ(form->Document().Count(), 1);
}

// The start-up step: the offer comes only when the window asks for it and the first connection
// failed; "No" keeps the discovery dialog of a network panel.
TEST_F(SimulatedControllerTest, StartUpOffer) {
  struct OfferCase {
    const char* name;
    bool offer;
    bool reachable;
    bool answer;
    bool asked;
    bool running;
    int searchDialogs;
  };
  const OfferCase cases[] = {
      {"not offered unless asked", false, false, true, false, false, 1},
      {"taken", true, false, true, true, true, 0},
      {"declined", true, false, false, true, false, 1},
      {"a controller answered", true, true, true, false, false, 0},
  };
  for (const OfferCase& c : cases) {
    SCOPED_TRACE(c.name);
    searchDialogs = 0;
    prompts.asked.clear();
    prompts.yes = c.answer;
    if (c.reachable) {
      sim::TSimState state;
      state.zonesSet = true;
      sim.reset();
      StartSim();
      sim->Controller().SetState(state);
      WriteLastFile(WriteProgram(HomeFile("reachable.zyr"), 1, 1, sim->TcpPort()));
    }
    TMainFormOptions options;
    options.offerSimulatedController = c.offer;
    MakeForm(options);
    StartUp();
    EXPECT_EQ(prompts.asked.contains(TSimulatedController::StartUpQuestion()), c.asked);
    EXPECT_EQ(form->SimulatedController().IsRunning(), c.running);
    EXPECT_EQ(form->Action("SimulatedController")->isChecked(), c.running);
    EXPECT_EQ(searchDialogs, c.searchDialogs);
    EXPECT_TRUE(form->isEnabled());
    if (c.running) {
      EXPECT_NE(form->SimulatedController().Window(), nullptr);
      // The simulated card has zones set, so no zone question follows.
      EXPECT_EQ(prompts.asked.size(), 1);
    }
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form.reset();
  }
}

}  // namespace
