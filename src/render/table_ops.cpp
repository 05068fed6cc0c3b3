/*
 * Edits QTextTable structure at the caret: inserting a bordered table, adding and removing rows
 * and columns, and merging and splitting cells. ApplyTableBorder sets a solid border width, and
 * optionally a colour, on the table and on every cell. Insertion, row and column adds and splits
 * call it again with the table's current width so that new cells get borders too; colour is passed
 * only when a table is inserted. ApplyTableBorder and the split work inside edit blocks, each
 * undone as one step.
 */
#include "render/table_ops.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <algorithm>

void ApplyTableBorder(QTextTable* table, int width, const QColor* colour) {
  if (!table) return;
  // Widths below 1 are raised to 1; a null colour leaves existing border brushes as they are.
  width = std::max(1, width);
  QTextCursor edit(table->document());
  edit.beginEditBlock();
  QTextTableFormat f = table->format();
  f.setBorder(width);
  f.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
  if (colour) f.setBorderBrush(*colour);
  table->setFormat(f);
  for (int r = 0; r < table->rows(); ++r) {
    for (int c = 0; c < table->columns(); ++c) {
      QTextTableCell cell = table->cellAt(r, c);
      // Inside a merged cell cellAt returns the cell's top-left position, so each merged cell is
      // formatted once, at its anchor.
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

QTextTable* InsertBorderedTable(QTextCursor& cursor, int rows, int columns, int border,
                                const QColor& colour) {
  QTextTableFormat f;
  // Collapsed borders with zero spacing draw one line between cells; rows and columns are clamped
  // to 1 through kMaxNewTableSide.
  f.setBorderCollapse(true);
  f.setCellPadding(1);
  f.setCellSpacing(0);
  f.setBorder(border);
  f.setBorderBrush(colour);
  f.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
  QTextTable* inserted = cursor.insertTable(std::clamp(rows, 1, kMaxNewTableSide),
                                            std::clamp(columns, 1, kMaxNewTableSide), f);
  ApplyTableBorder(inserted, border, &colour);
  return inserted;
}

void InsertTableRow(QTextTable* table, const QTextCursor& caret, bool below) {
  if (!table) return;
  const QTextTableCell cell = table->cellAt(caret);
  // Inserting below goes after the last row the caret's cell spans, so a cell over rows 2 and 3
  // adds row 4.
  table->insertRows(below ? cell.row() + cell.rowSpan() : cell.row(), 1);
  ApplyTableBorder(table, table->format().border(), nullptr);
}

void InsertTableColumn(QTextTable* table, const QTextCursor& caret, bool right) {
  if (!table) return;
  const QTextTableCell cell = table->cellAt(caret);
  table->insertColumns(right ? cell.column() + cell.columnSpan() : cell.column(), 1);
  ApplyTableBorder(table, table->format().border(), nullptr);
}

void DeleteTableRows(QTextTable* table, const QTextCursor& caret) {
  if (!table) return;
  int firstRow = -1, rows = -1, firstCol = -1, cols = -1;
  caret.selectedTableCells(&firstRow, &rows, &firstCol, &cols);
  // Without a selected cell range the count is not positive, so only the caret's row is removed.
  if (rows <= 0) {
    firstRow = table->cellAt(caret).row();
    rows = 1;
  }
  table->removeRows(firstRow, rows);
}

void DeleteTableColumns(QTextTable* table, const QTextCursor& caret) {
  if (!table) return;
  int firstRow = -1, rows = -1, firstCol = -1, cols = -1;
  caret.selectedTableCells(&firstRow, &rows, &firstCol, &cols);
  if (cols <= 0) {
    firstCol = table->cellAt(caret).column();
    cols = 1;
  }
  table->removeColumns(firstCol, cols);
}

void MergeTableCells(QTextTable* table, const QTextCursor& caret) {
  if (table) table->mergeCells(caret);
}

void SplitTableCell(QTextTable* table, const QTextCursor& caret, bool columns, int count) {
  // The count is capped at kMaxTableSplit; a count below 2 changes nothing.
  count = std::min(count, kMaxTableSplit);
  if (!table || count < 2) return;
  const QTextTableCell cell = table->cellAt(caret);
  const int row = cell.row(), col = cell.column();
  int rowSpan = cell.rowSpan(), colSpan = cell.columnSpan();
  QTextCursor edit(table->document());
  edit.beginEditBlock();
  // A cell narrower (lower) than the count first gets more columns (rows); every other cell
  // along them is merged across, so only this cell is divided.
  if (columns && colSpan < count) {
    // Splitting a one-column cell into 3, for example, inserts 2 columns after it. The other rows'
    // cells at `col` are merged across all 3 columns so those rows look unchanged. This cell then
    // spans 3 columns and is split into 3.
    const int extra = count - colSpan;
    table->insertColumns(col + colSpan, extra);
    for (int r = 0; r < table->rows(); ++r) {
      if (r >= row && r < row + rowSpan) continue;
      const QTextTableCell other = table->cellAt(r, col);
      // other.row() == r skips rows covered by a cell that starts higher up, so each cell is
      // merged once.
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
  // Each column (or row) of the widened cell becomes a cell of its own, keeping the cell's full
  // span in the other direction.
  table->splitCell(row, col, columns ? rowSpan : 1, columns ? 1 : colSpan);
  edit.endEditBlock();
  // This runs after the edit block closes, so the border pass is a separate undo step.
  ApplyTableBorder(table, table->format().border(), nullptr);
}
