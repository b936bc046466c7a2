#include "chart/Shadbala.h"

#include "chart/ChartRoutines.h"
#include "chart/ChartRulers.h"
#include "chart/Dignities.h"
#include "chart/IndianChart.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/JulianDate.h"
#include "foundation/Variables.h"

#include <swephexp.h>

#include <algorithm>
#include <cmath>

namespace {

const float kNaturalStrengths[7] = {60.0f, 51.43f, 25.71f, 42.86f, 17.14f, 34.29f, 8.57f};
const double kRequired[7] = {300, 360, 420, 330, 300, 390, 300};
const double kExaltationPoint[7] = {19, 33, 165, 357, 298, 95, 201};
const int kVargas[7] = {0, 1, 2, 6, 8, 11, 16};
// Weekday code (0 Sunday) → its lord.
const int kWeekdayLord[7] = {0, 1, 4, 2, 5, 3, 6};

// Ranges of chart 0 where a planet takes 45 (its own moolatrikona stretch).
struct Range {
  double from, to;
};
const Range kOwnRange[7] = {{120, 140}, {34, 60}, {166, 170}, {180, 185}, {1, 12}, {240, 253}, {300, 320}};

// The chart's active point set limited for the length of the computation.
struct PointSetScope {
  TPointSet kept;
  explicit PointSetScope(TPointSet s) : kept(ActivePointSet()) { ActivePointSet() = s; }
  ~PointSetScope() { ActivePointSet() = kept; }
};

}  // namespace

double TCalcShad_Balas::Strength60(double a, double b) {
  double d = std::fmod(std::abs(a - b), 360.0);
  if (d > 180) d = 360 - d;
  return 60.0 - d / 3.0;
}

double TCalcShad_Balas::AspectValue(int aspecting, double arc) {
  const double A = Mod360(arc);
  double v = 0;
  if (A >= 30 && A < 60) v = (A - 30) / 2;
  else if (A >= 60 && A < 90) v = A - 45;
  else if (A >= 90 && A < 120) v = (120 - A) / 2 + 30;
  else if (A >= 120 && A < 150) v = 150 - A;
  else if (A >= 150 && A < 180) v = (A - 150) * 2;
  else if (A >= 180 && A < 300) v = (300 - A) / 2;
  // The special aspects strengthen Mars' aspects on its 4th and 8th houses, Jupiter's on its
  // 5th and 9th, Saturn's on its 3rd and 10th: houses of 30 degrees counted from the aspecting
  // planet, its 3rd from 60 to 90 degrees ahead of it.
  if (aspecting == 4 && ((A >= 90 && A < 120) || (A >= 210 && A < 240))) v += 15;
  if (aspecting == 5 && ((A >= 120 && A < 150) || (A >= 240 && A < 270))) v += 30;
  if (aspecting == 6 && ((A >= 60 && A < 90) || (A >= 270 && A < 300))) v += 45;
  return v;
}

std::array<double, 7> TCalcShad_Balas::DrikBala(const std::array<double, 7>& longitude,
                                                const std::array<bool, 7>& benefic) {
  std::array<double, 7> drik{};
  for (int P = 0; P < 7; ++P) {
    double sum = 0;
    for (int Q = 0; Q < 7; ++Q) {
      if (Q == P) continue;
      const double v = AspectValue(Q, longitude[size_t(P)] - longitude[size_t(Q)]);
      sum += benefic[size_t(Q)] ? v : -v;
    }
    drik[size_t(P)] = sum / 4;
  }
  return drik;
}

double TCalcShad_Balas::RequiredStrength(int planet) { return planet >= 0 && planet < 7 ? kRequired[planet] : 0; }

TCalcShad_Balas::TCalcShad_Balas(TAstroEvent& chart, bool mercuryIsBenefic)
    : Chart(chart), MercuryIsBenefic(mercuryIsBenefic) {
  const TPointSet own = ActivePointSet();
  TSiderealSwitch sidereal(true);
  PointSetScope planets(PointBit(0) | PointBit(1) | PointBit(2) | PointBit(3) | PointBit(4) | PointBit(5) |
                        PointBit(6));
  Compute(own);
}

double TCalcShad_Balas::Sidereal(int point) { return Chart.GetLongitude(point); }

bool TCalcShad_Balas::IsBenefic(int p) const {
  return (p == 1 && MoonIsBenefic) || (p == 2 && MercuryIsBenefic) || p == 3 || p == 5;
}

void TCalcShad_Balas::Compute(TPointSet ownSet) {
  TAstroEvent& ev = Chart;
  for (auto& row : Strength) row.fill(0);
  for (int p = 0; p < 7; ++p) Strength[Naisargika][p] = kNaturalStrengths[p];

  // Placidus cusps of the chart's place, tropical.
  {
    double cusps[13], ascmc[10];
    const tcity& place = ev.Chart.Date.Place;
    swe_houses(ev.Chart.Date.Jjulien(), place.Latitude, place.Longitude, 'P', cusps, ascmc);
    for (int i = 1; i <= 12; ++i) Cusps[i] = cusps[i];
  }
  double lon[7];
  for (int p = 0; p < 7; ++p) lon[p] = Sidereal(p);

  // Dig: directional strength from the angles.
  const double asc = Sidereal(16), mc = Sidereal(17);
  Dig[0] = Strength60(mc, lon[0]);
  Dig[4] = Strength60(mc, lon[4]);
  Dig[2] = Strength60(asc, lon[2]);
  Dig[5] = Strength60(asc, lon[5]);
  Dig[1] = Strength60(mc + 180, lon[1]);
  Dig[3] = Strength60(mc + 180, lon[3]);
  Dig[6] = Strength60(asc + 180, lon[6]);

  // Saptavargaja over the seven divisional charts.
  static const float kByRelation[5] = {22.5f, 15.0f, 7.5f, 3.75f, 1.875f};
  for (int v : kVargas) {
    TVariantScope scope(ev, v);
    std::array<std::array<uint8_t, 7>, 7> rel;
    PlanetRelationTable(ev, rel);
    for (int p = 0; p < 7; ++p) {
      const double l = ev.GetLongitude(p);
      if (v == 0 && l >= kOwnRange[p].from && l <= kOwnRange[p].to) {
        Strength[Saptavargaja][p] += 45;
        continue;
      }
      if (IsExalted(p, l) || IsInSecondDomicile(p, l) || IsInDomicile(p, l)) {
        Strength[Saptavargaja][p] += 30;
        continue;
      }
      int r = DomicileRulerOf(l);
      if (r == NoPoint) r = SecondDomicileRulerOf(l);
      if (r >= 0 && r < 7) Strength[Saptavargaja][p] += kByRelation[std::min<int>(rel[p][r], 4)];
    }
  }

  for (int p = 0; p < 7; ++p) {
    Strength[Uccha][p] = float(Strength60(kExaltationPoint[p], lon[p]));
    int h;
    {
      TSiderealSwitch tropical(false);
      h = HouseOfPointLead(ev, false, p);
    }
    Strength[Kendradi][p] = (h == 1 || h == 4 || h == 7 || h == 10) ? 60 : (h % 3 == 2) ? 30 : 15;
    const double d = DegreeInSign(lon[p]);
    if (d < 10 && (p == 0 || p == 4 || p == 5)) Strength[Drekkana][p] = 15;
    if (d >= 10 && d < 20 && (p == 2 || p == 6)) Strength[Drekkana][p] = 15;
    if (d >= 20 && (p == 1 || p == 3)) Strength[Drekkana][p] = 15;
  }
  for (int v : {0, 8}) {
    TVariantScope scope(ev, v);
    for (int p = 0; p < 7; ++p) {
      const bool odd = SignNumberOf(ev.GetLongitude(p)) % 2 == 1;
      const bool femine = p == 1 || p == 3;
      if (odd != femine) Strength[Ojhayugma][p] += 15;
    }
  }

  // Cheshta: motion.
  {
    const double apogee = ev.ToChartZodiac(ev.Chart.ExtraList3[0].Longitude);
    Strength[Cheshta][0] = float(Strength60(apogee, lon[0]));
    Strength[Cheshta][1] = float(Strength60(Sidereal(13), lon[1]));
    const double sunOpp = Mod360(ev.Chart.Points[0].Longitude + 180.0);
    for (int p = 2; p < 7; ++p) {
      const double c = Mod360(ev.Chart.Points[p].HelioLongitude - sunOpp);
      Strength[Cheshta][p] = float(Strength60(c / 2, c));
    }
  }
  // Ayana: declination.
  for (int p = 0; p < 7; ++p) {
    double dec = std::clamp(ev.Chart.Points[p].Declination, -24.0, 24.0);
    if (p == 1 || p == 6) dec = -dec;
    if (p == 2) dec = std::abs(dec);
    double s = (dec + 24) * 1.25;
    if (p == 0) s *= 2;
    Strength[Ayana][p] = float(s);
  }
  // Nathonnatha: day and night by the true solar time of the place: the Universal Time
  // of the chart moved by the place's longitude (local mean time), plus the equation of
  // time. At local noon the Sun gets 60 wherever the place lies.
  {
    double e = 0;
    char serr[AS_MAXCH];
    swe_time_equ(ev.Chart.Date.Jjulien(), &e, serr);
    const double local = FloatMod(ev.Chart.Date.FractionOfDay() + ev.Chart.Date.Place.Longitude / 360.0 + e, 1.0);
    const double t = local * 24.0 * 15.0 / 3.0;
    // Grows from midnight (0) to noon (60) and back.
    const double T = t <= 60 ? t : 120 - t;
    Strength[Nathonnatha][2] = 60;
    for (int p : {0, 3, 5}) Strength[Nathonnatha][p] = float(std::nearbyint(T));
    for (int p : {1, 4, 6}) Strength[Nathonnatha][p] = float(60 - std::nearbyint(T));
  }
  // Paksha: the lunar fortnight. Benefics grow with the Moon's distance from the Sun, a
  // third of the shorter arc (60 at the full Moon), malefics take what is left of 60, and
  // the Moon's own value counts twice.
  {
    const double E = Mod360(lon[1] - lon[0]);
    const double days = E * 29.53058868 / 360.0;
    MoonIsBenefic = days >= 7 && days <= 17;
    const double waxing = std::min(E, 360.0 - E) / 3.0;
    for (int p = 0; p < 7; ++p) Strength[Paksha][p] = float(IsBenefic(p) ? waxing : 60 - waxing);
    Strength[Paksha][1] *= 2;
  }
  // Tribhaga: third of day or night, by the Sun's tropical house.
  {
    Strength[Tribhaga][5] = 60;
    const double sun = ev.Chart.Points[0].Longitude;
    int h = 12;
    for (int i = 1; i <= 12; ++i) {
      const double a = Cusps[i], b = Cusps[i == 12 ? 1 : i + 1];
      if (Mod360(sun - a) < Mod360(b - a)) {
        h = i;
        break;
      }
    }
    static const int kByHouse[13] = {0, 4, 4, 3, 3, 1, 1, 6, 6, 0, 0, 2, 2};
    Strength[Tribhaga][kByHouse[h]] += 60;
  }
  // Vara, Masa, Varsha: weekday, month and year lords. The weekday's lord and the hour's
  // are those of the planetary day and hour of the chart's moment: the day begins at the
  // local sunrise, as everywhere in the program.
  const double jd = ev.Chart.Date.Jjulien();
  const double moment = ChartMomentUt(ev);
  const TPlanetaryDay planetaryDay = PlanetaryDayAt(ev.Chart.Date, moment);
  const int dayLord = planetaryDay.DayRuler;
  Strength[Vara][dayLord] += 45;
  {
    const double R = std::nearbyint(jd);
    const double base = R - JulDayOf(1, 1, 1900) + 0.5 + 34462;
    const long long n = (long long)std::floor(base / 30.0);
    Strength[Masa][kWeekdayLord[CycleIndex(2 * n, 7)]] += 30;
    const long long y = (long long)std::floor(base / 360.0);
    Strength[Varsha][kWeekdayLord[CycleIndex(3 * y, 7)]] += 15;
  }
  // Hora: the lord of the planetary hour; none where the Sun does not rise or set around
  // the moment.
  {
    const int horaLord = planetaryDay.HourRuler(planetaryDay.HourAt(moment));
    if (horaLord >= 0 && horaLord < 7) Strength[Hora][horaLord] += 60;
  }
  for (int p = 0; p < 7; ++p) {
    for (int r = Saptavargaja; r <= Drekkana; ++r) Strength[Sthana][p] += Strength[r][p];
    for (int r = Nathonnatha; r <= Hora; ++r) Strength[Kala][p] += Strength[r][p];
  }
  // Drik: aspects received.
  {
    std::array<bool, 7> benefic{};
    for (int p = 0; p < 7; ++p) benefic[size_t(p)] = IsBenefic(p);
    const std::array<double, 7> drik = DrikBala({lon[0], lon[1], lon[2], lon[3], lon[4], lon[5], lon[6]}, benefic);
    for (int p = 0; p < 7; ++p) Drik[size_t(p)] = float(drik[size_t(p)]);
  }
  for (int p = 0; p < 7; ++p) {
    float t = Dig[p] + Drik[p];
    for (int r = Naisargika; r <= Hora; ++r) t += Strength[r][p];
    Total[p] = t;
  }
  std::array<uint8_t, 7> order{0, 1, 2, 3, 4, 5, 6};
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return Total[a] > Total[b]; });
  Ranking = order;
  // Other points of the chart's own set: dignity over the seven vargas and declination.
  for (int p = 7; p <= 29; ++p) {
    if (!PointInSet(ownSet, p)) continue;
    int s = 0;
    for (int v : kVargas) {
      TVariantScope scope(ev, v);
      const double l = ev.GetLongitude(p);
      if (IsExalted(p, l) || IsInDomicile(p, l) || IsInSecondDomicile(p, l)) s += 30;
      else if (!IsInFall(p, l)) s += 10;
    }
    // A point without position adds nothing (NaN passes a clamp).
    const double declination = ev.Chart.Points[p].Declination;
    if (std::isfinite(declination)) s += int(std::nearbyint((std::clamp(declination, -24.0, 24.0) + 24) * 1.25));
    OtherStrengths[p] = s;
  }
  PlanetRelationTable(ev, Relations);
}
