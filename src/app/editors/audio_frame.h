// TAudioFrame: the editor of audio pages. The text written in the rich-text toolbar's editor
// is shown on the sign and spoken by the controller with the chosen voice, speed, tone, volume,
// warning sound and font size. The card is sent the plain text and draws it itself, so the
// panel preview shows that drawing (screens one below the other), not the rich-text pages.
#pragma once

#include <QByteArray>

#include "app/editors/item_editor_base.h"
#include "model/document.h"
#include "model/public_items.h"

class QComboBox;
class QLabel;
class TEditToolFrame;

class TAudioFrame : public TItemEditor<TZYRAudio> {
  Q_OBJECT

 public:
  static constexpr int kTextCapacity = 512;
  // Toolbar point size for each "Font：" entry (pixel heights 16, 24, 32, 48, 64).
  static QString ToolbarSize(int fontIndex);

  explicit TAudioFrame(TWindowHost& host);

  void LoadPage(TZYRSendMsg* page, TZYRPanel* panel) override;
  void StorePage() override {}
  void DetachPage() override;

  TEditToolFrame* Toolbar() const { return tool_; }
  // voice, speed, tone, volume, warning sound, font size.
  QComboBox* SettingBox(int index) const { return settings_[index]; }
  QLabel* LengthLabel() const { return length_; }

 private:
  void rendered(const QImage& bitmap, const QByteArray& plain, const QByteArray& source);
  void settingChanged(int setting, int index);
  void colourChanged();
  // Redraws what the card shows for the page's text and puts it in the panel preview.
  void redrawPreview();
  uint8_t* settingByte(int index) const;

  TZoneRect zone_;
  QByteArray stored_;
  bool tooLargeTold_ = false;  // the too-large warning was shown for the current attempt
  QImage shown_;
  bool loading_ = false;
  TEditToolFrame* tool_;
  QComboBox* settings_[6] = {};
  QLabel* length_;
};
