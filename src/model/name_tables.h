// Fixed choice lists shown by the editors and dialogs: effects, borders, speeds, colours,
// scan types, yes/no, the audio choices and the live-page templates. The position of an entry
// is the code stored in the item or parameter record.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace NameTables {

// Effect names for controllers whose major version compares >= "5" (and unidentified ones).
const QStringList& EffectNamesNew();
// Effect names for older controllers (majors "0".."4" and "10".."4F").
const QStringList& EffectNamesOld();
// True when `versionMajor` compares equal to or greater than "5", code unit by code unit.
bool UsesNewEffects(const QString& versionMajor);
// The effect list the property editor shows for a panel with this major version.
const QStringList& EffectNames(const QString& versionMajor);

// Border names, the high nibble of property byte 3 (positions 0-15).
const QStringList& BorderNames();
// "0".."14", "15(Fast)".
const QStringList& SpeedNames();
// "Red", "Green", "Yellow": property byte 40 = position + 1.
const QStringList& ColourNames();

struct TScanType {
  uint8_t Code;  // hardware parameter byte 6
  QString Text;
};
// The scan-type labels in dialog order.
const std::vector<TScanType>& ScanTypes();
// Position of `code` in ScanTypes(), -1 when it is not listed.
int ScanTypeIndex(uint8_t code);

const QStringList& NoYesNames();

// Audio page choices.
const QStringList& VoiceNames();
const QStringList& WarningSoundNames();
const QStringList& FontSizeNames();

// Templates offered by the temperature editor.
const QStringList& TemperatureTemplates();

}  // namespace NameTables
