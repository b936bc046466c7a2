#pragma once
// The names the chart page gives its elements (planets, cusps, signs), as a drag
// from one element to another sends them: "deposer <element> sur <element>".
#include <QString>
#include <optional>

// An element name made comparable: blanks for "_", a house ("h" and its number)
// by its name in lower case.
QString NormalizeElementName(const QString& text);

// What a planet dropped on another element asks to read: the larger of the two
// points (31 when the target is a sign), the smaller, and the sign (1..12) or the
// house (13..24) of the target, -1 when none. Nothing when the text names no point.
struct TDispositorDrop {
  int larger = 31, smaller = 31, signOrHouse = -1;
};
std::optional<TDispositorDrop> ReadDispositorDrop(const QString& fileName);
