// Start-up, the settings files and closing: what the window loads, what the start-up step
// does with the first panel, and what closing writes.
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QSettings>
#include <QStackedWidget>

#include "app/program_tree.h"
#include "app_test_helpers.h"
#include "model/program_file.h"

namespace {

TEST_F(AppTest, WithoutLastFileStartsWithOnePanelAndTheDefaultFile) {
  MakeForm();
  StartUp();
  ASSERT_EQ(form->Document().Count(), 1);
  EXPECT_EQ(form->Document().Get(0)->Name, "PANEL1");
  EXPECT_EQ(form->CurrentFileName(), HomeFile("BiosTiv305.zyr"));
  EXPECT_FALSE(form->Action("Hors1")->isEnabled());
  EXPECT_TRUE(form->isEnabled());
  EXPECT_TRUE(form->windowTitle().startsWith("Lumivox  V"));
  EXPECT_EQ(form->PageStack()->currentIndex(), PageArea::DeviceProperty);
  EXPECT_FALSE(QFile::exists(HomeFile("BiosTiv305.zyr")));
  // A serial panel that gets no answer on a machine without serial ports: no discovery.
  EXPECT_EQ(searchDialogs, 0);
}

TEST_F(AppTest, LastFileIsLoadedAndClosingSavesItAndLastFile) {
  const QString path = WriteProgram(HomeFile("show.zyr"), 2, 3, ClosedPort());
  WriteLastFile(path);
  MakeForm();
  ASSERT_EQ(form->Document().Count(), 2);
  EXPECT_TRUE(form->Action("Hors1")->isEnabled());
  EXPECT_EQ(form->StatusField(1)->text(), path.toLower());
  StartUp();
  EXPECT_EQ(form->Tree()->topLevelItemCount(), 2);
  QFile::remove(path);
  form->close();
  EXPECT_TRUE(QFile::exists(path));
  EXPECT_EQ(ReadLastFile(), path);
}

TEST_F(AppTest, MissingLastFileIsCreatedAtClose) {
  const QString path = HomeFile("later.zyr");
  WriteLastFile(path);
  MakeForm();
  EXPECT_EQ(form->CurrentFileName(), path);
  EXPECT_EQ(form->Document().Count(), 1);
  StartUp();
  form->close();
  TZYRPanels doc;
  EXPECT_TRUE(LoadProgramFile(path, doc).ok);
  EXPECT_EQ(doc.Count(), 1);
}

}  // namespace
