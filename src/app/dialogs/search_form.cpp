/*
 * Builds a two-page search dialog, serial and network, around a TControllerSearch member and
 * relays its signals into the widgets. The option radio ids 0 and 1 equal the page indices, so the
 * search's pageSelected can switch both at once; status and progress go to the page matching the
 * panel's link type. Showing the dialog loads the saved speed, lists the serial ports and starts
 * the search. Every way out passes formClose, which closed_ lets run once per showing to save the
 * speed and close the search.
 */
#include "app/dialogs/search_form.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/widget_prompts.h"
#include "app/window_host.h"
#include "link/serial_ports.h"
#include "model/document.h"

namespace {
// Bars run as percentages, the values progressChanged delivers.
QProgressBar* progressBar(const QString& name, QWidget* parent) {
  auto* bar = new QProgressBar(parent);
  bar->setObjectName(name);
  bar->setRange(0, 100);
  bar->setValue(0);
  return bar;
}

QLabel* statusLabel(const QString& name, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  // Room for the longest texts ("Found VEXA-58 V1 .2 .3 COM10 @ 57600") without resizing.
  label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 40);
  return label;
}
}  // namespace

TSearchForm::TSearchForm(TWindowHost* host, QWidget* parent) : QDialog(parent), host_(host) {
  setObjectName(QStringLiteral("SearchForm"));
  setWindowTitle(tr("Search"));

  auto* optionBox = new QGroupBox(tr("Option"), this);
  optionBox->setObjectName(QStringLiteral("RadioGroup1"));
  optionBox_ = optionBox;
  option_ = new QButtonGroup(this);
  auto* optionLayout = new QHBoxLayout(optionBox);
  // Ids 0 and 1 are the indices of the serial and network pages added below, so one page number
  // addresses both its page and its radio button.
  for (int i = 0; i < 2; ++i) {
    auto* button = new QRadioButton(i == 0 ? QStringLiteral("COM") : QStringLiteral("NET"));
    option_->addButton(button, i);
    optionLayout->addWidget(button);
  }
  optionLayout->addStretch(1);
  option_->button(0)->setChecked(true);
  // idClicked fires on user clicks, not when pageSelected checks a button in code.
  connect(option_, &QButtonGroup::idClicked, this, &TSearchForm::RadioGroup1Click);

  // Serial page.
  auto* serial = new QWidget;
  serial->setObjectName(QStringLiteral("TabSheet1"));
  speed_ = new QComboBox(serial);
  speed_->setObjectName(QStringLiteral("TntComboBox1"));
  speed_->addItems({QStringLiteral("57600"), QStringLiteral("9600")});
  serialStatus_ = statusLabel(QStringLiteral("TntLabel1"), serial);
  serialProgress_ = progressBar(QStringLiteral("ProgressBar1"), serial);
  serialPorts_ = new QPlainTextEdit(serial);
  serialPorts_->setObjectName(QStringLiteral("SerialPortList"));
  serialPorts_->setReadOnly(true);
  serialPorts_->setLineWrapMode(QPlainTextEdit::NoWrap);
  // About six text lines tall, so a long port list scrolls instead of growing the dialog.
  serialPorts_->setMaximumHeight(serialPorts_->fontMetrics().lineSpacing() * 6);
  serialSearch_ = new QPushButton(tr("Auto Search"), serial);
  serialSearch_->setObjectName(QStringLiteral("TntButton1"));
  serialClose_ = new QPushButton(tr("Close"), serial);
  serialClose_->setObjectName(QStringLiteral("TntButton3"));
  auto* serialForm = new QFormLayout;
  serialForm->addRow(tr("Speed:"), speed_);
  auto* serialButtons = new QHBoxLayout;
  serialButtons->addStretch(1);
  serialButtons->addWidget(serialSearch_);
  serialButtons->addWidget(serialClose_);
  auto* serialLayout = new QVBoxLayout(serial);
  serialLayout->addLayout(serialForm);
  serialLayout->addWidget(serialStatus_);
  serialLayout->addWidget(serialProgress_);
  serialLayout->addWidget(new QLabel(tr("Ports:"), serial));
  serialLayout->addWidget(serialPorts_);
  serialLayout->addStretch(1);
  serialLayout->addLayout(serialButtons);

  // Network page.
  auto* network = new QWidget;
  network->setObjectName(QStringLiteral("TabSheet2"));
  netStatus_ = statusLabel(QStringLiteral("TntLabel2"), network);
  netStatus_->setText(tr("Net Test"));
  netProgress_ = progressBar(QStringLiteral("ProgressBar2"), network);
  // The network page starts with a full bar, the same idle look RadioGroup1Click restores.
  netProgress_->setValue(100);
  netSearch_ = new QPushButton(tr("Auto Search"), network);
  netSearch_->setObjectName(QStringLiteral("TntButton7"));
  netClose_ = new QPushButton(tr("Close"), network);
  netClose_->setObjectName(QStringLiteral("TntButton3Net"));
  // Besides the broadcast search, an address typed here is tested directly (a card behind a
  // router answers no broadcast).
  address_ = new QLineEdit(network);
  address_->setObjectName(QStringLiteral("TntEdit1"));
  address_->setPlaceholderText(tr("host name, IPv4 or IPv6 address"));
  port_ = new QLineEdit(network);
  port_->setObjectName(QStringLiteral("TntEdit2"));
  // Seven digits' width plus margin, enough for any port up to 65535.
  port_->setMaximumWidth(port_->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 16);
  netTest_ = new QPushButton(tr("Test"), network);
  netTest_->setObjectName(QStringLiteral("TestAddress"));
  adapters_ = new QPlainTextEdit(network);
  adapters_->setObjectName(QStringLiteral("TntMemo1"));
  adapters_->setReadOnly(true);
  // Hidden until F9 is pressed; keyPressEvent toggles it.
  adapters_->setVisible(false);
  auto* netButtons = new QHBoxLayout;
  netButtons->addStretch(1);
  netButtons->addWidget(netSearch_);
  netButtons->addWidget(netClose_);
  auto* netLayout = new QVBoxLayout(network);
  netLayout->addWidget(netStatus_);
  netLayout->addWidget(netProgress_);
  auto* typed = new QHBoxLayout;
  typed->addWidget(new QLabel(tr("Address:"), network));
  typed->addWidget(address_, 1);
  typed->addWidget(new QLabel(tr("Port:"), network));
  typed->addWidget(port_);
  typed->addWidget(netTest_);
  netLayout->addLayout(typed);
  netLayout->addWidget(adapters_);
  netLayout->addStretch(1);
  netLayout->addLayout(netButtons);

  pages_ = new QStackedWidget(this);
  pages_->setObjectName(QStringLiteral("PageControl1"));
  pages_->addWidget(serial);
  pages_->addWidget(network);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(optionBox);
  layout->addWidget(pages_, 1);
  // The dialog cannot be made smaller than its layout needs, so it grows when the adapter list
  // appears.
  layout->setSizeConstraint(QLayout::SetMinimumSize);

  connect(serialSearch_, &QPushButton::clicked, this, &TSearchForm::TntButton1Click);
  connect(netSearch_, &QPushButton::clicked, this, &TSearchForm::TntButton7Click);
  connect(netTest_, &QPushButton::clicked, this, &TSearchForm::TestTypedAddress);
  connect(serialClose_, &QPushButton::clicked, this, &TSearchForm::TntButton3Click);
  connect(netClose_, &QPushButton::clicked, this, &TSearchForm::TntButton3Click);
  // Every change of the combo box goes straight to the search as a number, e.g. "9600" as 9600.
  connect(speed_, &QComboBox::currentTextChanged, this,
          [this](const QString& text) { search_.SetSpeed(text.toInt()); });

  // While RadioGroup1Click switches the option, status and progress from the search are dropped
  // for both pages, so only the texts set after the switch remain.
  connect(&search_, &TControllerSearch::statusChanged, this, [this](const QString& text) {
    if (!selecting_) StatusLabel(currentPage())->setText(ShownText(text));
  });
  connect(&search_, &TControllerSearch::progressChanged, this, [this](int percent) {
    if (!selecting_) ProgressBar(currentPage())->setValue(percent);
  });
  connect(&search_, &TControllerSearch::messageShown, this,
          [](const QString& text) { AppPrompts().ShowMessage(text); });
  connect(&search_, &TControllerSearch::searchButtonsEnabled, this, [this](bool enabled) {
    serialSearch_->setEnabled(enabled);
    netSearch_->setEnabled(enabled);
    netTest_->setEnabled(enabled);
  });
  connect(&search_, &TControllerSearch::optionEnabled, optionBox_, &QWidget::setEnabled);
  connect(&search_, &TControllerSearch::speedBoxEnabled, speed_, &QWidget::setEnabled);
  // Keeps the stacked page, the checked radio button and the default button in step with the page
  // the search chose.
  connect(&search_, &TControllerSearch::pageSelected, this, [this](int page) {
    pages_->setCurrentIndex(page);
    option_->button(page)->setChecked(true);
    (page == 0 ? serialSearch_ : netSearch_)->setDefault(true);
  });
  connect(&search_, &TControllerSearch::addressFound, this, [this](const QString& a, int p) {
    address_->setText(a);
    port_->setText(QString::number(p));
  });
  // Only with a host; the found version goes to CheckAudioSupport.
  connect(&search_, &TControllerSearch::searchFinished, this, [this](const QString& version) {
    if (host_ != nullptr) host_->CheckAudioSupport(version);
  });
  serialSearch_->setDefault(true);
  // Hands over the first item, 57600, since no change signal has fired yet.
  search_.SetSpeed(speed_->currentText().toInt());
}

// After done has run formClose the flag makes this a no-op; otherwise it still saves the speed and
// closes the search.
TSearchForm::~TSearchForm() { formClose(); }

void TSearchForm::SetPanel(TZYRPanel& panel) {
  search_.SetPanel(&panel);
  // A network link has no baud rate to choose.
  speed_->setEnabled(!panel.IsNetworkLink());
  // The network page starts from the panel's stored address and port.
  address_->setText(panel.IPAddr);
  port_->setText(QString::number(panel.IPPort));
}

QRadioButton* TSearchForm::OptionButton(int item) const {
  return qobject_cast<QRadioButton*>(option_->button(item));
}

// With a panel the target page follows its link type rather than the visible page; without one,
// the visible page is used.
int TSearchForm::currentPage() const {
  const TZYRPanel* panel = search_.Panel();
  if (panel == nullptr) return pages_->currentIndex();
  return panel->IsNetworkLink() ? 1 : 0;
}

void TSearchForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Re-shows coming from the window system, such as restoring a minimised window, stop here, so
  // the search is not restarted.
  if (event->spontaneous()) return;
  // Re-arms formClose for this showing.
  closed_ = false;
  const QString saved = LoadSearchSpeed();
  const int index = speed_->findText(saved);
  // A saved speed not in the list falls back to the first item, 57600.
  speed_->setCurrentIndex(index >= 0 ? index : 0);
  // Set explicitly because setCurrentIndex emits no currentTextChanged when the index stays the
  // same.
  search_.SetSpeed(speed_->currentText().toInt());
  fillSerialPorts();
  search_.Start();
}

// The network page is reset to its idle "Net Test" and full bar after each option click, whichever
// option was picked.
void TSearchForm::RadioGroup1Click(int item) {
  selecting_ = true;
  search_.SelectOption(item);
  selecting_ = false;
  netProgress_->setValue(100);
  netStatus_->setText(tr("Net Test"));
}

void TSearchForm::fillSerialPorts() {
  const QStringList lines = DescribedSerialPorts();
  // An empty list gets a line saying so rather than a blank box.
  serialPorts_->setPlainText(lines.isEmpty() ? tr("No serial ports found")
                                             : lines.join(QLatin1Char('\n')));
}

void TSearchForm::TntButton1Click() {
  // Adapters come and go while the dialog is open.
  fillSerialPorts();
  search_.SerialSearch();
}

void TSearchForm::TntButton7Click() {
  search_.AutoSearchNetwork();
  // Read after AutoSearchNetwork has started, so the lines are the adapters that search uses.
  adapters_->setPlainText(search_.AdapterLines().join(QLatin1Char('\n')));
}

void TSearchForm::TestTypedAddress() {
  const QString address = address_->text().trimmed();
  bool ok = false;
  const int port = port_->text().trimmed().toInt(&ok);
  // Text that is not a number fails toInt, so "abc", "0" and "70000" all show the message and
  // nothing is tested.
  if (address.isEmpty() || !ok || port < 1 || port > 65535) {
    netStatus_->setText(tr("Type an address and a port from 1 to 65535"));
    return;
  }
  search_.NetworkTest(address, port);
}

void TSearchForm::TntButton3Click() {
  // Stops the search before reject, whose done then runs formClose.
  search_.CloseButton();
  reject();
}

void TSearchForm::keyPressEvent(QKeyEvent* event) {
  // Only F9 is taken here; every other key, Escape included, goes to QDialog.
  if (event->key() == Qt::Key_F9) {
    adapters_->setVisible(!adapters_->isVisible());
    return;
  }
  QDialog::keyPressEvent(event);
}

void TSearchForm::done(int result) {
  // accept, reject, Escape and the close button all end in done, so this covers every way the
  // dialog closes.
  formClose();
  QDialog::done(result);
}

void TSearchForm::formClose() {
  // closed_ starts true and showEvent clears it, so the body runs once per showing.
  if (closed_) return;
  closed_ = true;
  // Saved however the search ended, and read back by the next showEvent.
  SaveSearchSpeed(speed_->currentText());
  search_.Close();
}
