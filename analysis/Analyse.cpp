#include "analysis/Analyse.h"

#include "chart/AstroEvent.h"
#include "chart/ChartRoutines.h"
#include "chart/ChartRulers.h"
#include "chart/DominantsSort.h"
#include "chart/IndianChart.h"
#include "chart/KeyAspects.h"
#include "chart/OrbSets.h"
#include "chart/PlanetStates.h"
#include "analysis/AnalysisHtml.h"
#include "chart/ChartStrengths.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/ShownAngles.h"
#include "foundation/Variables.h"

#include <cmath>

namespace {

// Traditional ruler of the rising sign, Aries to Pisces.
const uint8_t kAscRulers[12] = {4, 3, 2, 1, 0, 2, 3, 4, 5, 6, 6, 5};
// The lords of the three signs of the Ascendant's triplicity (tri-rashi), by the
// rising sign: by day, by night.
const uint8_t kTriRashiLords[12][2] = {{0, 5}, {3, 1}, {6, 2}, {3, 4}, {5, 0}, {1, 3},
                                      {2, 6}, {4, 3}, {6, 6}, {4, 4}, {5, 5}, {1, 1}};

int SignOrNone(double x) { return std::isfinite(x) ? SignOfLongitude(x) : 0; }
bool IsSign(int s) { return s >= 1 && s <= 12; }

// The first flag of `Opts` (the sidereal zodiac) kept and put back.
class TKeptSidereal {
 public:
  TKeptSidereal() : kept_(Vars.Opts[0]) {}
  ~TKeptSidereal() { Vars.Opts[0] = kept_; }
  TKeptSidereal(const TKeptSidereal&) = delete;
  TKeptSidereal& operator=(const TKeptSidereal&) = delete;
  bool Kept() const { return kept_; }

 private:
  bool kept_;
};

// Descending quicksort on the middle element, as the report has always sorted:
// equal keys keep the order it leaves.
template <typename T, typename Key>
void QuickSortDescending(std::vector<T>& v, int lo, int hi, Key key) {
  int i = lo, j = hi;
  const double pivot = key(v[(lo + hi) / 2]);
  do {
    while (key(v[i]) > pivot) ++i;
    while (key(v[j]) < pivot) --j;
    if (i <= j) {
      std::swap(v[i], v[j]);
      ++i;
      --j;
    }
  } while (i <= j);
  if (lo < j) QuickSortDescending(v, lo, j, key);
  if (i < hi) QuickSortDescending(v, i, hi, key);
}

bool InAnalysedRange(int p) { return (p >= 0 && p <= 17) || (p >= 23 && p <= 25); }

}  // namespace

int CollectAspectsOfPoint(TAstroEvent& ev, int a, std::vector<TAsp>& list, bool include, TAsp* first) {
  list.clear();
  for (int i = 0; i < ev.Work.AspectCount && i < int(ev.Aspects.size()); ++i) {
    const TAsp& x = ev.Aspects[i];
    const int f = x.Point1, s = x.Point2;
    if (!InAnalysedRange(f) || !(InAnalysedRange(s) || s > 31)) continue;
    if (x.AspectType < 0 || x.AspectType > 10 || s == 17) continue;
    if ((s == a && f <= 31) || (include && f == a && f <= 31 && s <= 31)) list.push_back(x);
  }
  if (list.size() > 1) {
    QuickSortDescending(list, 0, int(list.size()) - 1, [](const TAsp& x) { return x.Strength; });
    for (size_t i = 0; i + 1 < list.size(); ++i)
      if (list[i].Strength == list[i + 1].Strength && list[i + 1].AspectType2 < list[i].AspectType2)
        std::swap(list[i], list[i + 1]);
  }
  if (first && !list.empty()) *first = list.front();
  return int(list.size());
}

int StrongestAspectToCusp(TAstroEvent& ev, int house, std::vector<TAsp>& list, TAsp* first) {
  list.clear();
  for (int i = 0; i < ev.Work.AspectCount && i < int(ev.Aspects.size()); ++i) {
    const TAsp& x = ev.Aspects[i];
    if (x.Point2 == house + 31 && x.Point1 < 32) list.push_back(x);
  }
  const int count = int(list.size());
  DominantsShellSort(list.data(), 0, count - 1, count - 1,
                     [](const TAsp& x, const TAsp& y) { return x.Strength > y.Strength; });
  if (first && !list.empty()) *first = list.front();
  return count;
}

void TAnalyse::Build() {
  Lines.clear();
  if (!Event) return;
  TAstroEvent& ev = *Event;
  TKeptSidereal sidereal;
  Vars.Opts[0] = true;
  TVariantScope natal(ev, 0);
  Significators.fill(31);
  SignificatorCount = 0;
  AscRuler = 31;
  PointMarks.fill(0);
  ev.Work.AspectRefresh = -1;
  ev.ComputeAspects();
  AscSign = SignOrNone(ev.GetLongitude(16));
  if (Mode == 1) {
    SignificatorReport(sidereal.Kept());
  } else if (Mode == 2) {
    Vars.Opts[0] = sidereal.Kept();
    ReturnReport();
  }
}

void TAnalyse::AddSignificator(int point) {
  if (SignificatorCount < int(Significators.size())) Significators[SignificatorCount++] = uint8_t(point);
}

void TAnalyse::SignificatorReport(bool siderealWasOn) {
  TAstroEvent& ev = *Event;
  TAnalysisHtml& html = AnalysisHtml();
  TStateTotals& totals = ev.Chart.StateTotals;
  // The marks describe this analysis only.
  std::fill(std::begin(ev.Work.PointMarks), std::end(ev.Work.PointMarks), 0);
  std::fill(std::begin(ev.Work.HouseMarks), std::end(ev.Work.HouseMarks), 0);
  auto markPoint = [&](int p) {
    if (p >= 0 && p < 30) ev.Work.PointMarks[p] = 1;
  };
  auto markSign = [&](int s) {
    if (IsSign(s)) ev.Work.HouseMarks[s - 1] = 1;
  };
  auto glyph = [&](int p) { return html.PointGlyph(p); };
  // The qualities of a point inside a sentence, without the list's last comma.
  auto state = [&](int p) {
    QString t = PointStateText(p).trimmed();
    while (t.endsWith(u',')) t.chop(1);
    return t;
  };
  auto row = [&](const QString& cellOpen, const QString& text) {
    Lines << QStringLiteral("<tr><td valign=\"top\">&diams;&nbsp;</td>") + cellOpen + text + QStringLiteral("</td></tr>");
  };

  Lines.clear();
  AscRuler = IsSign(AscSign) ? kAscRulers[AscSign - 1] : 31;
  Lines << QStringLiteral("<p style=\"line-height:160%;\">") + GetResTextNum(2122) + QStringLiteral("&nbsp;: </p>");
  Lines << QStringLiteral("<table border=\"0\" cellspacing=\"0\" cellpadding=\"2\">");
  Lines << QString();
  RulerSign = -1;
  markPoint(16);

  if (AscRuler != 31) {
    const bool tropicalReturn = Vars.ChoudhryMode;
    // Points that make no significator: the Part of Fortune and the Midheaven, and
    // unless a return is read in the tropical zodiac the minor bodies and the Vertex.
    auto skipped = [&](int p) {
      if (tropicalReturn) return p == 15 || p == 17;
      return p == 15 || (p >= 17 && p <= 25) || p == 27;
    };
    auto firstUsable = [&](const std::vector<TAsp>& list) {
      size_t i = 0;
      while (i < list.size() && (skipped(list[i].Point1) || (!tropicalReturn && skipped(list[i].Point2)))) ++i;
      return i;
    };
    auto strength = [](const TAsp& a) { return int(std::lround(a.Strength)); };

    // The point most strongly aspecting the Ascendant.
    CollectAspectsOfPoint(ev, 16, Aspects, true, nullptr);
    totals.AscSignificator = 31;
    size_t i = firstUsable(Aspects);
    if (i < Aspects.size()) {
      const TAsp& a = Aspects[i];
      const int s = a.Point1 == 16 ? a.Point2 : a.Point1;
      AddSignificator(s);
      PointMarks[s] = 1;
      totals.AscSignificator = uint8_t(s);
      markPoint(s);
      // The tropical-return form of the text shows no aspect glyph; both forms get five values.
      if (tropicalReturn)
        row(QStringLiteral("<td style=\"border:none\" align=\"left\">"),
            FormatResTextNum(2125, glyph(s), state(s), glyph(16), QString(), strength(a)) + u'%');
      else
        row(QStringLiteral("<td valign=\"top\" align=\"left\">"),
            FormatResTextNum(2125, glyph(s), state(s), glyph(16), html.AspectGlyph(a.AspectType2),
                             strength(a)) +
                u'%');
    }

    // The point most strongly aspecting the Ascendant's ruler.
    const int r = AscRuler;
    totals.RulerSignificator = 31;
    CollectAspectsOfPoint(ev, r, Aspects, true, nullptr);
    i = firstUsable(Aspects);
    if (i < Aspects.size() && Aspects[i].Point2 != 16) {
      const TAsp& a = Aspects[i];
      const int s = a.Point1 == r ? a.Point2 : a.Point1;
      AddSignificator(s);
      totals.RulerSignificator = uint8_t(s);
      markPoint(s);
      if (tropicalReturn)
        row(QStringLiteral("<td style=\"border:none\" align=\"left\">"),
            FormatResTextNum(2124, glyph(a.Point2), state(a.Point2), glyph(a.Point1),
                             state(a.Point1), html.AspectGlyph(a.AspectType2), strength(a)) +
                u'%');
      else
        row(QStringLiteral("<td style=\"border:none\" align=\"left\">"),
            FormatResTextNum(2123, glyph(r), state(r), glyph(s), html.AspectGlyph(a.AspectType2),
                             state(s), strength(a)) +
                u'%');
    }

    if (tropicalReturn) {
      Lines << html.Paragraph(FormatResTextNum(2127, ZodiacSignName(AscSign), html.SignGlyph(AscSign), glyph(16)));
      totals.AnalysedAscSign = AscSign;
      markSign(AscSign);
      RulerSign = SignOrNone(ev.GetLongitude(r));
      if (DomicileRulerOf(ev.GetLongitude(16)) == 31)
        Lines << html.Paragraph(FormatResTextNum(2127, ZodiacSignName(AscSign), html.SignGlyph(AscSign), glyph(r)));
      else
        Lines << html.Paragraph(
            FormatResTextNum(2129, ZodiacSignName(AscSign), html.SignGlyph(RulerSign), glyph(16), glyph(r)));
      totals.AnalysedRulerSign = RulerSign;
      AddSignificator(r);
    } else {
      // A tropical chart (or one whose Ascendant failed in the sidereal zodiac) keeps its tropical rising sign.
      if (!siderealWasOn || !IsSign(AscSign)) {
        const bool kept = Vars.Opts[0];
        Vars.Opts[0] = false;
        AscSign = SignOrNone(ev.GetLongitude(16));
        Vars.Opts[0] = kept;
      }
      row(QStringLiteral("<td valign=\"top\" align=\"left\">"),
          FormatResTextNum(siderealWasOn ? 2126 : 2127, ZodiacSignName(AscSign), html.SignGlyph(AscSign), glyph(16)));
      totals.AnalysedAscSign = AscSign;
      markSign(AscSign);
      RulerSign = DominantSign(ev);
      row(QStringLiteral("<td valign = \"top\" align=\"left\">"),
          FormatResTextNum(2128, ZodiacSignName(RulerSign), html.SignGlyph(RulerSign), glyph(16)));
      totals.AnalysedRulerSign = RulerSign;
    }
    markSign(RulerSign);
  }
  Lines << QStringLiteral("</table>");

  // The lords of the Ascendant's nakshatra (the sidereal zodiac is on here).
  const TNakshatra n = NakshatraOf(ev.GetLongitude(16));
  Lines << html.Paragraph(FormatResTextNum(2130, glyph(n.lord)));
  Lines << html.Paragraph(FormatResTextNum(2131, glyph(n.subLord)));

  // The Ascendant's ruler in six divisional charts.
  Lines << QStringLiteral("<table id=\"tabledcAnalyse\" style=\"margin-top: 3mm\" width=\"100%\" border=\"0\" "
                          "cellspacing=\"0\" cellpadding=\"0\">");
  Lines << QStringLiteral("<tr>");
  Lines << QStringLiteral("<td width=\"40%\"><span style=\"font-weight: bold\">") + GetResTextNum(2028) +
               QStringLiteral("</span></td>");
  Lines << QStringLiteral("<td width=\"30%\"><span style=\"font-weight: bold\">Asc.</span></td>");
  Lines << QStringLiteral("<td width=\"30%\"><span style=\"font-weight: bold\">") + GetResTextNum(2133) +
               QStringLiteral("</span></td>");
  Lines << QStringLiteral("</tr>");
  for (int variant : {8, 9, 4, 14, 11, 5}) {
    TVariantScope scope(ev, variant);
    const double asc = ev.GetLongitude2(16);
    int b = DomicileRulerOf(asc);
    if (b == 31) b = SecondDomicileRulerOf(asc);
    const int ascSign = SignOrNone(asc);
    const int rulerSign = b < PointCount ? SignOrNone(ev.GetLongitude2(b)) : 0;
    const int house = IsSign(ascSign) && IsSign(rulerSign) ? (rulerSign - ascSign + 12) % 12 + 1 : 0;
    Lines << QStringLiteral("<tr>");
    Lines << QStringLiteral("<td valign=\"top\" width=\"40%\">") + DivChartName(variant) + QStringLiteral("</td>");
    Lines << QStringLiteral("<td valign=\"top\">") + html.LittleSignGlyph(ascSign) + GetResTextNum(2121) +
                 QStringLiteral("</td>");
    Lines << QStringLiteral("<td valign=\"top\">") +
                 FormatResText(QStringLiteral("ana_dcruler"), html.LittlePointGlyph(b), html.LittleSignGlyph(rulerSign),
                               HouseName(house)) +
                 QStringLiteral("</td>");
    Lines << QStringLiteral("</tr>");
  }
  Lines << QStringLiteral("</table>");
  Lines << QStringLiteral("<p style=\"margin-top : 2mm;\"><img src=\"css/img/tools2.png\" align=\"left\" "
                          "style=\"margin : 2mm 2mm 0 0\" />") +
               GetResTextNum(2218) + QStringLiteral("</p>");
}

void TAnalyse::PointPositionLines(int a) {
  TAstroEvent& ev = *Event;
  TAnalysisHtml& html = AnalysisHtml();
  auto line = [&](double longitude, double declination, const QString& retro, int house) {
    const TAngleParts dec = SplitAngle(declination, TShownTo::Second);
    const TAngleParts lon = SplitLongitude(longitude, TShownTo::Second);
    const QString hemisphere = GetResTextNum(dec.Negative ? 2110 : 2109);
    const QString houseText =
        a == 16 ? QString() : FormatResTextNum(2111, HouseName(house)) + QStringLiteral("\r\n<P>");
    Lines << Format(QStringLiteral("%.2d° %s %.2d' %.2d\" %s   %.2d°%s%.2d' %.2d\" %s <P>"), lon.Degrees,
                    html.SignGlyph(std::isfinite(longitude) ? lon.Sign : 0), lon.Minutes, lon.Seconds, retro,
                    dec.Degrees, hemisphere, dec.Minutes, dec.Seconds, houseText);
  };
  // The house of the chart's own house system (the states keep the houses of their scoring).
  line(ev.GetLongitude(a), ev.GetDeclination(a), RetrogradeMarkText(ev, a), HouseOfPoint(ev, a));
  if (ev.IsDerivedChart()) {
    Lines << GetResTextNum(2112) + QStringLiteral("<P>");
    line(ev.GetLongitude2(a), ev.GetDeclination2(a), ev.Second.Points[a].Speed < 0 ? html.RetrogradeMark() : QString(),
         HouseOfPoint2(ev, a));
  }
}

void TAnalyse::ReturnReport() {
  TAstroEvent& ev = *Event;
  TAnalysisHtml& html = AnalysisHtml();
  TKeptSidereal sidereal;
  Vars.Opts[0] = false;
  CollectKeyAspects(ev);
  std::vector<TReturnAspect>& records = ev.Chart.ReturnAspects;
  records.clear();
  TPointTable table;
  ev.BuildPointTable(table);
  const auto* raw = reinterpret_cast<const double(*)[8]>(table.data());
  TOrbes& orbs = Orbes();
  orbs.Event = &ev;
  const bool solar = IsSolarReturn(ev), lunar = IsLunarReturn(ev);

  auto append = [&](const TFoundAspect& f, int mode) {
    const int strength = int(f.Strength);
    // A point exactly on itself (the Sun on the natal Sun of a solar return) says nothing.
    if (f.Point1 == f.Point2 && strength == 100) return;
    TReturnAspect a;
    a.FirstPoint = f.Point1;
    a.SecondPoint = f.Point2;
    a.AspectType = f.Type;
    a.Strength = strength;
    a.AngleFlag = f.Point2 >= 32 || f.Point2 == 16 || f.Point2 == 17;
    const TEphem& owner = (mode == 2 || mode == 3) ? ev.Second : ev.Chart;
    const TTypePlane nature = owner.States[f.Point2].Nature;
    a.TypeFlag = nature == Malefique || nature == MMP;
    records.push_back(a);
  };
  auto glyphOrName = [&](int p) { return p > 30 ? PlanetName(p) : html.PointGlyph(p); };
  // The Ashtakavarga is read for Sun..Saturn and, by the settings, the Ascendant and the north node.
  auto inAshtakavarga = [](int p) {
    return (p >= 0 && p <= 6) || (Vars.UseAscInAshta && p == 16) ||
           (Vars.UseAscInAshta && Vars.UseRahuInAshta && p == 10);
  };

  // The lord of the year: the tri-rashi lord of the (sidereal) rising sign, by day or night.
  {
    Vars.Opts[0] = true;
    const int ascSign = SignOrNone(ev.GetLongitude(16));
    const bool keptNight = Vars.CalcNightFortuna;
    Vars.CalcNightFortuna = true;
    const bool night = IsNightChart(ev);
    Vars.CalcNightFortuna = keptNight;
    Vars.Opts[0] = false;
    if (IsSign(ascSign)) {
      const int lord = kTriRashiLords[ascSign - 1][night ? 1 : 0];
      Lines << HtmlH3(GetResText(QStringLiteral("calca_1")));
      Lines << AccentsToHtml(FormatResText(QStringLiteral("calca_2"), html.PointGlyph(lord)));
      Lines << AccentsToHtml(GetResText(QStringLiteral("calca_3")));
    }
  }

  for (int r = 0; r <= 29; ++r) {
    if (!PointInSet(AnalysisPointSet(), r) || ev.Chart.PointValuations[r].Mark == 0) continue;
    const TPointValuation& key = ev.Chart.PointValuations[r];
    Lines << html.PointGlyph(r) + u' ' + PlanetName(r) + QStringLiteral("<hr /><br />");
    Vars.Opts[0] = sidereal.Kept();
    PointPositionLines(r);
    Lines << FormatResText(QStringLiteral("calca_4"), html.PointGlyph(r), key.Strength, glyphOrName(key.OtherPoint),
                           html.AspectGlyph(key.AspectType));
    if (inAshtakavarga(r))
      Lines << AccentsToHtml(FormatResText(QStringLiteral("calca_5"), html.PointGlyph(r), AshtakavargaText(r)));
    Vars.Opts[0] = false;
    Lines << QStringLiteral("<p>&nbsp;</p>");
    // Aspects within the return, of the return to the birth chart, of the birth chart to the return.
    const std::pair<int, const char*> sections[] = {{0, "calca_6"}, {2, "calca_8"}, {1, "calca_9"}};
    for (const auto& [mode, headingKey] : sections) {
      Lines << QStringLiteral("<h4>") + AccentsToHtml(GetResText(QString::fromLatin1(headingKey))) +
                   QStringLiteral("</h4><hr />");
      bool found = false;
      for (int p = 0; p <= 43; ++p) {
        if (p == 32 || !orbs.IsPairAllowed(mode, r, p)) continue;
        if ((lunar && r == 1 && p == 1) || (solar && r == 0 && p == 0)) continue;
        for (int order = 0; order < 2; ++order) {
          if (order == 1 && p > 31) break;
          const int a = order == 0 ? r : p, b = order == 0 ? p : r;
          orbs.FindPairAspects(a, b, raw, mode);
          for (int k = 0; k < orbs.FoundCount; ++k) {
            const TFoundAspect& f = orbs.Found[k];
            Lines << glyphOrName(a) + u' ' + html.AspectGlyph(f.Type) + u' ' + glyphOrName(f.Point2) + u' ' + u'\t' +
                         Format(QStringLiteral("%.2d"), int(f.Strength)) + QStringLiteral("%<br />");
            append(f, mode);
            found = true;
          }
        }
      }
      if (!found) {
        const QString none = GetResText(QStringLiteral("calca_7"));
        Lines << (mode == 2 ? none : AccentsToHtml(none));
      }
      Lines << QStringLiteral("<p>&nbsp;</p>");
    }
    Lines << QStringLiteral("<p>") + GetResText(QStringLiteral("_2112")) + ev.Second.States[r].StateText +
                 QStringLiteral("</p>");
    Lines << QStringLiteral("<p>&nbsp;</p><hr /><br />");
  }
  if (records.size() > 1)
    QuickSortDescending(records, 0, int(records.size()) - 1, [](const TReturnAspect& a) { return double(a.Strength); });
}

QString TAnalyse::PointStateText(int a) const {
  if (!Event || a < 0 || a >= PointCount) return QString();
  const TStatePlane& st = Event->Chart.States[a];
  QString t = PlanetTypeAdjective(st.Nature) + QLatin1Char(',');
  switch (st.Dignity) {
    case 0: t += u' ' + GetResText(QStringLiteral("_enexaltati")) + QStringLiteral(", "); break;
    case 1: t += u' ' + GetResTextNum(87).toLower() + QStringLiteral(", "); break;
    case 3: t += u' ' + GetResText(QStringLiteral("_mulasign")) + QStringLiteral(", "); break;
    case 4: t += u' ' + GetResText(QStringLiteral("_endom")) + QStringLiteral(", "); break;
    case 5: t += u' ' + GetResText(QStringLiteral("_envargo")) + QStringLiteral(", "); break;
    case 8: t += GetResText(QStringLiteral("enrmut")) + QStringLiteral(", "); break;
    default: break;
  }
  if (!t.endsWith(u' ')) t += u' ';
  t += GetResTextNum(st.StateScore < 0 ? 2120 : 2119) + QLatin1Char(',');
  return t;
}

QString TAnalyse::AshtakavargaText(int r) const {
  if (!Event) return QString();
  int row;
  if (r >= 0 && r <= 6) row = r;
  else if (r == 10) row = 7;
  else if (r == 16) row = 8;
  else return QString();
  TAstroEvent& ev = *Event;
  ComputeAshtakavarga(ev);
  int sign;
  {
    // The Ashtakavarga is counted in the sidereal signs.
    TSiderealSwitch sidereal(true);
    sign = SignOrNone(ev.GetLongitude(r));
  }
  if (!IsSign(sign)) return QString();
  const int c = ev.Chart.Ashtakavarga[row][sign - 1];
  if (c < 2) return GetResText(QStringLiteral("calca_10"));
  if (c <= 3) return GetResText(QStringLiteral("calca_11"));
  if (c == 4) return GetResText(QStringLiteral("calca_12"));
  if (c <= 6) return GetResText(QStringLiteral("calca_13"));
  return GetResText(QStringLiteral("calca_14"));
}

void InstallChartAnalysis() {
  InstallChartAnalysisFactory([]() -> std::unique_ptr<TChartAnalysis> { return std::make_unique<TAnalyse>(); });
}
