// TLinkEditor: the panel's link on the device page, where the operator sets how the window
// reaches the controller: a serial port from the port list and its speed, or a network address
// (host name, IPv4 or IPv6) and port. "Test" asks the card for its version and says what
// answered. Changes go into the panel as they are made; an address that is not valid is shown
// as such and not taken.
#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class TWindowHost;
class TZYRPanel;

class TLinkEditor : public QWidget {
  Q_OBJECT

 public:
  explicit TLinkEditor(TWindowHost& host, QWidget* parent = nullptr);

  // Shows `panel`'s link (null: none, the editor is disabled).
  void ShowPanel(TZYRPanel* panel);
  // "Test": connects, reads the version, closes; the result is shown beside the button.
  void TestClick();

  QComboBox* TypeBox() const { return type_; }
  QComboBox* PortBox() const { return port_; }
  QComboBox* SpeedBox() const { return speed_; }
  QLineEdit* HostEdit() const { return host_; }
  QSpinBox* IpPortBox() const { return ipPort_; }
  QPushButton* TestButton() const { return test_; }
  QLabel* ResultLabel() const { return result_; }

 signals:
  // The panel's link was changed by the operator.
  void linkChanged();

 private:
  void applyType();
  void applySerial();
  void applyNetwork();
  // Shows whether the typed address is valid; true when it is.
  bool markHost();
  void showResult(const QString& text, bool ok);

  TWindowHost& window_;
  TZYRPanel* panel_ = nullptr;
  bool loading_ = false;
  bool showsNoPanel_ = false;
  QComboBox* type_;
  QStackedWidget* pages_;
  QComboBox* port_;
  QComboBox* speed_;
  QLineEdit* host_;
  QSpinBox* ipPort_;
  QPushButton* test_;
  QLabel* result_;
};
