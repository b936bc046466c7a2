#include "drawing/PlanesPos.h"

#include "foundation/ResTexts.h"

#include <algorithm>

void TListPlanesPos::Reset(int n) {
  Items.resize(size_t(std::max(0, 2 * n + 1)));
  if (n == 0) Count = 0;
}

void TListPlanesPos::Add(int body, int kind, const QString& hint, int left, int top, int right, int bottom,
                         const QString& id) {
  try {
    if (Count < 0) Count = 0;
    if (size_t(Count) >= Items.size()) Items.resize(size_t(Count) + 10);
    TinfosPositions& e = Items[size_t(Count)];
    e.Kind = uint8_t(kind);
    e.Body = body;
    e.Hint = hint;
    e.Left = left;
    e.Top = top;
    e.Right = right;
    e.Bottom = bottom;
    e.Id = id;
    if (!id.isEmpty()) {
      QString spaced = id;
      spaced.replace(QLatin1Char(' '), QLatin1Char('_'));
      e.Id = FoldLowerForSearch(spaced);
    }
    ++Count;
  } catch (...) {
    // A hot spot that cannot be added is left out; the drawing goes on.
  }
}

bool IntersectRect(TWRect& out, const TWRect& a, const TWRect& b) {
  out.Left = std::max(a.Left, b.Left);
  out.Top = std::max(a.Top, b.Top);
  out.Right = std::min(a.Right, b.Right);
  out.Bottom = std::min(a.Bottom, b.Bottom);
  if (out.Left < out.Right && out.Top < out.Bottom) return true;
  out = TWRect{};
  return false;
}
