// The Setup menu and the "Search" button reach the controller pages and dialogs through the
// controller parts; AskZoneSetup runs the zone-setup command of the device page.
#include <QAction>
#include <QStackedWidget>

#include "app/dialogs/controller_parts.h"
#include "app/program_tree.h"
#include "app_test_helpers.h"

namespace {

// Function-local static list shared by the spy page and the spy dialogs; each test clears it
// before the step it checks, so only that step's calls remain.
QStringList& Calls() {
  static QStringList calls;
  return calls;
}

// Records the name of each device-page command instead of running it; a null panel is logged as
// "show none".
class SpyDevicePage : public TDevicePage {
 public:
  using TDevicePage::TDevicePage;
  void ShowPanel(TZYRPanel* panel) override {
    Calls() << "show " + (panel != nullptr ? panel->Name : QStringLiteral("none"));
  }
  void HardwareCommand() override { Calls() << "hardware"; }
  void BrightnessCommand() override { Calls() << "brightness"; }
  void ZoneSetupCommand() override { Calls() << "zone setup"; }
};

// These tests never look at the zone page.
class BlankZonePage : public TZonePage {
 public:
  using TZonePage::TZonePage;
  void ShowZone(TZYRPanel*, int) override {}
};

// Builds controller parts whose page factories create the spy and blank pages, and whose dialogs
// only log "search" or "power" with the panel's name.
TControllerParts SpyParts() {
  TControllerParts parts;
  parts.createDevicePage = [](TWindowHost& host) -> TDevicePage* {
    return new SpyDevicePage(host);
  };
  parts.createZonePage = [](TWindowHost& host) -> TZonePage* { return new BlankZonePage(host); };
  parts.openSearchDialog = [](TWindowHost&, TZYRPanel& panel) {
    Calls() << "search " + panel.Name;
  };
  parts.openPowerDialog = [](TWindowHost&, TZYRPanel& panel) { Calls() << "power " + panel.Name; };
  return parts;
}

class ControllerCommandsTest : public AppTest {
 protected:
  // The list is cleared again after construction and RefreshView, so calls made while the window
  // builds itself do not count against the first Run.
  void SetUp() override {
    AppTest::SetUp();
    Calls().clear();
    TMainFormOptions options;
    options.controllerParts = SpyParts();
    form = std::make_unique<TMainForm>(options);  // the parts' own search dialog
    form->RefreshView();
    Calls().clear();
  }
  // Triggering the action runs its handler at once, so the list returned holds exactly that
  // command's calls.
  QStringList Run(const char* action) {
    Calls().clear();
    form->Action(action)->trigger();
    return Calls();
  }
};

// "Language1" logs two calls, "hardware" before "show PANEL1"; N5, N6 and N8 each log one.
TEST_F(ControllerCommandsTest, SetupMenuCommandsReachTheDevicePage) {
  EXPECT_EQ(Run("Language1"), (QStringList{"hardware", "show PANEL1"}));
  EXPECT_EQ(Run("N5"), QStringList{"brightness"});
  EXPECT_EQ(Run("N6"), QStringList{"zone setup"});
  EXPECT_EQ(Run("N8"), QStringList{"power PANEL1"});
  // With no current tree item there is no panel, so power and search both log nothing.
  form->Tree()->setCurrentItem(nullptr);
  EXPECT_TRUE(Run("N8").isEmpty());
  EXPECT_TRUE(Run("TntToolButton1").isEmpty());  // Search without a panel: nothing
}

// The unit is added to the document before the search, and the child count shows that the tree was
// rebuilt afterwards.
TEST_F(ControllerCommandsTest, SearchThenShowsThePanelAndRefreshes) {
  form->Document().Get(0)->Units.AddItem(Kinds::Text);
  form->Tree()->setCurrentItem(form->Tree()->topLevelItem(0));
  const QStringList calls = Run("TntToolButton1");
  ASSERT_GE(calls.size(), 2);
  EXPECT_EQ(calls[0], "search PANEL1");
  EXPECT_EQ(calls[1], "show PANEL1");
  EXPECT_EQ(form->Tree()->topLevelItem(0)->childCount(), 1);  // rebuilt from the document
}

// Three cases: ZonesSet true asks nothing, a "no" answer runs nothing, a "yes" answer shows the
// panel, then runs zone setup with the device page on top.
TEST_F(ControllerCommandsTest, ZoneQuestionRunsTheZoneSetupCommand) {
  TZYRPanel& panel = *form->Document().Get(0);
  panel.ZonesSet = true;
  form->AskZoneSetup(panel);
  EXPECT_TRUE(prompts.asked.isEmpty());
  panel.ZonesSet = false;
  prompts.yes = false;
  form->AskZoneSetup(panel);
  EXPECT_EQ(prompts.asked.size(), 1);
  EXPECT_TRUE(Calls().isEmpty());
  prompts.yes = true;
  form->AskZoneSetup(panel);
  EXPECT_EQ(Calls(), (QStringList{"show PANEL1", "zone setup"}));
  EXPECT_EQ(form->PageStack()->currentIndex(), PageArea::DeviceProperty);
  EXPECT_FALSE(form->PreviewShown());
}

}  // namespace
