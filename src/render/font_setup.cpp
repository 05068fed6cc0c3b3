// Font substitution table for document font names.
#include "render/font_setup.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

QString CjkFamily() {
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
  done = true;
  const QString cjk = CjkFamily();
  const QString sans = QStringLiteral("DejaVu Sans");
  const QString serif = QStringLiteral("DejaVu Serif");
  const QString mono = QStringLiteral("DejaVu Sans Mono");
  for (const char16_t* name :
       {u"宋体", u"新宋体", u"黑体", u"楷体", u"仿宋", u"微软雅黑", u"SimSun", u"NSimSun",
        u"SimHei", u"KaiTi", u"FangSong", u"Microsoft YaHei", u"MS Song", u"@宋体"}) {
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
