#include "foundation/gui/ExtStringGrid.h"

#include <QHeaderView>

TExtStringGrid::TExtStringGrid(QWidget* parent) : QTableWidget(parent) {
  horizontalHeader()->hide();
  verticalHeader()->hide();
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
}

QString TExtStringGrid::Cell(int column, int row) const {
  const QTableWidgetItem* it = item(row, column);
  return it ? it->text() : QString();
}

void TExtStringGrid::SetCell(int column, int row, const QString& text) {
  if (row < 0 || column < 0) return;
  if (row >= rowCount()) setRowCount(row + 1);
  if (column >= columnCount()) setColumnCount(column + 1);
  QTableWidgetItem* it = item(row, column);
  if (!it) {
    it = new QTableWidgetItem;
    setItem(row, column, it);
  }
  it->setText(text);
  // The title row is not edited in place.
  if (row == 0) it->setFlags(it->flags() & ~Qt::ItemIsEditable);
}

void TExtStringGrid::CopyRow(int from, int to) {
  for (int c = 0; c < columnCount(); ++c) SetCell(c, to, Cell(c, from));
}

void TExtStringGrid::ClearRow(int row) {
  for (int c = 0; c < columnCount(); ++c) SetCell(c, row, QString());
}

void GridInsertRow(int row, TExtStringGrid& grid) {
  if (row < 1) row = 1;
  const int last = grid.rowCount();
  grid.setRowCount(last + 1);
  for (int r = last; r > row; --r) grid.CopyRow(r - 1, r);
  if (row <= last) grid.ClearRow(row);
}

void GridDeleteRow(TExtStringGrid& grid, int row) {
  if (grid.rowCount() == 2) {
    if (grid.columnCount() < 5) grid.setColumnCount(5);
    grid.ClearRow(1);
    return;
  }
  if (row < 1 || row >= grid.rowCount()) return;
  for (int r = row; r + 1 < grid.rowCount(); ++r) grid.CopyRow(r + 1, r);
  grid.setRowCount(grid.rowCount() - 1);
}

namespace {
void SwapRows(TExtStringGrid& grid, int a, int b) {
  for (int c = 0; c < grid.columnCount(); ++c) {
    const QString t = grid.Cell(c, a);
    grid.SetCell(c, a, grid.Cell(c, b));
    grid.SetCell(c, b, t);
  }
  grid.selectRow(b);
  grid.viewport()->update();
}
}  // namespace

void GridMoveRowUp(TExtStringGrid& grid, int row) {
  if (row <= 1 || row >= grid.rowCount()) return;
  SwapRows(grid, row, row - 1);
}

void GridMoveRowDown(TExtStringGrid& grid, int row) {
  if (row < 1 || row >= grid.rowCount() - 1) return;
  SwapRows(grid, row, row + 1);
}
