// TTimerFrame: the editor of date/time pages, either a text template whose placeholders the
// controller fills in ("Custom") or the controller's analog clock ("Dial"). The preview shows
// what the card shows, the template expanded with the current time or the dial, and advances
// once a second.
#pragma once

#include <QStringList>

#include "app/editors/template_editor_base.h"

class QComboBox;
class QLabel;
class QRadioButton;

class TTimerFrame : public TTemplateEditorBase {
  Q_OBJECT

 public:
  static constexpr int kRefreshMs = 1000;
  // The templates of the format list, in list order.
  static QStringList Presets();

  explicit TTimerFrame(TWindowHost& host);

  void LoadPage(TZYRSendMsg* page, TZYRPanel* panel) override;
  void StorePage() override;
  void DetachPage() override;
  void StopRefresh() override;

  QComboBox* FormatBox() const { return format_; }
  QRadioButton* CustomButton() const { return custom_; }
  QRadioButton* DialButton() const { return dial_; }
  // What each placeholder of a template stands for, beside the format box.
  QLabel* PlaceholderLegend() const { return legend_; }
  QTimer* RefreshTimer() const { return timer_; }

 private:
  // The refresh timer fired: stores the page and redraws the preview (the clock moves on).
  void Timer1Timer();
  void modeChanged();

  QComboBox* format_;
  QRadioButton* custom_;
  QRadioButton* dial_;
  QLabel* legend_;
};
