#pragma once
// The couple of the synastry tests, worked by hand: two charts at one moment (1 January
// 2000 12h UT) whose points stand at chosen sidereal longitudes (Lahiri), each at least
// 5 degrees from a sign edge, so that the ayanamsa of swetest -sid1 places them and the
// aspects between them come from the general orb of 8 degrees alone. Header-only:
// included by relative path from the test folders that link the chart library.
#include "chart/AstroEvent.h"
#include "foundation/ChartRecords.h"
#include "foundation/Variables.h"

#include "swetest_run.h"

#include <QList>

// Lahiri ayanamsa at 2000-01-01 12h UT: the tropical Sun of swetest 2.10.03 less its
// -sid1 Sun; 0 when swetest gave nothing.
inline double SwetestLahiriAyanamsa2000() {
  const QStringList at = {QStringLiteral("-bj2451545.0"), QStringLiteral("-ut"), QStringLiteral("-p0"),
                          QStringLiteral("-fl")};
  const QList<double> tropical = SwetestNumbers(at), sidereal = SwetestNumbers(at + QStringList{QStringLiteral("-sid1")});
  return tropical.size() == 1 && sidereal.size() == 1 ? tropical[0] - sidereal[0] : 0.0;
}

// The points of the couple (Sun, Moon, Venus, Mars, Jupiter, Saturn, Ascendant and
// Midheaven), sidereal:
//   A (sex 0): Sun 130, Moon 205, Venus 100, Mars 225, Jupiter 10, Saturn 305, Asc 45, MC 315
//   B:         Sun 132, Moon 25,  Venus 228, Mars 102, Jupiter 250, Saturn 65, Asc 15, MC 285
inline constexpr int kCouplePoints[8] = {0, 1, 3, 4, 5, 6, 16, 17};
inline constexpr double kCoupleA[8] = {130, 205, 100, 225, 10, 305, 45, 315};
inline constexpr double kCoupleB[8] = {132, 25, 228, 102, 250, 65, 15, 285};

inline TEphem CoupleChart(const QString& name, const double (&sidereal)[8], double ayanamsa) {
  TEphem e;
  e.Names[D_nom] = name;
  e.Kind = 107;
  e.Sex = 0;
  e.Date.SetJjulien(2451545.0);
  for (int i = 0; i < 8; ++i) {
    TPointEntry& p = e.Points[size_t(kCouplePoints[i])];
    p.Longitude = sidereal[i] + ayanamsa;
    p.Computed = true;
    p.Speed = 0.5;
  }
  return e;
}

// The options the hand-worked aspects stand on: only the couple's points (and the cusps,
// which the aspects leave aside) active, the
// general orb of 8 degrees (conjunctions, oppositions and the special aspects of Mars,
// Jupiter and Saturn), no parallels, no cusps, the Lahiri zodiac.
inline void SetCoupleOptions() {
  for (int n = 0; n < 30; ++n) Vars.CorpsRecherches1[size_t(n)] = false;
  for (int p : kCouplePoints) Vars.CorpsRecherches1[size_t(p)] = true;
  UpdateActivePointSet();
  Vars.OptionsOrbes = 1;
  Vars.OrbeGenerale = 8;
  Vars.AcceptDeclAspects = false;
  Vars.AspectHouses = false;
  Vars.SVPUsed = 1;
  Vars.DiffsvpAnayamsa = 0;
  Vars.ChartType = 0;
  Vars.UseARPosition = false;
  Vars.Opts[0] = false;
  TAstroEvent::InvalidateZodiacCache();
}
