// The biorhythm curves: the values of the three cycles against sines worked by hand,
// and the picture read back (each curve where its value puts it, the legend samples in
// the colours of their curves).
#include "drawing/DrawGraph.h"
#include "drawing/DrawPalette.h"
#include "foundation/JulianDate.h"
#include "techniques/Biorythmes.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// 100 sin(2π t / P), worked with Python's math module, 1e-5.
struct TValueCase {
  double period, days, value;
};
constexpr TValueCase kValues[] = {
    {23, 0, 0.0},         {23, 5.75, 100.0},          {23, 7, 94.226092},          {23, 10000, -97.908409},
    {28, 1, 22.252093},   {28, 7, 100.0},             {28, 12345.5, -53.203208},   {33, 5.75, 88.883545},
    {33, 10000, 18.925124}, {33, 12345.5, 61.815899}, {23.688437, 7, 95.940747},   {23.688437, 12345.5, 84.914999},
    {28.426125, 10000, -97.002396}, {28.426125, 12345.5, 94.871347}, {33.163812, 10000, -20.887925},
    {33.163812, 12345.5, 99.868238},
};

TEST(Biorhythms, ValuesAgainstHandWorkedSines) {
  for (const TValueCase& c : kValues)
    EXPECT_NEAR(BiorhythmValue(c.days, c.period), c.value, 1e-5) << c.period << " " << c.days;
  const TBioPeriods plain = BiorhythmPeriods(false), corrected = BiorhythmPeriods(true);
  EXPECT_EQ(plain.Physical, 23.0);
  EXPECT_EQ(plain.Emotional, 28.0);
  EXPECT_EQ(plain.Intellectual, 33.0);
  EXPECT_EQ(corrected.Physical, 23.688437);
  EXPECT_EQ(corrected.Emotional, 28.426125);
  EXPECT_EQ(corrected.Intellectual, 33.163812);
  // Zero and rising at birth, for every cycle of both sets.
  for (double p : {23.0, 28.0, 33.0, 23.688437, 28.426125, 33.163812}) {
    EXPECT_NEAR(BiorhythmValue(0, p), 0.0, 1e-9);
    EXPECT_GT(BiorhythmValue(0.25, p), 0.0);
  }
}

TEST(Biorhythms, MonthSteps) {
  const struct {
    double from;
    int months;
    double to;
  } cases[] = {{JulDayOf(1, 11, 2021), 2, JulDayOf(1, 1, 2022)},
               {JulDayOf(1, 1, 2022), -1, JulDayOf(1, 12, 2021)},
               {JulDayOf(15, 3, 1971), 4, JulDayOf(15, 7, 1971)}};
  for (const auto& c : cases) EXPECT_EQ(AddMonths(c.from, c.months), c.to);
}

// Whether a pixel within `radius` of (x, y) is close to `colour`.
bool ColourNear(const QImage& image, double x, double y, const QColor& colour, int radius = 2) {
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx) {
      const int px = int(std::lround(x)) + dx, py = int(std::lround(y)) + dy;
      if (px < 0 || py < 0 || px >= image.width() || py >= image.height()) continue;
      const QColor c = image.pixelColor(px, py);
      if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
              std::abs(c.blue() - colour.blue()) < 40)
        return true;
    }
  return false;
}

// A month from the birth (April 2000, 30 days): the physical curve tops at day 5.75,
// the emotional at 7, the intellectual at 8.25; all start on the zero line; the legend
// sample of each curve has the curve's colour.
TEST(Biorhythms, PictureFollowsTheCurves) {
  const double birth = JulDayOf(1, 4, 2000);
  TBiorythmes bio(1, false, birth);
  const QImage image = bio.Draw(birth, false);
  ASSERT_FALSE(image.isNull());
  const double s = TBiorythmes::kScreenScale;
  EXPECT_EQ(image.width(), int(std::lround(766 * s)) + 1);
  const double m = 766.0 / 30;
  const QColor physical = ToQColor(Tgraph::ResolveColor(12)), emotional = ToQColor(Tgraph::ResolveColor(1)),
               intellectual = ToQColor(Tgraph::ResolveColor(2));
  const struct {
    double day;
    QColor colour;
    int legendRow;
  } peaks[] = {{5.75, physical, 2}, {7, emotional, 0}, {8.25, intellectual, 1}};
  for (const auto& p : peaks) {
    EXPECT_TRUE(ColourNear(image, p.day * m * s, 1.0 * s, p.colour)) << p.day;
    // A quarter cycle later the curve crosses the zero line going down.
    EXPECT_FALSE(ColourNear(image, p.day * m * s, 156 * s, p.colour)) << p.day;
    EXPECT_TRUE(ColourNear(image, 18 * s, (343 + 8 * p.legendRow) * s, p.colour)) << p.day;
  }
  // At the start the curves meet on the zero line, the physical one drawn last over the others.
  EXPECT_TRUE(ColourNear(image, 1 * s, 156 * s, physical, 3));
  EXPECT_FALSE(ColourNear(image, 1 * s, 100 * s, physical, 3));
  // A zero-length birth date draws nothing.
  EXPECT_TRUE(TBiorythmes(1, false, 0).Draw(birth, false).isNull());
}

}  // namespace
