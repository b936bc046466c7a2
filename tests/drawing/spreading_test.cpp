// Glyph placement without overlap: bodies crowded at one place of the ring are spread
// so that their hot spots are disjoint and stand in the order of their longitudes;
// the Ascendant and MC follow the design and the chart kind.
#include "drawing_fixture.h"

namespace {

class Spreading : public TDrawingTest {};

// The angle of a hot spot's centre from the wheel centre, as a longitude.
double LongitudeOfSpot(const TDrawnWheel& wheel, const TinfosPositions& spot) {
  const float s = wheel.chart->Graph->GetScale();
  const double x = (spot.Left + spot.Right) / 2.0 / s, y = (spot.Top + spot.Bottom) / 2.0 / s;
  const double a = std::atan2(-(y - wheel.chart->CentreY), x - wheel.chart->CentreX) * 180 / M_PI;
  return std::fmod(a + wheel.chart->RotationAngle + 720, 360);
}

bool Disjoint(const TinfosPositions& a, const TinfosPositions& b) {
  return a.Right <= b.Left || b.Right <= a.Left || a.Bottom <= b.Top || b.Bottom <= a.Top;
}

// The hot spots of the chart's bodies are pairwise disjoint and, walked around the ring
// from the first body, meet the bodies in the order of their longitudes.
void ExpectSpreadInOrder(TAstroEvent& ev, const std::vector<int>& bodies) {
  TDrawnWheel wheel(ev, 180.0);
  std::vector<const TinfosPositions*> spots;
  for (int p : bodies) {
    const TinfosPositions* spot = wheel.HotSpotOf(p, K_Planes);
    ASSERT_NE(spot, nullptr) << p;
    spots.push_back(spot);
  }
  for (size_t i = 0; i < spots.size(); ++i)
    for (size_t j = i + 1; j < spots.size(); ++j)
      EXPECT_TRUE(Disjoint(*spots[i], *spots[j])) << bodies[i] << " and " << bodies[j];
  // Order around the ring, measured from the first body's own longitude.
  const double origin = ev.GetLongitude(bodies[0]) - 90;
  auto byLongitude = bodies, bySpot = bodies;
  auto key = [&](double l) { return std::fmod(l - origin + 720, 360); };
  std::stable_sort(byLongitude.begin(), byLongitude.end(), [&](int a, int b) { return key(ev.GetLongitude(a)) < key(ev.GetLongitude(b)); });
  std::map<int, double> spotAngle;
  for (size_t i = 0; i < bodies.size(); ++i) spotAngle[bodies[i]] = key(LongitudeOfSpot(wheel, *spots[i]));
  std::stable_sort(bySpot.begin(), bySpot.end(), [&](int a, int b) { return spotAngle[a] < spotAngle[b]; });
  // Two bodies at one longitude may stand either way round.
  for (size_t i = 0; i < bodies.size(); ++i)
    if (byLongitude[i] != bySpot[i])
      { EXPECT_NEAR(Arc(ev.GetLongitude(byLongitude[i]), ev.GetLongitude(bySpot[i])), 0, 1e-9) << "place " << i; }
}

TEST_F(Spreading, CrowdedBodiesStandApartInRingOrder) {
  struct Case {
    const char* what;
    std::vector<double> longitudes;  // of the planets from the Sun on
  };
  const Case cases[] = {
      {"five bodies within 10 degrees across 0 Aries", {355, 357.5, 359.9, 1.5, 4.5}},
      {"two bodies at one longitude", {100, 100}},
      {"359.9 and 0.1", {359.9, 0.1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto ev = std::make_unique<TAstroEvent>();
    ComputeParisChart2000(*ev);
    std::vector<int> bodies;
    TPointSet set = 0;
    for (size_t i = 0; i < c.longitudes.size(); ++i) {
      const int p = int(i);
      ev->Chart.Points[size_t(p)].Longitude = c.longitudes[i];
      bodies.push_back(p);
      set |= PointBit(p);
    }
    ActivePointSet() = set;
    ExpectSpreadInOrder(*ev, bodies);
  }
}

// 5 February 1962, 0h UT: the Sun, Moon, Mercury, Venus, Mars, Jupiter and Saturn in
// Aquarius, five of them within 3 degrees (swetest 2.10.03, swetest -b5.2.1962 -ut0 -fPl:
// Sun 315.71, Moon 315.61, Mercury 316.93, Venus 317.77, Jupiter 318.61).
TEST_F(Spreading, TheAquariusStelliumOf1962) {
  auto ev = std::make_unique<TAstroEvent>();
  ComputeChartAt(*ev, TestPlace(QStringLiteral("Paris"), 48.8566, 2.3522), swe_julday(1962, 2, 5, 0.0, SE_GREG_CAL));
  ActivePointSet() = 0;
  std::vector<int> bodies;
  for (int p = 0; p <= 9; ++p) {
    ActivePointSet() |= PointBit(p);
    bodies.push_back(p);
  }
  int within = 0;
  for (int p : {0, 1, 2, 3, 5}) within += Arc(ev->GetLongitude(p), 317.1) < 1.6 ? 1 : 0;
  ASSERT_EQ(within, 5);
  ExpectSpreadInOrder(*ev, bodies);
}

// The degree labels of the ring (written centred from their anchors, in font 27) stand
// clear of each other and of every glyph's hot spot, on a plain chart and on a
// crowded one, with the points a new user's wheel shows (planets, nodes, angles).
TEST_F(Spreading, DegreeLabelsStandClearOfGlyphsAndOtherLabels) {
  struct Case {
    const char* what;
    int year, month, day;
    double hour;
  };
  const Case cases[] = {{"2000-01-01 12h UT", 2000, 1, 1, 12.0}, {"the Aquarius stellium of 1962", 1962, 2, 5, 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto ev = std::make_unique<TAstroEvent>();
    ComputeChartAt(*ev, TestPlace(QStringLiteral("Paris"), 48.8566, 2.3522), swe_julday(c.year, c.month, c.day, c.hour, SE_GREG_CAL));
    TPointSet set = PointBit(16) | PointBit(17);
    for (int p = 0; p <= 11; ++p) set |= PointBit(p);
    ActivePointSet() = set;
    ASSERT_TRUE(Vars.DegresDessines && Vars.DegresAddMinutes);
    TRecordedWheel wheel(*ev, ev->GetLongitude(16) + 180);
    wheel.Draw();
    Tgraph& g = *wheel.chart->Graph;
    const float scale = g.GetScale();
    struct Box {
      double l, t, r, b;
      QString what;
    };
    auto meet = [](const Box& a, const Box& b) { return a.l < b.r && b.l < a.r && a.t < b.b && b.t < a.b; };
    std::vector<Box> labels, glyphs;
    g.FontNumber = 27;
    for (const auto& t : wheel.graph->texts) {
      if (t.Font != 27) continue;
      const double w = g.ToWorldF(float(g.TextWidth(t.Text))), h = g.ToWorldF(float(g.TextHeight(t.Text)));
      // Half a unit of the glyph's side bearings is allowed to touch.
      labels.push_back({t.X1 - w / 2 + 0.5, t.Y1 + 0.5, t.X1 + w / 2 - 0.5, t.Y1 + h - 0.5, t.Text});
    }
    for (int i = 0; i < wheel.hotSpots.Count; ++i) {
      const TinfosPositions& h = wheel.hotSpots.Items[size_t(i)];
      if (h.Kind == K_Planes && h.Body <= 29) glyphs.push_back({h.Left / scale, h.Top / scale, h.Right / scale, h.Bottom / scale, h.Id});
    }
    // Degrees and minutes of every body.
    EXPECT_EQ(labels.size(), 2 * glyphs.size());
    for (size_t i = 0; i < labels.size(); ++i) {
      for (size_t j = i + 1; j < labels.size(); ++j)
        EXPECT_FALSE(meet(labels[i], labels[j])) << labels[i].what.toStdString() << " / " << labels[j].what.toStdString();
      for (const Box& glyph : glyphs)
        EXPECT_FALSE(meet(labels[i], glyph)) << labels[i].what.toStdString() << " on " << glyph.what.toStdString();
    }
  }
}

TEST_F(Spreading, TheAnglesFollowTheDesignAndTheChartKind) {
  UseDatabaseCopy();
  struct Case {
    int design;
    int kind;
    bool ascOption;
    bool shown;
  };
  const Case cases[] = {{0, 107, true, true}, {0, 107, false, false}, {13, 107, true, false}, {0, 152, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "design " << c.design << " kind " << c.kind);
    Vars.ChartType = uint8_t(c.design);
    Vars.DrawAscOnChart = Vars.DrawMCOnChart = c.ascOption;
    auto ev = std::make_unique<TAstroEvent>();
    ComputeParisChart2000(*ev);
    ev->Chart.Kind = uint8_t(c.kind);
    TDrawnWheel wheel(*ev, 180.0);
    EXPECT_EQ(wheel.HotSpotOf(16, K_Planes) != nullptr, c.shown);
    EXPECT_EQ(wheel.HotSpotOf(17, K_Planes) != nullptr, c.shown);
    EXPECT_NE(wheel.HotSpotOf(0, K_Planes), nullptr);
  }
}

}  // namespace
