// The chart-analysis print page, in the manner of Indian astrology: the Ascendant, Moon
// and Sun, the planets by nature, their dignities in the twenty divisional charts, and
// the tables of strengths, weaknesses and close aspects.
#include "printing/gui/PrintOutput.h"

#include "chart/AspectRanges.h"
#include "chart/AstroEvent.h"
#include "chart/ChartRulers.h"
#include "chart/Dignities.h"
#include "chart/IndianChart.h"
#include "foundation/FileUtils.h"
#include "foundation/FontSizeStyles.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/KeptValue.h"
#include "foundation/Language.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/ShownAngles.h"
#include "foundation/SignRulers.h"
#include "foundation/StringUtils.h"
#include "foundation/Variables.h"
#include "printing/ChartImages.h"
#include "texts/HtmlFragments.h"

#include <QFileInfo>

#include <array>
#include <functional>
#include <cmath>
#include <stdexcept>

namespace {

constexpr char kTableTag[] =
    "<table border=\"1\" width=\"100%\" cellspacing=\"0\" cellpadding=\"0\" class=\"tablestyleborder\">";

QString LabelCell(const QString& text) {
  return QStringLiteral("<td width=\"30%\" align=\"left\"><p>") + text + QStringLiteral("</p></td>");
}
// An empty text becomes a non-breaking space, so that the cell still has content and keeps its
// place and border in the row.
QString Cell(const QString& text) {
  return QStringLiteral("<td width=\"5%\" align=\"center\">") + (text.isEmpty() ? QStringLiteral("&nbsp;") : text) +
         QStringLiteral("</td>");
}

// The planets 0 to 11 in display order.
std::vector<int> PlanetsInOrder() {
  // Walks the display positions and keeps the points numbered 0 to 11, stopping at the twelfth.
  // Activity is not tested, so a planet that is switched off still has its column; twelve of these
  // and the label make the colspan of 13 used in the strengths heading.
  std::vector<int> planets;
  for (int i = 0; i < 44 && planets.size() < 12; ++i) {
    const int p = PointAtPosition(i);
    if (p >= 0 && p < 12) planets.push_back(p);
  }
  return planets;
}

bool IsAngular(int house) { return house == 1 || house == 4 || house == 7 || house == 10; }

// The dignity codes that count as a strength. Code 1 is handled apart, as a weakness, by both
// pages.
bool IsDignified(const TStatePlane& s) { return s.Dignity == 3 || s.Dignity == 0 || s.Dignity == 4; }

}  // namespace

// Fills what both templates share: the head, the positions, the ruler of the first house and the
// planets by nature. Both callers switch Vars.Opts[0] on first, and the Choudhry page also sets
// the division to 0, because the longitudes and houses are asked for here.
void TPrintOutput::FillAnalysisStart(QString& page, bool choudhry) {
  // The sidereal record carries the positions; a record without its own name takes the chart's.
  TEphem header = chart_.Second;
  // `header` is a copy, so lending it the chart's names leaves chart_.Second as it was.
  if (header.Names[D_nom].isEmpty()) header.Names = chart_.Chart.Names;
  BuildPrintHeader(page, header, choudhry ? 1 : 2, GetResTextNum(2141));
  TAstroEvent& c = chart_;
  auto set = [&page](const QString& placeholder, const QString& value) {
    page.replace(placeholder, value, Qt::CaseInsensitive);
  };
  // These placeholders are filled for the standard page only; the neutral planets and the
  // capitalised adjectives below are also its own.
  if (!choudhry) {
    set(QStringLiteral("%fnt%"), Vars.fontchart);
    set(QStringLiteral("%size%"), FontSizeStyle9());
  }
  set(QStringLiteral("<!--pos_asc -->"), LongitudeWithSignGlyph(c.GetLongitude2(16), 0));
  set(QStringLiteral("<!--Pos_lune -->"), LongitudeWithSignGlyph(c.GetLongitude2(1), c.Chart.Points[1].Speed));
  set(QStringLiteral("<!--pos_soleil -->"), LongitudeWithSignGlyph(c.GetLongitude2(0), c.Chart.Points[0].Speed));
  // Points 0 and 1 already have their positions printed above, so the ruler is written only from 2
  // to 30. In the other cases the placeholder is replaced by an empty text.
  const int master = HouseMaster2(c, 1);
  QString masterText;
  if (master > 1 && master < 31) {
    const QString at = LongitudeWithSignGlyph(c.GetLongitude2(master), c.Chart.Points[master].Speed);
    masterText = choudhry ? FormatResText(QStringLiteral("upch10"), CachedPointGlyphHtml(master), HouseName(1), at)
                          : CachedPointGlyphHtml(master) + u' ' + at;
  }
  set(QStringLiteral("<!--pos_Master_I -->"), masterText);

  // The planets by nature.
  std::array<QString, 5> natures;
  for (int i = 0; i <= 30; ++i) {
    const int p = PointAtPosition(i);
    if (p < 0 || p >= 31 || !IsPointActive(p)) continue;
    // The nature is the index into the five lists, and the modulo keeps it within the array.
    // Glyphs are appended in display order, so each list comes out in that order too.
    natures[size_t(c.Chart.States[size_t(p)].Nature) % 5] += LittlePointGlyphHtml(p) + u' ';
  }
  if (!choudhry) set(QStringLiteral("<!--planetes_neutres -->"), natures[Neutre]);
  set(QStringLiteral("-pm-"), natures[Malefique]);
  set(QStringLiteral("-pb-"), natures[Benefique]);
  set(QStringLiteral("-mbp-"), natures[MP]);
  set(QStringLiteral("-mmp-"), natures[MMP]);
  QString benefic = PlanetTypeAdjective(Benefique), malefic = PlanetTypeAdjective(Malefique);
  if (!choudhry && IsEnglish()) {
    // The emptiness test is needed because an empty string has no first character to change.
    if (!benefic.isEmpty()) benefic[0] = benefic[0].toUpper();
    if (!malefic.isEmpty()) malefic[0] = malefic[0].toUpper();
  }
  set(QStringLiteral("<!--adjectif-benefique -->"), benefic);
  set(QStringLiteral("<!--adjectif-problematique -->"), malefic);
}

QString TPrintOutput::BuildAnalysisPage() {
  QString page = ReadPrintTemplate(QStringLiteral("Base__Tabsa.htm"));
  // The flag is kept before it is switched on, and it is switched on before FillAnalysisStart, so
  // that every position on the page is asked for under the same setting.
  TKeptValue<bool> sidereal(Vars.Opts[0]);
  Vars.Opts[0] = true;
  FillAnalysisStart(page, false);
  TAstroEvent& c = chart_;
  auto set = [&page](const QString& placeholder, const QString& value) {
    page.replace(placeholder, value, Qt::CaseInsensitive);
  };

  // The twenty divisional charts.
  std::array<QString, 20> ascendant, dignified, weak;
  std::array<int, 20> masters;
  // 31 stands for "no ruler found": the loop below handles points up to 30 only.
  masters.fill(31);
  for (int i = 0; i <= 30; ++i) {
    const int p = PointAtPosition(i);
    // Points 12 to 27 are left out, which leaves the planets 0 to 11 and the points 28 to 30.
    if (p < 0 || p >= 31 || !IsPointActive(p) || (p >= 12 && p <= 27)) continue;
    // One call gives the point's marks for all twenty divisions; the inner loop then hands them
    // out to the lists of each division.
    const TVargaDignities d = VargaDignities(c, true, p);
    for (int n = 0; n < 20; ++n) {
      const QString glyph = LittlePointGlyphHtml(p) + u' ';
      if (n != 1 && d.ascendantSign.test(size_t(n))) ascendant[size_t(n)] += glyph;
      if (d.dignity.test(size_t(n))) dignified[size_t(n)] += glyph;
      if (d.weakness.test(size_t(n))) weak[size_t(n)] += glyph;
      // The ruler of the division's Ascendant (the birth chart's asked directly: its
      // mark is the division number 0 itself).
      const bool rules = n == 0 ? p == ActiveRulerOf(c.GetLongitude2(16)) : d.values[size_t(n)] == n;
      // The first match in display order stays: if the points at positions 3 and 8 both qualify
      // for a division, the one at position 3 is printed.
      if (rules && masters[size_t(n)] == 31) masters[size_t(n)] = p;
    }
  }
  auto orSpace = [](const QString& s) { return s.isEmpty() ? QStringLiteral("&nbsp;") : s; };
  for (int n = 0; n < 20; ++n) {
    // The abbreviation is part of the placeholder's name, so the template and DivChartAbbrev must
    // agree on it; a name the template does not have is passed over without effect.
    const QString a = DivChartAbbrev(n);
    set(QStringLiteral("<!--master_%1 -->").arg(a),
        orSpace(masters[size_t(n)] < 31 ? LittlePointGlyphHtml(masters[size_t(n)]) : QString()));
    set(QStringLiteral("<!--MI_%1 -->").arg(a), orSpace(ascendant[size_t(n)]));
    set(QStringLiteral("<!--di%1 -->").arg(a), orSpace(dignified[size_t(n)]));
    set(QStringLiteral("<!--ch%1 -->").arg(a), orSpace(weak[size_t(n)]));
  }

  // One list serves every row of both tables, which is what keeps a planet in the same column from
  // top to bottom.
  const std::vector<int> planets = PlanetsInOrder();
  // Strengths.
  QString strengths = QLatin1String(kTableTag) +
                      QStringLiteral("<tr><td colspan=\"13\" style=\"background: #DFEEF7; color: #006666; %1\"><b>%2</b></td></tr>")
                          .arg(TextFontSizeStyle(), GetResText(QStringLiteral("upch1")));
  // Builds one table row by asking `cell` for each planet in turn. An empty answer still makes a
  // cell, so a planet without the quality leaves a gap and the later columns do not shift.
  auto row = [&](const QString& label, const std::function<QString(int)>& cell) {
    QString r = QStringLiteral("<tr>") + LabelCell(label);
    for (int p : planets) r += Cell(cell(p));
    return r + QStringLiteral("</tr>");
  };
  // The return type is written out so that a reference comes back; without it the lambda would
  // copy the whole state at each call.
  auto state = [&c](int p) -> const TStatePlane& { return c.Chart.States[size_t(p)]; };
  auto house = [&c](int p) { return HouseOfPoint2(c, p); };
  strengths += row(GetResText(QStringLiteral("rgc1")), [](int p) { return CachedPointGlyphHtml(p); });
  strengths += row(GetResText(QStringLiteral("upch2")),
                   [&](int p) { return IsDignified(state(p)) ? CachedPointGlyphHtml(p) : QString(); });
  strengths += row(GetResText(QStringLiteral("Upch3")), [&](int p) {
    // Degrees within the sign, with both limits included: longitude 47 gives 17 and shows the
    // planet, longitude 62 gives 2 and leaves the cell blank.
    const double d = std::fmod(c.GetLongitude2(p), 30.0);
    return d >= 5 && d <= 25 ? CachedPointGlyphHtml(p) : QString();
  });
  strengths += row(GetResText(QStringLiteral("upch4")),
                   [&](int p) { return IsAngular(house(p)) ? CachedPointGlyphHtml(p) : QString(); });
  strengths += QStringLiteral("</table>");
  set(QStringLiteral("<!--puissance -->"), strengths);

  // Weaknesses.
  QString weaknesses = QLatin1String(kTableTag);
  weaknesses += row(GetResText(QStringLiteral("combu")), [&](int p) {
    return state(p).CombustPercent > 0 ? QString::number(state(p).CombustPercent) + u'%' : QStringLiteral("-");
  });
  weaknesses += row(GetResTextNum(87), [&](int p) {
    return state(p).Dignity == 1 ? LittleSignGlyphHtml(SignNumberOf(c.GetLongitude2(p))) : QString();
  });
  // The percentage is left blank when SignPart is 1 and printed for the other values.
  weaknesses += row(GetResText(QStringLiteral("upch5")), [&](int p) {
    return state(p).SignPart == 1 ? QString() : QString::number(state(p).EdgePercent) + u'%';
  });
  weaknesses += row(GetResText(QStringLiteral("upch6")), [&](int p) {
    const int h = house(p);
    return h == 6 || h == 8 || h == 12 ? QStringLiteral("<p align=\"center\">") + HouseName(h) + QStringLiteral("</p>")
                                       : QString();
  });
  // Shows the ruler of the house the planet stands in, not the planet itself, and only when the
  // planet is marked with a weak dispositor. The range test keeps numbers that are no point away
  // from the glyph call.
  weaknesses += row(GetResText(QStringLiteral("upch7")), [&](int p) {
    const int ruler = HouseMaster2(c, house(p));
    return state(p).WeakDispositor && ruler >= 0 && ruler < 31 ? CachedPointGlyphHtml(ruler) : QString();
  });
  weaknesses += row(GetResTextNum(2227), [&](int p) { return state(p).Afflicted ? CachedPointGlyphHtml(p) : QString(); });
  weaknesses += row(GetResText(QStringLiteral("upch8")), [&](int p) { return IntToHtmlSigned(state(p).StateScore); });
  weaknesses += QStringLiteral("</table>");
  set(QStringLiteral("<!--faiblesses -->"), weaknesses);

  // Close aspects, then the others.
  c.ComputeAspects();
  // Builds one table for aspects whose strength lies between `low` and `high`. It is used for 80
  // to 100 and for 0 to 79.99999999; the second limit stops just short so that a strength of
  // exactly 80 appears in the first table only. The aspects are computed once beforehand and serve
  // both.
  auto aspects = [&](double low, double high) {
    QString t = QStringLiteral("<table class=\"tablestyleborder\" border=\"1\" cellspacing=\"0\" cellpadding=\"0\" "
                               "width=\"100%\" ><tr><td width=\"3%\">&nbsp;</td><td width=\"24%\" align=\"center\"><b>%1"
                               "</b></td><td width=\"24%\" align=\"center\"><b>%2</b></td></tr>")
                    .arg(GetResText(QStringLiteral("upch9")), GetResText(QStringLiteral("rgc1")));
    for (int i = 0; i <= 17; ++i) {
      const int p = PointAtPosition(i);
      if (!IsPointActive(p) || !(p < 12 || p == 16 || p == 17)) continue;
      QString cusps, others;
      // Only planets look for partners. Points 16 and 17 get a row of their own with two blank
      // cells.
      if (p < 12)
        for (int j = 1; j <= 43; ++j) {
          const int q = PointAtPosition(j);
          if (q == p || q < 0 || q > 43 || !AspectInStrengthRange(c, p, q, low, high)) continue;
          // Points 33 to 43 are house cusps, numbered from 1 after taking off 32: point 36 is
          // written as house 4. Points 16 and 17 share this column, planets and point 15 go to the
          // other, and the remaining points are not listed.
          if (q >= 33 && q <= 43)
            cusps += HouseName(q - 32) + u' ';
          else if (q == 16 || q == 17)
            cusps += CachedPointGlyphHtml(q) + u' ';
          else if (q < 12 || q == 15)
            others += CachedPointGlyphHtml(q) + u' ';
        }
      t += QStringLiteral("<tr><td>%1</td>%2%3</tr>").arg(CachedPointGlyphHtml(p), Cell(cusps), Cell(others));
    }
    return t + QStringLiteral("</table>");
  };
  set(QStringLiteral("<!--aspectsplanetes1° -->"), aspects(80, 100));
  set(QStringLiteral("<!--aspectsplanetes5° -->"), aspects(0, 79.99999999));

  return SavePrintTempPage(QStringLiteral("__TempFile___print_Analyse"), page);
}

// The mode decides between two separate templates; either way the caller gets the result of
// SavePrintTempPage.
QString TPrintOutput::PrintAnalysis() { return Vars.ChoudhryMode ? BuildChoudryAnalysisPage() : BuildAnalysisPage(); }

QString TPrintOutput::BuildChoudryAnalysisPage() {
  QString page = ReadPrintTemplate(QStringLiteral("Base__Tabsa_choudry.htm"));
  TAstroEvent& c = chart_;
  // `c` refers to chart_ itself, so the division number is kept before being overwritten. The
  // head, the scores and the aspects are worked out with 0; the significator rows further down set
  // their own number in turn.
  TKeptValue<int32_t> division(c.Chart.VariantType);
  c.Chart.VariantType = 0;
  TKeptValue<bool> sidereal(Vars.Opts[0]);
  Vars.Opts[0] = true;
  FillAnalysisStart(page, true);
  auto set = [&page](const QString& placeholder, const QString& value) {
    page.replace(placeholder, value, Qt::CaseInsensitive);
  };

  // The weak planets of each division.
  std::array<QString, 20> weak;
  for (int i = 0; i <= 30; ++i) {
    const int p = PointAtPosition(i);
    // The same choice of points as on the standard page, though only the weaknesses are collected
    // here.
    if (p < 0 || p >= 31 || !IsPointActive(p) || (p >= 12 && p <= 27)) continue;
    const TVargaDignities d = VargaDignities(c, true, p);
    for (int n = 0; n < 20; ++n)
      if (d.weakness.test(size_t(n))) weak[size_t(n)] += LittlePointGlyphHtml(p) + u' ';
  }
  for (int n = 0; n < 20; ++n)
    set(QStringLiteral("<!--fallDc%1-->").arg(DivChartAbbrev(n)), weak[size_t(n)].isEmpty() ? QStringLiteral("&nbsp;") : weak[size_t(n)]);

  // The seven planets scored.
  for (int k = 0; k < 7; ++k) {
    // `k` is the slot in the template and `p` the point number shown in it. A point outside 0 to 6
    // leaves its slot unfilled.
    const int p = IndianOrderPlanet(k);
    if (p < 0 || p > 6) continue;
    const int h = HouseOfPoint2(c, p);
    const TStatePlane& st = c.Chart.States[size_t(p)];
    const double lon = c.GetLongitude2(p);
    // Starts at zero and ends between -4 and 2. For example, a planet in house 10 with dignity 3
    // at 29.5 degrees of its sign gets 1 and 1, then loses 2, and ends at 0. The sign of the
    // result chooses the closing text, zero going with the positive ones.
    int score = 0;
    set(QStringLiteral("<!--symb%1-->").arg(k), LittlePointGlyphHtml(p));
    // When a test fails its placeholder is left standing; being an HTML comment, it shows nothing
    // on the printed page.
    if (IsAngular(h)) {
      set(QStringLiteral("<!--ang%1-->").arg(k), HouseName(h));
      ++score;
    }
    if (IsDignified(st)) {
      set(QStringLiteral("<!--ex%1-->").arg(k), LittleSignGlyphHtml(SignNumberOf(lon)));
      ++score;
    }
    // Cannot apply together with the point for dignity just above, since code 1 is not among the
    // codes IsDignified accepts.
    if (st.Dignity == 1) {
      set(QStringLiteral("<!--fall%1-->").arg(k), LittleSignGlyphHtml(SignNumberOf(lon)));
      --score;
    }
    if (st.CombustPercent > 0) {
      set(QStringLiteral("<!--comb%1-->").arg(k), QString::number(st.CombustPercent) + u'%');
      --score;
    }
    // The first and the last degree of a sign count as its edge: longitude 149.4 gives 29.4 and
    // qualifies, 135 gives 15 and does not.
    const double degree = std::fmod(lon, 30.0);
    if (degree <= 1 || degree >= 29) {
      set(QStringLiteral("<!--deg%1-->").arg(k),
          QString::number(SplitLongitude(lon, TShownTo::Degree).Degrees) + QStringLiteral("&deg"));
      // An angular planet loses 2, which takes back the point it got for its house and one more,
      // so at the edge it fares the same as a planet in a house that neither adds nor subtracts.
      score -= IsAngular(h) ? 2 : 1;
    }
    if (h == 6 || h == 8 || h == 12) {
      set(QStringLiteral("<!--dust%1-->").arg(k), HouseName(h));
      --score;
    }
    set(QStringLiteral("<!--RPF%1-->").arg(k),
        FormatResText(score >= 0 ? QStringLiteral("upch12") : QStringLiteral("upch13"), score));
  }

  // Close aspects, then the others: cusps and angles in the first column, planets and
  // the Part of Fortune in the second.
  c.ComputeAspects();
  // Same strength limits as on the standard page, but the rows follow the Indian order and the
  // partners come from the chart's aspect entries instead of a test of each pair.
  auto aspects = [&](double low, double high) {
    QString t = QStringLiteral(
        "<table class=\"analyse\" border=\"1\" cellspacing=\"0\" cellpadding=\"0\" width=\"100%\" bordercolorlight=\"#000000\" "
        "bordercolordark=\"#000000\" bordercolor=\"#000000\" style=\"border: 1px solid; border-collapse:collapse\">"
        "<tr><td height=\"19\" width=\"3%\">&nbsp;</td><td height=\"19\" width=\"24%\"><b>Cuspides</b></td>"
        "<td height=\"19\" width=\"24%\"><b>planètes</b></td></tr>");
    for (int i = 0; i <= 16; ++i) {
      const int p = IndianOrderPoint(i);
      if (p < 0 || p > 43 || !IsPointActive(p)) continue;
      QString cusps, planets;
      if (p < 12)
        for (const TAsp& a : AspectEntriesInRange(c, p, low, high)) {
          // The planet may be either end of an entry, so the partner is whichever end it is not:
          // for planet 4 and the entry 2-4 this gives 2.
          const int q = a.Point1 == p ? a.Point2 : a.Point1;
          if (q >= 33 && q <= 43) cusps += HouseName(q - 32) + u' ';
          else if (q == 16 || q == 17) cusps += CachedPointGlyphHtml(q) + u' ';
          else if (q < 12 || q == 15) planets += CachedPointGlyphHtml(q) + u' ';
        }
      t += QStringLiteral("<tr><td>%1</td>%2%3</tr>").arg(CachedPointGlyphHtml(p), Cell(cusps), Cell(planets));
    }
    return t + QStringLiteral("</table>");
  };
  set(QStringLiteral("<!--aspectsplanetes1° -->"), aspects(80, 100));
  set(QStringLiteral("<!--aspectsplanetes5° -->"), aspects(0, 79.99999999));

  // The nine rows of significators.
  struct TRow {
    // The character that ends the row's placeholder names, as in "Psign4".
    char r;
    // `scheme` selects the sign rulers and the cases of both switches below; `division` is the
    // number put into VariantType for the second half of the row.
    int scheme, division;
  };
  // Read {'4', 8, 6} as: fill the placeholders ending in 4, with the rulers and houses of scheme
  // 8, then judge the sign companions in division 6.
  static constexpr TRow kRows[] = {{'1', 0, 0},  {'2', 5, 1}, {'3', 3, 5},  {'4', 8, 6}, {'5', 7, 8},
                                   {'6', 4, 9},  {'7', 9, 10}, {'8', 1, 11}, {'9', 2, 11}};
  const bool woman = c.Chart.Sex != 0;
  // Taken once, before the loop touches VariantType, so the rulers of all nine rows start from the
  // Ascendant sign of division 0.
  const int ascSign = SignNumberOf(c.GetLongitude2(16));
  const QString smallOpen = QStringLiteral("<span style=\"font-size:7pt;\">(");
  for (const TRow& row : kRows) {
    const QChar r = QLatin1Char(row.r);
    // Up to three rulers come back, 31 or more meaning none. The first is the row's main
    // significator; the other two go into the secondary list.
    const TSignRulers rulers = SignRulersByScheme(ascSign, woman ? 1 : 0, row.scheme);
    set(QStringLiteral("<!--Psign%1-->").arg(r), rulers[0] < 31 ? LittlePointGlyphHtml(rulers[0]) : QString());
    // Lists the planets standing in a house, leaving out the row's three rulers so that none is
    // named twice. It reads the houses while VariantType is still 0, so its calls must stay above
    // the line that sets the row's division.
    auto inHouse = [&](int house, bool named, bool styled) {
      QString list;
      for (int p = 0; p < 12; ++p)
        if (HouseOfPoint2(c, p) == house && p != rulers[0] && p != rulers[1] && p != rulers[2])
          list += LittlePointGlyphHtml(p);
      // An empty list returns early; otherwise the house name would stand in brackets with no
      // planet before it.
      if (list.isEmpty() || !named) return list;
      return list + (styled ? QStringLiteral("<span style=\"%1\">(").arg(FontSizeStyle7()) : smallOpen) + HouseName(house) +
             QStringLiteral(")</span> ");
    };
    QString second;
    // Scheme 7 does not print its second and third rulers; inHouse still leaves them out.
    if (row.scheme != 7)
      for (int i = 1; i < 3; ++i)
        if (rulers[size_t(i)] < 31)
          second += LittlePointGlyphHtml(rulers[size_t(i)]) + smallOpen + GetResTextNum(2132) + QStringLiteral(")</span> ");
    // Each scheme adds the occupants of its own houses. Where two houses are joined, as 6 and 1
    // for scheme 3, the house name is added so the reader can tell the groups apart.
    switch (row.scheme) {
      case 0: second += inHouse(1, false, false); break;
      case 1: second += inHouse(9, false, false); break;
      case 2: second += inHouse(4, false, false); break;
      case 3: second += inHouse(6, true, false) + inHouse(1, true, false); break;
      case 4: second += inHouse(10, false, false); break;
      case 5: second += inHouse(2, false, false); break;
      case 7:
        // Point 5 is used when the chart's Sex is not 0, point 3 otherwise; the general
        // significator of this scheme below makes the same choice.
        second += LittlePointGlyphHtml(woman ? 5 : 3) + smallOpen + GetResText(QStringLiteral("upch11")) +
                  QStringLiteral(")</span> ") + inHouse(7, false, false);
        break;
      case 8: second += inHouse(5, true, false) + inHouse(2, true, false); break;
      case 9: second += inHouse(1, true, true) + inHouse(8, true, true); break;
      default: break;
    }
    set(QStringLiteral("<!--Ssign%1-->").arg(r), second);
    QString general;
    // These points depend on the scheme alone, and for scheme 7 on the sex, never on where the
    // planets stand.
    switch (row.scheme) {
      case 0: case 1: general = LittlePointGlyphHtml(0); break;
      case 2: general = LittlePointGlyphHtml(1); break;
      case 3: general = LittlePointGlyphHtml(0) + LittlePointGlyphHtml(1); break;
      case 4: general = LittlePointGlyphHtml(5) + LittlePointGlyphHtml(0); break;
      case 5: case 8: general = LittlePointGlyphHtml(5); break;
      case 7: general = LittlePointGlyphHtml(woman ? 5 : 3); break;
      case 9: general = LittlePointGlyphHtml(6); break;
      default: break;
    }
    set(QStringLiteral("<!--Gensign%1-->").arg(r), general);
    // From here to the end of the row, longitudes, houses and rulers are asked for with the row's
    // own division.
    c.Chart.VariantType = row.division;
    // Division 1 gets dashes in place of planets, and further down it gets no companions of the
    // ruler either.
    if (row.division == 1) {
      set(QStringLiteral("<!--Ben%1-->").arg(r), QStringLiteral("----"));
      set(QStringLiteral("<!--Mal%1-->").arg(r), QStringLiteral("----"));
    } else {
      QString good, bad;
      // Asked again because the division has changed; `ascSign` above still holds the sign for
      // division 0.
      const int divAsc = SignNumberOf(c.GetLongitude2(16));
      for (int p = 0; p < 12; ++p) {
        // Keeps the active planets that share the Ascendant's sign in this division. They are then
        // split in two: Malefique and MMP go to the bad list, every other nature, neutral
        // included, to the good one.
        if (!IsPointActive(p) || SignNumberOf(c.GetLongitude2(p)) != divAsc) continue;
        const TTypePlane n = c.Chart.States[size_t(p)].Nature;
        (n == Malefique || n == MMP ? bad : good) += LittlePointGlyphHtml(p);
      }
      set(QStringLiteral("<!--Ben%1-->").arg(r), good);
      set(QStringLiteral("<!--Mal%1-->").arg(r), bad);
    }
    // The ruler of the first house is looked up in the row's division, and what is printed is the
    // house that ruler occupies, not the ruler.
    const int firstRuler = HouseMaster2(c, 1);
    set(QStringLiteral("<!--MDc%1-->").arg(r), firstRuler >= 0 && firstRuler < 31 ? HouseName(HouseOfPoint2(c, firstRuler)) : QString());
    int g = row.division == 1 ? 31 : ActiveRulerOf(c.GetLongitude2(16));
    // When no usable ruler is found, the row's first ruler by scheme stands in. That one may be 31
    // as well, which is why the range is tested again before the block.
    if (g < 0 || g >= 31) g = row.division == 1 ? 31 : rulers[0];
    if (g >= 0 && g < 31) {
      QString good, bad;
      const int gSign = SignNumberOf(c.GetLongitude2(g));
      for (int p = 0; p <= 6; ++p) {
        // Companions are the planets 0 to 6 in the same sign as the ruler, the ruler itself
        // excepted; they are split by nature in the same way as those of the Ascendant.
        if (p == g || SignNumberOf(c.GetLongitude2(p)) != gSign) continue;
        const TTypePlane n = c.Chart.States[size_t(p)].Nature;
        (n == Malefique || n == MMP ? bad : good) += LittlePointGlyphHtml(p);
      }
      set(QStringLiteral("<!--Malass%1-->").arg(r), bad);
      set(QStringLiteral("<!--Benass%1-->").arg(r), good);
    }
    // Back to 0 before the next row, whose inHouse calls count on it.
    c.Chart.VariantType = 0;
  }

  // The standard page is saved under this same name, so the two pages do not have separate
  // temporary names.
  return SavePrintTempPage(QStringLiteral("__TempFile___print_Analyse"), page);
}
