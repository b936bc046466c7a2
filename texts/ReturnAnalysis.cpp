// The return-analysis report of a return chart (written for the relocation analysis, which
// does not link this layer, and installed into it), the return-analysis page (kind 17) and
// the period-analysis page (kind 20) of the information panel.
#include "analysis/AnalyseRs.h"
#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "chart/ChartRulers.h"
#include "chart/ChartStrengths.h"
#include "chart/IndianChart.h"
#include "chart/IndianPeriods.h"
#include "chart/KeyAspects.h"
#include "foundation/Folders.h"
#include "foundation/FormatText.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "texts/ConstructInfos.h"
#include "texts/HtmlFragments.h"
#include "texts/InfoPageKinds.h"
#include "texts/InterpBase.h"
#include "texts/PageFrame.h"
#include "texts/TextServices.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

QString Glyph(int point) { return point >= 0 && point < 31 ? CachedPointGlyphHtml(point) : QString(); }

// The house (1..12) of `longitude` among the boundaries of the chart or of its second record.
int HouseAmong(TAstroEvent& ev, bool second, double longitude) {
  int found = 12;
  for (int h = 1; h <= 12; ++h) {
    double c = second ? ev.GetHouseBoundary2(h) : ev.GetHouseBoundary(h);
    double next = second ? ev.GetHouseBoundary2(h == 12 ? 1 : h + 1) : ev.GetHouseBoundary(h == 12 ? 1 : h + 1);
    double x = longitude;
    if (std::fabs(next - c) > 180) {
      next += 360;
      if (x < 90) x += 360;
    }
    if (c <= x && x < next) found = h;
  }
  return found;
}

QString HouseText(int house) { return HouseMeaningText(house); }

// The report of the return chart held by the analysis (chart record the return, second
// record the natal chart).
void WriteReturnReport(TAnalyseRs& rs, TStringsBuilder& page) {
  TAstroEvent& ev = *rs.Chart;
  page.Clear();
  page.AddLine(HtmlPageHeader(GetResText(QStringLiteral("analy_rs")), QString(), true, QString()));
  page.AddLine(HtmlH3(GetResText(QStringLiteral("analy_rssid"))));
  {
    TSiderealSwitch sidereal(true);
    rs.TriRashiLord = TriRashiLord(ev);
  }
  ev.Work.AspectRefresh = -1;
  ev.ComputeAspects();
  ev.WriteChartData(true, page, false, false);
  page.AddLine(QStringLiteral("<p style=\"font-style: italic\">") + GetResText(QStringLiteral("analy_warn")) +
               QStringLiteral("</p>"));

  std::array<int, 13> houseTally{};
  page.AddLine(QStringLiteral("<table width=\"96%\" border=\"0\" cellspacing=\"4\" cellpadding=\"4\"><tr><td bgcolor=\"#FFFFCC\">"));
  page.AddLine(QStringLiteral("<p style=\"font-size:12pt; font-weight: bold\">") + GetResText(QStringLiteral("analy_asc")) +
               QStringLiteral("</p>"));
  const int returnAscInNatal = HouseAmong(ev, true, ev.GetLongitude(16));
  page.AddLine(QStringLiteral("<p>") + FormatResText(QStringLiteral("analy_an"), HouseName(returnAscInNatal)) +
               QStringLiteral("<br />") + HouseText(returnAscInNatal) + QStringLiteral("</p>"));
  ++houseTally[returnAscInNatal];
  const int natalAscInReturn = HouseAmong(ev, false, ev.GetLongitude2(16));
  if (natalAscInReturn == returnAscInNatal)
    page.AddLine(QStringLiteral("<p>") + GetResText(QStringLiteral("analy_Same_const")) + QStringLiteral("</p>"));
  else
    page.AddLine(QStringLiteral("<p>") + FormatResText(QStringLiteral("analy_ash"), HouseName(natalAscInReturn)) +
                 QStringLiteral(" : <br />") + HouseText(natalAscInReturn) + QStringLiteral("</p>"));
  ++houseTally[natalAscInReturn];
  page.AddLine(QStringLiteral("</td></tr></table>"));

  CollectKeyAspects(ev);
  page.AddLine(QStringLiteral("<br /><table width=\"96%\" border=\"2\" cellpadding=\"4\" cellspacing=\"0\" "
                              "bordercolor=\"#CC0000\" style=\"border-collapse:collapse\"><tr><td><p>") +
               FormatResText(QStringLiteral("analy_MasterIs"), Glyph(rs.TriRashiLord)) +
               QStringLiteral("</p></td></tr></table>"));
  page.AddLine(HtmlH2(GetResText(QStringLiteral("highImportance"))));

  // The valorised points: the lord of the moment, then up to three key-aspected planets or nodes.
  std::vector<int> valorised = {rs.TriRashiLord};
  for (int p : {0, 1, 2, 3, 4, 5, 6, 10, 11})
    if (valorised.size() < 4 && p != rs.TriRashiLord && ev.Chart.PointValuations[p].Mark != 0) valorised.push_back(p);
  for (int p : valorised) {
    if (p < 0 || p >= 31) continue;
    page.AddLine(HtmlH3(FormatResText(QStringLiteral("analy_p"), Glyph(p))));
    page.AddLine(QStringLiteral("<p>") + FormatResText(QStringLiteral("analy_valor"), Glyph(p)) + QStringLiteral(".</p>"));
    for (bool natal : {true, false}) {
      const std::array<TRuledHouse, 13> ruled = HouseDignities(ev, p, natal);
      for (const TRuledHouse& r : ruled) {
        if (r.House < 1 || r.House > 12 || (r.Code != 3 && r.Code != 4)) continue;
        page.AddLine(QStringLiteral("<p><span class=\"gras\">") +
                     Format(GetResText(natal ? QStringLiteral("loc_mnat") : QStringLiteral("loc_mrs")), HouseName(r.House)) +
                     QStringLiteral("</span><br />") + HouseText(r.House) + QStringLiteral("</p>"));
        if (p == rs.TriRashiLord) houseTally[r.House] += 2;
      }
    }
  }

  // Summary: the houses the year insists on, most marked first.
  std::vector<int> houses;
  for (int h = 1; h <= 12; ++h)
    if (houseTally[h] > 0) houses.push_back(h);
  std::stable_sort(houses.begin(), houses.end(), [&](int a, int b) { return houseTally[a] > houseTally[b]; });
  if (houses.size() > 4) houses.resize(4);
  QStringList names;
  for (int h : houses) names << HouseName(h);
  page.AddLine(HtmlH3(GetResText(QStringLiteral("loc_H3"))));
  page.AddLine(QStringLiteral("<p>") + GetResText(QStringLiteral("loc_part1")) + names.join(QStringLiteral(" - ")) +
               GetResText(QStringLiteral("loc_part2")) + QStringLiteral("</p>"));
  page.AddLine(QStringLiteral("</body></html>"));
}

}  // namespace

bool TConstructInfos::BuildReturnAnalysisPage() {
  if (!Chart) return false;
  TAstroEvent& c = *Chart;
  const int keptChart = c.Chart.VariantType, keptSecond = c.Second.VariantType;
  c.Chart.VariantType = 0;
  c.Second.VariantType = 0;
  {
    TAnalyseRs rs(c, false, 3, QString(), false);
    rs.Chart->Second = c.Second;
    WriteReturnReport(rs, Builder);
  }
  c.Chart.VariantType = keptChart;
  c.Second.VariantType = keptSecond;
  return FinishPage();
}

void TConstructInfos::AddAspectLinkRow(int mark, int flag, int b, int type, int a) {
  QString link;
  if (Chart->Chart.VariantType == 0)
    link = Format(QStringLiteral("<a href =\"msg asp_planeid %d %d %.2d-%.2d-%.2d\">"), mark, flag, a + 1, b + 1, type);
  auto underline = [](const QString& s) { return QStringLiteral("<span class=\"underline\">") + s + QStringLiteral("</span>"); };
  QString first = Glyph(a), third = b > 30 ? HouseName(b - 31) : Glyph(b);
  if (mark == 1) first = underline(first);
  if (mark == 2) third = underline(third);
  const QString close = QStringLiteral("</a></td>");
  Builder.AddLine(QStringLiteral("<tr>"));
  Builder.AddLine(QStringLiteral("    <td witdh=\"28\">") + link + first + close);
  Builder.AddLine(QStringLiteral("    <td witdh=\"28\">") + link + AspectGlyphHtml(type) + close);
  Builder.AddLine(QStringLiteral("    <td witdh=\"28\">") + link + third + close);
  Builder.AddLine(QStringLiteral("</tr>"));
}

void TConstructInfos::AddPointAspectsTable(int point) {
  Builder.AddLine(HtmlH3(Format(GetResTextNum(2280), Glyph(point))));
  Builder.AddLine(HtmlTableOpenTag(QStringLiteral("84"), QStringLiteral("\"0\""), QString()));
  for (const TAsp& r : Chart->AspectList())
    if (r.Point1 == point || r.Point2 == point) AddAspectLinkRow(r.PairKind, r.PairQuality, r.Point2, r.AspectType, r.Point1);
  Builder.AddLine(QStringLiteral("</table>"));
  Builder.AddLine(QStringLiteral("<P>"));
}

bool TConstructInfos::BuildPeriodAnalysisPage() {
  if (!Chart || !Chart->Cycles) return false;
  TAstroEvent& c = *Chart;
  Builder.Clear();
  Builder.AddLine(HtmlPageHeader(GetResTextNum(2186), QString(), true, QString()));
  Builder.AddLine(HtmlH3(GetResTextNum(2186)));
  std::array<int, 3> lords = {31, 31, 31};
  c.SwapMainAndSecond();
  c.Cycles->CreateDasaExpert();
  TGenericNakshatraDasaExpert* expert = c.Cycles->Expert();
  if (expert && !expert->Periods().empty())
    for (int level = 0; level < 3; ++level) lords[level] = expert->GetPeriodLordPoint(0, level);
  c.SwapMainAndSecond();
  // The chart keeps the periods of its own birth for the wheel and the other pages.
  c.Cycles->CreateDasaExpert();
  const int l1 = lords[0], l2 = lords[1], l3 = lords[2];

  TSiderealSwitch sidereal(true);
  const int keptType = c.Chart.VariantType;
  c.Chart.VariantType = 0;
  const TEphem derived = c.Chart;
  c.Chart = c.Second;
  Builder.AddLine(HtmlH3(GetResTextNum(2281)) + Glyph(l1) + QStringLiteral(" ") + Glyph(l2) + QStringLiteral(" ") + Glyph(l3));
  auto houseLoop = [&] {
    Builder.AddLine(QStringLiteral("<P>"));
    for (int h = 1; h <= 12; ++h) {
      int r = CuspRuler(c, h);
      QString pattern = GetResTextNum(2282);
      if (r == 31) {
        r = CuspSecondRuler(c, h);
        pattern = GetResTextNum(2283);
      }
      auto line = [&](int lord) { Builder.AddLine(Format(pattern, Glyph(lord), HouseName(h)) + QStringLiteral("<br />")); };
      if (r == l1) line(l1);
      if (r == l2 && l2 != l1) line(l2);
      if (r == l3 && l3 != l2 && l3 != l1) line(l3);
    }
    Builder.AddLine(QStringLiteral("</P>"));
  };
  Builder.AddLine(HtmlH3(GetResTextNum(2112)));
  houseLoop();
  c.Chart = derived;
  Builder.AddLine(QStringLiteral("<p><br /><a href =\"MSG RedrawAllAspect\">") + GetResTextNum(2149) +
                  QStringLiteral("</a></p><br />"));
  Builder.AddLine(HtmlH3(GetResTextNum(2284)));
  houseLoop();
  c.Work.AspectRefresh = -1;
  c.ComputeAspects();
  // The rows link to their aspect only when the chart is shown as itself.
  c.Chart.VariantType = keptType;
  AddPointAspectsTable(l1);
  if (l2 != l1) AddPointAspectsTable(l2);
  if (l3 != l1 && l3 != l2) AddPointAspectsTable(l3);
  c.Work.AspectRefresh = -1;
  return FinishPage();
}

void InstallReturnAnalysis() {
  TRsReportWriters writers;
  writers.WriteReport = [](TAnalyseRs& rs, TStringsBuilder& page) { WriteReturnReport(rs, page); };
  InstallRsReportWriters(writers);
  RegisterInfoPageBuilder({17}, [](TConstructInfos& infos, int, int) { return infos.BuildReturnAnalysisPage(); });
  RegisterInfoPageBuilder({20}, [](TConstructInfos& infos, int, int) { return infos.BuildPeriodAnalysisPage(); });
}
