// The positions page of the information panel: the zodiacal positions and
// declinations of the chart's points, or their azimuths and altitudes.
#include "chart/AstroEvent.h"
#include "chart/ChartRulers.h"
#include "chart/IndianChart.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/FontSizeStyles.h"
#include "foundation/FormatText.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "texts/ConstructInfos.h"
#include "texts/HtmlFragments.h"

#include <cmath>
#include <initializer_list>

namespace {

// Kinds whose declinations mean nothing on this page (composites, symbolic and
// harmonic charts, the Indian wheels).
bool WithoutDeclinations(int kind) {
  // A kind in this list loses its declination columns even when the user's setting asks for them.
  for (int k : {102, 122, 131, 136, 137, 138, 139, 140, 141, 142, 145, 152, 161, 163, 169, 174})
    if (kind == k) return true;
  // A kind that is not listed keeps its declinations, so a new chart kind shows them until its
  // number is added above.
  return false;
}

// The text goes in as it stands, without escaping, because callers pass ready markup such as glyph
// spans and entities.
QString Cell(const QString& text) { return QStringLiteral("    <td>") + text + QStringLiteral("</td>"); }
QString EmptyCells(int n) { return QStringLiteral("    <td>&nbsp;</td>").repeated(n); }

}  // namespace

// Appends one table row for point p, read from the first chart or, when second is set, from the
// second one. The caller must have checked Chart and opened the table, since neither is done here.
// In a local space chart the same two values are laid out as azimuth and altitude.
void TConstructInfos::AddPositionRow(bool second, int p, bool withDeclination) {
  TAstroEvent& c = *Chart;
  const bool horizon = c.Chart.LocalSpace;
  const double lon = second ? c.GetLongitude2(p) : c.GetLongitude(p);
  const double dec = second ? c.GetDeclination2(p) : c.GetDeclination(p);
  // A speed below zero brings the retrograde mark; a speed of exactly zero leaves the cell empty.
  const double speed = second ? c.Second.Points[p].Speed : c.Chart.Points[p].Speed;
  const QString retro = speed < 0 ? RetrogradeMarkHtml() + QStringLiteral("&nbsp;") : QString();
  // The sign is kept apart from the degrees: a declination of -0°30' has 0 whole degrees, which
  // alone could not show that it is south.
  const TAngleParts dms = SplitAngle(dec, TShownTo::Second);
  const QString direction = horizon ? (dms.Negative ? QStringLiteral("-") : QStringLiteral("&nbsp;"))
                                    : GetResText(dms.Negative ? QStringLiteral("_sud") : QStringLiteral("_nord"));
  // The second chart's row leaves the glyph blank, so it reads as a continuation of the row above
  // it.
  const QString glyph = second ? QStringLiteral(" ")
                               : QStringLiteral("\r\n<span style=\"font-size:6pt\">") + CachedPointGlyphHtml(p) +
                                     QStringLiteral("</span>") + TextSpanOpenTag() +
                                     QStringLiteral(" &nbsp;&nbsp;</span>\r\n");
  QString row;
  if (!horizon) {
    // Longitude 95.5 falls in the fourth sign at 5°30'00", and is written 05°, the sign's glyph,
    // 30’, 00”.
    const TAngleParts inSign = SplitLongitude(lon, TShownTo::Second);
    row = QStringLiteral("  <tr  style=\"") + TextFontSizeStyle() + QStringLiteral("; line-height:14pt;\">");
    row += Cell(glyph) +
           Format(QStringLiteral("    <td><span class=\"tablesinfos\">%.2d&deg;</span></td>"), inSign.Degrees) +
           Format(QStringLiteral("    <td><span class=\"tablesinfos\">%s&nbsp;</span></td>"),
                  SignGlyphHtml(inSign.Sign)) +
           Format(QStringLiteral("    <td><span class=\"tablesinfos\">%.2d&#8217;</span></td>"), inSign.Minutes) +
           Format(QStringLiteral("    <td><span class=\"tablesinfos\">%.2d&#8221;</span></td>"),
                  inSign.Seconds) +
           Cell(retro);
    if (withDeclination)
      row += EmptyCells(1) +
             Format(QStringLiteral("    <td><span class=\"tablesinfos\">%.2d&deg;</span></td>"), dms.Degrees) +
             Cell(direction + QStringLiteral("&nbsp;")) +
             Format(QStringLiteral("    <td><span class=\"tablesinfos\">%.2d&#8217;</span></td>"), dms.Minutes) +
             Format(QStringLiteral("    <td><span class=\"tablesinfos\">%.2d&#8221;</span></td>"), dms.Seconds);
    else
      row += EmptyCells(6);
  } else {
    // Azimuths run 000°00'00" to 359°59'59"; one that rounds up to 360° reads 000°.
    const TAngleParts azimuth = SplitAngle(lon, TShownTo::Second, 360);
    row = QStringLiteral("  <tr class=\"tablesinfos\" style=\"line-height:130%;\">");
    row += Cell(glyph) +
           Format(withDeclination ? QStringLiteral("    <td  class=\"tablesinfos\">%.3d&deg;&nbsp;</td>")
                                  : QStringLiteral("    <td class=\"tablesinfos\">%.3d&deg;</td>"),
                  azimuth.Degrees) +
           Format(QStringLiteral("    <td class=\"tablesinfos\">%.2d&#8217;</td>"), azimuth.Minutes) +
           Format(QStringLiteral("    <td class=\"tablesinfos\">%.2d&#8221;</td>"), azimuth.Seconds) +
           Cell(retro);
    // The altitude's minus sign shares the cell of the degrees, while a declination has its north
    // or south text in a cell of its own.
    if (withDeclination)
      row += EmptyCells(2) +
             Format(QStringLiteral("    <td align=\"right\"  class=\"tablesinfos\">%s%.2d&deg;&nbsp;</td>"), direction,
                    dms.Degrees) +
             Format(QStringLiteral("    <td class=\"tablesinfos\">%.2d&#8217;</td>"), dms.Minutes) +
             Format(QStringLiteral("    <td class=\"tablesinfos\">%.2d&#8221;</td>"), dms.Seconds) +
             EmptyCells(2);
    else
      row += QStringLiteral("    <td class=\"tablesinfos\">&nbsp;</td>").repeated(2) + EmptyCells(5);
  }
  Builder.AddLine(row + QStringLiteral("\r\n  </tr>"));
}

// Returns false before touching the builder when there is no chart or no file name to save under.
// Otherwise it writes the headings, then the rows in Indian order, and the result is that of the
// save.
bool TConstructInfos::BuildPositionsPage() {
  if (!Chart || FileName.isEmpty()) return false;
  TAstroEvent& c = *Chart;
  const bool horizon = c.Chart.LocalSpace;
  Builder.Clear();
  const QString title = GetResText(QStringLiteral("infopositions"));
  Builder.AddLine(QStringLiteral("<h3>") + title + QStringLiteral("</h3>"));
  Builder.AddLine(QStringLiteral("<br style=\"font:2pt\">"));
  const bool withDeclination = Vars.AspectsUsed[0] && !WithoutDeclinations(c.GetChartKind());
  QString suffix;
  // The suffix names the divisional chart. It joins the zodiacal heading alone; the azimuth
  // heading goes without it.
  if (c.Chart.VariantType != 0) suffix = QLatin1Char(' ') + AddChartTypeHeading();
  const QString left = horizon ? GetResTextNum(2173)
                               : (Vars.Opts[0] ? GetResTextNum(2293) : GetResTextNum(2294)) + suffix;
  const QString right = horizon ? GetResTextNum(2174) : (withDeclination ? GetResTextNum(2295) : QString());
  Builder.AddLine(QStringLiteral("<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\">"));
  // The spans 5 + 2 + 4 match a zodiacal row with declination: glyph, degrees, sign, minutes and
  // seconds, then the retrograde mark and a spacer, then the four declination cells. Change the
  // cells of such a row and these spans together.
  Builder.AddLine(QStringLiteral("  <tr>") +
                  Format(QStringLiteral("    <td colspan=\"5\"><span style=\"font-weight: bold\">%s</span></td>"),
                         AccentsToHtml(left)) +
                  EmptyCells(2) +
                  Format(QStringLiteral("    <td colspan=\"4\"><span style=\"font-weight: bold\">%s</span></td>"),
                         AccentsToHtml(right)) +
                  QStringLiteral("</tr>"));
  // Derived charts carry a second set of positions to list, except kind 109, which gets single
  // rows.
  const bool secondRows = c.IsDerivedChart() && c.GetChartKind() != 109;
  for (int position = 0; position <= 43; ++position) {
    // A negative result means that this place in the order has no point. It is tested first, so
    // that IsPointActive is not called with a negative index.
    const int p = IndianOrderPoint(position);
    if (p < 0 || p == 32 || !IsPointActive(p)) continue;
    AddPositionRow(false, p, withDeclination);
    if (secondRows) AddPositionRow(true, p, withDeclination);
  }
  Builder.AddLine(QStringLiteral("</table>"));
  return SaveToFile();
}
