// The return-analysis report of a return chart (written for the relocation analysis, which
// does not link this layer, and installed into it), the return-analysis page (kind 17) and
// the period-analysis page (kind 20) of the information panel.
#include "texts/ReturnAnalysis.h"

#include "analysis/AnalyseRs.h"
#include "analysis/AspectTexts.h"
#include "analysis/RsScoring.h"
#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "chart/ChartRulers.h"
#include "chart/ChartStrengths.h"
#include "chart/IndianChart.h"
#include "chart/IndianPeriods.h"
#include "chart/KeyAspects.h"
#include "chart/Nakshatras.h"
#include "chart/Shadbala.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/Folders.h"
#include "foundation/GlobalSettings.h"
#include "foundation/JulianDate.h"
#include "foundation/Language.h"
#include "foundation/StringsBuilder.h"
#include "foundation/FormatText.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "texts/ConstructInfos.h"
#include "texts/DivisionalPlanetStates.h"
#include "texts/HtmlFragments.h"
#include "texts/InfoPageKinds.h"
#include "texts/InterpBase.h"
#include "texts/PageFrame.h"
#include "texts/TextServices.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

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

bool Marked(TAstroEvent& ev, int p) { return p >= 0 && p < 31 && ev.Chart.PointValuations[size_t(p)].Mark != 0; }

// The indexes of the highest positive counts, most first (the lower index first on a tie).
template <size_t N>
std::vector<int> TopTally(const std::array<int, N>& tally, size_t count, int above = 0) {
  std::vector<int> order;
  for (size_t i = 0; i < N; ++i)
    if (tally[i] > above) order.push_back(int(i));
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return tally[size_t(a)] > tally[size_t(b)]; });
  if (order.size() > count) order.resize(count);
  return order;
}

// The planets' states in the chart itself and its divisional charts 1..16, read in the
// natal chart and in the return.
struct TDivisionStates {
  std::array<TDcPlanetStates, 17> Natal, Return;
};
std::unique_ptr<TDivisionStates> ComputeDivisionStates(TAstroEvent& ev) {
  auto states = std::make_unique<TDivisionStates>();
  TDivisionStates& r = *states;
  std::array<double, 23> strengths{};
  {
    TCalcShad_Balas shad(ev, !IsMercuryAfflicted(ev));
    for (int p = 0; p < 23; ++p) strengths[size_t(p)] = shad.Dig[p];
  }
  for (int d = 0; d <= 16; ++d) {
    ComputeDcPlanetStates(ev, d, r.Natal[size_t(d)], strengths, false, true);
    ComputeDcPlanetStates(ev, d, r.Return[size_t(d)], strengths, false, false);
  }
  return states;
}

// How a point fares in one division: a strength (exalted, own sign, mulatrikona, combust,
// or an angular or hidden house), its fall, and the house it brings forward for good or ill.
struct TDivisionMarks {
  bool Strong = false, Fall = false;
  int Good = 0, Bad = 0;
};
TDivisionMarks MarksOf(const TDcPlanetStates& st, int p, int g) {
  TDivisionMarks m;
  const TDcCondition& c = st.Conditions[size_t(p)];
  const TDcCondition2& c2 = st.Conditions2[size_t(p)];
  const int house = st.Houses[size_t(p)];
  const bool keyHouse = house == 1 || house == 4 || house == 6 || house == 7 || house == 8 || house == 10 || house == 12;
  if (c.Exalted || c.Mulatrikona || c.OwnSign || c2.Fall || c2.Combust || keyHouse) {
    m.Strong = true;
    m.Good = house;
    if (c2.Fall || (g == 0 && c2.Combust)) {
      m.Bad = house;
      if (c2.Fall) m.Fall = true;
    }
    if (house == 6 || house == 8 || house == 12) m.Bad = house;
    if (house == 1 || house == 5 || house == 9) m.Good = house;
  }
  return m;
}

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

  // The nakshatra rulers of the planets, the nodes and the Ascendant, return then natal,
  // that carry a key aspect.
  rs.NakshatraTally.fill(0);
  for (int i : {0, 1, 2, 3, 4, 5, 6, 10, 11, 16})
    for (double x : {ev.GetLongitude(i), ev.GetLongitude2(i)}) {
      const int ruler = NakshatraRulerOfLongitude(x);
      if (ruler >= 0 && ruler < 15 && Marked(ev, ruler)) rs.NakshatraTally[size_t(ruler)] += i == rs.TriRashiLord ? 2 : 1;
    }
  const qsizetype summaryAt = page.GetText().size();

  // The valorised points: the lord of the moment, then up to three key-aspected planets or
  // nodes in the Indian order.
  std::vector<int>& valorised = rs.Valorised;
  valorised = {rs.TriRashiLord};
  for (int position = 0; position < 16; ++position) {
    const int p = IndianOrderPoint(position);
    if (valorised.size() < 4 && (p <= 6 || p == 10 || p == 11) && p != rs.TriRashiLord && Marked(ev, p))
      valorised.push_back(p);
  }

  // A planet joined to the Sun, a node or the adverse planet is afflicted for the year.
  const int adverse = AdversePlanet(ev);
  for (const TAsp& a : ev.AspectList())
    if ((a.AspectType == 0 || a.AspectType == 1) && (a.Point1 == 0 || a.Point1 == 10 || a.Point1 == 11 || a.Point1 == adverse) &&
        (a.Point2 <= 6 || a.Point2 == 10 || a.Point2 == 11) && a.Strength > 30)
      ev.Chart.States[a.Point2].Nature = MMP;

  const std::unique_ptr<TDivisionStates> statesOwned = ComputeDivisionStates(ev);
  const TDivisionStates& states = *statesOwned;
  rs.DivisionTally.fill(0);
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
    // The Ascendant in the same sign as in the chart itself, in each division.
    for (const auto* set : {&states.Natal, &states.Return})
      for (int g = 1; g <= 16; ++g)
        if (g != 10 && (*set)[size_t(g)].SameSignAsRasi[16]) rs.DivisionTally[size_t(g)] += 3;
    page.AddLine(QStringLiteral("<p style=\"font:8pt\">"));
    for (bool natal : {false, true}) {
      page.AddLine(QStringLiteral("<p style=\"font-weight:bold\">") +
                   GetResText(natal ? QStringLiteral("analy_posnat") : QStringLiteral("analy_posrs")) + QStringLiteral("</p>"));
      const auto& set = natal ? states.Natal : states.Return;
      QStringList good, bad;
      for (int g = 0; g <= 16; ++g) {
        if (g == 10) continue;
        const TDcPlanetStates& st = set[size_t(g)];
        const TDivisionMarks m = MarksOf(st, p, g);
        if (g > 0 && st.SameSignAsRasi[size_t(p)]) rs.DivisionTally[size_t(g)] += 3;
        if (m.Strong) rs.DivisionTally[size_t(g)] += p == rs.TriRashiLord ? 7 : 3;
        if (m.Fall) rs.DivisionTally[size_t(g)] += p == rs.TriRashiLord ? 7 : 3;
        auto cell = [&](const char* colour, int house) {
          return QStringLiteral("<span title=\"") + HtmlEscape(DivChartName(g)) + QStringLiteral("\" style=\"color:") +
                 QLatin1String(colour) + QStringLiteral("\">") + DivChartAbbrev(g) + QStringLiteral("&#8211;") +
                 HouseName(house) + QStringLiteral("</span>");
        };
        if (m.Good) good << cell("#03c", m.Good);
        if (m.Bad) bad << cell("#c30", m.Bad);
      }
      const QStringList line = good + bad;
      if (!line.isEmpty()) page.AddLine(QStringLiteral("<p>") + line.join(QStringLiteral(", ")) + QStringLiteral("</p>"));
    }
    page.AddLine(QStringLiteral("</p><p><span style=\"color:#03c\">&#9632;</span>&nbsp;&#8211; ") +
                 GetResText(QStringLiteral("analy_good")) + QStringLiteral("<br/> <span style=\"color:#c30\">&#9632;</span>&nbsp;&#8211; ") +
                 GetResText(QStringLiteral("analy_bad")) + QStringLiteral("</p>"));
    // Aspects to the angles and cusps: each counts for its house.
    QStringList angles;
    for (const TAsp& a : ev.AspectList()) {
      if (a.Point1 != p || !(a.Point2 == 16 || (a.Point2 >= 33 && a.Point2 <= 43))) continue;
      const int house = a.Point2 == 16 ? 1 : a.Point2 - 31;
      if (house >= 1 && house <= 12) ++houseTally[house];
      const QString g = a.Point2 == 16 ? Glyph(16) : HouseName(house);
      const QString shown = a.AspectType == 1 ? QStringLiteral("<span style=\"font-weight: bold\">") + g + QStringLiteral("</span>") : g;
      if (!angles.contains(shown)) angles << shown;
    }
    // The reactions between this point and the lord of the moment.
    page.AddLine(QStringLiteral("<p>"));
    for (const TAsp& a : ev.AspectList()) {
      if (a.AspectType != 0 && a.AspectType != 1) continue;
      const bool pair = (a.Point1 == p && a.Point2 == rs.TriRashiLord) || (a.Point2 == p && a.Point1 == rs.TriRashiLord);
      auto planetOrNode = [](int x) { return x <= 6 || x == 10 || x == 11; };
      if (!pair || p == rs.TriRashiLord || !planetOrNode(a.Point1) || !planetOrNode(a.Point2) || a.Strength <= 40) continue;
      const QString reaction = FormatResText(QStringLiteral("analy_react"), Glyph(rs.TriRashiLord), Glyph(p));
      if (!page.GetText().contains(reaction)) page.AddLine(reaction);
    }
    page.AddLine(QStringLiteral("</p>"));
    if (angles.size() > 1)
      page.AddLine(QStringLiteral("<p>") + FormatResText(QStringLiteral("analy_asp"), Glyph(p), angles.join(QStringLiteral(", "))) + QStringLiteral("</p>"));
    else if (angles.size() == 1)
      page.AddLine(QStringLiteral("<p>") + FormatResText(QStringLiteral("analy_aspcus"), Glyph(p), angles.first()) + QStringLiteral("</p>"));
    page.AddLine(QStringLiteral("<p>&nbsp;</p>"));
  }
  std::copy(houseTally.begin(), houseTally.end(), rs.HouseTally.begin());

  // Summary: the houses the year insists on, most marked first.
  std::vector<int> houses;
  for (int h = 1; h <= 12; ++h)
    if (houseTally[h] > 0) houses.push_back(h);
  std::stable_sort(houses.begin(), houses.end(), [&](int a, int b) { return houseTally[a] > houseTally[b]; });
  if (houses.size() > 4) houses.resize(4);
  QStringList names;
  for (int h : houses) names << HouseName(h);
  QString summary = HtmlH3(GetResText(QStringLiteral("loc_H3"))) + QStringLiteral("\r\n<p>") +
                    GetResText(QStringLiteral("loc_part1")) + names.join(QStringLiteral(" - ")) +
                    GetResText(QStringLiteral("loc_part2")) + QStringLiteral("</p>\r\n");
  // The nakshatra rulers the year insists on.
  QStringList rulers;
  for (int r : TopTally(rs.NakshatraTally, 4)) rulers << Glyph(r);
  if (!rulers.isEmpty())
    summary += HtmlH3(GetResText(QStringLiteral("p27nashatras"))) + QStringLiteral("\r\n<p align=\"center\">") +
               GetResText(QStringLiteral("loc_part3")) + QStringLiteral("<br />") + rulers.join(QStringLiteral(" - ")) +
               QStringLiteral("<br/>") + GetResText(QStringLiteral("loc_part4")) + QStringLiteral("</p>\r\n");
  page.InsertAt(int(summaryAt) + 1, summary);
  page.AddLine(QStringLiteral("</body></html>"));
}

// ---- The interpretation of the return, written after its report ----

// Texts of the return's interpretation, read from rows of `Interpretations` in the
// subject's variant, each written once to the page.
class TRsInterpretation {
public:
  TRsInterpretation(TAnalyseRs& rs) : rs(rs), ev(*rs.Chart), page(120000) {
    field = SubjectTextField(ev.Chart);
  }

  // The row's text with the subject's first name in place of "%s" (empty when none).
  QString Row(const QString& source, const QString& i1, const QString& i2 = QString(), const QString& i3 = QString()) {
    return QueryInterpretationText(source, i1, i2, i3, -1, field, rs.FirstName, false).trimmed();
  }
  // The row of rs_2003 formatted with its arguments (empty when it does not fit them).
  template <typename... A>
  QString FormatRow(const QString& i1, A... args) {
    const QString pattern = QueryInterpretationText(QStringLiteral("rs_2003"), i1, QString(), QString(), -1, field,
                                                    QString(), false).trimmed();
    if (pattern.isEmpty()) return QString();
    try {
      return Format(pattern, args...);
    } catch (...) {
      return QString();
    }
  }
  // Appends a text that is not on the page yet (nothing for an empty one).
  void Put(const QString& text, const QString& before = QString(), const QString& after = QString()) {
    if (text.isEmpty() || page.GetText().contains(text)) return;
    page.AddLine(before + text + after);
  }
  void Paragraph(const QString& text) { Put(text, QStringLiteral("<p>"), QStringLiteral("</p>")); }
  void ListItem(const QString& text, const QString& mark = QString()) {
    Put(text, QStringLiteral("<li style=\"border-bottom:none\">"), (mark.isEmpty() ? QString() : QStringLiteral(" ") + mark) + QStringLiteral("</li>"));
  }

  // Positive, negative, or the house of trouble of a planet's nature in the return.
  QString NatureText(int p) {
    const TTypePlane n = ev.Second.States[size_t(p)].Nature;
    const int house = SignHouseOf(ev, p);
    const bool trouble = house == 6 || house == 8 || house == 12;
    if (n == Benefique || n == MP) return trouble ? QStringLiteral("+Negatif") : QStringLiteral("Positif");
    if (n == Neutre) return trouble ? QStringLiteral("Negatif") : QStringLiteral("Neutre");
    return QStringLiteral("Negatif");
  }

  void NatureRows(int p) {
    const QString key = InterpPlanetKey(p);
    const TTypePlane natal = ev.Second.States[size_t(p)].Nature;
    Paragraph(Row(QStringLiteral("rs_2003"), key, QString(),
                  natal == Malefique || natal == MMP ? QStringLiteral("Négatif") : QStringLiteral("Positif")));
    const QString n = NatureText(p);
    const QString text = n == QLatin1String("+Negatif")
                             ? Row(QStringLiteral("rs_2003"), key, QStringLiteral("Dusthanas"), QStringLiteral("Negatif"))
                             : Row(QStringLiteral("rs_2003"), key, QString(), n);
    if (!text.isEmpty() && !page.GetText().contains(text)) page.AddLine(QStringLiteral("<p>") + PointGifHtml(p) + text + QStringLiteral("</p>"));
  }

  // What the houses the planet rules in the birth chart bring to the year.
  void ConcreteRows(int p) {
    QString collected;
    for (const TRuledHouse& r : HouseDignities(ev, p, true)) {
      if (r.House < 1 || r.House > 12 || (r.Code != 3 && r.Code != 4)) continue;
      if (collected.isEmpty()) collected = Row(QStringLiteral("rs_2003"), QStringLiteral("Comm_concre")) + QStringLiteral(" ");
      QString t = Row(QStringLiteral("rs_2003"), HouseRomanNumeral(r.House), QStringLiteral("Descriptif")).trimmed();
      if (t.isEmpty()) continue;
      if (!t.endsWith(u'.')) t += u'.';
      if (!collected.contains(t)) collected += QStringLiteral("<p>") + t + QStringLiteral(" </p>");
    }
    collected = collected.trimmed();
    if (collected.endsWith(u',')) collected.back() = u'.';
    if (!collected.isEmpty()) page.AddLine(QStringLiteral("<p>") + collected + QStringLiteral("</p>"));
  }

  // The planet in the divisional charts: one verdict a division, the return's ("**") when
  // the return gives one, else the birth chart's ("*"); every line says which chart it is from.
  void DivisionalInfluence(int p) {
    // English typography puts no space before the colon.
    page.AddLine(HtmlH3(Language() == 1 ? Format(QStringLiteral("Influence of %s: "), PlanetName(p))
                                        : Format(QStringLiteral("Influence %s %s : "), PlanetPreposition(p), PlanetName(p))));
    page.AddLine(QStringLiteral("<ul>"));
    bool marked = false;
    for (int i = 2; i <= 16; ++i) {
      if (i == 5 || i == 10) continue;
      const QString abbrev = DivChartAbbrev(i);
      for (bool natal : {false, true}) {
        const TDcPlanetStates& st = (natal ? states->Natal : states->Return)[size_t(i)];
        const TDivisionMarks m = MarksOf(st, p, i);
        const int house = st.Houses[size_t(p)];
        const bool trouble = house == 6 || house == 8 || house == 12;
        const TDcCondition& c = st.Conditions[size_t(p)];
        const bool strength = c.Exalted || c.Mulatrikona || c.OwnSign;
        if (!m.Strong) continue;
        QString line;
        if (strength && trouble)
          line = Row(QStringLiteral("rs_2003"), abbrev, QStringLiteral("Mitige"));
        else if (strength)
          line = Row(QStringLiteral("rs_2003"), abbrev, QStringLiteral("Rs+"), abbrev);
        else if (m.Fall && !trouble)
          line = Row(QStringLiteral("rs_2003"), abbrev, QStringLiteral("Rs+-"), abbrev);
        else if (trouble)
          line = Row(QStringLiteral("rs_2003"), abbrev, QStringLiteral("Rs-"), abbrev);
        if (line.isEmpty()) continue;
        ListItem(line, natal ? QStringLiteral("*") : QStringLiteral("**"));
        marked = true;
        break;
      }
    }
    page.AddLine(QStringLiteral("</ul>"));
    // The marks say which chart a line comes from; the reader is told so under the first
    // list that carries one.
    if (marked && !marksExplained) {
      page.AddLine(QStringLiteral("<p>") + HtmlEscape(GetResText(QStringLiteral("rs_marks"))) + QStringLiteral("</p>"));
      marksExplained = true;
    }
  }
  bool marksExplained = false;

  // The return's aspects of the points of `set` (of the valorised points when empty).
  void AspectTexts(const std::vector<int>& set, int second, const QString& heading) {
    const QString notDefined = GetResText(QStringLiteral("notdef"));
    for (int v : rs.Valorised) {
      if (v != rs.TriRashiLord && v != second && std::find(set.begin(), set.end(), v) == set.end()) continue;
      if (!heading.isEmpty() && !page.GetText().contains(heading)) page.AddLine(heading);
      page.AddLine(QStringLiteral("<p>"));
      for (const TAsp& a : ev.AspectList()) {
        auto inSet = [&](int x) { return std::find(set.begin(), set.end(), x) != set.end(); };
        auto plain = [](int x) { return x >= 0 && x <= 17 && x != 15; };
        const bool used = set.empty() ? ((a.Point1 == v || a.Point2 == v) && a.Strength >= 50 && plain(a.Point1) && plain(a.Point2))
                                      : (inSet(a.Point1) || inSet(a.Point2));
        if (!used) continue;
        const int first = a.Point2, other = a.Point1;
        if (other == 16 && a.PairKind == 2) continue;
        const QString sign = IsAspectHarmonious(ev, first, other) ? QStringLiteral("+") : QStringLiteral("-");
        QString t = Row(QStringLiteral("Aspects"), InterpPlanetKey(first), QStringLiteral("Rs") + sign, InterpPlanetKey(other));
        // The texts of a pair are stored once, in one order of its points.
        if (t.isEmpty())
          t = Row(QStringLiteral("Aspects"), InterpPlanetKey(other), QStringLiteral("Rs") + sign, InterpPlanetKey(first));
        if (t.isEmpty() || (!notDefined.isEmpty() && t.contains(notDefined))) continue;
        Paragraph(t);
      }
      page.AddLine(QStringLiteral("</p>"));
    }
  }

  int SecondPlanet() {
    int o = 31, best = -1;
    for (int p = 0; p <= 15; ++p) {
      if (p == rs.TriRashiLord || (p >= 7 && p <= 9) || (p >= 12 && p <= 14) || !Marked(ev, p)) continue;
      const int strength = ev.Chart.PointValuations[size_t(p)].Strength;
      if (strength > best) {
        best = strength;
        o = p;
      }
    }
    if (o == 31 || o == rs.TriRashiLord) o = HouseMaster(ev, 1);
    if (o == rs.TriRashiLord && o != 1) o = 0;
    if (o == rs.TriRashiLord) o = 31;
    return o;
  }

  void Write(QString& title, QString& fileName) {
    rs.SubjectMale = ev.Chart.Sex == 0;
    rs.SubstituteName = true;
    CollectKeyAspects(ev);
    statesOwned = ComputeDivisionStates(ev);
    states = statesOwned.get();
    rs.FirstName = FirstNameOf(ev.Chart.Names[D_nom]);
    page.AddLine(HtmlPageHeader(GetResText(QStringLiteral("analy_rs")), QString(), true, QString()));
    page.AddLine(HtmlH1(ChartKindName(ev.Chart.Kind)));
    title = FormatRow(QStringLiteral("Comm_intro"), HtmlEscape(rs.FirstName));
    const bool solar = IsSolarReturn(ev);
    const double jd = ev.Chart.Date.TrueJulDay;
    if (solar)
      Paragraph(FormatRow(QStringLiteral("Commduree_a"), int(ev.Chart.EventsYear ? ev.Chart.EventsYear : ev.Chart.Date.Year()),
                          FormatJulDayText(0, jd + 365.25)));
    else
      Paragraph(FormatRow(QStringLiteral("Comm_duree_"), MonthNameWithDe(ev.Chart.Date.Month()), FormatJulDayText(0, jd)));
    page.AddLine(ChartIdentityHtml(ev));
    page.AddLine(QStringLiteral("<p>&nbsp;</p>\r\n<p>") + DocumentInfoLine() + QStringLiteral("</p>"));
    if (!rs.ImageFile.isEmpty()) page.AddLine(CenteredImageHtml(rs.ImageFile));

    page.AddLine(HtmlH3(QStringLiteral("Introduction")));
    Paragraph(Row(QStringLiteral("rs_2003"), QStringLiteral("Intro")));
    page.AddLine(HtmlH3(GetResText(solar ? QStringLiteral("focusy") : QStringLiteral("focusm"))));
    Paragraph(Row(QStringLiteral("rs_2003"), QStringLiteral("Focalisatio")));

    // The divisional charts the year insists on.
    const QString t = GetResText(solar ? QStringLiteral("thye") : QStringLiteral("themo"));
    page.AddLine(QStringLiteral("<ul>"));
    std::array<int, 17> divisions = rs.DivisionTally;
    divisions[0] = 0;
    for (int d : TopTally(divisions, 4)) {
      QString line = Row(QStringLiteral("rs_2003"), DivChartAbbrev(d), QStringLiteral("Focal"));
      line.replace(QStringLiteral("%t%"), t, Qt::CaseInsensitive);
      ListItem(line);
    }
    page.AddLine(QStringLiteral("</ul>"));

    // The houses it brings forward.
    Paragraph(Row(QStringLiteral("rs_2003"), QStringLiteral("Comm_influe")));
    page.AddLine(QStringLiteral("<ul>"));
    for (int h : TopTally(rs.HouseTally, 4, 2)) {
      const QString roman = HouseRomanNumeral(h);
      ListItem(Row(QStringLiteral("dashas"), roman, roman, roman));
    }
    page.AddLine(QStringLiteral("</ul><p>&nbsp;</p>"));

    // The lord of the year.
    const int lord = rs.TriRashiLord;
    if (lord >= 0 && lord < 31) {
      page.AddLine(HtmlH3(FormatResText(QStringLiteral("ruleris"), t.toLower(), PlanetName(lord))));
      NatureRows(lord);
      ConcreteRows(lord);
      DivisionalInfluence(lord);
      AspectTexts({lord}, 31, QString());
    }
    const int o = SecondPlanet();
    if (o >= 0 && o < 31) {
      page.AddLine(HtmlH3(FormatResText(QStringLiteral("loc_important"), PlanetName(o))));
      Paragraph(Row(QStringLiteral("rs_2003"), QStringLiteral("Comm_demeur")));
      NatureRows(o);
      ConcreteRows(o);
      DivisionalInfluence(o);
      AspectTexts({o}, o, QString());
    }
    // The other points the year marks.
    std::vector<int> others;
    for (int p = 0; p <= 17; ++p)
      if (IsPointActive(p) && Marked(ev, p) && ev.Chart.PointValuations[size_t(p)].Strength > 20 && p != o && p != lord)
        others.push_back(p);
    if (!others.empty()) AspectTexts(others, o, HtmlH3(GetResText(QStringLiteral("loc_influ"))));

    const QString gender = rs.SubjectMale ? QStringLiteral("rs_m_") : QStringLiteral("rs_f_");
    page.AddLine(QStringLiteral("<blockquote><p>") + FormatResText(gender + QStringLiteral("+"), HtmlEscape(rs.FirstName)) +
                 QStringLiteral("<br />\r\n            ") + FormatResText(gender + QStringLiteral("-"), HtmlEscape(rs.FirstName)) +
                 QStringLiteral("</p></blockquote>"));
    page.AddLine(QStringLiteral("</body></html>"));
    fileName = LangResPath(QStringLiteral("__TempFile___rs_interp.htm"));
    if (!page.SaveToFile(fileName)) fileName.clear();
  }

private:
  TAnalyseRs& rs;
  TAstroEvent& ev;
  TStringsBuilder page;
  int field = 1;
  std::unique_ptr<TDivisionStates> statesOwned;
  const TDivisionStates* states = nullptr;
};

}  // namespace

namespace {

// The analysis of the return `c` shows, on its chart itself (no divisional chart).
template <typename F>
void WithReturnAnalysis(TAstroEvent& c, F&& use) {
  const int keptChart = c.Chart.VariantType, keptSecond = c.Second.VariantType;
  c.Chart.VariantType = 0;
  c.Second.VariantType = 0;
  {
    TAnalyseRs rs(c, false, 3, QString(), false);
    rs.Chart->Second = c.Second;
    use(rs);
  }
  c.Chart.VariantType = keptChart;
  c.Second.VariantType = keptSecond;
}

}  // namespace

bool TConstructInfos::BuildReturnAnalysisPage() {
  if (!Chart) return false;
  WithReturnAnalysis(*Chart, [&](TAnalyseRs& rs) { WriteReturnReport(rs, Builder); });
  return FinishPage();
}

QString WriteReturnInterpretationPage(TAstroEvent& chart, const QString& imageFile, QString& title) {
  QString fileName;
  WithReturnAnalysis(chart, [&](TAnalyseRs& rs) {
    rs.ImageFile = imageFile;
    // The interpretation reads the tallies the report fills.
    TStringsBuilder report(700000);
    WriteReturnReport(rs, report);
    TRsInterpretation(rs).Write(title, fileName);
  });
  return fileName;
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
  writers.WriteInterpretation = [](TAnalyseRs& rs, QString& title, QString& fileName) {
    TRsInterpretation(rs).Write(title, fileName);
  };
  InstallRsReportWriters(writers);
  RegisterInfoPageBuilder({17}, [](TConstructInfos& infos, int, int) { return infos.BuildReturnAnalysisPage(); });
  RegisterInfoPageBuilder({20}, [](TConstructInfos& infos, int, int) { return infos.BuildPeriodAnalysisPage(); });
}
