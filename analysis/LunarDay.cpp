#include "analysis/LunarDay.h"

#include "analysis/AnalysisHtml.h"
#include "chart/AstroEvent.h"
#include "chart/IndianChart.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/ResTexts.h"
#include "foundation/TextCodec.h"
#include "foundation/Variables.h"

#include <algorithm>
#include <array>
#include <vector>
#include <cmath>

namespace {

// Where the lunar days begin, in degrees of the Moon's course: days 1 to 13 after
// the new moon, days 17 to 28 before the next new moon; days 14 to 16 begin 44.5
// degrees before, at and 44.5 degrees after the full moon.
constexpr std::array<double, 13> kAfterNewMoon = {0, 8.5, 17.5, 27, 37, 47.5, 58.5, 70, 82, 94.5, 107.5, 121, 135};
constexpr std::array<double, 12> kBeforeNextNewMoon = {135, 121, 107.5, 94.5, 82, 70, 58.5, 47.5, 37, 27, 17.5, 8.5};
constexpr double kMansionArc = 360.0 / 28.0;

// The tropical zodiac and the chart itself for the length of a reading.
class TNatalTropical {
public:
  explicit TNatalTropical(TAstroEvent& chart) : variant_(chart, 0), sidereal_(Vars.Opts[0]) { Vars.Opts[0] = false; }
  ~TNatalTropical() { Vars.Opts[0] = sidereal_; }
  TNatalTropical(const TNatalTropical&) = delete;
  TNatalTropical& operator=(const TNatalTropical&) = delete;

private:
  TVariantScope variant_;
  bool sidereal_;
};

}  // namespace

int LunarDayOfChart(TAstroEvent& chart) {
  TNatalTropical tropical(chart);
  const double newMoon = chart.Chart.Points[28].Longitude;
  const double fullMoon = chart.Chart.Points[29].Longitude;
  double dayNumber = chart.Work.EphemerisDay;
  if (dayNumber == 0) dayNumber = chart.Chart.Date.Jjulien() - 2415020.0;
  TPointEntry nextNew, nextFull;
  chart.PrecedingLunations(nextNew, nextFull, dayNumber + 31.0);
  const double nextNewMoon = nextNew.Longitude;

  // The Moon's course since the prenatal new moon, more than a turn once it wanes
  // back over the degrees it passed at the start of the month: measured on the
  // circle alone, a waning Moon a few days before the next new moon would read as
  // one of the first days.
  auto from = [&](double x) { return Mod360(x - newMoon); };
  const double moon = chart.GetLongitude(1);
  double course = from(moon);
  if (Mod360(moon - chart.GetLongitude(0)) >= 180.0 && course < 180.0) course += 360.0;

  std::array<double, 29> starts{};
  for (int d = 0; d < 13; ++d) starts[d] = kAfterNewMoon[d];
  const double full = from(fullMoon);
  starts[13] = full - 44.5;
  starts[14] = full;
  starts[15] = full + 44.5;
  const double next = from(nextNewMoon) + 360.0;
  for (int d = 0; d < 12; ++d) starts[16 + d] = next - kBeforeNextNewMoon[d];
  starts[28] = next;
  for (int d = 0; d < 28; ++d)
    if (course >= starts[d] && course < starts[d + 1]) return d + 1;
  return course < 0 ? 1 : course >= next ? 28 : 1;
}

int LunarMansionOfChart(TAstroEvent& chart) {
  TNatalTropical tropical(chart);
  const int m = int(std::floor(Mod360(chart.GetLongitude(1)) / kMansionArc)) + 1;
  return std::clamp(m, 1, 28);
}

QString LunarDayHousesPage(TAstroEvent& chart) {
  const int day = LunarDayOfChart(chart);
  const int mansion = LunarMansionOfChart(chart);
  TAnalysisHtml& html = AnalysisHtml();
  const QString name = chart.Chart.Names[D_nom];
  const int field = chart.Chart.Sex == 0 ? 1 : 0;
  const QString lunaison = QStringLiteral("lunaison");
  const QString title = AccentsToHtml(GetResText(QStringLiteral("mdaymoon1")));
  QString page = html.PageHeader(title) + QStringLiteral("\r\n") + html.ChartIdentity(chart) +
                 QStringLiteral("<p>&nbsp;</p>\r\n");
  page += html.InterpretationText(lunaison, QStringLiteral("Intro"), QStringLiteral("Intro"), QStringLiteral("Intro"),
                                  -1, field, name, true);
  page += QStringLiteral("<h1>") + AccentsToHtml(GetResText(QStringLiteral("jlune"))) + QStringLiteral("</h1>\r\n");
  page += html.InterpretationText(lunaison, QStringLiteral("Jour"), QString::number(day), QString(), -1, field, name,
                                  true);
  page += QStringLiteral("<h1>") + AccentsToHtml(GetResText(QStringLiteral("hMoon"))) + QStringLiteral("</h1>\r\n");
  page += html.InterpretationText(lunaison, QStringLiteral("Demeure"), QString::number(mansion), QString(), -1, field,
                                  name, true);
  page += QStringLiteral("\r\n</body></html>\r\n");
  const QString path = LangResPath(QStringLiteral("__TempFile___Txt_Lunaison.htm"));
  return WriteTextFile(path, page) ? path : QString();
}

bool GocharFavourable(TAstroEvent& chart, int point) {
  static const std::array<std::vector<int>, 12> kFavourable = {
      std::vector<int>{2, 5, 9, 10},          // Sun
      std::vector<int>{0, 2, 5, 6, 9, 10},    // Moon
      std::vector<int>{1, 3, 5, 7, 9, 10},    // Mercury
      std::vector<int>{0, 1, 2, 3, 4, 7, 8, 10, 11},  // Venus
      std::vector<int>{2, 5, 10},             // Mars
      std::vector<int>{1, 4, 6, 8, 10},       // Jupiter
      std::vector<int>{2, 5, 10},             // Saturn
      {}, {}, {},
      std::vector<int>{2, 5, 9, 10},          // north node
      std::vector<int>{2, 5, 9, 10}};         // south node
  if (point < 0 || point > 11) return false;
  int sign = chart.GetSign(point);
  const int moonSign = chart.GetSign2(1);
  if (sign < moonSign) sign += 12;
  const int d = sign - moonSign;
  for (int f : kFavourable[point])
    if (f == d) return true;
  return false;
}
