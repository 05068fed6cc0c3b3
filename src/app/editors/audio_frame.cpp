/*
 * Edits an audio page through a rich-text toolbar, six setting boxes and a length label. LoadPage
 * attaches the page and sets its zone and stored source. It then binds the toolbar, whose render
 * callback rendered() writes plain text, source and pages back to the page and redraws the preview
 * as the card draws it. The six boxes write straight into the page's setting bytes, but not while
 * loading_ is set, which LoadPage does while filling them. DetachPage unbinds the toolbar before
 * detaching the page, then disables the toolbar and the six boxes.
 */
#include "app/editors/audio_frame.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/editors/edit_tool_frame.h"
#include "app/preview_frame.h"
#include "app/property_frame.h"
#include "app/widget_prompts.h"
#include "app/window_host.h"
#include "model/public_items.h"
#include "render/grid_preview.h"

QString TAudioFrame::ToolbarSize(int fontIndex) {
  static const char* const kSizes[] = {"12", "18", "24", "36", "48"};
  // The index is clamped so any byte maps to an entry: 2 gives "24", 7 gives "48", -1 gives "12".
  return QString::fromLatin1(kSizes[std::clamp(fontIndex, 0, 4)]);
}

TAudioFrame::TAudioFrame(TWindowHost& host) : TItemEditor(host, QStringLiteral("AudioFrame")) {
  tool_ = new TEditToolFrame(this);
  QStringList numbers;
  for (int i = 0; i <= 9; ++i) numbers << QString::number(i);
  // Warning entries are "No" then Message01 to Message20, 21 in all, so a box index is the byte
  // value itself.
  QStringList warnings{QStringLiteral("No")};
  for (int i = 1; i <= 20; ++i)
    warnings << QStringLiteral("Message%1").arg(i, 2, 10, QLatin1Char('0'));
  // The six lists follow the order of settingByte's fields, so box i shows and writes field i.
  const struct {
    const char* caption;
    QStringList entries;
  } lists[] = {
      {QT_TR_NOOP("Speakers："),
       {QStringLiteral("Mary"), QStringLiteral("Tony"), QStringLiteral("Jim"),
        QStringLiteral("Luxi"), QStringLiteral("duck"), QStringLiteral("Baby")}},
      {QT_TR_NOOP("Speed："), numbers},
      {QT_TR_NOOP("Tone："), numbers},
      {QT_TR_NOOP("Volume："), numbers},
      {QT_TR_NOOP("Warn："), warnings},
      {QT_TR_NOOP("Font："),
       {QStringLiteral("16"), QStringLiteral("24"), QStringLiteral("32"), QStringLiteral("48"),
        QStringLiteral("64")}},
  };
  auto* grid = new QGridLayout;
  for (int i = 0; i < 6; ++i) {
    settings_[i] = new QComboBox(this);
    settings_[i]->setObjectName(QStringLiteral("AudioSetting%1").arg(i));
    settings_[i]->addItems(lists[i].entries);
    // Three label/box pairs per row: setting 4 goes to row 1, its label in column 2 and its box in
    // column 3.
    grid->addWidget(new QLabel(tr(lists[i].caption), this), i / 3, (i % 3) * 2);
    grid->addWidget(settings_[i], i / 3, (i % 3) * 2 + 1);
    connect(settings_[i], &QComboBox::currentIndexChanged, this,
            [this, i](int index) { settingChanged(i, index); });
  }
  length_ = new QLabel(QStringLiteral("0/%1").arg(kTextCapacity), this);
  length_->setObjectName(QStringLiteral("LengthLabel"));
  // Row 1, column 6 sits just after the last pair, which ends in column 5.
  grid->addWidget(length_, 1, 6);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(property_);
  layout->addLayout(grid);
  layout->addWidget(tool_, 1);
  addButtons(layout);
  connect(property_->ColourBox(), &QComboBox::currentIndexChanged, this,
          &TAudioFrame::colourChanged);
  // Starts with nothing attached and the controls disabled until a page is loaded.
  DetachPage();
}

// Null without a page; index must be 0 to 5, as it is not checked here.
uint8_t* TAudioFrame::settingByte(int index) const {
  if (!item_) return nullptr;
  uint8_t* fields[] = {&item_->Voice,  &item_->VoiceSpeed,   &item_->Tone,
                       &item_->Volume, &item_->WarningSound, &item_->FontSize};
  return fields[index];
}

void TAudioFrame::LoadPage(TZYRSendMsg* page, TZYRPanel* panel) {
  auto* audio = dynamic_cast<TZYRAudio*>(page);
  if (!audio || !panel) return;
  audio->SplitDirection = 1;
  attach(audio, panel);
  // zone_ and stored_ must be set before BindDocument, which renders at once and calls rendered(),
  // which uses both.
  zone_ = ZoneOfItem(panel, *page);
  stored_ = audio->SourceData;
  audio->AttachToZone(Kinds::Audio, panel, zone_.Left, zone_.Top, zone_.Right, zone_.Bottom);
  // With AudioLayout set, the toolbar's renders wrap lines at the zone.
  panel->AudioLayout = 1;
  tool_->setEnabled(true);
  tool_->BindDocument(
      panel, stored_,
      [this](const QImage& bitmap, const QByteArray& plain, const QByteArray& rvf) {
        rendered(bitmap, plain, rvf);
      },
      zone_);
  loading_ = true;
  for (int i = 0; i < 6; ++i) {
    settings_[i]->setEnabled(true);
    // A byte beyond the list shows the last entry (voice 9 among 6 names shows index 5), and
    // loading_ keeps that index from being written back.
    settings_[i]->setCurrentIndex(std::min<int>(*settingByte(i), settings_[i]->count() - 1));
  }
  loading_ = false;
  {
    const QSignalBlocker block(tool_);
    // Only the box's text changes here: the toolbar applies a size to the text only when the
    // operator picks or finishes typing one.
    tool_->SizeBox()->setCurrentText(ToolbarSize(audio->FontSize));
  }
  shown_ = DrawItemPreview(*audio, zone_);
  Host.Preview().ShowPage(&shown_, page, panel);
}

void TAudioFrame::redrawPreview() {
  if (!item_ || !panel_) return;
  shown_ = DrawItemPreview(*item_, zone_);
  // The panel preview is refreshed only while it shows this page.
  if (Host.Preview().Item() == item_) Host.Preview().RefreshPages();
}

void TAudioFrame::rendered(const QImage& bitmap, const QByteArray& plain,
                           const QByteArray& source) {
  if (!item_) return;
  item_->RawData = plain;
  // A new source is stored only after an operator edit since binding; the render BindDocument runs
  // itself leaves stored_ as it was loaded.
  if (tool_->Edited()) storeEditedSource(source, stored_, tooLargeTold_);
  item_->ClearPages();
  // SourceData is written back on every render, so an unedited page keeps the bytes it had.
  item_->SourceData = stored_;
  item_->SplitIntoPages(bitmap);
  // Counts bytes of plain text, e.g. "37/512"; a longer text is still shown as its count.
  length_->setText(QStringLiteral("%1/%2").arg(plain.size()).arg(kTextCapacity));
  redrawPreview();
  Host.RefreshNodeCaption();
  Host.ShowFreeSpace();
}

void TAudioFrame::settingChanged(int setting, int index) {
  // index is -1 when a box is emptied.
  if (loading_ || !item_ || index < 0) return;
  *settingByte(setting) = static_cast<uint8_t>(index);
  // The font setting also sets the toolbar size: index 3 merges 36 points into the selection or
  // the caret format.
  if (setting == 5) tool_->ApplyFontSize(ToolbarSize(index));
}

void TAudioFrame::colourChanged() {
  // Only the operator's choices: attaching and detaching fill the box as well.
  if (!item_ || property_->Item() != item_) return;
  // Colour codes 1-3 (red, green, yellow) are the toolbar's three colours.
  const int code = item_->Props.Colour();
  if (code >= 1 && code <= 3) tool_->ApplyColour(code - 1);
  // The card draws the text in the page's colour whatever the toolbar's colours are.
  redrawPreview();
}

void TAudioFrame::DetachPage() {
  // Unbinding first stops the render timer and drops the callback, so clearing the editor never
  // calls rendered() for a page being detached.
  tool_->Unbind();
  detach(true);
  stored_.clear();
  shown_ = QImage();
  tool_->setEnabled(false);
  for (QComboBox* box : settings_) box->setEnabled(false);
  length_->setText(QStringLiteral("0/%1").arg(kTextCapacity));
}
