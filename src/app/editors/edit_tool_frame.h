// TEditToolFrame: a rich-text editor with its toolbar (font, size, colour, bold, italic,
// underline, alignment, indent, an Insert menu and a Sheet menu for tables), embedded in the
// table and audio page editors. Half a second after the last change it paints the whole
// document into one bitmap and hands the bitmap, the spoken-text stream and the stored
// document to its host, which builds the page's screens from them. The styles are checkable
// actions handled when the operator triggers them, so following the caret never applies
// anything; the table operations and file decoding live in render (table_ops, file_import).
#pragma once

#include <QByteArray>
#include <QImage>
#include <QWidget>
#include <functional>

#include "app/editors/create_table_dlg.h"
#include "model/document.h"
#include "render/rich_document.h"

class QAction;
class QActionGroup;
class QComboBox;
class QFontComboBox;
class QMenu;
class QTextCharFormat;
class QTextEdit;
class QTextTable;
class QTimer;
class QToolButton;

class TEditToolFrame : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kRenderDelayMs = 500;
  static constexpr int kMaxIndent = 200;
  static constexpr int kIndentStep = 20;
  // Sizes of the size list, and the three colours of the colour list (0x00BBGGRR order there).
  static QStringList SizeNames();
  static QColor ListColour(int index);

  explicit TEditToolFrame(QWidget* parent = nullptr);

  // Loads the document `source` for a page of `panel` on `zone` and renders once.
  // False when `source` holds something other than our document format (shown empty).
  bool BindDocument(TZYRPanel* panel, const QByteArray& source, TRenderCallback callback,
                    const TZoneRect& zone);
  // Forgets the page: no more renders until the next BindDocument.
  void Unbind();
  // Paints the document and calls the host back; false when nothing could be painted.
  bool RenderDocument();
  // Renders 500 ms from now (again from now on every call).
  void ScheduleRender();
  // True once the operator has changed the document since it was bound.
  bool Edited() const { return edited_; }

  // Toolbar commands, for the hosts and for tests.
  void ApplyFontSize(const QString& size);
  void ApplyColour(int index);
  // A table of the given shape at the caret (what "Enter" in the new-table dialog does).
  void InsertTable(const TNewTable& table);
  // Sheet menu "新建表格": asks for a table's shape, then inserts it at the caret.
  void NewTableClick();
  void SetBorderColour(int index);
  void ChangeBorderWidth(int delta);
  void InsertRow(bool below);
  void InsertColumn(bool right);
  void DeleteRows();
  void DeleteColumns();
  void MergeCells();
  // Splits the caret's cell into `count` columns (`columns`) or rows.
  void SplitCell(bool columns);
  void InsertFile(int kind);  // 0 RVF, 1 text, 2 RTF, 3 picture
  void InsertPageBreak();
  void RemovePageBreak();
  void Indent(int delta);

  // Seams for what would open a window: the new-table dialog and the split count question.
  std::function<bool(TNewTable&)> AskNewTable;
  std::function<QString(const QString& title, const QString& prompt, const QString& value)> AskText;

  QTextEdit* Editor() const { return editor_; }
  QFontComboBox* FontBox() const { return fontBox_; }
  QComboBox* SizeBox() const { return sizeBox_; }
  QComboBox* ColourBox() const { return colourBox_; }
  QToolButton* BoldButton() const { return bold_; }
  QToolButton* ItalicButton() const { return italic_; }
  QToolButton* UnderlineButton() const { return underline_; }
  QToolButton* AlignButton(int index) const;
  QAction* BoldAction() const { return boldAction_; }
  QAction* ItalicAction() const { return italicAction_; }
  QAction* UnderlineAction() const { return underlineAction_; }
  QMenu* InsertMenu() const { return insertMenu_; }
  QMenu* SheetMenu() const { return sheetMenu_; }
  QTimer* RenderTimer() const { return timer_; }
  int BorderWidth() const { return borderWidth_; }
  const QImage& Bitmap() const { return bitmap_; }

 private:
  void buildToolbar();
  void buildMenus();
  void mergeFormat(const QTextCharFormat& format);
  void syncCharFormat(const QTextCharFormat& format);
  void syncAlignment();
  void documentChanged();
  QTextTable* caretTable() const;
  void showEditMenu(const QPoint& at);
  void setWrapping(bool atZone);

  TZYRPanel* panel_ = nullptr;
  TZoneRect zone_;
  TRenderCallback callback_;
  bool loaded_ = false;
  bool edited_ = false;
  QString fontName_;
  QString fontSize_ = QStringLiteral("12");
  int borderWidth_ = 1;
  QImage bitmap_;

  QTextEdit* editor_;
  QFontComboBox* fontBox_;
  QComboBox* sizeBox_;
  QComboBox* colourBox_;
  QToolButton* bold_;
  QToolButton* italic_;
  QToolButton* underline_;
  QAction* boldAction_;
  QAction* italicAction_;
  QAction* underlineAction_;
  QActionGroup* align_;
  QToolButton* alignButtons_[4] = {};
  QMenu* insertMenu_;
  QMenu* sheetMenu_;
  QTimer* timer_;
};
