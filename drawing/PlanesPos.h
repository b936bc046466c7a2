#pragma once
// The two lists of a drawn chart: the hot spots (one rectangle in device pixels and
// one HTML hint per drawn glyph, label or sign, read by the chart tab for its
// tooltips and clicks) and the drawn bodies of one Draw (which glyphs the wheel
// shows, with their longitudes), and the integer rectangles of the glyph layouts.
#include <QString>
#include <cstdint>
#include <vector>

// Point lists of the drawn bodies and hot spots.
enum : uint8_t {
  K_Fixed = 0,
  K_Uranians = 1,
  K_Nodes = 2,
  K_Black = 3,
  K_Planes = 4,
  K_NatalPlanes = 5,
  K_Triple = 6,
  K_Quadri = 7,
  k_Special = 8,
  K_Signes = 9,
  K_natalUranians = 10
};

// One hot spot.
struct TinfosPositions {
  uint8_t Kind = 0;  // the glyph's point list, or the house codes of the house labels
  QString Id;        // element id, folded
  int32_t Body = 0;
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;  // device pixels
  QString Hint;      // HTML
};

class TListPlanesPos {
public:
  // The array becomes 2n + 1 entries long; n = 0 also empties the list.
  void Reset(int n);
  // Appends a hot spot (the array grows as needed); blanks of the id become "_" and
  // the id is folded to its lower-case search key.
  void Add(int body, int kind, const QString& hint, int left, int top, int right, int bottom, const QString& id);
  // The hot spots, first Count valid.
  int32_t Count = 0;
  std::vector<TinfosPositions> Items;
};

// One drawn body.
struct TRecUsed {
  int32_t Body = 0;       // index in its point list
  double Longitude = 0;   // chart zodiac
  double Angle = 0;       // working angle of the ring layout: Longitude - rotation, 0..360
  uint8_t ListKind = 0;   // K_Fixed .. k_Special
};

// The drawn bodies of one Draw, in order.
class TListUsed {
public:
  void AddItem(const TRecUsed& item) { items_.push_back(item); }
  // Throws std::out_of_range for an index outside the list.
  TRecUsed GetItem(int i) const { return items_.at(size_t(i)); }
  void PutItem(int i, const TRecUsed& item) { items_.at(size_t(i)) = item; }
  void Clear() { items_.clear(); }
  int Count() const { return int(items_.size()); }
  std::vector<TRecUsed>& Items() { return items_; }
  const std::vector<TRecUsed>& Items() const { return items_; }

private:
  std::vector<TRecUsed> items_;
};

// An integer rectangle of the layouts (world units), right and bottom excluded.
struct TWRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int CentreX() const { return (Left + Right) / 2; }
  int CentreY() const { return (Top + Bottom) / 2; }
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  void Offset(int dx, int dy) {
    Left += dx;
    Right += dx;
    Top += dy;
    Bottom += dy;
  }
  bool operator==(const TWRect&) const = default;
};
// Whether two rectangles share an area (as IntersectRect answers), with that area.
bool IntersectRect(TWRect& out, const TWRect& a, const TWRect& b);
inline bool RectsIntersect(const TWRect& a, const TWRect& b) {
  TWRect unused;
  return IntersectRect(unused, a, b);
}
