/*
 * Builds the zone setup dialog on one TZoneLayoutModel that every page and drawing shares.
 * LoadPanel loads the panel into the model, sizes each page's drawing and view, and copies the
 * model's values into the up-down fields. Typing in a field or dragging a line writes into the
 * model, and showValues copies the result back, with filling_ keeping those copies from counting
 * as edits. ApplyLayout writes the selected template into the panel and asks the host to send it;
 * the static overload does this with a form that is never shown.
 */
#include "app/dialogs/partition_form.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

#include "app/window_host.h"
#include "model/document.h"

namespace {
// The template names and page captions of the zone model in the window's language.
QString layoutText(const QString& text) {
  // Looks the name up under the model's context with its UTF-8 text as the key; a name with no
  // translation comes back as given.
  const QByteArray source = text.toUtf8();
  return QCoreApplication::translate("TZoneLayoutModel", source.constData());
}

// How close (in pixels) the pointer must be to a line between zones to drag it.
constexpr int kGrip = 3;
// The drawing scrolls beyond this size instead of growing the dialog.
constexpr int kMaxViewWidth = 900;
constexpr int kMaxViewHeight = 320;

// Builds each spin box's object name from template and field. Types 1 to 3 count TntUpDown boxes
// on from the table's start, so type 2 field 1 gives "TntUpDown4". Type 4 uses the PUMD_ prefix,
// and later types use P3_ with the type minus 4, so type 6 field 0 gives "P3_2TntUpDown1".
QString fieldName(int type, int field) {
  static const std::array<int, 5> firstUpDown = {0, 1, 3, 5, 0};
  if (type >= 1 && type <= 3) return QStringLiteral("TntUpDown%1").arg(firstUpDown[type] + field);
  if (type == 4) return QStringLiteral("PUMD_TntUpDown%1").arg(field + 1);
  return QStringLiteral("P3_%1TntUpDown%2").arg(type - 4).arg(field + 1);
}
}  // namespace

TZoneDrawing::TZoneDrawing(TZoneLayoutModel& model, int type, QWidget* parent)
    : QWidget(parent), model_(model), type_(type) {
  setObjectName(QStringLiteral("Drawing%1").arg(type));
  // Tracking lets moves with no button pressed reach mouseMoveEvent, which sets the split cursor
  // while the pointer hovers a line.
  setMouseTracking(true);
  UpdateSize();
}

void TZoneDrawing::UpdateSize() {
  // The widget is exactly the panel size, one pixel per LED; the floor of 1 keeps a zero-sized
  // panel from making an empty widget.
  setFixedSize(std::max(1, model_.Width()), std::max(1, model_.Height()));
  update();
}

QSize TZoneDrawing::sizeHint() const {
  return {std::max(1, model_.Width()), std::max(1, model_.Height())};
}

// Returns the first splitter whose line is within kGrip pixels across and whose span [from, to)
// holds the pointer along it. Example: a vertical line at x 128 spanning y 0 to 64 is hit by (130,
// 10), since |130 - 128| = 2 ≤ 3, but not by (130, 64).
int TZoneDrawing::SplitterAt(const QPoint& pos) const {
  for (int i = 0; i < model_.SplitterCount(type_); ++i) {
    const TZoneLayoutModel::TSplitter s = model_.SplitterAt(type_, i);
    const int across = s.vertical ? pos.x() : pos.y();
    const int along = s.vertical ? pos.y() : pos.x();
    if (std::abs(across - s.position) <= kGrip && along >= s.from && along < s.to) return i;
  }
  return -1;
}

void TZoneDrawing::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(40, 40, 40));
  QFont font = painter.font();
  font.setPixelSize(10);
  painter.setFont(font);
  const std::vector<TZoneRect> zones = model_.Zones(type_);
  for (size_t i = 0; i < zones.size(); ++i) {
    const TZoneRect& z = zones[i];
    const QRect r(z.Left, z.Top, z.Width(), z.Height());
    painter.fillRect(r, i % 2 == 0 ? QColor(255, 244, 214) : QColor(214, 232, 255));
    painter.setPen(QColor(60, 60, 60));
    // Shrinking by one pixel keeps the outline inside the zone rather than on the next zone's
    // first row and column.
    painter.drawRect(r.adjusted(0, 0, -1, -1));
    painter.setPen(Qt::black);
    // TextDontClip lets a size label that is wider than a narrow zone spill over instead of
    // vanishing.
    painter.drawText(r, Qt::AlignCenter | Qt::TextDontClip,
                     QStringLiteral("%1x%2").arg(z.Width()).arg(z.Height()));
  }
}

void TZoneDrawing::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // A press away from every line stores -1, so later moves only update the hover cursor.
  dragging_ = SplitterAt(event->position().toPoint());
}

void TZoneDrawing::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (dragging_ < 0) {
    const int hover = SplitterAt(pos);
    if (hover < 0) {
      unsetCursor();
    } else {
      setCursor(model_.SplitterAt(type_, hover).vertical ? Qt::SplitHCursor : Qt::SplitVCursor);
    }
    return;
  }
  const bool vertical = model_.SplitterAt(type_, dragging_).vertical;
  // Only the coordinate across the line is passed and the model decides the resulting sizes;
  // splitterMoved lets the form refresh its fields from them.
  model_.DragSplitter(type_, dragging_, vertical ? pos.x() : pos.y());
  update();
  emit splitterMoved();
}

void TZoneDrawing::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) dragging_ = -1;
}

namespace {
// The design's captions, each spelled once per zone so that both languages can translate them.
QString fieldCaption(int type, int field) {
  static const char* const kWidth[] = {QT_TRANSLATE_NOOP("TPartitionForm", "WidthOfArea1:"),
                                       QT_TRANSLATE_NOOP("TPartitionForm", "WidthOfArea2:"),
                                       QT_TRANSLATE_NOOP("TPartitionForm", "WidthOfArea3:")};
  static const char* const kHeight[] = {QT_TRANSLATE_NOOP("TPartitionForm", "HeigthOfArea1:"),
                                        QT_TRANSLATE_NOOP("TPartitionForm", "HeigthOfArea2:"),
                                        QT_TRANSLATE_NOOP("TPartitionForm", "HeigthOfArea3:")};
  if (field < 0 || field > 2) return {};
  // A default model is built only to ask whether this template's field is a width or a height.
  const TZoneLayoutModel model;
  // QT_TRANSLATE_NOOP only marks the texts; they are translated here at run time under the
  // TPartitionForm context.
  return TPartitionForm::tr(model.FieldIsWidth(type, field) ? kWidth[field] : kHeight[field]);
}
}  // namespace

TPartitionForm::TPartitionForm(TWindowHost& host, QWidget* parent) : QDialog(parent), Host(host) {
  setObjectName(QStringLiteral("PartitionForm"));
  setWindowTitle(tr("Zone Setup"));

  auto* box = new QGroupBox(tr("Partition"), this);
  box->setObjectName(QStringLiteral("RadioGroup1"));
  templateBox_ = box;
  templateGroup_ = new QButtonGroup(this);
  auto* boxLayout = new QVBoxLayout(box);
  for (int t = 0; t < TZoneLayoutModel::kTemplates; ++t) {
    auto* button = new QRadioButton(layoutText(TZoneLayoutModel::TemplateNames()[t]), box);
    templateButtons_[t] = button;
    templateGroup_->addButton(button, t);
    boxLayout->addWidget(button);
  }
  boxLayout->addStretch(1);
  // The template list stays disabled until LoadPanel has given the model a panel.
  box->setEnabled(false);
  // Button ids equal template indexes, so the clicked id is the type passed on.
  connect(templateGroup_, &QButtonGroup::idClicked, this, &TPartitionForm::RadioGroup1Click);

  pages_ = new QStackedWidget(this);
  pages_->setObjectName(QStringLiteral("PageControl1"));
  for (int t = 0; t < TZoneLayoutModel::kTemplates; ++t) pages_->addWidget(createPage(t));

  auto* buttons = new QDialogButtonBox(this);
  sendButton_ = buttons->addButton(tr("Send"), QDialogButtonBox::AcceptRole);
  sendButton_->setObjectName(QStringLiteral("BitBtn1"));
  cancelButton_ = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
  cancelButton_->setObjectName(QStringLiteral("BitBtn2"));
  sendButton_->setDefault(true);
  connect(sendButton_, &QPushButton::clicked, this, &TPartitionForm::BitBtn1Click);
  connect(cancelButton_, &QPushButton::clicked, this, &TPartitionForm::BitBtn2Click);

  auto* right = new QVBoxLayout;
  right->addWidget(pages_, 1);
  right->addWidget(buttons);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(box);
  layout->addLayout(right, 1);
  layout->setSizeConstraint(QLayout::SetMinimumSize);
}

QWidget* TPartitionForm::createPage(int type) {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("TabSheet%1").arg(type + 1));
  auto* layout = new QVBoxLayout(page);
  auto* caption = new QLabel(layoutText(TZoneLayoutModel::PageCaptions()[type]), page);
  QFont bold = caption->font();
  bold.setBold(true);
  caption->setFont(bold);
  layout->addWidget(caption);

  auto* unusable = new QLabel(tr("The panel size does not support this type of division"), page);
  unusable->setObjectName(QStringLiteral("Unusable%1").arg(type));
  unusable->setStyleSheet(QStringLiteral("color: red;"));
  unusable->setVisible(false);
  unusable_[type] = unusable;
  layout->addWidget(unusable);

  auto* editor = new QWidget(page);
  editors_[type] = editor;
  auto* editorLayout = new QVBoxLayout(editor);
  editorLayout->setContentsMargins(0, 0, 0, 0);
  if (model_.FieldCount(type) > 0) {
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    for (int f = 0; f < model_.FieldCount(type); ++f) {
      auto* spin = new QSpinBox(editor);
      spin->setObjectName(fieldName(type, f));
      // The one-value range only serves until showValues sets the real bounds from the model.
      spin->setRange(TZoneLayoutModel::kStep, TZoneLayoutModel::kStep);
      spin->setSingleStep(TZoneLayoutModel::kStep);
      // Without keyboard tracking, a typed number reaches fieldChanged only when editing ends, not
      // after every digit.
      spin->setKeyboardTracking(false);
      spin->setAccelerated(true);
      fields_[type][f] = spin;
      form->addRow(fieldCaption(type, f), spin);
      connect(spin, &QSpinBox::valueChanged, this,
              [this, type, f](int value) { fieldChanged(type, f, value); });
    }
    editorLayout->addLayout(form);
  }
  auto* drawing = new TZoneDrawing(model_, type);
  drawings_[type] = drawing;
  connect(drawing, &TZoneDrawing::splitterMoved, this, [this, type] { showValues(type); });
  auto* scroll = new QScrollArea(editor);
  scroll->setWidget(drawing);
  scroll->setWidgetResizable(false);
  scroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  scrolls_[type] = scroll;
  editorLayout->addWidget(scroll, 0, Qt::AlignLeft | Qt::AlignTop);
  layout->addWidget(editor);
  layout->addStretch(1);
  return page;
}

void TPartitionForm::LoadPanel(TZYRPanel& panel) {
  panel_ = &panel;
  model_.Load(panel);
  for (int t = 0; t < TZoneLayoutModel::kTemplates; ++t) {
    const bool usable = model_.IsUsable(t);
    unusable_[t]->setVisible(!usable);
    editors_[t]->setVisible(usable);
    drawings_[t]->UpdateSize();
    // Room for the whole drawing up to a limit; larger panels scroll.
    const int frame = 2 * scrolls_[t]->frameWidth();
    const bool scrolls = model_.Width() > kMaxViewWidth || model_.Height() > kMaxViewHeight;
    const int bar = scrolls ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    const QSize view(std::min(model_.Width(), kMaxViewWidth) + frame + bar,
                     std::min(model_.Height(), kMaxViewHeight) + frame + bar);
    // Equal minimum and maximum fix the view's size, so the layout cannot stretch or squeeze it.
    scrolls_[t]->setMinimumSize(view);
    scrolls_[t]->setMaximumSize(view);
    showValues(t);
  }
  templateBox_->setEnabled(true);
  const int type = model_.Selected();
  // setChecked does not emit idClicked, so the model's selection is shown without being set again.
  templateButtons_[type]->setChecked(true);
  pages_->setCurrentIndex(type);
  adjustSize();
}

void TPartitionForm::showValues(int type) {
  filling_ = true;
  for (int f = 0; f < model_.FieldCount(type); ++f) {
    QSpinBox* spin = fields_[type][f];
    // The range is set before the value, so a value outside the old range is not clamped to it.
    spin->setRange(model_.FieldMinimum(), model_.FieldMaximum(type, f));
    spin->setValue(model_.FieldValue(type, f));
  }
  filling_ = false;
  drawings_[type]->update();
}

void TPartitionForm::fieldChanged(int type, int field, int value) {
  if (filling_) return;
  // The whole template is shown again afterwards, so every field displays whatever the model kept.
  model_.SetField(type, field, value);
  showValues(type);
}

void TPartitionForm::RadioGroup1Click(int type) {
  model_.Select(type);
  pages_->setCurrentIndex(type);
}

void TPartitionForm::ApplyLayout() {
  if (panel_ == nullptr) return;
  // ApplyTo returns the template it actually wrote; the selection, button and page move to it
  // before the host sends the layout.
  const int type = model_.ApplyTo(*panel_);
  model_.Select(type);
  templateButtons_[type]->setChecked(true);
  pages_->setCurrentIndex(type);
  Host.SendZoneLayout(*panel_);
}

void TPartitionForm::ApplyLayout(TWindowHost& host, TZYRPanel& panel) {
  // The form lives only for this call and is destroyed on return without being shown.
  TPartitionForm form(host);
  form.LoadPanel(panel);
  form.ApplyLayout();
}

void TPartitionForm::BitBtn1Click() {
  ApplyLayout();
  accept();
}

void TPartitionForm::BitBtn2Click() { reject(); }
