// TSDCardForm: where to write the SD-card file. The list offers the mounted volumes that can
// be written, removable ones first, and "Choose folder..." for any other place; the folder
// written to last comes first.
#pragma once

#include <QDialog>
#include <QString>
#include <vector>

class QComboBox;
class QPushButton;

struct TSdVolume {
  QString name;      // what the list shows
  QString rootPath;  // where "led.sd" goes
  bool removable = false;
};

// The mounted, ready, writable volumes, removable ones first.
std::vector<TSdVolume> SdCardVolumes();

class TSDCardForm : public QDialog {
  Q_OBJECT

 public:
  // `volumes` replaces the system's list (tests).
  explicit TSDCardForm(QWidget* parent = nullptr);
  TSDCardForm(std::vector<TSdVolume> volumes, QWidget* parent);

  // The folder chosen when "Enter" was pressed.
  QString ChosenFolder() const;
  // The file to write: "led.sd" in the chosen folder.
  QString ChosenFile() const;
  // Keeps the chosen folder as the one the dialog offers first next time.
  void RememberTarget() const;

  QComboBox* DriveComboBox1() const { return drives_; }
  QPushButton* EnterButton() const { return enter_; }

 private:
  void onDriveChosen(int index);
  void addFolder(const QString& folder);

  QComboBox* drives_;
  QPushButton* enter_;
  QPushButton* cancel_;
  int chooseFolderIndex_ = 0;
};
