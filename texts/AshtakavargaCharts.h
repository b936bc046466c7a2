#pragma once
// The Ashtakavarga charts: the bindus of one point (bhinna), after the triplicity
// reduction (trikona shodhana) and after the reduction of the sign pairs with one
// ruler (ekadhipatya shodhana), or the sum of all (sarva), drawn as small charts in
// the North-Indian, South-Indian or round layout and saved as transparent PNG files.
#include <QImage>
#include <QString>
#include <QStringList>
#include <array>

class TAstroEvent;

// The page shown: -1 the sarva chart, 0..6 a planet (Indian display position), 7 the
// node, 8 the Ascendant. Shared with the main window's previous and next commands.
int& AshtakavargaPageSelection();
// The next (step 1) or previous (-1) selection: -1, 0..6, then 7 and 8 when the
// settings count the node and the Ascendant, wrapping.
int StepAshtakavargaSelection(int selection, int step);

// Signs 1..12 are entries 0..11 of the arrays below.
using TSignValues = std::array<int, 12>;

// The triplicity reduction of the three signs (1..12) of one element: all equal
// gives 0; one of them 0 leaves them; else each less the smallest.
void TrikonaReduction(const TSignValues& counts, TSignValues& values, int signA, int signB, int signC);
// The reduction of a pair of signs with one ruler (pair types 1..5: Aries-Scorpio,
// Taurus-Libra, Gemini-Virgo, Sagittarius-Pisces, Capricorn-Aquarius) after
// B. V. Raman's rules, read on the triplicity-reduced values `reduced` with the
// number of Ashtakavarga points standing in each sign; type 6 keeps Cancer and Leo.
void EkadhipatyaReduction(const TSignValues& reduced, const std::array<int, 12>& occupants, TSignValues& values,
                          int pairType);
// The three reductions in a row for a point's counts: (trikona, ekadhipatya).
std::pair<TSignValues, TSignValues> ReduceAshtakavarga(const TSignValues& counts, const std::array<int, 12>& occupants);

// One chart of the values: sides round(scale × 4 × unit) + 3 pixels, transparent
// ground; layout by `style` (6 North-Indian, 7 South-Indian, other round), houses
// and sectors placed from the Ascendant's sign `ascSign` (1..12).
QImage DrawAshtakavargaChart(int style, int ascSign, const TSignValues& values, double scale, int unit, bool signGlyphs);
// Draws and writes "__TempFile___print<n>_Ashta_<name>.png" in the language folder
// into `path`; false when the file cannot be written.
bool AshtakavargaChartImage(TAstroEvent& chart, int left, int top, QString& path, double scale,
                            const TSignValues& values, const QString& name, int unitW, int unitH);
// The pictures of one page added to `paths`: the sarva chart, or the counts, the
// triplicities and the pairs of a point of the Ashtakavarga (none for another point).
void AshtakavargaChartImages(TAstroEvent& chart, int point, bool sarva, double scale, QStringList& paths);
