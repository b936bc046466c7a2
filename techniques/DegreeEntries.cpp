/*
 * Lists the whole degree of each active point and, when asked, the same degree carried into the
 * signs where the point has its domicile, second domicile or exaltation. A point's entries follow
 * one another, its own degree first, and DegreeEntryLabel turns one entry into text.
 */
#include "techniques/DegreeEntries.h"

#include "chart/AstroEvent.h"
#include "chart/ChartRulers.h"
#include "foundation/KeptValue.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "texts/SymbolicDegrees.h"

#include <cmath>

namespace {

// The first sign 1..12 (by its first degree) that passes the test for the point; 0 none.
template <typename Test>
int FirstSign(int point, Test test) {
  for (int s = 1; s <= 12; ++s)
    if (test(point, 30.0 * (s - 1))) return s;
  return 0;
}

}  // namespace

std::vector<TDegreeEntry> BuildDegreeEntries(TAstroEvent& chart, bool carried) {
  TKeptValue<bool> sidereal(Vars.Opts[0]);
  // Cleared before the first GetLongitude call, so all the longitudes are read under the same
  // setting.
  Vars.Opts[0] = false;
  std::vector<TDegreeEntry> entries;
  for (int i = 0; i <= 29; ++i) {
    if (!IsActivePoint(i)) continue;
    const int degree = int(std::floor(chart.GetLongitude(i)));
    entries.push_back({degree, i, TDegreeEntry::None});
    if (!carried) continue;
    // The degree within the sign: longitude 47.8 gives 47, then 17; carried into sign 10 it
    // becomes 17 + 270 = 287.
    const int d = degree % 30;
    const int j = FirstSign(i, [](int p, double x) { return IsInDomicile(p, x); });
    const int k = FirstSign(i, [](int p, double x) { return IsInSecondDomicile(p, x); });
    const int l = FirstSign(i, [](int p, double x) { return IsExalted(p, x); });
    if (j) entries.push_back({d + 30 * (j - 1), i, TDegreeEntry::Domicile});
    // A sign already used for this point is not entered twice.
    if (k && k != j) entries.push_back({d + 30 * (k - 1), i, TDegreeEntry::SecondDomicile});
    if (l && l != j && l != k) entries.push_back({d + 30 * (l - 1), i, TDegreeEntry::Exaltation});
  }
  return entries;
}

QString DegreeEntryLabel(const TDegreeEntry& entry) {
  // Indexed by the entry's mark; the null for None is never read.
  static const char* const kMarks[] = {nullptr, "deg_symb_1", "deg_symb_2", "deg_symb_3"};
  QString label = PlanetName(entry.Point) + QLatin1Char(' ') + DegreeLabel(entry.Degree);
  if (entry.Mark != TDegreeEntry::None) label += QLatin1Char(' ') + GetResText(QLatin1String(kMarks[entry.Mark]));
  return label;
}
