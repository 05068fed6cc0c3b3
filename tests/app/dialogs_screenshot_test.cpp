// Pictures of the controller dialogs for a person to look at: runs only when
// LUMIVOX_SCREENSHOT_DIR names a folder (normally under Xvfb, where the real window system and
// its fonts draw them). LUMIVOX_LANG (en, zh) takes them in that language.
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "app/app_language.h"
#include "app/dialogs/controller_parts.h"
#include "app/dialogs/light_form.h"
#include "app/dialogs/more_property_form.h"
#include "app/dialogs/panel_more_form.h"
#include "app/dialogs/partition_form.h"
#include "app/dialogs/power_form.h"
#include "app/dialogs/search_form.h"
#include "app/program_tree.h"
#include "dialogs_test_helpers.h"

namespace {

class DialogScreenshots : public DialogTest {
 protected:
  void SetUp() override {
    dir = qEnvironmentVariable("LUMIVOX_SCREENSHOT_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "LUMIVOX_SCREENSHOT_DIR not set";
    // Before the window is made: its texts are translated once.
    if (qEnvironmentVariableIsSet("LUMIVOX_LANG")) language.Install(StartLanguage());
    DialogTest::SetUp();
  }
  void TearDown() override {
    DialogTest::TearDown();
    language.Install(TLanguage::Source);
  }
  TLanguageInstaller language;
  void Save(QWidget& widget, const QString& name) {
    widget.show();
    QTest::qWait(300);
    const QString path = dir + "/" + name + ".png";
    EXPECT_TRUE(widget.grab().save(path)) << path.toStdString();
  }
  QString dir;
};

TEST_F(DialogScreenshots, SearchHardwareAndZoneEditor) {
  TZYRPanel& panel = SimPanel(192, 48);
  panel.LinkType = 1;
  TSearchForm search(form.get());
  search.SetPanel(panel);
  search.show();
  // The picture is taken whether or not the serial search has ended by then.
  static_cast<void>(
      QTest::qWaitFor([&] { return search.StatusLabel(0)->text() == "Not Found Panel"; }, 5000));
  Save(search, "search_com");
  search.OptionButton(1)->click();
  Save(search, "search_net");
  search.close();

  PointAt(panel, sim->TcpPort());
  panel.HWParam.Bytes[6] = 0x43;
  TPanelMoreForm hardware(*form);
  hardware.SetPanel(panel, true);
  Save(hardware, "hardware");
  hardware.close();

  panel.Partition.Clear();
  panel.Partition.Add(0, 0, 192, 48);
  TPartitionForm editor(*form);
  editor.LoadPanel(panel);
  Save(editor, "zones_0");
  for (int type : {1, 3, 5, 8}) {
    editor.TemplateButton(type)->click();
    Save(editor, QStringLiteral("zones_%1").arg(type));
  }
  TZYRPanel small;
  small.HWParam.Bytes[0] = 8;
  small.HWParam.Bytes[1] = 2;
  TPartitionForm smallEditor(*form);
  smallEditor.LoadPanel(small);
  smallEditor.TemplateButton(2)->click();
  Save(smallEditor, "zones_64x16_unusable");
  TZYRPanel large;
  large.HWParam.Bytes[0] = 255;  // 2040 x 256: the drawing scrolls
  large.HWParam.Bytes[1] = 32;
  TPartitionForm largeEditor(*form);
  largeEditor.LoadPanel(large);
  largeEditor.TemplateButton(7)->click();
  Save(largeEditor, "zones_2040x256");
  largeEditor.close();

  // The two pages of the main window.
  form->show();
  form->StartupTimer().stop();
  form->Timer1Timer();  // the window is disabled until its start-up step ran
  panel.VersionText = "VEXA-58 V1 .2 .3";
  panel.Partition.Clear();
  panel.Partition.Add(0, 0, 96, 48);
  panel.Partition.Add(96, 0, 192, 48);
  form->ShowPageArea(PageArea::DeviceProperty);
  form->DevicePage()->ShowPanel(&panel);
  Save(*form, "window_device_page");
  form->ZonePage()->ShowZone(&panel, 1);
  form->ShowPageArea(PageArea::Zone);
  Save(*form, "window_zone_page");
}

// The main window with each page kind's editor, the page's own dialogs and a question box (Qt's
// buttons follow the language).
TEST_F(DialogScreenshots, EditorsAndSmallDialogs) {
  TZYRPanel& panel = SimPanel(192, 48);
  panel.VersionText = "VEXA-58 V1 .2 .3";
  form->show();
  form->StartupTimer().stop();
  form->Timer1Timer();
  const std::pair<uint16_t, const char*> kinds[] = {
      {Kinds::Text, "text"},   {Kinds::Rtf, "rtf"},          {Kinds::Image, "image"},
      {Kinds::Timer, "clock"}, {Kinds::Temperature, "temp"}, {Kinds::Counter, "countdown"},
      {Kinds::Gif, "gif"},     {Kinds::Audio, "audio"},
  };
  for (const auto& [kind, name] : kinds) {
    form->AddPageClick(kind);
    Save(*form, QStringLiteral("editor_") + name);
  }

  for (QAction* title : form->menuBar()->actions()) {
    QMenu* menu = title->menu();
    menu->popup(form->mapToGlobal(QPoint(0, 0)));
    Save(*menu, QStringLiteral("menu_") + menu->title().remove(QLatin1Char('&')));
    menu->close();
  }

  TLightForm light(form.get());
  Save(light, "brightness");
  light.close();
  TPowerForm power(form.get());
  Save(power, "power");
  power.close();
  TMorePropertyForm more(panel.Units.Items.front().get(), form.get());
  Save(more, "more_properties");
  more.close();
  QMessageBox question(QMessageBox::Question, TMainForm::tr("Are you sure.", "deleting a page"),
                       TMainForm::tr("是否执行删除?", "deleting a page"),
                       QMessageBox::Ok | QMessageBox::Cancel, form.get());
  Save(question, "question_delete_page");
  question.close();
  QMessageBox clear(QMessageBox::Question, TMainForm::tr("Are you sure.", "clearing the sign"),
                    TMainForm::tr("是否清除所有内容?", "clearing the sign"),
                    QMessageBox::Ok | QMessageBox::Cancel, form.get());
  Save(clear, "question_clear_sign");
  clear.close();
}

}  // namespace
