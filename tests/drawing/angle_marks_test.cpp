// Glyphs that must stand clear of the wheel's fixed marks: on the tick ring (design 1)
// the Ascendant and MC glyphs and the bodies beside the arrows of those angles; on the
// 90-degree dial (design 4) the bodies off the twelve sign glyphs, and scale numbers
// that never read upside down.
#include "drawing_fixture.h"

namespace {

class AngleMarks : public TDrawingTest {};

bool Meets(const TinfosPositions& spot, QPointF p) {
  return p.x() > spot.Left && p.x() < spot.Right && p.y() > spot.Top && p.y() < spot.Bottom;
}

// Design 1 draws the arrows of the Ascendant and MC on radius 212 (its house ring's W),
// the shaft from the aspect circle; the head reaches 12 units further out.
TEST_F(AngleMarks, TickRingGlyphsStandBesideTheAngleArrows) {
  struct Case {
    const char* name;
    int body;       // moved onto an angle, or -1
    int angle;      // 16 Ascendant, 17 MC
    double offset;  // degrees from the angle
  };
  const Case cases[] = {
      {"Paris 2000 as it is", -1, 16, 0},
      {"the Sun on the Ascendant", 0, 16, 0},
      {"the Moon half a degree past the MC", 1, 17, 0.5},
      {"Venus a degree before the Ascendant", 3, 16, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Vars.ChartType = 1;
    auto ev = std::make_unique<TAstroEvent>();
    ComputeParisChart2000(*ev);
    if (c.body >= 0) ev->Chart.Points[size_t(c.body)].Longitude = Mod360(ev->GetLongitude(c.angle) + c.offset);
    const double rotation = ev->GetLongitude(16) + 180;
    TDrawnWheel wheel(*ev, rotation);
    for (int angle : {16, 17}) {
      const double l = ev->GetLongitude(angle);
      for (int i = 0; i < wheel.hotSpots.Count; ++i) {
        const TinfosPositions& h = wheel.hotSpots.Items[size_t(i)];
        if (h.Kind != K_Planes || h.Body > 30) continue;  // the house labels stand on their cusps
        for (double r = 120; r <= 224; r += 2)
          EXPECT_FALSE(Meets(h, wheel.PixelOf(l, r)))
              << "point " << h.Body << " (" << h.Id.toStdString() << ") on the arrow of point " << angle << " at radius " << r;
      }
    }
  }
}

// The dial's sign glyphs stand at fixed angles on radius 176 (design 4): the cardinal
// signs from 120 degrees, the fixed from 240, the mutable from 420, 15 degrees apart, a
// 12-unit glyph around the point 4 units above.
TEST_F(AngleMarks, DialBodiesStandOffTheSignGlyphs) {
  static const int angles[12] = {120, 240, 420, 135, 255, 405, 150, 285, 390, 165, 300, 375};
  for (double pointerBody : {0.0, 1.0, 9.0}) {
    SCOPED_TRACE(pointerBody);
    Vars.ChartType = 4;
    auto ev = std::make_unique<TAstroEvent>();
    ComputeParisChart2000(*ev);
    ev->Work.Dial90PointerLongitude = ev->GetLongitude(int(pointerBody));
    TDrawnWheel wheel(*ev, 0.0);
    const float s = wheel.chart->Graph->GetScale();
    for (int k = 0; k < 12; ++k) {
      const double a = angles[k] * M_PI / 180;
      const QPointF centre(s * (wheel.chart->CentreX - 1 + 176 * std::cos(a)),
                           s * (wheel.chart->CentreY - 6 - 176 * std::sin(a)));
      for (int i = 0; i < wheel.hotSpots.Count; ++i) {
        const TinfosPositions& h = wheel.hotSpots.Items[size_t(i)];
        if (h.Kind != K_Planes) continue;
        for (double dx : {-5.0, 0.0, 5.0})
          for (double dy : {-5.0, 0.0, 5.0})
            EXPECT_FALSE(Meets(h, centre + QPointF(dx * s, dy * s))) << "point " << h.Body << " on sign " << k + 1;
      }
    }
  }
}

// The numbers of the dial scale are turned along the ring; none is upside down, and
// each still counts the distance from the pointer (0 at it, 45 opposite).
TEST_F(AngleMarks, DialScaleNumbersReadUpright) {
  Vars.ChartType = 4;
  auto ev = std::make_unique<TAstroEvent>();
  ComputeParisChart2000(*ev);
  ev->Work.Dial90PointerLongitude = ev->GetLongitude(0);
  TRecordedWheel wheel(*ev, 0.0);
  wheel.Draw();
  const double pointer = ev->Work.Dial90PointerPosition;
  int numbers = 0;
  for (const auto& t : wheel.graph->texts) {
    bool digits = !t.Text.isEmpty();
    for (QChar ch : t.Text) digits &= ch.isDigit();
    if (!digits || t.Font != 8) continue;
    ++numbers;
    const int r = ((t.Rotation % 3600) + 3600) % 3600;
    EXPECT_TRUE(r <= 900 || r >= 2700) << t.Text.toStdString() << " turned " << r / 10.0;
    const double along = Mod360(wheel.LongitudeAt(t.X1, t.Y1) - pointer);
    const double fromPointer = std::min(along, 360 - along) / 4;  // 4 dial degrees a degree
    EXPECT_NEAR(fromPointer, t.Text.toInt(), 1.5) << t.Text.toStdString();
  }
  EXPECT_EQ(numbers, 18);
}

}  // namespace
