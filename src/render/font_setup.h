// Font names that documents carry (Windows names such as "宋体" or "Arial Black") mapped to
// the fonts installed here, so Chinese text renders and pictures come out the same on every
// machine with the setup's fonts.
#pragma once

#include <QString>

// Installs the substitutions once per process; later calls do nothing. Needs a
// QGuiApplication.
void InstallFontSubstitutions();

// The installed CJK family used for Chinese font names ("WenQuanYi Micro Hei" when present).
QString CjkFamily();
