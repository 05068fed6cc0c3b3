/*
 * Maps languages to and from their short codes, picks the language a start uses, and installs the
 * matching Qt translators into the application. Install first removes whatever an earlier call
 * installed. It installs the new set only once the application's own translation has loaded, so a
 * failure leaves no translator in place.
 */
#include "app/app_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "model/app_settings.h"

QString LanguageCode(TLanguage language) {
  switch (language) {
    case TLanguage::English:
      return QStringLiteral("en");
    case TLanguage::Chinese:
      return QStringLiteral("zh");
    case TLanguage::Source:
      break;
  }
  // Source, and any value outside the enum, yields "source".
  return QStringLiteral("source");
}

TLanguage LanguageFromCode(const QString& code, bool* ok) {
  const QString lower = code.trimmed().toLower();
  if (ok != nullptr) *ok = true;
  // Locale-style codes are accepted, so "en_US" or "zh_CN" match after lowering; an unknown code
  // gives English with `ok` false.
  if (lower == QLatin1String("en") || lower.startsWith(QLatin1String("en_")))
    return TLanguage::English;
  if (lower == QLatin1String("zh") || lower.startsWith(QLatin1String("zh_")))
    return TLanguage::Chinese;
  if (lower == QLatin1String("source")) return TLanguage::Source;
  if (ok != nullptr) *ok = false;
  return TLanguage::English;
}

TLanguage LanguageForLocale(const QLocale& locale) {
  return locale.language() == QLocale::Chinese ? TLanguage::Chinese : TLanguage::English;
}

TLanguage StartLanguage(const QLocale& locale) {
  bool ok = false;
  const TLanguage fromEnvironment = LanguageFromCode(qEnvironmentVariable("LUMIVOX_LANG"), &ok);
  // An environment value that is empty or unknown leaves `ok` false and falls through to the saved
  // setting.
  if (ok) return fromEnvironment;
  // Only the two languages of the menu are remembered; a hand-edited value falls to the locale.
  const TLanguage saved = LanguageFromCode(WindowLanguageSetting(), &ok);
  if (ok && saved != TLanguage::Source) return saved;
  return LanguageForLocale(locale);
}

// Destroying the installer takes its translators out of the application again.
TLanguageInstaller::~TLanguageInstaller() { removeAll(); }

void TLanguageInstaller::removeAll() {
  for (QTranslator* translator : translators_) {
    QCoreApplication::removeTranslator(translator);
    delete translator;
  }
  translators_.clear();
  installed_ = TLanguage::Source;
}

bool TLanguageInstaller::Install(TLanguage language) {
  removeAll();
  if (language == TLanguage::Source) return true;
  QList<QTranslator*> loaded;
  auto load = [&loaded](const QString& name, const QString& folder) {
    auto* translator = new QTranslator;
    if (!translator->load(name, folder)) {
      delete translator;
      return false;
    }
    loaded << translator;
    return true;
  };
  bool ok = language == TLanguage::Chinese
                ? load(QStringLiteral("lumivox_zh_CN"), QStringLiteral(":/i18n"))
                : load(QStringLiteral("lumivox_en"), QStringLiteral(":/i18n"));
  // Qt's own buttons and dialogs (OK, Cancel, the file dialog) in 中文. Without Debian's
  // qt6-translations-l10n they stay English; the window's own texts still follow.
  if (ok && language == TLanguage::Chinese)
    load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  // Only the application's own file decides success; on failure the translators already loaded are
  // deleted without ever being installed.
  if (!ok) {
    qDeleteAll(loaded);
    return false;
  }
  for (QTranslator* translator : loaded) QCoreApplication::installTranslator(translator);
  translators_ = loaded;
  installed_ = language;
  return true;
}
