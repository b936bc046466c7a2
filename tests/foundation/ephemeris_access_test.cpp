#include "../shared/swetest_run.h"

#include "foundation/EphemerisAccess.h"
#include "foundation/EphemerisRange.h"
#include "foundation/JulianDate.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <swephexp.h>

namespace {

class EphemerisAccess : public ::testing::Test {
protected:
  void SetUp() override {
    saved = Vars;
    previous = InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
    rec = RecordingMessageBoxService();
    ResetEphemerisWarnings();
  }
  void TearDown() override {
    Vars = saved;
    SetEphemerisPath(QString());
    SetUseMeeusDeltaT(false);
    InstallMessageBoxService(std::move(previous));
  }
  TVariables saved;
  std::unique_ptr<TMessageBoxService> previous;
  TRecordingMessageBoxService* rec = nullptr;
};

TEST_F(EphemerisAccess, FlagWord) {
  Vars.TruePositions = Vars.UseNutation = Vars.UseTopocentricsPositions = false;
  EXPECT_EQ(SweCalcFlags(), 322);
  Vars.TruePositions = Vars.UseNutation = Vars.UseTopocentricsPositions = true;
  EXPECT_EQ(SweCalcFlags(), 33042);
  Vars.TruePositions = false;
  EXPECT_EQ(SweCalcFlags(), 33026);
}

// Whether swetest gives the Sun, the Moon, Mercury and Pluto at a moment of ephemeris time
// from the files of a folder (else it names a file it did not find, and falls back on its
// own ephemeris or on nothing).
bool SwetestFilesGivePlanets(double et, const QString& folder) {
  const QString out = SwetestOutput({QStringLiteral("-bj%1").arg(et, 0, 'f', 8), QStringLiteral("-p0129"),
                                     QStringLiteral("-fl"), QStringLiteral("-eswe")},
                                    folder + u'/');
  return !out.trimmed().isEmpty() && !out.contains(QLatin1String("not found"));
}

// The moments the files give, measured from the files the program finds: swetest (a program
// of its own, over the same files) gives the planets and the Moon a minute inside each end
// and not a minute outside. Outside, the positions are refused without a word (the callers say why);
// within, they are computed. With two files only (1800 to 2400), the range is theirs.
TEST_F(EphemerisAccess, RangeOfTheFilesFound) {
  QTemporaryDir two;
  ASSERT_TRUE(two.isValid());
  for (const char* name : {"sepl_18.se1", "semo_18.se1"})
    ASSERT_TRUE(QFile::copy(QStringLiteral(MYREL_SWE_EPHE_DIR "/") + name, two.filePath(QLatin1String(name))));
  struct Case {
    QString folder;
    int firstYear, lastYear;  // of the measured ends, in ephemeris time
  };
  const Case cases[] = {{QStringLiteral(MYREL_SWE_EPHE_DIR), -5400, 5399}, {two.path(), 1800, 2400}};
  Vars.CorpsRecherches1[0] = true;
  constexpr double kMinute = 1.0 / 1440;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder.toStdString());
    SetEphemerisPath(c.folder);
    const TEphemerisSpan span = EphemerisFilesSpan();
    ASSERT_LT(span.FirstEt, span.LastEt);
    int year = 0, month = 0, day = 0;
    double hour = 0;
    swe_revjul(span.FirstEt, span.FirstEt < 2299160.5 ? SE_JUL_CAL : SE_GREG_CAL, &year, &month, &day, &hour);
    EXPECT_EQ(year, c.firstYear);
    swe_revjul(span.LastEt, SE_GREG_CAL, &year, &month, &day, &hour);
    EXPECT_EQ(year, c.lastYear);
    for (const double et : {span.FirstEt + kMinute, span.LastEt - kMinute}) {
      EXPECT_TRUE(SwetestFilesGivePlanets(et, c.folder)) << et;
      TPointEntry p;
      EXPECT_TRUE(CalcBody(0, et, p)) << et;
    }
    for (const double et : {span.FirstEt - 2 * kMinute, span.LastEt + 2 * kMinute}) {
      EXPECT_FALSE(SwetestFilesGivePlanets(et, c.folder)) << et;
      TPointEntry p;
      p.RawLongitude = -5;
      p.Computed = true;
      EXPECT_FALSE(CalcBody(0, et, p)) << et;
      EXPECT_FALSE(p.Computed);
      EXPECT_EQ(p.RawLongitude, -5);
    }
    EXPECT_TRUE(rec->requests.empty());
  }
}

TEST_F(EphemerisAccess, FailureIsMarkedAndWarnedOncePerBody) {
  Vars.CorpsRecherches1.fill(false);
  Vars.CorpsRecherches1[18] = true;
  const double year500 = JulDayOf(1, 6, 500), year2000 = 2451545.0;
  TPointEntry chiron;
  chiron.RawLongitude = 77;
  EXPECT_FALSE(CalcBody(SE_CHIRON, year500, chiron));
  EXPECT_FALSE(chiron.Computed);
  EXPECT_EQ(chiron.RawLongitude, 77);  // never 0 Aries: the old value stays, flagged
  EXPECT_FALSE(CalcBody(SE_CHIRON, year500 + 1, chiron));
  ASSERT_EQ(rec->requests.size(), 1u);
  EXPECT_EQ(rec->requests[0].kind, TMessageKind::Error);
  EXPECT_TRUE(rec->requests[0].message.contains("Chiron"));
  EXPECT_TRUE(rec->requests[0].message.startsWith(FormatResTextNum(2629, "Chiron", DateStrOfJulDay(year500))))
      << rec->requests[0].message.toStdString();
  EXPECT_TRUE(rec->requests[0].message.contains(DateStrOfJulDay(year500)));
  // A success re-arms the warning.
  EXPECT_TRUE(CalcBody(SE_CHIRON, year2000, chiron));
  EXPECT_TRUE(chiron.Computed);
  EXPECT_FALSE(CalcBody(SE_CHIRON, year500, chiron));
  EXPECT_EQ(rec->requests.size(), 2u);

  // A point outside the active set is not reported, but still counted as warned.
  Vars.CorpsRecherches1[18] = false;
  EXPECT_TRUE(CalcBody(SE_CHIRON, year2000, chiron));
  EXPECT_FALSE(CalcBody(SE_CHIRON, year500, chiron));
  Vars.CorpsRecherches1[18] = true;
  EXPECT_FALSE(CalcBody(SE_CHIRON, year500, chiron));
  EXPECT_EQ(rec->requests.size(), 2u);
}

TEST_F(EphemerisAccess, LongitudeTellsFailureFromZeroDegrees) {
  bool ok = false;
  const double year500 = JulDayOf(1, 6, 500);
  EXPECT_EQ(CalcBodyLongitude(SE_CHIRON, SweCalcFlags(), year500, &ok), -1.0);
  EXPECT_FALSE(ok);
  EXPECT_EQ(CalcBodyLongitude(SE_CHIRON, SweCalcFlags(), year500, &ok), 0.0);
  EXPECT_FALSE(ok);
  const double lon = CalcBodyLongitude(SE_MOON, SEFLG_SWIEPH | SEFLG_SPEED, 2451545.0, &ok);
  EXPECT_TRUE(ok);
  double x[6];
  char err[256];
  swe_calc(2451545.0, SE_MOON, SEFLG_SWIEPH | SEFLG_SPEED, x, err);
  EXPECT_DOUBLE_EQ(lon, x[0]);
  EXPECT_DOUBLE_EQ(LastLongitudeSpeed(), x[3]);
}

// Without the asteroid files the asteroids cannot be computed; the planets fall back
// on the ephemeris' own analytical theory.
TEST_F(EphemerisAccess, MissingAsteroidFile) {
  QTemporaryDir empty;
  SetEphemerisPath(empty.path());
  EXPECT_EQ(EphemerisPath(), empty.path());
  TPointEntry ceres, mars;
  EXPECT_FALSE(CalcBody(SE_CERES, 2451545.0, ceres));
  EXPECT_TRUE(CalcBody(SE_MARS, 2451545.0, mars));
  SetEphemerisPath(QString());
  EXPECT_EQ(EphemerisPath(), QStringLiteral(MYREL_SWE_EPHE_DIR));
  EXPECT_TRUE(CalcBody(SE_CERES, 2451545.0, ceres));
}

TEST_F(EphemerisAccess, NutationObliquityAndDeltaT) {
  double x[6];
  char err[256];
  const double jd = 2448976.5;
  swe_calc(jd, SE_ECL_NUT, 0, x, err);
  TPointEntry p;
  CalcBody(SE_SUN, jd, p);
  EXPECT_DOUBLE_EQ(TrueObliquityRad(), x[0] / 57.29577951308232);
  EXPECT_DOUBLE_EQ(NutationLongitudeRad(), x[2] / 57.29577951308232);
  EXPECT_DOUBLE_EQ(ObliquityAtJulDay(jd), x[0] / 57.29577951308232);

  EXPECT_DOUBLE_EQ(GetDeltaT(jd), swe_deltat(jd));
  // The program's own formula for years before 948, when asked.
  SetUseMeeusDeltaT(true);
  const double y500 = JulDayOf(1, 1, 500);
  const double t = (y500 - 2451545.0) / 365.25 / 100.0;
  EXPECT_DOUBLE_EQ(GetDeltaT(y500), (2177 + 497 * t + 44.1 * t * t) / 86400.0);
  const double y948 = JulDayOf(1, 1, 948);
  EXPECT_DOUBLE_EQ(GetDeltaT(y948), swe_deltat(y948));
}

TEST_F(EphemerisAccess, BodyNumbersOfPoints) {
  struct Case { int point, mean, trueNode; };
  const Case cases[] = {{0, 0, 0},     {9, 9, 9},     {10, 10, 11}, {11, 10, 11}, {12, 12, 12}, {13, 13, 13},
                        {14, 12, 12},  {15, -1, -1},  {16, -1, -1}, {18, 15, 15}, {19, 17, 17}, {22, 20, 20},
                        {23, 12, 12},  {24, 13, 13},  {25, 12, 12}, {26, -1, -1}, {43, -1, -1}};
  for (const Case& c : cases) {
    Vars.UseTrueNodes = false;
    EXPECT_EQ(SweBodyNumber(c.point), c.mean) << c.point;
    Vars.UseTrueNodes = true;
    EXPECT_EQ(SweBodyNumber(c.point), c.trueNode) << c.point;
  }
  EXPECT_EQ(PointOfSweBody(SE_CHIRON), 18);
  EXPECT_EQ(PointOfSweBody(SE_TRUE_NODE), 10);
  EXPECT_EQ(PointOfSweBody(SE_VESTA), 22);
}

}  // namespace

// The range every way into a chart takes is the files': with the Debian files, from 30
// December -5401 (Julian calendar, UT; 1 January -5400 in ephemeris time) to 31 December
// 5399 about 13:30 UT. Below and above it, a year or a day is refused with a message
// naming it and the years taken.
TEST_F(EphemerisAccess, BothEndsOfTheRangeRefuseWithTheirMessage) {
  EXPECT_EQ(FirstEphemerisYear(), -5401);
  EXPECT_EQ(LastEphemerisYear(), 5399);
  const QString range[2] = {QStringLiteral("-5401"), QStringLiteral("5399")};
  struct YearCase {
    int year;
    bool taken;
  };
  for (const YearCase& c : {YearCase{-6000, false}, YearCase{-5402, false}, YearCase{-5401, true}, YearCase{0, true},
                            YearCase{5399, true}, YearCase{5400, false}, YearCase{9851, false}}) {
    SCOPED_TRACE(c.year);
    EXPECT_EQ(IsEphemerisYear(c.year), c.taken);
    const QString text = EphemerisYearRefusal(c.year);
    EXPECT_TRUE(text.contains(QString::number(c.year)) && text.contains(range[0]) && text.contains(range[1]))
        << text.toStdString();
  }
  constexpr double kMinute = 1.0 / 1440;
  const double first = FirstEphemerisRangeJulDay(), end = EndEphemerisRangeJulDay();
  // swetest -p0129 (Sun, Moon, Mercury, Pluto) gives them from 30 December -5401 05:30 UT
  // (not at 05:00: Pluto) to 31 December 5399 13:20 UT (not at 13:45); half an hour.
  EXPECT_NEAR(first, swe_julday(-5401, 12, 30, 5.25, SE_JUL_CAL), 0.5 / 24);
  EXPECT_NEAR(end, swe_julday(5399, 12, 31, 13.5, SE_GREG_CAL), 0.5 / 24);
  struct DayCase {
    double jd;
    bool taken;
    const char* year;
  };
  for (const DayCase& c : {DayCase{first - kMinute, false, "-5401"}, DayCase{first + kMinute, true, "-5401"},
                           DayCase{end - kMinute, true, "5399"}, DayCase{end + kMinute, false, "5399"},
                           DayCase{swe_julday(5400, 6, 1, 12.0, SE_GREG_CAL), false, "5400"}}) {
    SCOPED_TRACE(c.jd);
    EXPECT_EQ(IsEphemerisJulDay(c.jd), c.taken);
    const QString text = EphemerisJulDayRefusal(c.jd);
    EXPECT_TRUE(text.contains(QLatin1String(c.year)) && text.contains(range[0]) && text.contains(range[1]))
        << text.toStdString();
  }
  EXPECT_FALSE(IsEphemerisJulDay(std::nan("")));
}

// The ends themselves are days of the range, the next days a double can hold outside either
// are not, under each delta-T rule, the rule changed between two questions. The library's rule
// is checked by swetest's delta T at each end (-pq): added to the end, it gives the files' own
// first and last moment (ephemeris time). The program's own rule before the year 948 (Meeus:
// 2177 + 497 t + 44.1 t² seconds, t in Julian centuries from J2000) moves the first end from
// 30 December -5401 05:11:57 UT (Julian calendar) to 29 December 18:39 UT; the last end, in
// 5399, is the library's under both.
TEST_F(EphemerisAccess, TheEndsThemselvesAreTakenUnderEachDeltaTRule) {
  const TEphemerisSpan span = EphemerisFilesSpan();
  const auto swetestDeltaT = [](double ut) {
    const QList<double> v = SwetestNumbers({QStringLiteral("-bj%1").arg(ut, 0, 'f', 10), QStringLiteral("-ut"),
                                            QStringLiteral("-pq"), QStringLiteral("-fl")});
    return v.size() == 1 ? v[0] / 86400.0 : std::nan("");
  };
  constexpr double kMs = 1e-3 / 86400.0;
  struct Case {
    bool meeus;
    const char* firstNamed;
  };
  for (const Case& c : {Case{false, "30/12/-5401 05:12 TU"}, Case{true, "29/12/-5401 18:39 TU"},
                        Case{false, "30/12/-5401 05:12 TU"}}) {
    SCOPED_TRACE(c.meeus);
    SetUseMeeusDeltaT(c.meeus);
    const double first = FirstEphemerisRangeJulDay(), end = EndEphemerisRangeJulDay();
    EXPECT_TRUE(IsEphemerisJulDay(first));
    EXPECT_TRUE(IsEphemerisJulDay(end));
    EXPECT_FALSE(IsEphemerisJulDay(std::nextafter(first, -HUGE_VAL)));
    EXPECT_FALSE(IsEphemerisJulDay(std::nextafter(end, HUGE_VAL)));
    const double t = (first - 2451545.0) / 36525.0;
    EXPECT_NEAR(first + (c.meeus ? (2177 + 497 * t + 44.1 * t * t) / 86400.0 : swetestDeltaT(first)), span.FirstEt, kMs);
    EXPECT_NEAR(end + swetestDeltaT(end), span.LastEt, kMs);
    const QString text = EphemerisYearRefusal(5400);
    EXPECT_TRUE(text.contains(QLatin1String(c.firstNamed)) && text.contains(QLatin1String("31/12/5399 13:32 TU")))
        << text.toStdString();
  }
}

// The refusals name the range's first and last moments, to the minute, each minute named one
// the range holds: swetest gives them as 30 December -5401 05:11:57 UT (Julian calendar) and
// 31 December 5399 13:32:51 UT, named 05:12 and 13:32; in the date order and on the clock of
// the options, in the edition's words. A refused day names its year in the calendar of its
// time: early in a Julian January -6000 (November -6001 in the Gregorian calendar).
TEST_F(EphemerisAccess, RefusalsNameTheFirstAndLastMoments) {
  Vars.FormatCalendar = 0;
  Vars.FormatHour = 0;
  const double julianJanuary = swe_julday(-6000, 1, 5, 12.0, SE_JUL_CAL);
  EXPECT_EQ(EphemerisYearRefusal(5400).toStdString(),
            "L'année 5400 est hors des éphémérides, qui vont du 30/12/-5401 05:12 TU au 31/12/5399 13:32 TU.");
  EXPECT_EQ(EphemerisJulDayRefusal(julianJanuary).toStdString(),
            "Le jour julien -470438 (année -6000) est hors des éphémérides, qui vont du 30/12/-5401 05:12 TU au "
            "31/12/5399 13:32 TU.");
  SetLanguage(LangEnglish);
  Vars.FormatCalendar = 1;
  Vars.FormatHour = 1;
  const std::string english = EphemerisYearRefusal(-5402).toStdString(),
                    day = EphemerisJulDayRefusal(julianJanuary).toStdString();
  SetLanguage(LangFrench);
  EXPECT_EQ(english, "The year -5402 lies outside the ephemeris, which runs from 12/30/-5401 05:12 A.M. UT to "
                     "12/31/5399 01:32 P.M. UT.");
  EXPECT_EQ(day, "The Julian day -470438 (year -6000) lies outside the ephemeris, which runs from 12/30/-5401 "
                 "05:12 A.M. UT to 12/31/5399 01:32 P.M. UT.");
  const double firstNamed = swe_julday(-5401, 12, 30, 5 + 12 / 60.0, SE_JUL_CAL);
  const double lastNamed = swe_julday(5399, 12, 31, 13 + 32 / 60.0, SE_GREG_CAL);
  EXPECT_TRUE(IsEphemerisJulDay(firstNamed));
  EXPECT_FALSE(IsEphemerisJulDay(firstNamed - 1 / 1440.0));
  EXPECT_TRUE(IsEphemerisJulDay(lastNamed));
  EXPECT_FALSE(IsEphemerisJulDay(lastNamed + 1 / 1440.0));
}
