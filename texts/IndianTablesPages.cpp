// The Indian-astrology pages of the information panel: the Ashtakavarga table with
// the Gochar of a transit chart (kind 39), the friendship (46) and upachaya (54)
// tables, the varga dignities and vimsopaka (70), the lunar mansions (47) and the
// rulers of a house cusp (43). The sidereal switch and the chart's divisional type
// they change come back when the page is done, also when a step fails.
#include "texts/IndianTablesPages.h"

#include "analysis/LunarDay.h"
#include "analysis/Synastry.h"
#include "calculators/VargaDignity.h"
#include "chart/AstroEvent.h"
#include "chart/ChartRulers.h"
#include "chart/Dignities.h"
#include "chart/IndianChart.h"
#include "chart/IndianTables.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/FontSizeStyles.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/StringUtils.h"
#include "foundation/Variables.h"
#include "texts/ConstructInfos.h"
#include "texts/HtmlFragments.h"
#include "texts/PageFrame.h"
#include "texts/InfoPageKinds.h"

#include <cmath>

// Counts signs inclusively from the one holding point 16, the Ascendant, so that sign is house 1.
// With the Ascendant in sign 10, sign 2 gives 2 - 10 + 1 = -7, and adding 12 makes it house 5. One
// wrap is enough because both signs lie in 1 to 12.
int WholeSignHouseOfSign(TAstroEvent& chart, int sign) {
  const int a = chart.GetSign(16);
  int h = sign - a + 1;
  if (h <= 0) h += 12;
  return h;
}

bool IsMoolatrikona(int point, double longitude) { return IsInMoolatrikona(point, longitude); }

int IndianOrderForDignities(int position) { return IndianOrderPoint(position); }

// Fills the chart's VargaPoints, which BuildVimsopakaPage prints afterwards, so it has to run
// before that table is written.
void ComputeVimsopakaPoints(TAstroEvent& chart) { ComputeVargaDignityTable(chart); }

// Hands the fields of TVimsopaka out through references. The order is shad, count, shodasa, dasa,
// sapta, which is neither the struct's naming order nor the column order of the page. Four of the
// five are doubles, so two swapped arguments would compile and merely show wrong columns.
void VimsopakaScores(TAstroEvent& chart, int planet, double& shad, int& count, double& shodasa, double& dasa,
                     double& sapta) {
  const TVimsopaka v = VimsopakaStrengths(chart, planet);
  shad = v.shadvarga;
  count = v.count;
  shodasa = v.shodasavarga;
  dasa = v.dasavarga;
  sapta = v.saptavarga;
}

QString LunarMansionLinkHtml(const QString& name, int lord) { return LunarMansionLink(name, lord); }

namespace {

// The members of the Ashtakavarga: the seven planets, the node and the Ascendant when the settings count them.
bool InAshtakavargaSet(int p) { return PointInSet(AshtakavargaContributors(), p); }

QString GocharMark(bool favourable) {
  // A smiling or a frowning face: the page needs no symbol font for them.
  return favourable ? QStringLiteral("<span style=\"font-size:14pt; color: #8D03D8\">&#9786;</span>")
                    : QStringLiteral("<span style=\"font-size:14pt; color: #FE3E00\">&#9785;</span>");
}

}  // namespace

// The screen form clears the builder, writes a whole page and finishes it. The print form appends
// nothing but the table to whatever the builder already holds, with smaller type and paler cells,
// and leaves opening and closing the page to its caller.
bool TConstructInfos::BuildAshtakavargaPage(bool print) {
  if (!Chart) return false;
  TAstroEvent& ev = *Chart;
  // Read before the switch below turns the sidereal zodiac on. Read afterwards it would no longer
  // tell the user's own setting, on which the extra sentence "ashta1" in the introduction depends.
  const bool wasSidereal = Vars.Opts[0];
  const TSiderealSwitch sidereal(true);
  const QString font = FontFamilyStyle();
  const QString size = print ? QStringLiteral("font-size: %1px;").arg(PointsToPixels(7)) : TextFontSizeStyle() + u';';
  const QString s1 = QStringLiteral("style=\"") + font + QStringLiteral("; color:#000; ") + size + u'"';
  const QString s2 = QStringLiteral("style=\"") + font + QStringLiteral("; color:#000; ") + size +
                     QStringLiteral("  border:none\"");
  int ownTotal = 0;
  {
    // The scores are computed and shown for divisional type 0. The scope closes at the end of this
    // block, so the chart has its own type back before the Gochar table is built. The sidereal
    // switch, declared outside, stays on for both.
    const TVariantScope variant(ev, 0);
    ComputeAshtakavarga(ev);
    if (!print) {
      Builder.Clear();
      Builder.AddLine(HtmlPageHeader(GetResTextNum(2479), QString(), true, QString()));
      Builder.AddLine(HtmlH3(GetResTextNum(2479)));
      Builder.AddLine(QStringLiteral("<p style=\"") + FontSizeStyle9() + QStringLiteral("; padding-bottom: 3px;\">") +
                      GetResText(QStringLiteral("ashta2")) + u' ' +
                      (wasSidereal ? QString() : GetResText(QStringLiteral("ashta1")) + u' ') +
                      GetResText(QStringLiteral("ashta3")) + QStringLiteral("</p>"));
    }
    // The points that get a column, in Indian order, with bit 7 of each entry masked off. The
    // heading row and the twelve sign rows all walk this one list, which keeps glyphs and numbers
    // aligned.
    std::vector<int> columns;
    for (int j = 0; j <= 16; ++j) {
      const int p = IndianOrderPoint(j) & 0x7F;
      if (InAshtakavargaSet(p)) columns.push_back(p);
    }
    Builder.AddLine(QStringLiteral(
        "<table border=\"1\" width=\"94%\" class=\"tablestyleborder\" style=\"padding: 0; spacing: 0\" >"));
    Builder.AddLine(QStringLiteral("  <tr>"));
    for (int p : columns)
      Builder.AddLine(QStringLiteral("    <td width=\"9%\" align=\"middle\" ") + s1 + u'>' +
                      (print ? LittlePointGlyphHtml(p, 1) : CachedPointGlyphHtml(p)) + QStringLiteral("</td>"));
    Builder.AddLine(QStringLiteral("    <td width=\"10%\" ") + s2 + QStringLiteral(">&nbsp;</td>"));
    Builder.AddLine(QStringLiteral("    <td width=\"9%\" ") + s2 + QStringLiteral(">&nbsp;</td>"));
    Builder.AddLine(QStringLiteral("  </tr>"));
    const double asc = ev.GetLongitude(16);
    for (int k = 1; k <= 12; ++k) {
      // Rows start at the Ascendant's sign and go once round the zodiac. With the Ascendant at 285
      // degrees, row 1 gives 285 / 30 = 9.5, hence sign 10; row 4 gives 375, wrapped to 15, hence
      // sign 1. The house names in the last column therefore run from 1 to 12.
      const int sign = int(std::fmod(asc + 30.0 * (k - 1), 360.0) / 30.0) + 1;
      Builder.AddLine(QStringLiteral("  <tr>"));
      int sum = 0;
      for (int p : columns) {
        // The score table is indexed by the compact number of the point, not by the point itself,
        // and by the sign counted from 0, while sign here counts from 1.
        const int v = ev.Chart.Ashtakavarga[size_t(CompactPointIndex(p))][size_t(sign - 1)];
        sum += v;
        // The point stands in this sign, so its score is highlighted and added to ownTotal. As the
        // rows visit each sign once, a column contributes one score to that total.
        if (ev.GetSign(p) == sign) {
          ownTotal += v;
          Builder.AddLine(QStringLiteral("    <td width=\"9%\" ") + s1 +
                          QStringLiteral(" align=\"center\" bgcolor=\"#abd8fe\"><span style=\"color:#526eab; "
                                         "font-weight: bold\">") +
                          QString::number(v) + QStringLiteral("</span></td>"));
        } else {
          Builder.AddLine(QStringLiteral("    <td width=\"9%\" ") + s1 + QStringLiteral(" align=\"center\" bgcolor=\"") +
                          (print ? QStringLiteral("#ffffff") : QStringLiteral("#e2f6fd")) + QStringLiteral("\">") +
                          QString::number(v) + QStringLiteral("</td>"));
        }
      }
      Builder.AddLine(QStringLiteral("     <td width=\"9%\" align=\"center\" ") + s1 + QStringLiteral(" bgcolor=\"") +
                      (print ? QStringLiteral("#FFFFFF") : QStringLiteral("#c9f9fb")) +
                      QStringLiteral("\"><span style=\"color:#000\"><b>") + QString::number(sum) +
                      QStringLiteral("</b></span></td>"));
      Builder.AddLine(print ? QStringLiteral("    <td width=\"10%\" bgcolor=\"#fff\" align=\"center\">") +
                                  LittleSignGlyphHtml(sign) + QStringLiteral("</td>")
                            : QStringLiteral("    <td width=\"10%\"  align=\"center\">") + SignGlyphHtml(sign) +
                                  QStringLiteral("</td>"));
      Builder.AddLine(QStringLiteral("     <td width=\"10%\" align=\"center\" ") + s1 +
                      (print ? QStringLiteral(" bgcolor=\"#FAFAFA\">") : QStringLiteral(">")) +
                      HouseName(WholeSignHouseOfSign(ev, sign)) + QStringLiteral("</td>"));
      Builder.AddLine(QStringLiteral("  </tr>"));
    }
    Builder.AddLine(QStringLiteral("</table>"));
    if (!print) {
      Builder.AddLine(GetResTextPara(QStringLiteral("_2480")));
      Builder.AddLine(QStringLiteral("<table width=\"100%\" border=\"0\" cellspacing=\"5\" cellpadding=\"0\" "
                                     "style=\"padding-top:2mm; padding-bottom: 2mm\">"));
      // The two legend colours repeat the screen colours of the sum column and of the highlighted
      // cells above. They are separate literals, so a colour changed there has to be changed here
      // too.
      for (const auto& [colour, text] : {std::pair{"#c9f9fb", 2481}, std::pair{"#abd8fe", 2482}})
        Builder.AddLine(QStringLiteral("  <tr>\r\n    <td width=\"7%\" style=\"background-color: %1; border: 1px solid "
                                       "#88bee7;\">&nbsp;</td>\r\n    <td width=\"93%\">&nbsp;")
                            .arg(QLatin1String(colour)) +
                        GetResTextNum(text) + QStringLiteral("</td>\r\n  </tr>"));
      Builder.AddLine(QStringLiteral("</table>"));
      // The figure shown beside ownTotal: 28, plus 4 for each of the two settings that is on. With
      // both on the text reads against 36, with one against 32.
      const int maximum = 28 + (Vars.UseRahuInAshta ? 4 : 0) + (Vars.UseAscInAshta ? 4 : 0);
      Builder.AddLine(FormatResTextPara(QStringLiteral("ashta4"), ownTotal, maximum));
      Builder.AddLine(QStringLiteral("<p>&nbsp;</p>"));
    }
  }
  // A printed table ends here, without the transit table and without FinishPage, since the
  // surrounding document is still being written.
  if (print) return true;
  if (IsTransitKind(ev.GetChartKind())) Builder.AddLine(GocharTableHtml());
  return FinishPage();
}

// Fills a language-dependent HTML template by replacing its placeholders, first for the base
// chart, then for each divisional type chosen in the settings. A template that is missing or empty
// gives an empty string, and the page simply lacks this table.
QString TConstructInfos::GocharTableHtml() {
  TAstroEvent& ev = *Chart;
  QString text = LoadFileToStr(LangResPath(QStringLiteral("tablegochar.txt")));
  if (text.isEmpty()) return text;
  // Sets the type the chart already has, so its only purpose is to put that type back on return;
  // the loop below assigns VariantType directly.
  const TVariantScope variant(ev, ev.Chart.VariantType);
  // Type 0 has to stay first. Its pass consumes the glyph and house placeholders, so the houses
  // shown are those of the base chart; later passes find these placeholders gone and only fill in
  // their own column.
  std::vector<std::pair<int, int>> types{{0, 0}};  // (divisional type, column)
  // Setting slot i belongs to template column i + 2, so slot 0 fills column 2 and slot 3 column 5.
  // A slot outside 1 to 19 is skipped without moving the others, and its column stays empty.
  for (size_t i = 0; i < Vars.Array_DC_Gochar.size(); ++i)
    if (Vars.Array_DC_Gochar[i] > 0 && Vars.Array_DC_Gochar[i] <= 19)
      types.push_back({Vars.Array_DC_Gochar[i], int(i) + 2});
  for (const auto& [d, c] : types) {
    // Numbers the template rows. It advances only for points that pass the filter below and
    // restarts with each type, so a given point meets the same row number in every column.
    int n = 0;
    for (int l = 0; l < 12; ++l) {
      const int q = PointAtPosition(l) & 0x7F;
      if (!((q >= 0 && q <= 6) || q == 10 || q == 11)) continue;
      const QString tag = QString::number(n);
      text.replace(QStringLiteral("<!--p") + tag + QStringLiteral("-->"), CachedPointGlyphHtml(q));
      // GocharFavourable takes no type argument: the type to judge is passed through the chart,
      // and must be set before the call.
      ev.Chart.VariantType = d;
      const QString mark = GocharMark(GocharFavourable(ev, q));
      if (d != 0) {
        // Only the first point of a type finds the column heading still in place; for the
        // following points this replacement does nothing.
        text.replace(QStringLiteral("TD%1").arg(c), DivChartAbbrev(d).trimmed());
        text.replace(QStringLiteral("<!--col%1-%2-->").arg(c).arg(n), mark);
      } else {
        text.replace(QStringLiteral("<!--r") + tag + QStringLiteral("-->"), mark);
      }
      text.replace(QStringLiteral("<!--g") + tag + QStringLiteral("-->"),
                   HouseName(SignCount(ev.GetLongitude(16), ev.GetLongitude(q))));
      ++n;
    }
  }
  // Blanks the headings of columns no type was assigned to. Their cell placeholders can stay,
  // because they are HTML comments and do not show. The leading bracket restricts the match to
  // text at the start of a cell.
  for (int c = 2; c <= 8; ++c) text.replace(QStringLiteral(">TD%1").arg(c), QStringLiteral(">&nbsp;"));
  text.replace(QStringLiteral("style=\"border-bottom-style: none\""),
               QStringLiteral("style=\"border-bottom-style: none; ") + TextFontSizeStyle() + QStringLiteral(";\""));
  return text;
}

// ---- Friendship and upachaya ----

double FriendshipLongitude(TAstroEvent& chart, bool second, int planet) {
  return second ? chart.GetLongitude2(planet) : chart.GetLongitude(planet);
}

// Puts the glyph directly behind the marker and leaves the marker in place, so a cell can take
// several glyphs. Each new one lands to the left of those already there: inserting planet 6, then
// planet 2, shows 2 before 6. A row without the marker is left unchanged.
void InsertGlyphAfterMarker(QString& row, int category, int planet) {
  const QString marker = QStringLiteral("<!-%1-->").arg(category);
  const qsizetype at = row.indexOf(marker, 0, Qt::CaseInsensitive);
  if (at < 0) return;
  row.insert(at + marker.size(), u' ' + LittlePointGlyphHtml(planet, 1));
}

// Gives, for each house and planet, a set of bits whose numbers are the marker numbers of
// BuildFriendshipPage. A planet is entered in one house only, but may carry several bits, such as
// a relation together with exaltation, and then appears in several columns of that row.
TFriendshipMatrix FriendshipMatrix(TAstroEvent& chart, bool second) {
  std::array<std::array<uint8_t, 7>, 7> relation{};
  PlanetRelationTable(chart, relation);
  TFriendshipMatrix m{};
  for (int p = 0; p <= 6; ++p) {
    const double x = FriendshipLongitude(chart, second, p);
    // The dispositor is taken from the second domicile rulers first; 31 means that there is none,
    // and the ordinary domicile ruler is used instead. BuildPointRulersPage asks in the opposite
    // order, so the two can name different rulers for the same longitude.
    int s = SecondDomicileRulerOf(x);
    if (s == 31) s = DomicileRulerOf(x);
    const int h = HouseOfPointLead(chart, second, p);
    // A planet without a valid house is left out altogether, which also keeps the index h within
    // rows 1 to 12.
    if (h < 1 || h > 12) continue;
    uint16_t bits = 0;
    // A dispositor outside the seven planets has no relation: no friendship mark.
    if (s >= 0 && s <= 6) {
      // The relation code is not the bit number. Codes 0 to 4 run from great friend through
      // friend, neutral and enemy to great enemy, and go to bits 7, 0, 2, 1 and 8. Code 3, for
      // example, sets bit 1, which the page shows in its "En_" column.
      const int r = relation[size_t(p)][size_t(s)];
      if (r == 1) bits |= 1u << 0;
      if (r == 3) bits |= 1u << 1;
      if (r == 2) bits |= 1u << 2;
      if (r == 0) bits |= 1u << 7;
      if (r == 4) bits |= 1u << 8;
    }
    if (IsMoolatrikona(p, x)) bits |= 1u << 3;
    if (IsInSecondDomicile(p, x)) bits |= 1u << 4;
    if (IsExalted(p, x)) bits |= 1u << 5;
    if (IsInFall(p, x)) bits |= 1u << 6;
    m[size_t(h)][size_t(p)] |= bits;
  }
  return m;
}

// A nonzero argument selects the chart's second set of longitudes and the title that goes with it.
// The matrix is read with the zodiac and divisional type currently in force; unlike the other
// tables here, this one switches neither.
bool TConstructInfos::BuildFriendshipPage(int second) {
  if (!Chart) return false;
  const TFriendshipMatrix m = FriendshipMatrix(*Chart, second != 0);
  Builder.Clear();
  const QString title = GetResText(second ? QStringLiteral("Title2") : QStringLiteral("Title3"));
  Builder.AddLine(HtmlPageHeader(title, QString(), true, QString()));
  Builder.AddLine(HtmlH3(title));
  Builder.AddLine(QStringLiteral(
      "<table border=\"1\" width=\"100%\"  class=\"tablestyleborder\" style=\"padding: 0; spacing: 0\" >"));
  Builder.AddLine(QStringLiteral("  <tr align=\"center\">"));
  Builder.AddLine(QStringLiteral("      <td class=\"bgblue\" >&nbsp;</td>"));
  // These headings and the marker numbers in the row loop below are two parallel lists: "Mu_"
  // stands over marker 3, "Fr_" over marker 0, "Ne_" over marker 2. Moving a column means moving
  // it in both.
  for (const char* key : {"Mu_", "Ru_", "Ex_", "Ch_", "GF_", "Fr_", "En_", "GE_", "Ne_"})
    Builder.AddLine(QStringLiteral("      <td class=\"bgblue\">") + GetResText(QLatin1String(key)) +
                    QStringLiteral("</td>"));
  Builder.AddLine(QStringLiteral("  </tr>"));
  for (int h = 1; h <= 12; ++h) {
    // The row is put together as text with empty marked cells and goes to the builder only after
    // the glyphs have been inserted, as they can land in its cells in any order.
    QString row;
    for (int marker : {3, 4, 5, 6, 7, 0, 1, 8, 2})
      row += QStringLiteral("    <td style=\"background-image: url(css/img/blanc-trans-max.png)\"><!-%1--></td>\r\n")
                 .arg(marker);
    row += QStringLiteral("  </tr>");
    Builder.AddLine(QStringLiteral("  <tr align=\"center\">"));
    Builder.AddLine(QStringLiteral("      <td class=\"bgblue\">") + HouseName(h) + QStringLiteral("</td>"));
    // Planets are taken from 6 down to 0 because each insertion goes in front of the earlier ones;
    // within a cell they then read in ascending order.
    for (int p = 6; p >= 0; --p)
      for (int b = 0; b <= 8; ++b)
        if (m[size_t(h)][size_t(p)] & (1u << b)) InsertGlyphAfterMarker(row, b, p);
    Builder.AddLine(row);
  }
  Builder.AddLine(QStringLiteral("</table>"));
  Builder.AddLine(HtmlH4(GetResText(QStringLiteral("caption"))));
  Builder.AddLine(QStringLiteral("<table width=\"100%\" border=\"0\" cellspacing=\"2\" cellpadding=\"2\">"));
  bool first = true;
  // The legend has its own order, unlike that of the columns, and needs no matching because each
  // abbreviation travels with its explanation.
  for (const auto& [abbrev, text] :
       {std::pair{"Mu_", "MoolaTrad"}, std::pair{"Ru_", "TMaster"}, std::pair{"Ex_", "Exalt"}, std::pair{"Ch_", "Fall"},
        std::pair{"Fr_", "frendDom"}, std::pair{"En_", "ennemyDom"}, std::pair{"Ne_", "neutralDom"},
        std::pair{"GF_", "ddgam"}, std::pair{"GE_", "ddgen"}}) {
    Builder.AddLine(QStringLiteral("  <tr>"));
    Builder.AddLine((first ? QStringLiteral("    <td width=\"10%\"><p>") : QStringLiteral("    <td><p>")) +
                    GetResText(QLatin1String(abbrev)) + QStringLiteral("</p></td>"));
    Builder.AddLine((first ? QStringLiteral("    <td width=\"90%\"><p>") : QStringLiteral("    <td><p>")) +
                    GetResText(QLatin1String(text)) + QStringLiteral("</p></td>"));
    Builder.AddLine(QStringLiteral("  </tr>"));
    first = false;
  }
  Builder.AddLine(QStringLiteral("       </table>"));
  return FinishPage();
}

// Each offset is the distance from the row's house, so the later columns already include the step
// to the root. For house 1 the root is (0 + 7) % 12 + 1 = 8, and the 10th counted from 8 is house
// 5, which column 2 gives directly as (0 + 4) % 12 + 1.
int UpachayaHouse(int column, int house) {
  // The offsets from house i of the root (8th), the master (itself), and the 10th,
  // 11th and 3rd counted from the root.
  static constexpr int kOffsets[5] = {7, 0, 4, 5, 9};
  // A column or house out of range gives 0, which is no house; a caller has to test for it before
  // using the result as an index.
  if (column < 0 || column > 4 || house < 1 || house > 12) return 0;
  return (house - 1 + kOffsets[column]) % 12 + 1;
}

bool TConstructInfos::BuildUpachayaPage() {
  if (!Chart) return false;
  TAstroEvent& ev = *Chart;
  Builder.Clear();
  const TSiderealSwitch sidereal(true);
  const TVariantScope variant(ev, 0);
  Builder.AddLine(HtmlPageHeader(QStringLiteral("Informations"), QString(), true, QString()));
  Builder.AddLine(HtmlH3(GetResText(QStringLiteral("HUppa"))));
  Builder.AddLine(QStringLiteral("<table id=\"upa\" border=\"1\" width=\"100%\"  style=\"border-collapse:collapse; "
                                 "padding: 0; spacing: 0\" >"));
  Builder.AddLine(QStringLiteral("  <tr align=\"center\" valign=\"bottom\">"));
  const QString span = TextSpanOpenTag();
  Builder.AddLine(QStringLiteral("    <td colspan=\"3\" width=\"25%\">") + span + GetResText(QStringLiteral("THouse")) +
                  QStringLiteral("</td>"));
  // Same order as the offsets in UpachayaHouse, since k indexes both. The letters A to E under the
  // headings follow from k as well.
  const char* heads[5] = {"TRoot", "TMaster", "10thA", "11thA", "3thA"};
  for (int k = 0; k < 5; ++k)
    Builder.AddLine(QStringLiteral("    <td width=\"15%\">") + span + GetResText(QLatin1String(heads[k])) +
                    QStringLiteral("<br />") + QChar(u'A' + k) + QStringLiteral("</td>"));
  Builder.AddLine(QStringLiteral("  </tr>"));
  for (int i = 1; i <= 12; ++i) {
    Builder.AddLine(QStringLiteral("  <tr align=\"center\" valign=\"middle\">"));
    Builder.AddLine(QStringLiteral("    <td colspan=\"3\" width=\"25%\">") + span + HouseName(i) + QStringLiteral("</td>"));
    for (int k = 0; k < 5; ++k) {
      // Points 32 to 43 are the cusps of houses 1 to 12, hence 31 plus the house number. The cell
      // shows the ruler of that cusp's longitude in the second set, and stays blank when the ruler
      // is 31, meaning none.
      const int ruler = ActiveRulerOf(ev.GetLongitude2(31 + UpachayaHouse(k, i)));
      Builder.AddLine((k >= 3 ? QStringLiteral("    <td width=\"15%\" bgcolor=\"#c6dffc\">")
                              : QStringLiteral("    <td width=\"15%\">")) +
                      (ruler == 31 ? QStringLiteral("&nbsp;") : CachedPointGlyphHtml(ruler)) + QStringLiteral("</td>"));
    }
    Builder.AddLine(QStringLiteral("  </tr>"));
  }
  Builder.AddLine(QStringLiteral("</table>"));
  return FinishPage();
}

// ---- Varga dignities and vimsopaka ----

namespace {

// Indexed by the dignity code. LegendSwatch draws its samples from the same entries, so a colour
// changed here changes in the table and in the legend together, but reordering the entries would
// give the codes other colours.
const char* const kDignityStyles[9] = {
    "style=\"border: 1px solid gray; background-color: #FFFF00; text-align: center\"",
    "style=\"border: 1px solid gray; background-color: #CEFFCE; text-align: center\"",
    "style=\"background: transparent; url(css/img/blanc-trans.png); border: 1px solid gray; text-align: center\"",
    "style=\"border: 1px solid gray; background-color: #FFE4AC; text-align: center\"",
    "style=\"border: 1px solid gray; background-color: #FFDF8C; text-align: center\"",
    "style=\"border: 1px solid gray; background-color: #88EE11; text-align: center\"",
    "style=\"text-align: center\"",
    "style=\"border: 1px solid gray; background-color: #abd9fc; text-align: center\"",
    "style=\"border: 1px solid gray; background-color: #E6DCE9; text-align: center\"",
};

// The code goes into the style table unchecked and must be 0 to 8. The pad is appended to the text
// as HTML and only widens the legend's first column.
QString LegendSwatch(int code, const char* key, const char* pad) {
  return QStringLiteral("<td ") + QLatin1String(kDignityStyles[code]) + QStringLiteral(">&nbsp;&nbsp;</td><td>&nbsp;") +
         GetResText(QLatin1String(key)) + QLatin1String(pad) + QStringLiteral("</td>");
}

const QString kVimsopakaTable = QStringLiteral(
    "<table width=\"96%\" border=\"1\" cellspacing=\"0\" cellpadding=\"0\" style=\"border-collapse: collapse; border: 1px "
    "solid gray\">");

}  // namespace

bool TConstructInfos::BuildVimsopakaPage() {
  if (!Chart) return false;
  TAstroEvent& ev = *Chart;
  const TSiderealSwitch sidereal(true);
  // Runs after the sidereal switch, so the points are worked out in the sidereal zodiac, and
  // before the tables that read them.
  ComputeVimsopakaPoints(ev);
  QString titles[9];
  for (int c = 0; c <= 7; ++c) titles[c] = GetResText(QStringLiteral("rul%1").arg(c));
  Builder.Clear();
  Builder.AddLine(HtmlPageHeader(GetResText(QStringLiteral("titDign")), QString(), true, QString()));
  {
    // Restores the chart's divisional type, which the dignity loop overwrites row by row. The
    // scope ends ahead of the last table, so VimsopakaScores sees the chart's own type and not 19,
    // the last one of the loop.
    const TVariantScope variant(ev, ev.Chart.VariantType);
    Builder.AddLine(HtmlH3(GetResText(QStringLiteral("titDign"))));
    Builder.AddLine(QStringLiteral("<table width=\"96%\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\" "
                                   "style=\"border-collapse: collapse; border: 1px solid gray\">"));
    // The heading and every row use these same two helpers, which keeps the sign cells under their
    // point. Positions 12, 13 and 14 get no column even when active.
    const auto shown = [](int q) { return IsActivePoint(q) && q != 12 && q != 13 && q != 14; };
    const auto pointAt = [](int q) { return Vars.OrderToHindu ? IndianOrderForDignities(q) : q; };
    for (int p = 0; p <= 19; ++p) {
      if (p == 0) {
        Builder.AddLine(QStringLiteral("  <tr>"));
        Builder.AddLine(QStringLiteral("  <td>&nbsp;</td>"));
        for (int q = 0; q <= 16; ++q)
          if (shown(q)) Builder.AddLine(QStringLiteral("  <td align=\"center\">") + CachedPointGlyphHtml(pointAt(q)) +
                                        QStringLiteral("</td>"));
        Builder.AddLine(QStringLiteral("  </tr>"));
      }
      Builder.AddLine(QStringLiteral("  <tr>"));
      for (int q = 0; q <= 16; ++q) {
        if (!shown(q)) continue;
        if (q == 0) Builder.AddLine(QStringLiteral("  <td>%1</td>").arg(DivChartAbbrev(p).trimmed()));
        // Neither DignityCode nor GetSign takes a divisional type; both are asked about the chart
        // as it stands, so the row's type has to be set first.
        ev.Chart.VariantType = p;
        const int point = pointAt(q);
        // Codes above 8 are folded into 8, so neither the style table nor the titles can be read
        // past their nine entries.
        const int code = std::min<int>(DignityCode(ev, point), 8);
        // All three values go through one call, which replaces the places in a single pass; a
        // percent sign inside a title or glyph is not taken for another place.
        Builder.AddLine(QStringLiteral("  <td %1 title=\"%2\">%3</td>")
                            .arg(QLatin1String(kDignityStyles[code]), titles[code],
                                 LittleSignGlyphHtml(ev.GetSign(point))));
      }
      Builder.AddLine(QStringLiteral("  </tr>"));
    }
    Builder.AddLine(QStringLiteral("</table>"));
    Builder.AddLine(QStringLiteral("<div style=\"padding-top:2mm\">"));
    Builder.AddLine(QStringLiteral("<table border=\"0\" cellspacing=\"0\" cellpadding=\"0\">"));
    Builder.AddLine(QStringLiteral("<tr>") + LegendSwatch(0, "inExalt", "") + LegendSwatch(4, "inDom", "") +
                    QStringLiteral("</tr>"));
    Builder.AddLine(QStringLiteral("<tr>") + LegendSwatch(3, "smulatrik", "&nbsp;") + LegendSwatch(5, "svargo", "") +
                    QStringLiteral("</tr>"));
    Builder.AddLine(QStringLiteral("<tr>") + LegendSwatch(1, "inFall", "") + LegendSwatch(7, "inExil", "") +
                    QStringLiteral("</tr>"));
    Builder.AddLine(QStringLiteral("<tr>") + LegendSwatch(8, "vim_recmut", "&nbsp;&nbsp;") + LegendSwatch(2, "pereg", "") +
                    QStringLiteral("</tr>"));
    Builder.AddLine(QStringLiteral("</table>"));
    Builder.AddLine(QStringLiteral("</div>"));

    Builder.AddLine(HtmlH3(QStringLiteral("Vimsopaka Bala")));
    Builder.AddLine(kVimsopakaTable);
    const auto planetAt = [](int q) { return Vars.OrderToHindu ? IndianOrderPlanet(q) : q; };
    for (int p = 0; p <= 19; ++p) {
      if (p == 0) {
        Builder.AddLine(QStringLiteral("  <tr>"));
        Builder.AddLine(QStringLiteral("  <td>&nbsp;</td>"));
        for (int q = 0; q <= 6; ++q)
          if (IsActivePoint(q))
            Builder.AddLine(QStringLiteral("  <td style=\"text-align: center\">") + CachedPointGlyphHtml(planetAt(q)) +
                            QStringLiteral("</td>"));
        Builder.AddLine(QStringLiteral("  </tr>"));
      }
      Builder.AddLine(p == 0 || p == 8 ? QStringLiteral("  <tr class=\"bgblue\">") : QStringLiteral("  <tr>"));
      for (int q = 0; q <= 6; ++q) {
        if (!IsActivePoint(q)) continue;
        if (q == 0) Builder.AddLine(QStringLiteral("  <td>%1</td>").arg(DivChartAbbrev(p)));
        // Indexed by planet first, then by divisional type. The planet goes through planetAt here
        // as in the heading, so the numbers follow the glyphs when the Hindu order is on.
        Builder.AddLine(QString::asprintf("  <td class=\"tdrightpadding\">%.1f</td>",
                                          ev.VargaPoints[size_t(planetAt(q))][size_t(p)]));
      }
      Builder.AddLine(QStringLiteral("  </tr>"));
    }
    Builder.AddLine(QStringLiteral("</table>"));
  }
  Builder.AddLine(HtmlH3(QStringLiteral("Shadvarga etc.")));
  Builder.AddLine(kVimsopakaTable);
  Builder.AddLine(QStringLiteral("  <tr>"));
  Builder.AddLine(QStringLiteral("  <td width=\"6%\" >&nbsp;</td>"));
  for (const char* head : {"Shad Varga", "Sapta Varga", "Dasa Varga", "Shodasa Varga", "Dasamsa Avastha"})
    Builder.AddLine(QStringLiteral("<td width=\"18%\" class=\"tdrightpadding\">") + QLatin1String(head) +
                    QStringLiteral("</td>"));
  Builder.AddLine(QStringLiteral("  </tr>"));
  // All seven planets get a row here, whether or not they are active, in the order of the setting.
  for (int r = 0; r <= 6; ++r) {
    const int m = Vars.OrderToHindu ? IndianOrderPlanet(r) : r;
    double shad = 0, shodasa = 0, dasa = 0, sapta = 0;
    int count = 0;
    VimsopakaScores(ev, m, shad, count, shodasa, dasa, sapta);
    Builder.AddLine(QStringLiteral("  <tr>"));
    Builder.AddLine(QStringLiteral("  <td>") + CachedPointGlyphHtml(m) + QStringLiteral("</td>"));
    // Follows the headings above, which differ from the order of the output arguments of
    // VimsopakaScores. The count comes separately because it is an integer.
    for (double v : {shad, sapta, dasa, shodasa})
      Builder.AddLine(QString::asprintf("<td class=\"tdrightpadding\">%.1f</td>", v));
    // The precision pads with a zero to two digits, so a count of 3 is shown as 03.
    Builder.AddLine(QString::asprintf("<td class=\"tdrightpadding\">%.2d</td>", count));
    Builder.AddLine(QStringLiteral("  </tr>"));
  }
  Builder.AddLine(QStringLiteral("</table>"));
  Builder.AddLine(QStringLiteral("<p>&nbsp;</p>"));
  return FinishPage();
}

// ---- Lunar mansions ----

void TConstructInfos::WriteLunarMansionsTable(bool page, const QString& extra) {
  // Shared by the full page and the table embedded in another page; both callers have checked that
  // Chart is set. The page form adds a rule under the headings and, for a derived chart, a second
  // row with the natal position.
  TAstroEvent& ev = *Chart;
  (void)extra;
  // Lasts until the method returns, so the scores and all the longitudes and signs below are
  // sidereal.
  const TSiderealSwitch sidereal(true);
  {
    // Puts the divisional type back should the computation leave another one. The scores must
    // exist before the first row is written, because the last cell reads them.
    const TVariantScope keep(ev, ev.Chart.VariantType);
    ComputeAshtakavarga(ev);
  }
  const bool derived = ev.IsDerivedChart();
  const QString style = TextFontFamilyStyle() + (page ? QStringLiteral(" line-height:14pt; ") : QString()) +
                        TextFontSizeStyle() + QStringLiteral("; font-weight:bold");
  Builder.AddLine(QStringLiteral("<table width=\"100%\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">"));
  Builder.AddLine(QStringLiteral("  <tr>"));
  const auto head = [&](const QString& text, bool left) {
    if (page)
      return QStringLiteral("    <td align=\"center\" style=\"") + style + QStringLiteral("\">") + text +
             QStringLiteral("<hr style=\"line-height:4pt; border : 1px solid #576db4\" noshade ></td>");
    return QStringLiteral("    <td align=\"") + (left ? QStringLiteral("left") : QStringLiteral("center")) +
           QStringLiteral("\" style=\"") + style + QStringLiteral("\">") + text + QStringLiteral("</td>");
  };
  if (derived) Builder.AddLine(page ? head(QStringLiteral("&nbsp;"), false) : QStringLiteral("    <td>&nbsp;</td>"));
  // The order has to match the cells written below: point, lord, sub-lord, number of the mansion,
  // its name, score. The fifth, 2372, is the name and is aligned left like its cells.
  for (int n : {2368, 2370, 2538, 2371, 2372, 2369}) Builder.AddLine(head(GetResTextNum(n), n == 2372));
  Builder.AddLine(QStringLiteral("  </tr>"));
  // Writes the cells of one position without opening or closing the row, so that the caller can
  // put the chart letter in front. Longitude and sign are passed in, which lets the same code
  // serve the transit and the natal position of a point.
  const auto cells = [&](double x, int sign, int g) {
    const TNakshatra m = NakshatraOf(x);
    QString row = QStringLiteral("    <td align=\"center\">") + CachedPointGlyphHtml(g) + QStringLiteral("</td>\r\n") +
                  QStringLiteral("    <td align=\"center\">") + CachedPointGlyphHtml(m.lord) +
                  QStringLiteral("</td>\r\n") + QStringLiteral("    <td align=\"center\">") +
                  CachedPointGlyphHtml(m.subLord) + QStringLiteral("</td>\r\n");
    const QString link = LunarMansionLinkHtml(m.name, m.lord);
    row += page ? QStringLiteral("    <td align=\"center\">%1</td>\r\n    <td align=\"left\">%2</td>\r\n")
                      .arg(m.nakshatra)
                      .arg(link)
                : QStringLiteral("    <td align=\"center\"><p>%1</p></td>\r\n    <td align=\"left\"><p>%2</p></td>\r\n")
                      .arg(m.nakshatra)
                      .arg(link);
    // Only contributors to the Ashtakavarga have a score. For other points no cell is added, and
    // the row ends one cell early. The sign test keeps the index within the twelve columns of the
    // table.
    if (InAshtakavargaSet(g) && sign >= 1 && sign <= 12) {
      const int v = ev.Chart.Ashtakavarga[size_t(CompactPointIndex(g))][size_t(sign - 1)];
      row += page ? QStringLiteral("<td>%1</td>").arg(v) : QStringLiteral("<td><p>%1</p></td>").arg(v);
    }
    return row;
  };
  for (int i = 0; i <= 43; ++i) {
    const int g = IndianOrderPoint(i);
    // Points 30 to 32 are never listed. The range is tested before IsActivePoint, so an entry that
    // is no valid point is dropped without being looked up.
    if ((g >= 30 && g <= 32) || g < 0 || g >= PointCount || !IsActivePoint(g)) continue;
    Builder.AddLine(QStringLiteral(" <tr>"));
    if (derived && page) Builder.AddLine(QStringLiteral("    <td  align=\"center\">&nbsp;T&nbsp;</td>"));
    Builder.Add(cells(ev.GetLongitude(g), ev.GetSign(g), g));
    // The natal row is written only when it would say something else: a point with exactly the
    // same longitude in both sets keeps its single row.
    if (derived && page && ev.GetLongitude2(g) != ev.GetLongitude(g)) {
      Builder.AddLine(QStringLiteral(" </tr>"));
      Builder.AddLine(QStringLiteral(" <tr>"));
      Builder.AddLine(QStringLiteral("    <td  align=\"center\">&nbsp;") + GetResText(QStringLiteral("LetterNatal")) +
                      QStringLiteral("&nbsp;</td>"));
      Builder.Add(cells(ev.GetLongitude2(g), ev.GetSign2(g), g));
    }
    Builder.AddLine(QStringLiteral(" </tr>"));
  }
  Builder.AddLine(QStringLiteral(" </table>"));
}

// The optional text goes above the heading, directly after the page header, and is added here and
// not by the shared table method.
bool TConstructInfos::BuildLunarMansionsPage(const QString& extra) {
  if (!Chart) return false;
  Builder.Clear();
  Builder.AddLine(HtmlPageHeader(GetResText(QStringLiteral("mans_title")), QString(), true, QString()));
  if (!extra.isEmpty()) Builder.AddLine(extra);
  Builder.AddLine(HtmlH3(GetResText(QStringLiteral("mans_title"))));
  WriteLunarMansionsTable(true, extra);
  return FinishPage();
}

// Appends to a page under construction: it neither clears the builder nor finishes the page, and
// without a chart it adds nothing.
void TConstructInfos::AddLunarMansionsTable(const QString& extra) {
  if (!Chart) return;
  if (!extra.isEmpty()) Builder.AddLine(extra);
  WriteLunarMansionsTable(false, extra);
}

// ---- The rulers of a house cusp ----

bool TConstructInfos::BuildPointRulersPage() {
  if (!Chart) return false;
  TAstroEvent& ev = *Chart;
  // The cusp chosen on the wheel; with none chosen (a planet, or nothing yet, as after a
  // restart), the first house's.
  int p = ev.Chart.SelectedPoint;
  if (p < 32 || p > 43) p = 32;
  Builder.Clear();
  const QString title = FormatResTextNum(2503, PlanetName(p));
  Builder.AddLine(HtmlPageHeader(title, QString(), true, QString()));
  Builder.AddLine(HtmlH3(title));
  if (ev.Chart.VariantType != 0) AddChartTypeHeading();
  // Read before the switch below, so the longitude shown and the domicile ruler follow the user's
  // own choice of zodiac; only the mansion is forced to the sidereal one.
  const double x = ev.GetLongitude(p);
  Builder.AddLine(QStringLiteral("<p>") + LongitudeGlyphSpan(x) + u' ' +
                  FormatLatitudeDms(ev.Chart.LocalSpace, ev.GetDeclination(p)) + QStringLiteral("</p>"));
  TNakshatra m;
  {
    // The mansion is always read in the sidereal zodiac.
    const TSiderealSwitch sidereal(true);
    // The longitude is asked for again and x not reused, because x may have been read in the
    // tropical zodiac. The block then ends the switch, so the analyses at the bottom of the page
    // run under the user's setting.
    m = NakshatraOf(ev.GetLongitude(p));
  }
  const int r1 = m.lord, r2 = m.subLord;
  // The ordinary ruler comes first here, and the second one is asked only when the first gives 31,
  // that is none.
  int d = DomicileRulerOf(x);
  if (d == 31) d = SecondDomicileRulerOf(x);
  Builder.AddLine(FormatResTextNumPara(2504, CachedPointGlyphHtml(d)));
  Builder.AddLine(FormatResTextNumPara(2505, CachedPointGlyphHtml(r2), PlanetName(p)));
  Builder.AddLine(FormatResTextNumPara(2506, CachedPointGlyphHtml(r1), PlanetName(p)));
  // The analyses follow the order of the sentences above, sub-lord first and lord second.
  AddPlanetAnalysis(true, r2);
  AddPlanetAnalysis(true, r1);
  return FinishPage();
}

// Ties each page kind to its builder; the two integers passed along are not used. Kind 39 takes
// the screen form of the Ashtakavarga, and kind 46 the friendships of the first set of longitudes.
// The print form and the second set are reached only by calling the methods directly.
void RegisterIndianTablePages() {
  RegisterInfoPageBuilder({39}, [](TConstructInfos& infos, int, int) { return infos.BuildAshtakavargaPage(false); });
  RegisterInfoPageBuilder({43}, [](TConstructInfos& infos, int, int) { return infos.BuildPointRulersPage(); });
  RegisterInfoPageBuilder({46}, [](TConstructInfos& infos, int, int) { return infos.BuildFriendshipPage(0); });
  RegisterInfoPageBuilder({47}, [](TConstructInfos& infos, int, int) { return infos.BuildLunarMansionsPage(); });
  RegisterInfoPageBuilder({48}, [](TConstructInfos& infos, int, int) { return infos.BuildBhinnaSarvaAshtakavargaPage(); });
  RegisterInfoPageBuilder({54}, [](TConstructInfos& infos, int, int) { return infos.BuildUpachayaPage(); });
  RegisterInfoPageBuilder({70}, [](TConstructInfos& infos, int, int) { return infos.BuildVimsopakaPage(); });
}
