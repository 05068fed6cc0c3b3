// The window's language: the translations built into the program and kept complete, the choice
// between them (the locale, LUMIVOX_LANG, Help > Language) and the window's texts in each.
#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <map>
#include <set>

#include "app/app_language.h"
#include "app/program_tree.h"
#include "app_test_helpers.h"
#include "model/app_settings.h"

namespace {

const QString kTranslations = QStringLiteral(LUMIVOX_SOURCE_DIR "/translations");
const QStringList kTsFiles = {QStringLiteral("lumivox_zh_CN.ts"), QStringLiteral("lumivox_en.ts")};

// Every entry of a .ts file that would show the source text or nothing: unfinished, vanished or
// obsolete (lupdate's marks), or with an empty translation. "context | source" each.
QStringList unusableEntries(const QString& path, int* entries = nullptr) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {QStringLiteral("cannot read ") + path};
  QXmlStreamReader xml(&file);
  QStringList bad;
  QString context;
  QString source;
  int count = 0;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == QLatin1String("name")) {
      context = xml.readElementText();
    } else if (xml.name() == QLatin1String("source")) {
      source = xml.readElementText();
    } else if (xml.name() == QLatin1String("translation")) {
      ++count;
      const QString type = xml.attributes().value(QLatin1String("type")).toString();
      // A plural entry holds one form per kind of number; every one of them must be there.
      QString text;
      QStringList forms;
      while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QLatin1String("translation")) break;
        if (xml.isCharacters()) text += xml.text();
        if (xml.isStartElement() && xml.name() == QLatin1String("numerusform"))
          forms << xml.readElementText();
      }
      if (!forms.isEmpty()) text = forms.contains(QString()) ? QString() : forms.join('|');
      if (!type.isEmpty() || text.isEmpty())
        bad << QStringLiteral("%1 | %2 (%3)").arg(context, source, type.isEmpty() ? "empty" : type);
    }
  }
  if (xml.hasError()) bad << path + QStringLiteral(": ") + xml.errorString();
  if (entries != nullptr) *entries = count;
  return bad;
}

// Language tests switch the process's translators and LUMIVOX_LANG; both are put back.
class LanguageTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    savedLang_ = qgetenv("LUMIVOX_LANG");
    hadLang_ = qEnvironmentVariableIsSet("LUMIVOX_LANG");
    qunsetenv("LUMIVOX_LANG");
  }
  void TearDown() override {
    AppTest::TearDown();
    installer.Install(TLanguage::Source);
    if (hadLang_) {
      qputenv("LUMIVOX_LANG", savedLang_);
    } else {
      qunsetenv("LUMIVOX_LANG");
    }
  }
  TLanguageInstaller installer;

 private:
  QByteArray savedLang_;
  bool hadLang_ = false;
};

}  // namespace

TEST(TranslationFilesTest, EveryEntryOfBothFilesIsTranslated) {
  for (const QString& name : kTsFiles) {
    int entries = 0;
    EXPECT_EQ(
        unusableEntries(QDir(kTranslations).filePath(name), &entries).join('\n').toStdString(), "")
        << name.toStdString();
    EXPECT_GT(entries, 300) << name.toStdString();
  }
}

// 中文 shows no English: every Chinese translation that still reads as its English source (no
// Chinese character in it, Latin words in it) is listed, unless each of its words is a name, an
// abbreviation or a unit that Chinese writes in Latin letters too.
TEST(TranslationFilesTest, ChineseTranslationsAreNotLeftInEnglish) {
  static const QSet<QString> kLatinInChinese = {
      "Lumivox", "RTF",    "RVF", "GIF", "gif", "BMP", "bmp", "JPEG", "jpg", "jpeg", "PNG",
      "png",     "zyr",    "ini", "SD",  "sd",  "led", "TCP", "IP",   "LED", "LEDs", "ID",
      "OE",      "COM",    "USB", "UDP", "V",   "ms",  "s",   "px",   "x",   "P",    "RAM",
      "Config",  "ACCESS", "Tiv", "W",   "S",   "H",   "M",   "D",    "Y",   "F",    "N",
      "T",       "E",      "A",   "B",   "C",   "L",   "O",   "X",    "Z",   "I",    "amp"};
  QFile file(QDir(kTranslations).filePath(QStringLiteral("lumivox_zh_CN.ts")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&file);
  const QRegularExpression cjk(QStringLiteral("[\\x{3000}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));
  const QRegularExpression word(QStringLiteral("[A-Za-z]+"));
  QString context;
  QString source;
  QStringList english;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == QLatin1String("name")) {
      context = xml.readElementText();
    } else if (xml.name() == QLatin1String("source")) {
      source = xml.readElementText();
    } else if (xml.name() == QLatin1String("translation")) {
      // Plural entries: their forms, one after the other.
      const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
      if (text.contains(cjk)) continue;
      for (auto it = word.globalMatch(text); it.hasNext();) {
        if (!kLatinInChinese.contains(it.next().captured())) {
          english << QStringLiteral("%1 | %2 -> %3").arg(context, source, text);
          break;
        }
      }
    }
  }
  EXPECT_EQ(english.join('\n').toStdString(), "");
}

// lupdate run over the sources into copies of the files: a text added to the window or changed
// since the files were last brought up to date arrives there unfinished, and one no longer used
// would be dropped (-no-obsolete), changing the entry count.
TEST(TranslationFilesTest, FilesHoldEveryTextTheSourcesUse) {
  QTemporaryDir copies;
  ASSERT_TRUE(copies.isValid());
  QStringList copyPaths;
  for (const QString& name : kTsFiles) {
    copyPaths << copies.filePath(name);
    ASSERT_TRUE(QFile::copy(QDir(kTranslations).filePath(name), copyPaths.last()));
  }
  const QString src = QStringLiteral(LUMIVOX_SOURCE_DIR "/src");
  QStringList args{QStringLiteral("-I"), src, QStringLiteral("-no-obsolete"),
                   QStringLiteral("-locations"), QStringLiteral("none")};
  for (const char* dir : {"app", "link", "model", "render"}) args << src + "/" + dir;
  args << QStringLiteral("-ts") << copyPaths;
  QProcess lupdate;
  lupdate.start(QStringLiteral(LUMIVOX_LUPDATE), args);
  ASSERT_TRUE(lupdate.waitForFinished(60000));
  ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();
  for (int i = 0; i < kTsFiles.size(); ++i) {
    int before = 0;
    int after = 0;
    unusableEntries(QDir(kTranslations).filePath(kTsFiles[i]), &before);
    EXPECT_EQ(unusableEntries(copyPaths[i], &after).join('\n').toStdString(), "")
        << kTsFiles[i].toStdString() << ": run `cmake --build BUILD --target update_translations` "
        << "and translate the new entries";
    EXPECT_EQ(after, before) << kTsFiles[i].toStdString();
  }
}

TEST_F(LanguageTest, TheLocaleChoosesAndTheSettingAndTheEnvironmentOverride) {
  const struct {
    const char* locale;
    const char* saved;        // Help > Language's setting, "" for none
    const char* environment;  // LUMIVOX_LANG, nullptr for unset
    TLanguage expected;
  } cases[] = {
      {"zh_CN", "", nullptr, TLanguage::Chinese},
      {"zh_TW", "", nullptr, TLanguage::Chinese},
      {"en_US", "", nullptr, TLanguage::English},
      {"de_DE", "", nullptr, TLanguage::English},
      {"C", "", nullptr, TLanguage::English},
      {"en_GB", "zh", nullptr, TLanguage::Chinese},
      {"zh_CN", "en", nullptr, TLanguage::English},
      // A hand-edited setting the menu never writes falls back to the locale.
      {"zh_CN", "klingon", nullptr, TLanguage::Chinese},
      {"zh_CN", "en", "zh", TLanguage::Chinese},
      {"zh_CN", "zh", "source", TLanguage::Source},
      {"de_DE", "", "en", TLanguage::English},
      // An environment value that names no language is ignored.
      {"zh_CN", "en", "fr", TLanguage::English},
  };
  for (const auto& c : cases) {
    SaveWindowLanguageSetting(QString::fromLatin1(c.saved));
    if (c.environment != nullptr) {
      qputenv("LUMIVOX_LANG", c.environment);
    } else {
      qunsetenv("LUMIVOX_LANG");
    }
    EXPECT_EQ(StartLanguage(QLocale(QString::fromLatin1(c.locale))), c.expected)
        << c.locale << " / " << c.saved << " / " << (c.environment ? c.environment : "unset");
  }
}

TEST_F(LanguageTest, HelpLanguageIsRememberedForTheNextStart) {
  MakeForm();
  QAction* english = form->Action("LanguageEnglish");
  QAction* chinese = form->Action("LanguageChinese");
  ASSERT_NE(english, nullptr);
  ASSERT_NE(chinese, nullptr);
  EXPECT_EQ(chinese->text(), "中文");
  EXPECT_TRUE(english->isCheckable());

  chinese->trigger();
  EXPECT_TRUE(chinese->isChecked());
  EXPECT_FALSE(english->isChecked());
  EXPECT_EQ(WindowLanguageSetting(), "zh");
  EXPECT_EQ(StartLanguage(QLocale(QStringLiteral("en_US"))), TLanguage::Chinese);
  EXPECT_EQ(form->statusBar()->currentMessage(), "The window will be in 中文 from the next start.");

  english->trigger();
  EXPECT_EQ(WindowLanguageSetting(), "en");
  EXPECT_EQ(StartLanguage(QLocale(QStringLiteral("zh_CN"))), TLanguage::English);
  // The setting lives in the program's settings file, where the next start reads it.
  EXPECT_EQ(QSettings(DesktopIniPath(), QSettings::IniFormat).value("Window/Language").toString(),
            "en");
}

// The same window in each language: menu titles, the questions of deleting a page and of
// clearing the sign (two different questions in English), the design's English typos, and a
// button Qt itself labels.
TEST_F(LanguageTest, TheWindowSpeaksTheChosenLanguage) {
  const struct {
    TLanguage language;
    const char* fileMenu;
    const char* helpMenu;
    const char* deleteQuestion;
    const char* deleteCaption;
    const char* clearQuestion;
    const char* clearCaption;
    const char* countDownButton;
    const char* sendSuccess;
    const char* cancel;
  } cases[] = {
      {TLanguage::Source, "&File", "&Help", "是否执行删除?", "Are you sure.", "是否清除所有内容?",
       "Are you sure.", "Count", "Send msg success", "Cancel"},
      {TLanguage::Chinese, "文件(&F)", "帮助(&H)", "是否执行删除?", "确定吗？", "是否清除所有内容?",
       "确定吗？", "倒计时", "发送成功", "取消"},
      {TLanguage::English, "&File", "&Help", "Delete the selected page from the program?",
       "Delete page", "Clear the sign? Every page is removed from the card and the sign goes dark.",
       "Clear the sign", "Count-down", "Sent successfully.", "Cancel"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(LanguageCode(c.language).toStdString());
    ASSERT_TRUE(installer.Install(c.language));
    form.reset();
    prompts.asked.clear();
    prompts.askedCaptions.clear();
    prompts.ok = false;  // nothing is deleted or cleared
    MakeForm();

    QStringList menus;
    for (QAction* menu : form->menuBar()->actions()) menus << menu->text();
    EXPECT_EQ(menus.first(), c.fileMenu);
    EXPECT_EQ(menus.last(), c.helpMenu);
    EXPECT_EQ(form->Action("TntToolButton10")->text(), c.countDownButton);

    form->AddPageClick(Kinds::Text);
    QTreeWidgetItem* page = form->Tree()->topLevelItem(0)->child(0);
    ASSERT_NE(page, nullptr);
    form->Tree()->setCurrentItem(page);
    form->TntTreeView1Click();
    form->Action("TntToolButton11")->trigger();
    form->Action("TntToolButton2")->trigger();
    EXPECT_EQ(prompts.asked, QStringList({c.deleteQuestion, c.clearQuestion}));
    EXPECT_EQ(prompts.askedCaptions, QStringList({c.deleteCaption, c.clearCaption}));

    EXPECT_EQ(ShownText(QStringLiteral("Send msg success")), c.sendSuccess);
    QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), c.cancel);
  }
}

// In English every button of the window's pages can be pressed with Alt and a letter: its own
// among the buttons of its page, and none the menu bar already takes.
TEST_F(LanguageTest, EnglishButtonsOfTheWindowHaveAltLettersOfTheirOwn) {
  ASSERT_TRUE(installer.Install(TLanguage::English));
  MakeForm();
  const auto letterOf = [](const QString& text) {
    const int amp = text.indexOf(QLatin1Char('&'));
    return amp >= 0 && amp + 1 < text.size() ? text.at(amp + 1).toLower() : QChar();
  };
  std::set<QChar> menuLetters;
  for (QAction* menu : form->menuBar()->actions()) menuLetters.insert(letterOf(menu->text()));
  std::map<QWidget*, std::set<QChar>> taken;
  int checked = 0;
  for (QPushButton* button : form->findChildren<QPushButton*>()) {
    if (button->text().startsWith(QLatin1String("TYPE :"))) continue;  // the card's name
    SCOPED_TRACE(button->text().toStdString());
    const QChar letter = letterOf(button->text());
    ASSERT_FALSE(letter.isNull());
    EXPECT_FALSE(menuLetters.contains(letter));
    // Buttons shown together sit in one editor or page of the stacked page area.
    QWidget* page = button->parentWidget();
    while (page->parentWidget() != nullptr && !qobject_cast<QStackedWidget*>(page->parentWidget()))
      page = page->parentWidget();
    EXPECT_TRUE(taken[page].insert(letter).second);
    ++checked;
  }
  EXPECT_GE(checked, 8);
}

// The shared flows' lines are translated one by one, those with a panel's name or address by
// their form; a line the window does not know (a reason from the system) passes unchanged.
TEST_F(LanguageTest, SharedMessagesAreTranslatedLineByLine) {
  const struct {
    TLanguage language;
    const char* line;
    const char* shown;
  } cases[] = {
      {TLanguage::English,
       "Cannot connect control card\nPANEL1 at 127.0.0.1:5999: connection refused",
       "Cannot connect to the controller card\nPANEL1 at 127.0.0.1:5999: connection refused"},
      {TLanguage::English, "the palys is over.",
       "The card's pages are used up: the rest were not sent."},
      {TLanguage::English, "PANEL1: 12 pages sent", "PANEL1: 12 pages sent"},
      {TLanguage::Chinese, "Send msg success\nPANEL1: 12 pages sent",
       "发送成功\nPANEL1：已发送 12 页"},
      {TLanguage::Chinese, "PANEL1 at 127.0.0.1:5999: no answer from the controller",
       "PANEL1（127.0.0.1:5999）：控制卡没有应答"},
      {TLanguage::Chinese, "PANEL1 at 127.0.0.1:5999: connection refused",
       "PANEL1（127.0.0.1:5999）：connection refused"},
      {TLanguage::Chinese, "Some line of its own", "Some line of its own"},
      {TLanguage::Source, "PANEL1: 12 pages sent", "PANEL1: 12 pages sent"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(installer.Install(c.language));
    EXPECT_EQ(ShownText(QString::fromUtf8(c.line)).toStdString(), c.shown);
  }
  EXPECT_EQ(ShownText(QString()), QString());
}
