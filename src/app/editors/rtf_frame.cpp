/*
 * Implements the rich-text page editor. The text control pastes only plain text, and each edit
 * passes a size check against the page's RTF limit. An accepted edit restarts a change timer whose
 * Commit writes the RTF into the page, re-renders it through the window's shared renderer and
 * refreshes the preview, node caption and free space. Loading fills the control without recording
 * edits, renders at once and shows the result, while detaching unbinds the renderer and disables
 * the controls. quiet_ separates the program's own changes from typed ones, and dirty_ gates
 * StorePage.
 */
#include "app/editors/rtf_frame.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

#include "app/preview_frame.h"
#include "app/property_frame.h"
#include "app/widget_prompts.h"
#include "app/window_host.h"
#include "model/bytes.h"
#include "model/page_bitmap.h"
#include "model/picture_items.h"
#include "model/program_file.h"
#include "render/font_setup.h"
#include "render/grid_preview.h"
#include "render/rtf_decode.h"
#include "render/rtf_io.h"

namespace {

const QString kGreeting = QStringLiteral("欢迎您！");
// Translated where it is shown: the translator is installed after static initialisation.
const char* const kRtfFilter = QT_TRANSLATE_NOOP("TRTFFrame", "Rich text (*.rtf)");

QString tooLongMessage() {
  return QObject::tr(
             "This page cannot hold more text: its rich text would take more than %1 bytes, "
             "the most a page can store. The last change was not made.")
      .arg(kMaxRtfDocumentSize);
}

}  // namespace

TRtfEdit::TRtfEdit(QWidget* parent) : QTextEdit(parent) {}

// Any data that carries text is accepted, whatever other formats it also holds.
bool TRtfEdit::canInsertFromMimeData(const QMimeData* source) const {
  return source != nullptr && source->hasText();
}

void TRtfEdit::insertFromMimeData(const QMimeData* source) {
  // Only the text: the page's formatting at the caret applies, never the source's.
  if (source != nullptr && source->hasText()) textCursor().insertText(source->text());
}

void TRtfEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  const bool selected = textCursor().hasSelection();
  // Each action is enabled from the live state: undo and redo from the document's stacks, and cut
  // and paste only while the control is writable.
  QAction* undo =
      menu.addAction(QCoreApplication::translate("TRtfEdit", "撤销"), this, &QTextEdit::undo);
  undo->setEnabled(document()->isUndoAvailable());
  QAction* redo =
      menu.addAction(QCoreApplication::translate("TRtfEdit", "重做"), this, &QTextEdit::redo);
  redo->setEnabled(document()->isRedoAvailable());
  menu.addSeparator();
  menu.addAction(QCoreApplication::translate("TRtfEdit", "剪切"), this, &QTextEdit::cut)
      ->setEnabled(selected && !isReadOnly());
  menu.addAction(QCoreApplication::translate("TRtfEdit", "复制"), this, &QTextEdit::copy)
      ->setEnabled(selected);
  // Paste is enabled for any non-empty clipboard, whether or not it holds text.
  const QMimeData* clip = QApplication::clipboard()->mimeData();
  menu.addAction(QCoreApplication::translate("TRtfEdit", "粘贴"), this, &QTextEdit::paste)
      ->setEnabled(clip != nullptr && !clip->formats().isEmpty() && !isReadOnly());
  menu.addSeparator();
  menu.addAction(QCoreApplication::translate("TRtfEdit", "全选"), this, &QTextEdit::selectAll);
  menu.exec(event->globalPos());
}

TRTFFrame::TRTFFrame(TWindowHost& host) : TItemEditor(host, QStringLiteral("RTFFrame")) {
  InstallFontSubstitutions();
  edit_ = new TRtfEdit(this);
  edit_->setObjectName(QStringLiteral("RichEdit"));
  edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Rich pastes are refused at the widget too; TRtfEdit inserts only plain text.
  edit_->setAcceptRichText(false);
  QPalette pal = edit_->palette();
  pal.setColor(QPalette::Base, Qt::black);
  pal.setColor(QPalette::Text, Qt::red);
  edit_->setPalette(pal);
  // Sets the font and red foreground that new text starts with before any page is attached.
  setDefaultFormat();

  splite_ = new QComboBox(this);
  splite_->setObjectName(QStringLiteral("SpliteBox"));
  splite_->addItems({tr("Horizontal   "), tr("Vertical")});
  font_ = new QPushButton(tr("Font"), this);
  font_->setObjectName(QStringLiteral("FontButton"));
  load_ = new QPushButton(tr("Load"), this);
  load_->setObjectName(QStringLiteral("LoadButton"));
  save_ = new QPushButton(tr("Save"), this);
  save_->setObjectName(QStringLiteral("SaveButton"));

  auto* tools = new QHBoxLayout;
  tools->addWidget(font_);
  tools->addWidget(new QLabel(tr("Splite:"), this));
  tools->addWidget(splite_);
  frame_ = new QLabel(this);
  frame_->setObjectName(QStringLiteral("FrameLabel"));
  tools->addWidget(frame_, 1, Qt::AlignCenter);
  tools->addWidget(load_);
  tools->addWidget(save_);
  cutNote_ = new QLabel(this);
  cutNote_->setObjectName(QStringLiteral("CutNote"));
  cutNote_->setWordWrap(true);
  cutNote_->hide();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(property_);
  layout->addLayout(tools);
  layout->addWidget(cutNote_);
  layout->addWidget(edit_, 1);
  addButtons(layout);

  // richEditChange restarts this timer on every accepted change, so Commit runs only once typing
  // pauses.
  timer_ = MakeChangeTimer(this, kChangeDelayMs);
  connect(timer_, &QTimer::timeout, this, &TRTFFrame::Commit);
  // contentsChange fires before textChanged, so richEditChange sees the position and counts of the
  // change it is handling.
  connect(edit_->document(), &QTextDocument::contentsChange, this, &TRTFFrame::contentsChanged);
  connect(edit_, &QTextEdit::textChanged, this, &TRTFFrame::richEditChange);
  connect(splite_, &QComboBox::currentIndexChanged, this, &TRTFFrame::spliteChange);
  connect(font_, &QPushButton::clicked, this, &TRTFFrame::FontButtonClick);
  connect(load_, &QPushButton::clicked, this, &TRTFFrame::LoadButtonClick);
  connect(save_, &QPushButton::clicked, this, &TRTFFrame::SaveButtonClick);
  connect(property_->ColourBox(), &QComboBox::currentIndexChanged, this, &TRTFFrame::colourChange);

  // The default chooser leaves colour as it was passed in; only the font comes back from the
  // dialog.
  ChooseFont = [this](QFont& font, QColor& colour) {
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(
        &ok, font, this, QString(),
        QFontDialog::ScalableFonts | QFontDialog::ProportionalFonts | QFontDialog::MonospacedFonts);
    if (ok) font = chosen;
    (void)colour;
    return ok;
  };
  // The editor starts detached: empty text, no page, controls disabled.
  DetachPage();
}

void TRTFFrame::setDefaultFormat() {
  QFont font(QStringLiteral("宋体"));
  // A pixel size keeps the default height independent of screen resolution.
  font.setPixelSize(kDefaultPixelHeight);
  edit_->document()->setDefaultFont(font);
  QTextCharFormat format;
  format.setFont(font);
  format.setForeground(QColor(Qt::red));
  edit_->setCurrentCharFormat(format);
}

void TRTFFrame::fillControl(const QByteArray& rtf) {
  // quiet_ stays set across the whole refill, so neither the clears nor the insertion count as the
  // operator's edits.
  quiet_ = true;
  edit_->clear();
  setDefaultFormat();
  // Both empty RTF and RTF that ReadRtf rejects end as the greeting alone in the default format;
  // the second clear drops whatever a failed read left.
  if (rtf.isEmpty() || !ReadRtf(rtf, *edit_->document())) {
    edit_->clear();
    setDefaultFormat();
    edit_->insertPlainText(kGreeting);
  }
  // Undo cannot go back past the loaded page.
  edit_->document()->clearUndoRedoStacks();
  edit_->moveCursor(QTextCursor::Start);
  // lastGood_ becomes the baseline the size check measures growth against, even when the loaded
  // RTF is already over the limit.
  lastGood_ = WriteRtf(*edit_->document());
  quiet_ = false;
}

void TRTFFrame::LoadPage(TZYRSendMsg* page, TZYRPanel* panel) {
  auto* rtf = dynamic_cast<TZYRRtf*>(page);
  if (!rtf || !panel) return;
  // When the operator switches straight to another page with a change pending, that change is
  // stored into the old page first. Stopping the timer afterwards keeps it from firing into the
  // new one.
  if (item_ && item_ != rtf && timer_->isActive()) Commit();
  timer_->stop();
  attachShared(page, panel);
  showAutomaticColour(rtf->Props.Colour());
  fillControl(rtf->Document);
  {
    const QSignalBlocker block(splite_);
    splite_->setCurrentIndex(rtf->Direction == 1 ? 1 : 0);
  }
  // Until this line item_ still holds the previous page or null, which property_->Item() no longer
  // matches, so colourChange ignores attachShared filling the colour box.
  item_ = rtf;
  // Loading is no edit: StorePage does nothing until the operator changes something.
  dirty_ = false;
  for (QWidget* w :
       {static_cast<QWidget*>(edit_), static_cast<QWidget*>(splite_), static_cast<QWidget*>(font_),
        static_cast<QWidget*>(load_), static_cast<QWidget*>(save_)})
    w->setEnabled(true);
  zone_ = ZoneOfItem(panel, *page);
  frame_->setText(SignFrameText(*panel, zone_));
  // The render may shrink the font to fit the zone; renderAndShow marks that as quiet, so it
  // starts no timer.
  renderAndShow();
  edit_->document()->clearUndoRedoStacks();  // fitting on loading is no edit of the operator's
  Host.Preview().ShowPage(&shown_, item_, panel_);
}

void TRTFFrame::renderAndShow() {
  if (!item_ || !panel_) return;
  // Other users of the one renderer (the send flows) bind it to their own text meanwhile.
  TRTFDecodeUnit& renderer = Host.Renderer();
  // The document, zone corners and page are bound on every call, because the shared renderer may
  // have been bound elsewhere since the last render.
  renderer.Bind(edit_->document(), &panel_->HWParam, zone_.Left, zone_.Top, zone_.Right,
                zone_.Bottom, item_);
  quiet_ = true;  // fitting the font changes the text's size
  // A smaller font is part of the change that made it necessary: one undo step takes back
  // both, instead of undoing a size the next render would only set again.
  QTextCursor join(edit_->document());
  join.joinPreviousEditBlock();
  renderer.Render();
  join.endEditBlock();
  quiet_ = false;
  shown_ = LitAsEncoded(*renderer.GetBitmap(), panel_->HWParam.ColourMode());
  showCutMarks(renderer.LastCutBlocks());
}

void TRTFFrame::showCutMarks(const std::vector<int>& blocks) {
  // Kept for CutBlocks; an empty list clears both the marks and the note.
  cutBlocks_ = blocks;
  QList<QTextEdit::ExtraSelection> marks;
  for (int number : blocks) {
    const QTextBlock block = edit_->document()->findBlockByNumber(number);
    // Block numbers past the end of the document are skipped.
    if (!block.isValid()) continue;
    QTextEdit::ExtraSelection mark;
    mark.cursor = QTextCursor(block);
    mark.format.setBackground(QColor(0x55, 0x55, 0x55));
    // Full width makes the grey band span the whole line, not only its text.
    mark.format.setProperty(QTextFormat::FullWidthSelection, true);
    marks << mark;
  }
  edit_->setExtraSelections(marks);
  if (cutBlocks_.empty()) {
    cutNote_->hide();
    cutNote_->clear();
    return;
  }
  cutNote_->setText(
      tr("The sign shows one line %1 LEDs high: it cuts off the top or bottom of the marked "
         "lines. Make it one line, or choose Vertical to show the lines one after another.")
          .arg(zone_.Bottom - zone_.Top));
  cutNote_->show();
}

void TRTFFrame::StorePage() {
  // Commit sets dirty_ first, so its call always gets past this check when a page is attached.
  if (!item_ || !dirty_) return;
  timer_->stop();
  item_->ResetContent();
  // What is stored is what passed the size check; rendering it again gives the same screens.
  item_->Document = WriteRtf(*edit_->document());
  renderAndShow();
  // The page is named from its first paragraph's plain text.
  item_->SetNameFromText(edit_->document()->firstBlock().text());
  dirty_ = false;
}

void TRTFFrame::Commit() {
  // The timer is stopped first, so a pending timeout does not run Commit again after a direct call
  // from the colour or font handlers.
  timer_->stop();
  if (!item_) return;
  dirty_ = true;
  StorePage();
  afterRender();
  Host.ShowFreeSpace();
}

void TRTFFrame::afterRender() {
  if (Host.Preview().Item() == item_) Host.Preview().RefreshPages();
  item_->SetNameFromText(edit_->document()->firstBlock().text());
  Host.RefreshNodeCaption();
}

void TRTFFrame::DetachPage() {
  timer_->stop();
  // The renderer is unbound only when a page was attached.
  if (item_) Host.Renderer().Unbind();
  // false: the panel preview is not cleared, even if it shows this page.
  detach(false);
  frame_->clear();
  showCutMarks({});
  dirty_ = false;
  // The clear runs under quiet_, and item_ is already null, so richEditChange ignores it.
  quiet_ = true;
  edit_->clear();
  edit_->document()->clearUndoRedoStacks();
  quiet_ = false;
  for (QWidget* w :
       {static_cast<QWidget*>(edit_), static_cast<QWidget*>(splite_), static_cast<QWidget*>(font_),
        static_cast<QWidget*>(load_), static_cast<QWidget*>(save_)})
    w->setEnabled(false);
}

void TRTFFrame::contentsChanged(int position, int removed, int added) {
  // Records only the latest change; richEditChange reads these values when the matching
  // textChanged follows.
  changePos_ = position;
  changeRemoved_ = removed;
  changeAdded_ = added;
}

void TRTFFrame::richEditChange() {
  if (quiet_ || !item_) return;
  const QByteArray rtf = WriteRtf(*edit_->document());
  // Only growth is refused: a text that is too large already (from elsewhere) can still shrink.
  if (rtf.size() > kMaxRtfDocumentSize && rtf.size() > lastGood_.size()) {
    quiet_ = true;
    // An insertion with nothing removed is taken back exactly by deleting the added range: pasting
    // 40 characters at position 10 removes positions 10 to 50.
    if (changeRemoved_ == 0 && changeAdded_ > 0) {
      // Typed or pasted: take exactly the new characters out again.
      QTextCursor cursor(edit_->document());
      cursor.setPosition(changePos_);
      cursor.setPosition(changePos_ + changeAdded_, QTextCursor::KeepAnchor);
      cursor.removeSelectedText();
      edit_->setTextCursor(cursor);
    }
    // If the text is still over both the limit and the last accepted size (a replacement, a format
    // change, or a trim that did not reach far enough), the whole text is restored from lastGood_.
    if (WriteRtf(*edit_->document()).size() > std::max(kMaxRtfDocumentSize, lastGood_.size())) {
      const int caret = edit_->textCursor().position();
      edit_->clear();
      ReadRtf(lastGood_, *edit_->document());
      QTextCursor cursor(edit_->document());
      // characterCount() counts the final paragraph separator, so count minus one is the last
      // valid caret position, and a caret beyond the restored text is clamped there.
      cursor.setPosition(std::min(caret, edit_->document()->characterCount() - 1));
      edit_->setTextCursor(cursor);
    }
    quiet_ = false;
    // The warning comes after the rollback; lastGood_, dirty_ and the timer stay as they were.
    AppPrompts().ShowWarning(tooLongMessage(), QStringLiteral("Lumivox"));
    return;
  }
  // This RTF becomes the new baseline, and restarting the timer delays Commit until kChangeDelayMs
  // after the last accepted change.
  lastGood_ = rtf;
  dirty_ = true;
  timer_->start();
}

void TRTFFrame::spliteChange(int index) {
  if (!item_ || index < 0) return;
  // The direction is stored straight into the page and rendered at once, without the change timer.
  item_->Direction = static_cast<uint8_t>(index);
  renderAndShow();
  afterRender();
}

void TRTFFrame::colourChange() {
  // Only the operator's choices: attaching and detaching fill the box as well.
  if (!item_ || property_->Item() != item_) return;
  const int code = item_->Props.Colour();
  QTextCursor cursor = edit_->textCursor();
  // With nothing selected, the whole text is recoloured.
  if (!cursor.hasSelection()) cursor.select(QTextCursor::Document);
  QTextCharFormat format;
  // Codes of 8 and above use table entry 1.
  format.setForeground(QColor::fromRgb(ColourTable[code < 8 ? code : 1]));
  cursor.mergeCharFormat(format);
  // The palette colour for text without its own colour follows the page as well, and Commit then
  // stores at once.
  showAutomaticColour(item_->Props.Colour());
  Commit();
}

void TRTFFrame::showAutomaticColour(uint8_t pageColour) {
  // Text without a colour of its own shows here as the sign will show it.
  QPalette pal = edit_->palette();
  pal.setColor(QPalette::Text, AutomaticTextColour(pageColour));
  edit_->setPalette(pal);
}

void TRTFFrame::FontButtonClick() {
  if (!item_) return;
  QTextCursor cursor = edit_->textCursor();
  // The selection is made visible so the operator sees what the dialog will change.
  if (!cursor.hasSelection()) {
    cursor.select(QTextCursor::Document);
    edit_->setTextCursor(cursor);
  }
  QFont font = cursor.charFormat().font();
  QColor colour = cursor.charFormat().foreground().color();
  // A cancelled dialog, or no chooser set at all, leaves the text untouched.
  if (!ChooseFont || !ChooseFont(font, colour)) return;
  QTextCharFormat face;
  // Only the face, weight and style go onto the selection; the size is set separately below
  // because it applies to the whole page.
  face.setFontFamilies({font.family()});
  face.setFontWeight(font.weight());
  face.setFontItalic(font.italic());
  face.setFontUnderline(font.underline());
  face.setFontStrikeOut(font.strikeOut());
  cursor.mergeCharFormat(face);
  // One size for the whole page: the renderer fits a single size to the zone.
  QTextCursor all(edit_->document());
  all.select(QTextCursor::Document);
  QTextCharFormat size;
  // A font given in pixels has no point size (pointSizeF() returns -1), so it is converted at 96
  // per inch: 16 px becomes 12 pt.
  if (font.pointSizeF() > 0)
    size.setFontPointSize(font.pointSizeF());
  else
    size.setFontPointSize(font.pixelSize() * 72.0 / 96.0);
  all.mergeCharFormat(size);
  Commit();
  // The selection is dropped only after the change is committed.
  cursor.clearSelection();
  edit_->setTextCursor(cursor);
}

void TRTFFrame::LoadButtonClick() {
  if (!item_) return;
  const QString path = AppPrompts().ChooseOpenFile(tr(kRtfFilter));
  if (path.isEmpty()) return;
  QByteArray rtf;
  if (!readChosenFile(path, kRtfMaxInput, rtf)) return;
  // The file is parsed into a scratch document first, so a bad or oversized file leaves both the
  // page and the control as they were.
  QTextDocument probe;
  if (!ReadRtf(rtf, probe)) {
    AppPrompts().ShowWarning(tr("%1 is not a rich-text (RTF) file.").arg(path),
                             QStringLiteral("Lumivox"));
    return;
  }
  // The size is measured as the rewritten RTF, the form the page stores, not as the file's own
  // size.
  if (WriteRtf(probe).size() > kMaxRtfDocumentSize) {
    AppPrompts().ShowWarning(tooLongMessage(), QStringLiteral("Lumivox"));
    return;
  }
  item_->ResetContent();
  // fillControl also resets lastGood_ to the loaded text, so later edits are checked against it.
  fillControl(rtf);
  // Setting dirty_ makes StorePage write, render and name the loaded text.
  dirty_ = true;
  StorePage();
  afterRender();
  Host.ShowFreeSpace();
  // The warning comes after storing, so the page keeps the loaded text even when nothing lights.
  if (PagesLightNothing(*item_)) {
    AppPrompts().ShowWarning(
        QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), LightsNothingWarning()),
        QStringLiteral("Lumivox"));
  }
}

void TRTFFrame::SaveButtonClick() {
  if (!item_) return;
  // A pending change is stored first, so the file matches the control rather than the page's last
  // commit.
  StorePage();
  QString path = AppPrompts().ChooseSaveFile(tr(kRtfFilter));
  if (path.isEmpty()) return;
  // The suffix check ignores case: report.RTF is kept as it is, while notes.txt becomes
  // notes.txt.rtf.
  if (QFileInfo(path).suffix().toLower() != QLatin1String("rtf")) path += QStringLiteral(".rtf");
  writeChosenFile(path, item_->Document);
}
