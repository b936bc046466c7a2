/*
 * Runs one grid through inserting, deleting and moving rows, reading column 0 back after each
 * edit. Every step starts from the rows the previous one left, so the order of the calls matters.
 * Row 0 holds the title, and the helpers are expected to keep it in place.
 */
#include <gtest/gtest.h>

#include "foundation/gui/ExtStringGrid.h"

namespace {

QStringList Column0(const TExtStringGrid& g) {
  QStringList out;
  for (int r = 0; r < g.rowCount(); ++r) out << g.Cell(0, r);
  return out;
}

TEST(ExtStringGrid, RowHelpers) {
  TExtStringGrid g;
  g.setColumnCount(2);
  g.setRowCount(4);
  const char* names[] = {"Title", "a", "b", "c"};
  for (int r = 0; r < 4; ++r) g.SetCell(0, r, names[r]);
  GridInsertRow(2, g);
  EXPECT_EQ(Column0(g), (QStringList{"Title", "a", "", "b", "c"}));
  GridDeleteRow(g, 2);
  EXPECT_EQ(Column0(g), (QStringList{"Title", "a", "b", "c"}));
  GridMoveRowUp(g, 1);
  EXPECT_EQ(Column0(g), (QStringList{"Title", "a", "b", "c"})) << "the first data row stays";
  GridMoveRowUp(g, 3);
  EXPECT_EQ(Column0(g), (QStringList{"Title", "a", "c", "b"}));
  EXPECT_EQ(g.currentRow(), 2);
  GridMoveRowDown(g, 3);
  EXPECT_EQ(Column0(g), (QStringList{"Title", "a", "c", "b"})) << "the last row stays";
  GridMoveRowDown(g, 1);
  EXPECT_EQ(Column0(g), (QStringList{"Title", "c", "a", "b"}));
  // Both calls pass index 1 because the rows below move up: the first removes "c", the second "a".
  GridDeleteRow(g, 1);
  GridDeleteRow(g, 1);
  EXPECT_EQ(Column0(g), (QStringList{"Title", "b"}));
  GridDeleteRow(g, 1);
  EXPECT_EQ(g.rowCount(), 2) << "the last data row is emptied, not removed";
  EXPECT_EQ(g.columnCount(), 5);
  EXPECT_EQ(g.Cell(0, 1), "");
  EXPECT_FALSE(g.item(0, 0)->flags() & Qt::ItemIsEditable);
}

}  // namespace
