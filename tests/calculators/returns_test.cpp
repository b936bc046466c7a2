// Solar and lunar returns, ingresses and the derived-chart drivers, with the date
// given by a scripted date source in place of the event-chart dialog.
//
// The birth: 17 May 1980 at 06:30 UT in Paris (48.85 N, 2.35 E), Universal Time
// kept (a fixed zone of 0 hours). Moments are checked against the Swiss Ephemeris
// itself, not against our search: swetest 2.10.03 for the longitude of the Sun or
// the Moon at the moment found (1e-6 degree), and the library's own crossing
// searches swe_solcross_ut / swe_mooncross_ut for the moment (1 second).

#include "calculators/AstroCalculs.h"
#include "calculators/EventChartDialogs.h"
#include "calculators/LunarReturns.h"
#include "calculators/SolarReturns.h"
#include "chart/AstroEvent.h"
#include "chart/ChartSetup.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/JulianDate.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"

#include "../shared/swetest_run.h"
#include "calculators_fixture.h"
#include "../shared/test_charts.h"

#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>
#include <memory>
#include <optional>

namespace {

constexpr double kOneSecond = 1.0 / 86400.0;
constexpr double kFifthOfSecond = 2.3148148148148148e-06;

// swetest 2.10.03: swetest -bj<jd> [-ut] -p<body> -fl -head; the longitude in degrees.
double Swetest(int body, double jd, bool ut = true) {
  QStringList args{QStringLiteral("-bj%1").arg(jd, 0, 'f', 10), QStringLiteral("-p%1").arg(body), QStringLiteral("-fl")};
  if (ut) args << QStringLiteral("-ut");
  bool ok = false;
  const double x = SwetestOutput(args).trimmed().toDouble(&ok);
  EXPECT_TRUE(ok) << "swetest gave no number";
  return x;
}

double SignedGap(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

// The date the user would enter: a year (and day and month when given) at the clock
// time of birth, at the birth place.
class ScriptedDates : public TEventChartDialogs {
public:
  bool AskEventDate(TEventDateRequest& r) override {
    ++asked;
    lastRequest = r;
    if (cancel) return false;
    ApplyEventDate(*r.Chart, day ? day : r.Day, month ? month : r.Month, year, nullptr);
    return true;
  }
  std::optional<int> AskPoint(const QString&) override { return point; }
  std::optional<TProgressionStep> AskProgressionStep(double, const QString&) override { return std::nullopt; }
  std::optional<int> AskLunarPhase(const QString&) override { return std::nullopt; }
  std::unique_ptr<TWaitCloseBox> ShowWaitBox(int) override { return nullptr; }

  int year = 2020, month = 0, day = 0;
  bool cancel = false;
  int asked = 0;
  std::optional<int> point;
  TEventDateRequest lastRequest;
};

class ScriptedHost : public TDerivedChartHost {
public:
  std::optional<int> AskIngressSign() override { return sign; }
  std::optional<int> AskNextCalculation() override { return next; }
  int SelectedWheel() override { return wheel; }
  std::optional<int> sign = 1;
  std::optional<int> next;
  int wheel = 0;
};

class Returns : public TCalculatorsTest {
protected:
  void SetUp() override {
    InstallCalculatorsWith(dates, host);
    Vars.UseParallaxInRL = false;
    Vars.IsDailyDate = false;
    Vars.NatalDomif = false;
    birth = JulDayOfDateTime(17, 5, 1980, 6, 30, 0);
    natal = MakeNatal(birth);
  }
  static std::unique_ptr<TAstroEvent> MakeNatal(double jd) {
    auto ev = std::make_unique<TAstroEvent>();
    ev->Chart.Names[D_nom] = QStringLiteral("Anne");
    ComputeChartAt(*ev, TestPlace(QStringLiteral("Paris"), 48.85, 2.35), jd);
    ev->StoreAsReference();
    return ev;
  }
  // A chart window's chart object over the natal chart.
  std::unique_ptr<TAstroEvent> Derive(int kind, bool expected = true) {
    auto target = std::make_unique<TAstroEvent>();
    EXPECT_EQ(ComputeDerivedChart(*target, kind, *natal, false), expected) << "kind " << kind;
    return target;
  }
  // The moment a return was found: the chart stands 0.2 second after it.
  static double Found(const TAstroEvent& ev) { return ev.Chart.Date.Jjulien() - kFifthOfSecond; }
  static double SunCrossing(double longitude, double from) {
    char err[AS_MAXCH];
    return swe_solcross_ut(longitude, from, SEFLG_SWIEPH, err);
  }
  static double MoonCrossing(double longitude, double from) {
    char err[AS_MAXCH];
    return swe_mooncross_ut(longitude, from, SEFLG_SWIEPH, err);
  }
  TRecordingMessageBoxService& Boxes() { return *RecordingMessageBoxService(); }

  ScriptedDates dates;
  ScriptedHost host;
  double birth = 0;
  std::unique_ptr<TAstroEvent> natal;
};

// The solar return of 2020 and its neighbours reached by the step buttons.
TEST_F(Returns, SolarReturnAgainstTheEphemeris) {
  const double natalSun = Swetest(0, birth);
  dates.year = 2020;
  auto sr = Derive(156);
  EXPECT_EQ(dates.asked, 1);
  EXPECT_EQ(dates.lastRequest.Kind, 156);
  EXPECT_EQ(dates.lastRequest.NatalYear, 1980);
  EXPECT_EQ(sr->Chart.Kind, 156);
  EXPECT_TRUE(sr->Chart.IsDerived);
  EXPECT_EQ(sr->Chart.EventsYear, 2020);
  EXPECT_TRUE(sr->Chart.Label.contains(GetResTextNum(403))) << qPrintable(sr->Chart.Label);
  EXPECT_DOUBLE_EQ(sr->Second.Date.Jjulien(), birth);
  EXPECT_NEAR(sr->Chart.RefSunLongitude, natalSun, 1e-6);

  const double m2020 = Found(*sr);
  EXPECT_NEAR(SignedGap(Swetest(0, m2020), natalSun), 0, 1e-6);
  EXPECT_NEAR(m2020, SunCrossing(natalSun, JulDayOf(1, 1, 2020)), kOneSecond);
  EXPECT_EQ(JulDayYear(m2020), 2020);
  // The chart is computed 0.2 second later, the true Julian day is the civil time.
  EXPECT_NEAR(SignedGap(sr->Chart.Points[0].Longitude, natalSun), 0.2 * 0.9856 / 86400, 2e-7);
  EXPECT_DOUBLE_EQ(sr->Chart.Date.GetTrueJulDay(), sr->Chart.Date.Jjulien());
  EXPECT_DOUBLE_EQ(sr->Chart.DerivedJulDay, sr->Chart.Date.Jjulien());

  // One year forward, back again, and a recomputation in place.
  StepDerivedChart(*sr, 1);
  EXPECT_EQ(sr->Chart.Kind, 156);
  EXPECT_EQ(sr->Chart.EventsYear, 2021);
  const double m2021 = Found(*sr);
  EXPECT_NEAR(m2021, SunCrossing(natalSun, JulDayOf(1, 1, 2021)), kOneSecond);
  EXPECT_NEAR(SignedGap(Swetest(0, m2021), natalSun), 0, 1e-6);
  StepDerivedChart(*sr, -1);
  EXPECT_EQ(sr->Chart.EventsYear, 2020);
  EXPECT_NEAR(Found(*sr), m2020, 1e-7);
  StepDerivedChart(*sr, -1);
  EXPECT_EQ(sr->Chart.EventsYear, 2019);
  EXPECT_NEAR(Found(*sr), SunCrossing(natalSun, JulDayOf(1, 1, 2019)), kOneSecond);
}

// Direction 0 recomputes in the other zodiac: tropical and sidereal exchange, the
// zodiac in use (2) stays.
// The dialog counts the age from the year of birth on the birthplace's clock: Tokyo,
// 1 January 2000 at 00:30 (UT+9) is 31 December 1999 at 15:30 UT (worked by hand).
TEST_F(Returns, TheDialogCountsTheAgeFromTheCivilYearOfBirth) {
  auto tokyo = std::make_unique<TAstroEvent>();
  tokyo->Chart.Names[D_nom] = QStringLiteral("Tokyo");
  ComputeChartAt(*tokyo, TestPlace(QStringLiteral("Tokyo"), 35.68, 139.69), JulDayOfDateTime(31, 12, 1999, 15, 30, 0), 107,
                 -9.0);
  tokyo->StoreAsReference();
  natal = std::move(tokyo);
  dates.year = 2030;
  auto sr = Derive(156);
  EXPECT_EQ(dates.lastRequest.NatalYear, 2000);
  EXPECT_EQ(sr->Chart.EventsYear, 2030);
}

TEST_F(Returns, StepZeroSwitchesTheZodiacOfReturns) {
  auto sr = Derive(156);
  const double tropical = Found(*sr);
  StepDerivedChart(*sr, 0);
  EXPECT_EQ(Vars.ZodUsedRSRL, 1);
  EXPECT_EQ(sr->Chart.EventsYear, 2020);
  // The precession of forty years (about 0.56 degree) moves the return by some 13 hours.
  EXPECT_NEAR(Found(*sr) - tropical, 0.56 / 0.9856, 0.05);
  StepDerivedChart(*sr, 0);
  EXPECT_EQ(Vars.ZodUsedRSRL, 0);
  EXPECT_NEAR(Found(*sr), tropical, 1e-7);
  Vars.ZodUsedRSRL = 2;
  StepDerivedChart(*sr, 0);
  EXPECT_EQ(Vars.ZodUsedRSRL, 2);
}

// The variants: the Sun's return to the point opposite, square to the natal Sun, to
// the natal Moon and Ascendant.
TEST_F(Returns, SolarVariantsReachTheirPoint) {
  const double sun = Swetest(0, birth), moon = Swetest(1, birth);
  struct Case {
    int kind;
    double target;
    int chartKind;
  };
  const Case cases[] = {{158, Mod360(sun + 180), 158}, {208, Mod360(sun + 90), 208}, {209, Mod360(sun + 270), 209},
                        {147, moon, 147},              {148, Mod360(moon + 180), 148},
                        {133, natal->Chart.Points[16].Longitude, 133}};
  for (const Case& c : cases) {
    auto ev = Derive(c.kind);
    EXPECT_EQ(ev->Chart.Kind, c.chartKind);
    const double m = Found(*ev);
    EXPECT_NEAR(SignedGap(Swetest(0, m), c.target), 0, 1e-6) << c.kind;
    // Within a year from about the birthday of the target year.
    EXPECT_GT(m, JulDayOf(1, 1, 2020) - 200) << c.kind;
    EXPECT_LT(m, JulDayOf(1, 1, 2021) + 200) << c.kind;
  }
}

// Kind 110: no search; the birthday at the clock time of birth plus 3.9318243333
// minutes per year of age (30 years: 117.954729999 minutes).
TEST_F(Returns, SiderealTimeRule) {
  dates.year = 2010;
  auto ev = Derive(110);
  EXPECT_EQ(ev->Chart.Kind, 110);
  EXPECT_NEAR(Found(*ev), JulDayOfDateTime(17, 5, 2010, 6, 30, 0) + 117.954729999 / 1440.0, 1e-8);
  EXPECT_EQ(ev->Chart.Label, GetResTextNum(349));
}

// Kind 178: the solar return, then the time of that day when the Midheaven reaches
// the natal Midheaven moved by the year's excess over 365 days for each year of age;
// a day step moves the Midheaven on by that excess per day. TimeOfMidheaven scans to
// the second (0.004 degree of Midheaven).
TEST_F(Returns, ReturnByTheMidheaven) {
  dates.year = 2020;
  Vars.PasTransits = 0;
  auto ev = Derive(178);
  EXPECT_EQ(ev->Chart.Kind, 178);
  EXPECT_EQ(ev->Chart.ReturnKind, 2020);
  EXPECT_NEAR(ev->Chart.ReturnJulDay, JulDayOfDateTime(17, 5, 2020, 6, 30, 0), 1e-6);
  const double natalMc = natal->Chart.Points[17].Longitude;
  const double sr = SunCrossing(Swetest(0, birth), JulDayOf(1, 1, 2020));
  const double length = 365.242198781 - (sr - 2415020) / 36525 * 0.000006138;
  const double target = Mod360(natalMc + 40 * (length - 365) * 360);
  EXPECT_NEAR(SignedGap(ev->Chart.Points[17].Longitude, target), 0, 0.01);
  EXPECT_NEAR(ev->Chart.Date.Jjulien(), sr, 1.0);
  EXPECT_DOUBLE_EQ(ev->Work.ReferenceJulDay, Found(*ev));
  const double day = ev->Chart.Date.Jjulien();
  StepDerivedChart(*ev, 1);
  EXPECT_EQ(ev->Chart.Kind, 178);
  EXPECT_NEAR(ev->Chart.Date.Jjulien(), day + 1, 0.01);
  const double n = std::trunc(ev->Chart.DerivedJulDay - day);
  EXPECT_NEAR(SignedGap(ev->Chart.Points[17].Longitude, target + n / length * (length - 365) * 360), 0, 0.01);
}

// Kind 178 outside its window (the anniversary less 2 days to a year after it): the
// user is told, the date goes back to the anniversary and nothing is computed. A step
// that leaves the window keeps the chart as it was.
TEST_F(Returns, ReturnByTheMidheavenOutsideItsWindow) {
  dates.year = 2020;
  Vars.PasTransits = 0;
  auto ev = Derive(178);
  const double anniversary = ev->Chart.ReturnJulDay;
  const double sun = ev->Chart.Points[0].Longitude;
  ev->Chart.Date.SetJjulien(anniversary + 400);
  ev->Chart.DerivedJulDay = ev->Chart.Date.Jjulien();
  Boxes().requests.clear();
  TCalcRs calc(*ev, 0, 178, 8);
  calc.Calculate();
  EXPECT_TRUE(calc.Refused());
  ASSERT_EQ(Boxes().requests.size(), 1u);
  EXPECT_TRUE(Boxes().requests[0].message.contains(GetResText(QStringLiteral("ErrRevFagen"))));
  EXPECT_EQ(ev->Chart.Date.Jjulien(), anniversary);
  EXPECT_EQ(ev->Chart.Points[0].Longitude, sun);  // no position was computed
  EXPECT_FALSE(ReturnSearchOn());

  auto stepped = Derive(178);
  stepped->Chart.Date.SetJjulien(anniversary + 366.5);
  stepped->Chart.Date.SetTrueJulDay(anniversary + 366.5);
  const TEphem before = stepped->Chart;
  Boxes().requests.clear();
  StepDerivedChart(*stepped, 1);
  EXPECT_EQ(Boxes().requests.size(), 1u);
  EXPECT_EQ(stepped->Chart.Date.Jjulien(), before.Date.Jjulien());
  EXPECT_EQ(stepped->Chart.Points[17].Longitude, before.Points[17].Longitude);
  EXPECT_EQ(stepped->Chart.Kind, 178);
}

// Kind 206: the Sun's return to its natal degree in the sign it stands in; a step
// forward goes to the next sign (30.4375 days on), at the same degree.
TEST_F(Returns, MonthlyReturnToTheNatalDegree) {
  const double natalSun = Swetest(0, birth);
  const double degree = std::fmod(natalSun, 30.0);
  dates.year = 2020;
  auto ev = Derive(206);
  EXPECT_EQ(ev->Chart.Kind, 206);
  const double first = Found(*ev);
  const double sun = Swetest(0, first);
  EXPECT_NEAR(std::fmod(sun, 30.0), degree, 1e-6);
  StepDerivedChart(*ev, 1);
  EXPECT_EQ(ev->Chart.Kind, 206);
  const double next = Found(*ev);
  EXPECT_NEAR(std::fmod(Swetest(0, next), 30.0), degree, 1e-6);
  EXPECT_EQ(SignOfLongitude(Swetest(0, next)), SignOfLongitude(sun) % 12 + 1);
  EXPECT_NEAR(next - first, 30.4, 1.5);
}

// Sun ingresses of 2024 and 2025 against the published times of the seasons (U.S.
// Naval Observatory, "Earth's Seasons", UT to the minute); the chart is placed
// 1e-5 degree (0.9 s) past the boundary and 0.2 s later. Tolerance one minute.
TEST_F(Returns, SunIngressesAtTheSeasons) {
  struct Case {
    int sign, year, month, day, hour, minute;
  };
  const Case cases[] = {{1, 2024, 3, 20, 3, 6},  {4, 2024, 6, 20, 20, 51}, {7, 2024, 9, 22, 12, 44},
                        {10, 2024, 12, 21, 9, 20}, {1, 2025, 3, 20, 9, 1},   {4, 2025, 6, 21, 2, 42},
                        {7, 2025, 9, 22, 18, 19},  {10, 2025, 12, 21, 15, 3}};
  for (const Case& c : cases) {
    host.sign = c.sign;
    dates.year = c.year;
    auto ev = Derive(195);
    EXPECT_EQ(ev->Chart.Kind, 195);
    EXPECT_EQ(ev->Work.SunIngressSign, c.sign);
    const double published = JulDayOfDateTime(c.day, c.month, c.year, c.hour, c.minute, 0);
    EXPECT_NEAR(ev->Chart.Date.Jjulien(), published, 60 * kOneSecond) << c.sign << " " << c.year;
    EXPECT_NEAR(SignedGap(Swetest(0, Found(*ev)), (c.sign - 1) * 30.0), 1e-5, 1e-6);
    EXPECT_EQ(ev->Chart.Label,
              QLatin1Char(' ') + FormatResText(QStringLiteral("_ingressola"), c.year, ZodiacSignName(c.sign)));
    EXPECT_TRUE(ev->Chart.Label.contains(QString::number(c.year)));
  }
}

// The step buttons of an ingress go to the next or previous sign; signs 0 and 13 wrap.
TEST_F(Returns, IngressStepsAndSignWrap) {
  host.sign = 12;
  dates.year = 2024;
  auto ev = Derive(195);
  const double pisces = Found(*ev);
  EXPECT_NEAR(pisces, SunCrossing(330, JulDayOf(1, 1, 2024)), kOneSecond);
  StepDerivedChart(*ev, 1);  // sign 13 is Aries
  EXPECT_EQ(ev->Work.SunIngressSign, 1);
  EXPECT_NEAR(Found(*ev), SunCrossing(1e-5, pisces), kOneSecond);
  StepDerivedChart(*ev, -1);
  EXPECT_EQ(ev->Work.SunIngressSign, 12);
  EXPECT_NEAR(Found(*ev), pisces, kOneSecond);
  host.sign = 1;
  auto aries = Derive(195);
  StepDerivedChart(*aries, -1);  // sign 0 is Pisces
  EXPECT_EQ(aries->Work.SunIngressSign, 12);
  EXPECT_NEAR(Found(*aries), pisces, kOneSecond);
}

// Cancelling a dialog builds nothing and gives the chart back as it was.
TEST_F(Returns, CancelledDialogsBuildNothing) {
  dates.cancel = true;
  auto target = std::make_unique<TAstroEvent>();
  target->Chart.Label = QStringLiteral("before");
  EXPECT_FALSE(ComputeDerivedChart(*target, 156, *natal, false));
  EXPECT_EQ(target->Chart.Kind, natal->Chart.Kind);
  EXPECT_DOUBLE_EQ(target->Chart.Date.Jjulien(), birth);
  dates.cancel = false;
  host.sign.reset();
  EXPECT_FALSE(ComputeDerivedChart(*target, 196, *natal, false));
  EXPECT_DOUBLE_EQ(target->Chart.Date.Jjulien(), birth);
  // Without dialogs nothing can be asked.
  InstallEventChartDialogs(nullptr);
  EXPECT_FALSE(ComputeDerivedChart(*target, 157, *natal, false));
}

// The lunar return before a chosen day and the steps to the next and previous ones.
TEST_F(Returns, LunarReturnAgainstTheEphemeris) {
  const double natalMoon = Swetest(1, birth);
  dates.year = 2020;
  dates.month = 6;
  dates.day = 15;
  auto lr = Derive(157);
  EXPECT_EQ(lr->Chart.Kind, 157);
  EXPECT_TRUE(lr->Chart.Label.contains(GetResTextNum(404))) << qPrintable(lr->Chart.Label);
  const double m = Found(*lr);
  EXPECT_NEAR(SignedGap(Swetest(1, m), natalMoon), 0, 1e-6);
  // The last return before three days after 15 June 2020 at the birth time.
  const double chosen = JulDayOfDateTime(15, 6, 2020, 6, 30, 0);
  const double expected = MoonCrossing(natalMoon, chosen + 3 - 28);
  EXPECT_NEAR(m, expected, kOneSecond);
  EXPECT_LT(m, chosen + 3);

  StepDerivedChart(*lr, 1);
  const double next = Found(*lr);
  EXPECT_NEAR(next, MoonCrossing(natalMoon, m + 1), kOneSecond);
  EXPECT_NEAR(SignedGap(Swetest(1, next), natalMoon), 0, 1e-6);
  StepDerivedChart(*lr, -1);
  EXPECT_NEAR(Found(*lr), m, kOneSecond);
  StepDerivedChart(*lr, -1);
  EXPECT_NEAR(Found(*lr), MoonCrossing(natalMoon, m - 28), kOneSecond);
}

// The lunar variants reach their point: the opposite, the squares, the natal Sun and
// Ascendant.
TEST_F(Returns, LunarVariantsReachTheirPoint) {
  const double moon = Swetest(1, birth), sun = Swetest(0, birth);
  struct Case {
    int kind;
    double target;
  };
  const Case cases[] = {{159, Mod360(moon + 180)}, {210, Mod360(moon + 90)}, {211, Mod360(moon + 270)},
                        {146, sun},                 {132, natal->Chart.Points[16].Longitude}};
  dates.year = 2020;
  dates.month = 6;
  dates.day = 15;
  for (const Case& c : cases) {
    auto ev = Derive(c.kind);
    EXPECT_EQ(ev->Chart.Kind, c.kind);
    EXPECT_NEAR(SignedGap(Swetest(1, Found(*ev)), c.target), 0, 1e-6) << c.kind;
  }
}

// Kind 155 counts lunar months from birth: at 10 years the search starts 273.116
// sidereal months (10 x 27.311582241 days) after birth.
TEST_F(Returns, LunarReturnCountedInMonths) {
  dates.year = 1990;
  auto ev = Derive(155);
  EXPECT_EQ(ev->Chart.Kind, 155);
  const double natalMoon = Swetest(1, birth);
  const double start = birth + 10 * 27.311582241;
  EXPECT_NEAR(ev->Chart.ProgressedJulDay, MoonCrossing(natalMoon, start + 3 - 28), kOneSecond);
  EXPECT_NEAR(SignedGap(Swetest(1, ev->Chart.ProgressedJulDay - kFifthOfSecond), natalMoon), 0, 1e-6);
}

// The Moon's ingress into a chosen sign after the chosen date, and its steps.
TEST_F(Returns, MoonIngress) {
  host.sign = 5;
  dates.year = 2024;
  dates.month = 3;
  dates.day = 1;
  auto ev = Derive(196);
  EXPECT_EQ(ev->Chart.Kind, 196);
  EXPECT_EQ(ev->Work.MoonIngressSign, 5);
  const double start = JulDayOfDateTime(1, 3, 2024, 6, 30, 0);
  EXPECT_NEAR(Found(*ev), MoonCrossing(120 + 1e-5, start), kOneSecond);
  StepDerivedChart(*ev, 1);
  EXPECT_EQ(ev->Work.MoonIngressSign, 6);
  EXPECT_NEAR(SignedGap(Swetest(1, Found(*ev)), 150), 1e-5, 1e-6);
  EXPECT_EQ(ev->Chart.Kind, 196);
}

// The anlunar needs a solar return on screen; it is the lunar return to the Moon of
// the solar return of the base year, shown as kind 207.
TEST_F(Returns, Anlunar) {
  auto plain = std::make_unique<TAstroEvent>();
  EXPECT_FALSE(ComputeDerivedChart(*plain, 205, *natal, false));
  ASSERT_FALSE(Boxes().requests.empty());
  EXPECT_EQ(Boxes().requests.back().message, GetResText(QStringLiteral("ErrCalc")));

  SetAnlunarBaseYear(2020);
  dates.year = 2020;
  auto sr = Derive(156);
  const double srMoment = Found(*sr);
  const double srMoon = Swetest(1, srMoment);
  auto an = std::make_unique<TAstroEvent>();
  ASSERT_TRUE(ComputeDerivedChart(*an, 205, *sr, false));
  EXPECT_EQ(an->Chart.Kind, 207);
  EXPECT_EQ(an->Chart.ReturnKind, 2020);
  EXPECT_NEAR(an->Chart.ReturnJulDay, srMoment, 1e-7);
  EXPECT_NEAR(SignedGap(Swetest(1, Found(*an)), srMoon), 0, 1e-6);
  EXPECT_TRUE(an->Chart.Label.contains(GetResTextNum(1289)));

  // Two years after its base year the anlunar is outside its window: said, and no
  // chart is built.
  dates.year = 2022;
  Boxes().requests.clear();
  auto late = std::make_unique<TAstroEvent>();
  EXPECT_FALSE(ComputeDerivedChart(*late, 205, *sr, false));
  ASSERT_FALSE(Boxes().requests.empty());
  EXPECT_TRUE(Boxes().requests.back().message.contains(GetResText(QStringLiteral("ErrAnlunar"))));
  EXPECT_FALSE(ReturnSearchOn());
  SetAnlunarBaseYear(0);
}

// Seven years of life are one lunar month: at 15 years the progression runs in the
// third month (cycle 2), measured from the birthday of 1994.
TEST_F(Returns, PreNatalProgression) {
  dates.year = 1995;
  dates.month = 8;
  dates.day = 1;
  auto ev = Derive(135);
  EXPECT_EQ(ev->Chart.Kind, 135);
  const double t = JulDayOfDateTime(1, 8, 1995, 6, 30, 0);
  EXPECT_DOUBLE_EQ(ev->Chart.Date.GetTrueJulDay(), t);
  const double natalMoon = Swetest(1, birth);
  const double m1 = MoonCrossing(natalMoon, birth + 2 * 27.34 + 3 - 28);
  const double m2 = MoonCrossing(natalMoon, m1 + 1);
  const double rate = (m2 - m1) / (7 * (365.25636273 - (t - 2415020) * 1.27e-7 / 36525));
  EXPECT_NEAR(ev->Work.Rate, rate, 1e-8);
  const double b = JulDayOfDateTime(17, 5, 1994, 6, 30, 0);
  EXPECT_NEAR(ev->Chart.ProgressedJulDay, m1 + kFifthOfSecond + (t - b) * rate, 2 * kOneSecond);
  EXPECT_TRUE(ev->Chart.Label.endsWith(GetResTextNum(500)));
}

// The solar return of a place without dialog, for the best-place searches.
TEST_F(Returns, QuietSolarReturn) {
  TAstroEvent ev;
  ev.Second = natal->Chart;
  ev.Chart = natal->Chart;
  ev.Chart.EventsYear = 2001;
  ComputeSolarReturnQuiet(ev);
  const double natalSun = Swetest(0, birth);
  EXPECT_NEAR(Found(ev), SunCrossing(natalSun, JulDayOf(1, 1, 2001)), kOneSecond);
  EXPECT_FALSE(ReturnSearchOn());
  EXPECT_NEAR(SignedGap(ev.Chart.Points[0].Longitude, natalSun), 0, 1e-5);
}

// The factory's table: which calculator and which parameters a kind gets.
TEST_F(Returns, FactoryMapping) {
  TAstroEvent ev;
  struct Case {
    int kind;
    int variant;  // -1 a lunar calculator, -2 the pre-natal progression
  };
  const Case cases[] = {{75, 0},  {79, 0},  {156, 0},  {195, 0},  {76, 1},   {158, 1},  {206, 2},  {208, 3},
                        {209, 4}, {147, 5}, {148, 6},  {110, 7},  {178, 8},  {133, 9},  {77, -1},  {78, -1},
                        {80, -1}, {132, -1}, {146, -1}, {155, -1}, {157, -1}, {159, -1}, {160, -1}, {196, -1},
                        {210, -1}, {211, -1}, {205, -1}, {207, -1}, {135, -2}};
  for (const Case& c : cases) {
    ev.Work.ReturnFlag = 0;
    std::unique_ptr<TAstroCalculs> calc = CreateCalculator(ev, c.kind);
    ASSERT_TRUE(calc) << c.kind;
    EXPECT_EQ(calc->Kind(), c.kind);
    if (c.variant >= 0) {
      auto* rs = dynamic_cast<TCalcRs*>(calc.get());
      ASSERT_TRUE(rs) << c.kind;
      EXPECT_EQ(rs->Variant(), c.variant) << c.kind;
    } else if (c.variant == -1) {
      EXPECT_TRUE(dynamic_cast<TCalcMoonReturn*>(calc.get()) && !dynamic_cast<TCalc_ProgPreNatal*>(calc.get()))
          << c.kind;
    } else {
      EXPECT_TRUE(dynamic_cast<TCalc_ProgPreNatal*>(calc.get())) << c.kind;
    }
    EXPECT_EQ(ev.Work.ReturnFlag, c.kind == 178 || c.kind == 205 || c.kind == 207 ? 1 : 0) << c.kind;
  }
  // A kind without a calculator of its own computes nothing.
  std::unique_ptr<TAstroCalculs> plain = CreateCalculator(ev, 107);
  ASSERT_TRUE(plain);
  EXPECT_EQ(typeid(*plain), typeid(TAstroCalculs));
  // The anlunar's base year outside -5000..3000 is the chart's target year.
  struct Year {
    int base, expected;
  };
  const Year years[] = {{3001, 2022}, {-5001, 2022}, {3000, 3000}, {-5000, -5000}, {2010, 2010}};
  for (const Year& y : years) {
    ev.Chart.EventsYear = 2022;
    ev.Chart.ReturnKind = static_cast<int16_t>(y.base);
    CreateCalculator(ev, 205);
    EXPECT_EQ(ev.Chart.ReturnKind, y.expected) << y.base;
  }
  // The zodiac of returns and the plain charts are kept by the factory.
  Vars.ZodUsedRSRL = 1;
  ev.Chart.VariantType = 5;
  ev.Second.VariantType = 7;
  CreateCalculator(ev, 156);
  EXPECT_EQ(Vars.ZodUsedRSRL, 1);
  EXPECT_EQ(ev.Chart.VariantType, 0);
  EXPECT_EQ(ev.Second.VariantType, 0);
}

// A kind the factory does not list: the natal chart at the chosen date, with the orbs
// of the kind, and nothing computed.
TEST_F(Returns, UnlistedKindCopiesTheNatalChart) {
  dates.year = 2001;
  auto ev = Derive(107);
  EXPECT_EQ(ev->Chart.Kind, 107);
  EXPECT_NEAR(ev->Chart.Points[0].Longitude, natal->Chart.Points[0].Longitude, 1e-12);
  EXPECT_EQ(SplitJulDay(ev->Chart.Date.Jjulien()).year, 2001);
}

// The step length of the step setting: a day, the month of the chart date, a year.
TEST_F(Returns, StepLength) {
  TAstroEvent ev;
  ev.Chart.Date.SetJjulien(JulDayOfDateTime(10, 2, 2024, 12, 0, 0));
  Vars.PasTransits = 0;
  EXPECT_EQ(StepLengthDays(ev), 1.0);
  Vars.PasTransits = 1;
  EXPECT_EQ(StepLengthDays(ev), 29.0);
  Vars.PasTransits = 2;
  EXPECT_EQ(StepLengthDays(ev), 365.2422);
}

}  // namespace
