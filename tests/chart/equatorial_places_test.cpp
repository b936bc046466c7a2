// The equatorial places the chart turns from ecliptic ones by the obliquity of the date, in
// place of asking the library a second time: the osculating nodes and apsides of the planets
// against the library's own equatorial answer (swe_nod_aps with SEFLG_EQUATORIAL), 1e-7 degree.
#include "chart/AstroEvent.h"
#include "foundation/EphemerisAccess.h"

#include "../shared/test_charts.h"

#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>

namespace {

class EquatorialPlaces : public TStandardChartTest {};

double ArcOf(double a, double b) {
  const double d = std::fmod(std::fabs(a - b), 360.0);
  return d > 180 ? 360 - d : d;
}

}  // namespace

TEST_F(EquatorialPlaces, OsculatingNodesAndApsidesAsTheLibraryGivesThem) {
  for (double jd : {swe_julday(1975, 6, 15, 8.5, SE_GREG_CAL), swe_julday(2024, 3, 20, 3.1, SE_GREG_CAL)}) {
    auto chart = NewChartAt(TestPlace(QStringLiteral("Paris"), 48.8566, 2.3522), jd);
    const double et = jd + swe_deltat(jd);
    for (int i = 0; i <= 9; ++i) {
      SCOPED_TRACE(i);
      double asc[6], dsc[6], peri[6], focal[6];
      char err[AS_MAXCH];
      ASSERT_GE(swe_nod_aps(et, i, SEFLG_SWIEPH | SEFLG_SPEED | SEFLG_EQUATORIAL, SE_NODBIT_OSCU | SE_NODBIT_FOPOINT,
                            asc, dsc, peri, focal, err),
                0);
      const TExtraPoint& node = chart->Chart.ExtraList2[size_t(i)];
      const TExtraPoint& apsis = chart->Chart.ExtraList3[size_t(i)];
      EXPECT_LT(ArcOf(node.RightAscension, asc[0]), 1e-7);
      EXPECT_NEAR(node.Declination, asc[1], 1e-7);
      EXPECT_LT(ArcOf(apsis.RightAscension, focal[0]), 1e-7);
      EXPECT_NEAR(apsis.Declination, focal[1], 1e-7);
    }
  }
}
