/*
 * Shows a single centred placeholder label on the page area's blank page; it holds no state and
 * takes no input.
 */
#include "app/dialogs/device_well_frame.h"

#include <QLabel>
#include <QVBoxLayout>

TDeviceWellFrame::TDeviceWellFrame(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("DeviceWellFrame"));
  auto* label = new QLabel(tr("Device Well......"), this);
  label->setObjectName(QStringLiteral("TntLabel1"));
  label->setAlignment(Qt::AlignCenter);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
}
