/*
 * Builds the date/time editor on the template base, adding a Custom/Dial choice and a legend of
 * the placeholders. Here the timer repeats: each tick stores any typed change and redraws the
 * preview, so the shown time moves on and typing reaches the page within a tick. LoadPage stores
 * the page it leaves, fills the controls under loading_ and then attaches. The mode buttons write
 * straight to the page through modeChanged.
 */
#include "app/editors/timer_frame.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

#include "app/property_frame.h"
#include "model/live_items.h"

QStringList TTimerFrame::Presets() {
  return {QStringLiteral("20{N}-{Y}-{R} {S}:{F}:{M}"),
          QStringLiteral("20{N}-{Y}-{R} {S}:{F}:{M} {W}")};
}

TTimerFrame::TTimerFrame(TWindowHost& host)
    : TTemplateEditorBase(host, QStringLiteral("TimerFrame"), kRefreshMs, false) {
  custom_ = new QRadioButton(tr("Custom"), this);
  custom_->setObjectName(QStringLiteral("CustomButton"));
  dial_ = new QRadioButton(tr("Dial"), this);
  dial_->setObjectName(QStringLiteral("DialButton"));
  custom_->setChecked(true);
  format_ = addTemplateBox(Presets());

  auto* modes = new QHBoxLayout;
  modes->addWidget(custom_);
  modes->addWidget(dial_);
  modes->addStretch(1);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(tr("Format:"), this));
  row->addWidget(format_, 1);
  // The card fills in each placeholder; what it stands for is said once, under the format.
  const std::pair<const char*, QString> meanings[] = {
      {"{N}", tr("year, last two digits")},
      {"{Y}", tr("month")},
      {"{R}", tr("day")},
      {"{S}", tr("hour")},
      {"{F}", tr("minute")},
      {"{M}", tr("second")},
      {"{W}", tr("day of the week")},
  };
  QStringList lines;
  // Example: the pair {N} and "year, last two digits" becomes "{N} year, last two digits", and the
  // seven entries are joined by " · ".
  for (const auto& [code, meaning] : meanings)
    lines << QStringLiteral("%1 %2").arg(QLatin1String(code), meaning);
  legend_ = new QLabel(tr("Placeholders: %1").arg(lines.join(QStringLiteral(" · "))), this);
  legend_->setObjectName(QStringLiteral("PlaceholderLegend"));
  legend_->setWordWrap(true);
  legend_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  contentLayout()->addLayout(modes);
  contentLayout()->addLayout(row);
  contentLayout()->addWidget(legend_);
  contentLayout()->addStretch(1);

  connect(timer_, &QTimer::timeout, this, &TTimerFrame::Timer1Timer);
  setPageControls({format_, custom_, dial_});
  // Only custom_ is connected: the two radio buttons share a parent and are auto-exclusive, so any
  // change of mode toggles custom_.
  connect(custom_, &QRadioButton::toggled, this, &TTimerFrame::modeChanged);
  DetachPage();
}

void TTimerFrame::LoadPage(TZYRSendMsg* page, TZYRPanel* panel) {
  auto* timer = dynamic_cast<TZYRTimer*>(page);
  if (!timer || !panel) return;
  // Stores the typed template of the page being left; loading the same page again skips this, so
  // its text is read back from the page.
  if (item_ && item_ != page) StorePage();
  loading_ = true;
  enablePageControls(true);
  showTemplate(timer->Template);
  (timer->IsDial() ? dial_ : custom_)->setChecked(true);
  // A dial page has no template to edit.
  format_->setEnabled(!timer->IsDial());
  loading_ = false;
  attach(page, panel);
  // The controller plays no effect on a clock: the list shows the first entry, and the
  // page's stored effect stays as it is.
  {
    const QSignalBlocker block(property_->EffectBox());
    property_->EffectBox()->setCurrentIndex(0);
  }
  property_->EffectBox()->setEnabled(false);
  showPreview();
  // The repeating timer keeps the preview's time moving while the page is shown; StopRefresh and
  // DetachPage stop it.
  timer_->start();
}

void TTimerFrame::StorePage() { storeTypedTemplate(); }

void TTimerFrame::DetachPage() { detachTemplatePage(); }

void TTimerFrame::StopRefresh() { timer_->stop(); }

void TTimerFrame::Timer1Timer() {
  // There is no stop here: the timer keeps running while a page is attached.
  if (!item_) return;
  StorePage();
  refreshPreview();
}

void TTimerFrame::modeChanged() {
  if (loading_) return;
  auto* timer = dynamic_cast<TZYRTimer*>(item_);
  if (!timer) return;
  const bool dial = dial_->isChecked();
  format_->setEnabled(!dial);
  // The mode is stored in the page at once, without waiting for the next tick.
  timer->SetDial(dial);
  // The card draws its dial instead of the template: the preview follows at once.
  refreshPreview();
}
