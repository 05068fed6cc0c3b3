// Pictures of the controller dialogs for a person to look at: runs only when
// LUMIVOX_SCREENSHOT_DIR names a folder (normally under Xvfb, where the real window system and
// its fonts draw them).
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "app/dialogs/controller_parts.h"
#include "app/dialogs/panel_more_form.h"
#include "app/dialogs/partition_form.h"
#include "app/dialogs/search_form.h"
#include "dialogs_test_helpers.h"

namespace {

class DialogScreenshots : public DialogTest {
 protected:
  void SetUp() override {
    dir = qEnvironmentVariable("LUMIVOX_SCREENSHOT_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "LUMIVOX_SCREENSHOT_DIR not set";
    DialogTest::SetUp();
  }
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

}  // namespace
