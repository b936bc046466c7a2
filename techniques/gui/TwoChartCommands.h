#pragma once
// The synastry commands: two open charts chosen by the user give a combined chart (or
// two) in chart tabs of their own; the short names they give charts named alike, and the
// combination they run (replaceable, so that a failed combination can be shown).
#include <QString>
#include <functional>

class TAstroEvent;
struct TEphem;

// The initials of a name, each followed by a point, ending with ". " ("Jean-Paul Sartre"
// gives "J.P.S. "); a blank, ",", "-" or ":" ends a word, a hyphen starts one like a blank.
QString NameInitials(const QString& name);
// The trimmed text cut before its last "/" or "\" (a separator in first place, or none,
// leaves the text whole).
QString TextBeforeLastSlash(const QString& text);

// Computes the chart of a two-chart mode into the target; true when it gave a chart.
using TTwoChartCombiner = std::function<bool(TAstroEvent& target, const TEphem& a, const TEphem& b, int mode)>;
// The combiner in use (CombineTwoCharts unless replaced); an empty one puts that back.
const TTwoChartCombiner& TwoChartCombiner();
void SetTwoChartCombiner(TTwoChartCombiner combiner);

// The chart (or the two charts) of a two-chart code: 0 what each brings the other, 2 the
// composite, 3 the middle of time and space, 4 the planets of one in the houses of the
// other, 14 both on one wheel; true when its windows opened.
bool OpenTwoChartChart(int code);
