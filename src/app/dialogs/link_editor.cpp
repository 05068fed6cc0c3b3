/*
 * Edits how a panel is reached (a serial port and speed, or a network host and port) and writes
 * each change straight into the panel shown. ShowPanel loads the widgets with loading_ set, so the
 * change signals they raise are ignored. After that, applyType, applySerial and applyNetwork close
 * any open link, write the new value and emit linkChanged. Test connects through the window host
 * with its controls disabled and shows the outcome, green or red, beside the button.
 */
#include "app/dialogs/link_editor.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/window_host.h"
#include "link/panel_link.h"
#include "link/panel_ops.h"
#include "link/serial_link.h"
#include "link/serial_ports.h"
#include "model/document.h"

namespace {
// The LinkType values stored in the panel; the type box keeps them as item data.
constexpr int kSerialType = 1;
constexpr int kNetworkType = 2;
// The speeds offered; a panel's speed that is not among them is added to the box when the panel is
// shown.
const int kSpeeds[] = {9600, 19200, 38400, 57600, 115200};

// A literal IPv4 or IPv6 address, or a host name made of the letters, digits and hyphens DNS
// allows.
bool isHostText(const QString& text) {
  if (text.isEmpty()) return false;
  // Literal addresses are checked first: an IPv6 address has colons, which the name pattern
  // rejects.
  if (!QHostAddress(text).isNull()) return true;
  // At most 253 characters in all, made of dot-separated labels of 1 to 63 letters, digits or
  // hyphens that begin and end with a letter or digit: "card-1.local" matches, "card-.local" does
  // not.
  static const QRegularExpression name(QStringLiteral(
      R"(^(?=.{1,253}$)[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?(?:\.[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*$)"));
  return name.match(text).hasMatch();
}

// Names the link the test used, for the result text.
QString whereText(const TZYRPanel& panel) {
  if (panel.LinkType == kNetworkType) {
    // An IPv6 address is written in brackets before its port.
    const bool v6 = QHostAddress(panel.IPAddr).protocol() == QAbstractSocket::IPv6Protocol;
    return (v6 ? QStringLiteral("[%1]:%2") : QStringLiteral("%1:%2"))
        .arg(panel.IPAddr)
        .arg(panel.IPPort);
  }
  // The serial port number is the ComPort value, not a field of the panel; the device name is
  // added when one is known for it.
  const QString device = SerialPortName(ComPort);
  return device.isEmpty() ? QObject::tr("serial port %1").arg(ComPort)
                          : QObject::tr("serial port %1 (%2)").arg(ComPort).arg(device);
}
}  // namespace

TLinkEditor::TLinkEditor(TWindowHost& host, QWidget* parent) : QWidget(parent), window_(host) {
  setObjectName(QStringLiteral("LinkEditor"));
  type_ = new QComboBox(this);
  type_->setObjectName(QStringLiteral("LinkType"));
  type_->addItem(tr("Serial port"), kSerialType);
  type_->addItem(tr("Network"), kNetworkType);

  port_ = new QComboBox(this);
  port_->setObjectName(QStringLiteral("SerialPort"));
  speed_ = new QComboBox(this);
  speed_->setObjectName(QStringLiteral("BaudRate"));
  for (const int speed : kSpeeds) speed_->addItem(QString::number(speed), speed);
  auto* serial = new QWidget(this);
  auto* serialForm = new QFormLayout(serial);
  serialForm->setContentsMargins(0, 0, 0, 0);
  serialForm->addRow(tr("Port:"), port_);
  serialForm->addRow(tr("Speed:"), speed_);

  host_ = new QLineEdit(this);
  host_->setObjectName(QStringLiteral("HostAddress"));
  host_->setPlaceholderText(tr("host name, IPv4 or IPv6 address"));
  ipPort_ = new QSpinBox(this);
  ipPort_->setObjectName(QStringLiteral("IpPort"));
  ipPort_->setRange(1, 65535);
  auto* network = new QWidget(this);
  auto* networkForm = new QFormLayout(network);
  networkForm->setContentsMargins(0, 0, 0, 0);
  networkForm->addRow(tr("Address:"), host_);
  networkForm->addRow(tr("Port:"), ipPort_);

  pages_ = new QStackedWidget(this);
  pages_->addWidget(serial);
  pages_->addWidget(network);

  test_ = new QPushButton(tr("Test"), this);
  test_->setObjectName(QStringLiteral("TestLink"));
  test_->setToolTip(tr("Ask the card at this link for its version"));
  result_ = new QLabel(this);
  result_->setObjectName(QStringLiteral("TestResult"));
  result_->setWordWrap(true);
  result_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* form = new QFormLayout;
  form->addRow(tr("Link:"), type_);
  auto* testRow = new QHBoxLayout;
  testRow->addWidget(test_);
  testRow->addWidget(result_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(form);
  layout->addWidget(pages_);
  layout->addLayout(testRow);

  // Each handler below checks loading_, because ShowPanel sets these widgets itself.
  connect(type_, &QComboBox::currentIndexChanged, this, [this] { applyType(); });
  connect(port_, &QComboBox::currentIndexChanged, this, [this] { applySerial(); });
  connect(speed_, &QComboBox::currentIndexChanged, this, [this] { applySerial(); });
  // An address is taken when it is complete (Enter or leaving the field): half-typed, many
  // addresses are valid ones of another card.
  connect(host_, &QLineEdit::textEdited, this, [this] { markHost(); });
  connect(host_, &QLineEdit::editingFinished, this, [this] { applyNetwork(); });
  connect(ipPort_, &QSpinBox::valueChanged, this, [this] { applyNetwork(); });
  connect(test_, &QPushButton::clicked, this, &TLinkEditor::TestClick);
  // Starts disabled and empty; showsNoPanel_ is still false here, so this first call is not
  // skipped.
  ShowPanel(nullptr);
}

void TLinkEditor::ShowPanel(TZYRPanel* panel) {
  // Already showing no panel: the fields are empty and disabled (undo clears the page area at
  // every step, and listing the serial ports each time would cost it most of its time).
  if (panel == nullptr && showsNoPanel_) return;
  panel_ = panel;
  loading_ = true;
  setEnabled(panel != nullptr);
  result_->clear();
  // Clearing and refilling the box emits currentIndexChanged; loading_ keeps applySerial from
  // writing to the panel meanwhile.
  port_->clear();
  // The list as the rest of Lumivox numbers and describes it (pinned names first).
  const QStringList ports = DescribedSerialPorts();
  // The item data is the 1-based position in the list, the numbering ComPort is looked up by.
  for (int i = 0; i < ports.size(); ++i) port_->addItem(ports[i], i + 1);
  if (panel != nullptr) {
    const bool network = panel->LinkType == kNetworkType;
    type_->setCurrentIndex(network ? 1 : 0);
    // Set directly as well: if the type index does not change, no signal fires to switch the page.
    pages_->setCurrentIndex(network ? 1 : 0);
    // The program's port may be missing on this machine: it stays chosen, and says so.
    int portIndex = port_->findData(ComPort);
    if (portIndex < 0) {
      port_->addItem(tr("%1: (not on this machine)").arg(ComPort), ComPort);
      portIndex = port_->count() - 1;
    }
    port_->setCurrentIndex(portIndex);
    int speedIndex = speed_->findData(panel->BaudRate);
    if (speedIndex < 0) {
      speed_->addItem(QString::number(panel->BaudRate), panel->BaudRate);
      speedIndex = speed_->count() - 1;
    }
    speed_->setCurrentIndex(speedIndex);
    host_->setText(panel->IPAddr);
    // A panel's stored address is shown in the normal colour even if the text shown before it was
    // marked.
    host_->setStyleSheet(QString());
    ipPort_->setValue(panel->IPPort);
  }
  showsNoPanel_ = panel == nullptr;
  loading_ = false;
}

void TLinkEditor::applyType() {
  const bool network = type_->currentData().toInt() == kNetworkType;
  // The page follows the box even while loading, but the panel is left alone then.
  pages_->setCurrentIndex(network ? 1 : 0);
  if (loading_ || panel_ == nullptr) return;
  // The open link is closed before the panel is told to use the other kind of link.
  CloseLink(*panel_);
  panel_->LinkType = network ? kNetworkType : kSerialType;
  result_->clear();
  emit linkChanged();
}

void TLinkEditor::applySerial() {
  if (loading_ || panel_ == nullptr) return;
  CloseLink(*panel_);
  // An empty box (index -1) leaves the stored value unchanged.
  if (port_->currentIndex() >= 0) ComPort = port_->currentData().toInt();
  if (speed_->currentIndex() >= 0) panel_->BaudRate = speed_->currentData().toInt();
  result_->clear();
  emit linkChanged();
}

bool TLinkEditor::markHost() {
  // Only colours the field and sets its tip; nothing is written to the panel.
  const bool valid = isHostText(host_->text().trimmed());
  host_->setStyleSheet(valid ? QString() : QStringLiteral("QLineEdit { color: #b00020; }"));
  host_->setToolTip(valid ? QString() : tr("Not a host name or an IPv4 or IPv6 address"));
  return valid;
}

void TLinkEditor::applyNetwork() {
  // Also runs for port changes, so a new port is not taken either while the host text is invalid.
  if (loading_ || panel_ == nullptr) return;
  const QString text = host_->text().trimmed();
  // What cannot be an address is not taken; the panel keeps the last good one.
  if (!markHost()) return;
  // Leaving the field without a change neither closes the link nor emits linkChanged.
  if (text == panel_->IPAddr && ipPort_->value() == panel_->IPPort) return;
  CloseLink(*panel_);
  panel_->IPAddr = text;
  panel_->IPPort = ipPort_->value();
  result_->clear();
  emit linkChanged();
}

void TLinkEditor::TestClick() {
  if (panel_ == nullptr) return;
  TZYRPanel& panel = *panel_;
  bool ok = false;
  QString why;
  // The lambda fills ok and why by reference; they are read once RunDisabled has returned.
  window_.RunDisabled([&] {
    ok = ConnectPanel(panel, false);
    // Read before the link closes: closing forgets what went wrong.
    if (!ok) why = LinkErrorText(panel);
    CloseLink(panel);
  });
  if (ok) {
    // Shows the panel's VersionText as it stands after the connection.
    showResult(tr("%1 answered: %2").arg(whereText(panel), panel.VersionText), true);
  } else {
    showResult(why.isEmpty() ? tr("No answer from %1").arg(whereText(panel))
                             : tr("No answer from %1: %2").arg(whereText(panel), why),
               false);
  }
}

void TLinkEditor::showResult(const QString& text, bool ok) {
  result_->setText(text);
  // Green for an answer, red for none.
  result_->setStyleSheet(ok ? QStringLiteral("QLabel { color: #1e7d32; }")
                            : QStringLiteral("QLabel { color: #b00020; }"));
}
