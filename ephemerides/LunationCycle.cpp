#include "ephemerides/LunationCycle.h"

#include "chart/AstroEvent.h"
#include "chart/ChartDataText.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/DatedPlace.h"
#include "foundation/EphemerisAccess.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/TrueDateFormat.h"
#include "texts/HtmlFragments.h"

#include <swephexp.h>

#include <cmath>
#include <optional>

namespace {

constexpr double kProgressionYear = 365.25;
constexpr double kSynodicMonth = 29.530588;

struct TSunMoon {
  double Sun = 0, Moon = 0, Speed = 0;  // Speed: of the elongation, degrees a day
  bool Ok = false;
};

TSunMoon SunMoonAt(double jd) {
  TSunMoon r;
  double sun[6] = {0}, moon[6] = {0};
  char serr[AS_MAXCH];
  const int32_t flags = SweCalcFlags() | SEFLG_SPEED;
  if (swe_calc_ut(jd, SE_SUN, flags, sun, serr) < 0 || swe_calc_ut(jd, SE_MOON, flags, moon, serr) < 0) return r;
  r.Sun = sun[0];
  r.Moon = moon[0];
  r.Speed = moon[3] - sun[3];
  r.Ok = r.Speed > 1;
  return r;
}

// The moment near `guess` when the Moon's elongation from the Sun is `target` degrees;
// nothing when the ephemeris fails.
std::optional<double> ElongationMoment(double guess, double target) {
  double t = guess;
  for (int i = 0; i < 30; ++i) {
    const TSunMoon s = SunMoonAt(t);
    if (!s.Ok) return std::nullopt;
    const double gap = std::remainder(s.Moon - s.Sun - target, 360.0);
    if (std::abs(gap) < 1e-9) return t;
    t -= gap / s.Speed;
  }
  return t;
}

}  // namespace

std::vector<TRecMoonProg> ComputeLunationYear(TAstroEvent& chart, int year) {
  std::vector<TRecMoonProg> phases;
  const double natal = chart.Chart.Date.Jjulien();
  const double start = natal + (JulDayOf(1, 1, year) - natal) / kProgressionYear;
  const TSunMoon now = SunMoonAt(start);
  if (!now.Ok) return phases;
  // The new moon that opened the cycle under way at the start.
  std::optional<double> newMoon = ElongationMoment(start - Mod360(now.Moon - now.Sun) / 12.19, 0.0);
  if (newMoon && *newMoon > start) newMoon = ElongationMoment(*newMoon - kSynodicMonth, 0.0);
  if (!newMoon) return phases;
  for (int k = 0; k <= 12; ++k) {
    const std::optional<double> t = ElongationMoment(*newMoon + k * kSynodicMonth / 12.0, 30.0 * k);
    if (!t) return {};
    const TSunMoon s = SunMoonAt(*t);
    TRecMoonProg p;
    p.Moment = *t;
    p.Date = natal + (*t - natal) * kProgressionYear;
    p.Sun = s.Sun;
    p.Moon = s.Moon;
    TTrueDate& date = chart.Chart.Date;
    p.DateText = FormatTrueDateJulDay(date, 0, ClockJulDayOfUt(date, p.Date));
    phases.push_back(p);
  }
  return phases;
}

QString BuildLunationPage(TAstroEvent& chart, const std::vector<TRecMoonProg>& phases, QString page,
                          const QString& title, bool forPrint) {
  if (!forPrint) page.replace(QStringLiteral("<!--title-->"), HtmlH2(title), Qt::CaseInsensitive);
  TstringListA lines;
  EphemIdentityLines(chart.Chart, lines);
  DegreeSignsToHtml(lines);
  QString block = forPrint ? QStringLiteral("<p style=\"color: black; text-align: center; \" >")
                           : QStringLiteral("<p style=\"color: white\">");
  for (int i = 0; i < lines.size(); ++i) {
    if (i == 0)
      block += (forPrint ? QStringLiteral("<span class=\"stylebold\" style=\"font-size: 4.4mm\">")
                         : QStringLiteral("<span class=\"stylebold\" style=\"font-size: 4.4mm; color: white\">")) +
               lines[i] + QStringLiteral("</span><br />\r\n");
    else
      block += lines[i] + QStringLiteral("<br />\r\n");
  }
  block += QStringLiteral("</p>") +
           (forPrint ? QStringLiteral("<div class=\"lunationProg\" style=\"text-align: center\">")
                     : QStringLiteral("<div class=\"lunationProg\">")) +
           GetResTextKey(QStringLiteral("m122")) + QStringLiteral("</div>");
  page.replace(QStringLiteral("<!--datas-->"), block, Qt::CaseInsensitive);
  // The twelve first phases; the thirteenth, the next new moon, closes the cycle unseen.
  for (int i = 1; i <= 12 && i <= int(phases.size()); ++i) {
    const TRecMoonProg& p = phases[size_t(i - 1)];
    page.replace(QStringLiteral("<!--ph%1-->").arg(i),
                 QStringLiteral("<span title=\"%1\"><a href=\"Call_%2\">%3<br />%4</a></span>")
                     .arg(HtmlEscape(GetResText(QStringLiteral("clicopen"))))
                     .arg(i - 1)
                     .arg(GetResTextKey(QStringLiteral("m%1").arg(i + 108)), p.DateText),
                 Qt::CaseInsensitive);
    page.replace(QStringLiteral("<ph%1>").arg(i),
                 PlanetName(0) + QStringLiteral(" : ") + LongitudeInSignText(p.Sun) + QStringLiteral("\r\n") +
                     PlanetName(1) + QStringLiteral(" : ") + LongitudeInSignText(p.Moon),
                 Qt::CaseInsensitive);
  }
  return page;
}
