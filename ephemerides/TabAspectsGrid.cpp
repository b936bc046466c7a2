#include "ephemerides/TabAspectsGrid.h"

#include "chart/AspectTypes.h"
#include "chart/AstroEvent.h"
#include "chart/ChartStrengths.h"
#include "chart/OrbSets.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/BodyGlyphs.h"
#include "foundation/FontSizeStyles.h"
#include "foundation/FormatText.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Language.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/StringUtils.h"
#include "foundation/Variables.h"
#include "texts/HtmlFragments.h"
#include "texts/PageFrame.h"

#include <cmath>

namespace {

constexpr int kLastBody = 30;
constexpr int kLastCusp = 43;
constexpr int kCuspOne = 32;

bool Shown(int p) { return IsActivePoint(p) && p != 30 && p != 31 && p != kCuspOne; }

// The binding of the global orb set to a chart, put back afterwards.
class TOrbsBinding {
public:
  explicit TOrbsBinding(TAstroEvent& chart) : saved(Orbes().Event) { Orbes().Event = &chart; }
  ~TOrbsBinding() { Orbes().Event = saved; }
  TOrbsBinding(const TOrbsBinding&) = delete;
  TOrbsBinding& operator=(const TOrbsBinding&) = delete;

private:
  TAstroEvent* saved;
};

double LongitudeIn(TAstroEvent& chart, bool second, int point) {
  double declination = 0, longitude = 0;
  GetEphemPointCoords(chart, second ? chart.Second : chart.Chart, point, declination, longitude);
  return longitude;
}

QString PairCell(TAstroEvent& chart, const TTabAspectsGrid& grid, int a, int b);

}  // namespace

void ComputeTabAspects(TAstroEvent& chart, TTabAspectsGrid& grid) {
  grid.Found.clear();
  grid.Points.clear();
  const int last = grid.ShowCusps ? kLastCusp : kLastBody - 1;
  int count = 0;
  for (int p = 0; p <= last; ++p)
    if (Shown(p)) ++count;
  grid.RowCount = grid.ColumnCount = count;
  for (int p = 0; p <= kLastCusp; ++p)
    if (Shown(p)) grid.Points.push_back(p);
  auto qualifies = [&grid](int a, int b) { return Shown(a) && Shown(b) && (b <= kCuspOne || grid.ShowCusps); };
  const bool cuspsToo = grid.ShowCusps;
  if (grid.Mode == TabModeMidPoints || grid.Mode == TabModeDistances) {
    for (int a = 0; a <= last; ++a)
      for (int b = 0; b <= last; ++b)
        if (qualifies(a, b) && (cuspsToo || a <= kCuspOne)) grid.Found.push_back({uint8_t(a), uint8_t(b), TabNoAspect, 0, 0});
    return;
  }
  TOrbsBinding binding(chart);
  TOrbes& orbs = Orbes();
  orbs.SelectForKind(chart.Chart.Kind, true);
  if (grid.Mode == TabModeInterAspects) {
    const double j1 = chart.Chart.Date.Jjulien(), j2 = chart.Second.Date.Jjulien();
    for (int a = 0; a <= kLastCusp; ++a)
      for (int b = 0; b <= kLastCusp; ++b) {
        if (!Shown(b)) continue;
        orbs.FindAspectsBetweenCharts(a, b, j1, j2, chart.Chart, chart.Second);
        for (int i = 0; i < orbs.FoundCount; ++i)
          grid.Found.push_back({uint8_t(a), uint8_t(b), orbs.Found[size_t(i)].Type,
                                int32_t(std::trunc(orbs.Found[size_t(i)].Strength)), 1});
      }
    return;
  }
  TPointTable table;
  if (!chart.BuildPointTable(table)) return;
  const auto* raw = reinterpret_cast<const double(*)[8]>(table.data());
  for (int a = 0; a <= kLastCusp; ++a)
    for (int b = 0; b <= kLastCusp; ++b) {
      if (!qualifies(a, b)) continue;
      orbs.FindPairAspects(a, b, raw, 0);
      for (int i = 0; i < orbs.FoundCount; ++i)
        grid.Found.push_back({uint8_t(a), uint8_t(b), orbs.Found[size_t(i)].Type,
                              int32_t(std::trunc(orbs.Found[size_t(i)].Strength)), 0});
    }
}

std::vector<TTabAspectEntry> TabAspectsCellEntries(const TTabAspectsGrid& grid, int a, int b) {
  std::vector<TTabAspectEntry> cell;
  std::vector<int> bases;
  for (const TTabAspectEntry& e : grid.Found) {
    if (!((e.Point1 == a && e.Point2 == b) || (e.Point1 == b && e.Point2 == a))) continue;
    const int base = e.AspectType == TabNoAspect ? TabNoAspect : AspectBaseType(e.AspectType);
    if (std::find(bases.begin(), bases.end(), base) != bases.end()) continue;
    bases.push_back(base);
    cell.push_back(e);
  }
  return cell;
}

double TabDistance(double lonA, double lonB, bool shorter) {
  double d = std::fabs(lonA - lonB);
  if (shorter && d > 180) d = 360 - d;
  return d;
}

QString TabAspectsHintText(TAstroEvent& chart, const TTabAspectsGrid& grid, const TTabAspectEntry& e) {
  QString aspect;
  AspectKey(e.AspectType, aspect);
  aspect = aspect.toLower();
  const double lon1 = LongitudeIn(chart, false, e.Point1);
  if (grid.Mode == TabModeInterAspects) {
    const double lon2 = LongitudeIn(chart, true, e.Point2);
    QString text = FormatResTextNum(2801, PlanetName(e.Point1), grid.ChartName1, ZodiacPositionStr(lon1), aspect,
                                    PlanetName(e.Point2), grid.ChartName2, ZodiacPositionStr(lon2), e.Percent) +
                   QStringLiteral("%");
    text = ApplyFrenchElision(grid.ChartName1, text);
    return ApplyFrenchElision(grid.ChartName2, text);
  }
  const double lon2 = LongitudeIn(chart, false, e.Point2);
  return FormatResTextNum(2800, PlanetName(e.Point2), ZodiacPositionStr(lon2), aspect, PlanetName(e.Point1),
                          ZodiacPositionStr(lon1), e.Percent) +
         QStringLiteral("%");
}

namespace {

QString AspectCell(TAstroEvent& chart, const TTabAspectsGrid& grid, const std::vector<TTabAspectEntry>& cell) {
  QString html;
  const QString height = cell.size() < 2 ? QStringLiteral("height:100%; ") : QStringLiteral("height: 50%; ");
  for (const TTabAspectEntry& e : cell) {
    const QString link = QStringLiteral("ChangeUrl:%1_%2_%3_%4_").arg(e.Point1).arg(e.Point2).arg(e.AspectType).arg(e.Percent);
    const QString hint = HtmlEscape(TabAspectsHintText(chart, grid, e));
    html += Format(QStringLiteral("<table width=\"100%%\" style=\"%s\" cellpadding=\"0\" border=\"0\" cellspacing=\"0\">"),
                   height);
    html += QStringLiteral("<tr style=\"margin: 0; padding: 0\">");
    auto tag = [&](const QString& align, bool breakLine) {
      // The page's script answers the mouse by the cell's data: its aspect's command and hint.
      return Format(QStringLiteral("    <td align=\"%s\" style=\"%s; cursor: hand;\" data-link=\"%s\" data-hint=\"%s\"%s>"),
                    align, height, link, hint, breakLine ? QStringLiteral("\r\n") : QString());
    };
    if (grid.RowCount <= 17) {
      html += tag(QStringLiteral("center"), false) + SmallAspectGlyphHtml(e.AspectType) + QStringLiteral("</td>");
      html += tag(QStringLiteral("left"), false) +
              Format(QStringLiteral("        <span style=\"%s; color: black\">%.2d%%</span>"), FontSizeStyle8(), e.Percent) +
              QStringLiteral("</td>");
    } else {
      html += tag(QStringLiteral("center"), true) + SmallAspectGlyphHtml(e.AspectType) + QStringLiteral("</td>");
    }
    html += QStringLiteral("</tr></table>");
  }
  return html;
}

QString PairCell(TAstroEvent& chart, const TTabAspectsGrid& grid, int a, int b) {
  const std::vector<TTabAspectEntry> cell = TabAspectsCellEntries(grid, a, b);
  if (cell.empty()) return QStringLiteral("&nbsp;");
  if (grid.Mode == TabModeAspects || grid.Mode == TabModeInterAspects) return AspectCell(chart, grid, cell);
  const TTabAspectEntry& e = cell.front();
  if (e.Point1 == e.Point2) return QStringLiteral("&nbsp;");
  const double la = LongitudeIn(chart, false, e.Point1), lb = LongitudeIn(chart, false, e.Point2);
  if (grid.Mode == TabModeMidPoints) {
    const double m = MidPointOf(la, lb);
    const TAngleParts d = SplitLongitude(m, TShownTo::Minute);
    return QStringLiteral("        ") +
           Format(QStringLiteral("<span style=\"white-space: nowrap\">%.2d&deg;&nbsp;"), d.Degrees) +
           SmallSignGlyphHtml(d.Sign) + Format(QStringLiteral("&nbsp;%.2d&#8217;</span>"), d.Minutes);
  }
  const TAngleParts distance = SplitAngle(TabDistance(la, lb, Vars.MinTabDistance), TShownTo::Minute);
  const int degrees = distance.Degrees, minutes = distance.Minutes;
  return HtmlTableOpenTag(QStringLiteral("100%"), QStringLiteral("\"0\""), QString()) +
         QStringLiteral("<tr cellpadding=\"0\" cellspacing=\"0\" align=\"right\">") +
         QStringLiteral("    <td style=\"cursor: default\">") +
         Format(QStringLiteral("<span style=\"font-family: %s; %s; color:black\">"), QStringLiteral("inherit"),
                FontSizeStyle9()) +
         Format(QStringLiteral("%.2d&deg;&nbsp;%.2d&#8217;"), degrees, minutes) + QStringLiteral("</span></td></tr></table>");
}

QString GlyphCell(const QString& width, int point) {
  return QStringLiteral("<td class=\"gridLines\" ") + width + QStringLiteral("align=\"center\">") +
         CachedPointGlyphHtml(point) + QStringLiteral("</td>");
}

QString PairTd(TAstroEvent& chart, const TTabAspectsGrid& grid, const QString& width, int a, int b) {
  return QStringLiteral("<td class=\"gridLines\" ") + width +
         QStringLiteral("style=\"background-image: url(css/img/blanc-trans-max.png)\">") + PairCell(chart, grid, a, b) +
         QStringLiteral("</td>");
}

}  // namespace

QString TabAspectsTableHtml(TAstroEvent& chart, const TTabAspectsGrid& grid) {
  const int rows = std::min<int>(grid.RowCount, int(grid.Points.size()));
  const int columns = std::min<int>(grid.ColumnCount, int(grid.Points.size()));
  const bool square = grid.Mode == TabModeInterAspects;
  const QString width = QStringLiteral("Width=\"%1").arg(100 / (grid.RowCount + 1)) +
                        (square ? QStringLiteral("%\" height=\"24\" ") : QStringLiteral("%\" "));
  auto point = [&grid](int i) { return grid.Points[size_t(i)]; };
  QString html;
  if (square) {
    html += QStringLiteral(
        "<table class=\"aspectsLines\" border=\"1\" width=\"100%\" cellspacing=\"0\" cellpadding=\"0\" "
        "bordercolorlight=\"#AAA\" bordercolordark=\"#aaa\" style=\"border-collapse:collapse;  table-layout: fixed\">");
    html += QStringLiteral("<tr><td>     &nbsp;</td>");
    for (int j = 0; j < rows; ++j) html += GlyphCell(width, point(j));
    html += QStringLiteral("</tr>\r\n");
    for (int i = 0; i < rows; ++i) {
      html += QStringLiteral("<tr>") + GlyphCell(width, point(i));
      for (int k = 0; k < columns; ++k) html += PairTd(chart, grid, width, point(i), point(k));
      html += QStringLiteral("</tr>\r\n");
    }
    html += QStringLiteral("</table>");
    html += HtmlParagraph(grid.ChartLine1 + QStringLiteral("<br />") + grid.ChartLine2);
    return html;
  }
  if (grid.Mode == TabModeAspects)
    html += QStringLiteral(
        "<table border=\"0\" width=\"100%\" cellspacing=\"0\" cellpadding=\"0\"  class=\"aspectsLines\" >");
  else
    html += QString(grid.Mode == TabModeDistances ? QStringLiteral("<br style=\"font:3pt; line-height:5pt\">") : QString()) +
            QStringLiteral("<table border=\"1\" width=\"100%\" cellspacing=\"0\" cellpadding=\"0\" class=\"aspectsLines\" "
                           "bordercolor=\"#06C\" style=\"border-collapse: collapse\">");
  html += QStringLiteral("<tr>");
  for (int j = 0; j < rows; ++j) html += GlyphCell(width, point(j));
  html += QStringLiteral("</tr>\r\n");
  for (int i = 0; i < rows; ++i) {
    html += QStringLiteral("<tr>");
    const bool lastRow = i == rows - 1;
    const int spanEnd = std::min(7, i - 1);
    for (int k = 0; k < columns; ++k) {
      if (k == i) {
        html += GlyphCell(width, point(i));
      } else if (k > i) {
        html += PairTd(chart, grid, width, point(i), point(k));
      } else if (lastRow && k >= 1 && k <= spanEnd) {
        // The chart's line spans the empty cells of the last row.
        if (k == 1)
          html += QStringLiteral("<td colspan=\"%1\" align=\"left\" style=\"border: none\">").arg(spanEnd) +
                  QStringLiteral("<p style=\"font-size: 5mm; text-align: left; font-style: bold; color: #36C\">") +
                  grid.GridTitle + QStringLiteral("</p></td>");
      } else {
        html += QStringLiteral("<td style=\"border: none\">&nbsp;</td>");
      }
    }
    html += QStringLiteral("</tr>\r\n");
  }
  html += QStringLiteral("</table>");
  return html;
}

QString TabAspectsGridHtml(TAstroEvent& chart, int mode) {
  TTabAspectsGrid grid;
  grid.Mode = std::clamp(mode, 0, 3);
  grid.ShowCusps = Vars.UseHousesInTabAspects;
  grid.ChartName1 = chart.Chart.Names[D_nom];
  grid.ChartName2 = chart.Second.Names[D_nom];
  ComputeTabAspects(chart, grid);
  return TabAspectsTableHtml(chart, grid);
}
