/*
 * Edits a controller's hardware parameters on a working copy, work_, and sends them to the card.
 * SetPanel copies the panel's HWParam into the widgets and into work_ with filling_ set, so the
 * widget signals raised meanwhile change nothing. After that, each widget change is written
 * straight into work_. Send copies work_ into the panel, sends it, clears the card, then lays the
 * zones out again and closes the dialog. Read connects, refills the fields from the panel and
 * reports the result.
 */
#include "app/dialogs/panel_more_form.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/dialogs/partition_form.h"
#include "app/dialogs/scan_pictures.h"
#include "app/widget_prompts.h"
#include "app/window_host.h"
#include "link/panel_link.h"
#include "link/panel_ops.h"
#include "link/serial_ports.h"
#include "model/controller_settings.h"
#include "model/document.h"

namespace {
// Translated where it is shown: the translator is installed after static initialisation.
const char* const kCannotConnect =
    QT_TRANSLATE_NOOP("TPanelMoreForm", "Cannot connect control card");

// The radio buttons in dialog order and the scan mode each one chooses (-1: none).
constexpr int kScanModes[] = {ScanType::Mode16, ScanType::Mode8, ScanType::Mode4, -1, -1};
// Only "Static" is marked for translation; the fractions are shown as they stand.
const char* const kScanCaptions[] = {"1/16", "1/8", "1/4", "1/2",
                                     QT_TRANSLATE_NOOP("TPanelMoreForm", "Static")};

QComboBox* comboOf(const QStringList& items, const QString& name, QWidget* parent) {
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  box->addItems(items);
  return box;
}

// "0" ... "14", "15(Fast)".
QStringList fastList() {
  QStringList items;
  for (int i = 0; i < 15; ++i) items << QString::number(i);
  // Sixteen items, so an item's index is the value it stands for.
  items << QCoreApplication::translate("TPanelMoreForm", "15(Fast)");
  return items;
}
}  // namespace

TPanelMoreForm::TPanelMoreForm(TWindowHost& host, QWidget* parent) : QDialog(parent), Host(host) {
  setObjectName(QStringLiteral("PanelMoreForm"));
  setWindowTitle(tr("Hardware Setup"));

  auto* panelBox = new QGroupBox(tr("Panel"), this);
  width_ = new QSpinBox(panelBox);
  width_->setObjectName(QStringLiteral("WidthEdit"));
  // With keyboard tracking off, valueChanged fires only when typing is finished, so work_ is not
  // set to each partial number; the same holds for height below.
  width_->setRange(16, 2040);
  width_->setSingleStep(16);
  width_->setKeyboardTracking(false);
  height_ = new QSpinBox(panelBox);
  height_->setObjectName(QStringLiteral("HeightEdit"));
  height_->setRange(8, 256);
  height_->setSingleStep(8);
  height_->setKeyboardTracking(false);
  color_ = comboOf({"R", "RG", "RGB"}, QStringLiteral("ColorBox"), panelBox);
  dataPola_ = comboOf({tr("Low"), tr("High")}, QStringLiteral("DataPolaBox"), panelBox);
  oePola_ = comboOf({tr("Low"), tr("High")}, QStringLiteral("OePolaBox"), panelBox);
  newId_ = new QLineEdit(panelBox);
  newId_->setObjectName(QStringLiteral("NewIdEdit"));
  // Shows the card address only; it is not edited here.
  newId_->setEnabled(false);
  auto* panelForm = new QFormLayout(panelBox);
  panelForm->addRow(tr("Width："), width_);
  panelForm->addRow(tr("Height："), height_);
  panelForm->addRow(tr("Color:"), color_);
  panelForm->addRow(tr("Data Pola:"), dataPola_);
  panelForm->addRow(tr("OE Pola:"), oePola_);
  panelForm->addRow(tr("New ID"), newId_);

  auto* advancedBox = new QGroupBox(tr("Advanced"), this);
  rgExch_ = comboOf(fastList(), QStringLiteral("RgExchBox"), advancedBox);
  mirror_ = comboOf(fastList(), QStringLiteral("MirrorBox"), advancedBox);
  ram_ = comboOf({tr("No"), tr("Yes")}, QStringLiteral("RamBox"), advancedBox);
  rgExchLabel_ = new QLabel(tr("RG Exch:"), advancedBox);
  mirrorLabel_ = new QLabel(tr("Mirror:"), advancedBox);
  ramLabel_ = new QLabel(tr("RAM："), advancedBox);
  auto* advancedForm = new QFormLayout(advancedBox);
  advancedForm->addRow(rgExchLabel_, rgExch_);
  advancedForm->addRow(mirrorLabel_, mirror_);
  advancedForm->addRow(ramLabel_, ram_);

  scanTypeBox_ = new QGroupBox(tr("Scan Type"), this);
  scanButtons_ = new QButtonGroup(this);
  auto* scanTypeLayout = new QVBoxLayout(scanTypeBox_);
  // Button ids 0 to 4 index kScanModes and kScanCaptions.
  for (int i = 0; i < 5; ++i) {
    auto* button = new QRadioButton(tr(kScanCaptions[i]), scanTypeBox_);
    button->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
    scanButtons_->addButton(button, i);
    scanTypeLayout->addWidget(button);
  }
  scanTypeLayout->addStretch(1);

  scanGroup_ = new QGroupBox(tr("Scan"), this);
  scanGroup_->setObjectName(QStringLiteral("ScanGroup"));
  variant_ = new QComboBox(scanGroup_);
  variant_->setObjectName(QStringLiteral("TntComboBox9"));
  variant_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  picture_ = new QLabel(scanGroup_);
  picture_->setObjectName(QStringLiteral("ScanPicture"));
  picture_->setFrameShape(QFrame::StyledPanel);
  picture_->setAlignment(Qt::AlignCenter);
  auto* scanLayout = new QVBoxLayout(scanGroup_);
  scanLayout->addWidget(variant_);
  scanLayout->addWidget(picture_, 1);

  auto* buttons = new QDialogButtonBox(this);
  send_ = buttons->addButton(tr("Send"), QDialogButtonBox::AcceptRole);
  send_->setObjectName(QStringLiteral("TntButton2"));
  read_ = buttons->addButton(tr("Read"), QDialogButtonBox::ActionRole);
  read_->setObjectName(QStringLiteral("TntButton3"));
  close_ = buttons->addButton(QDialogButtonBox::Close);
  send_->setDefault(true);
  connect(send_, &QPushButton::clicked, this, &TPanelMoreForm::TntButton2Click);
  connect(read_, &QPushButton::clicked, this, &TPanelMoreForm::TntButton3Click);
  connect(close_, &QPushButton::clicked, this, &QDialog::reject);

  auto* grid = new QGridLayout;
  grid->addWidget(panelBox, 0, 0);
  grid->addWidget(scanTypeBox_, 0, 1);
  grid->addWidget(advancedBox, 1, 0);
  grid->addWidget(scanGroup_, 1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Every change goes into the working copy at once.
  connect(width_, &QSpinBox::valueChanged, this, [this](int v) {
    if (!filling_) work_.SetWidthPixels(v);
  });
  connect(height_, &QSpinBox::valueChanged, this, [this](int v) {
    if (!filling_) work_.SetHeightPixels(v);
  });
  connect(color_, &QComboBox::currentIndexChanged, this, [this](int i) {
    // Box index 0 to 2 stands for colour mode 1 to 3; index -1, a blank box, writes nothing.
    if (!filling_ && i >= 0) work_.SetColourMode(i + 1);
  });
  connect(dataPola_, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (!filling_ && i >= 0) work_.SetDataPolarity(i);
  });
  connect(oePola_, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (!filling_ && i >= 0) work_.SetOePolarity(i);
  });
  connect(rgExch_, &QComboBox::currentIndexChanged, this, [this](int i) {
    // Index 0 writes 0 and any other item writes 1, while fill shows the stored value itself as
    // the index.
    if (!filling_ && i >= 0) work_.SetRgExchange(i == 0 ? 0 : 1);
  });
  connect(mirror_, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (!filling_ && i >= 0) work_.SetMirror(i);
  });
  connect(scanButtons_, &QButtonGroup::idClicked, this, [this](int id) {
    // The "1/2" and "Static" buttons have mode -1, so clicking them changes nothing in work_.
    if (kScanModes[id] >= 0) RadioButton1Click(kScanModes[id]);
  });
  connect(variant_, &QComboBox::currentIndexChanged, this, &TPanelMoreForm::TntComboBox9Change);
  applyAdvanced();
}

QRadioButton* TPanelMoreForm::ScanButton(int index) const {
  return qobject_cast<QRadioButton*>(scanButtons_->button(index));
}

// Must be called before Send or Read do anything: both return at once while panel_ is null.
void TPanelMoreForm::SetPanel(TZYRPanel& panel, bool advanced) {
  panel_ = &panel;
  advanced_ = advanced;
  fill(panel);
  applyAdvanced();
}

void TPanelMoreForm::fill(const TZYRPanel& panel) {
  filling_ = true;
  const THWParam& p = panel.HWParam;
  width_->setValue(p.WidthPixels());
  height_->setValue(p.HeightPixels());
  const int colour = p.ColourMode();
  // Colour modes outside 1 to 3 leave the box blank; only the low bit of each polarity is shown.
  color_->setCurrentIndex(colour >= 1 && colour <= 3 ? colour - 1 : -1);
  dataPola_->setCurrentIndex(p.DataPolarity() & 1);
  oePola_->setCurrentIndex(p.OePolarity() & 1);
  // A stored value past the last item leaves the box blank rather than picking an item.
  rgExch_->setCurrentIndex(p.RgExchange() < rgExch_->count() ? p.RgExchange() : -1);
  mirror_->setCurrentIndex(p.Mirror() < mirror_->count() ? p.Mirror() : -1);
  ram_->setCurrentIndex(0);
  newId_->setText(QString::number(panel.CardAddr));
  // work_ is copied only after the widgets are set, since filling_ kept the setters above from
  // writing. fillScan below reads work_, so it must come after this line.
  work_ = panel.HWParam;
  fillScan();
  filling_ = false;
}

void TPanelMoreForm::fillScan() {
  // fillScan runs both from fill, where filling_ is already true, and on its own; restoring the
  // old value keeps fill's guard in place until fill ends.
  const bool wasFilling = filling_;
  filling_ = true;
  const uint8_t byte6 = work_.Scan();
  const int mode = ScanType::Mode(byte6);
  // No button for a mode the dialog does not know.
  scanButtons_->setExclusive(false);
  for (int i = 0; i < 5; ++i) ScanButton(i)->setChecked(kScanModes[i] == mode);
  scanButtons_->setExclusive(true);
  // For an unknown mode the variant list and the scan group keep what they had.
  if (ScanType::KnownMode(mode)) {
    // Clearing emits currentIndexChanged with -1, which filling_ keeps from reaching work_.
    variant_->clear();
    // The wiring names in the window's language; the position stays the variant.
    for (const QString& item : ScanType::VariantItems(mode)) {
      const QByteArray source = item.toUtf8();
      variant_->addItem(QCoreApplication::translate("NameTables", source.constData()));
    }
    // With 1/16 scan there is no variant to choose, so the group is disabled.
    scanGroup_->setEnabled(mode != ScanType::Mode16);
  }
  const int shown = ScanType::ShownVariant(byte6);
  // A variant past the end of the list shows as blank.
  variant_->setCurrentIndex(shown < variant_->count() ? shown : -1);
  showPicture();
  filling_ = wasFilling;
}

void TPanelMoreForm::showPicture() {
  pictureName_ = ScanType::PictureName(work_.Scan());
  // Drawn at the screen's pixel ratio; the tooltip names the picture shown.
  picture_->setPixmap(ScanPicture(pictureName_, devicePixelRatioF()));
  picture_->setToolTip(pictureName_);
}

void TPanelMoreForm::RadioButton1Click(int mode) {
  if (filling_) return;
  // Choosing a mode sets a whole new scan byte, so buttons, variants and picture are all refilled.
  work_.SetScan(ScanType::ChooseMode(mode));
  fillScan();
}

void TPanelMoreForm::TntComboBox9Change(int index) {
  if (filling_ || index < 0) return;
  // The variant changes within the current mode, so only the picture needs redrawing.
  work_.SetScan(ScanType::ChooseVariant(work_.Scan(), index));
  showPicture();
}

void TPanelMoreForm::applyAdvanced() {
  for (QWidget* w : std::initializer_list<QWidget*>{rgExch_, mirror_, ram_, rgExchLabel_,
                                                    mirrorLabel_, ramLabel_}) {
    w->setEnabled(advanced_);
  }
}

void TPanelMoreForm::showEvent(QShowEvent* event) {
  // Applied again on every show, in case advanced_ changed while the dialog was hidden.
  applyAdvanced();
  QDialog::showEvent(event);
}

void TPanelMoreForm::setEditingEnabled(bool enabled) {
  for (QWidget* w : std::initializer_list<QWidget*>{width_, height_, color_, dataPola_, oePola_,
                                                    scanTypeBox_, send_, read_}) {
    w->setEnabled(enabled);
  }
  if (enabled) {
    // Re-enabling follows the same rules as fillScan and applyAdvanced instead of switching
    // everything on, so 1/16 scan and a run without advanced access stay locked.
    scanGroup_->setEnabled(ScanType::Mode(work_.Scan()) != ScanType::Mode16);
    applyAdvanced();
  } else {
    scanGroup_->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{rgExch_, mirror_, ram_}) w->setEnabled(false);
  }
}

void TPanelMoreForm::TntButton3Click() {
  if (panel_ == nullptr) return;
  setEditingEnabled(false);
  try {
    // Read connects with the second argument true, closes, then refills every field and work_ from
    // the panel, dropping edits that were not sent.
    if (ConnectPanel(*panel_, true)) {
      CloseLink(*panel_);
      fill(*panel_);
      AppPrompts().ShowMessage(tr("Success To Read Parameter!"));
    } else {
      AppPrompts().ShowMessage(tr("Fail To Read Parameter!"));
    }
  } catch (...) {
    // The controls come back before the exception goes on, so the dialog is not left locked.
    setEditingEnabled(true);
    throw;
  }
  setEditingEnabled(true);
}

// The card counts width and height in steps of 8 pixels: a size between steps goes out rounded
// down, and the operator is told what was sent.
void TPanelMoreForm::noteRoundedSize(const TZYRPanel& panel) {
  QStringList rounded;
  if (width_->value() != work_.WidthPixels())
    rounded << tr("width %1 sent as %2").arg(width_->value()).arg(work_.WidthPixels());
  if (height_->value() != work_.HeightPixels())
    rounded << tr("height %1 sent as %2").arg(height_->value()).arg(work_.HeightPixels());
  if (rounded.isEmpty()) return;
  Host.ShowStatusNote(tr("%1: %2 (the card counts in steps of 8 pixels)")
                          .arg(panel.Name, rounded.join(QStringLiteral(", "))));
}

void TPanelMoreForm::TntButton2Click() {
  if (panel_ == nullptr) return;
  TZYRPanel& panel = *panel_;
  setEditingEnabled(false);
  try {
    // The panel takes the edited values before the send, so they stay in the panel even when the
    // card cannot be reached.
    panel.HWParam = work_;
    // Compares the typed sizes with what work_ holds after its setters.
    noteRoundedSize(panel);
    if (!ConnectPanel(panel, false)) {
      ShowCannotConnect(panel);
    } else if (SetHWParam(panel)) {
      // The card is cleared after the parameters are accepted; success is reported only if the
      // clear works too.
      const bool cleared = ClearPanel(panel);
      const QString detail =
          cleared ? tr("%1: hardware parameters sent").arg(panel.Name) : CannotConnectDetail(panel);
      CloseLink(panel);
      AppPrompts().ShowReport(cleared ? tr("Send msg success") : tr(kCannotConnect), detail);
    } else {
      // The card answered the connection and then refused or lost the parameters.
      const QString problem = CannotConnectDetail(panel);
      CloseLink(panel);
      AppPrompts().ShowReport(tr(kCannotConnect), problem);
    }
  } catch (...) {
    setEditingEnabled(true);
    throw;
  }
  setEditingEnabled(true);
  // The zones follow the new size: the current layout is laid out again and sent.
  TPartitionForm::ApplyLayout(Host, panel);
  accept();
}
