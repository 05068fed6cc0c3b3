/*
 * Reads a controller card's brightness into a track bar and sends the track bar's value back to
 * the card. SetPanel must come first: until it keeps a panel pointer, reading and sending do
 * nothing. Each exchange connects, makes one request and closes the link again, so no link stays
 * open between clicks. Outcomes are reported through AppPrompts, except for the silent read that
 * SetPanel makes.
 */
#include "app/dialogs/light_form.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <array>

#include "app/widget_prompts.h"
#include "link/panel_link.h"
#include "link/panel_ops.h"
#include "link/serial_ports.h"
#include "model/controller_settings.h"
#include "model/document.h"

namespace {
// Translated where it is shown: the translator is installed after static initialisation.
const char* const kCannotConnect = QT_TRANSLATE_NOOP("TLightForm", "Cannot connect control card");
}  // namespace

TLightForm::TLightForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("LightForm"));
  setWindowTitle(tr("Brightness Setup"));
  trackBar_ = new QSlider(Qt::Horizontal, this);
  trackBar_->setObjectName(QStringLiteral("TrackBar1"));
  trackBar_->setRange(0, Brightness::kMax);
  trackBar_->setPageStep(1);
  trackBar_->setTickPosition(QSlider::TicksBelow);
  trackBar_->setTickInterval(1);
  // About 32 digit widths, so each tick has room to be seen.
  trackBar_->setMinimumWidth(trackBar_->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 32);
  label_ = new QLabel(this);
  label_->setObjectName(QStringLiteral("TntLabel1"));
  auto* minLabel = new QLabel(tr("Min"), this);
  auto* maxLabel = new QLabel(tr("Max"), this);
  read_ = new QPushButton(tr("Read Current Brightness"), this);
  read_->setObjectName(QStringLiteral("TntButton1"));
  auto* buttons = new QDialogButtonBox(this);
  send_ = buttons->addButton(tr("Send"), QDialogButtonBox::AcceptRole);
  send_->setObjectName(QStringLiteral("TntButton2"));
  close_ = buttons->addButton(QDialogButtonBox::Close);
  send_->setDefault(true);
  connect(read_, &QPushButton::clicked, this, &TLightForm::TntButton1Click);
  connect(send_, &QPushButton::clicked, this, &TLightForm::TntButton2Click);
  connect(close_, &QPushButton::clicked, this, &QDialog::reject);
  connect(trackBar_, &QSlider::valueChanged, this, &TLightForm::TrackBar1Change);

  auto* grid = new QGridLayout;
  grid->addWidget(label_, 0, 0, 1, 3);
  grid->addWidget(minLabel, 1, 0);
  grid->addWidget(trackBar_, 1, 1);
  grid->addWidget(maxLabel, 1, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(read_, 0, Qt::AlignLeft);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // The slider starts at 0 without emitting valueChanged, so the label is filled once by hand
  // here.
  TrackBar1Change(trackBar_->value());
}

void TLightForm::TrackBar1Change(int position) { label_->setText(Brightness::Label(position)); }

void TLightForm::SetPanel(TZYRPanel& panel) {
  panel_ = &panel;
  // Called with false: a failed read leaves the track bar where it was and shows nothing.
  readBrightness(false);
}

void TLightForm::setButtonsEnabled(bool enabled) {
  read_->setEnabled(enabled);
  send_->setEnabled(enabled);
}

void TLightForm::readBrightness(bool tell) {
  if (panel_ == nullptr) return;
  // Both buttons stay off during the exchange; the catch below turns them on again before
  // rethrowing, so an exception does not leave them disabled.
  setButtonsEnabled(false);
  try {
    std::array<uint8_t, 32> block{};
    bool ok = false;
    QString problem;
    if (ConnectPanel(*panel_, false)) {
      ok = GetBrightness(*panel_, block);
      // The detail is taken while the link is still open, before CloseLink.
      if (!ok) problem = CannotConnectDetail(*panel_);
      CloseLink(*panel_);
    } else {
      problem = CannotConnectDetail(*panel_);
    }
    if (ok) {
      // Only the low four bits of the first byte hold the level: a byte 0x2A reads as 10. setValue
      // also runs TrackBar1Change, whose text the next line replaces.
      trackBar_->setValue(block[0] & 0x0F);
      label_->setText(tr("Brightness:%1").arg(trackBar_->value()));
      if (tell)
        AppPrompts().ShowReport(
            tr("Send msg success"),
            tr("%1: the card's brightness is %2").arg(panel_->Name).arg(trackBar_->value()));
    } else if (tell) {
      AppPrompts().ShowReport(tr(kCannotConnect), problem);
    }
  } catch (...) {
    setButtonsEnabled(true);
    throw;
  }
  setButtonsEnabled(true);
}

void TLightForm::TntButton2Click() {
  if (panel_ == nullptr) return;
  // When the card cannot be reached, ShowCannotConnect reports it and there is no link to close.
  if (!ConnectPanel(*panel_, false)) {
    ShowCannotConnect(*panel_);
    return;
  }
  const bool ok = SetBrightness(*panel_, trackBar_->value());
  // The failure detail is read before CloseLink, as in readBrightness.
  const QString detail = ok ? tr("%1: brightness %2 sent").arg(panel_->Name).arg(trackBar_->value())
                            : CannotConnectDetail(*panel_);
  CloseLink(*panel_);
  AppPrompts().ShowReport(ok ? tr("Send msg success") : tr(kCannotConnect), detail);
}
