// The wheel of design 0 on an image, read back against the chart: each planet's
// glyph and hot spot at its longitude, the house cusps at the angles swetest gives,
// the sign boundaries at the sign starts.
#include "drawing_fixture.h"

#include "../shared/swetest_run.h"

namespace {

class WheelOnImage : public TDrawingTest {};

// Point set of the ten planets and the angles: no crowding, each glyph stays at its longitude.
TPointSet PlanetsAndAngles() {
  TPointSet set = 0;
  for (int p = 0; p <= 9; ++p) set |= PointBit(p);
  return set | PointBit(16) | PointBit(17);
}

TEST_F(WheelOnImage, EachPlanetsHotSpotHoldsItsRingPointWithInk) {
  auto ev = std::make_unique<TAstroEvent>();
  ComputeParisChart2000(*ev);
  ActivePointSet() = PlanetsAndAngles();
  Vars.DegresDessines = false;
  const double rotation = ev->GetLongitude(16) + 180;  // the Ascendant at the left
  TDrawnWheel wheel(*ev, rotation);
  // Design 0's body ring: kind 15 at X = 182, so the ring radius is 182 + 10 - PlaneScale div 2.
  for (int p = 0; p <= 9; ++p) {
    SCOPED_TRACE(p);
    const TinfosPositions* spot = wheel.HotSpotOf(p, K_Planes);
    ASSERT_NE(spot, nullptr);
    const QRect rect(QPoint(spot->Left, spot->Top), QPoint(spot->Right, spot->Bottom));
    const QPoint ring = wheel.PixelOf(ev->GetLongitude(p), 182 + 10 - Vars.PlaneScale / 2);
    EXPECT_TRUE(rect.contains(ring)) << "ring point " << ring.x() << "," << ring.y() << " outside " << rect.left() << ","
                                     << rect.top() << " " << rect.right() << "," << rect.bottom();
    // Ink of the planet's own colour inside its hot spot.
    const QRgb colour = ColorToColor32(PaletteColor(Vars.PlanesColors[size_t(p)]));
    int ink = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
      for (int x = rect.left(); x <= rect.right(); ++x)
        if (ColourDistance(wheel.image.pixel(x, y), colour) < 40) ++ink;
    EXPECT_GT(ink, 10);
    EXPECT_FALSE(spot->Hint.isEmpty());
    EXPECT_EQ(spot->Id, PointElementId(p, 4).toLower());
  }
}

// The design of one house ring and nothing else, in a copy of the database.
void UseHouseRingDesign() {
  TRecChart background;
  background.Figure = 6;
  background.Color = 15;
  background.BkColor = 15;
  background.R = 268;
  TRecChart houses;
  houses.Figure = 8;
  houses.Color = 0;
  houses.X = 210;
  houses.Y = 110;
  houses.W = 262;
  houses.H = 0;
  houses.Thick = 1;
  ASSERT_TRUE(Chartsdatas().SaveDesign(90, {background, houses}));
  Vars.ChartType = 90;
}

// swetest 2.10.03: swetest -b1.1.2000 -ut12 -house2.3522,<lat>,P -fl -p; cusps 1e-6 deg.
TEST_F(WheelOnImage, CuspLinesStandAtTheirAnglesForPlacidus) {
  UseDatabaseCopy();
  UseHouseRingDesign();
  for (double latitude : {0.0, 48.85, 60.0}) {
    SCOPED_TRACE(latitude);
    const QStringList lines = SwetestOutput({QStringLiteral("-b1.1.2000"), QStringLiteral("-ut12"),
                                             QStringLiteral("-house2.3522,%1,P").arg(latitude), QStringLiteral("-fl"), QStringLiteral("-p")})
                                  .split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 12);
    auto ev = std::make_unique<TAstroEvent>();
    ComputeChartAt(*ev, TestPlace(QStringLiteral("Paris"), latitude, 2.3522), swe_julday(2000, 1, 1, 12.0, SE_GREG_CAL));
    const double rotation = ev->GetLongitude(16) + 180;
    TDrawnWheel wheel(*ev, rotation, 2.0f);
    for (int n = 0; n < 12; ++n) {
      const double cusp = lines[n].trimmed().toDouble();
      EXPECT_NEAR(ArcBetween(cusp, ev->GetLongitude(32 + n)), 0, 1e-6);
      for (double radius : {130.0, 160.0, 190.0}) {
        EXPECT_GT(DarknessNear(wheel.image, wheel.PixelOf(cusp, radius), 1), 60) << "cusp " << n + 1 << " at " << radius;
        for (double beside : {-1.0, 1.0})
          EXPECT_LT(DarknessNear(wheel.image, wheel.PixelOf(cusp + beside, radius), 1), 30)
              << "cusp " << n + 1 << " " << beside << " at " << radius;
      }
    }
  }
}

TEST_F(WheelOnImage, SignBoundariesStandAtTheSignStarts) {
  auto ev = std::make_unique<TAstroEvent>();
  ComputeParisChart2000(*ev);
  const double rotation = 17.3;  // sign starts off the pixel grid
  TDrawnWheel wheel(*ev, rotation, 2.0f);
  // Design 0: the degree scale draws each sign boundary across the zodiac band (222 to 262).
  for (int s = 0; s < 12; ++s) {
    SCOPED_TRACE(s);
    const double start = 30.0 * s;
    EXPECT_GT(DarknessNear(wheel.image, wheel.PixelOf(start, 235)),
              DarknessNear(wheel.image, wheel.PixelOf(start + 2.0, 235)) + 40);
  }
}

}  // namespace
