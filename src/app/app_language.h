// The window's language: English or 中文, chosen by the system locale unless Help > Language
// (a setting) or LUMIVOX_LANG says otherwise. The texts in the sources are the 中文 design's
// texts and Lumivox's own English ones; "source" shows them untranslated (what tests see).
#pragma once

#include <QList>
#include <QLocale>
#include <QString>

class QTranslator;

enum class TLanguage {
  Source,   // the texts as the sources write them, no translator
  English,  // lumivox_en
  Chinese,  // lumivox_zh_CN, with Qt's own zh_CN texts
};

// "en", "zh" or "source"; and back (anything else is nullopt-like: `ok` false).
QString LanguageCode(TLanguage language);
TLanguage LanguageFromCode(const QString& code, bool* ok = nullptr);

// What the system locale chooses: 中文 for any zh locale, English otherwise.
TLanguage LanguageForLocale(const QLocale& locale);

// The language a start uses: LUMIVOX_LANG (en, zh or source) first, then the saved choice, then
// the locale.
TLanguage StartLanguage(const QLocale& locale = QLocale::system());

// Loads the translators of `language` into the application (replacing those of an earlier
// call). Returns false, with nothing installed, when a translation could not be loaded.
class TLanguageInstaller {
 public:
  TLanguageInstaller() = default;
  TLanguageInstaller(const TLanguageInstaller&) = delete;
  TLanguageInstaller& operator=(const TLanguageInstaller&) = delete;
  ~TLanguageInstaller();

  bool Install(TLanguage language);
  TLanguage Installed() const { return installed_; }

 private:
  void removeAll();
  QList<QTranslator*> translators_;
  TLanguage installed_ = TLanguage::Source;
};
