/*
 * Fills the main window's controller and zone slots with pages that only display text. The device
 * page shows a panel's name, size, controller text, link, address and zone count. The zone page
 * shows one zone's number, origin and size.
 */
#include "app/dialogs/placeholder_pages.h"

#include <QLabel>
#include <QVBoxLayout>

#include "link/serial_ports.h"
#include "model/document.h"

namespace {
QString linkText(const TZYRPanel& panel) {
  // LinkType 2 is shown as a TCP address and port; any other type is shown as the serial port from
  // ComPort with the panel's baud rate.
  if (panel.LinkType == 2) return QStringLiteral("TCP %1:%2").arg(panel.IPAddr).arg(panel.IPPort);
  return QStringLiteral("%1, %2 baud").arg(SerialPortLinkText(ComPort)).arg(panel.BaudRate);
}
}  // namespace

TPlaceholderDevicePage::TPlaceholderDevicePage(TWindowHost& host, QWidget* parent)
    : TDevicePage(host, parent) {
  info_ = new QLabel(this);
  info_->setObjectName(QStringLiteral("DeviceInfo"));
  info_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  info_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(info_);
  layout->addStretch(1);
}

void TPlaceholderDevicePage::ShowPanel(TZYRPanel* panel) {
  panel_ = panel;
  if (panel == nullptr) {
    info_->clear();
    return;
  }
  // Texts taken from the panel are HTML-escaped because the label renders the bold markup as rich
  // text.
  info_->setText(QStringLiteral("<b>%1</b><br>Size: %2 x %3<br>Controller: %4<br>Link: %5<br>"
                                "Address: %6<br>Zones: %7")
                     .arg(panel->Name.toHtmlEscaped())
                     .arg(panel->HWParam.WidthPixels())
                     .arg(panel->HWParam.HeightPixels())
                     .arg(panel->VersionText.toHtmlEscaped())
                     .arg(linkText(*panel).toHtmlEscaped())
                     .arg(panel->CardAddr)
                     .arg(panel->Partition.Count()));
}

TPlaceholderZonePage::TPlaceholderZonePage(TWindowHost& host, QWidget* parent)
    : TZonePage(host, parent) {
  info_ = new QLabel(this);
  info_->setObjectName(QStringLiteral("ZoneInfo"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(info_);
  layout->addStretch(1);
}

void TPlaceholderZonePage::ShowZone(TZYRPanel* panel, int zoneIndex) {
  // A null panel, or a zone index that the partition does not return, clears the text.
  const TZoneRect* zone = panel != nullptr ? panel->Partition.Get(zoneIndex) : nullptr;
  if (zone == nullptr) {
    info_->clear();
    return;
  }
  info_->setText(QStringLiteral("分区:%1   (%2, %3)  %4 x %5")
                     .arg(zoneIndex + 1)
                     .arg(zone->Left)
                     .arg(zone->Top)
                     .arg(zone->Width())
                     .arg(zone->Height()));
}
