#include "chart/AlmutenTables.h"

#include <optional>

#include "chart/AstroEvent.h"
#include "chart/PlanetaryHours.h"
#include "chart/DegreeDignities.h"
#include "chart/Dignities.h"

namespace {

// Almuten scores of the seven planets at the degree of `point`; a point whose
// position cannot be read scores nothing.
TAlmutenRow PointScores(TAstroEvent& chart, int point, bool allTriplicities) {
  TAlmutenRow row{};
  const std::optional<double> x = chart.LongitudeOf(point);
  if (!x) return row;
  TDignities rulers;
  DignitiesOfDegree(chart, rulers, *x);
  for (int j = 0; j < 7; ++j) row[j] = AlmutenScoreOfRulers(j, rulers, SignNumberOf(*x), allTriplicities);
  return row;
}

TAlmutenRow HouseScores(TAstroEvent& chart) {
  TAlmutenRow row{};
  for (int j = 0; j < 7; ++j) {
    const std::optional<double> x = chart.LongitudeOf(j);
    if (!x) continue;
    int house = 0;
    chart.HouseOfLongitude(house, *x);
    row[j] = AlmutenHouseScore(house);
  }
  return row;
}

bool IsPlanet(int p) { return p >= 0 && p < 7; }

}  // namespace

void AlmutenTable(TAstroEvent& chart, int& syzygy, TAlmutenTable& table) {
  table = {};
  syzygy = chart.LunarPhaseOctant() < 4 ? 28 : 29;
  const int places[5] = {0, 1, 16, 15, syzygy};
  for (int r = 0; r < 5; ++r) table[r] = PointScores(chart, places[r], true);
  table[5] = HouseScores(chart);
  const double ut = ChartMomentUt(chart);
  const TPlanetaryDay day = PlanetaryDayAt(chart.Chart.Date, ut);
  const int dayRuler = day.DayRuler, hourRuler = day.HourRuler(day.HourAt(ut));
  if (IsPlanet(dayRuler)) table[6][dayRuler] = 7;
  if (IsPlanet(hourRuler)) table[7][hourRuler] = 6;
  for (int r = 0; r < 8; ++r)
    for (int j = 0; j < 7; ++j) table[8][j] += table[r][j];
}

void AlmutenAllPoints(TAstroEvent& chart, TAlmutenAllPoints& table) {
  table = {};
  for (int p = 0; p <= 30; ++p) table[p] = PointScores(chart, p, false);
  table[31] = HouseScores(chart);
  const double ut = ChartMomentUt(chart);
  const TPlanetaryDay day = PlanetaryDayAt(chart.Chart.Date, ut);
  const int dayRuler = day.DayRuler, hourRuler = day.HourRuler(day.HourAt(ut));
  if (IsPlanet(dayRuler)) table[dayRuler][dayRuler] += 7;
  if (IsPlanet(hourRuler)) table[hourRuler][hourRuler] += 6;
  for (int p = 0; p <= 30; ++p)
    if (IsActivePoint(p))
      for (int j = 0; j < 7; ++j) table[32][j] += table[p][j];
}
