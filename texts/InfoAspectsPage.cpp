// The aspects page of the information panel and the aspect tables other pages reuse.
#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "chart/ChartKinds.h"
#include "chart/ChartRulers.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/FormatText.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "texts/AspectListPage.h"
#include "texts/ConstructInfos.h"
#include "texts/HtmlFragments.h"

#include <algorithm>
#include <cmath>

namespace {

bool ShowsDivisionalType(const TAstroEvent& chart) { return chart.Chart.VariantType != 0; }

// Closes the table cell as well as the span, so the caller must have opened the td and must not
// close it again.
QString TextOf(const QString& key) { return TextSpanOpenTag() + GetResText(key) + QStringLiteral("</span></td>"); }

// A chart derived from another one (a return, a progression, transits) lists the aspects of
// its own points and those of its points to the natal chart's: one glyph stands for the
// point of either chart, so each glyph is marked with the chart it belongs to.
bool ListsBothChartsPoints(const TAstroEvent& chart) {
  const int kind = chart.GetChartKind();
  // The glyphs get no owner mark on a chart that is not derived, on a horary one, or on one whose
  // kind is in the set tested by IsInKindSet.
  return chart.IsDerivedChart() && kind != ChartKind::Horary && !IsInKindSet(kind);
}

// The short mark of the derived chart's own points, after the family of its kind.
QString OwnChartMarkKey(int kind) {
  using namespace ChartKind;
  // The tests run from top to bottom and the first match decides; a derived kind that fits no
  // family ends with the general mark aspown_der.
  if (IsReturnChartKind(kind) || In(kind, {FaganReturn, ProgressedSolarReturn, Anlunar, AnlunarOfSolarReturn}))
    return QStringLiteral("aspown_ret");
  if (In(kind, {PrenatalProgression, SecondaryProgressions, ConverseProgressions, TertiaryProgressions,
                TertiaryProgressions2, ProgressedChart}))
    return QStringLiteral("aspown_prog");
  if (IsSymbolicKind(kind) || IsDirectedFromStartKind(kind) || In(kind, {PrimaryDirections}))
    return QStringLiteral("aspown_dir");
  if (In(kind, {Transits, TransitsInNatalHouses, TransitsOfTheDay})) return QStringLiteral("aspown_tr");
  return QStringLiteral("aspown_der");
}

// The mark after a glyph: the chart's own point, or the natal chart's; its hint names the chart.
QString OwnerMark(const TAstroEvent& chart, bool natal) {
  const QString mark = GetResText(natal ? QStringLiteral("aspown_nat") : OwnChartMarkKey(chart.GetChartKind()));
  // Both texts are escaped below because one stands inside a title attribute, where a quotation
  // mark would end the value, and the other in the element's body.
  const QString hint = natal ? GetResTextNum(6) : ChartKindName(chart.GetChartKind());
  return QStringLiteral("<sub class=\"aspowner\" title=\"") + HtmlEscape(hint) + QStringLiteral("\">") + HtmlEscape(mark) +
         QStringLiteral("</sub>");
}

}  // namespace

// True for the values 4, 6, 7 and 8; 5 is not among them. The pages use it to leave out links,
// including the one that redraws the aspects.
bool IsDialOrSquareModel() { return Vars.ChartType == 4 || (Vars.ChartType >= 6 && Vars.ChartType <= 8); }

// Empty without a chart or with type 0, so it can be called without checking first.
QString TConstructInfos::ChartTypeLabel() const {
  if (!Chart || !ShowsDivisionalType(*Chart)) return QString();
  const int type = Chart->Chart.VariantType;
  // Types from 20 upwards take the word stored under "har", the lower ones that under "div": 19 is
  // still a division, 20 is not.
  return GetResText(type >= 20 ? QStringLiteral("har") : QStringLiteral("div")) + u' ' + DivChartName(type);
}

// Writes the paragraph even when the label is empty, so callers test VariantType first. The
// returned text is a constant and does not depend on the chart.
QString TConstructInfos::AddChartTypeHeading() {
  Builder.AddLine(QStringLiteral("<p style=\"font-weight: bold;\">") + ChartTypeLabel() + QStringLiteral("</p>"));
  return QStringLiteral("(DC)");
}

// Opens the table and leaves it open; the caller adds the rows and the closing tag. The heading
// covers eight columns, three of them under one title, to match the full rows of AddAspectCells.
void TConstructInfos::AddAspectTableHeader() {
  Builder.AddLine(QStringLiteral("<table class=\"normalTable\" style=\"width: auto\">"));
  Builder.AddLine(QStringLiteral("<tr><td colspan=\"3\" width=\"25%\">") + TextSpanOpenTag() + GetResTextNum(30001) +
                  QStringLiteral("</span></td>") + QStringLiteral("<td width=\"30%\">") + TextOf(QStringLiteral("orb")) +
                  QStringLiteral("<td width=\"9%\">&nbsp;") + TextSpanOpenTag() + GetResText(QStringLiteral("_t")) +
                  QStringLiteral("</span>&nbsp;</td>") + QStringLiteral("<td width=\"9%\">&nbsp;") + TextSpanOpenTag() +
                  GetResText(QStringLiteral("_d")) + QStringLiteral("</span>&nbsp;</td>") +
                  QStringLiteral("<td width=\"16%\">") + TextSpanOpenTag() + QStringLiteral("%</span></td>") +
                  QStringLiteral("<td width=\"12%\"></td></tr>"));
}

// The parameters are not in display order. The row shows glyph1, aspectGlyph, glyph2, orb, tMark,
// dMark and strength, and after them the square in a full row; a call with two of these strings
// exchanged would still compile.
void TConstructInfos::AddAspectCells(const QString& glyph1, const QString& glyph2, const QString& square,
                                     const QString& strength, const QString& dMark, const QString& tMark,
                                     const QString& orb, const QString& aspectGlyph) {
  // The compact form writes seven cells with no tr around them and drops the square, so the caller
  // has to open and close the row itself.
  if (CompactAspectRows) {
    const auto cell = [](const char* width, const QString& text) {
      // arg works on the opening tag before the text is appended, so a percent sign inside the
      // text is left alone.
      return QStringLiteral("<td width=\"%1\" align=\"left\" valign=\"middle\">").arg(QLatin1String(width)) + text +
             QStringLiteral("</td>");
    };
    Builder.Add(cell("4%", glyph1) + cell("3%", aspectGlyph) + cell("3%", glyph2) + cell("10%", orb) +
                cell("3%", tMark) + cell("3%", dMark) + cell("7%", strength));
    return;
  }
  static const QString open = QStringLiteral("<td width=\"10%\" align=\"left\" valign=\"middle\">");
  Builder.AddLine(QStringLiteral("<tr>") + open + glyph1 + QStringLiteral("</td>") + open + aspectGlyph +
                  QStringLiteral("</td>") + open + glyph2 + QStringLiteral("</td>") + open + orb + QStringLiteral("</td>") +
                  open + tMark + QStringLiteral("</td>") + open + dMark + QStringLiteral("</td>") +
                  QStringLiteral("<td width=\"10%\" align=\"left\" valign=\"right\">") + strength +
                  QStringLiteral("</td>") + open + square + QStringLiteral("</td></tr>"));
}

// Link mode 1 gives each row an asp_planeid link, whatever the chart kind. Other modes link only
// the kinds listed below, solar returns and comparisons of two charts. The row may be skipped
// altogether, so callers cannot assume that one was written.
void TConstructInfos::AddAspectRow(int linkMode, const TAsp& a) {
  if (!Chart) return;
  const int kind = Chart->GetChartKind();
  // An aspect with a point of the other chart gets no row on the kinds of this set. The return
  // comes before the pointer flag is raised and before the row is counted.
  if (a.PairKind != 0 && IsInKindSet(kind)) return;
  // Glyphs point at what they open, except on the charts whose glyphs command nothing.
  GlyphCursorPointer() = !(kind == 110 || (kind >= 151 && kind <= 154) || kind == 161 || (kind >= 212 && kind <= 214));
  const QString aspectGlyph = AspectGlyphHtml(a.AspectType);
  // PairKind tells which end belongs to the natal chart: 1 the first point, 2 the second, and 0
  // neither. The owner marks below follow the same rule.
  QString glyph1 = a.PairKind == 1 ? CachedRadixPointGlyphHtml(a.Point1) : CachedPointGlyphHtml(a.Point1);
  QString glyph2 = a.PairKind == 2 ? CachedRadixPointGlyphHtml(a.Point2) : CachedPointGlyphHtml(a.Point2);
  if (ListsBothChartsPoints(*Chart)) {
    glyph1 += OwnerMark(*Chart, a.PairKind == 1);
    glyph2 += OwnerMark(*Chart, a.PairKind == 2);
  }
  const QString tMark = QStringLiteral("&nbsp;") + (a.Applying ? ApplyingText : SeparatingText) + QStringLiteral("&nbsp;");
  const QString dMark = a.Dissociate ? QStringLiteral("&nbsp;") + DissociateText + QStringLiteral("&nbsp;")
                                     : QStringLiteral("&nbsp;");
  const TAngleParts orb = SplitAngle(a.Orb, TShownTo::Second);
  const QString orbText =
      Format(QStringLiteral("%.2d&deg;&nbsp;%.2d&#8217;&nbsp;%.2d&#8221;"), orb.Degrees, orb.Minutes, orb.Seconds);
  // The number is padded on the right to three characters before the sign: 85 gives "85 %" and 100
  // gives "100%".
  const QString strength = Format(QStringLiteral("%-3.0f"), a.Strength) + QStringLiteral("%");
  const QString square = AspectFamilySquareHtml(a.PairQuality);

  QString open, close;
  // Points are written one higher than their number, the aspect type as it is: points 0 and 4 with
  // type 3 give 01-05-03. Whatever reads the link must subtract the 1 again.
  const QString code = Format(QStringLiteral("%.2d-%.2d-%.2d"), a.Point1 + 1, a.Point2 + 1, a.AspectType);
  if (linkMode == 1) {
    open = Format(QStringLiteral("<a href =\"msg asp_planeid %d %d %s\">"), int(a.PairKind), int(a.PairQuality), code);
  } else if (kind == 105 || kind == 106 || kind == 107 || kind == 109 || kind == 180 || IsSolarReturn(*Chart) ||
             IsTwoChartComparison(*Chart)) {
    open = QStringLiteral("<a href =\"msg aspects ") + code + QStringLiteral("\">");
  }
  if (!open.isEmpty()) close = QStringLiteral("</a>");
  // Replaces any link chosen above with a plain span, so rows on a divisional chart or on the dial
  // and square models open nothing. It has to come after the link choice and before the cells are
  // wrapped.
  if (ShowsDivisionalType(*Chart) || IsDialOrSquareModel()) {
    open = QStringLiteral("<span class=\"tableinfos\">");
    close = QStringLiteral("</span>");
  }
  // Reads open and close by reference at each call. With neither link nor span both are empty and
  // the text passes unchanged.
  const auto wrap = [&](const QString& text) { return open + text + close; };
  // No out-of-sign mark: a plain blank, not an underlined link of nothing.
  AddAspectCells(wrap(glyph1), wrap(glyph2), wrap(square), wrap(strength), a.Dissociate ? wrap(dMark) : dMark,
                 wrap(tMark), wrap(orbText), wrap(aspectGlyph));
  // Counts rows actually written; the early returns above do not reach it.
  ++AspectRowCount;
  // Lowers the flag raised before the glyphs were built. A new return added in between would have
  // to lower it as well, or glyphs built later would keep the pointer.
  GlyphCursorPointer() = false;
}

// Adds the rows in which the selected point stands at either end, then the link back to all
// aspects. Chart is used unchecked, so callers must have tested it, and the table is left for them
// to close.
void TConstructInfos::FinishAspectTable() {
  AspectRowCount = 0;
  // Recomputed before the loop starts, since the loop holds references into the aspect list.
  Chart->RecomputeAspects();
  const int selected = Chart->Chart.SelectedPoint;
  for (const TAsp& a : Chart->AspectList())
    if (a.Point1 == selected || a.Point2 == selected) AddAspectRow(1, a);
  if (!IsDialOrSquareModel())
    Builder.AddLine(QStringLiteral("<tr><td colspan=\"7\"><br /><a href =\"MSG RedrawAllAspect\">") + GetResTextNum(2149) +
                    QStringLiteral("</a></td></tr>"));
}

bool TConstructInfos::BuildAspectsPage() {
  // Reset ahead of the checks, so the count is 0 even when the page cannot be built.
  AspectRowCount = 0;
  if (!Chart || FileName.isEmpty()) return false;
  Builder.Clear();
  Builder.AddLine(QStringLiteral("<h3>") + GetResTextNum(2519) + QStringLiteral("</h3>"));
  const int current = Vars.Infos_En_Cours;
  // For the pages 12 and 21 the button bar and the sorting are left out, and a divisional chart
  // gets its type in a paragraph instead of in the bar.
  const bool analysisKind = current == 12 || current == 21;
  if (!analysisKind) {
    // The bar comes from a language resource file holding a marker for the division's name. The
    // marker is replaced by nothing on an undivided chart, so it does not stay in the page.
    QString buttons = LoadFileToStr(LangResPath(QStringLiteral("Btns_Aspects.txt")));
    // The division's name on a divisional chart, nothing on the others.
    buttons.replace(QStringLiteral("<!--AddInfosDc-->"), ShowsDivisionalType(*Chart)
                                                             ? QStringLiteral("<p>") + ChartTypeLabel() + QStringLiteral("</p>")
                                                             : QString());
    Builder.AddLine(buttons);
  } else if (ShowsDivisionalType(*Chart)) {
    Builder.AddLine(QStringLiteral("<p style=\"font-weight: bold\">") + ChartTypeLabel() + QStringLiteral("</p>"));
  }
  Chart->RecomputeAspects();
  const bool sorted = !analysisKind && Vars.ShowAsp == 3;
  // Acts on the chart itself, not on a copy, so it is paired with the SortAspects(0) after the
  // table under the same condition.
  if (sorted) Chart->SortAspects(1);
  AddAspectTableHeader();
  // Page 3 lists the chart's aspects that pass the ShowAsp filter, with the links of mode 0. The
  // other pages list those of the selected point, unfiltered and with the links of mode 1.
  if (current == 3) {
    for (const TAsp& a : Chart->AspectList())
      if (AspectShownByFilter(a, Vars.ShowAsp)) AddAspectRow(0, a);
  } else {
    FinishAspectTable();
  }
  Builder.AddLine(QStringLiteral("</table>"));
  if (sorted) Chart->SortAspects(0);
  return SaveToFile();
}
