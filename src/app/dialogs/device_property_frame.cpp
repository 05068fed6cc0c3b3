/*
 * Builds the controller property page: a heading button with the card's version, a text block with
 * name, size, link and zone count, the three command buttons and a link editor. ShowPanel stores
 * the panel pointer, and the link editor's linkChanged signal redraws the text, so the text
 * follows edits made there. The command handlers act on the stored panel and reach the card
 * through the host while the window is disabled. They then open a modal form and call ShowPanel
 * again, so the page shows what the form changed.
 */
#include "app/dialogs/device_property_frame.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/dialogs/input_password_form.h"
#include "app/dialogs/light_form.h"
#include "app/dialogs/link_editor.h"
#include "app/dialogs/modal_runner.h"
#include "app/dialogs/panel_more_form.h"
#include "app/dialogs/partition_form.h"
#include "app/preview_frame.h"
#include "app/widget_prompts.h"
#include "app/window_host.h"
#include "link/panel_link.h"
#include "link/panel_ops.h"
#include "link/serial_ports.h"
#include "model/document.h"

namespace {
// Network links show address and port; a serial link shows the port named by ComPort, not a field
// of the panel, together with the panel's own baud rate.
QString linkText(const TZYRPanel& panel) {
  if (panel.IsNetworkLink()) return QStringLiteral("TCP %1:%2").arg(panel.IPAddr).arg(panel.IPPort);
  // A console gets the sentence the failed connection gives, in place of its description.
  const QString console = ConsolePortProblem(ComPort);
  if (!console.isEmpty())
    return TDevicePropertyFrame::tr("Serial port %1, %2 baud\n%3")
        .arg(ComPort)
        .arg(panel.BaudRate)
        .arg(console);
  return TDevicePropertyFrame::tr("%1, %2 baud")
      .arg(SerialPortLinkText(ComPort))
      .arg(panel.BaudRate);
}
}  // namespace

TDevicePropertyFrame::TDevicePropertyFrame(TWindowHost& host, QWidget* parent)
    : TDevicePage(host, parent) {
  setObjectName(QStringLiteral("DevicePropertyFrame"));
  // The controller type on a large flat button, as the page's heading.
  caption_ = new QPushButton(tr("TYPE : Unkown"), this);
  caption_->setObjectName(QStringLiteral("TntBitBtn3"));
  caption_->setFlat(true);
  caption_->setFocusPolicy(Qt::NoFocus);
  QFont big = caption_->font();
  // The heading's point size is scaled by half again, so 10 pt becomes 15 pt.
  big.setPointSizeF(big.pointSizeF() * 1.5);
  big.setBold(true);
  caption_->setFont(big);
  info_ = new QLabel(this);
  info_->setObjectName(QStringLiteral("DeviceInfo"));
  info_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // A pinned port's name and description make a long link line; it wraps instead of widening
  // the main window.
  info_->setWordWrap(true);
  hardware_ = new QPushButton(tr("Hardware"), this);
  hardware_->setObjectName(QStringLiteral("TntBitBtn1"));
  brightness_ = new QPushButton(tr("Brightness"), this);
  brightness_->setObjectName(QStringLiteral("TntBitBtn2"));
  zoneSetup_ = new QPushButton(tr("Zone Setup"), this);
  zoneSetup_->setObjectName(QStringLiteral("TntBitBtn8"));
  connect(hardware_, &QPushButton::clicked, this, &TDevicePropertyFrame::TntBitBtn1Click);
  connect(brightness_, &QPushButton::clicked, this, &TDevicePropertyFrame::TntBitBtn2Click);
  connect(zoneSetup_, &QPushButton::clicked, this, &TDevicePropertyFrame::TntBitBtn8Click);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(hardware_);
  buttons->addWidget(brightness_);
  buttons->addWidget(zoneSetup_);
  buttons->addStretch(1);
  // How the window reaches this panel's controller, set right here.
  link_ = new TLinkEditor(host, this);
  auto* linkBox = new QGroupBox(tr("Link"), this);
  (new QVBoxLayout(linkBox))->addWidget(link_);
  connect(link_, &TLinkEditor::linkChanged, this, &TDevicePropertyFrame::showInfo);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(caption_, 0, Qt::AlignLeft);
  layout->addWidget(info_);
  layout->addLayout(buttons);
  layout->addWidget(linkBox);
  layout->addStretch(1);
}

void TDevicePropertyFrame::ShowPanel(TZYRPanel* panel) {
  panel_ = panel;
  link_->ShowPanel(panel);
  showInfo();
}

void TDevicePropertyFrame::showInfo() {
  TZYRPanel* panel = panel_;
  // The card's own version text is shown as it reports it; "Unkown" (none yet) is translated.
  const QString version = panel != nullptr ? panel->VersionText : QStringLiteral("Unkown");
  caption_->setText(version == QLatin1String("Unkown") ? tr("TYPE : Unkown")
                                                       : tr("TYPE : ") + version);
  if (panel == nullptr) {
    info_->clear();
    return;
  }
  info_->setText(tr("%1\nSize: %2 x %3\nLink: %4\nZones: %5")
                     .arg(panel->Name)
                     .arg(panel->HWParam.WidthPixels())
                     .arg(panel->HWParam.HeightPixels())
                     .arg(linkText(*panel))
                     .arg(panel->Partition.Count()));
}

void TDevicePropertyFrame::setButtonsEnabled(bool enabled) {
  hardware_->setEnabled(enabled);
  brightness_->setEnabled(enabled);
  zoneSetup_->setEnabled(enabled);
}

// The catch re-enables the buttons before rethrowing, so an exception from `work` never leaves
// them disabled.
void TDevicePropertyFrame::withButtonsDisabled(const std::function<void()>& work) {
  setButtonsEnabled(false);
  try {
    work();
  } catch (...) {
    setButtonsEnabled(true);
    throw;
  }
  setButtonsEnabled(true);
}

void TDevicePropertyFrame::TntBitBtn1Click() {
  if (panel_ == nullptr) return;
  TZYRPanel& panel = *panel_;
  // Only a kept basic code skips the question; a kept full code is asked for again, and cancelling
  // then keeps it in force.
  const QString basic = AccessCodes::BasicCode();
  bool typed = false;
  if (AccessCodes::Kept() != basic) {
    TInputPasswordForm password(Host.MainWindow());
    if (RunModal(password) == QDialog::Accepted) {
      AccessCodes::SetKept(password.Text());
      typed = true;
    }
  }
  const QString kept = AccessCodes::Kept();
  const QString full = AccessCodes::FullCode();
  // Whatever was typed stays kept even when wrong, so the next click asks again because the kept
  // code differs from the basic code.
  if (kept != basic && kept != full) {
    // A code typed wrong is told, never the code itself; a cancelled question says nothing.
    if (typed)
      AppPrompts().ShowWarning(tr("Wrong access code: the hardware settings stay closed."));
    return;
  }
  const bool advanced = kept == full;
  // The card is connected with the window disabled before the form opens, and the form opens
  // whether or not this connection succeeds.
  Host.RunDisabled([&] { ConnectPanel(panel, true); });
  TPanelMoreForm form(Host, Host.MainWindow());
  form.SetPanel(panel, advanced);
  RunModal(form);
  // Calling ShowPanel again refreshes the heading, the text and the link editor from the panel
  // after the form closes.
  ShowPanel(panel_);
}

void TDevicePropertyFrame::TntBitBtn2Click() {
  if (panel_ == nullptr) return;
  TZYRPanel& panel = *panel_;
  withButtonsDisabled([&] {
    TLightForm form(Host.MainWindow());
    form.SetPanel(panel);
    RunModal(form);
  });
}

void TDevicePropertyFrame::TntBitBtn8Click() {
  if (panel_ == nullptr) return;
  TZYRPanel& panel = *panel_;
  // The link is closed right after the test connection, and an unreachable card only gets a
  // report: the zone editor still opens for the panel.
  withButtonsDisabled([&] {
    bool connected = false;
    QString problem;
    Host.RunDisabled([&] {
      connected = ConnectPanel(panel, true);
      if (!connected) problem = CannotConnectDetail(panel);
      CloseLink(panel);
    });
    if (!connected) AppPrompts().ShowReport(CannotConnectMessage(panel), problem);
    TPartitionForm form(Host, Host.MainWindow());
    form.LoadPanel(panel);
    RunModal(form);
    // After the zone editor closes, the host drops its editor, clears the preview and refreshes
    // the view, the zone previews and the free space, since the zones they were built from can
    // have changed.
    Host.DetachEditor();
    Host.Preview().ClearPreview();
    Host.RefreshView();
    Host.RefreshZonePreviews();
    Host.ShowFreeSpace();
  });
  ShowPanel(panel_);
}
