#pragma once
// The entries of a chart's symbolic-degree list: the whole degree of each active point
// 0..29 and, when asked, the same degree within the signs the point rules (domicile,
// second domicile) or is exalted in. Each list is the window's own.
#include <QString>
#include <vector>

class TAstroEvent;

struct TDegreeEntry {
  enum TMark { None, Domicile, SecondDomicile, Exaltation };
  int Degree = 0;  // 0..359 of the tropical zodiac
  int Point = 0;
  TMark Mark = None;
};

// The entries in point order; the zodiac is the tropical one whatever the setting (given
// back as it was).
std::vector<TDegreeEntry> BuildDegreeEntries(TAstroEvent& chart, bool carried);
// "Mars 15° Bélier" followed by the mark's text when the entry is carried.
QString DegreeEntryLabel(const TDegreeEntry& entry);
