/*
 * Lists the writable mounted volumes for the SD-card file and lets the user pick one or any
 * folder. SdCardVolumes filters QStorageInfo's mounts, puts removable ones first and builds the
 * display names. The dialog puts them in a combo box whose item data is the root path, followed by
 * a last "Choose folder..." item without data. chooseFolderIndex_ tracks that last item as folders
 * are inserted before it, and an item with empty data is what leaves Enter disabled. The
 * remembered target is read through LastFolder and written only when RememberTarget is called.
 */
#include "app/dialogs/sd_card_form.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStorageInfo>
#include <QVBoxLayout>

#include "model/app_settings.h"

namespace {
// Translated where it is shown: the translator is installed after static initialisation.
const char* const kChooseFolder = QT_TRANSLATE_NOOP("TSDCardForm", "Choose folder...");
// Settings key shared by LastFolder, in the constructor and the folder dialog, and by
// SaveLastFolder in RememberTarget.
const QString kLastTargetKey = QStringLiteral("U-Flash");

// Cards and sticks are mounted under the media folders, or carry a FAT file system.
bool looksRemovable(const QStorageInfo& volume) {
  // A match on the root path prefix or on the lower-cased file-system type is enough on its own.
  const QString root = volume.rootPath();
  const QByteArray type = volume.fileSystemType().toLower();
  return root.startsWith(QStringLiteral("/media/")) ||
         root.startsWith(QStringLiteral("/run/media/")) || type == "vfat" || type == "exfat" ||
         type == "msdos" || type == "fat32" || type == "fat";
}

bool isPseudo(const QStorageInfo& volume) {
  // Compared as reported, without lowering the case as looksRemovable does.
  const QByteArray type = volume.fileSystemType();
  static const QList<QByteArray> pseudo = {"tmpfs",    "devtmpfs", "proc",     "sysfs", "overlay",
                                           "squashfs", "ramfs",    "efivarfs", "devpts"};
  return pseudo.contains(type) || volume.rootPath().startsWith(QStringLiteral("/proc")) ||
         volume.rootPath().startsWith(QStringLiteral("/sys")) ||
         volume.rootPath().startsWith(QStringLiteral("/dev"));
}
}  // namespace

// Collected into two vectors so each group keeps the order QStorageInfo reported, then joined.
std::vector<TSdVolume> SdCardVolumes() {
  std::vector<TSdVolume> removable;
  std::vector<TSdVolume> fixed;
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    // Read-only volumes are dropped since the file has to be written there.
    if (!volume.isValid() || !volume.isReady() || volume.isReadOnly() || isPseudo(volume)) {
      continue;
    }
    TSdVolume entry;
    entry.rootPath = volume.rootPath();
    entry.removable = looksRemovable(volume);
    const QString label = volume.displayName();
    // A display name equal to the root path is shown once; otherwise as "label (path)", e.g. "CARD
    // (/media/CARD)".
    entry.name = label == entry.rootPath ? QDir::toNativeSeparators(entry.rootPath)
                                         : QStringLiteral("%1 (%2)").arg(
                                               label, QDir::toNativeSeparators(entry.rootPath));
    (entry.removable ? removable : fixed).push_back(entry);
  }
  removable.insert(removable.end(), fixed.begin(), fixed.end());
  return removable;
}

TSDCardForm::TSDCardForm(QWidget* parent) : TSDCardForm(SdCardVolumes(), parent) {}

TSDCardForm::TSDCardForm(std::vector<TSdVolume> volumes, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("SDCardForm"));
  setWindowTitle(tr("Choose U Flash"));
  drives_ = new QComboBox(this);
  drives_->setObjectName(QStringLiteral("DriveComboBox1"));
  drives_->setMinimumWidth(280);
  for (const TSdVolume& v : volumes) drives_->addItem(v.name, v.rootPath);
  drives_->addItem(tr(kChooseFolder));
  // The last index, 0 when no volume was listed.
  chooseFolderIndex_ = drives_->count() - 1;
  enter_ = new QPushButton(tr("Enter"), this);
  enter_->setDefault(true);
  cancel_ = new QPushButton(tr("Cancel"), this);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(enter_);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(tr("Choose U Flash:"), this));
  layout->addWidget(drives_);
  layout->addLayout(buttons);

  // Without a writable volume the list starts on "Choose folder...". The target written last
  // comes first when it is still there, so the same stick is offered again.
  drives_->setCurrentIndex(0);
  // A remembered folder that is still a listed root is selected; otherwise it is added as its own
  // entry and selected, so it is offered even when it is not a mount root.
  if (const QString last = LastFolder(kLastTargetKey); !last.isEmpty()) {
    const int listed = drives_->findData(last);
    if (listed >= 0 && listed != chooseFolderIndex_) {
      drives_->setCurrentIndex(listed);
    } else {
      addFolder(last);
    }
  }
  // Enabled only when some entry with a path exists; with no volumes and nothing remembered, index
  // 0 is "Choose folder..." and Enter stays off.
  enter_->setEnabled(chooseFolderIndex_ > 0);
  // activated fires on the user's choice even when the item is already current, so picking "Choose
  // folder..." again reopens the folder dialog.
  connect(drives_, &QComboBox::activated, this, &TSDCardForm::onDriveChosen);
  connect(enter_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void TSDCardForm::onDriveChosen(int index) {
  if (index == chooseFolderIndex_) {
    const QString folder =
        QFileDialog::getExistingDirectory(this, tr("Choose U Flash"), LastFolder(kLastTargetKey));
    if (!folder.isEmpty()) addFolder(folder);
  }
  // Cancelling the folder dialog leaves "Choose folder..." current with no data, which disables
  // Enter.
  enter_->setEnabled(!drives_->currentData().toString().isEmpty());
}

void TSDCardForm::addFolder(const QString& folder) {
  // Inserting at the marker keeps "Choose folder..." last: with two volumes the folder lands at 2
  // and the marker moves to 3.
  drives_->insertItem(chooseFolderIndex_, QDir::toNativeSeparators(folder), folder);
  drives_->setCurrentIndex(chooseFolderIndex_);
  ++chooseFolderIndex_;
}

// Empty while "Choose folder..." is current, as that item carries no data.
QString TSDCardForm::ChosenFolder() const { return drives_->currentData().toString(); }

void TSDCardForm::RememberTarget() const { SaveLastFolder(kLastTargetKey, ChosenFolder()); }

QString TSDCardForm::ChosenFile() const {
  const QString folder = ChosenFolder();
  // An empty folder gives an empty name rather than a bare "led.sd" relative to the working
  // directory.
  return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("led.sd"));
}
