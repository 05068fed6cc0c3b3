/*
 * Hosts a rich-text editor with its toolbar and menus and turns the document into what a page
 * stores. BindDocument loads a stored source and renders it once before changes count; after that
 * each change marks the document edited and restarts a single-shot timer whose timeout renders
 * through ::RenderDocument and passes bitmap, plain text and source to the owner's callback.
 * Toolbar controls apply formats only when the operator uses them, while caret moves fill them
 * back. Sheet actions work on the table at the caret, and Unbind stops rendering and empties the
 * editor.
 */
#include "app/editors/edit_tool_frame.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextTable>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/widget_prompts.h"
#include "render/file_import.h"
#include "render/font_setup.h"
#include "render/table_ops.h"

namespace {
// Translated where it is shown: the translator is installed after static initialisation.
const char* const kError = QT_TRANSLATE_NOOP("TEditToolFrame", "Error");
}  // namespace

// Sixteen point sizes offered in the size box; any other positive size can be typed.
QStringList TEditToolFrame::SizeNames() {
  return {QStringLiteral("8"),  QStringLiteral("9"),  QStringLiteral("10"), QStringLiteral("11"),
          QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("18"),
          QStringLiteral("20"), QStringLiteral("22"), QStringLiteral("24"), QStringLiteral("26"),
          QStringLiteral("28"), QStringLiteral("36"), QStringLiteral("48"), QStringLiteral("72")};
}

// 0 red, 1 green, 2 yellow, the colour box's order; any other index gives red.
QColor TEditToolFrame::ListColour(int index) {
  switch (index) {
    case 1:
      return QColor(0, 255, 0);
    case 2:
      return QColor(255, 255, 0);
    default:
      return QColor(255, 0, 0);
  }
}

TEditToolFrame::TEditToolFrame(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("EditToolFrame"));
  InstallFontSubstitutions();
  editor_ = new QTextEdit(this);
  editor_->setObjectName(QStringLiteral("RichViewEdit"));
  // Pasted or dropped content comes in as plain text.
  editor_->setAcceptRichText(false);
  QPalette pal = editor_->palette();
  pal.setColor(QPalette::Base, Qt::black);
  pal.setColor(QPalette::Text, Qt::red);
  editor_->setPalette(pal);
  // Set again in BindDocument after each load.
  editor_->document()->setDocumentMargin(1);
  editor_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(editor_, &QWidget::customContextMenuRequested, this, &TEditToolFrame::showEditMenu);

  timer_ = new QTimer(this);
  // Each change restarts this single-shot timer, so one render runs kRenderDelayMs after the last
  // change.
  timer_->setSingleShot(true);
  timer_->setInterval(kRenderDelayMs);
  connect(timer_, &QTimer::timeout, this, [this] { RenderDocument(); });

  buildToolbar();
  buildMenus();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QHBoxLayout;
  bar->setSpacing(2);
  for (QWidget* w :
       std::initializer_list<QWidget*>{fontBox_, sizeBox_, colourBox_, bold_, italic_, underline_})
    bar->addWidget(w);
  for (QToolButton* b : alignButtons_) bar->addWidget(b);
  // Indent and menu buttons are not kept as members; they are found by the object names
  // buildToolbar and buildMenus gave them.
  for (QWidget* w : findChildren<QToolButton*>(QStringLiteral("IndentButton"))) bar->addWidget(w);
  for (QWidget* w : findChildren<QToolButton*>(QStringLiteral("MenuButton"))) bar->addWidget(w);
  bar->addStretch(1);
  layout->addLayout(bar);
  layout->addWidget(editor_, 1);

  connect(editor_->document(), &QTextDocument::contentsChanged, this,
          &TEditToolFrame::documentChanged);
  connect(editor_, &QTextEdit::currentCharFormatChanged, this, &TEditToolFrame::syncCharFormat);
  connect(editor_, &QTextEdit::cursorPositionChanged, this, &TEditToolFrame::syncAlignment);

  // The starting style: the font list's entry, size 12, red.
  fontName_ = fontBox_->currentFont().family();
  QTextCharFormat start;
  start.setFontFamilies({QStringLiteral("Arial")});
  start.setFontPointSize(12);
  start.setForeground(ListColour(0));
  // The caret format decides what the first typed text gets; syncCharFormat then fills the
  // controls from it: size 12, bold, italic and underline off.
  editor_->setCurrentCharFormat(start);
  syncCharFormat(start);

  // Default prompt: the dialog starts from the caller's table, which is overwritten only on Enter;
  // false leaves it unchanged and nothing is inserted.
  AskNewTable = [this](TNewTable& table) {
    TCreateTableDlg dialog(this);
    dialog.SetChoice(table);
    if (dialog.exec() != QDialog::Accepted) return false;
    table = dialog.Choice();
    return true;
  };
  // Default prompt: an empty string on cancel, which SplitCell turns into a count of 0.
  AskText = [this](const QString& title, const QString& prompt, const QString& value) {
    bool ok = false;
    const QString text = QInputDialog::getText(this, title, prompt, QLineEdit::Normal, value, &ok);
    return ok ? text : QString();
  };
}

void TEditToolFrame::buildToolbar() {
  fontBox_ = new QFontComboBox(this);
  fontBox_->setObjectName(QStringLiteral("FontBox"));
  sizeBox_ = new QComboBox(this);
  sizeBox_->setObjectName(QStringLiteral("SizeBox"));
  // Sizes can be typed; NoInsert keeps typed sizes out of the list.
  sizeBox_->setEditable(true);
  sizeBox_->setInsertPolicy(QComboBox::NoInsert);
  sizeBox_->addItems(SizeNames());
  sizeBox_->setCurrentText(QStringLiteral("12"));
  colourBox_ = new QComboBox(this);
  colourBox_->setObjectName(QStringLiteral("ColourBox"));
  colourBox_->addItems({tr("红色"), tr("绿色"), tr("黄色")});

  // Two toolbars live in one window (table and audio): each takes its keys only while it
  // has the focus.
  auto action = [this](const QString& text, const QString& icon, QKeySequence::StandardKey key) {
    auto* a = new QAction(QIcon::fromTheme(icon), text, this);
    a->setCheckable(true);
    // Only actions with a standard key are added to the widget, where the shortcut works within
    // this frame and its children.
    if (key != QKeySequence::UnknownKey) {
      a->setShortcut(key);
      a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
      addAction(a);
    }
    return a;
  };
  auto button = [this](const QString& name, QAction* a) {
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    b->setDefaultAction(a);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    return b;
  };
  boldAction_ = action(QStringLiteral("B"), QStringLiteral("format-text-bold"), QKeySequence::Bold);
  italicAction_ =
      action(QStringLiteral("I"), QStringLiteral("format-text-italic"), QKeySequence::Italic);
  underlineAction_ =
      action(QStringLiteral("U"), QStringLiteral("format-text-underline"), QKeySequence::Underline);
  bold_ = button(QStringLiteral("BoldButton"), boldAction_);
  italic_ = button(QStringLiteral("ItalicButton"), italicAction_);
  underline_ = button(QStringLiteral("UnderlineButton"), underlineAction_);
  align_ = new QActionGroup(this);
  // Exclusive, so exactly one alignment shows checked.
  align_->setExclusive(true);
  // AlignAbsolute keeps Left and Right from swapping in a right-to-left layout.
  const struct {
    const char* text;
    Qt::Alignment alignment;
  } aligns[] = {{QT_TR_NOOP("Left"), Qt::AlignLeft | Qt::AlignAbsolute},
                {QT_TR_NOOP("Center"), Qt::AlignHCenter},
                {QT_TR_NOOP("Right"), Qt::AlignRight | Qt::AlignAbsolute},
                {QT_TR_NOOP("Justify"), Qt::AlignJustify}};
  for (int i = 0; i < 4; ++i) {
    QAction* a = action(tr(aligns[i].text), QString(), QKeySequence::UnknownKey);
    // The alignment flags ride in the action's data and are read back when the group is triggered.
    a->setData(static_cast<int>(aligns[i].alignment));
    align_->addAction(a);
    alignButtons_[i] = button(QStringLiteral("AlignButton%1").arg(i), a);
  }
  // Two buttons, shifting the margin left and right by kIndentStep through Indent.
  for (int delta : {-kIndentStep, kIndentStep}) {
    auto* b = new QToolButton(this);
    b->setObjectName(QStringLiteral("IndentButton"));
    b->setText(delta < 0 ? QStringLiteral("<<") : QStringLiteral(">>"));
    b->setAutoRaise(true);
    connect(b, &QToolButton::clicked, this, [this, delta] { Indent(delta); });
  }

  // Only what the operator does applies a style: the caret moving fills the controls without
  // triggering them.
  connect(fontBox_, &QComboBox::activated, this, [this] {
    // The chosen family is remembered in fontName_ as well as merged into the text.
    fontName_ = fontBox_->currentFont().family();
    QTextCharFormat f;
    f.setFontFamilies({fontName_});
    mergeFormat(f);
  });
  connect(sizeBox_, &QComboBox::activated, this,
          [this](int index) { ApplyFontSize(sizeBox_->itemText(index)); });
  // Typed sizes apply when editing finishes; picked ones apply on activation.
  connect(sizeBox_->lineEdit(), &QLineEdit::editingFinished, this,
          [this] { ApplyFontSize(sizeBox_->currentText()); });
  connect(colourBox_, &QComboBox::activated, this, &TEditToolFrame::ApplyColour);
  connect(boldAction_, &QAction::triggered, this, [this](bool on) {
    QTextCharFormat f;
    // Unchecking sets normal weight rather than removing the weight property.
    f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    mergeFormat(f);
  });
  connect(italicAction_, &QAction::triggered, this, [this](bool on) {
    QTextCharFormat f;
    f.setFontItalic(on);
    mergeFormat(f);
  });
  connect(underlineAction_, &QAction::triggered, this, [this](bool on) {
    QTextCharFormat f;
    f.setFontUnderline(on);
    mergeFormat(f);
  });
  connect(align_, &QActionGroup::triggered, this,
          [this](QAction* a) { editor_->setAlignment(Qt::Alignment(a->data().toInt())); });
}

void TEditToolFrame::buildMenus() {
  insertMenu_ = new QMenu(tr("Insert"), this);
  // The argument becomes a TImportKind by cast in InsertFile, so these four entries follow that
  // enum's order.
  insertMenu_->addAction(tr("RVF 文件"), this, [this] { InsertFile(0); });
  insertMenu_->addAction(tr("文本 文件"), this, [this] { InsertFile(1); });
  insertMenu_->addAction(tr("RTF  文件"), this, [this] { InsertFile(2); });
  insertMenu_->addAction(tr("图片"), this, [this] { InsertFile(3); });
  insertMenu_->addSeparator();
  insertMenu_->addAction(tr("插入分页符"), this, &TEditToolFrame::InsertPageBreak);
  insertMenu_->addAction(tr("删除分页符"), this, &TEditToolFrame::RemovePageBreak);

  sheetMenu_ = new QMenu(tr("Sheet"), this);
  sheetMenu_->addAction(tr("新建表格"), this, &TEditToolFrame::NewTableClick);
  QMenu* border = sheetMenu_->addMenu(tr("边框设置"));
  QMenu* colour = border->addMenu(tr("边框颜色"));
  colour->addAction(tr("红"), this, [this] { SetBorderColour(0); });
  colour->addAction(tr("绿"), this, [this] { SetBorderColour(1); });
  colour->addAction(tr("黄"), this, [this] { SetBorderColour(2); });
  QMenu* width = border->addMenu(QStringLiteral("边框宽度"));
  width->addAction(QStringLiteral("+1"), this, [this] { ChangeBorderWidth(1); });
  width->addAction(QStringLiteral("-1"), this, [this] { ChangeBorderWidth(-1); });
  QMenu* insert = sheetMenu_->addMenu(tr("插入"));
  insert->addAction(tr("上方插入行"), this, [this] { InsertRow(false); });
  insert->addAction(tr("下方插入行"), this, [this] { InsertRow(true); });
  insert->addAction(tr("左边插入列"), this, [this] { InsertColumn(false); });
  insert->addAction(tr("右边插入列"), this, [this] { InsertColumn(true); });
  QMenu* remove = sheetMenu_->addMenu(tr("删除"));
  remove->addAction(tr("行"), this, &TEditToolFrame::DeleteRows);
  remove->addAction(tr("列"), this, &TEditToolFrame::DeleteColumns);
  sheetMenu_->addAction(tr("合并表格"), this, &TEditToolFrame::MergeCells);
  QMenu* split = sheetMenu_->addMenu(tr("拆分表格"));
  split->addAction(tr("垂直拆分"), this, [this] { SplitCell(true); });
  split->addAction(tr("水平拆分"), this, [this] { SplitCell(false); });

  // Each menu opens from a tool button named MenuButton, which the constructor places in the bar.
  for (QMenu* menu : {insertMenu_, sheetMenu_}) {
    auto* b = new QToolButton(this);
    b->setObjectName(QStringLiteral("MenuButton"));
    b->setText(menu->title());
    b->setMenu(menu);
    b->setPopupMode(QToolButton::InstantPopup);
    b->setAutoRaise(true);
  }
}

// Null outside 0 to 3.
QToolButton* TEditToolFrame::AlignButton(int index) const {
  return index >= 0 && index < 4 ? alignButtons_[index] : nullptr;
}

void TEditToolFrame::showEditMenu(const QPoint& at) {
  QMenu menu(this);
  const bool selected = editor_->textCursor().hasSelection();
  // Each entry is enabled only when it can act: undo and redo by the document's stacks, cut, copy
  // and delete by a selection, paste by the clipboard.
  menu.addAction(tr("撤销"), editor_, &QTextEdit::undo)
      ->setEnabled(editor_->document()->isUndoAvailable());
  menu.addAction(tr("重做"), editor_, &QTextEdit::redo)
      ->setEnabled(editor_->document()->isRedoAvailable());
  menu.addSeparator();
  menu.addAction(tr("剪切"), editor_, &QTextEdit::cut)->setEnabled(selected);
  menu.addAction(tr("复制"), editor_, &QTextEdit::copy)->setEnabled(selected);
  menu.addAction(tr("粘贴"), editor_, &QTextEdit::paste)->setEnabled(editor_->canPaste());
  menu.addAction(tr("删除"), this, [this] { editor_->textCursor().removeSelectedText(); })
      ->setEnabled(selected);
  // Shown modally at the click point, mapped from viewport to screen coordinates.
  menu.exec(editor_->viewport()->mapToGlobal(at));
}

bool TEditToolFrame::BindDocument(TZYRPanel* panel, const QByteArray& source,
                                  TRenderCallback callback, const TZoneRect& zone) {
  // With loaded_ false, replacing the document below neither marks it edited nor starts the timer.
  loaded_ = false;
  timer_->stop();
  panel_ = panel;
  zone_ = zone;
  callback_ = std::move(callback);
  // ours tells whether the source was read as a document.
  const bool ours = LoadRichDocument(source, *editor_->document());
  editor_->document()->setDocumentMargin(1);
  // Undo cannot reach back into the previous page's text.
  editor_->document()->clearUndoRedoStacks();
  editor_->moveCursor(QTextCursor::Start);
  syncCharFormat(editor_->currentCharFormat());
  syncAlignment();
  // The colour box goes back to red whatever colour the caret's text has.
  colourBox_->setCurrentIndex(0);
  edited_ = false;
  // Renders at once with edited_ false, so the callback sees an unedited document.
  RenderDocument();
  loaded_ = true;
  // False only for a non-empty source that was not read; an empty source stands for a new page and
  // counts as read.
  return ours || source.isEmpty();
}

void TEditToolFrame::Unbind() {
  // loaded_ falls first so clearing the editor is not taken for an edit.
  loaded_ = false;
  timer_->stop();
  callback_ = nullptr;
  panel_ = nullptr;
  editor_->clear();
  editor_->document()->clearUndoRedoStacks();
  edited_ = false;
}

bool TEditToolFrame::RenderDocument() {
  // A direct call also cancels a pending timed render, so it does not run twice.
  timer_->stop();
  // After Unbind nothing is rendered and false comes back.
  if (!callback_) return false;
  TRenderOptions options;
  options.Zone = zone_;
  // The panel's AudioLayout, set by the audio editor on load, chooses wrapping at the zone.
  options.AudioLayout = panel_ != nullptr && panel_->AudioLayout != 0;
  // Lines end where the operator ends them (or at the zone on a panel that has shown an
  // audio page), in the editor as in the picture: the send flows render the stored document
  // again without an editor, and must get the same screens.
  options.EditorWidth = 0;
  setWrapping(options.AudioLayout);
  // The caret position goes into the options only while the caret is in a table.
  if (caretTable()) options.CaretPosition = editor_->textCursor().position();
  return ::RenderDocument(
      *editor_->document(), options,
      [this](const QImage& bitmap, const QByteArray& plain, const QByteArray& source) {
        // The last picture is kept in bitmap_, and that member is what the callback receives.
        bitmap_ = bitmap;
        callback_(bitmap_, plain, source);
      });
}

void TEditToolFrame::setWrapping(bool atZone) {
  if (atZone) {
    editor_->setLineWrapMode(QTextEdit::FixedPixelWidth);
    // Wraps 20 pixels past the zone's width: a zone 96 wide wraps at 116.
    editor_->setLineWrapColumnOrWidth(zone_.Width() + 20);
  } else {
    editor_->setLineWrapMode(QTextEdit::NoWrap);
  }
}

void TEditToolFrame::ScheduleRender() {
  // Ignored until BindDocument has finished loading.
  if (loaded_) timer_->start();
}

void TEditToolFrame::documentChanged() {
  if (!loaded_) return;
  edited_ = true;
  timer_->start();
}

void TEditToolFrame::mergeFormat(const QTextCharFormat& format) {
  QTextCursor cursor = editor_->textCursor();
  // The format goes on the selection if there is one, and always on the caret's format so the text
  // typed next takes it.
  if (cursor.hasSelection()) cursor.mergeCharFormat(format);
  editor_->mergeCurrentCharFormat(format);
}

void TEditToolFrame::ApplyFontSize(const QString& size) {
  bool ok = false;
  double points = size.trimmed().toDouble(&ok);
  // An unreadable or non-positive size falls back to 10: "abc" gives 10, " 18 " gives 18.
  if (!ok || points <= 0) points = 10;
  // fontSize_ is what the size box shows when the caret's format has no point size; "12.50" is
  // kept as "12.5".
  fontSize_ = QString::number(points);
  {
    // Blocked so writing the normalised text back into the box fires none of its signals.
    const QSignalBlocker block(sizeBox_);
    sizeBox_->setCurrentText(fontSize_);
  }
  QTextCharFormat f;
  f.setFontPointSize(points);
  mergeFormat(f);
}

void TEditToolFrame::ApplyColour(int index) {
  // -1 comes from an empty box; the audio editor also calls this with 0 to 2.
  if (index < 0) return;
  {
    const QSignalBlocker block(colourBox_);
    colourBox_->setCurrentIndex(index);
  }
  QTextCharFormat f;
  f.setForeground(ListColour(index));
  mergeFormat(f);
}

void TEditToolFrame::syncCharFormat(const QTextCharFormat& format) {
  const QStringList families = format.fontFamilies().toStringList();
  // A format without a family leaves the font box as it was.
  if (!families.isEmpty()) fontBox_->setCurrentFont(QFont(families.first()));
  const double points = format.fontPointSize();
  sizeBox_->setCurrentText(points > 0 ? QString::number(points) : fontSize_);
  // Bold shows checked for any weight from Bold up.
  boldAction_->setChecked(format.fontWeight() >= QFont::Bold);
  italicAction_->setChecked(format.fontItalic());
  underlineAction_->setChecked(format.fontUnderline());
}

void TEditToolFrame::syncAlignment() {
  const Qt::Alignment a = editor_->alignment();
  int id = 0;
  // Checked in this order, matching the group's action order; anything else, plain left included,
  // checks Left.
  if (a & Qt::AlignHCenter)
    id = 1;
  else if (a & Qt::AlignRight)
    id = 2;
  else if (a & Qt::AlignJustify)
    id = 3;
  align_->actions().at(id)->setChecked(true);
}

void TEditToolFrame::Indent(int delta) {
  QTextCursor cursor = editor_->textCursor();
  QTextBlockFormat f = cursor.blockFormat();
  // The margin is truncated to whole pixels before adding and kept within 0..kMaxIndent; the
  // format goes on every block the caret or selection covers.
  f.setLeftMargin(std::clamp(static_cast<int>(f.leftMargin()) + delta, 0, kMaxIndent));
  cursor.setBlockFormat(f);
}

QTextTable* TEditToolFrame::caretTable() const {
  // Null while read-only or when the caret is outside a table; every sheet action goes through
  // this.
  if (editor_->isReadOnly()) return nullptr;
  return editor_->textCursor().currentTable();
}

void TEditToolFrame::NewTableClick() {
  TNewTable table;
  table.Frame = borderWidth_;
  // Seeded with the last border width and the colour box's entry, 0 when none is current.
  table.Colour = std::max(0, colourBox_->currentIndex());
  // Without a prompt, or on cancel, nothing is inserted.
  if (!AskNewTable || !AskNewTable(table)) return;
  InsertTable(table);
}

void TEditToolFrame::InsertTable(const TNewTable& table) {
  if (editor_->isReadOnly()) return;
  // The width is clamped to 1..10 and remembered for the next table.
  borderWidth_ = std::clamp(table.Frame, 1, 10);
  QTextCursor cursor = editor_->textCursor();
  QTextTable* inserted =
      InsertBorderedTable(cursor, table.Rows, table.Cols, borderWidth_, ListColour(table.Colour));
  // The caret moves into the new table's first cell.
  editor_->setTextCursor(inserted->cellAt(0, 0).firstCursorPosition());
}

void TEditToolFrame::SetBorderColour(int index) {
  QTextTable* table = caretTable();
  if (!table) return;
  const QColor colour = ListColour(index);
  // Only the colour changes; the table keeps its border width.
  ApplyTableBorder(table, table->format().border(), &colour);
}

void TEditToolFrame::ChangeBorderWidth(int delta) {
  // The remembered width changes even without a table at the caret and never goes below 1: at 1,
  // -1 stays 1.
  borderWidth_ = std::max(1, borderWidth_ + delta);
  if (QTextTable* table = caretTable()) ApplyTableBorder(table, borderWidth_, nullptr);
}

void TEditToolFrame::InsertRow(bool below) {
  // The caret's table is null outside a table; the helper gets it as it is, together with the
  // caret.
  InsertTableRow(caretTable(), editor_->textCursor(), below);
}

void TEditToolFrame::InsertColumn(bool right) {
  InsertTableColumn(caretTable(), editor_->textCursor(), right);
}

void TEditToolFrame::DeleteRows() { DeleteTableRows(caretTable(), editor_->textCursor()); }

void TEditToolFrame::DeleteColumns() { DeleteTableColumns(caretTable(), editor_->textCursor()); }

void TEditToolFrame::MergeCells() { MergeTableCells(caretTable(), editor_->textCursor()); }

void TEditToolFrame::SplitCell(bool columns) {
  QTextTable* table = caretTable();
  if (!table || !AskText) return;
  const QString answer = AskText(columns ? tr("垂直拆分") : tr("水平拆分"),
                                 columns ? tr("列数:") : tr("行数:"), QStringLiteral("2"));
  bool ok = false;
  // A cancelled prompt or a non-number passes a count of 0.
  const int count = answer.trimmed().toInt(&ok);
  SplitTableCell(table, editor_->textCursor(), columns, ok ? count : 0);
}

void TEditToolFrame::InsertPageBreak() {
  QTextCursor cursor = editor_->textCursor();
  QTextBlockFormat f = cursor.blockFormat();
  f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
  // insertBlock splits at the caret, so the text after it starts a new block marked to begin a new
  // page.
  cursor.insertBlock(f);
}

void TEditToolFrame::RemovePageBreak() {
  QTextCursor cursor = editor_->textCursor();
  QTextBlockFormat f = cursor.blockFormat();
  // Clears the break only on the caret's own block, so the caret must be in the block that follows
  // the break.
  f.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
  cursor.setBlockFormat(f);
}

void TEditToolFrame::InsertFile(int kind) {
  // Only kinds 0 to 3, and nothing while read-only.
  if (kind < 0 || kind > 3 || editor_->isReadOnly()) return;
  const auto what = static_cast<TImportKind>(kind);
  const QString path = AppPrompts().ChooseOpenFile(ImportFilter(what));
  if (path.isEmpty()) return;
  QTextCursor cursor = editor_->textCursor();
  QString damage;
  const QString error = ImportFile(what, path, cursor, &damage);
  // One import can give both an error and a damage report; each is shown in its own warning.
  if (!error.isEmpty()) AppPrompts().ShowWarning(error, tr(kError));
  if (!damage.isEmpty()) AppPrompts().ShowWarning(damage, QStringLiteral("Lumivox"));
}
