// The astrological calculator's evaluation: left to right, longitudes reduced to 0..360,
// typed degree values read as degrees, minutes and seconds; what is malformed, too long
// or divided by zero is an error, never a number. Expected values worked by hand.
#include "foundation/BodyGlyphs.h"
#include "foundation/Variables.h"
#include "tools/CalcExpression.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The chart's Sun at 200°, its Moon at 350°30´; the second (natal) chart's Sun at 123.5°.
double Longitude(int point, bool second) {
  if (second) return point == 0 ? 123.5 : 0.0;
  return point == 0 ? 200.0 : point == 1 ? 350.5 : 10.0;
}

TCalcToken P(int point, bool second = false) { return {TCalcToken::Point, point, second, {}}; }
TCalcToken N(const char* text) { return {TCalcToken::Number, 0, false, QString::fromUtf8(text)}; }
TCalcToken O(char op) { return {TCalcToken::Operator, 0, false, QString(QChar(op))}; }

// The arc from a to b, to compare longitudes across 0°.
double Arc(double a, double b) {
  const double d = std::fmod(std::fabs(a - b), 360.0);
  return d > 180 ? 360 - d : d;
}

}  // namespace

TEST(CalcExpression, EvaluatesLeftToRight) {
  const bool keptMid = Vars.MidPointsMinDistance;
  Vars.MidPointsMinDistance = true;  // midpoints on the shorter arc
  struct Case {
    const char* what;
    std::vector<TCalcToken> tokens;
    bool ok;
    double value;       // when ok (tolerance 1e-4°: typed values carry 1e-5° each)
    const char* error;  // when not
  };
  const Case cases[] = {
      {"DMS sum across 360: Moon 350°30´ + 20°45´ = 11°15´", {P(1), O('+'), N("20°45´")}, true, 11.25, ""},
      {"two typed values across 360", {N("350°30´"), O('+'), N("20°45´")}, true, 11.25, ""},
      {"difference across 0 Aries: 10° - 20° = 350°", {N("10°"), O('-'), N("20°")}, true, 350.0, ""},
      {"midpoint of 350° and 10° is 0°", {N("350°"), O('M'), N("10°")}, true, 0.0, ""},
      {"far midpoint of 350° and 10° is 180°", {N("350°"), O('@'), N("10°")}, true, 180.0, ""},
      {"a point of the second chart: natal Sun 123.5° + 10 = 133.5°", {P(0, true), O('+'), N("10")}, true, 133.5, ""},
      {"the chart's own Sun 200° + 10 = 210°", {P(0), O('+'), N("10")}, true, 210.0, ""},
      {"12°30 completed to 12°30´00”", {N("12°30")}, true, 12.5, ""},
      {"12°30´ completed to seconds", {N("12°30´")}, true, 12.5, ""},
      {"3°0´36” is 3.01°", {N("3°0´36”")}, true, 3.01, ""},
      {"a number without marks: 45", {N("45")}, true, 45.0, ""},
      {"no precedence: 10 + 20 * 2 = 60", {N("10"), O('+'), N("20"), O('*'), N("2")}, true, 60.0, ""},
      {"division: 90 : 4 = 22.5", {N("90"), O(':'), N("4")}, true, 22.5, ""},
      {"'=' only shows: Sun + 30 = gives 230", {P(0), O('+'), N("30"), O('=')}, true, 230.0, ""},
      {"an operator last waits: Sun + gives the Sun", {P(0), O('+')}, true, 200.0, ""},
      {"empty gives 0", {}, true, 0.0, ""},
      {"+ + is malformed", {P(0), O('+'), O('+'), N("3")}, false, 0, "calcMalformed"},
      {": 0 first is malformed", {O(':'), N("0")}, false, 0, "calcMalformed"},
      {"a lone mark is malformed", {N("°")}, false, 0, "calcMalformed"},
      {"a lone mark after an operator is malformed", {P(0), O('+'), N("´")}, false, 0, "calcMalformed"},
      {"two values without an operator are malformed", {P(0), P(1)}, false, 0, "calcMalformed"},
      {"division by zero", {N("30"), O(':'), N("0")}, false, 0, "calcDivZero"},
      {"division by a typed 0°", {N("30"), O(':'), N("0°")}, false, 0, "calcDivZero"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TCalcExpression e(Longitude);
    e.SetTokens(c.tokens);
    const TCalcExpression::TResult r = e.Evaluate();
    EXPECT_EQ(r.ok, c.ok);
    if (c.ok) {
      EXPECT_LT(Arc(r.value, c.value), 1e-4) << r.value;
      EXPECT_GE(r.value, 0.0);
      EXPECT_LT(r.value, 360.0);
    } else {
      EXPECT_EQ(r.errorKey, QLatin1String(c.error));
    }
  }
  Vars.MidPointsMinDistance = keptMid;
}

// Typing: each mark once per number, digits after a point ignored, no operator first, and
// nothing taken past the evaluation table (which an expression given whole cannot pass either).
TEST(CalcExpression, TypingAndLength) {
  TCalcExpression e(Longitude);
  EXPECT_FALSE(e.AddOperator(u'+'));
  for (QChar c : QStringLiteral("12°°30´´5")) e.AddDigit(c);
  ASSERT_EQ(e.Tokens().size(), 1u);
  EXPECT_EQ(e.Tokens()[0].text, QStringLiteral("12°30´5"));
  EXPECT_TRUE(e.AddOperator(u'+'));
  EXPECT_TRUE(e.AddPoint(0, false));
  EXPECT_FALSE(e.AddDigit(u'7'));
  EXPECT_EQ(e.Tokens().size(), 3u);
  e.RemoveLast();
  EXPECT_EQ(e.Tokens().size(), 2u);

  TCalcExpression full(Longitude);
  full.AddPoint(0, false);
  while (!full.Full()) {
    full.AddOperator(u'+');
    if (!full.Full()) full.AddDigit(u'1');
  }
  EXPECT_EQ(int(full.Tokens().size()), TCalcExpression::MaxTokens);
  EXPECT_TRUE(full.Evaluate().ok);
  EXPECT_FALSE(full.AddOperator(u'+'));
  EXPECT_FALSE(full.AddPoint(1, false));
  EXPECT_EQ(int(full.Tokens().size()), TCalcExpression::MaxTokens);

  std::vector<TCalcToken> tooLong(size_t(TCalcExpression::MaxTokens + 1), N("1"));
  for (size_t i = 1; i < tooLong.size(); i += 2) tooLong[i] = O('+');
  TCalcExpression given(Longitude);
  given.SetTokens(tooLong);
  const TCalcExpression::TResult r = given.Evaluate();
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.errorKey, QStringLiteral("calcTooLong"));
}

// The program's own glyphs back to their points; unknown texts give no point.
TEST(CalcExpression, GlyphToPoint) {
  for (int p : {0, 1, 2, 5, 9, 10, 16, 17, 18, 22, 28})
    EXPECT_EQ(GlyphToPoint(QStringLiteral(" ") + BodyGlyphText(p) + QStringLiteral(" ")), p) << p;
  EXPECT_EQ(GlyphToPoint(BodyGlyphText(13)), 12);  // the Black Moons share one glyph
  EXPECT_EQ(GlyphToPoint(QStringLiteral("zz")), -1);
  EXPECT_EQ(GlyphToPoint(QString()), -1);
}
