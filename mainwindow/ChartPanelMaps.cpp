#include "mainwindow/ChartPanelMaps.h"

#include "chart/AstroEvent.h"
#include "drawing/DrawGraph.h"
#include "drawing/PlanesPos.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/Language.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/ShownAngles.h"
#include "foundation/Variables.h"
#include "printing/RulerStrips.h"

#include <cmath>

namespace {

const QString kHeader = QStringLiteral("{\"position\" : [\r\n");

// The hemisphere word of a strip value.
QString Hemisphere(double v) {
  return u' ' + GetResTextKey(v >= 0 ? QStringLiteral("nord") : QStringLiteral("sud")) + u' ';
}

// "Force du Soleil", "Force de l'Ascendant"; "Strength of Sun" in the English edition.
QString StrengthHint(int point) {
  if (Language() == LangEnglish) return QStringLiteral("Strength of ") + PlanetName(point);
  const QString of = PlanetPreposition(point);
  const bool elided = of.endsWith(u'\'') || of.endsWith(QChar(0x2019));
  return QStringLiteral("Force ") + of + (elided || of.isEmpty() ? QString() : QStringLiteral(" ")) + PlanetName(point);
}

QString PointSearchName(int point) {
  QString s = FoldLowerForSearch(PlanetName(point));
  s.replace(u' ', u'_');
  return s;
}

}  // namespace

QString MapElementId(const QString& id) {
  QString out;
  for (QChar c : FoldLowerForSearch(QString(id).remove(QStringLiteral("§§§"))).toLower()) {
    if (c == u' ') c = u'_';
    if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-') out += c;
  }
  return out;
}

QString MapEntry(const QString& id, int panel, const QString& link, const QString& hint, const QRect& rect) {
  // Hints and links are the chart's texts: written as JSON strings, so quotes and
  // backslashes in a name cannot break the map.
  QString h = hint;
  h.remove(QStringLiteral("§§§"));
  return QStringLiteral("          {   \"id\"     : %1,\r\n").arg(JsStringLiteral(MapElementId(id) + u'_' + QString::number(panel))) +
         QStringLiteral("              \"link\"   : %1,\r\n").arg(JsStringLiteral(UrlEncodeLatin1(link))) +
         QStringLiteral("              \"hint\"   : %1,\r\n").arg(JsStringLiteral(h)) +
         QStringLiteral("              \"left\"   : %1,\r\n").arg(rect.left()) +
         QStringLiteral("              \"top\"    : %1,\r\n").arg(rect.top()) +
         QStringLiteral("              \"width\"  : %1,\r\n").arg(rect.width()) +
         QStringLiteral("              \"height\" : %1\r\n").arg(rect.height()) + QStringLiteral("          },\r\n\r\n");
}

QString MapJson(const QString& entries) {
  QString text = (kHeader + entries).trimmed();
  if (text.endsWith(u',')) text.chop(1);
  return text + QStringLiteral("]}");
}

TWheelMaps BuildWheelMaps(const TListPlanesPos& spots, int panel, bool transit) {
  TWheelMaps maps;
  maps.styles = transit ? QString() : QStringLiteral("<style type=\"text/css\">\r\n");
  maps.divs = transit ? QString() : QStringLiteral("\r\n");
  QString entries;
  for (int i = 0; i < spots.Count && i < int(spots.Items.size()); ++i) {
    const TinfosPositions& p = spots.Items[size_t(i)];
    const QString id = MapElementId(p.Id);
    if (id.isEmpty()) continue;
    QString hint = p.Hint;
    hint.remove(u'\r');
    hint.remove(u'\n');
    // The same point met twice in one map (a point drawn on two rings) keeps its first spot.
    if (transit && entries.contains(JsStringLiteral(hint))) continue;
    const QString full = id + u'_' + QString::number(panel);
    maps.styles += QStringLiteral("            #%1  {z-index: %2;}\r\n").arg(full).arg(100 + i);
    // The page's script answers the mouse over the spot (js/chartpage.js): no inline handler.
    maps.divs += QStringLiteral("     <div id=\"%1\"  class=\"planet\"  style=\"font-size: 1px;\"></div>\r\n").arg(full);
    entries += MapEntry(id, panel, QStringLiteral(" "), hint, QRect(QPoint(p.Left, p.Top), QPoint(p.Right - 1, p.Bottom - 1)));
    ++maps.count;
  }
  maps.json = MapJson(entries);
  return maps;
}

QString StripMapJson(TAstroEvent& chart, const TStripSpots& spots, int kind, int panel, bool) {
  QString entries;
  for (int p = 0; p <= 43; ++p) {
    const bool hourPoint = kind == 2 && p == 31;
    if (!hourPoint && (p == 31 || !IsActivePoint(p))) continue;
    const TStripSpot& spot = spots[size_t(p)];
    if (spot.Rect.isEmpty()) continue;
    QRect rect = spot.Rect;
    QString hint, id;
    const double v = spot.Value;
    if (kind == 0) {
      const double dec = chart.GetDeclination(p);
      const TAngleParts a = SplitAngle(dec, TShownTo::Second);
      if (chart.Chart.LocalSpace)
        hint = PlanetName(p) + QStringLiteral("  ") + GetResTextNum(2292) +
               QString::asprintf(" %s%.2d° %.2d’ %.2d”", a.Negative ? "-" : "", a.Degrees, a.Minutes, a.Seconds);
      else
        hint = PlanetName(p) + GetResText(QStringLiteral("hdecl")) +
               QStringLiteral(" %1° %2 %3’ %4”")
                   .arg(a.Degrees, 2, 10, QChar(u'0'))
                   .arg(Hemisphere(a.Negative ? -1.0 : 1.0))
                   .arg(a.Minutes, 2, 10, QChar(u'0'))
                   .arg(a.Seconds, 2, 10, QChar(u'0'));
      id = QStringLiteral("decl_") + PointSearchName(p);
    } else if (kind == 1) {
      const TAngleParts a = SplitAngle(chart.Chart.Points[size_t(p)].Latitude, TShownTo::Second);
      hint = PlanetName(p) + GetResText(QStringLiteral("hlat")) +
             QStringLiteral("%1° %2 %3’ %4”")
                 .arg(a.Degrees, 2, 10, QChar(u'0'))
                 .arg(Hemisphere(a.Negative ? -1.0 : 1.0))
                 .arg(a.Minutes, 2, 10, QChar(u'0'))
                 .arg(a.Seconds, 2, 10, QChar(u'0'));
      id = QStringLiteral("lat_") + PointSearchName(p);
    } else if (hourPoint) {
      hint = GetResText(QStringLiteral("hprect"));
      id = QStringLiteral("r30_hp");
      rect.translate(-ScaleToScreen(8, false), 0);
    } else {
      const TAngleParts a = SplitLongitude(chart.GetLongitude(p), TShownTo::Second);
      hint = PlanetName(p) + GetResText(QStringLiteral("hlong")) +
             QStringLiteral("%1° %2 %3’ %4”")
                 .arg(a.Degrees, 2, 10, QChar(u'0'))
                 .arg(ZodiacSignName(a.Sign))
                 .arg(a.Minutes, 2, 10, QChar(u'0'))
                 .arg(a.Seconds, 2, 10, QChar(u'0'));
      id = QStringLiteral("r30_") + PointSearchName(p);
    }
    (void)v;
    entries += MapEntry(id, panel, QStringLiteral(" "), hint, rect);
  }
  return MapJson(entries);
}

TGraphMaps BuildGraphMaps(TAstroEvent& chart, int panel, double scaleFactor, bool current) {
  TGraphMaps maps;
  Tgraph graph;
  graph.ResetScale();
  graph.SetScale(float(graph.GetScale() * scaleFactor));
  const TStrengthGraphLayout layout = StrengthGraphLayout();
  // Strengths: one box per planet of the chart's ranked list, along the row.
  const int planets = (Vars.DominantesUsed != 0 && Vars.DominantesUsed != 3) ? 10 : ActivePlanetsHigh() + 1;
  QString entries;
  for (int q = 0; q < planets && q < int(chart.Chart.Dominants.size()); ++q) {
    const int p = chart.Chart.Dominants[size_t(q)].Point;
    const int x = layout.start + layout.step * q;
    const QRect rect(QPoint(graph.ToDevice(x), graph.ToDevice(layout.top)),
                     QPoint(graph.ToDevice(x + layout.box) - 1, graph.ToDevice(layout.bottom) - 1));
    // The active panel's rewrite shows the same hint as the full build: its own
    // joined the preposition to the name and spoke French in either edition.
    const QString hint = StrengthHint(p);
    entries += MapEntry(QStringLiteral("Map_Forces") + PointElementId(p, 4), panel,
                        (current ? QStringLiteral("CallInterp_Vaskor=") : QStringLiteral("callInterp_vaskor=")) +
                            QString::number(p),
                        hint, rect);
  }
  maps.strengths = MapJson(entries);
  entries.clear();
  static const char* hints[8] = {"1stDom", "2ndDom", "siDom", "hoDom", "ElDom", "siSun", "siMoon", "phMoon"};
  static const char* links[8] = {"OpenDomPlane1", "OpenDomPlane2", "OpenDomSign", "OpenDomHouse",
                                 "OpenDomElem",   "OpenSignSun",   "OpenSignMoon", "OpenMoonPhase"};
  for (int r = 0; r < 8; ++r) {
    QString key = QLatin1String(hints[r]);
    if (r == 5 && Vars.Opts[0]) key = QStringLiteral("coSun");
    if (r == 6 && Vars.Opts[0]) key = QStringLiteral("coMoon");
    const int x = layout.start + layout.step * r;
    const QRect rect(QPoint(graph.ToDevice(x), graph.ToDevice(layout.dominantsTop)),
                     QPoint(graph.ToDevice(x + layout.box) - 1, graph.ToDevice(layout.dominantsBottom) - 1));
    entries += MapEntry(QStringLiteral("Map_Domi%1").arg(r), panel, QLatin1String(links[r]), GetResText(key), rect);
  }
  maps.dominants = MapJson(entries);
  return maps;
}
