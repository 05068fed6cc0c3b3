/*
 * Builds the temperature and humidity editor on the shared template base, with an editable list of
 * format presets and two notes below it. Typed text is stored by the base's single-shot change
 * timer, and a picked preset is stored at once by the base. LoadPage fills the box without
 * counting it as typing, attaches the page, then starts the timer so the preview is refreshed
 * once. Timer1Timer is where typed text reaches the page.
 */
#include "app/editors/temperature_frame.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include "app/property_frame.h"
#include "model/live_items.h"

QStringList TTemperatureFrame::Presets() {
  return {QStringLiteral("temperature{W}℃ humidity{S}%"), QStringLiteral("temperature：{W}℃"),
          QStringLiteral("humidity：{S}%")};
}

TTemperatureFrame::TTemperatureFrame(TWindowHost& host)
    : TTemplateEditorBase(host, QStringLiteral("TemperatureFrame"), kChangeDelayMs, true) {
  format_ = addTemplateBox(Presets());
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(tr("Format:"), this));
  row->addWidget(format_, 1);
  contentLayout()->addLayout(row);
  for (const char* note :
       {QT_TR_NOOP("Description: {W} {S} to represent temperature, humidity; only 30 card "
                   "support this function."),
        QT_TR_NOOP(
            "Tip: only the sensor to the correct installation,this function is available.")}) {
    auto* label = new QLabel(tr(note), this);
    label->setWordWrap(true);
    contentLayout()->addWidget(label);
  }
  contentLayout()->addStretch(1);

  connect(timer_, &QTimer::timeout, this, &TTemperatureFrame::Timer1Timer);
  setPageControls({format_});
  DetachPage();
}

void TTemperatureFrame::LoadPage(TZYRSendMsg* page, TZYRPanel* panel) {
  auto* temperature = dynamic_cast<TZYRTemperature*>(page);
  if (!temperature || !panel) return;
  // Text typed on the page shown so far is stored there before the editor moves on.
  if (timer_->isActive() && item_) Timer1Timer();
  loading_ = true;
  enablePageControls(true);
  showTemplate(temperature->Template);
  loading_ = false;
  attach(page, panel);
  {
    // The blocker keeps any handler connected to the effect list from running for this reset.
    const QSignalBlocker block(property_->EffectBox());
    property_->EffectBox()->setCurrentIndex(0);
  }
  showPreview();
  // Started here, the timer fires once after the delay: Timer1Timer stores nothing unless the box
  // differs from the page, and then refreshes the preview.
  timer_->start();
}

void TTemperatureFrame::DetachPage() { detachTemplatePage(); }

void TTemperatureFrame::Timer1Timer() {
  timer_->stop();
  // Returns when no page is attached or the attached page is not a template page.
  if (!livePage()) return;
  storeTypedTemplate();
  refreshPreview();
}
