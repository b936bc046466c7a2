// The element kinds of the wheels read back against the chart: aspect lines and the
// chart-page markers, the Gauquelin sectors, the heliocentric orbits, the nakshatra,
// mansion and decan rings, the 90-degree dial and its pointer, the house labels.
#include "drawing_fixture.h"

#include "../shared/swetest_run.h"

#include "chart/IndianChart.h"

namespace {

class Elements : public TDrawingTest {
protected:
  void SetUp() override {
    TDrawingTest::SetUp();
    UseDatabaseCopy();
  }
};

QPointF RingPoint(const TDrawChart& chart, double longitude, double r, double dy = 0) {
  const double a = (longitude - chart.RotationAngle) * M_PI / 180;
  return {chart.CentreX + r * std::cos(a), chart.CentreY + dy - r * std::sin(a)};
}

// The share of a segment (device units) along which the recorded dots of `colour` (any
// colour when 0xFFFFFFFF) lie within 1.2 pixels.
double Coverage(const std::vector<TRecordingGraph::Shape>& dots, QPointF a, QPointF b, TColor colour) {
  const int samples = 40;
  int covered = 0;
  for (int i = 1; i < samples; ++i) {
    const QPointF p = a + (b - a) * (double(i) / samples);
    for (const auto& d : dots)
      if ((colour == 0xFFFFFFFFu || PlainRGB(d.Colour) == PlainRGB(colour)) && std::hypot(d.X1 - p.x(), d.Y1 - p.y()) < 1.2) {
        ++covered;
        break;
      }
  }
  return covered / double(samples - 1);
}

class TMarkerHost : public TDrawingHost {
public:
  TChartPageMarker marker;
  bool CurrentWindowMarker(TChartPageMarker& m) override {
    m = marker;
    return true;
  }
};

TEST_F(Elements, AspectLinesJoinTheAspectedPointsInTheirColours) {
  UseDesign({Element(16, 0, 15, 0, 0, 0, 0, 110)});
  auto ev = std::make_unique<TAstroEvent>();
  ComputeParisChart2000(*ev);
  TRecordedWheel wheel(*ev, ev->GetLongitude(16) + 180, 2.0f);
  wheel.chart->AspectLinesMode = -1;
  wheel.Draw();
  const float s = wheel.chart->Graph->GetScale();
  auto device = [&](QPointF p) { return QPointF(p.x() * s, p.y() * s); };
  std::set<std::pair<int, int>> aspected;
  int lines = 0, conjunctions = 0;
  for (int n = 0; n < ev->Work.AspectCount; ++n) {
    const TAsp& a = ev->Aspects[size_t(n)];
    if (a.PairKind != 0 || !Vars.AspectsUsed[size_t(a.AspectType)]) continue;
    if (!IsActivePoint(a.Point1) || !IsActivePoint(a.Point2)) continue;
    if (!Vars.PlanesAspected[size_t(a.Point1)] || !Vars.PlanesAspected[size_t(a.Point2)]) continue;
    aspected.insert({std::min(a.Point1, a.Point2), std::max(a.Point1, a.Point2)});
    const double l1 = ev->GetLongitude(a.Point1), l2 = ev->GetLongitude(a.Point2);
    if (a.AspectType == 1) {
      // A conjunction is a dot of radius 1.5 at the first point, 4 units inside the circle.
      const QPointF at = RingPoint(*wheel.chart, l1, 107);
      bool found = false;
      for (const auto& d : wheel.graph->discs)
        found = found || (std::hypot(d.X1 - at.x(), d.Y1 - at.y()) < 0.01 && d.R == 1.5f);
      EXPECT_TRUE(found) << a.Point1 << "-" << a.Point2;
      ++conjunctions;
      continue;
    }
    // Lines end 1 unit inside the circle of radius R + 1; parallels 3 units further in.
    const double r = a.AspectType == 0 ? 107 : 110;
    const QPointF p1 = device(RingPoint(*wheel.chart, l1, r)), p2 = device(RingPoint(*wheel.chart, l2, r));
    EXPECT_GT(Coverage(wheel.graph->dots, p1, p2, Vars.aspectsColor[size_t(a.AspectType)]), 0.9)
        << a.Point1 << "-" << a.Point2 << " type " << a.AspectType;
    ++lines;
  }
  EXPECT_GT(lines, 10);
  EXPECT_GT(conjunctions, 0);
  // A pair without an aspect gets no line: drawn with only its two points aspected, the
  // wheel holds no dot.
  int checked = 0;
  for (int i = 0; i <= 9 && checked < 4; ++i)
    for (int j = i + 1; j <= 9 && checked < 4; ++j) {
      if (aspected.count({i, j})) continue;
      Vars.PlanesAspected.fill(false);
      Vars.PlanesAspected[size_t(i)] = Vars.PlanesAspected[size_t(j)] = true;
      TRecordedWheel alone(*ev, ev->GetLongitude(16) + 180, 2.0f);
      alone.chart->AspectLinesMode = -1;
      alone.Draw();
      EXPECT_TRUE(alone.graph->dots.empty()) << i << "-" << j;
      EXPECT_TRUE(alone.graph->discs.empty()) << i << "-" << j;
      ++checked;
    }
  EXPECT_EQ(checked, 4);
}

TEST_F(Elements, EachMarkerHidesTheAspectLines) {
  UseDesign({Element(15, 0, 0, 182, 210, 203, 197), Element(16, 0, 15, 0, 0, 0, 0, 110)});
  TMarkerHost host;
  SetDrawingHost(&host);
  struct Case {
    const char* what;
    void (*set)(TChartPageMarker&);
  };
  const Case cases[] = {
      {"needle", [](TChartPageMarker& m) { m.ShowPartNeedle = true, m.MarkLongitude = 123.4; }},
      {"midpoint", [](TChartPageMarker& m) { m.ShowMidpoint = true, m.MarkPointA = 0, m.MarkPointB = 1; }},
      {"aspect", [](TChartPageMarker& m) { m.ShowAspect = true, m.MarkPointA = 0, m.MarkPointB = 6, m.MarkAspectType = 3; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.marker = {};
    c.set(host.marker);
    auto ev = std::make_unique<TAstroEvent>();
    ComputeParisChart2000(*ev);
    TRecordedWheel wheel(*ev, 180.0);
    wheel.chart->AspectLinesMode = -1;
    wheel.Draw();
    // No aspect line: only the marker's own line (the highlighted aspect's) is dotted.
    int dotted = 0;
    for (const auto& d : wheel.graph->dots)
      if (std::hypot(d.X1 / 1.5 - wheel.chart->CentreX, d.Y1 / 1.5 - wheel.chart->CentreY) < 112) ++dotted;
    EXPECT_LT(dotted, 400);
    if (host.marker.ShowPartNeedle) {
      bool needle = false;
      for (const auto& l : wheel.graph->lines) needle = needle || Arc(wheel.LongitudeAt(l.X2, l.Y2), 123.4) < 0.01;
      EXPECT_TRUE(needle);
    }
  }
  SetDrawingHost(nullptr);
}

// swetest 2.10.03: swetest -b1.1.2000 -ut12 -house<lon>,<lat>,G -fl -p; 36 sector cusps, 1e-6 deg.
TEST_F(Elements, GauquelinSectorLinesStandAtTheLibrarysCusps) {
  UseDesign({Element(8, 0, 0, 210, 110, 262, 0)});
  Vars.UsedDomification = 15;
  struct Place {
    double lat, lon;
  };
  for (const Place place : {Place{48.8566, 2.3522}, Place{-33.87, 151.21}, Place{64.15, -21.94}}) {
    SCOPED_TRACE(place.lat);
    const QStringList out = SwetestOutput({QStringLiteral("-b1.1.2000"), QStringLiteral("-ut12"),
                                           QStringLiteral("-house%1,%2,G").arg(place.lon).arg(place.lat), QStringLiteral("-fl"),
                                           QStringLiteral("-p")})
                                .split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(out.size(), 36);
    auto ev = std::make_unique<TAstroEvent>();
    ComputeChartAt(*ev, TestPlace(QStringLiteral("here"), place.lat, place.lon), swe_julday(2000, 1, 1, 12.0, SE_GREG_CAL));
    TRecordedWheel wheel(*ev, 180.0, 2.0f);
    wheel.Draw();
    // Each sector line is dotted (style 2) from radius 210 to 112 on a centre one unit lower.
    for (int n = 0; n < 36; ++n) {
      const double cusp = out[n].trimmed().toDouble();
      const float s = wheel.chart->Graph->GetScale();
      const QPointF a = RingPoint(*wheel.chart, cusp, 200, 1), b = RingPoint(*wheel.chart, cusp, 120, 1);
      EXPECT_GT(Coverage(wheel.graph->dots, a * s, b * s, 0xFFFFFFFFu), 0.25) << "sector " << n + 1;
      const QPointF c = RingPoint(*wheel.chart, cusp + 2, 200, 1), d = RingPoint(*wheel.chart, cusp + 2, 120, 1);
      EXPECT_LT(Coverage(wheel.graph->dots, c * s, d * s, 0xFFFFFFFFu), 0.1) << "beside sector " << n + 1;
    }
    // The sector numbers 1 to 36.
    int numbers = 0;
    for (const auto& t : wheel.graph->texts) numbers += t.Text.toInt() >= 1 && t.Text.toInt() <= 36 ? 1 : 0;
    EXPECT_EQ(numbers, 36);
  }
}

// swetest 2.10.03: swetest -b1.1.2000 -ut12 -p0123456789 -hel -fl; the glyph's place to 1 deg
// (whole device pixels at the 20-unit orbit of Mercury).
TEST_F(Elements, HeliocentricOrbitsCarryTheBodiesAtTheirHeliocentricLongitudes) {
  UseDesign({Element(22, 0, 0, 0, 0, 0, 0, 20)});
  auto ev = std::make_unique<TAstroEvent>();
  ComputeParisChart2000(*ev);
  TRecordedWheel wheel(*ev, 180.0, 3.0f);
  wheel.Draw();
  // Orbits of radius h - 1: the Sun -1, Mercury 19, Venus 39, the Earth 59, Mars 79 ... Pluto 179.
  std::vector<float> radii;
  for (const auto& c : wheel.graph->circles) radii.push_back(c.R);
  EXPECT_EQ(radii, (std::vector<float>{-1, 59, 19, 39, 79, 99, 119, 139, 159, 179}));
  const QList<double> helio = SwetestNumbers({QStringLiteral("-b1.1.2000"), QStringLiteral("-ut12"),
                                              QStringLiteral("-p0123456789"), QStringLiteral("-hel"), QStringLiteral("-fl")});
  ASSERT_EQ(helio.size(), 9);  // the Moon to Pluto: the Sun has no heliocentric place
  const double orbit[10] = {0, 60, 20, 40, 80, 100, 120, 140, 160, 180};
  for (int i = 2; i <= 9; ++i) {
    const TinfosPositions* spot = nullptr;
    for (int k = 0; k < wheel.hotSpots.Count; ++k)
      if (wheel.hotSpots.Items[size_t(k)].Body == i) spot = &wheel.hotSpots.Items[size_t(k)];
    ASSERT_NE(spot, nullptr) << i;
    const double x = (spot->Left + spot->Right) / 2.0 / 3, y = (spot->Top + spot->Bottom) / 2.0 / 3;
    EXPECT_NEAR(Arc(wheel.LongitudeAt(x, y), helio[i - 1]), 0, 1.0) << i;
    EXPECT_NEAR(wheel.RadiusAt(x, y), orbit[i], 1.0) << i;
  }
  // The Earth, in the Moon's place, opposite the Sun's geocentric longitude.
  const TinfosPositions* earth = nullptr;
  for (int k = 0; k < wheel.hotSpots.Count; ++k)
    if (wheel.hotSpots.Items[size_t(k)].Body == 1) earth = &wheel.hotSpots.Items[size_t(k)];
  ASSERT_NE(earth, nullptr);
  const double ex = (earth->Left + earth->Right) / 2.0 / 3, ey = (earth->Top + earth->Bottom) / 2.0 / 3;
  EXPECT_NEAR(Arc(wheel.LongitudeAt(ex, ey), ev->GetLongitude(0) + 180), 0, 1.0);
  EXPECT_NEAR(wheel.RadiusAt(ex, ey), 60, 1.0);
}

// swetest 2.10.03: swetest -b1.1.2000 -ut12 -ay1 -fl (Lahiri); 2e-3 deg.
TEST_F(Elements, NakshatraMansionAndDecanRings) {
  UseDesign({Element(37, 0, 0, 120, 100)});
  Vars.UseSupCircle = true;
  Vars.Opts[0] = false;
  Vars.SVPUsed = 1;
  Vars.DiffsvpAnayamsa = 0;
  const QList<double> ay =
      SwetestNumbers({QStringLiteral("-b1.1.2000"), QStringLiteral("-ut12"), QStringLiteral("-ay1"), QStringLiteral("-fl")});
  ASSERT_EQ(ay.size(), 1);
  struct Case {
    int division, count;
    std::vector<int> lords;  // glyph codes by division, repeating
    double start;
  };
  const Case cases[] = {{0, 27, {11, 3, 0, 1, 4, 10, 5, 6, 2}, ay[0]}, {2, 36, {4, 0, 3, 2, 1, 6, 5}, 0}, {1, 28, {}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.division);
    Vars.SupCircles = c.division;
    auto ev = std::make_unique<TAstroEvent>();
    ComputeParisChart2000(*ev);
    TRecordedWheel wheel(*ev, 200.0);
    wheel.Draw();
    ASSERT_EQ(int(wheel.graph->lines.size()), c.count);
    for (int i = 0; i < c.count; ++i) {
      const auto& l = wheel.graph->lines[size_t(i)];
      EXPECT_NEAR(Arc(wheel.LongitudeAt(l.X2, l.Y2), c.start + i * 360.0 / c.count), 0, 2e-3) << i;
      EXPECT_NEAR(wheel.RadiusAt(l.X1, l.Y1), 119, 1e-3);
      EXPECT_NEAR(wheel.RadiusAt(l.X2, l.Y2), 100, 1e-3);
    }
    if (c.division == 1) {
      std::vector<QString> labels;
      for (const auto& t : wheel.graph->texts) labels.push_back(t.Text);
      ASSERT_EQ(labels.size(), 28u);
      EXPECT_EQ(labels.front(), QStringLiteral("I"));
      EXPECT_EQ(labels[13], QStringLiteral("XIV"));
      EXPECT_EQ(labels.back(), QStringLiteral("XXVIII"));
    } else {
      // One glyph of the division's lord per division (the glyph itself is drawn by DrawGlyph once).
      std::vector<int> codes;
      for (const auto& g : wheel.graph->glyphs) codes.push_back(g.Code);
      ASSERT_EQ(int(codes.size()), c.count);
      for (int i = 0; i < c.count; ++i) EXPECT_EQ(codes[size_t(i)], c.lords[size_t(i) % c.lords.size()]) << i;
    }
  }
}

TEST_F(Elements, DialBodiesStandAtTheirNinetyDegreePositions) {
  Vars.ChartType = 4;
  auto ev = std::make_unique<TAstroEvent>();
  ComputeParisChart2000(*ev);
  ev->Work.Dial90PointerLongitude = ev->GetLongitude(0);
  TDrawnWheel wheel(*ev, 0.0);
  int found = 0;
  for (int p = 0; p <= 9; ++p) {
    const TinfosPositions* spot = wheel.HotSpotOf(p, K_Planes);
    ASSERT_NE(spot, nullptr) << p;
    const float s = wheel.chart->Graph->GetScale();
    const double x = (spot->Left + spot->Right) / 2.0 / s, y = (spot->Top + spot->Bottom) / 2.0 / s;
    const double angle = std::fmod(std::atan2(-(y - wheel.chart->CentreY), x - wheel.chart->CentreX) * 180 / M_PI + 360, 360);
    const double expected = std::fmod(90 + 4 * std::fmod(ev->GetLongitude(p), 90), 360);
    EXPECT_NEAR(Arc(angle, expected), 0, 0.6) << p;
    ++found;
  }
  EXPECT_EQ(found, 10);
}

// Points a sign apart by a multiple of 90 degrees share a dial position (the nodes
// always do): the later steps in, far enough that its glyph and degree label (the
// hot spot) meet no other body's.
TEST_F(Elements, DialBodiesAtOnePositionStandApartWithTheirLabels) {
  Vars.ChartType = 4;
  auto ev = std::make_unique<TAstroEvent>();
  ComputeParisChart2000(*ev);
  TPointSet set = PointBit(16) | PointBit(17);
  for (int p = 0; p <= 11; ++p) set |= PointBit(p);
  ActivePointSet() = set;
  ev->Work.Dial90PointerLongitude = ev->GetLongitude(0);
  TDrawnWheel wheel(*ev, 0.0);
  std::vector<const TinfosPositions*> spots;
  for (int i = 0; i < wheel.hotSpots.Count; ++i)
    if (wheel.hotSpots.Items[size_t(i)].Kind == K_Planes) spots.push_back(&wheel.hotSpots.Items[size_t(i)]);
  ASSERT_EQ(spots.size(), 14u);
  for (size_t i = 0; i < spots.size(); ++i)
    for (size_t j = i + 1; j < spots.size(); ++j) {
      const TinfosPositions &a = *spots[i], &b = *spots[j];
      EXPECT_TRUE(a.Right <= b.Left || b.Right <= a.Left || a.Bottom <= b.Top || b.Bottom <= a.Top)
          << a.Id.toStdString() << " / " << b.Id.toStdString();
    }
}

TEST_F(Elements, DialPointerStepsFromBodyToBody) {
  Vars.ChartType = 4;
  auto ev = std::make_unique<TAstroEvent>();
  ComputeParisChart2000(*ev);
  // Dial positions: Mars 10, Sun 110, the nodes 130 (they always share one), Moon 250.
  const std::pair<int, double> places[] = {{4, 70}, {0, 5}, {10, 100}, {11, 280}, {1, 40}};
  ActivePointSet() = 0;
  for (auto [p, l] : places) {
    ev->Chart.Points[size_t(p)].Longitude = l;
    ActivePointSet() |= PointBit(p);
  }
  TListPlanesPos spots;
  TDrawChart chart(&spots, nullptr, nullptr, ev.get());
  struct Case {
    int from;
    bool forward;
    int to;
    double longitude;
  };
  // Sorted by dial position: 0 Mars, 1 Sun, 2 north node, 3 south node, 4 Moon.
  const Case cases[] = {{1, true, 2, 100}, {1, false, 0, 70}, {2, true, 4, 40}, {3, true, 4, 40},
                        {4, true, 0, 70},  {0, false, 4, 40}};
  for (const Case& c : cases) {
    ev->Work.Dial90PointerIndex = c.from;
    chart.DrawnBodyCount = 0;
    EXPECT_EQ(chart.StepSelectedBody(c.forward), c.to) << c.from << (c.forward ? " forward" : " back");
    EXPECT_DOUBLE_EQ(chart.SelectedBodyLongitude, c.longitude);
  }
}

TEST_F(Elements, HouseLabelsAtTheirCusps) {
  UseDesign({Element(18, 0, 15, 0, 0, 0, 130, 150)});
  struct Case {
    bool romans;
    bool shifted;
  };
  for (const Case c : {Case{true, false}, Case{false, false}, Case{true, true}}) {
    SCOPED_TRACE(::testing::Message() << c.romans << c.shifted);
    Vars.NoRomansNb = !c.romans;
    Vars.ShiftedHousesOn = c.shifted;
    auto ev = std::make_unique<TAstroEvent>();
    ComputeParisChart2000(*ev);
    TRecordedWheel wheel(*ev, ev->GetLongitude(16) + 180);
    wheel.Draw();
    ASSERT_EQ(int(wheel.graph->texts.size()), c.shifted ? 24 : 12);
    int k = 0;
    for (int n = 1; n <= 12; ++n) {
      const auto& t = wheel.graph->texts[size_t(k++)];
      EXPECT_EQ(t.Text, c.romans ? IntToRoman(n) : QString::number(n));
      const double cusp = ev->GetLongitude(31 + n);
      EXPECT_NEAR(Arc(wheel.LongitudeAt(t.X1, t.Y1, -3), cusp), 0, 1e-3) << n;
      const bool angular = n == 1 || n == 4 || n == 7 || n == 10;
      EXPECT_GT(wheel.RadiusAt(t.X1, t.Y1, -3), angular ? 150 : 130);
      EXPECT_LT(wheel.RadiusAt(t.X1, t.Y1, -3), angular ? 156 : 136);
      if (c.shifted) {
        const auto& mid = wheel.graph->texts[size_t(k++)];
        const double next = ev->GetLongitude(n == 12 ? 32 : 32 + n);
        EXPECT_NEAR(Arc(wheel.LongitudeAt(mid.X1, mid.Y1, -3), MidPointOf(cusp, next)), 0, 1e-3) << n;
      }
    }
    // Hot spots: ids by house, hints by the texts of "posHouse".
    int houses = 0;
    for (int i = 0; i < wheel.hotSpots.Count; ++i) {
      const TinfosPositions& h = wheel.hotSpots.Items[size_t(i)];
      if (h.Body < 32) continue;
      EXPECT_EQ(h.Id, FoldLowerForSearch(HouseElementId(h.Body - 31)));
      EXPECT_FALSE(h.Hint.isEmpty());
      ++houses;
    }
    EXPECT_EQ(houses, 12);
  }
}

TEST_F(Elements, LunarHouseLabelsAtTheLunarCusps) {
  UseDesign({Element(18, 0, 15, 0, 0, 0, 130, 150)});
  Vars.UsedDomification = 14;
  auto ev = std::make_unique<TAstroEvent>();
  ComputeParisChart2000(*ev);
  TRecordedWheel wheel(*ev, 180.0);
  wheel.Draw();
  ASSERT_EQ(wheel.graph->texts.size(), 28u);
  const double nm = ev->Chart.Points[28].Longitude, fm = ev->Chart.Points[29].Longitude;
  struct Cusp {
    int n;
    double longitude;
  };
  for (const Cusp c : {Cusp{1, nm}, Cusp{2, nm + 8.5}, Cusp{13, nm + 135}, Cusp{14, fm - 44.5}, Cusp{15, fm}, Cusp{16, fm + 44.5}}) {
    const auto& t = wheel.graph->texts[size_t(c.n - 1)];
    EXPECT_EQ(t.Text, IntToRoman(c.n));
    EXPECT_NEAR(Arc(wheel.LongitudeAt(t.X1, t.Y1, -3), c.longitude), 0, 1e-3) << c.n;
  }
  EXPECT_EQ(wheel.graph->texts.back().Text, QStringLiteral("XXVIII"));
  // Labels 25 to 28 stand 15 units further out.
  EXPECT_GT(wheel.RadiusAt(wheel.graph->texts[24].X1, wheel.graph->texts[24].Y1, -3),
            wheel.RadiusAt(wheel.graph->texts[23].X1, wheel.graph->texts[23].Y1, -3) + 10);
}

}  // namespace
