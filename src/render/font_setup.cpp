// Font substitution table for document font names, and the character grid's font.
#include "render/font_setup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStandardPaths>
#include <QStringList>

namespace {

// The grid's cells are 16 pixels high, and so is every glyph of the bitmap font.
constexpr int kGridFontPixels = 16;

// Builds the grid font at exactly 16 pixels, so each glyph row of the bitmap font lands on one
// pixel row of a cell.
QFont exactGridFont(const QString& family) {
  QFont font(family);
  font.setPixelSize(kGridFontPixels);
  // The glyphs' outlines follow whole pixels: without smoothing and hinting every LED of a
  // glyph is lit or dark, as on the sign.
  font.setStyleStrategy(
      QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias | QFont::PreferMatch));
  font.setHintingPreference(QFont::PreferNoHinting);
  // Kerning would move a glyph into its neighbour's cell; each character keeps its own 8 or 16
  // pixel slot.
  font.setKerning(false);
  return font;
}

// Calls InstallFontSubstitutions first so that "宋体" resolves to the CJK family here. The result
// has pixelExact false and an empty source, which is what GridFontWarning and the callers test
// for.
TGridFont standInFont() {
  InstallFontSubstitutions();
  QFont font(QStringLiteral("宋体"));
  font.setPointSize(10);
  return TGridFont{font, false, QString()};
}

}  // namespace

QString CjkFamily() {
  // The lookup runs once per process. The first listed family that is installed wins. When none is
  // installed, the first name is returned anyway and the font matcher picks the nearest font.
  static const QString family = [] {
    const QStringList families = QFontDatabase::families();
    for (const char* name : {"WenQuanYi Micro Hei", "Noto Sans CJK SC", "Noto Sans SC",
                             "AR PL UMing CN", "Droid Sans Fallback"}) {
      if (families.contains(QString::fromLatin1(name))) return QString::fromLatin1(name);
    }
    return QStringLiteral("WenQuanYi Micro Hei");
  }();
  return family;
}

void InstallFontSubstitutions() {
  static bool done = false;
  if (done) return;
  // The flag is set before the work, so a second call returns at once even if this one is still
  // running.
  done = true;
  const QString cjk = CjkFamily();
  const QString sans = QStringLiteral("DejaVu Sans");
  const QString serif = QStringLiteral("DejaVu Serif");
  const QString mono = QStringLiteral("DejaVu Sans Mono");
  for (const char16_t* name :
       {u"宋体", u"新宋体", u"黑体", u"楷体", u"仿宋", u"微软雅黑", u"SimSun", u"NSimSun",
        u"SimHei", u"KaiTi", u"FangSong", u"Microsoft YaHei", u"MS Song", u"@宋体"}) {
    // Chinese names try the CJK family first and DejaVu Sans second. The Latin lists below put
    // DejaVu first and CJK second, so Chinese characters in an "Arial" run still find glyphs.
    QFont::insertSubstitutions(QString::fromUtf16(name), {cjk, sans});
  }
  for (const char* name : {"Arial", "Arial Black", "Tahoma", "Verdana", "MS Sans Serif",
                           "Microsoft Sans Serif", "Segoe UI"})
    QFont::insertSubstitutions(QString::fromLatin1(name), {sans, cjk});
  for (const char* name : {"Times New Roman", "MS Serif", "Georgia"})
    QFont::insertSubstitutions(QString::fromLatin1(name), {serif, cjk});
  for (const char* name : {"Courier New", "Courier", "Lucida Console"})
    QFont::insertSubstitutions(QString::fromLatin1(name), {mono, cjk});
}

QStringList KnownGridFontFiles() {
  // The fixed package paths come before the user's font folders. Paths that do not exist stay in
  // the list; LoadGridFontFile skips them.
  QStringList files{QStringLiteral("/usr/share/fonts/opentype/unifont/unifont.otf"),
                    QStringLiteral("/usr/share/fonts/truetype/unifont/unifont.ttf")};
  // A copy the user put in a font folder of their own.
  for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::FontsLocation)) {
    for (const char* name : {"unifont.otf", "unifont.ttf"})
      files << QDir(dir).filePath(QString::fromLatin1(name));
  }
  return files;
}

TGridFont LoadGridFontFile(const QString& family, const QString& file) {
  // An empty family name could never match, so the file is not even registered.
  if (family.isEmpty() || !QFile::exists(file)) return standInFont();
  const int id = QFontDatabase::addApplicationFont(file);
  if (id < 0) return standInFont();
  if (QFontDatabase::applicationFontFamilies(id).contains(family))
    return TGridFont{exactGridFont(family), true, file};
  // The file was registered but holds another family. Removing it again leaves the application
  // font list as it was before the call.
  QFontDatabase::removeApplicationFont(id);
  return standInFont();
}

TGridFont FindGridFont(const QString& family, const QStringList& files) {
  // An exact family name: fontconfig answers any name with its nearest font, which would not
  // have the grid's cells.
  if (!family.isEmpty() && QFontDatabase::families().contains(family)) {
    const QFont font = exactGridFont(family);
    // QFontInfo reports the family actually resolved. If it differs from the request, the matcher
    // substituted, and the files are tried next.
    if (QFontInfo(font).family() == family)
      return TGridFont{font, true, QStringLiteral("installed")};
  }
  for (const QString& file : files) {
    TGridFont loaded = LoadGridFontFile(family, file);
    if (loaded.pixelExact) return loaded;
  }
  return standInFont();
}

QString GridFontWarning(const TGridFont& font) {
  if (font.pixelExact) return QString();
  QString program = QCoreApplication::applicationName();
  // Without an application name the message would start with ": ", so a fixed program name is
  // used.
  if (program.isEmpty()) program = QStringLiteral("lumivox");
  return QStringLiteral(
             "%1: the font %2 was not found (install the Debian package fonts-unifont); the "
             "pages the sign draws itself are drawn in %3 instead, whose letters do not fill the "
             "sign's 8 x 16 and 16 x 16 cells")
      .arg(program, QLatin1String(kGridFontFamily), QFontInfo(font.font).family());
}

const TGridFont& GridFont() {
  // The search and the warning happen on the first call only. Later calls return the same object,
  // so the log gets the line at most once.
  static const TGridFont font = [] {
    TGridFont found = FindGridFont(QString::fromLatin1(kGridFontFamily), KnownGridFontFiles());
    if (const QString warning = GridFontWarning(found); !warning.isEmpty())
      qWarning("%s", qPrintable(warning));
    return found;
  }();
  return font;
}
