// The table operations of the rich-text editors (new table, borders, rows and columns, merging
// and splitting cells), on the document alone: the toolbar only says where the caret is.
#pragma once

#include <QColor>

class QTextCursor;
class QTextTable;

// Tables hold at most this many rows and columns when made, and a cell splits into at most
// kMaxTableSplit parts.
constexpr int kMaxNewTableSide = 100;
constexpr int kMaxTableSplit = 50;

// Gives the table and every cell that is not covered by a merged one a solid border of
// `width` (at least 1), in `colour` when given; one undo step.
void ApplyTableBorder(QTextTable* table, int width, const QColor* colour);
// Inserts a table of rows x columns (each 1..kMaxNewTableSide) at `cursor`, with collapsed
// borders of `border` pixels in `colour`; returns it.
QTextTable* InsertBorderedTable(QTextCursor& cursor, int rows, int columns, int border,
                                const QColor& colour);
// A row above or below (a column left or right of) the caret's cell, bordered like the table.
void InsertTableRow(QTextTable* table, const QTextCursor& caret, bool below);
void InsertTableColumn(QTextTable* table, const QTextCursor& caret, bool right);
// Removes the selected rows (columns), or the caret's; taking every row away removes the table.
void DeleteTableRows(QTextTable* table, const QTextCursor& caret);
void DeleteTableColumns(QTextTable* table, const QTextCursor& caret);
// Merges the selected cells.
void MergeTableCells(QTextTable* table, const QTextCursor& caret);
// Splits the caret's cell into `count` columns (`columns`) or rows; a count below 2 does
// nothing, more than kMaxTableSplit counts as that.
void SplitTableCell(QTextTable* table, const QTextCursor& caret, bool columns, int count);
