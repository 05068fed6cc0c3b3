// TSearchForm, "Search": finds the controller of one panel over the serial ports ("COM") or the
// network ("NET") and fills the panel's connection settings. The search itself is
// TControllerSearch; this form shows its texts and progress and enables what it says.
#pragma once

#include <QDialog>

#include "link/discovery.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class TWindowHost;
class TZYRPanel;

class TSearchForm : public QDialog {
  Q_OBJECT

 public:
  explicit TSearchForm(TWindowHost* host, QWidget* parent = nullptr);
  ~TSearchForm() override;

  // Before showing: the panel searched for (not owned).
  void SetPanel(TZYRPanel& panel);
  TControllerSearch& Search() { return search_; }

  // The "Option" radio group: searches by serial port (0) or on the network (1).
  void RadioGroup1Click(int item);
  // Serial "Auto Search": lists the ports again and tries each one.
  void TntButton1Click();
  // Network "Auto Search": starts the network discovery and lists the adapters it uses.
  void TntButton7Click();
  // "Close": stops the search and closes the dialog.
  void TntButton3Click();

  QRadioButton* OptionButton(int item) const;
  QWidget* OptionGroup() const { return optionBox_; }
  QStackedWidget* Pages() const { return pages_; }
  QComboBox* SpeedBox() const { return speed_; }
  QPushButton* SerialSearchButton() const { return serialSearch_; }
  QPushButton* NetworkSearchButton() const { return netSearch_; }
  QPushButton* CloseButton(int page) const { return page == 0 ? serialClose_ : netClose_; }
  QLabel* StatusLabel(int page) const { return page == 0 ? serialStatus_ : netStatus_; }
  QProgressBar* ProgressBar(int page) const { return page == 0 ? serialProgress_ : netProgress_; }
  QLineEdit* AddressField() const { return address_; }
  QPushButton* TestAddressButton() const { return netTest_; }
  // The network page's "Test": asks the card at the typed address and port.
  void TestTypedAddress();
  QLineEdit* PortField() const { return port_; }
  QPlainTextEdit* AdapterBox() const { return adapters_; }
  // The ports the serial search tries, one "n: device — what it is" line each.
  QPlainTextEdit* SerialPortBox() const { return serialPorts_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void done(int result) override;

 private:
  void fillSerialPorts();
  // The page the search texts and progress go to.
  int currentPage() const;
  void formClose();

  TWindowHost* host_;
  TControllerSearch search_;
  bool closed_ = true;  // until shown
  bool selecting_ = false;
  QWidget* optionBox_;
  QButtonGroup* option_;
  QStackedWidget* pages_;
  QComboBox* speed_;
  QPushButton* serialSearch_;
  QPushButton* serialClose_;
  QLabel* serialStatus_;
  QProgressBar* serialProgress_;
  QPlainTextEdit* serialPorts_;
  QPushButton* netSearch_;
  QPushButton* netClose_;
  QLabel* netStatus_;
  QProgressBar* netProgress_;
  QLineEdit* address_;
  QLineEdit* port_;
  QPushButton* netTest_;
  QPlainTextEdit* adapters_;
};
