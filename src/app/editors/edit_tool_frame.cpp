#include "app/editors/edit_tool_frame.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QShortcut>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextTable>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "app/widget_prompts.h"
#include "model/page_bitmap.h"
#include "render/font_setup.h"
#include "render/rtf_io.h"

namespace {

constexpr qint64 kMaxInsertFile = 16LL * 1024 * 1024;
// Pictures are kept inside the document; larger ones are scaled down to this side.
constexpr int kMaxPictureSide = 2048;
const QString kError = QStringLiteral("Error");

QByteArray ReadBounded(const QString& path, bool* ok) {
  QFile file(path);
  *ok = file.size() <= kMaxInsertFile && file.open(QIODevice::ReadOnly);
  return *ok ? file.readAll() : QByteArray();
}

QString DecodeTextFile(const QByteArray& bytes) {
  // Unicode when the file says so (a byte-order mark); otherwise the 8-bit code page.
  if (auto encoding = QStringConverter::encodingForData(bytes)) {
    QStringDecoder decoder(*encoding);
    return decoder.decode(bytes);
  }
  QStringDecoder gbk("GBK");
  return gbk.isValid() ? QString(gbk.decode(bytes)) : QString::fromLatin1(bytes);
}

}  // namespace

QStringList TEditToolFrame::SizeNames() {
  return {QStringLiteral("8"),  QStringLiteral("9"),  QStringLiteral("10"), QStringLiteral("11"),
          QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("18"),
          QStringLiteral("20"), QStringLiteral("22"), QStringLiteral("24"), QStringLiteral("26"),
          QStringLiteral("28"), QStringLiteral("36"), QStringLiteral("48"), QStringLiteral("72")};
}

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
  editor_->setAcceptRichText(false);
  QPalette pal = editor_->palette();
  pal.setColor(QPalette::Base, Qt::black);
  pal.setColor(QPalette::Text, Qt::red);
  editor_->setPalette(pal);
  editor_->document()->setDocumentMargin(1);
  editor_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(editor_, &QWidget::customContextMenuRequested, this, &TEditToolFrame::ShowEditMenu);

  timer_ = new QTimer(this);
  timer_->setSingleShot(true);
  timer_->setInterval(kRenderDelayMs);
  connect(timer_, &QTimer::timeout, this, [this] { RenderDocument(); });

  BuildToolbar();
  BuildMenus();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QHBoxLayout;
  bar->setSpacing(2);
  for (QWidget* w :
       std::initializer_list<QWidget*>{fontBox_, sizeBox_, colourBox_, bold_, italic_, underline_})
    bar->addWidget(w);
  for (QAbstractButton* b : align_->buttons()) bar->addWidget(b);
  for (QWidget* w : findChildren<QToolButton*>(QStringLiteral("IndentButton"))) bar->addWidget(w);
  for (QWidget* w : findChildren<QToolButton*>(QStringLiteral("MenuButton"))) bar->addWidget(w);
  bar->addStretch(1);
  layout->addLayout(bar);
  layout->addWidget(editor_, 1);

  connect(editor_->document(), &QTextDocument::contentsChanged, this,
          &TEditToolFrame::DocumentChanged);
  connect(editor_, &QTextEdit::currentCharFormatChanged, this, &TEditToolFrame::SyncCharFormat);
  connect(editor_, &QTextEdit::cursorPositionChanged, this, &TEditToolFrame::SyncAlignment);

  // The starting style: the font list's entry, size 12, red.
  fontName_ = fontBox_->currentFont().family();
  QTextCharFormat start;
  start.setFontFamilies({QStringLiteral("Arial")});
  start.setFontPointSize(12);
  start.setForeground(ListColour(0));
  editor_->setCurrentCharFormat(start);
  SyncCharFormat(start);

  AskNewTable = [this](TNewTable& table) {
    TCreateTableDlg dialog(this);
    dialog.SetChoice(table);
    if (dialog.exec() != QDialog::Accepted) return false;
    table = dialog.Choice();
    return true;
  };
  AskText = [this](const QString& title, const QString& prompt, const QString& value) {
    bool ok = false;
    const QString text = QInputDialog::getText(this, title, prompt, QLineEdit::Normal, value, &ok);
    return ok ? text : QString();
  };
}

void TEditToolFrame::BuildToolbar() {
  fontBox_ = new QFontComboBox(this);
  fontBox_->setObjectName(QStringLiteral("FontBox"));
  sizeBox_ = new QComboBox(this);
  sizeBox_->setObjectName(QStringLiteral("SizeBox"));
  sizeBox_->setEditable(true);
  sizeBox_->setInsertPolicy(QComboBox::NoInsert);
  sizeBox_->addItems(SizeNames());
  sizeBox_->setCurrentText(QStringLiteral("12"));
  colourBox_ = new QComboBox(this);
  colourBox_->setObjectName(QStringLiteral("ColourBox"));
  colourBox_->addItems({QStringLiteral("红色"), QStringLiteral("绿色"), QStringLiteral("黄色")});

  auto toggle = [this](const QString& name, const QString& text, const QString& icon) {
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    b->setText(text);
    b->setIcon(QIcon::fromTheme(icon));
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setCheckable(true);
    b->setAutoRaise(true);
    return b;
  };
  bold_ =
      toggle(QStringLiteral("BoldButton"), QStringLiteral("B"), QStringLiteral("format-text-bold"));
  italic_ = toggle(QStringLiteral("ItalicButton"), QStringLiteral("I"),
                   QStringLiteral("format-text-italic"));
  underline_ = toggle(QStringLiteral("UnderlineButton"), QStringLiteral("U"),
                      QStringLiteral("format-text-underline"));
  // Two toolbars live in one window (table and audio): each takes its keys only while it
  // has the focus.
  const struct {
    QKeySequence::StandardKey key;
    QToolButton* button;
  } keys[] = {{QKeySequence::Bold, bold_},
              {QKeySequence::Italic, italic_},
              {QKeySequence::Underline, underline_}};
  for (const auto& k : keys) {
    auto* shortcut = new QShortcut(k.key, this);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    QToolButton* button = k.button;
    connect(shortcut, &QShortcut::activated, button, &QToolButton::click);
  }
  align_ = new QButtonGroup(this);
  align_->setExclusive(true);
  const struct {
    const char* text;
    Qt::Alignment alignment;
  } aligns[] = {{"Left", Qt::AlignLeft},
                {"Center", Qt::AlignHCenter},
                {"Right", Qt::AlignRight},
                {"Justify", Qt::AlignJustify}};
  for (int i = 0; i < 4; ++i) {
    QToolButton* b = toggle(QStringLiteral("AlignButton%1").arg(i),
                            QString::fromLatin1(aligns[i].text), QString());
    align_->addButton(b, i);
  }
  for (int delta : {-kIndentStep, kIndentStep}) {
    auto* b = new QToolButton(this);
    b->setObjectName(QStringLiteral("IndentButton"));
    b->setText(delta < 0 ? QStringLiteral("<<") : QStringLiteral(">>"));
    b->setAutoRaise(true);
    connect(b, &QToolButton::clicked, this, [this, delta] { Indent(delta); });
  }

  connect(fontBox_, &QFontComboBox::currentFontChanged, this, [this](const QFont& font) {
    if (updating_) return;
    fontName_ = font.family();
    QTextCharFormat f;
    f.setFontFamilies({fontName_});
    MergeFormat(f);
  });
  connect(sizeBox_, &QComboBox::activated, this,
          [this](int index) { ApplyFontSize(sizeBox_->itemText(index)); });
  connect(sizeBox_->lineEdit(), &QLineEdit::editingFinished, this,
          [this] { ApplyFontSize(sizeBox_->currentText()); });
  connect(colourBox_, &QComboBox::activated, this, &TEditToolFrame::ApplyColour);
  connect(bold_, &QToolButton::toggled, this, [this](bool on) {
    if (updating_) return;
    QTextCharFormat f;
    f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    MergeFormat(f);
  });
  connect(italic_, &QToolButton::toggled, this, [this](bool on) {
    if (updating_) return;
    QTextCharFormat f;
    f.setFontItalic(on);
    MergeFormat(f);
  });
  connect(underline_, &QToolButton::toggled, this, [this](bool on) {
    if (updating_) return;
    QTextCharFormat f;
    f.setFontUnderline(on);
    MergeFormat(f);
  });
  connect(align_, &QButtonGroup::idClicked, this, [this](int id) {
    if (updating_) return;
    static const Qt::Alignment kAlign[] = {Qt::AlignLeft | Qt::AlignAbsolute, Qt::AlignHCenter,
                                           Qt::AlignRight | Qt::AlignAbsolute, Qt::AlignJustify};
    editor_->setAlignment(kAlign[std::clamp(id, 0, 3)]);
  });
}

void TEditToolFrame::BuildMenus() {
  insertMenu_ = new QMenu(QStringLiteral("Insert"), this);
  insertMenu_->addAction(QStringLiteral("RVF 文件"), this, [this] { InsertFile(0); });
  insertMenu_->addAction(QStringLiteral("文本 文件"), this, [this] { InsertFile(1); });
  insertMenu_->addAction(QStringLiteral("RTF  文件"), this, [this] { InsertFile(2); });
  insertMenu_->addAction(QStringLiteral("图片"), this, [this] { InsertFile(3); });
  insertMenu_->addSeparator();
  insertMenu_->addAction(QStringLiteral("插入分页符"), this, &TEditToolFrame::InsertPageBreak);
  insertMenu_->addAction(QStringLiteral("删除分页符"), this, &TEditToolFrame::RemovePageBreak);

  sheetMenu_ = new QMenu(QStringLiteral("Sheet"), this);
  sheetMenu_->addAction(QStringLiteral("新建表格"), this, &TEditToolFrame::NewTableClick);
  QMenu* border = sheetMenu_->addMenu(QStringLiteral("边框设置"));
  QMenu* colour = border->addMenu(QStringLiteral("边框颜色"));
  colour->addAction(QStringLiteral("红"), this, [this] { SetBorderColour(0); });
  colour->addAction(QStringLiteral("绿"), this, [this] { SetBorderColour(1); });
  colour->addAction(QStringLiteral("黄"), this, [this] { SetBorderColour(2); });
  QMenu* width = border->addMenu(QStringLiteral("边框宽度"));
  width->addAction(QStringLiteral("+1"), this, [this] { ChangeBorderWidth(1); });
  width->addAction(QStringLiteral("-1"), this, [this] { ChangeBorderWidth(-1); });
  QMenu* insert = sheetMenu_->addMenu(QStringLiteral("插入"));
  insert->addAction(QStringLiteral("上方插入行"), this, [this] { InsertRow(false); });
  insert->addAction(QStringLiteral("下方插入行"), this, [this] { InsertRow(true); });
  insert->addAction(QStringLiteral("左边插入列"), this, [this] { InsertColumn(false); });
  insert->addAction(QStringLiteral("右边插入列"), this, [this] { InsertColumn(true); });
  QMenu* remove = sheetMenu_->addMenu(QStringLiteral("删除"));
  remove->addAction(QStringLiteral("行"), this, &TEditToolFrame::DeleteRows);
  remove->addAction(QStringLiteral("列"), this, &TEditToolFrame::DeleteColumns);
  sheetMenu_->addAction(QStringLiteral("合并表格"), this, &TEditToolFrame::MergeCells);
  QMenu* split = sheetMenu_->addMenu(QStringLiteral("拆分表格"));
  split->addAction(QStringLiteral("垂直拆分"), this, [this] { SplitCell(true); });
  split->addAction(QStringLiteral("水平拆分"), this, [this] { SplitCell(false); });

  for (QMenu* menu : {insertMenu_, sheetMenu_}) {
    auto* b = new QToolButton(this);
    b->setObjectName(QStringLiteral("MenuButton"));
    b->setText(menu->title());
    b->setMenu(menu);
    b->setPopupMode(QToolButton::InstantPopup);
    b->setAutoRaise(true);
  }
}

QToolButton* TEditToolFrame::AlignButton(int index) const {
  return qobject_cast<QToolButton*>(align_->button(index));
}

void TEditToolFrame::ShowEditMenu(const QPoint& at) {
  QMenu menu(this);
  const bool selected = editor_->textCursor().hasSelection();
  menu.addAction(QStringLiteral("撤销"), editor_, &QTextEdit::undo)
      ->setEnabled(editor_->document()->isUndoAvailable());
  menu.addAction(QStringLiteral("重做"), editor_, &QTextEdit::redo)
      ->setEnabled(editor_->document()->isRedoAvailable());
  menu.addSeparator();
  menu.addAction(QStringLiteral("剪切"), editor_, &QTextEdit::cut)->setEnabled(selected);
  menu.addAction(QStringLiteral("复制"), editor_, &QTextEdit::copy)->setEnabled(selected);
  menu.addAction(QStringLiteral("粘贴"), editor_, &QTextEdit::paste)
      ->setEnabled(editor_->canPaste());
  menu.addAction(QStringLiteral("删除"), this,
                 [this] { editor_->textCursor().removeSelectedText(); })
      ->setEnabled(selected);
  menu.exec(editor_->viewport()->mapToGlobal(at));
}

bool TEditToolFrame::BindDocument(TZYRPanel* panel, const QByteArray& source,
                                  TRenderCallback callback, const TZoneRect& zone) {
  loaded_ = false;
  timer_->stop();
  panel_ = panel;
  zone_ = zone;
  callback_ = std::move(callback);
  const bool ours = LoadRichDocument(source, *editor_->document());
  editor_->document()->setDocumentMargin(1);
  editor_->document()->clearUndoRedoStacks();
  editor_->moveCursor(QTextCursor::Start);
  SyncCharFormat(editor_->currentCharFormat());
  SyncAlignment();
  colourBox_->setCurrentIndex(0);
  edited_ = false;
  RenderDocument();
  loaded_ = true;
  return ours || source.isEmpty();
}

void TEditToolFrame::Unbind() {
  loaded_ = false;
  timer_->stop();
  callback_ = nullptr;
  panel_ = nullptr;
  editor_->clear();
  editor_->document()->clearUndoRedoStacks();
  edited_ = false;
}

bool TEditToolFrame::RenderDocument() {
  timer_->stop();
  if (!callback_) return false;
  TRenderOptions options;
  options.Zone = zone_;
  options.AudioLayout = panel_ != nullptr && panel_->AudioLayout != 0;
  // Lines end where the operator ends them (or at the zone on a panel that has shown an
  // audio page), in the editor as in the picture: the send flows render the stored document
  // again without an editor, and must get the same screens.
  options.EditorWidth = 0;
  SetWrapping(options.AudioLayout);
  if (CaretTable()) options.CaretPosition = editor_->textCursor().position();
  return ::RenderDocument(
      *editor_->document(), options,
      [this](const QImage& bitmap, const QByteArray& plain, const QByteArray& source) {
        bitmap_ = bitmap;
        callback_(bitmap_, plain, source);
      });
}

void TEditToolFrame::SetWrapping(bool atZone) {
  if (atZone) {
    editor_->setLineWrapMode(QTextEdit::FixedPixelWidth);
    editor_->setLineWrapColumnOrWidth(zone_.Width() + 20);
  } else {
    editor_->setLineWrapMode(QTextEdit::NoWrap);
  }
}

void TEditToolFrame::ScheduleRender() {
  if (loaded_) timer_->start();
}

void TEditToolFrame::DocumentChanged() {
  if (!loaded_) return;
  edited_ = true;
  timer_->start();
}

void TEditToolFrame::MergeFormat(const QTextCharFormat& format) {
  QTextCursor cursor = editor_->textCursor();
  if (cursor.hasSelection()) cursor.mergeCharFormat(format);
  editor_->mergeCurrentCharFormat(format);
}

void TEditToolFrame::ApplyFontSize(const QString& size) {
  if (updating_) return;
  bool ok = false;
  double points = size.trimmed().toDouble(&ok);
  if (!ok || points <= 0) points = 10;
  fontSize_ = QString::number(points);
  {
    const QSignalBlocker block(sizeBox_);
    sizeBox_->setCurrentText(fontSize_);
  }
  QTextCharFormat f;
  f.setFontPointSize(points);
  MergeFormat(f);
}

void TEditToolFrame::ApplyColour(int index) {
  if (updating_ || index < 0) return;
  {
    const QSignalBlocker block(colourBox_);
    colourBox_->setCurrentIndex(index);
  }
  QTextCharFormat f;
  f.setForeground(ListColour(index));
  MergeFormat(f);
}

void TEditToolFrame::SyncCharFormat(const QTextCharFormat& format) {
  updating_ = true;
  const QStringList families = format.fontFamilies().toStringList();
  if (!families.isEmpty()) fontBox_->setCurrentFont(QFont(families.first()));
  const double points = format.fontPointSize();
  sizeBox_->setCurrentText(points > 0 ? QString::number(points) : fontSize_);
  bold_->setChecked(format.fontWeight() >= QFont::Bold);
  italic_->setChecked(format.fontItalic());
  underline_->setChecked(format.fontUnderline());
  updating_ = false;
}

void TEditToolFrame::SyncAlignment() {
  updating_ = true;
  const Qt::Alignment a = editor_->alignment();
  int id = 0;
  if (a & Qt::AlignHCenter)
    id = 1;
  else if (a & Qt::AlignRight)
    id = 2;
  else if (a & Qt::AlignJustify)
    id = 3;
  if (QAbstractButton* b = align_->button(id)) b->setChecked(true);
  updating_ = false;
}

void TEditToolFrame::Indent(int delta) {
  QTextCursor cursor = editor_->textCursor();
  QTextBlockFormat f = cursor.blockFormat();
  f.setLeftMargin(std::clamp(static_cast<int>(f.leftMargin()) + delta, 0, kMaxIndent));
  cursor.setBlockFormat(f);
}

QTextTable* TEditToolFrame::CaretTable() const {
  if (editor_->isReadOnly()) return nullptr;
  return editor_->textCursor().currentTable();
}

void TEditToolFrame::ApplyBorder(QTextTable* table, int width, const QColor* colour) {
  if (!table) return;
  width = std::max(1, width);
  QTextCursor edit(editor_->document());
  edit.beginEditBlock();
  QTextTableFormat f = table->format();
  f.setBorder(width);
  f.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
  if (colour) f.setBorderBrush(*colour);
  table->setFormat(f);
  for (int r = 0; r < table->rows(); ++r) {
    for (int c = 0; c < table->columns(); ++c) {
      QTextTableCell cell = table->cellAt(r, c);
      if (cell.row() != r || cell.column() != c) continue;  // covered by a merged cell
      QTextTableCellFormat cf = cell.format().toTableCellFormat();
      cf.setBorder(width);
      cf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
      if (colour) cf.setBorderBrush(*colour);
      cell.setFormat(cf);
    }
  }
  edit.endEditBlock();
}

void TEditToolFrame::NewTableClick() {
  TNewTable table;
  table.Frame = borderWidth_;
  table.Colour = std::max(0, colourBox_->currentIndex());
  if (!AskNewTable || !AskNewTable(table)) return;
  InsertTable(table);
}

void TEditToolFrame::InsertTable(const TNewTable& table) {
  if (editor_->isReadOnly()) return;
  const int rows = std::clamp(table.Rows, 1, 100);
  const int cols = std::clamp(table.Cols, 1, 100);
  borderWidth_ = std::clamp(table.Frame, 1, 10);
  const QColor colour = ListColour(table.Colour);
  QTextTableFormat f;
  f.setBorderCollapse(true);
  f.setCellPadding(1);
  f.setCellSpacing(0);
  f.setBorder(borderWidth_);
  f.setBorderBrush(colour);
  f.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
  QTextCursor cursor = editor_->textCursor();
  QTextTable* inserted = cursor.insertTable(rows, cols, f);
  ApplyBorder(inserted, borderWidth_, &colour);
  editor_->setTextCursor(inserted->cellAt(0, 0).firstCursorPosition());
}

void TEditToolFrame::SetBorderColour(int index) {
  QTextTable* table = CaretTable();
  if (!table) return;
  const QColor colour = ListColour(index);
  ApplyBorder(table, table->format().border(), &colour);
}

void TEditToolFrame::ChangeBorderWidth(int delta) {
  borderWidth_ = std::max(1, borderWidth_ + delta);
  if (QTextTable* table = CaretTable()) ApplyBorder(table, borderWidth_, nullptr);
}

void TEditToolFrame::InsertRow(bool below) {
  QTextTable* table = CaretTable();
  if (!table) return;
  const QTextTableCell cell = table->cellAt(editor_->textCursor());
  table->insertRows(below ? cell.row() + cell.rowSpan() : cell.row(), 1);
  ApplyBorder(table, table->format().border(), nullptr);
}

void TEditToolFrame::InsertColumn(bool right) {
  QTextTable* table = CaretTable();
  if (!table) return;
  const QTextTableCell cell = table->cellAt(editor_->textCursor());
  table->insertColumns(right ? cell.column() + cell.columnSpan() : cell.column(), 1);
  ApplyBorder(table, table->format().border(), nullptr);
}

void TEditToolFrame::DeleteRows() {
  QTextTable* table = CaretTable();
  if (!table) return;
  const QTextCursor cursor = editor_->textCursor();
  int firstRow = -1, rows = -1, firstCol = -1, cols = -1;
  cursor.selectedTableCells(&firstRow, &rows, &firstCol, &cols);
  if (rows <= 0) {
    const QTextTableCell cell = table->cellAt(cursor);
    firstRow = cell.row();
    rows = 1;
  }
  // Taking every row away takes the table away.
  table->removeRows(firstRow, rows);
}

void TEditToolFrame::DeleteColumns() {
  QTextTable* table = CaretTable();
  if (!table) return;
  const QTextCursor cursor = editor_->textCursor();
  int firstRow = -1, rows = -1, firstCol = -1, cols = -1;
  cursor.selectedTableCells(&firstRow, &rows, &firstCol, &cols);
  if (cols <= 0) {
    const QTextTableCell cell = table->cellAt(cursor);
    firstCol = cell.column();
    cols = 1;
  }
  table->removeColumns(firstCol, cols);
}

void TEditToolFrame::MergeCells() {
  QTextTable* table = CaretTable();
  if (!table) return;
  table->mergeCells(editor_->textCursor());
}

void TEditToolFrame::SplitCell(bool columns) {
  QTextTable* table = CaretTable();
  if (!table || !AskText) return;
  const QString answer =
      AskText(columns ? QStringLiteral("垂直拆分") : QStringLiteral("水平拆分"),
              columns ? QStringLiteral("列数:") : QStringLiteral("行数:"), QStringLiteral("2"));
  bool ok = false;
  int count = answer.trimmed().toInt(&ok);
  if (!ok) count = 0;
  count = std::min(count, 50);
  if (count < 2) return;
  const QTextTableCell cell = table->cellAt(editor_->textCursor());
  const int row = cell.row(), col = cell.column();
  int rowSpan = cell.rowSpan(), colSpan = cell.columnSpan();
  QTextCursor edit(editor_->document());
  edit.beginEditBlock();
  // A cell narrower (lower) than the count first gets more columns (rows); every other cell
  // along them is merged across, so only this cell is divided.
  if (columns && colSpan < count) {
    const int extra = count - colSpan;
    table->insertColumns(col + colSpan, extra);
    for (int r = 0; r < table->rows(); ++r) {
      if (r >= row && r < row + rowSpan) continue;
      const QTextTableCell other = table->cellAt(r, col);
      if (other.row() == r) table->mergeCells(r, other.column(), other.rowSpan(), colSpan + extra);
    }
    table->mergeCells(row, col, rowSpan, colSpan + extra);
    colSpan += extra;
  } else if (!columns && rowSpan < count) {
    const int extra = count - rowSpan;
    table->insertRows(row + rowSpan, extra);
    for (int c = 0; c < table->columns(); ++c) {
      if (c >= col && c < col + colSpan) continue;
      const QTextTableCell other = table->cellAt(row, c);
      if (other.column() == c)
        table->mergeCells(other.row(), c, rowSpan + extra, other.columnSpan());
    }
    table->mergeCells(row, col, rowSpan + extra, colSpan);
    rowSpan += extra;
  }
  table->splitCell(row, col, columns ? rowSpan : 1, columns ? 1 : colSpan);
  edit.endEditBlock();
  ApplyBorder(table, table->format().border(), nullptr);
}

void TEditToolFrame::InsertPageBreak() {
  QTextCursor cursor = editor_->textCursor();
  QTextBlockFormat f = cursor.blockFormat();
  f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
  cursor.insertBlock(f);
}

void TEditToolFrame::RemovePageBreak() {
  QTextCursor cursor = editor_->textCursor();
  QTextBlockFormat f = cursor.blockFormat();
  f.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
  cursor.setBlockFormat(f);
}

void TEditToolFrame::InsertFile(int kind) {
  static const char* const kFilters[] = {
      "RichView Format Files (*.rvf)",
      "Text Files - autodetect (*.txt)",
      "Rich Text Format Files (*.rtf)",
      "Graphics (*.bmp *.wmf *.emf *.ico *.jpg *.jpeg *.png *.gif);;All (*)",
  };
  if (kind < 0 || kind > 3 || editor_->isReadOnly()) return;
  const QString path = AppPrompts().ChooseOpenFile(QString::fromLatin1(kFilters[kind]));
  if (path.isEmpty()) return;
  const QString ext = QStringLiteral(".") + QFileInfo(path).suffix().toUpper();
  if (kind == 3) {
    const QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    if (ext == QLatin1String(".WMF") || ext == QLatin1String(".EMF")) {
      AppPrompts().ShowWarning(
          QStringLiteral("Format '%1' No Support").arg(ext) +
              tr("\nWindows metafile pictures cannot be read here; save the picture as PNG, "
                 "JPEG or BMP first."),
          kError);
      return;
    }
    if (!QImageReader::supportedImageFormats().contains(format == "jpg" ? QByteArray("jpeg")
                                                                        : format) &&
        format != "dib") {
      AppPrompts().ShowWarning(QStringLiteral("Format '%1' No Support").arg(ext), kError);
      return;
    }
  }
  bool ok = false;
  const QByteArray bytes = ReadBounded(path, &ok);
  QTextCursor cursor = editor_->textCursor();
  switch (kind) {
    case 0: {
      QTextDocument doc;
      ok = ok && LoadRichDocument(bytes, doc);
      if (ok) cursor.insertFragment(QTextDocumentFragment(&doc));
      break;
    }
    case 1:
      if (ok) cursor.insertText(DecodeTextFile(bytes));
      break;
    case 2: {
      QTextDocument doc;
      ok = ok && ReadRtf(bytes, doc);
      if (ok) cursor.insertFragment(QTextDocumentFragment(&doc));
      break;
    }
    default: {
      QImage image;
      ok = ok && image.loadFromData(bytes) && !image.isNull();
      if (!ok) break;
      if (image.width() > kMaxPictureSide || image.height() > kMaxPictureSide)
        image = image.scaled(kMaxPictureSide, kMaxPictureSide, Qt::KeepAspectRatio);
      // The picture lives in the document itself, so the stored page needs no outside file.
      QByteArray png;
      {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
      }
      const QString name =
          QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
      editor_->document()->addResource(QTextDocument::ImageResource, QUrl(name), image);
      QTextImageFormat f;
      f.setName(name);
      f.setWidth(image.width());
      f.setHeight(image.height());
      cursor.insertImage(f);
      break;
    }
  }
  if (!ok) AppPrompts().ShowWarning(QStringLiteral("Fail To Insert File"), kError);
}
