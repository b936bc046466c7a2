#include "ephemerides/FixedStarsList.h"

#include "chart/AspectFinder.h"
#include "chart/AstroEvent.h"
#include "chart/ChartRulers.h"
#include "chart/ChartStars.h"
#include "chart/ChartStrengths.h"
#include "chart/OrbSets.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/JulianDate.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/ShownAngles.h"
#include "foundation/StringUtils.h"
#include "foundation/Variables.h"
#include "texts/HtmlFragments.h"
#include "texts/InfoTextPages.h"
#include "texts/PageFrame.h"

#include <swephexp.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kContactMidheaven = 17;
constexpr int kContactCuspTen = 41;
constexpr int kLastContactPoint = 43;

// The base chart for the whole computation, the divisional variant put back after.
class TBaseChartScope {
public:
  explicit TBaseChartScope(TAstroEvent& chart) : chart(chart), saved(chart.Chart.VariantType) {
    chart.Chart.VariantType = 0;
  }
  ~TBaseChartScope() { chart.Chart.VariantType = saved; }

private:
  TAstroEvent& chart;
  int32_t saved;
};

QString LookupNameOf(const QByteArray& sweName) {
  QString name = QString::fromLatin1(sweName);
  if (name.startsWith(QLatin1Char(','))) name.remove(0, 1);
  return name;
}

TFixedStar RecordOf(TAstroEvent& chart, int i) {
  const TStarComputation& stars = chart.StarComputation;
  TFixedStar r;
  r.Name = stars.GetStarName(i);
  r.LookupName = LookupNameOf(stars.Star(i).SweName);
  r.Longitude = chart.ToChartZodiac(stars.GetLongitude(i));
  r.RightAscension = stars.GetRightAscension(i) / 15.0;
  r.Declination = stars.GetDeclination(i);
  r.Magnitude = stars.GetMagnitude(i);
  return r;
}

}  // namespace

QString StarContactText(int aspectCode, int point) {
  QString text = QStringLiteral("^") + QChar(172 + aspectCode);
  if (point < 32)
    text += QChar(point + 1);
  else
    text += HouseName(point - 31);
  return text;
}

std::vector<TFixedStar> TChartStarsList::BuildAspectList() {
  std::vector<TFixedStar> list;
  TBaseChartScope base(chart);
  const double jd = EffectiveJulianDay(chart);
  chart.UpdateZodiacData(&chart.Chart);
  TStarComputation& stars = chart.StarComputation;
  const double midheaven = chart.GetLongitude(kContactMidheaven);
  for (int i = 0; i < stars.StarCount(); ++i) {
    if (!stars.IsSelected(i)) continue;
    const double starLon = chart.ToChartZodiac(stars.GetLongitude(i));
    const double conjunctionOrb = stars.ConjunctionOrb(i), parallelOrb = stars.ParallelOrb(i);
    int record = -1;
    for (int c = 0; c <= kLastContactPoint; ++c) {
      if (!IsPointActive(c) || (c >= 28 && c <= 32)) continue;
      if (!Vars.AspectHouses && c > 32) break;
      const double pointLon = chart.GetLongitude(c);
      if (c == kContactCuspTen && pointLon == midheaven) continue;
      const TPointEntry& p = chart.Chart.Points[size_t(c)];
      const double s = PointSeparation(false, stars.GetLatitude(i), p.Latitude, starLon, pointLon);
      const int a = Orbes().MatchAspectType(conjunctionOrb, s);
      const bool parallel = ParallelKind(parallelOrb, stars.GetDeclination(i), chart.GetDeclination(c)) >= 0;
      const bool counts = a == 1 || (a == 2 && Vars.StarsAspectsWithOpps) ||
                          ((a == 3 || a == 4) && Vars.ShowStarsAspectsSquare) || (parallel && Vars.ShowStarsAspectsDecl);
      if (!counts) continue;
      const int k = (a < 1 || a > 4) && parallel ? 0 : a;
      const QString contact = StarContactText(k, c);
      if (record < 0) {
        TFixedStar r = RecordOf(chart, i);
        r.Comment = contact;
        list.push_back(r);
        record = int(list.size()) - 1;
      } else {
        list[size_t(record)].Comment += QStringLiteral(", ") + contact;
      }
    }
  }
  // The stars that rise, set or culminate within the orb of the chart moment.
  const int minutes = Vars.StarsOrbInMn;
  const tcity& place = chart.Chart.Date.Place;
  for (int i = 0; i < stars.StarCount(); ++i) {
    if (!stars.IsSelected(i)) continue;
    for (const TStarRiseEvent& e : kStarRiseEvents) {
      double geopos[3] = {place.Longitude, place.Latitude, 400.0};
      char star[AS_MAXCH];
      char serr[AS_MAXCH];
      double found = 0;
      qstrncpy(star, stars.Star(i).SweName.constData(), sizeof star);
      const int32_t rc = swe_rise_trans(jd - minutes / 1440.0, 0, star, 0, e.Flag, geopos, 0.0, 14.0, &found, serr);
      // A circumpolar star answers -2 with no time: no event.
      if (rc < 0 || rc == -2 || found <= 0) continue;
      if (std::abs(jd - found) * 1440.0 >= minutes) continue;
      TFixedStar r = RecordOf(chart, i);
      r.Comment = GetResText(QString::fromLatin1(e.TextKey));
      r.Rising = true;
      list.push_back(r);
    }
  }
  return list;
}

std::vector<TFixedStar> TChartStarsList::BuildFullList() {
  std::vector<TFixedStar> list;
  TBaseChartScope base(chart);
  TStarComputation& stars = chart.StarComputation;
  stars.Invalidate();
  FixedStarPositions(chart, stars, EffectiveJulianDay(chart));
  stars.SortByLongitude(stars.StarCount());
  for (int i = 0; i < stars.StarCount(); ++i) {
    TFixedStar r = RecordOf(chart, i);
    const TAngleParts lat = SplitAngle(stars.GetLatitude(i), TShownTo::Minute);
    r.Comment = QStringLiteral("%1%2° %3'")
                    .arg(lat.Negative ? QStringLiteral("-") : QStringLiteral("&nbsp;"))
                    .arg(lat.Degrees, 2, 10, QLatin1Char('0'))
                    .arg(lat.Minutes, 2, 10, QLatin1Char('0'));
    list.push_back(r);
  }
  return list;
}

QString StarsTableRows(const std::vector<TFixedStar>& stars, bool plainComment, bool forPrint) {
  static const char* const kHeaderKeys[5] = {"st_3", "st_4", "st_5", "st_6", "st_7"};
  auto headerCell = [forPrint](const QString& key, const char* align) {
    return QStringLiteral("<td style=\"background-image: url(css/img/bleu-fonce.png); color:#FFF; border: 0; "
                          "font-weight: %1; border: 0\" align=\"%2\">%3%4</td>")
        .arg(forPrint ? QStringLiteral("400") : QStringLiteral("bold"), QLatin1String(align), GetResText(key),
             forPrint ? QString() : QStringLiteral("&nbsp;"));
  };
  QString rows = QStringLiteral("<thead><tr>");
  for (int k = 0; k < 5; ++k) rows += headerCell(QLatin1String(kHeaderKeys[k]), k == 0 ? "left" : "right");
  rows += headerCell(plainComment ? QStringLiteral("st_8") : QStringLiteral("st_9"), "right");
  rows += QStringLiteral("</tr></thead><tbody>");
  for (const TFixedStar& s : stars) {
    auto cell = [&s](const char* align, const QString& content) {
      return QStringLiteral("<td align=\"%1\" class=\"tablestyleborder\" style=\"cursor: pointer\" "
                            "data-star=\"%2\">%3</td>")
          .arg(QLatin1String(align), s.LookupName.toHtmlEscaped(), content);
    };
    const TAngleParts x = SplitLongitude(s.Longitude, TShownTo::Second);
    const TAngleParts declination = SplitAngle(s.Declination, TShownTo::Minute);
    rows += QStringLiteral("<tr>");
    rows += cell("left", s.Name.toHtmlEscaped());
    rows += cell("right", QStringLiteral("%1° %2 %3’ %4”")
                              .arg(x.Degrees, 2, 10, QLatin1Char('0'))
                              .arg(SignGlyphHtml(x.Sign))
                              .arg(x.Minutes, 2, 10, QLatin1Char('0'))
                              .arg(x.Seconds, 2, 10, QLatin1Char('0')));
    rows += cell("right", HoursToHmsText24(s.RightAscension));
    rows += cell("right", QStringLiteral("%1° %2 %3’")
                              .arg(declination.Degrees, 2, 10, QLatin1Char('0'))
                              .arg(GetResText(declination.Negative ? QStringLiteral("sud") : QStringLiteral("nord")))
                              .arg(declination.Minutes, 2, 10, QLatin1Char('0')));
    rows += cell("right", FloatToStrDigits(s.Magnitude, 2));
    if (!s.Comment.isEmpty()) rows += cell("right", plainComment ? s.Comment : GlyphCodesToHtml(s.Comment));
    rows += QStringLiteral("</tr>");
  }
  rows += QStringLiteral("</tbody>");
  return rows;
}

std::optional<double> JulianDayArgument(const QString& command, const QString& key) {
  const int k = int(command.indexOf(key));
  if (k < 0) return std::nullopt;
  bool ok = false;
  const double jd = command.mid(k + key.size()).trimmed().toDouble(&ok);
  // The ephemeris's range, about -13000 to 17000.
  if (!ok || !std::isfinite(jd) || jd <= 0 || jd >= 5373484.5) return std::nullopt;
  return jd;
}

bool ShowStarOfCommand(TWindowId owner, const QString& command) {
  const int k = int(command.indexOf(QLatin1String("msg stars "), 0, Qt::CaseInsensitive));
  if (k < 0) return false;
  // The page names the star by its lookup name; the reading goes by its first name.
  const QString lookup = command.mid(k + 10).trimmed();
  if (const TLoadStars* catalogue = LoadedStars())
    for (const TFixedStars& s : catalogue->TTabStar)
      if (s.Nomenclature.compare(lookup, Qt::CaseInsensitive) == 0) {
        ShowStarInterpretation(owner, StarNameInLanguage(s.Name, 0), GetResText(QStringLiteral("st_13")), true);
        break;
      }
  return true;
}
