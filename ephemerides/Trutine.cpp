#include "ephemerides/Trutine.h"

#include "chart/AstroEvent.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/DatedPlace.h"

#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr double kDeg = M_PI / 180.0;
constexpr double kSiderealDay = 1.0 / 1.00273790935;
// Candidate slots: eleven months, four events a month, four angles an event.
constexpr size_t kCandidateSlots = 11 * 4 * 4;

double ObliquityOf(double jd) {
  double x[6] = {0};
  char serr[AS_MAXCH];
  swe_calc_ut(jd, SE_ECL_NUT, 0, x, serr);
  return x[0];
}

double MoonAt(double jd) {
  double x[6] = {0};
  char serr[AS_MAXCH];
  swe_calc_ut(jd, SE_MOON, SEFLG_SWIEPH | SEFLG_SPEED, x, serr);
  return x[0];
}

// The moment nearest `near` when the Moon is at the longitude.
double MoonReaches(double near, double longitude) {
  double t = near + std::remainder(longitude - MoonAt(near), 360.0) / 13.2;
  for (int i = 0; i < 20; ++i) {
    double x[6] = {0};
    char serr[AS_MAXCH];
    swe_calc_ut(t, SE_MOON, SEFLG_SWIEPH | SEFLG_SPEED, x, serr);
    const double gap = std::remainder(longitude - x[0], 360.0);
    if (std::abs(gap) < 1e-7 || x[3] <= 0) break;
    t += gap / x[3];
  }
  return t;
}

double Frac(double x) { return x - std::trunc(x); }

}  // namespace

double RightAscensionOfDegree(double longitude, double obliquity) {
  double in[3] = {longitude, 0, 1}, out[3] = {0};
  swe_cotrans(in, out, -obliquity);
  return out[0];
}

double RisingSiderealAngle(double latitude, double longitude, double obliquity) {
  double in[3] = {longitude, 0, 1}, out[3] = {0};
  swe_cotrans(in, out, -obliquity);
  const double x = std::clamp(std::tan(latitude * kDeg) * std::tan(out[1] * kDeg), -1.0, 1.0);
  // Oblique ascension less a quarter turn: the meridian's right ascension when it rises.
  return Mod360(out[0] - std::asin(x) / kDeg - 90.0);
}

double AscendantAt(double julianDayUt, double latitude, double longitude) {
  double cusps[13] = {0}, ascmc[10] = {0};
  swe_houses(julianDayUt, latitude, longitude, 'P', cusps, ascmc);
  return ascmc[0];
}

double AscendantCrossingTime(double latitude, double longitude, double degree, double nearUt) {
  const double eps = ObliquityOf(nearUt);
  const double wanted = RisingSiderealAngle(latitude, degree, eps);
  double t = nearUt;
  // Local sidereal angle at t, moved onto the wanted one by the shorter way.
  for (int i = 0; i < 3; ++i) {
    const double local = swe_sidtime(t) * 15.0 + longitude;
    t += std::remainder(wanted - local, 360.0) / 360.0 * kSiderealDay;
  }
  return t;
}

bool GestationInRange(double days, int selection) {
  const double months = std::round(days / 30.4375 * 10.0) / 10.0;
  switch (selection) {
    case 1: return months >= 7.5 && months <= 8.5;
    case 2: return months >= 6.5 && months <= 7.5;
    case 3: return months >= 9.5 && months <= 10;
    case 4: return months >= 10 && months <= 105;
    case 5: return months >= 0 && months <= 6.6;
    default: return months >= 8.5 && months <= 9.5;
  }
}

std::vector<TrutineCandidate> ComputeTrutine(TAstroEvent& chart, const tcity& place) {
  std::vector<TrutineCandidate> kept;
  TTrueDate date = chart.Chart.Date;
  date.SetCity(place);
  const double birthUt = chart.Chart.Date.Jjulien();
  const double birthTrue = chart.Chart.Date.GetTrueJulDay();
  const double moon = MoonAt(birthUt);
  const double eps = ObliquityOf(birthUt);
  // The birth angles at the birth place.
  const tcity& city = chart.Chart.Date.Place;
  double cusps[13] = {0}, ascmc[10] = {0};
  swe_houses(birthUt, city.Latitude, city.Longitude, 'P', cusps, ascmc);
  const double asc = ascmc[0], mc = ascmc[1];
  // Sidereal hours at the place when the birth Moon's degree rises, sets, culminates and
  // is on the lower meridian.
  const double s[4] = {RisingSiderealAngle(place.Latitude, moon, eps) / 15.0,
                       RisingSiderealAngle(place.Latitude, Mod360(moon + 180), eps) / 15.0,
                       RightAscensionOfDegree(moon, eps) / 15.0,
                       RightAscensionOfDegree(Mod360(moon + 180), eps) / 15.0};
  const double lon = -place.Longitude / 15.0;
  auto candidates = [&](double eventUt) {
    const double eventTrue = ClockJulDayOfUt(date, eventUt);
    const double day = std::round(eventTrue) - 0.5;
    const double st = swe_sidtime(day);
    for (int k = 0; k < 4 && kept.size() < kCandidateSlots; ++k) {
      TrutineCandidate c;
      c.EventMoment = eventTrue;
      c.EventMomentUt = eventUt;
      c.SiderealTime = st;
      double S = s[k];
      if (S <= st) S += 24;
      c.Hours = S - st + lon;
      const double jd = day + c.Hours / 24.0;
      c.Conception = ClockJulDayOfUt(date, jd);
      c.MoonLongitude = MoonAt(jd);
      double f = c.MoonLongitude;
      if (std::abs(std::remainder(f - asc, 360.0)) > 90.0) f = Mod360(f + 180.0);
      const double corrected = AscendantCrossingTime(city.Latitude, city.Longitude, f, birthUt);
      c.CorrectedBirth = ClockJulDayOfUt(chart.Chart.Date, corrected);
      c.Correction = Frac(birthTrue - c.CorrectedBirth) * 24.0;
      c.Gestation = std::round(birthTrue - c.Conception);
      // A conception is before the birth: a negative gestation is no candidate.
      if (std::abs(c.Correction) <= 2.5 && c.Gestation >= 200 && c.Gestation <= 334.8125)
        kept.push_back(c);
    }
  };
  double t = birthUt - 333.663 + 15;
  // The Moon on the birth Ascendant, on the degree opposite the Midheaven, on the
  // Descendant, on the Midheaven, in each of eleven lunar months.
  const double targets[4] = {asc, Mod360(mc + 180), Mod360(asc + 180), mc};
  for (int month = 0; month < 11; ++month) {
    // The month starts at the Moon's passage on the Ascendant's degree; each further
    // angle is sought a week after the one before, the next month 29 days after.
    const double e = MoonReaches(t, targets[0]);
    candidates(e);
    double from = e + 7;
    for (int k = 1; k < 4; ++k) {
      const double event = MoonReaches(from, targets[k]);
      candidates(event);
      from = event + 7;
    }
    t = e + 29;
  }
  std::stable_sort(kept.begin(), kept.end(), [](const TrutineCandidate& a, const TrutineCandidate& b) {
    return std::abs(a.Correction) < std::abs(b.Correction);
  });
  return kept;
}
