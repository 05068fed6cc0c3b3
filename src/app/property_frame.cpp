/*
 * Builds the page property editor: two rows of controls, each wired to a handler that writes
 * straight into the attached page's property block and then emits propertyChanged. AttachItem
 * first detaches, reloads the effect list for the panel's version, fills every control from the
 * block, and only then stores the item. DetachItem clears the item, resets the controls and
 * disables them. Each handler returns early while no item is attached, so filling or resetting the
 * controls never writes into a block.
 */
#include "app/property_frame.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include "app/dialogs/more_property_form.h"
#include "model/document.h"
#include "model/name_tables.h"
#include "model/property_block.h"

namespace {
// The shared choice lists in the window's language; the position of an entry stays its code.
QStringList shownNames(const QStringList& names) {
  QStringList shown;
  shown.reserve(names.size());
  for (const QString& name : names) {
    // translate takes a char pointer; the byte array keeps the UTF-8 text alive for the call, and
    // the translated list keeps the source order, so an index is still a code.
    const QByteArray source = name.toUtf8();
    shown << QCoreApplication::translate("NameTables", source.constData());
  }
  return shown;
}
}  // namespace

TSendMsgPropertyFrame::TSendMsgPropertyFrame(QWidget* parent) : QWidget(parent) {
  effect_ = new QComboBox(this);
  effect_->setObjectName(QStringLiteral("EffectBox"));
  effect_->addItems(shownNames(NameTables::EffectNamesNew()));
  speed_ = new QComboBox(this);
  speed_->setObjectName(QStringLiteral("SpeedBox"));
  speed_->addItems(shownNames(NameTables::SpeedNames()));
  border_ = new QComboBox(this);
  border_->setObjectName(QStringLiteral("BorderBox"));
  border_->addItems(shownNames(NameTables::BorderNames()));
  colour_ = new QComboBox(this);
  colour_->setObjectName(QStringLiteral("ColourBox"));
  colour_->addItems(shownNames(NameTables::ColourNames()));
  stay_ = new QLineEdit(this);
  stay_->setObjectName(QStringLiteral("StayEdit"));
  stay_->setMaxLength(3);
  // The field holds at most three digits; it is made as wide as four zeros plus a little room, so
  // it is no wider than it needs to be.
  stay_->setMaximumWidth(stay_->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 16);
  // The up-down control: its arrows move the stay time; the number itself is typed in stay_.
  stayUpDown_ = new QSpinBox(this);
  stayUpDown_->setObjectName(QStringLiteral("StayUpDown"));
  stayUpDown_->setRange(0, 255);
  stayUpDown_->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  // Only the spin box's arrows are shown: its width comes from its height, and its own text field
  // is hidden, so typing goes to stay_.
  stayUpDown_->setFixedWidth(stayUpDown_->sizeHint().height() + 4);
  stayUpDown_->findChild<QLineEdit*>()->setVisible(false);
  more_ = new QPushButton(tr("More..."), this);
  more_->setObjectName(QStringLiteral("MoreButton"));

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(new QLabel(tr("Effect:"), this), 0, 0);
  grid->addWidget(effect_, 0, 1);
  grid->addWidget(new QLabel(tr("Speed:"), this), 0, 2);
  grid->addWidget(speed_, 0, 3);
  grid->addWidget(new QLabel(tr("Stay:"), this), 0, 4);
  auto* stayRow = new QHBoxLayout;
  stayRow->setSpacing(0);
  stayRow->addWidget(stay_);
  stayRow->addWidget(stayUpDown_);
  stayRow->addStretch(1);
  grid->addLayout(stayRow, 0, 5);
  grid->addWidget(new QLabel(tr("Border:"), this), 1, 0);
  grid->addWidget(border_, 1, 1);
  grid->addWidget(new QLabel(tr("Color:"), this), 1, 2);
  grid->addWidget(colour_, 1, 3);
  grid->addWidget(more_, 1, 5);
  grid->setColumnStretch(1, 2);
  grid->setColumnStretch(3, 1);

  connect(effect_, &QComboBox::currentIndexChanged, this, &TSendMsgPropertyFrame::onEffect);
  connect(speed_, &QComboBox::currentIndexChanged, this, &TSendMsgPropertyFrame::onSpeed);
  connect(border_, &QComboBox::currentIndexChanged, this, &TSendMsgPropertyFrame::onBorder);
  connect(colour_, &QComboBox::currentIndexChanged, this, &TSendMsgPropertyFrame::onColour);
  connect(stay_, &QLineEdit::editingFinished, this, &TSendMsgPropertyFrame::onStayEdited);
  connect(stayUpDown_, &QSpinBox::valueChanged, this, &TSendMsgPropertyFrame::onStayUpDown);
  connect(more_, &QPushButton::clicked, this, &TSendMsgPropertyFrame::onMore);
  // The frame starts with no item and its controls disabled; the effect list stays the new-format
  // one until AttachItem loads the list for a panel.
  DetachItem();
}

void TSendMsgPropertyFrame::setControlsEnabled(bool on) {
  for (QWidget* w : {static_cast<QWidget*>(effect_), static_cast<QWidget*>(speed_),
                     static_cast<QWidget*>(border_), static_cast<QWidget*>(colour_),
                     static_cast<QWidget*>(stay_), static_cast<QWidget*>(stayUpDown_),
                     static_cast<QWidget*>(more_)}) {
    w->setEnabled(on);
  }
}

void TSendMsgPropertyFrame::AttachItem(TZYRSendMsg* item, TZYRPanel* panel) {
  DetachItem();
  if (item == nullptr) return;
  setControlsEnabled(true);
  // Without a panel the effect list for major version "FF" is used.
  const QString major = panel != nullptr ? panel->VersionMajor : QStringLiteral("FF");
  // Clearing the box emits index -1, which onEffect ignores.
  effect_->clear();
  effect_->addItems(shownNames(NameTables::EffectNames(major)));
  const TMsgProperty& p = item->Props;
  // Codes outside a list select no entry, as a stored colour 0 does.
  const auto select = [](QComboBox* box, int code) {
    box->setCurrentIndex(code >= 0 && code < box->count() ? code : -1);
  };
  select(effect_, p.Effect());
  select(speed_, p.Speed());
  select(border_, p.Border());
  // Colours are stored one-based: a stored 1 selects entry 0, and a stored 0 gives -1, so no entry
  // is selected; onColour adds the 1 back.
  select(colour_, int(p.Colour()) - 1);
  stayUpDown_->setValue(p.Stay());
  stay_->setText(QString::number(p.Stay()));
  // item_ is set last, so the index and value signals raised while filling the controls reach
  // handlers that see no item and write nothing.
  item_ = item;
}

void TSendMsgPropertyFrame::DetachItem() {
  item_ = nullptr;
  for (QComboBox* box : {effect_, speed_, border_, colour_}) box->setCurrentIndex(0);
  stayUpDown_->setValue(0);
  stay_->setText(QStringLiteral("0"));
  setControlsEnabled(false);
}

void TSendMsgPropertyFrame::onEffect(int index) {
  // An index of -1 comes from a cleared box or a box with no entry selected.
  if (item_ == nullptr || index < 0) return;
  item_->Props.Effect() = static_cast<uint8_t>(index);
  emit propertyChanged();
}

void TSendMsgPropertyFrame::onSpeed(int index) {
  if (item_ == nullptr || index < 0) return;
  item_->Props.Speed() = static_cast<uint8_t>(index);
  emit propertyChanged();
}

void TSendMsgPropertyFrame::onBorder(int index) {
  if (item_ == nullptr || index < 0) return;
  item_->Props.SetBorder(index);
  emit propertyChanged();
}

void TSendMsgPropertyFrame::onColour(int index) {
  if (item_ == nullptr || index < 0) return;
  item_->Props.Colour() = static_cast<uint8_t>(index + 1);
  emit propertyChanged();
}

void TSendMsgPropertyFrame::onStayEdited() {
  if (item_ == nullptr) return;
  bool ok = false;
  const int typed = stay_->text().trimmed().toInt(&ok);
  if (ok) {
    // For example, typing "300" clamps to 255. If the stored value was already 255, the value does
    // not change and no signal fires, so the check below puts "255" back.
    stayUpDown_->setValue(typed);  // clamps to 0..255 and stores through onStayUpDown
  }
  // An invalid or clamped number shows the stored value again, selected.
  if (!ok || stay_->text().trimmed() != QString::number(stayUpDown_->value())) {
    stay_->setText(QString::number(stayUpDown_->value()));
    if (!ok) stay_->selectAll();
  }
}

void TSendMsgPropertyFrame::onStayUpDown(int value) {
  // The text follows the arrows even with no item attached, so the field and the spin box always
  // agree.
  stay_->setText(QString::number(value));
  if (item_ == nullptr) return;
  // The spin box range of 0 to 255 keeps the value within the byte.
  item_->Props.Stay() = static_cast<uint8_t>(value);
  emit propertyChanged();
}

void TSendMsgPropertyFrame::onMore() {
  if (item_ == nullptr) return;
  // open() returns at once. The form is deleted when it closes, and the frame reports a change
  // only when the form is accepted.
  auto* form = new TMorePropertyForm(item_, this);
  form->setAttribute(Qt::WA_DeleteOnClose);
  connect(form, &QDialog::accepted, this, &TSendMsgPropertyFrame::propertyChanged);
  form->open();
}
