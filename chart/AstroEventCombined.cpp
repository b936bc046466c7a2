// Charts built from two charts for the two-chart commands (composites, the midpoint
// chart, house overlays, pairs for a two-wheel display), the twelve phases of the
// progressed lunation of a year, and the Moon's sign ingresses of a month.
#include <algorithm>
#include <cmath>

#include "chart/AstroEvent.h"
#include "chart/ChartRoutines.h"
#include "chart/CombinedCharts.h"
#include "chart/IndianChart.h"
#include "chart/KeyAspects.h"
#include "chart/MoonIngress.h"
#include "chart/OrbSets.h"
#include "chart/TimeLords.h"
#include "chart/TimeSearches.h"
#include "foundation/DatedPlace.h"
#include "foundation/Day1900.h"
#include "foundation/JulianDate.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"

namespace {

// A heap copy released however the caller leaves.
struct OwnedCopy {
  TEphem *e = nullptr;
  explicit OwnedCopy(const TEphem &source) { NewEphemCopy(&source, e); }
  ~OwnedCopy() { DisposeEphem(e); }
  OwnedCopy(const OwnedCopy &) = delete;
  OwnedCopy &operator=(const OwnedCopy &) = delete;
};

void KeepAs(TEphem *&slot, const TEphem &source, int kind)
{
  if (!slot) NewEphem(slot);
  CopyEphem(&source, slot);
  slot->Kind = static_cast<uint8_t>(kind);
}

// Chart A's positions over chart B's houses: the records exchange their house data.
void ExchangeHouses(TEphem &a, TEphem &b)
{
  for (int n = 32; n <= 43; ++n) std::swap(a.Points[n], b.Points[n]);
  std::swap(a.Cusps, b.Cusps);
  std::swap(a.HouseStarts, b.HouseStarts);
  std::swap(a.ExtraEntries, b.ExtraEntries);
}

int NextSign(int s) { return s % 12 + 1; }

// Year * 12 + month of the civil date of a Julian day.
int MonthIndex(double jd)
{
  const TSplitJulDay p = SplitJulDay(jd);
  return p.year * 12 + p.month;
}

}  // namespace

bool TAstroEvent::BuildTwoChartChart(const TEphem &chartA, const TEphem &chartB, int type)
{
  try {
    // Private copies: the records given may be this object's own.
    const OwnedCopy a(chartA), b(chartB);
    KeepAs(KeptWheel3, *a.e, 68);
    KeepAs(KeptSecond, *b.e, 69);
    CopyEphem(a.e, &Chart);
    CopyEphem(b.e, &Second);

    auto reload = [&] {
      CopyEphem(KeptWheel3, &Chart);
      CopyEphem(KeptSecond, &Second);
    };
    auto pairAs = [&](int kind) {
      CopyEphem(&Chart, &Second);
      SetChartKind(kind);
    };
    auto composite = [&] { CompositeChart(*this, GetResTextNum(174), *a.e, *b.e); };
    auto compositeByMethod = [&](int method) {
      PairChart(*this, method == 1 ? GetResText(QStringLiteral("waitfor")) : GetResTextNum(175), *a.e, *b.e, method);
      // Houses from the reflected Ascendant; the user's house system is only borrowed.
      const int32_t used = Vars.UsedDomification, horary = Vars.horaryDomification;
      HousesFromGivenAsc(Chart.Points[16].Longitude);
      Vars.UsedDomification = used;
      Vars.horaryDomification = horary;
    };
    auto midpointChart = [&] {
      CompositeByDate(*this, *a.e, *b.e);
      Chart.PairLabel = GetResTextNum(20035);
    };

    switch (type) {
      case 0: composite(); break;
      case 1: compositeByMethod(1); break;
      case 2: compositeByMethod(2); break;
      case 3: midpointChart(); break;
      case 4:
      case 5: {
        ExchangeHouses(Chart, Second);
        const QString nameA = a.e->Names[D_nom].trimmed(), nameB = b.e->Names[D_nom].trimmed();
        Chart.Names[D_nom] = a.e->Names[D_nom] + QStringLiteral("/") + b.e->Names[D_nom];
        SetChartKind(type == 4 ? 143 : 166);
        Chart.PairLabel = FormatResTextNumChecked(20036, nameA, nameB);
        break;
      }
      case 6: reload(); composite(); pairAs(75); break;
      case 7: reload(); composite(); pairAs(77); break;
      case 8: reload(); compositeByMethod(1); pairAs(75); break;
      case 9: reload(); compositeByMethod(2); pairAs(75); break;
      case 10:
      case 11:
        reload();
        compositeByMethod(type == 10 ? 1 : 2);
        SetChartKind(77);
        CopyEphem(KeptWheel3, &Second);
        break;
      case 12: reload(); midpointChart(); pairAs(79); break;
      case 13: reload(); midpointChart(); pairAs(80); break;
      case 14:
        SetChartKind(68);
        Chart.PairLabel = FormatResTextNumChecked(2638, Chart.Names[D_nom], Second.Names[D_nom]);
        break;
      case 15:
        CopyEphem(b.e, &Chart);
        SetChartKind(69);
        break;
      default: break;
    }
    if (type <= 2 || type == 4 || type == 5) ComputeAshtakavarga(*this);
    // The pairs for a two-wheel display are complete here.
    if (type >= 6 && type <= 13) return true;

    Chart.CombinedType = type;
    KeptWheel3->CombinedType = type;
    KeptSecond->CombinedType = type;
    if (type == 1 || type == 2) UpdateDominantElement(*this);
    CollectKeyAspects(*this);
    ComputeAspects();
    StarComputation.ClearRisingNames();
    return true;
  } catch (const std::exception &) {
    return false;
  }
}

void TAstroEvent::ProgressedLunationPhases(int year)
{
  TEphem *kept = nullptr;
  NewEphemCopy(&Chart, kept);
  auto table = Chart.LunationTable;
  Chart.VariantType = 0;
  const int years = year - NatalYear(*this);
  CopyEphem(&Second, &Chart);
  TTrueDate &date = Chart.Date;
  date.SetJjulien(Second.Date.Jjulien() + years);  // a day of ephemeris for each year of life
  Chart.EventsYear = static_cast<int16_t>(JulDayYear(Second.Date.Jjulien()));

  // The new moon of the lunation that the series gives for a day: the one begun before it.
  auto newMoonFrom = [&](double jd) {
    const TSplitJulDay p = SplitJulDay(jd);
    date.SetJjulien(jd);
    const double dayNumber =
        DateTimeToDay1900(p.day, p.month, p.year, p.hour, p.minutes, p.seconds + DeltaTSeconds());
    double newMoon = 0, fullMoon = 0, firstQuarter = 0, lastQuarter = 0;
    LunationPhaseTimes(newMoon, fullMoon, firstQuarter, lastQuarter, dayNumber);
    RefineNewMoon(newMoon);
    date.SetJjulien(newMoon + Day1900Epoch);
  };
  auto calendarYear = [&](double jd) { return JulDayYear(ProgressedCalendarDate(jd)); };
  newMoonFrom(date.Jjulien());
  // A lunation too far from the year asked for gives way to its neighbour; the search
  // starts inside that neighbour, as the series answers the lunation begun before its day.
  if (calendarYear(date.Jjulien()) < year - 14)
    newMoonFrom(date.Jjulien() + 29 + 14.75);
  else if (calendarYear(date.Jjulien()) > year + 10)
    newMoonFrom(date.Jjulien() - 14.75);
  const double start = date.Jjulien();

  // The Sun-Moon angles 0, 315, 300, 270, 240, 225, 180, 135, 120, 90, 60, 45 (Sun minus
  // Moon), and the elongation to the next phase, stepped before each search.
  const int types[12] = {1, 12, 8, 4, 6, 14, 2, 13, 5, 3, 7, 11};
  const double steps[12] = {45, 15, 30, 30, 15, 45, 45, 15, 30, 30, 15, 0};
  for (int p = 0; p < 12; ++p) {
    double jd = date.Jjulien(), sun = 0, moon = 0;
    double found = FindExactTime(*this, 0, false, 0, 1, &sun, &moon, &jd, types[p], 0, 0, 0, 0, 0);
    if (p == 0 && calendarYear(start) > year + 10) {
      jd = start - 32;
      date.SetJjulien(jd);
      found = FindExactTime(*this, 0, false, 0, 1, &sun, &moon, &jd, types[p], 0, 0, 0, 0, 0);
    }
    // A search that could not run leaves the rest of the table empty rather than wrong.
    if (found == 0.0) {
      for (int q = p; q < 12; ++q) table[q] = {0, 0, 0, 0};
      break;
    }
    table[p] = {sun, moon, ProgressedCalendarDate(found), found};
    date.SetJjulien(found);
    if (steps[p] > 0 && Chart.Points[1].Speed > 0) {
      date.SetJjulien(date.Jjulien() + steps[p] / Chart.Points[1].Speed);
      ComputeMoon();
      date.SetJjulien(date.Jjulien() + 2);
    }
  }
  Vars.BOOLarray[3] = false;
  MoveEphem(kept, &Chart);
  Orbes().SelectForKind(Chart.Kind, false);
  Chart.LunationTable = table;
}

int TAstroEvent::MoonCalendar(std::array<TMoonCalendarEntry, 33> &entries, double julianDay)
{
  TEphem *kept = nullptr;
  NewEphemCopy(&Chart, kept);
  TTrueDate &date = Chart.Date;
  date.SetTrueJulDay(julianDay);
  date.SetJjulien(julianDay);
  const TSplitJulDay today = SplitJulDay(julianDay);
  const int m = today.month, y = today.year, month = y * 12 + m;
  // The first of the month at 0h on the clock of the place, in Universal Time.
  auto placeClock = [&](double civil) {
    date.SetTrueJulDay(civil);
    date.SetJjulien(UtOfClockJulDay(date, civil));
  };
  placeClock(JulDayOf(1, m, y));

  // The Moon's row of the natal Ashtakavarga gives the points of each sign it enters.
  ComputeAshtakavarga(*this);
  const auto moonPoints = Chart.Ashtakavarga[1];
  auto pointsIn = [&](int sign) { return moonPoints[sign - 1]; };

  ComputeMoon();
  int s = GetSign(1);
  entries.fill(TMoonCalendarEntry{});
  const int firstWeekDay = WeekDayOfJulDay(date.GetTrueJulDay());
  // Weeks end on Sundays: the week number grows after each day that ends one.
  int weekOfDay[32] = {};
  for (int d = 1, week = 1; d <= 31; ++d) {
    weekOfDay[d] = week;
    if ((d + firstWeekDay - 1) % 7 == 0) ++week;
  }
  entries[0] = {s, date.GetTrueJulDay(), 1, firstWeekDay, pointsIn(s), 1};
  s = NextSign(s);

  const bool keptRising = Vars.CalcStarsRisingCulminating;
  Vars.CalcStarsRisingCulminating = false;
  int n = 1;
  // Some 13 ingresses a month; the bound only guards against a search that never ends.
  bool searchAgain = false;
  for (int rounds = 0; rounds < 100 && n < int(entries.size()); ++rounds) {
    if (!searchAgain && MonthIndex(date.GetTrueJulDay()) != month) break;
    searchAgain = false;
    MoonIngressSearch(*this, s, date.Jjulien());
    const int now = MonthIndex(date.GetTrueJulDay());
    if (n > 5 && now > month) break;
    if (now < month) {
      s = NextSign(s);
      searchAgain = true;
      continue;
    }
    s = GetSign(1);
    if (n == 1 && entries[0].Sign == s) n = 0;
    const TSplitJulDay d = SplitJulDay(date.GetTrueJulDay());
    entries[n] = {s, date.GetTrueJulDay(), d.day, d.weekDay, pointsIn(s), weekOfDay[std::clamp(d.day, 1, 31)]};
    ++n;
    s = NextSign(s);
    date.SetJjulien(date.Jjulien() + 1.2);
    if (n < 5 && now > month) placeClock(JulDayOf(2, m, y));
  }
  Vars.CalcStarsRisingCulminating = keptRising;
  if (n > 1) QuickSortMoonCalendar(entries, 0, n - 1);
  MoveEphem(kept, &Chart);
  Orbes().SelectForKind(Chart.Kind, false);
  return n;
}
