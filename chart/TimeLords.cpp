#include "chart/TimeLords.h"

#include "chart/ChartRulers.h"
#include "chart/PlanetaryHours.h"
#include "chart/DegreeDignities.h"
#include "chart/Dignities.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/DatedPlace.h"
#include "foundation/JulianDate.h"
#include "foundation/Variables.h"

#include <swephexp.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kRadToDeg = 57.29577951308232;
constexpr int kPlanets = 7;

// ---- Firdaria tables ----
// Days from the birth at which each entry begins. Each major period is split into
// seven equal sub-periods (the nodes into none); the values are those of the
// published tables, which round the sub-period starts to whole days.
// By day: Sun 10 years, Venus 8, Mercury 13, Moon 9, Saturn 11, Jupiter 12, Mars 7,
// North Node 3, South Node 2 (75 years), then the Sun's ten years again.
constexpr double kDayOffsets[59] = {
    0,        521,      1043,     1565,     2087,     2609,     3130,     3652.5,   4070,     4487,
    4904,     5322,     5739,     6157,     6574.5,   7252,     7931,     8609,     9287,     9966,
    10644,    11322.75, 11792,    12261,    12731,    13201,    13670,    14140,    14610,    15184,
    15758,    16331,    16905,    17479,    18053,    18627.75, 19253,    19880,    20506,    21132,
    21758,    22384,    23010.75, 23376,    23741.25, 24106.5,  24471.75, 24837,    25202.25,
    25567.5,  // 70 years: the end of the Mars period
    26663.25, 27393.75, 27915.5,  28437,    28959,    29481,    30002,    30524.5,  31046.25};
// By night: Moon 9 years, Saturn 11, Jupiter 12, Mars 7, Sun 10, Venus 8, Mercury 13,
// North Node 3, South Node 2 (75 years), then the Moon's nine years again.
constexpr double kNightOffsets[59] = {
    0,        469,      939,      1408,     1878,     2348,     2817,     3287.25,  3861,     4435,
    5009,     5583,     6157,     6731,     7305,     7931,     8557,     9183,     9809,     10435,
    11061,    11688,    12053.25, 12418.5,  12783.75, 13149,    13514.25, 13879.5,  14244.75, 14766.5,
    15288,    15810,    16331,    16853,    17375,    17897.25, 18314,    18732,    19149,    19567,
    19984,    20401,    20819.25, 21497,    22175,    22854,    23532,    24210,    24889,    25567.5,
    26663.25, 27393.75, 27863,    28333,    28802,    29272,    29741,    30211,
    30681  // 84 years: the end of the repeated Moon period, where Saturn's begins again
};

constexpr int kDayMajors[7] = {0, 3, 2, 1, 6, 5, 4};
constexpr int kNightMajors[7] = {1, 6, 5, 4, 0, 3, 2};

// The decennial months of the planets 0..6.
constexpr int kDecennialMonths[kPlanets] = {19, 25, 20, 8, 15, 12, 30};
constexpr double kAstronomicalMonth = 30.43685;
constexpr double kDecennialMainDays = 129 * 30.0;  // 3870

bool IsPlanet(int p) { return p >= 0 && p < kPlanets; }

// The seven planets in zodiacal order of their birth longitudes (stored, tropical).
std::array<int, kPlanets> ZodiacalOrder(const TEphem& birth) {
  std::array<int, kPlanets> order{0, 1, 2, 3, 4, 5, 6};
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return birth.Points[a].Longitude < birth.Points[b].Longitude; });
  return order;
}

// The zodiacal order turned to begin with a planet.
std::array<int, kPlanets> RotatedTo(const std::array<int, kPlanets>& order, int first) {
  const auto at = std::find(order.begin(), order.end(), first);
  std::array<int, kPlanets> r{};
  const int k = at == order.end() ? 0 : int(at - order.begin());
  for (int i = 0; i < kPlanets; ++i) r[i] = order[(k + i) % kPlanets];
  return r;
}

// Whole-sign house of a birth point counted from the birth Ascendant's sign.
int BirthWholeSignHouse(const TEphem& birth, int point) {
  const int h = SignOfLongitude(birth.Points[point].Longitude) - SignOfLongitude(birth.Points[16].Longitude) + 1;
  return h <= 0 ? h + 12 : h;
}

// The first lord of the decennials: the light of the chart's sect when it stands in
// a good house (1, 4, 5, 7, 9, 10, 11 from the Ascendant by sign), else the other
// light, else the first planet to rise after the birth.
int DecennialFirstLord(TAstroEvent& ev) {
  const int sectLight = IsNightChart2(ev) ? 1 : 0;
  for (int c : {sectLight, 1 - sectLight}) {
    switch (BirthWholeSignHouse(ev.Second, c)) {
      case 1: case 4: case 5: case 7: case 9: case 10: case 11: return c;
      default: break;
    }
  }
  const int rising = FirstRisingPlanet(ev);
  return IsPlanet(rising) ? rising : sectLight;
}

}  // namespace

// ---- Years ----

double CycleYearLength(double jd) {
  const double v = Vars.DureeAnneeCycleIndien;
  // 365.25 asks for the tropical year; a length of zero or less (a configuration that
  // never set it) would collapse every period to its start.
  if (v == 365.25 || !std::isfinite(v) || v <= 0) return TropicalYearLength(jd);
  return v;
}

namespace {

// The birth's civil date and time at the birthplace (its moment on the place's clock by
// the zone history), as a julian day.
double CivilBirth(TAstroEvent& ev) { return ClockJulDayOfUt(ev.Second.Date, ev.Second.Date.Jjulien()); }

}  // namespace

// Read without re-encoding the date (which would round its Julian day to the second).
int NatalYear(TAstroEvent& ev) { return SplitJulDay(CivilBirth(ev)).year; }

int ChartAge(TAstroEvent& ev) {
  // The chart's moment read on the clock of the birthplace, so that the birthday turns
  // at the birth's own civil date and time there.
  const double now = ClockJulDayOfUt(ev.Second.Date, ChartMomentUt(ev));
  return CompletedYears(CivilBirth(ev), now);
}

double BirthdayOfAge(TAstroEvent& ev, int age) {
  const TSplitJulDay b = SplitJulDay(CivilBirth(ev));
  return JulDayOfDateTime(b.day, b.month, b.year + age, b.hour, b.minutes, b.seconds);
}

int CompletedYears(double civilBirth, double civilNow) {
  const TSplitJulDay b = SplitJulDay(civilBirth), n = SplitJulDay(civilNow);
  int years = n.year - b.year;
  // A birthday of 29 February falls on 1 March in the other years.
  // Half a second of slack: the birthday is rebuilt from the birth's whole seconds.
  if (civilNow + 0.5 / 86400.0 < JulDayOfDateTime(b.day, b.month, n.year, b.hour, b.minutes, b.seconds)) --years;
  return years;
}

// ---- Profections and year lords ----

int NextChaldeanPlanet(int p) {
  static constexpr int kNext[kPlanets] = {3, 6, 1, 2, 0, 4, 5};
  return IsPlanet(p) ? kNext[p] : NoPoint;
}

int ProfectionRuler(TAstroEvent& ev) {
  int n = SignOfLongitude(ev.GetLongitude2(16)) + ChartAge(ev);
  n = CycleIndex(n - 1, 12) + 1;
  return ActiveRulerOf((n - 1) * 30.0);
}

void YearLords(TAstroEvent& ev, int& yearLord, int& hourRuler, int& profectionHouse) {
  int d = HouseMaster2(ev, 1);
  if (d == 9) d = 4;        // Pluto: Mars
  else if (d == 8) d = 5;   // Neptune: Jupiter
  else if (d == 7) d = 6;   // Uranus: Saturn
  const int age = ChartAge(ev);
  if (!IsPlanet(d)) {
    yearLord = NoPoint;
  } else {
    for (int i = 0; i < (age > 0 ? age % kPlanets : 0); ++i) d = NextChaldeanPlanet(d);
    yearLord = d;
  }
  hourRuler = PlanetaryHourRuler(ev);
  profectionHouse = CycleIndex(age, 12) + 1;
}

void DivisorAt(TAstroEvent& ev, double& ascendant, int& divisor, double x) {
  const double j2 = GetLocalJulDay(ev.Second.Date);
  const double years = std::abs(x - j2) / ev.TropicalYearDays();
  const double theta = ev.Second.RamcRad + years / kRadToDeg;
  const double phi = ev.Second.Date.Place.Latitude / kRadToDeg;
  ascendant = Mod360(ev.AscendantOfRamc(phi, theta) * kRadToDeg);
  divisor = DignitiesOfDegree(ascendant, false).Term;  // the term does not depend on the sect
}

int ChartDivisor(TAstroEvent& ev, double& ascendant, int& divisor) {
  DivisorAt(ev, ascendant, divisor, GetLocalJulDay(ev.Chart.Date));
  return divisor;
}

double AnnualProfection(TAstroEvent& ev, std::array<double, 7>& dates, double x) {
  const double a = ev.GetLongitude2(16);
  const double p = FloatMod((SignOfLongitude(a) + ChartAge(ev) - 1) * 30.0 + FloatMod(a, 30.0), 360.0);
  const int s = SignOfLongitude(p);
  const double r = 30.0 - FloatMod(p, 30.0);
  std::array<double, 31> step{};
  for (int k = 0; k <= 30; ++k) step[k] = ev.TropicalYearDays() * k / 30.0;
  const double result = x + step[std::clamp(int(std::trunc(r)), 0, 30)];
  const double base = result - 365.25;
  dates.fill(0.0);
  for (int planet = 0; planet < kPlanets; ++planet) {
    const double l = FloatMod(ev.GetLongitude2(planet), 360.0);
    bool qualifies = false;
    for (double g : {0.0, 60.0, 90.0, 120.0, 180.0})
      if (SignOfLongitude(FloatMod(l + g, 360.0)) == s || SignOfLongitude(FloatMod(l - g, 360.0)) == s)
        qualifies = true;
    if (qualifies) dates[planet] = step[std::clamp(int(std::trunc(FloatMod(l, 30.0))), 0, 30)] + base;
  }
  return result;
}

// ---- Decennials ----

int FirstRisingPlanet(TAstroEvent& ev) {
  if (ev.Chart.PlanetaryHours.size() < 38) ev.Chart.PlanetaryHours.resize(38);
  const TTrueDate& birth = ev.Second.Date;
  double geo[3] = {birth.PlaceLongitude, birth.PlaceLatitude, double(birth.Place.Elevation)};
  const double from = birth.Jjulien();
  int best = NoPoint;
  double bestTime = 0;
  for (int i = 0; i < kPlanets; ++i) {
    double t = 0;
    char err[AS_MAXCH];
    // The search starts at the birth itself, so the first rising found is the first after it.
    if (swe_rise_trans(from, i, nullptr, 0, SE_CALC_RISE, geo, 1000.0, 14.0, &t, err) != 0) continue;
    if (!(t > from)) continue;
    if (best == NoPoint || t < bestTime) {
      best = i;
      bestTime = t;
    }
  }
  return best;
}

double DecennialMonthDays(int planet) {
  if (!IsPlanet(planet)) return 0;
  return Vars.UseAstronomicalMonths ? kDecennialMonths[planet] * kAstronomicalMonth : kDecennialMonths[planet] * 30.0;
}

double DecennialPeriodDays() { return kDecennialMainDays; }

void BuildDecennials(TAstroEvent& ev, std::vector<TRecChrono>& list) {
  if (list.size() < 84) list.resize(84);
  TSiderealSwitch tropical(false);
  const auto zodiacal = ZodiacalOrder(ev.Second);
  const auto order = RotatedTo(zodiacal, DecennialFirstLord(ev));
  // A main period is 129 months of 30 days whichever month the sub-periods count: with
  // astronomical months the seven sub-periods (3926.35 days) run past the next start,
  // and the last of them is cut short there.
  const double length = DecennialPeriodDays();
  const double birth = ev.Second.Date.Jjulien();
  for (int j = 0; j < 12; ++j) {
    const int lord = order[j % kPlanets];
    const auto subs = RotatedTo(zodiacal, lord);
    TRecChrono& main = list[7 * j];
    main.StartDay = birth + j * length;
    main.Lord = main.SubLord = lord;
    for (int t = 1; t < kPlanets; ++t) {
      const TRecChrono& before = list[7 * j + t - 1];
      TRecChrono& e = list[7 * j + t];
      e.StartDay = before.StartDay + DecennialMonthDays(before.SubLord);
      e.Lord = lord;
      e.SubLord = subs[t];
    }
  }
}

void ChronocratorsAt(TAstroEvent& ev, int& lord, int& subLord, double x) {
  std::vector<TRecChrono> list(90);
  BuildDecennials(ev, list);
  int i = 0;
  while (i < 84 && !(list[i].StartDay > x)) ++i;
  if (i == 0) i = 1;
  lord = list[i - 1].Lord;
  subLord = list[i - 1].SubLord;
}

// ---- Firdaria ----

double FirdariaOffset(int i, bool night) {
  i = std::clamp(i, 0, 58);
  return night ? kNightOffsets[i] : kDayOffsets[i];
}

void FirdariaPair(int i, bool night, int& major, int& sub) {
  i = std::clamp(i, 0, 58);
  const int* majors = night ? kNightMajors : kDayMajors;
  if (i == 49) {
    major = sub = 10;
  } else if (i == 50) {
    major = sub = 11;
  } else if (i == 58) {
    // The second major period of the table begins again.
    major = sub = majors[1];
  } else {
    const int k = i < 49 ? i : i - 51;  // 51..57 repeat the first major period
    major = majors[k / 7];
    sub = major;
    for (int step = 0; step < k % 7; ++step) sub = NextChaldeanPlanet(sub);
  }
}

double FirdariaCycleDays() { return kDayOffsets[51]; }

void FirdariaLordsAt(bool night, int& major, int& sub, double b, double c) {
  const double cycle = FirdariaCycleDays();
  // Whole cycles of 75 years are removed; the table's last entries repeat its
  // beginning, so any date past them answers as its place in the cycle.
  if (c > b + FirdariaOffset(58, night)) c -= std::ceil((c - b - FirdariaOffset(58, night)) / cycle) * cycle;
  int i = 0;
  for (int k = 0; k <= 58; ++k)
    if (b + FirdariaOffset(k, night) <= c) i = k;
  FirdariaPair(i, night, major, sub);
}

void BuildFirdaria(bool night, std::vector<TRecChrono>& list, double x) {
  if (list.size() < 80) list.resize(80);
  for (int i = 0; i <= 50; ++i) {
    list[i].StartDay = x + FirdariaOffset(i, night);
    FirdariaPair(i, night, list[i].Lord, list[i].SubLord);
  }
  for (int k = 0; k <= 28; ++k) {
    TRecChrono& e = list[51 + k];
    e.StartDay = x + FirdariaOffset(k, night) + FirdariaOffset(51, night);
    FirdariaPair(k, night, e.Lord, e.SubLord);
  }
}
