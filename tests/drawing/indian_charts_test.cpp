// The square Indian charts (designs 6 and 7) drawn on an image and read back against
// the chart: each body's hot spot, with its glyph's ink, in the cell of its sign (South)
// or in the region of its whole-sign house from the Ascendant (North), each sign's
// glyph where it belongs, and the glyphs of a crowded house apart.
#include "drawing_fixture.h"

#include "chart/ChartRulers.h"
#include "chart/IndianChart.h"

#include <QRegularExpression>

namespace {

class IndianChart : public TDrawingTest {};

struct ChartCase {
  const char* name;
  int year, month, day;
  double hour;
  double latitude, longitude;
};
// A plain chart and the stellium of 5 May 2000 (six planets in Taurus).
const ChartCase kCharts[] = {
    {"Paris 2000", 2000, 1, 1, 12.0, 48.8566, 2.3522},
    {"Taurus stellium", 2000, 5, 5, 9.0, 28.6139, 77.2090},
};

TPointSet PlanetsAndAngles() {
  TPointSet set = 0;
  for (int p = 0; p <= 9; ++p) set |= PointBit(p);
  return set | PointBit(16) | PointBit(17);
}

// World coordinates of a hot spot's centre, relative to the square's top-left corner
// (a wheel centred at (280, 280) puts the 400-unit square at (80, 80)).
QPointF SquarePointOf(const TinfosPositions& spot, float scale) {
  return QPointF((spot.Left + spot.Right) / 2.0 / scale - 80, (spot.Top + spot.Bottom) / 2.0 / scale - 80);
}

// The North Indian house (1..12) holding a point of the 400-unit square: four diamonds
// (1 top, 4 left, 7 bottom, 10 right) and the eight triangles between them.
int NorthHouseAt(QPointF p) {
  const double u = p.x(), v = p.y();
  const bool inDiamond = std::abs(u - 200) + std::abs(v - 200) < 200;
  const bool aboveMain = v < u;        // above the top-left to bottom-right diagonal
  const bool aboveAnti = u + v < 400;  // above the top-right to bottom-left diagonal
  if (inDiamond) return aboveMain ? (aboveAnti ? 1 : 10) : (aboveAnti ? 4 : 7);
  if (u < 200 && v < 200) return aboveMain ? 2 : 3;
  if (u < 200) return aboveAnti ? 5 : 6;
  if (v >= 200) return aboveMain ? 9 : 8;
  return aboveAnti ? 12 : 11;
}

int InkIn(const QImage& image, const TinfosPositions& spot) {
  int ink = 0;
  for (int y = spot.Top; y <= spot.Bottom; ++y)
    for (int x = spot.Left; x <= spot.Right; ++x)
      if (image.valid(x, y) && Darkness(image.pixel(x, y)) > 120) ++ink;
  return ink;
}

std::unique_ptr<TAstroEvent> ChartOf(const ChartCase& c) {
  auto ev = std::make_unique<TAstroEvent>();
  ComputeChartAt(*ev, TestPlace(QString::fromUtf8(c.name), c.latitude, c.longitude),
                 swe_julday(c.year, c.month, c.day, c.hour, SE_GREG_CAL));
  return ev;
}

TEST_F(IndianChart, SouthEachBodyInTheCellOfItsSign) {
  for (const ChartCase& c : kCharts) {
    SCOPED_TRACE(c.name);
    auto ev = ChartOf(c);
    ActivePointSet() = PlanetsAndAngles();
    Vars.ChartType = 7;
    Vars.OptionChartDrawSigns = true;
    TDrawnWheel wheel(*ev, ev->GetLongitude(16) + 180);
    const float scale = wheel.chart->Graph->GetScale();
    for (int p : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 16, 17}) {
      SCOPED_TRACE(p);
      const TinfosPositions* spot = wheel.HotSpotOf(p, K_Planes);
      ASSERT_NE(spot, nullptr);
      const QPointF at = SquarePointOf(*spot, scale);
      const QPoint cell = TDrawChart::SouthIndianCell(SignOfLongitude(ev->GetLongitude(p)));
      EXPECT_EQ(int(std::floor(at.x() / 100)), cell.x()) << at.x();
      EXPECT_EQ(int(std::floor(at.y() / 100)), cell.y()) << at.y();
      EXPECT_GT(InkIn(wheel.image, *spot), 10);
      EXPECT_EQ(spot->Id, PointElementId(p, 4).toLower());
    }
    // Pisces top left, the signs running clockwise: each sign's glyph in its own cell.
    for (int s = 1; s <= 12; ++s) {
      const TinfosPositions* spot = wheel.HotSpotOf(s, K_Signes);
      ASSERT_NE(spot, nullptr) << s;
      const QPointF at = SquarePointOf(*spot, scale);
      EXPECT_EQ(QPoint(int(std::floor(at.x() / 100)), int(std::floor(at.y() / 100))), TDrawChart::SouthIndianCell(s))
          << s;
    }
    // The Ascendant's cell carries the stroke across its corner, the opposite cell none.
    const auto strokeInk = [&](int sign) {
      const QPoint cell = TDrawChart::SouthIndianCell(sign);
      const double left = 80 + 100 * cell.x(), top = 80 + 100 * cell.y();
      // The middle of the stroke from (left + 25, top + 3) to (left + 2, top + 97).
      return DarknessNear(wheel.image, QPoint(int((left + 13.5) * scale), int((top + 50) * scale)), 3);
    };
    const int asc = SignOfLongitude(ev->GetLongitude(16));
    EXPECT_GT(strokeInk(asc), 100);
    EXPECT_LT(strokeInk(asc > 6 ? asc - 6 : asc + 6), 100);
  }
}

// A divisional chart in the square: the Sun's glyph in the cell of its sign by the texts.
// Sidereal (Lahiri) Suns from swetest 2.10.03 (-sid1 -fPl -eswe) at 12:00 at Paris (10:00
// UT, summer time): 26 May 2000 41.5941 (11.59 Taurus), 3 June 2000 49.2667 (19.27
// Taurus), 9 June 2000 55.0094 (25.01 Taurus). In the thirtieth division an even sign's
// parts run Venus 0-5, Mercury 5-12 (Virgo), Jupiter 12-20 (Pisces), Saturn 20-25, Mars
// 25-30; the decanates of reading 1 (Jagannatha) of an earth sign are Capricorn, Taurus
// and Virgo.
TEST_F(IndianChart, SouthDivisionalSignsByTheTexts) {
  enum { Vir = 6, Pis = 12 };
  struct Case {
    int day, month, variant, sign;
  };
  const Case cases[] = {{26, 5, 16, Vir}, {3, 6, 16, Pis}, {9, 6, 2, Vir}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.day << "/" << c.month << " D" << (c.variant == 16 ? 30 : 3));
    auto ev = std::make_unique<TAstroEvent>();
    ComputeChartAt(*ev, TestPlace(QStringLiteral("Paris"), 48.8566, 2.3522), swe_julday(2000, c.month, c.day, 10.0, SE_GREG_CAL),
                   107, -2.0);
    ActivePointSet() = PlanetsAndAngles();
    Vars.ChartType = 7;
    Vars.LectureD3 = 1;
    ev->Chart.VariantType = c.variant;
    TDrawnWheel wheel(*ev, 0.0);
    const TinfosPositions* spot = wheel.HotSpotOf(0, K_Planes);
    ASSERT_NE(spot, nullptr);
    const QPointF at = SquarePointOf(*spot, wheel.chart->Graph->GetScale());
    EXPECT_EQ(QPoint(int(std::floor(at.x() / 100)), int(std::floor(at.y() / 100))), TDrawChart::SouthIndianCell(c.sign));
    EXPECT_TRUE(spot->Hint.contains(ZodiacSignName(c.sign))) << spot->Hint.toStdString();
  }
}

// The degree labels of both square charts on the values worked by hand in the
// foundation's test: the Sun put at 3.99437° (3°59'39.732") reads 04° 00, the Moon at
// 29.99999° (29°59'59.964") 00° 00; no label reads a minute of 60.
TEST_F(IndianChart, DegreeLabelsRoundOnceWithTheirCarries) {
  auto ev = ChartOf(kCharts[0]);
  // The chart's own zodiac may move what GetLongitude gives; the stored places are set so
  // that it gives the values of the table.
  for (const auto& [point, wanted] : {std::pair{0, 3.99437}, std::pair{1, 29.99999}}) {
    const double shift = ev->GetLongitude(point) - ev->Chart.Points[size_t(point)].Longitude;
    ev->Chart.Points[size_t(point)].Longitude = wanted - shift;
    ASSERT_NEAR(ev->GetLongitude(point), wanted, 1e-9);
  }
  ActivePointSet() = PlanetsAndAngles();
  Vars.DegresDessines = true;
  Vars.DegresAddMinutes = true;
  struct Case {
    int design;
    const char* sun;
    const char* moon;
  };
  // South: "%.2d° %.2d'" and a blank; North: "%.2d° %.2d " (the retrograde mark after).
  const Case cases[] = {{7, "04° 00' ", "00° 00' "}, {6, "04° 00 ", "00° 00 "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.design);
    Vars.ChartType = c.design;
    TRecordedWheel wheel(*ev, ev->GetLongitude(16) + 180);
    wheel.Draw();
    QStringList texts;
    for (const auto& t : wheel.graph->texts) texts << t.Text;
    EXPECT_TRUE(texts.contains(QString::fromUtf8(c.sun))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(QString::fromUtf8(c.moon))) << texts.join(u'|').toStdString();
    for (const QString& t : texts) EXPECT_FALSE(t.contains(QRegularExpression(QStringLiteral("\\b60\\b")))) << t.toStdString();
  }
}

// A sign holding many bodies keeps them all inside its cell: glyphs and steps shrink
// and take more columns, and no two glyphs share a place.
TEST_F(IndianChart, SouthCrowdedSignStaysInItsCell) {
  for (int crowd : {9, 12}) {
    SCOPED_TRACE(crowd);
    auto ev = ChartOf(kCharts[0]);
    const int points[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 16, 17};
    TPointSet set = 0;
    for (int i = 0; i < crowd; ++i) {
      set |= PointBit(points[i]);
      ev->Chart.Points[size_t(points[i])].Longitude = 121.0 + 2.3 * i;  // Leo
    }
    ActivePointSet() = set;
    Vars.ChartType = 7;
    TDrawnWheel wheel(*ev, 0.0);
    const float scale = wheel.chart->Graph->GetScale();
    const QPoint cell = TDrawChart::SouthIndianCell(5);
    const double left = (80 + 100 * cell.x()) * scale, top = (80 + 100 * cell.y()) * scale;
    std::vector<const TinfosPositions*> spots;
    for (int i = 0; i < crowd; ++i) {
      const TinfosPositions* spot = wheel.HotSpotOf(points[i], K_Planes);
      ASSERT_NE(spot, nullptr) << points[i];
      EXPECT_GE(spot->Left, left) << points[i];
      EXPECT_LE(spot->Right, left + 100 * scale) << points[i];
      EXPECT_GE(spot->Top, top) << points[i];
      EXPECT_LE(spot->Bottom, top + 100 * scale) << points[i];
      EXPECT_GT(InkIn(wheel.image, *spot), 10) << points[i];
      spots.push_back(spot);
    }
    for (size_t i = 0; i < spots.size(); ++i)
      for (size_t j = i + 1; j < spots.size(); ++j) {
        const TinfosPositions &a = *spots[i], &b = *spots[j];
        // The spots of one column overlap by their label's height: their corners stand apart.
        EXPECT_GE(std::abs(a.Left - b.Left) + std::abs(a.Top - b.Top), 10 * scale) << a.Body << " / " << b.Body;
      }
  }
}

TEST_F(IndianChart, NorthEachBodyInItsWholeSignHouse) {
  for (const ChartCase& c : kCharts) {
    SCOPED_TRACE(c.name);
    auto ev = ChartOf(c);
    ActivePointSet() = PlanetsAndAngles();
    Vars.ChartType = 6;
    Vars.OptionChartDrawSigns = true;
    TDrawnWheel wheel(*ev, ev->GetLongitude(16) + 180);
    const float scale = wheel.chart->Graph->GetScale();
    const int asc = SignOfLongitude(ev->GetLongitude(16));
    auto houseOf = [&](int sign) { return (sign - asc + 12) % 12 + 1; };
    std::map<int, std::vector<QRect>> byHouse;
    for (int p : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 16, 17}) {
      SCOPED_TRACE(p);
      const TinfosPositions* spot = wheel.HotSpotOf(p, K_Planes);
      ASSERT_NE(spot, nullptr);
      const int house = houseOf(SignOfLongitude(ev->GetLongitude(p)));
      EXPECT_EQ(NorthHouseAt(SquarePointOf(*spot, scale)), house);
      EXPECT_GT(InkIn(wheel.image, *spot), 10);
      byHouse[house].push_back(QRect(QPoint(spot->Left, spot->Top), QPoint(spot->Right, spot->Bottom)));
    }
    // The glyphs of one house never stand on one another.
    for (const auto& [house, rects] : byHouse)
      for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j) {
          const QRect overlap = rects[i].intersected(rects[j]);
          EXPECT_LT(overlap.width() * overlap.height(), rects[i].width() * rects[i].height() / 4) << "house " << house;
        }
    // House 1 (the top diamond) shows the Ascendant's sign, the others follow in order.
    for (int s = 1; s <= 12; ++s) {
      const TinfosPositions* spot = wheel.HotSpotOf(s, K_Signes);
      ASSERT_NE(spot, nullptr) << s;
      EXPECT_EQ(NorthHouseAt(SquarePointOf(*spot, scale)), houseOf(s)) << s;
    }
  }
}

}  // namespace

// Two cusps in one sign (Paris, unequal houses) give two labels side by side that never
// run together, the later house (lower number) to the left.
TEST_F(IndianChart, SouthCuspLabelsOfOneSignStandApart) {
  auto ev = ChartOf(kCharts[0]);
  ActivePointSet() = PlanetsAndAngles();
  Vars.ChartType = 7;
  Vars.OptionChartDrawHouses = true;
  Vars.DegresDessines = false;
  TDrawnWheel wheel(*ev, 0.0);
  int pairs = 0;
  for (int h = 1; h <= 12; ++h) {
    const int next = h % 12 + 1;
    if (SignOfLongitude(ev->GetHouseBoundary(h)) != SignOfLongitude(ev->GetHouseBoundary(next))) continue;
    SCOPED_TRACE(h);
    const TinfosPositions* a = wheel.HotSpotOf(31 + h, K_Planes);
    const TinfosPositions* b = wheel.HotSpotOf(31 + next, K_Planes);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_LT(a->Right, b->Left) << "house " << h << " label ends at " << a->Right << ", house " << next
                                 << " starts at " << b->Left;
    ++pairs;
  }
  EXPECT_GE(pairs, 1);  // Paris at 49° N has cusps II and III both in Gemini
}

// The Ashtakavarga picture: with the chart's picture flag set the bodies give way to one
// mark per house, in the cell of its cusp's sidereal sign and in the colour of the class
// of that sign's Sarvashtakavarga total.
TEST_F(IndianChart, SouthAshtakavargaPictureMarksEachHouse) {
  // The seven planets' tables give 337 places over the zodiac (BPHS: Sun 48, Moon 49,
  // Mars 39, Mercury 54, Jupiter 56, Venus 52, Saturn 39), those the Ascendant gives in each
  // among them; the Ascendant's own table, when the settings count it, adds its 50.
  struct Case {
    bool ascendant;
    int contributors, placesOverZodiac;
  };
  const Case cases[] = {{false, 7, 337}, {true, 8, 387}};
  static const QRgb kClassRgb[9] = {qRgb(16, 82, 16),  qRgb(191, 0, 0),  qRgb(255, 0, 0),
                                    qRgb(191, 0, 191), qRgb(49, 49, 255), qRgb(82, 173, 222),
                                    qRgb(0, 255, 255), qRgb(49, 189, 49), qRgb(0, 255, 0)};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contributors);
    auto ev = ChartOf(kCharts[0]);
    ActivePointSet() = PlanetsAndAngles();
    Vars.ChartType = 7;
    Vars.UseRahuInAshta = false;
    Vars.UseAscInAshta = c.ascendant;
    ev->Chart.ExtraViewFlag = 1;
    TDrawnWheel wheel(*ev, 0.0);
    const float scale = wheel.chart->Graph->GetScale();
    const auto& totals = wheel.chart->Square.AshtakavargaTotal;
    int sum = 0;
    for (int s = 1; s <= 12; ++s) sum += totals[size_t(s)];
    EXPECT_EQ(sum, c.placesOverZodiac);
    for (int h = 1; h <= 12; ++h) {
      SCOPED_TRACE(h);
      int sign;
      {
        TSiderealSwitch sidereal(true);
        sign = SignOfLongitude(FloatMod(ev->GetCuspLongitude(h), 360));
      }
      const QRect mark = wheel.chart->Square.AshtakavargaMarkRect[size_t(h)];
      ASSERT_FALSE(mark.isEmpty());
      const QPointF at(mark.center().x() / scale - 80, mark.center().y() / scale - 80);
      EXPECT_EQ(QPoint(int(std::floor(at.x() / 100)), int(std::floor(at.y() / 100))), TDrawChart::SouthIndianCell(sign));
      const int cls = AshtakavargaClass(totals[size_t(sign)], c.contributors);
      const QRgb got = wheel.image.pixel(mark.center().x(), mark.center().y() + int(9 * scale));
      const QRgb want = kClassRgb[cls];
      EXPECT_LE(std::abs(qRed(got) - qRed(want)) + std::abs(qGreen(got) - qGreen(want)) +
                    std::abs(qBlue(got) - qBlue(want)),
                40)
          << "class " << cls << " got " << std::hex << got;
    }
    // No body is drawn in the picture.
    EXPECT_EQ(wheel.HotSpotOf(0, K_Planes), nullptr);
  }
}

// Class bounds of a Sarvashtakavarga total by the number of contributors, at the edges.
TEST(AshtakavargaClassTable, BoundsByContributors) {
  struct Case {
    int total, contributors, cls;
  };
  const Case cases[] = {{17, 7, 0}, {18, 7, 1}, {31, 7, 4}, {32, 7, 5}, {39, 7, 7}, {40, 7, 8},
                        {19, 8, 0}, {20, 8, 1}, {41, 8, 7}, {42, 8, 8},
                        {21, 9, 0}, {25, 9, 2}, {30, 9, 2}, {47, 9, 7}, {48, 9, 8}, {0, 9, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(AshtakavargaClass(c.total, c.contributors), c.cls) << c.total << " / " << c.contributors;
}
