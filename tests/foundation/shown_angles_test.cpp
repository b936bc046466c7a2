// Degrees and hours as they are shown: one rounding to the precision shown, then the
// split, the carries reaching the degrees, the sign of the zodiac and the hemisphere.
// Every case is worked by hand from the value's sexagesimal form:
//   3.99437°     =   3°59'39.732"  (the Sun's declination, 30 March 2000 12:00 UT,
//                                   swetest -b30.3.2000 -ut12 -p0 -fd: 3.9943722)
//   29.99999°    =  29°59'59.964"
//   359.99999°   = 359°59'59.964"
//   -3.99437°    = 356.00563° as a longitude = 356°00'20.268"
//   -23.4392911° =  23°26'21.448" south
//   -0.0083°     =   0°00'29.88"  south (rounds to zero at the minute)
//   -0.99999°    =   0°59'59.964" south
//   329.999°     = 329°59.94' = 00°00' Pisces to the minute
#include <gtest/gtest.h>

#include "foundation/DataModule.h"
#include "foundation/DatedPlace.h"
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/ShownAngles.h"
#include "foundation/StringUtils.h"
#include "foundation/TrueDate.h"
#include "foundation/Variables.h"

void PrintTo(const QString& s, std::ostream* os);  // defined once for the folder

namespace {

TEST(ShownAngles, OneRoundingThenTheSplit) {
  struct Case {
    double x;
    TShownTo shown;
    int turn;
    bool negative;
    int d, m, s;
  };
  const Case cases[] = {
      {3.99437, TShownTo::Minute, 0, false, 4, 0, 0},      {3.99437, TShownTo::Second, 0, false, 3, 59, 40},
      {3.99437, TShownTo::Degree, 0, false, 3, 0, 0},      {29.99999, TShownTo::Minute, 0, false, 30, 0, 0},
      {29.99999, TShownTo::Second, 0, false, 30, 0, 0},    {359.99999, TShownTo::Minute, 0, false, 360, 0, 0},
      {359.99999, TShownTo::Minute, 360, false, 0, 0, 0},  {359.99999, TShownTo::Second, 360, false, 0, 0, 0},
      {-3.99437, TShownTo::Minute, 0, true, 4, 0, 0},      {-23.4392911, TShownTo::Second, 0, true, 23, 26, 21},
      {-23.4392911, TShownTo::Minute, 0, true, 23, 26, 0}, {-0.0083, TShownTo::Minute, 0, false, 0, 0, 0},
      {-0.0083, TShownTo::Second, 0, true, 0, 0, 30},      {-0.99999, TShownTo::Minute, 0, true, 1, 0, 0},
      {23.99999, TShownTo::Second, 24, false, 0, 0, 0},    {-1.5, TShownTo::Minute, 24, false, 22, 30, 0},
      // A whole degree that the arithmetic left a hair short is still that degree.
      {12.0 - 1e-11, TShownTo::Degree, 0, false, 12, 0, 0}, {29.9999, TShownTo::Degree, 0, false, 29, 0, 0},
  };
  for (const Case& c : cases) {
    const TAngleParts a = SplitAngle(c.x, c.shown, c.turn);
    EXPECT_EQ(a.Negative, c.negative) << c.x;
    EXPECT_EQ(a.Degrees, c.d) << c.x;
    EXPECT_EQ(a.Minutes, c.m) << c.x;
    EXPECT_EQ(a.Seconds, c.s) << c.x;
  }
}

TEST(ShownAngles, LongitudesCarryIntoTheNextSign) {
  struct Case {
    double longitude;
    TShownTo shown;
    int sign, d, m, s;
  };
  const Case cases[] = {
      {3.99437, TShownTo::Minute, 1, 4, 0, 0},   {3.99437, TShownTo::Second, 1, 3, 59, 40},
      {29.99999, TShownTo::Minute, 2, 0, 0, 0},  {29.99999, TShownTo::Second, 2, 0, 0, 0},
      {29.99999, TShownTo::Degree, 1, 29, 0, 0}, {359.99999, TShownTo::Minute, 1, 0, 0, 0},
      {359.99999, TShownTo::Second, 1, 0, 0, 0}, {-3.99437, TShownTo::Second, 12, 26, 0, 20},
      {-3.99437, TShownTo::Minute, 12, 26, 0, 0}, {329.999, TShownTo::Minute, 12, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const TAngleParts a = SplitLongitude(c.longitude, c.shown);
    EXPECT_FALSE(a.Negative) << c.longitude;
    EXPECT_EQ(a.Sign, c.sign) << c.longitude;
    EXPECT_EQ(a.Degrees, c.d) << c.longitude;
    EXPECT_EQ(a.Minutes, c.m) << c.longitude;
    EXPECT_EQ(a.Seconds, c.s) << c.longitude;
  }
}

// Every text of a degree or an hour in the foundation, on the table of values above.
class ShownAngleTexts : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(InitDataPaths());
    ASSERT_TRUE(DataModule().Connection().IsOpen()) << DatabasePath().toStdString();
    kept = Vars.AspectsUsed[0];
    Vars.AspectsUsed[0] = true;
  }
  void TearDown() override {
    Vars.AspectsUsed[0] = kept;
    SetLanguage(LangFrench);
  }
  bool kept = false;
};

TEST_F(ShownAngleTexts, EveryFoundationFormatter) {
  struct Case {
    const char* name;
    QString (*fn)(double);
    double x;
    const char* text;
  };
  SetLanguage(LangFrench);
  const Case cases[] = {
      {"DeclinationMinuteText", DeclinationMinuteText, 3.99437, "04° N 00’"},
      {"DeclinationMinuteText", DeclinationMinuteText, -3.99437, "04° S 00’"},
      {"DeclinationMinuteText", DeclinationMinuteText, -23.4392911, "23° S 26’"},
      {"DeclinationMinuteText", DeclinationMinuteText, -0.0083, "00° N 00’"},
      {"DeclinationMinuteText", DeclinationMinuteText, -0.99999, "01° S 00’"},
      {"AngleMinuteText", AngleMinuteText, 29.99999, "30° 00’"},
      {"AngleSecondText", AngleSecondText, 3.99437, "03° 59’ 40”"},
      {"ZodiacPositionStr", ZodiacPositionStr, 3.99437, "03° Bélier 59’ 40”"},
      {"ZodiacPositionStr", ZodiacPositionStr, 29.99999, "00° Taureau 00’ 00”"},
      {"ZodiacPositionStr", ZodiacPositionStr, 359.99999, "00° Bélier 00’ 00”"},
      {"ZodiacPositionStr", ZodiacPositionStr, -3.99437, "26° Poissons 00’ 20”"},
      {"DegreesMinSecStr", DegreesMinSecStr, 3.99437, "03° 59’ 40”"},
      {"DegreesMinSecStr", DegreesMinSecStr, 29.99999, "30° 00’ 00”"},
      {"DegreesMinSecStr", DegreesMinSecStr, 359.99999, "00° 00’ 00”"},
      {"DeclinationNsStr", DeclinationNsStr, 3.99437, "03°  Nord  59’ 40”"},
      {"DeclinationNsStr", DeclinationNsStr, -3.99437, "03°  Sud  59’ 40”"},
      {"DeclinationNsStr", DeclinationNsStr, -23.4392911, "23°  Sud  26’ 21”"},
      {"DeclinationNsStr", DeclinationNsStr, -0.0083, "00°  Sud  00’ 30”"},
      {"DeclinationNsStr", DeclinationNsStr, -0.99999, "01°  Sud  00’ 00”"},
      {"DeclinationValueStr", DeclinationValueStr, -3.99437, "-03° 59’ 40”"},
      {"DeclinationValueStr", DeclinationValueStr, -0.0083, "-00° 00’ 30”"},
      {"DeclinationValueStr", DeclinationValueStr, -0.99999, "-01° 00’ 00”"},
      {"DegreesToDmsText", DegreesToDmsText, 29.99999, "30° 00’ 00”"},
      {"DegreesToDmsText", DegreesToDmsText, -0.0083, "-00° 00’ 30”"},
      {"HoursToHmsText", HoursToHmsText, 3.99437, "03h 59m 40s"},
      {"HoursToHmsText", HoursToHmsText, 23.99999, "24h 00m 00s"},
      {"HoursToHmsText24", HoursToHmsText24, 23.99999, "00h 00m 00s"},
      {"HmsTextRounded", HmsTextRounded, 23.99999, "24h 00m 00s"},
      {"LatitudeText", LatitudeText, 3.99437, "  3° N 59’ 40” "},
      {"LatitudeText", LatitudeText, -0.99999, "  1° S  0’  0” "},
      {"LatitudeTextTight", LatitudeTextTight, -3.99437, "  3°S59’40”"},
      {"LatitudeTextAscii", LatitudeTextAscii, -0.0083, "00S00'30\""},
      {"LongitudeText", LongitudeText, -0.99999, "  1°W 0’ 0” "},
      {"LongitudeText", LongitudeText, 179.99999, "180°E 0’ 0” "},
      {"LongitudeTextTight", LongitudeTextTight, 29.99999, " 30°E0’0”"},
      {"LongitudeTextAscii", LongitudeTextAscii, -3.99437, "003W59'40\""},
      // 359.99999° / 15 = 23.9999993 h = 23h 59m 59.9976s.
      {"LongitudeAsHoursText", LongitudeAsHoursText, 359.99999, "24h 00m 00s"},
      {"LongitudeAsHoursTight", LongitudeAsHoursTight, 359.99999, "24h00m00s"},
      {"LongitudeHoursText", LongitudeHoursText, 359.99999, "24hE 0m 0s "},
      {"LongitudeHoursText", LongitudeHoursText, -0.00001, " 0hE 0m 0s "},
      // A zone of -3.99999 h is 3h 59.9994m west: 4 hours.
      {"ZoneOffsetText", ZoneOffsetText, -3.99999, " -04h 00m"},
      {"ZoneOffsetText", ZoneOffsetText, 5.75, " 05h 45m"},
      {"LatitudeToStr", LatitudeToStr, -3.99437, " 3° Sud 59’ 40”"},
      {"LatitudeToStr", LatitudeToStr, -0.99999, " 1° Sud  0’  0”"},
      {"LongitudeToStr", LongitudeToStr, 29.99999, " 30° Est  0’  0”"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.fn(c.x), QString::fromUtf8(c.text)) << c.name << " " << c.x;
  SetLanguage(LangEnglish);
  EXPECT_EQ(ZodiacPositionStr(29.99999), QString::fromUtf8("00° Taurus 00’ 00”"));
}

}  // namespace
