// The fixed stars of the selected point (kind 26) and the special bodies of the chart
// (kind 31): the stars in aspect with the point, those rising, setting or culminating
// with the angles at the chart's moment, the parallels, and the positions of the
// special stars, the Uranian bodies, the osculating nodes and the orbits' empty foci.
#include "chart/AspectFinder.h"
#include "chart/AspectTypes.h"
#include "chart/AstroEvent.h"
#include "chart/ChartRoutines.h"
#include "chart/ChartStars.h"
#include "chart/ChartStrengths.h"
#include "chart/FixedStars.h"
#include "chart/OrbSets.h"
#include "foundation/FormatText.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Language.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "texts/ConstructInfos.h"
#include "texts/HtmlFragments.h"
#include "texts/PageFrame.h"

#include <cmath>

#include <swephexp.h>

// Opens the link and leaves it open: the caller writes the text and the closing tag. The name goes
// into the address unescaped.
QString StarLinkOpen(const QString& name) { return QStringLiteral("<a href =\"msg stars ") + name + QStringLiteral("\">"); }

// Lists the star's crossings of one angle within orbMinutes of julDay. Point 16 stands for the
// horizon and point 17 for the meridian; another point gives an empty list. Kind is 0 for rising,
// 1 for setting, 2 for the upper transit and 3 for the lower one.
std::vector<TStarAngleEvent> StarAngleEvents(const QByteArray& ephemerisName, double julDay, int point,
                                             const double geopos[3], int orbMinutes) {
  std::vector<TStarAngleEvent> found;
  if (point != 16 && point != 17) return found;
  const int32_t kinds[2] = {point == 16 ? SE_CALC_RISE : SE_CALC_MTRANSIT, point == 16 ? SE_CALC_SET : SE_CALC_ITRANSIT};
  for (int i = 0; i < 2; ++i) {
    // The search starts early by the orb, so that a crossing just past is found too. With an orb
    // of 4 minutes it starts 4/1440 of a day before the moment, and a star that rose 3 minutes ago
    // is met first.
    const std::optional<double> t = StarEventTime(ephemerisName, julDay - orbMinutes / 1440.0, kinds[i], geopos, 0);
    // A star may have no such event at this place, as one that does not set there; the other event
    // is still tried.
    if (!t) continue;
    // Julian days are turned into minutes, without regard to whether the crossing came before or
    // after the moment.
    const double minutes = std::abs(julDay - *t) * 1440.0;
    // Strictly within the setting: a star one minute off with a setting of one minute is not listed.
    if (minutes < orbMinutes) found.push_back({(point == 16 ? 0 : 2) + i, int(std::lround(minutes))});
  }
  return found;
}

// Writes the selected point's position, then its star aspects, angle crossings and parallels, or
// one line saying there are none. An invalid point returns false after the builder was cleared, so
// nothing of the former page is left in it.
bool TConstructInfos::BuildFixedStarsPage() {
  if (!Chart) return false;
  TAstroEvent& chart = *Chart;
  TStringsBuilder& b = Builder;
  b.Clear();
  const int p = chart.Chart.SelectedPoint;
  if (p < 0 || p >= PointCount) return false;
  b.AddLine(HtmlPageHeader(GetResText(QStringLiteral("st_2")), QString(), true, QString()));
  b.AddLine(HtmlH3(FormatResTextNum(2524, CachedPointGlyphHtml(p))));
  b.AddLine(QStringLiteral("<br style=\"font:2pt\">"));
  if (chart.Chart.VariantType != 0) b.AddLine(AddChartTypeHeading());
  b.AddLine(QStringLiteral("<table border=\"0\">"));
  // The row is shared with the positions page and brings no table tags, hence the table opened and
  // closed around it.
  AddPositionRow(false, p, Vars.OptionChartDrawDecl);
  b.AddLine(QStringLiteral("</table>"));
  b.AddLine(QStringLiteral("<br />"));

  const double J = EffectiveJulianDay(chart);
  // The star table is made for J, which moves the chart's date there: it is put back at the end.
  const double chartDay = chart.Chart.Date.Jjulien();
  // This is a reference to the chart's own table, so the call below fills what the loops then
  // read.
  TStarComputation& stars = chart.StarComputation;
  FixedStarPositions(chart, stars, J);
  chart.UpdateZodiacData(&chart.Chart);
  // Taken after the headings and the position row, so that later growth means a contact was
  // written.
  const qsizetype lengthBefore = b.Length();
  const bool divisional = chart.Chart.VariantType != 0;
  const TPointEntry& e = chart.Chart.Points[size_t(p)];
  const double Lp = chart.GetLongitude(p);
  auto declinationText = [&](int s) { return FormatLatitudeDms(chart.Chart.LocalSpace, stars.GetDeclination(s)); };

  // The aspects to the point, in the order of the table.
  for (int s = 0; s < stars.StarCount(); ++s) {
    if (!stars.IsSelected(s)) continue;
    // The table's longitude is brought into the chart's zodiac before it is compared with the
    // point's and printed.
    const double Ls = chart.ToChartZodiac(stars.GetLongitude(s));
    const double d = PointSeparation(divisional, stars.GetLatitude(s), e.Latitude, Ls, Lp);
    // The orb belongs to the star, so two stars equally far from the point can give different
    // results.
    const int g = Orbes().MatchAspectType(stars.ConjunctionOrb(s), d);
    // A conjunction is listed without condition. Type 2 needs the opposition setting, and types 3
    // and 4 share the square setting. Other results drop the star.
    if (!(g == 1 || (g == 2 && Vars.StarsAspectsWithOpps) || ((g == 3 || g == 4) && Vars.ShowStarsAspectsSquare))) continue;
    const QString name = stars.GetStarName(s);
    b.AddLine(QStringLiteral("<p class=\"linenormal\">") + StarLinkOpen(name) + AspectGlyphHtml(AspectFamily(g)) +
              QStringLiteral("&nbsp; ") + name + QStringLiteral("</a> ") + LongitudeGlyphSpan(Ls) + u' ' +
              declinationText(s) + QStringLiteral("</p>"));
  }

  // The stars on the angle at the chart's moment.
  if (p == 16 || p == 17) {
    const tcity& place = chart.Chart.Date.Place;
    // The ephemeris library expects longitude first, then latitude, then height.
    const double geopos[3] = {place.Longitude, place.Latitude, double(place.Elevation)};
    // Indexed by the event's Kind: the lower transit at point 17 gives 2 + 1 = 3, hence "st_22".
    // The order must follow the numbering in StarAngleEvents.
    static const char* const kKeys[4] = {"st_19", "st_20", "st_21", "st_22"};
    for (int s = 0; s < stars.StarCount(); ++s) {
      if (!stars.IsSelected(s)) continue;
      for (const TStarAngleEvent& event : StarAngleEvents(stars.Star(s).SweName, J, p, geopos, Vars.StarsOrbInMn)) {
        const QString name = stars.GetStarName(s);
        b.AddLine(QStringLiteral("<p class=\"linenormal\">") + StarLinkOpen(name) +
                  FormatResText(QString::fromLatin1(kKeys[event.Kind]), name,
                                LongitudeGlyphSpan(chart.ToChartZodiac(stars.GetLongitude(s))), declinationText(s),
                                event.Minutes) +
                  QStringLiteral("</a></p>"));
      }
    }
  }

  // The parallels.
  if (Vars.ShowStarsAspectsDecl) {
    for (int s = 0; s < stars.StarCount(); ++s) {
      if (!stars.IsSelected(s)) continue;
      // Declinations are compared as they are, with an orb of the star's own. Results 0 and 1 are
      // both kept and share the glyph of aspect 0.
      const int k = ParallelKind(stars.ParallelOrb(s), stars.GetDeclination(s), chart.GetDeclination(p));
      if (k != 0 && k != 1) continue;
      const QString name = stars.GetStarName(s);
      b.AddLine(QStringLiteral("<p class=\"linenormal\">") + StarLinkOpen(name) + AspectGlyphHtml(0) + u' ' + name +
                u' ' + LongitudeGlyphSpan(chart.ToChartZodiac(stars.GetLongitude(s))) + u' ' + declinationText(s) +
                QStringLiteral("</a></p>"));
    }
  }
  // An unchanged length means that none of the three searches wrote a line.
  if (b.Length() == lengthBefore)
    b.AddLine(QStringLiteral("<p class=\"linenormal\">") + FormatResTextNum(6072, CachedPointGlyphHtml(p)) +
              QStringLiteral("</p>"));
  // A star the ephemeris cannot place is named, so that its absence is not read as no contact.
  if (const TLoadStars* catalogue = LoadedStars()) {
    const QStringList missing = StarsMissingFromEphemeris(*catalogue);
    if (!missing.isEmpty())
      b.AddLine(QStringLiteral("<p class=\"warning\">") + FormatResText(QStringLiteral("st_miss"), missing.join(QStringLiteral(", "))) +
                QStringLiteral("</p>"));
  }
  // Pages written for the former glyph font name the program's own.
  b.ReplaceFlags(QStringLiteral("Vovedired2000"), QStringLiteral("Myrel4AstroFont"), TReplaceFlags{true, true});
  // No return lies between the star computation and this line. One added there would have to put
  // the date back as well.
  chart.Chart.Date.SetJjulien(chartDay);
  return FinishPage();
}

// Writes name, longitude and latitude as one row of a table the caller has opened. The longitude
// must come in unconverted, because it is brought into the chart's zodiac here. The widths of 40,
// 30 and 30 percent repeat those of the page's heading table, which keeps the columns in line.
void TConstructInfos::AddSpecialBodyRow(bool withLink, const QString& name, double longitude, double latitude) {
  const QString T = TextSpanOpenTag();
  Builder.AddLine(QStringLiteral("<tr valign=\"middle\">"));
  Builder.AddLine(QStringLiteral("<td width=\"40%\">") + T +
                  (withLink ? StarLinkOpen(name) + name + QStringLiteral("</a>") : name) + QStringLiteral("</span></td>") +
                  QStringLiteral("<td width=\"30%\">") + T + LongitudeGlyphSpan(Chart->ToChartZodiac(longitude)) +
                  QStringLiteral("</span></td>") + QStringLiteral("<td width=\"30%\">") + T +
                  FormatLatitudeDms(Chart->Chart.LocalSpace, latitude) + QStringLiteral("</span></td>"));
  Builder.AddLine(QStringLiteral("</tr>"));
}

// The headings stand in a table of their own, followed by one titled table for each group of
// bodies. The star table has to be filled before the sections, which read the chart's lists.
bool TConstructInfos::BuildSpecialBodiesPage() {
  if (!Chart) return false;
  TAstroEvent& chart = *Chart;
  TStringsBuilder& b = Builder;
  b.Clear();
  b.AddLine(HtmlPageHeader(GetResTextNum(2477), QString(), true, QString()));
  b.AddLine(HtmlH3(GetResTextNum(2477)));
  const QString suffix = chart.Chart.VariantType != 0 ? QStringLiteral("(DC)") : QString();
  b.AddLine(HtmlTableOpenTag(QStringLiteral("100%"), QStringLiteral("\"0\""), QString()));
  b.AddLine(QStringLiteral("<td width=\"40%\">&nbsp;</td>"));
  b.AddLine(QStringLiteral("<td width=\"30%\"><p>") +
            AccentsToHtml(GetResTextNum(Vars.Opts[0] ? 2293 : 2294) + suffix) + QStringLiteral("</p></td>"));
  // The special stars are read from a star table made afresh for the chart's moment.
  ResetFixedStarCache();
  // The shared cache and the chart's own table are both dropped before the call below, so that no
  // earlier result is taken up again.
  chart.StarComputation.Invalidate();
  // The day is read before the star computation, which can move the chart's date, and is written
  // back right after it.
  const double julDay = chart.Chart.Date.Jjulien();
  FixedStarPositions(chart, chart.StarComputation, julDay);
  chart.Chart.Date.SetJjulien(julDay);
  b.AddLine(QStringLiteral("<td width=\"30%\"><p>") + AccentsToHtml(GetResText(QStringLiteral("st_lat"))) +
            QStringLiteral("</p></td>"));
  b.AddLine(QStringLiteral("</table>"));

  // The rows are written by the function passed in, called between the table's opening and closing
  // tags.
  auto section = [&](const QString& heading, auto rows) {
    b.AddLine(HtmlH3(heading));
    b.AddLine(HtmlTableOpenTag(QStringLiteral("100%"), QStringLiteral("\"0\""), QString()));
    rows();
    b.AddLine(QStringLiteral("</table>"));
  };
  // ExtraPointName hands the name back through its third argument; this wrapper lets it stand
  // inside a call.
  auto extraName = [&](int code, int index) {
    QString name;
    chart.ExtraPointName(chart.Chart, code, name, index);
    return name;
  };
  // The special stars carry list code 0, the Uranian bodies list code 1 (their name lists).
  section(GetResText(QStringLiteral("st_2")), [&] {
    // These rows alone carry a link, since their names are those of stars that the star command
    // can be given.
    for (int i = 0; i < 16; ++i) {
      const TExtraPoint& x = chart.Chart.ExtraList0[size_t(i)];
      AddSpecialBodyRow(true, extraName(0, i), x.Longitude, x.Latitude);
    }
  });
  section(GetResTextNum(2181), [&] {
    // Starts at 1, leaving out slot 0. The names are built from the planet's name and a text, not
    // from a name list.
    for (int i = 1; i <= 9; ++i) {
      const TExtraPoint& x = chart.Chart.ExtraList3[size_t(i)];
      AddSpecialBodyRow(false, FormatResTextNum(2478, PlanetName(i)), x.Longitude, x.Latitude);
    }
  });
  section(GetResTextNum(2182), [&] {
    for (int i = 0; i <= 9; ++i) {
      const TExtraPoint& x = chart.Chart.ExtraList2[size_t(i)];
      AddSpecialBodyRow(false, extraName(2, i), x.Longitude, x.Latitude);
    }
  });
  section(GetResTextNum(2183), [&] {
    // Eight bodies, 0 to 7, named through code 1 although their positions come from UranianList.
    for (int i = 0; i <= 7; ++i) {
      const TExtraPoint& x = chart.Chart.UranianList[size_t(i)];
      AddSpecialBodyRow(false, extraName(1, i), x.Longitude, x.Latitude);
    }
  });
  return FinishPage();
}
