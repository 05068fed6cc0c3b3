// Pages whose values the controller fills in at display time: date/time (also as a clock
// dial), temperature/humidity and the count-down to a target date. Each is a text template
// whose brace placeholders ("{N}", "{W}", ...) become small control codes among the characters.
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "model/property_block.h"

// The code list of one live page never holds more than this many codes.
constexpr int kMaxTemplateCodes = 255;

struct TPlaceholder {
  char16_t Letter;
  std::u16string Codes;
};

// Replaces every "{x}" whose letter is in `table` by its codes; any other character (an
// unmatched brace included) stays as it is. The result holds at most kMaxTemplateCodes codes.
std::u16string ExpandTemplate(const QString& text, const std::vector<TPlaceholder>& table);

// Shared send behaviour of the three live pages: one frame whose payload is the expanded
// template in device character codes.
class TZYRLiveText : public TZYRSendMsg {
 public:
  int PacketCount() override { return 1; }
  int PageCount() override { return 1; }
  void FillPacket() override;

  // The template expanded with this item's placeholders (what FillPacket encodes).
  std::u16string ExpandedCodes() const { return ExpandTemplate(Template, placeholders()); }

  QString Template;

 protected:
  virtual std::vector<TPlaceholder> placeholders() const = 0;
};

class TZYRTimer : public TZYRLiveText {
 public:
  TZYRTimer();
  QString GetName() const override { return QStringLiteral("Timer"); }
  void SetDial(bool dial);
  bool IsDial() const;
  void Prepare() override;
  // A dial page has no payload, whatever a previous template send left behind.
  void FillPacket() override;
  void SaveToFile(TByteWriter& out) const override;
  void LoadFromFile(TByteReader& in) override;

 protected:
  std::vector<TPlaceholder> placeholders() const override;
};

class TZYRTemperature : public TZYRLiveText {
 public:
  TZYRTemperature();
  QString GetName() const override { return QStringLiteral("Temperature"); }
  void Prepare() override;
  void SaveToFile(TByteWriter& out) const override;
  void LoadFromFile(TByteReader& in) override;

 protected:
  std::vector<TPlaceholder> placeholders() const override;
};

class TZYRConter : public TZYRLiveText {
 public:
  TZYRConter();
  QString GetName() const override { return QStringLiteral("COUNTER"); }
  void Prepare() override;
  // The target date takes the place of the schedule in frame bytes 24-39.
  void BuildFrame() override;
  void SaveToFile(TByteWriter& out) const override;
  void LoadFromFile(TByteReader& in) override;

  int32_t DigitCount = 3;  // 1-4 days digits
  double TargetDate = 0;   // day count; the date part is used

 protected:
  std::vector<TPlaceholder> placeholders() const override;
};
