// TTemperatureFrame: the editor of temperature and humidity pages. The controller fills the
// values in from its sensor, so the preview shows the template with X in the value places.
// A picked template is stored at once, typed text one second after the last change.
#pragma once

#include <QStringList>

#include "app/editors/template_editor_base.h"

class QComboBox;

class TTemperatureFrame : public TTemplateEditorBase {
  Q_OBJECT

 public:
  static constexpr int kChangeDelayMs = 1000;
  static QStringList Presets();

  explicit TTemperatureFrame(TWindowHost& host);

  void LoadPage(TZYRSendMsg* page, TZYRPanel* panel) override;
  // Nothing waits to be stored: picked entries are stored at once and typing by its timer.
  void StorePage() override {}
  void DetachPage() override;
  bool CommitsOnLeave() const override { return false; }

  QComboBox* FormatBox() const { return format_; }
  QTimer* ChangeTimer() const { return timer_; }

 private:
  // The change timer fired: stores the typed template and refreshes the preview.
  void Timer1Timer();

  QComboBox* format_;
};
