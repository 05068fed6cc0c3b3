// Font names that documents carry (Windows names such as "宋体" or "Arial Black") mapped to
// the fonts installed here, so Chinese text renders and pictures come out the same on every
// machine with the setup's fonts; and the font of the character grid that the controller draws
// with.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// Installs the substitutions once per process; later calls do nothing. Needs a
// QGuiApplication.
void InstallFontSubstitutions();

// The installed CJK family used for Chinese font names ("WenQuanYi Micro Hei" when present).
QString CjkFamily();

// The font the character grid is drawn with.
struct TGridFont {
  QFont font;
  // True for the bitmap font whose glyphs are exactly the grid's cells (8 x 16 below code 256,
  // 16 x 16 above) and lit or dark; false for the stand-in.
  bool pixelExact = false;
  // Where it came from: "installed", the font file it was loaded from, or empty for the
  // stand-in.
  QString source;
};

constexpr const char* kGridFontFamily = "Unifont";
// Where the distribution's package puts the font, looked at when it is not an installed family
// (a font folder fontconfig does not scan, a container without a font cache).
QStringList KnownGridFontFiles();

// The grid font loaded from `file` when it holds the family `family`; otherwise the stand-in
// ("宋体" at 10 points, anti-aliased, as the grid was drawn before) and the font list stays as
// it was. Needs a QGuiApplication.
TGridFont LoadGridFontFile(const QString& family, const QString& file);
// The family `family` when installed, otherwise the first of `files` that holds it, otherwise
// the stand-in.
TGridFont FindGridFont(const QString& family, const QStringList& files);
// The line that tells the operator the stand-in is used and what to install; empty for the
// real grid font.
QString GridFontWarning(const TGridFont& font);

// FindGridFont(kGridFontFamily, KnownGridFontFiles()), looked up once per process; when it ends
// with the stand-in, GridFontWarning goes to the log (standard error) once.
const TGridFont& GridFont();
