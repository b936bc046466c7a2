#pragma once
// The program's string grid: a grid of texts whose first row holds the column
// titles (row 0, not editable), and the row helpers of the list editors.
#include <QString>
#include <QTableWidget>

class TExtStringGrid : public QTableWidget {
  Q_OBJECT
public:
  explicit TExtStringGrid(QWidget* parent = nullptr);
  // Cells by column and row; row 0 is the title row.
  QString Cell(int column, int row) const;
  void SetCell(int column, int row, const QString& text);
  // Copies a row's texts onto another row.
  void CopyRow(int from, int to);
  void ClearRow(int row);
};

// Adds a row at the end, moves the rows from `row` on down by one and empties `row`.
void GridInsertRow(int row, TExtStringGrid& grid);
// With the titles and one data row only, empties the data row (five cells at least);
// otherwise removes the row, the rows after it moving up.
void GridDeleteRow(TExtStringGrid& grid, int row);
// Swaps a data row with the one above (below), selects it and repaints; nothing at the edge.
void GridMoveRowUp(TExtStringGrid& grid, int row);
void GridMoveRowDown(TExtStringGrid& grid, int row);
