// Pictures of the main window for a person to look at and for the manual: the editors with the
// sign's frame, a fitted picture, a send in progress with its Cancel, the manual. Runs only when
// LUMIVOX_SCREENSHOT_DIR names a folder (normally under Xvfb, where the real window system and
// its fonts draw them). LUMIVOX_LANG (en, zh) takes them in that language.
#include <QPainter>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QTreeWidget>

#include "app/app_language.h"
#include "app/dialogs/fleet_progress_form.h"
#include "app/help_window.h"
#include "app/program_tree.h"
#include "app_test_helpers.h"
#include "model/picture_items.h"
#include "model/program_file.h"
#include "model/text_items.h"
#include "render/page_refresh.h"
#include "render/rtf_io.h"

namespace {

class WindowScreenshots : public AppTest {
 protected:
  // The test skips before AppTest::SetUp runs, so without a folder no window is ever built; the
  // language is installed first so it is in place before the base set-up builds anything.
  void SetUp() override {
    dir = qEnvironmentVariable("LUMIVOX_SCREENSHOT_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "LUMIVOX_SCREENSHOT_DIR not set";
    if (qEnvironmentVariableIsSet("LUMIVOX_LANG")) language.Install(StartLanguage());
    AppTest::SetUp();
  }
  void TearDown() override {
    // The source language is put back after the base tear-down, so a language chosen through
    // LUMIVOX_LANG does not carry into later tests.
    AppTest::TearDown();
    language.Install(TLanguage::Source);
  }
  void Save(QWidget& widget, const QString& name) {
    // Waiting 300 ms lets queued paints and layout run before the widget is grabbed; a failed save
    // fails the test and names the path it tried.
    QTest::qWait(300);
    const QString path = dir + "/" + name + ".png";
    EXPECT_TRUE(widget.grab().save(path)) << path.toStdString();
  }
  // panel is a top-level index in the tree; a page of -1 selects the panel node itself, otherwise
  // its child at that index. The click handler is called directly once the selection is set.
  void Select(int panel, int page) {
    QTreeWidgetItem* node = form->Tree()->topLevelItem(panel);
    if (page >= 0) node = node->child(page);
    form->Tree()->setCurrentItem(node);
    form->TntTreeView1Click();
  }
  // Builds one run of 14-point text in a fresh document and writes it out as RTF, the form a
  // rich-text page keeps in its Document field.
  static QByteArray Rtf(const QString& text) {
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextCharFormat format;
    format.setFontPointSize(14);
    cursor.insertText(text, format);
    return WriteRtf(doc);
  }
  TLanguageInstaller language;
  QString dir;
};

TEST_F(WindowScreenshots, EditorsSendAndManual) {
  const quint16 port = StartSim();
  // A second card, for the send to all panels.
  sim::TSimServerOptions options;
  // Port 0 takes any free TCP port, and with UDP off the second simulator answers only over TCP.
  options.tcpPort = 0;
  options.udp = false;
  sim::TSimServerThread second(options);
  ASSERT_TRUE(second.Start());

  TZYRPanels doc;
  TZYRPanel* panel = doc.NewPanel();
  panel->Name = "Platform 1";
  PointAt(*panel, port);
  panel->HWParam.Bytes[0] = 16;  // 128 x 32, full colour
  panel->HWParam.Bytes[1] = 4;
  panel->HWParam.Bytes[2] = 3;
  // One zone covering the whole 128 x 32 face, which whole below repeats for the picture.
  panel->Partition.Clear();
  panel->Partition.Add(0, 0, 128, 32);
  const TZoneRect whole{0, 0, 128, 32};
  static_cast<TZYRText*>(panel->Units.AddItem(Kinds::Text))->Lines =
      QStringList{"Next train 10:42 to the airport"};
  auto* rtf = static_cast<TZYRRtf*>(panel->Units.AddItem(Kinds::Rtf));
  rtf->Document = Rtf("Good morning");
  rtf->SetNameFromText("Good morning");
  // A rich-text page holds only its RTF, so its pictures are rendered here against this panel
  // before the file is saved.
  RefreshPagePictures(*rtf, *panel);
  auto* cut = static_cast<TZYRRtf*>(panel->Units.AddItem(Kinds::Rtf));
  cut->Document = Rtf("Platform 1\nmind the gap");
  cut->SetNameFromText("Platform 1");
  RefreshPagePictures(*cut, *panel);
  auto* image = static_cast<TZYRImage*>(panel->Units.AddItem(Kinds::Image));
  // At 200 x 200 the picture is larger than the panel both ways, so Fit has to shrink it into the
  // zone.
  QImage picture(200, 200, QImage::Format_RGB32);
  picture.fill(Qt::black);
  {
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0, 160, 255));
    p.setPen(QPen(Qt::white, 12));
    p.drawEllipse(QRect(10, 10, 180, 180));
  }
  image->SetScaling(TPictureScaling::Fit);
  ASSERT_TRUE(image->SetPicture(picture, panel->HWParam, whole));
  // The order of the pages fixes the editor indices below: 0 text, 1 rich text, 2 the two-line
  // rich text, 3 picture, 4 timer.
  panel->Units.AddItem(Kinds::Timer);
  TZYRPanel* other = doc.NewPanel();
  other->Name = "Platform 2";
  PointAt(*other, second.TcpPort());
  // Forty text pages give the send to all panels more to transfer, so it can last over several 50
  // ms timer ticks.
  for (int i = 0; i < 40; ++i) {
    static_cast<TZYRText*>(other->Units.AddItem(Kinds::Text))->Lines =
        QStringList{QStringLiteral("Notice %1").arg(i + 1)};
  }
  const QString file = HomeFile("station.zyr");
  ASSERT_TRUE(SaveProgramFile(file, doc).ok);
  WriteLastFile(file);
  prompts.useCards = false;
  MakeForm();
  form->resize(1100, 720);
  StartUp();
  // The second panel's forty pages are folded away so they do not fill the tree in the pictures.
  form->Tree()->topLevelItem(1)->setExpanded(false);

  const std::pair<int, const char*> editors[] = {
      {0, "editor_text"},        {1, "editor_rich_text"}, {2, "editor_rich_text_cut"},
      {3, "editor_picture_fit"}, {4, "editor_date_time"},
  };
  for (const auto& [page, name] : editors) {
    Select(0, page);
    Save(*form, name);
  }

  // The send to all panels, caught while it runs.
  bool caught = false;
  QTimer grab;
  grab.setInterval(50);
  // Ticks are handled while SendAllPanels1Click runs and processes events; caught keeps this to
  // one picture, taken only once the progress form exists and is visible.
  QObject::connect(&grab, &QTimer::timeout, [&] {
    TFleetProgressForm* progress = form->FleetProgressForm();
    if (caught || progress == nullptr || !progress->isVisible()) return;
    caught = true;
    const QString path = dir + "/send_progress.png";
    EXPECT_TRUE(progress->grab().save(path));
  });
  grab.start();
  form->SendAllPanels1Click();
  grab.stop();
  EXPECT_TRUE(caught);

  form->HelpContentsClick();
  // The manual window is found among the form's children.
  auto* manual = form->findChild<THelpWindow*>();
  ASSERT_NE(manual, nullptr);
  manual->resize(760, 640);
  Save(*manual, "manual");
}

}  // namespace
