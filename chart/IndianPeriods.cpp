#include "chart/IndianPeriods.h"

#include "chart/ChartRulers.h"
#include "chart/Dignities.h"
#include "chart/DivisionalSwitch.h"
#include "chart/IndianTables.h"
#include "chart/TimeLords.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/DatedPlace.h"
#include "foundation/EphemerisAccess.h"
#include "foundation/JulianDate.h"
#include "foundation/Names.h"
#include "foundation/Variables.h"

#include <algorithm>
#include <cmath>

namespace {

// Days from the birth after which the list ends (120 years of 365.26 days).
constexpr double kListSpanDays = 43831.2;

// The periods of one level that start together are one change of lords: the first
// (highest level) is kept.
bool PeriodBefore(const TKPEvent& a, const TKPEvent& b) {
  if (a.Start != b.Start) return a.Start < b.Start;
  if (a.Level != b.Level) return a.Level < b.Level;
  return a.End > b.End;
}

void SetLordsFrom(TKPEvent& e, const TKPEvent& parent, int level, int lord) {
  for (int k = 0; k < 4; ++k) e.Lords[k] = k < level ? parent.Lords[k] : uint8_t(lord);
}

}  // namespace

// ---- Lords and nakshatras ----

int IndianLordToPoint(int lord) {
  static constexpr int kPoints[10] = {0, 1, 4, 2, 5, 3, 6, 10, 11, 16};
  return lord >= 0 && lord <= 9 ? kPoints[lord] : NoPoint;
}

int PointToIndianLord(int point) {
  // The lords count in the Indian order of the tables; other points keep their number.
  const int lord = IndianOrderOfPoint(point);
  return lord >= 0 ? lord : point;
}

double StretchForAbhijit(double x) {
  if (x <= 266.6666666667) return x;
  if (x <= 276.6666666667) return (x - 266.6666666667) * 1.333333333333 + 266.6666666666;
  if (x <= 280.8888888889) return (x - 276.6666666667) * 3.157894736857936 + 279.99999999993;
  if (x <= 293.6666666667) return (x - 280.8888888889) * 1.071428571 + 293.33333333326;
  return x + 13.33333333333;
}

int NakshatraIndex(bool abhijit, double longitude) {
  if (!std::isfinite(longitude)) return 0;  // a failed reading never indexes the mansions
  if (abhijit) return std::clamp(int(std::floor(StretchForAbhijit(Mod360(longitude)) / NakshatraSpan)), 0, 27);
  return int(std::floor(FloatMod(longitude / NakshatraSpan, 360.0))) % 27;
}

double NakshatraPosition(bool abhijit, double longitude) {
  const double x = Mod360(longitude);
  return FloatMod(abhijit ? StretchForAbhijit(x) : x, NakshatraSpan);
}

QString TKPEvent::StartText() const { return FormatJulDayText(0, Start); }

// ---- Searches of the Moon ----

double LuminaryLongitudeAt(int body, double& speed, double jd) {
  const double l = CalcBodyLongitude(int16_t(body), SweCalcFlags(), jd + GetDeltaT(jd));
  speed = LastLongitudeSpeed();
  if (!IsSiderealOn()) return l;
  return Mod360(l + GetAyanamsa(jd) + Vars.DiffsvpAnayamsa);
}

double FindMoonLongitudeTime(TJulianDate& date, double longitude) {
  for (int step = 0; step < 21; ++step) {
    double speed = 0;
    const double found = LuminaryLongitudeAt(1, speed, date.Jjulien());
    double d = found - longitude;
    while (d > 200.0) d -= 360.0;
    while (d < -200.0) d += 360.0;
    if (!std::isfinite(d) || speed == 0) break;
    date.SetJjulien(date.Jjulien() - d / speed);
    if (std::abs(d) <= 1e-7) break;
  }
  return date.Jjulien();
}

// ---- TDasa ----

TDasa::TDasa(TAstroEvent& c, bool second) : chart(c), useSecondDate(second) {
  birth = second ? chart.Second.Date.Jjulien() : chart.Chart.Date.Jjulien();
  TSiderealSwitch sidereal(true);
  TDivisionalAllScope plain(chart, 0);
  moon = chart.GetLongitude2(1);
}

void TDasa::GetLordName(int, QString& text) { text = lordName; }

double TDasa::GetPeriodStart(int n) const { return n >= 0 && n < int(periods.size()) ? periods[n].Start : 0.0; }

int TDasa::GetPeriodLevel(int n) const { return n >= 0 && n < int(periods.size()) ? periods[n].Level : -1; }

int TDasa::GetPeriodLord(int n, int level) const {
  if (n < 0 || n >= int(periods.size()) || level < 0 || level > 3) return -1;
  return periods[n].Lords[level];
}

int TDasa::GetPeriodLordPoint(int n, int level) const {
  const int lord = GetPeriodLord(n, level);
  return lord < 0 ? NoPoint : LordPoint(lord & 0x7F);
}

int TDasa::LordPoint(int lord) const { return IndianLordToPoint(lord); }

void TDasa::DeletePeriodsAfter(double x) {
  std::erase_if(periods, [&](const TKPEvent& e) { return e.Start > birth + x; });
}

TKPEvent TDasa::NewPeriod(int level, int lordIndex, double start, double end) const {
  TKPEvent e;
  e.Level = level;
  e.LordIndex = lordIndex;
  e.Start = start + startOffset;
  e.End = end + startOffset;
  return e;
}

double TDasa::ElapsedPortionAtBirth(bool pada) {
  const double l = moon;
  const double n = std::floor(l / NakshatraSpan) * NakshatraSpan;
  const double p = n + std::floor((l - n) / PadaSpan) * PadaSpan;
  if (Vars.iNakshatraPortionMode) {
    // By time: the share of the Moon's passage through the unit already gone at the birth.
    TSiderealSwitch sidereal(true);
    const double from = pada ? p : n;
    const double to = Mod360(from + (pada ? PadaSpan : NakshatraSpan));
    TJulianDate d1, d2;
    d1.SetJjulien(birth);
    d2.SetJjulien(birth);
    const double t1 = FindMoonLongitudeTime(d1, from);
    const double t2 = FindMoonLongitudeTime(d2, to);
    if (t2 > t1) {
      const double f = (birth - t1) / (t2 - t1);
      if (f >= 0 && f <= 1) return f;
    }
  }
  return pada ? (l - p) / PadaSpan : (l - n) / NakshatraSpan;
}

// ---- The generic nakshatra expert ----

double TGenericNakshatraDasaExpert::CycleDays() { return GetCycleYears() * CycleYearLength(birth); }

void TGenericNakshatraDasaExpert::BuildMainPeriods(int) {
  startOffset = 0;
  if (!std::isfinite(moon)) return;
  const int f = GetFirstLord(int(std::floor(moon / NakshatraSpan)));
  const double e = ElapsedPortionAtBirth(false);
  const double year = CycleYearLength(birth);
  double start = birth - year * GetPeriodYears(f) * e;
  double end = start + GetCycleYears() * year;
  // One cycle after another from the lord of the Moon's nakshatra: each cycle is a
  // parent whose level-0 parts are the main periods; the last cycle adds the first
  // period of the next one, so the list reaches past its span.
  for (int covered = 0; covered < 100; covered += GetCycleYears()) {
    TKPEvent cycle = NewPeriod(0, f, start, end);
    for (auto& l : cycle.Lords) l = uint8_t(GetLordAt(f));
    currentStart = start;
    currentEnd = end;
    BuildSubPeriods(0, cycle);
    if (end - birth >= 0 && end - birth < 1) startOffset = end - birth;
    if (covered + GetCycleYears() < 100) {
      // The next cycle begins where this one's periods ended.
      start = periods.back().Start;
      periods.pop_back();
      end = start + GetCycleYears() * year;
    }
  }
}

void TGenericNakshatraDasaExpert::BuildSubPeriods(int level, const TKPEvent& parent) {
  currentStart = parent.Start;
  currentEnd = parent.End;
  const double span = currentEnd - currentStart;
  const int count = GetLordCount();
  int position = parent.LordIndex;
  for (int p = 0; p < count; ++p)
    if (GetLordAt(p) == parent.Lords[std::clamp(level, 0, 3)]) {
      position = p;
      break;
    }
  currentLord = position;
  const int entries = level == 0 ? count + 1 : count;
  double start = currentStart;
  for (int i = 0; i < entries; ++i) {
    const double length = GetPeriodYears(position) * span / GetCycleYears();
    TKPEvent e;
    e.Level = level;
    e.LordIndex = position;
    e.Start = start;
    e.End = start + length;
    SetLordsFrom(e, parent, level, GetLordAt(position));
    GetLordName(position, e.LordName);
    if (!(level == 3 && start == parent.Start)) periods.push_back(std::move(e));
    position = (position + 1) % count;
    start += length;
  }
}

void TGenericNakshatraDasaExpert::CollectLevel(int level) {
  auto& list = levels[std::clamp(level, 0, 4)];
  list.clear();
  list.reserve(periods.size());
  for (auto& e : periods)
    if (e.Level == level) list.push_back(std::move(e));
  periods.clear();
}

void TGenericNakshatraDasaExpert::SortPeriods() { std::stable_sort(periods.begin(), periods.end(), PeriodBefore); }

void TGenericNakshatraDasaExpert::ComputePeriods() {
  TDivisionalAllScope plain(chart, 0);
  const TTrueDate& date = useSecondDate ? chart.Second.Date : chart.Chart.Date;
  // Starts are shown at the clock time of the birth place: UT minus the zone offset.
  zoneShift = -ZoneOffsetAtUt(date, birth);
  currentStart = birth;
  periods.clear();
  for (auto& l : levels) l.clear();
  periods.reserve(9000);
  BuildMainPeriods(0);
  for (int level = 0; level <= 2; ++level) {
    CollectLevel(level);
    for (const TKPEvent& parent : levels[level]) BuildSubPeriods(level + 1, parent);
  }
  CollectLevel(3);
  periods.clear();
  for (int level = 0; level <= 3; ++level) {
    for (auto& e : levels[level]) periods.push_back(std::move(e));
    levels[level].clear();
  }
  TidyPeriods();
  AdjustForSystem();
}

void TGenericNakshatraDasaExpert::TidyPeriods() {
  if (periods.empty()) return;
  SortPeriods();
  periods.erase(std::unique(periods.begin(), periods.end(),
                            [](const TKPEvent& a, const TKPEvent& b) { return a.Start == b.Start; }),
                periods.end());
  for (auto& e : periods) {
    e.Start += zoneShift;
    e.End += zoneShift;
  }
  const double b = birth + zoneShift;
  // The period running at the birth is the last one starting at or before it.
  int running = 0;
  for (int i = 0; i < int(periods.size()); ++i)
    if (periods[i].Start <= b) running = i;
  periods.erase(periods.begin(), periods.begin() + running);
  const auto later = std::find_if(periods.begin(), periods.end(),
                                  [&](const TKPEvent& e) { return e.Start > b + kListSpanDays; });
  if (later != periods.end()) periods.erase(later + 1, periods.end());
  periods.front().Start = b;
  SortPeriods();
}

void TGenericNakshatraDasaExpert::LocatePada(int& mainLord, int& subLord, double longitude) {
  const int n = NakshatraIndex(UsesAbhijit(), longitude);
  const int f = GetFirstLord(n);
  const int count = GetLordCount();
  mainLord = GetLordAt(f);
  double m = GetPeriodYears(f) * NakshatraPosition(UsesAbhijit(), longitude) / NakshatraSpan;
  int w = f;
  for (int steps = 0; steps < 10; ++steps) {
    const double length = GetPeriodYears(f) * GetPeriodYears(w) / GetCycleYears();
    if (m <= length) break;
    m -= length;
    w = (w + 1) % count;
  }
  subLord = GetLordAt(w);
}

void TGenericNakshatraDasaExpert::BuildSubLordTable(double a, double b, double baseOrdinal) {
  subLordTable.clear();
  const int n = NakshatraIndex(false, a);
  const int count = GetLordCount();
  for (int s = 0; s < 32; ++s) {
    const int f = GetFirstLord((n + s) % 27);
    double current = FloatMod((n + s) * 13.33333333, 360.0);
    for (int k = 0; k < count; ++k) {
      const int h = (f + k) % count;
      TKPEvent e;
      e.Start = current + 1e-7;
      e.End = double(k) / count + s + baseOrdinal;
      e.LordIndex = GetLordAt(f);
      for (int l = 0; l < 4; ++l) e.Lords[l] = uint8_t(GetLordAt(f));
      e.Point = GetLordAt(h);
      double fromA = current - a;
      if (fromA < -300.0) fromA += 360.0;
      const bool beforeA = s == 0 && fromA < 0;
      const bool afterB = s >= 28 && current > b;
      if (!beforeA && !afterB) subLordTable.push_back(std::move(e));
      current += GetPeriodYears(h) * 13.333333333 / GetCycleYears();
    }
  }
}

// ---- Vimsottari ----

namespace {
constexpr int kVimsottariLords[9] = {0, 1, 2, 7, 4, 6, 3, 8, 5};
constexpr int kVimsottariYears[9] = {6, 10, 7, 18, 16, 19, 17, 7, 20};
}  // namespace

int TVimsottariBaseDasaExpert::GetLordAt(int position) { return kVimsottariLords[CycleIndex(position, 9)]; }
int TVimsottariBaseDasaExpert::GetFirstLord(int nakshatra) { return CycleIndex(nakshatra + 7, 9); }
double TVimsottariBaseDasaExpert::GetPeriodYears(int position) { return kVimsottariYears[CycleIndex(position, 9)]; }

double TVimsottariDasaExpert::GetBirthBalance(int& nakshatra) {
  if (!std::isfinite(moon)) {
    nakshatra = -1;
    return 0;
  }
  nakshatra = NakshatraIndex(false, moon);
  return GetPeriodYears(GetFirstLord(nakshatra)) * (1.0 - ElapsedPortionAtBirth(false));
}

// ---- Yogini ----

int TYoginiDasaExpert::GetLordAt(int position) {
  static constexpr int kLords[8] = {1, 0, 4, 2, 3, 6, 5, 7};
  return kLords[CycleIndex(position, 8)];
}
int TYoginiDasaExpert::GetFirstLord(int nakshatra) { return CycleIndex(nakshatra + 3, 8); }
double TYoginiDasaExpert::GetPeriodYears(int position) { return CycleIndex(position, 8) + 1; }

void TYoginiDasaExpert::GetLordName(int lordIndex, QString& text) {
  static const char* const kNames[8] = {" Mangala ", " Pingala ", " Dhanya ", " Bhramari ",
                                        " Bhadrika ", " Ulka ",    " Siddha ", " Sankata "};
  text = QString::fromLatin1(kNames[CycleIndex(lordIndex, 8)]);
}

void TYoginiDasaExpert::AdjustForSystem() {
  // One 36-year cycle is kept (from the first main period after the one running at
  // the birth up to the first main period whose yogini comes round again) and three
  // copies of it follow.
  bool met[9] = {};
  int begin = -1, cut = -1;
  for (int i = 1; i < int(periods.size()); ++i) {
    const TKPEvent& e = periods[i];
    if (e.Level != 0) continue;
    const int lord = e.Lords[0] % 9;
    if (met[lord]) {
      cut = i;
      break;
    }
    met[lord] = true;
    if (begin < 0) begin = i;
  }
  if (begin < 0) return;
  if (cut < 0) cut = int(periods.size());
  periods.erase(periods.begin() + cut, periods.end());
  const double year = CycleYearLength(birth);
  const std::vector<TKPEvent> kept(periods.begin() + begin, periods.end());
  for (int copy = 1; copy <= 3; ++copy) {
    const double shift = 36.0 * copy * year;
    for (TKPEvent e : kept) {
      e.Start += shift;
      e.End += shift;
      periods.push_back(std::move(e));
    }
  }
}

// ---- Ashtottari ----

namespace {
// The sequence place and the offset inside its group of each of the 28 nakshatras
// counted from Ardra: groups of 4, 3, 4, 3, 4, 3, 4, 3 nakshatras.
constexpr int kAshtottariGroupSize[8] = {4, 3, 4, 3, 4, 3, 4, 3};
void AshtottariGroup(int p, int& q, int& o) {
  q = 0;
  o = p;
  while (q < 7 && o >= kAshtottariGroupSize[q]) o -= kAshtottariGroupSize[q++];
}
}  // namespace

TAshtottariDasaExpert::TAshtottariDasaExpert(TAstroEvent& c, bool second) : TGenericNakshatraDasaExpert(c, second) {
  sequence = {0, 1, 2, 3, 6, 4, 7, 5};
  years = {6, 15, 8, 17, 10, 19, 12, 21};
}

int TAshtottariDasaExpert::PositionOfLord(int lord) {
  static constexpr int kPositions[8] = {0, 1, 2, 3, 5, 7, 4, 6};
  return lord >= 0 && lord < 8 ? kPositions[lord] : -1;
}

int TAshtottariDasaExpert::GetLordAt(int position) { return sequence[CycleIndex(position, 8)]; }
double TAshtottariDasaExpert::GetPeriodYears(int position) { return years[CycleIndex(position, 8)]; }

int TAshtottariDasaExpert::GetFirstLord(int nakshatra) {
  int p = nakshatra - 5;
  if (p < 0) p += 28;
  int q, o;
  AshtottariGroup(std::clamp(p, 0, 27), q, o);
  return q;
}

void TAshtottariDasaExpert::BuildMainPeriods(int) {
  startOffset = 0;
  if (!std::isfinite(moon)) return;
  const int a = NakshatraIndex(true, moon);
  int p = a - 5;
  if (p < 0) p += 28;
  if (p > 27) return;
  const double e = NakshatraPosition(true, moon) / 13.33333333;
  int q, o;
  AshtottariGroup(p, q, o);
  const double share = (o + e) / kAshtottariGroupSize[q];
  const double year = CycleYearLength(birth);
  double start = birth - year * years[q] * share;
  // Eight periods make the 108 years; the ninth begins the next round, so that the
  // list covers a whole cycle from the birth.
  for (int k = 0; k <= 8; ++k) {
    const int position = (q + k) % 8;
    const double end = start + year * years[position];
    TKPEvent period = NewPeriod(0, sequence[position], start, end);
    for (int l = 0; l < 4; ++l) period.Lords[l] = uint8_t(sequence[position]);
    periods.push_back(std::move(period));
    start = end;
  }
  currentStart = periods.front().Start;
  currentEnd = periods.back().End;
}

void TAshtottariDasaExpert::BuildSubPeriods(int level, const TKPEvent& parent) {
  // The sub-periods run in the order of the main periods, from the parent's own lord.
  const double span = parent.End - parent.Start;
  int r = PositionOfLord(parent.Lords[std::clamp(level, 0, 3)]);
  if (r < 0) r = 0;
  double start = parent.Start;
  for (int k = 0; k < 8; ++k) {
    const double length = years[r] * span / 108.0;
    TKPEvent e;
    e.Level = level;
    e.LordIndex = sequence[r];
    e.Start = start;
    e.End = start + length;
    SetLordsFrom(e, parent, level, sequence[r]);
    periods.push_back(std::move(e));
    start += length;
    r = (r + 1) % 8;
  }
}

// ---- Kalachakra ----

namespace {
constexpr int kGroupPattern[6] = {0, 1, 0, 2, 3, 3};
constexpr std::array<std::array<std::array<int, 9>, 4>, 4> kKalachakraSequences = {{
    {{{0, 1, 2, 3, 4, 5, 6, 7, 8}, {9, 10, 11, 7, 6, 5, 3, 4, 2}, {1, 0, 11, 10, 9, 8, 0, 1, 2}, {3, 4, 5, 6, 7, 8, 9, 10, 11}}},
    {{{7, 6, 5, 3, 4, 2, 1, 0, 11}, {10, 9, 8, 0, 1, 2, 3, 4, 5}, {6, 7, 8, 9, 10, 11, 7, 6, 5}, {3, 4, 2, 1, 0, 11, 10, 9, 8}}},
    {{{8, 9, 10, 11, 0, 1, 2, 4, 3}, {5, 6, 7, 11, 10, 9, 8, 7, 6}, {5, 4, 3, 2, 1, 0, 8, 9, 10}, {11, 0, 1, 2, 4, 3, 5, 6, 7}}},
    {{{11, 10, 9, 8, 7, 6, 5, 4, 3}, {2, 1, 0, 8, 9, 10, 11, 0, 1}, {2, 4, 3, 5, 6, 7, 11, 10, 9}, {8, 7, 6, 5, 4, 3, 2, 1, 0}}},
}};
constexpr int kSignYears[12] = {7, 16, 9, 21, 5, 9, 16, 7, 10, 4, 4, 10};
constexpr int kParamayus[4][4] = {{100, 85, 83, 86}, {100, 85, 83, 86}, {86, 83, 85, 100}, {86, 83, 85, 100}};
constexpr int kApsavyaAmsa[12] = {7, 6, 2, 4, 3, 2, 1, 0, 11, 10, 9, 8};

bool IsSavya(int group) { return group < 2; }
}  // namespace

TKalachakraDasaExpert::TKalachakraDasaExpert(TAstroEvent& c, bool second) : TGenericNakshatraDasaExpert(c, second) {}

int TKalachakraDasaExpert::GroupOfNakshatra(int nakshatra) { return kGroupPattern[CycleIndex(nakshatra, 27) % 6]; }
const std::array<int, 9>& TKalachakraDasaExpert::Sequence(int group, int pada) {
  return kKalachakraSequences[std::clamp(group, 0, 3)][std::clamp(pada, 0, 3)];
}
int TKalachakraDasaExpert::Paramayus(int group, int pada) { return kParamayus[std::clamp(group, 0, 3)][std::clamp(pada, 0, 3)]; }
int TKalachakraDasaExpert::SignYears(int sign) { return kSignYears[CycleIndex(sign, 12)]; }
double TKalachakraDasaExpert::GetPeriodYears(int sign) { return SignYears(sign); }
int TKalachakraDasaExpert::LordPoint(int sign) const { return TraditionalRulerOfSign(CycleIndex(sign, 12) + 1); }

void TKalachakraDasaExpert::BuildMainPeriods(int) {
  startOffset = 0;
  deha = jeeva = 0;
  if (!std::isfinite(moon)) return;
  int n = int(std::floor(moon / NakshatraSpan)) % 27;
  const int birthGroup = GroupOfNakshatra(n);
  const bool savya = IsSavya(birthGroup);
  int s = int(std::floor(moon / PadaSpan)) % 4;
  const double e = ElapsedPortionAtBirth(true);
  const int amsaIndex = (n % 3) * 4 + s;
  const int amsa = savya ? amsaIndex : kApsavyaAmsa[amsaIndex];
  const int paramayus = Paramayus(birthGroup, s);
  int group = birthGroup;
  auto ends = [&](int g, int pada) {
    const auto& seq = Sequence(g, pada);
    deha = IsSavya(g) ? seq[0] : seq[8];
    jeeva = IsSavya(g) ? seq[8] : seq[0];
  };
  ends(group, s);
  double y = paramayus * e;
  int j = 0;
  while (j <= 8 && y > SignYears(Sequence(group, s)[j])) y -= SignYears(Sequence(group, s)[j++]);
  if (j > 8) return;
  const double year = CycleYearLength(birth);
  double start = birth - year * y;
  for (int k = 0; k < 10; ++k) {
    const int sign = Sequence(group, s)[j];
    const double end = start + year * SignYears(sign);
    TKPEvent period = NewPeriod(0, sign, start, end);
    period.Lords[0] = uint8_t(sign);
    period.Lords[4] = uint8_t(j);
    period.Pada = s;
    period.Group = group;
    if (k == 0 || j == 0)
      period.LordName = QString::asprintf("Paramayus %d years, Deha %s, Jeeva %s, Amsa %s, %s", paramayus,
                                          qUtf8Printable(ZodiacSignName(deha + 1)),
                                          qUtf8Printable(ZodiacSignName(jeeva + 1)),
                                          qUtf8Printable(ZodiacSignName(amsa + 1)), savya ? " Savya " : " Apsavya ");
    periods.push_back(std::move(period));
    start = end;
    if (++j > 8) {
      j = 0;
      if (++s > 3) {
        s = 0;
        n = (n + 1) % 27;
        // The sequence keeps its direction: a nakshatra of the other direction is
        // replaced by the one three places before it.
        if (IsSavya(GroupOfNakshatra(n)) != savya) n = (n + 24) % 27;
        group = GroupOfNakshatra(n);
      }
      ends(group, s);
    }
  }
  currentStart = periods.front().Start;
  currentEnd = periods.back().End;
}

void TKalachakraDasaExpert::BuildSubPeriods(int level, const TKPEvent& parent) {
  const auto& seq = Sequence(parent.Group, parent.Pada);
  const int paramayus = Paramayus(parent.Group, parent.Pada);
  // The parent's own place in its sequence (a sign can stand twice in one).
  int i = parent.Lords[4];
  if (i > 8 || seq[i] != parent.LordIndex) i = int(std::find(seq.begin(), seq.end(), parent.LordIndex) - seq.begin()) % 9;
  const double span = parent.End - parent.Start;
  double start = parent.Start;
  for (int k = 0; k < 9; ++k) {
    const int place = (i + k) % 9;
    const int sign = seq[place];
    const double length = SignYears(sign) * span / paramayus;
    TKPEvent e;
    e.Level = level;
    e.LordIndex = sign;
    e.Start = start;
    e.End = start + length;
    e.Pada = parent.Pada;
    e.Group = parent.Group;
    e.LordName = QStringLiteral(" ");
    SetLordsFrom(e, parent, level, sign);
    e.Lords[4] = uint8_t(place);
    periods.push_back(std::move(e));
    start += length;
  }
}

void TKalachakraDasaExpert::AdjustForSystem() {
  for (auto& e : periods)
    if (e.Level == 0)
      for (int k = 1; k < 4; ++k) e.Lords[k] = e.Lords[0];
}

void TKalachakraDasaExpert::LocatePada(int& mainSign, int& subSign, double longitude) {
  const double x = Mod360(longitude);
  const int n = int(std::floor(x / NakshatraSpan)) % 27;
  const int group = GroupOfNakshatra(n);
  const int pada = int(std::floor(x / PadaSpan)) % 4;
  const auto& seq = Sequence(group, pada);
  const int paramayus = Paramayus(group, pada);
  double f = paramayus * FloatMod(x, PadaSpan) / PadaSpan;
  int j = 0;
  while (j < 8 && f > SignYears(seq[j])) f -= SignYears(seq[j++]);
  mainSign = seq[j];
  int k = j;
  for (int steps = 0; steps < 9; ++steps) {
    const double length = double(SignYears(mainSign)) * SignYears(seq[k]) / paramayus;
    if (f <= length) break;
    f -= length;
    k = (k + 1) % 9;
  }
  subSign = seq[k];
}

// ---- TcyclesHindous ----

TcyclesHindous::TcyclesHindous(TAstroEvent& c) : chart(c) {}
TcyclesHindous::~TcyclesHindous() = default;

TcyclesHindous::TKey TcyclesHindous::CurrentKey() const {
  TKey k;
  k.system = Vars.iPeriodes;
  k.birth = chart.Second.Date.Jjulien();
  k.moon = chart.Second.Points[1].Longitude;
  k.yearSetting = Vars.DureeAnneeCycleIndien;
  k.ayanamsaCorrection = Vars.DiffsvpAnayamsa;
  k.ayanamsa = Vars.SVPUsed;
  k.byTime = Vars.iNakshatraPortionMode;
  k.zone = chart.Second.Date.SpecialZone;
  k.place = chart.Second.Date.Place.CityName;
  return k;
}

void TcyclesHindous::EnsureDasaExpert() {
  if (stale || !(CurrentKey() == built)) CreateDasaExpert();
}

TGenericNakshatraDasaExpert* TcyclesHindous::Expert() const {
  // A chart not computed yet has no birth to count from.
  if (!stale && !expert && !chart.Second.Points[1].Computed) return nullptr;
  const_cast<TcyclesHindous*>(this)->EnsureDasaExpert();
  return expert.get();
}

void TcyclesHindous::MarkStale() {
  expert.reset();
  stale = true;
}

void TcyclesHindous::CreateDasaExpert() {
  stale = false;
  built = CurrentKey();
  expert.reset();
  switch (Vars.iPeriodes) {
    case 0: expert = std::make_unique<TVimsottariDasaExpert>(chart, true); break;
    case 1: expert = std::make_unique<TKalachakraDasaExpert>(chart, true); break;
    case 2: expert = std::make_unique<TYoginiDasaExpert>(chart, true); break;
    case 3: expert = std::make_unique<TAshtottariDasaExpert>(chart, true); break;
    default: return;
  }
  expert->ComputePeriods();
}

int TcyclesHindous::PeriodIndexAt(double x) const {
  TGenericNakshatraDasaExpert* expert = Expert();
  if (!expert) return -1;
  const auto& list = expert->Periods();
  if (list.empty()) return -1;
  // Dates past the cycle are read one cycle (or more) back.
  const double cycle = expert->CycleDays();
  const double b = expert->GetBirthJulianDay();
  const double shift = cycle > 0 ? cycle * std::max(0.0, std::ceil((x - cycle - b) / cycle)) : 0.0;
  const auto first = std::find_if(list.begin(), list.end(), [&](const TKPEvent& e) { return !(e.Start + shift < x); });
  return int(first - list.begin()) - 1;
}

void TcyclesHindous::GetLordsAt(std::array<int, 4>& lords, double x) const {
  const int i = PeriodIndexAt(x);
  for (int k = 0; k < 4; ++k) lords[k] = i < 0 ? -1 : Expert()->GetPeriodLord(i, k);
}

void TcyclesHindous::LordsSetAt(TPointSet& set, double x) const {
  set = 0;
  const int i = PeriodIndexAt(x);
  if (i < 0) return;
  for (int k = 0; k <= 2; ++k) {
    const int p = Expert()->GetPeriodLordPoint(i, k);
    if (p >= 0 && p < 48) set |= PointBit(p);
  }
}

int TcyclesHindous::PeriodCount() const { return Expert() ? int(Expert()->Periods().size()) : 0; }
