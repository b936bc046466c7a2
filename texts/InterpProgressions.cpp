#include "texts/InterpProgressions.h"

#include "chart/AstroEvent.h"
#include "chart/ChartRoutines.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/EphemerisAccess.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "texts/ConstructInfos.h"
#include "texts/PageFrame.h"

#include <QFileInfo>
#include <cmath>
#include <functional>
#include <swephexp.h>

namespace {

// The step of the searches, in days of progressed time (about 73 days of life).
constexpr double kProgressionStep = 0.2;
// No state of the progressed Moon lasts this long (a phase takes about four days).
constexpr int kProgressionMaxSteps = 400;

double ProgBodyLongitude(int body, double jdUt) {
  double lon = 0, lat, dist, speed, ra, dec, helio;
  CalcBody(int16_t(body), jdUt + GetDeltaT(jdUt), lon, lat, dist, speed, ra, dec, helio);
  return lon;
}

// The first and last instants on the grid around `from` whose value is still `value`.
void ProgSearchSpan(double from, int value, const std::function<int(double)>& at, double& start, double& end) {
  double t = from;
  for (int i = 0; i < kProgressionMaxSteps && at(t - kProgressionStep) == value; ++i) t -= kProgressionStep;
  start = t;
  t = from;
  for (int i = 0; i < kProgressionMaxSteps && at(t + kProgressionStep) == value; ++i) t += kProgressionStep;
  end = t;
}

}  // namespace

int ProgressedLunationPhase(double sunLongitude, double moonLongitude) {
  double angle = moonLongitude - sunLongitude;
  while (angle < 0) angle += 360.0;
  while (angle >= 360.0) angle -= 360.0;
  return std::clamp(int(std::trunc(angle / 45.0)) + 1, 1, 8);
}

double ProgressedInstantToCalendar(TAstroEvent& chart, double progressedJd) {
  const double natal = chart.Second.Date.Jjulien();
  const double years = progressedJd - natal;
  return natal + (chart.GetChartKind() == 154 ? -years : years) * chart.TropicalYearDays();
}

TProgressedMoonPeriods ProgressedMoonPeriods(TAstroEvent& chart) {
  TProgressedMoonPeriods r;
  const double s = chart.ChartJulianDay();
  const int phase = ProgressedLunationPhase(chart.GetLongitude(0), chart.GetLongitude(1));
  ProgSearchSpan(s, phase,
                 [](double t) { return ProgressedLunationPhase(ProgBodyLongitude(SE_SUN, t), ProgBodyLongitude(SE_MOON, t)); },
                 r.PhaseStart, r.PhaseEnd);
  ProgSearchSpan(s, chart.GetSign(1),
                 [&](double t) { return SignOfLongitude(chart.ToChartZodiac(ProgBodyLongitude(SE_MOON, t))); },
                 r.SignStart, r.SignEnd);
  int house = 0;
  chart.HouseOfLongitude(house, chart.GetLongitude(1));
  ProgSearchSpan(s, house,
                 [&](double t) {
                   int h = 0;
                   chart.HouseOfLongitude(h, chart.ToChartZodiac(ProgBodyLongitude(SE_MOON, t)));
                   return h;
                 },
                 r.HouseStart, r.HouseEnd);
  return r;
}

TInterpProg::TInterpProg(TAstroEvent& chart, const QString& chartPicture) : TInterpBase(chart) {
  Title = AccentsToHtml(NamedResText(QStringLiteral("k32")));
  ChartImageName = chartPicture.isEmpty() ? QString() : QFileInfo(FileUrlToPath(chartPicture)).fileName();
  OutputPath = NewInterpTempFileName();
  OutputPath.replace(OutputPath.size() - 4, 4, QStringLiteral(".htm"));
  OpenOutput();
  // Shown as it stands in a browser tab: a head of its own so that it reads as UTF-8.
  WriteLine(HtmlPageHeader(Title, QString(), true, QString()) + QStringLiteral("\r\n"));
  Title = AccentsToHtml(GetResText(QStringLiteral("k33")));
  Build();
  WriteLine(QStringLiteral("\r\n<P>&nbsp;</P></body>\r\n</html>\r\n"));
}

TInterpProg::~TInterpProg() { BalanceTags(); }

void TInterpProg::WriteCondition(const QString& condition, const QString& prefix) {
  WriteInterpretationWhere(Chart->Chart.Sex, {QStringLiteral("Filename:LuneProg"), condition}, true, false, prefix);
}

// "From … to …, " before a text; the space after it is kept whatever the resource holds.
static QString ProgSpanPrefix(const QString& from, const QString& to) {
  QString prefix = FormatResText(QStringLiteral("interp_201"), from, to);
  if (!prefix.endsWith(u' ')) prefix += u' ';
  return prefix;
}

QString TInterpProg::CalendarText(double progressedJd) {
  return DateStrOfJulDay(ProgressedInstantToCalendar(*Chart, progressedJd));
}

void TInterpProg::Build() {
  struct TEnd {
    ~TEnd() { InterpretationPageFlag() = false; }
  } end;
  TAstroEvent& chart = *Chart;
  const bool converse = chart.GetChartKind() == 154;
  WriteChartIdentity();
  WriteLine(HorizontalRuleHtml() + QStringLiteral("<P>&nbsp;</p>\r\n"));
  if (!ChartImageName.isEmpty()) WriteLine(ChartImageHtml());

  const int phase = ProgressedLunationPhase(chart.GetLongitude(0), chart.GetLongitude(1));
  const TProgressedMoonPeriods p = ProgressedMoonPeriods(chart);
  // In a converse progression later progressed instants are earlier days of life.
  auto span = [&](double a, double b) {
    QString from = CalendarText(a), to = CalendarText(b);
    if (converse) std::swap(from, to);
    return std::pair{from, to};
  };

  WriteLine(HtmlH1(AccentsToHtml(GetResText(QStringLiteral("k31")))));
  WriteCondition(QStringLiteral("I1:PH60"));
  if (!converse) {
    const auto [from, to] = span(p.PhaseStart, p.PhaseEnd);
    WriteLine(FormatResTextPara(QStringLiteral("k30"), from, to));
  }
  WriteCondition(QStringLiteral("I1:PH%1").arg(phase - 1));
  if (phase <= 2) WriteCondition(QStringLiteral("I1:PH24"));
  if (phase == 5 || phase == 6) WriteCondition(QStringLiteral("I1:PH25"));
  if (phase == 3 || phase == 4) WriteCondition(QStringLiteral("I1:PH28"));
  if (phase >= 7) WriteCondition(QStringLiteral("I1:PH29"));
  if (phase == 8) WriteCondition(QStringLiteral("I1:PH31"));

  {
    const auto [from, to] = span(p.SignStart, p.SignEnd);
    WriteCondition(QStringLiteral("I1:") + InterpSignKey(chart.GetSign(1)),
                   ProgSpanPrefix(from, to));
  }
  const int m = HouseOfPoint(chart, 1);
  switch (m) {
    case 1: WriteCondition(QStringLiteral("I1:Angle1")); break;
    case 4: WriteCondition(QStringLiteral("I1:Angle2")); break;
    case 7: WriteCondition(QStringLiteral("I1:Angle3")); break;
    case 10: WriteCondition(QStringLiteral("I1:Angle4")); break;
    default: break;
  }
  const auto [from, to] = span(p.HouseStart, p.HouseEnd);
  WriteCondition(QStringLiteral("I1:") + HouseRomanNumeral(m), ProgSpanPrefix(from, to));
}
