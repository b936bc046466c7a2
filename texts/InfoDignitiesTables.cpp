// The traditional tables of a chart: the essential dignities of each point
// (the five rulers of its degree and its almuten) and the almuten table, which
// adds up the dignities of the planets over the chart's hylegical places with
// their accidental scores.
#include "chart/AlmutenTables.h"
#include "chart/AstroEvent.h"
#include "chart/ChartRulers.h"
#include "chart/DegreeDignities.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/ResTexts.h"
#include "texts/ConstructInfos.h"
#include "texts/HtmlFragments.h"

namespace {

// A ruler's glyph; a degree without that ruler (31) shows an empty cell.
QString DignityRulerGlyph(int point) {
  // The range test also turns a negative ruler into the blank cell, so no lookup is made for it.
  return point >= 0 && point < 31 ? CachedPointGlyphHtml(point) : QStringLiteral("&nbsp;");
}

// The prefix must end inside an open Title attribute: the tooltip text goes straight after it, and
// this function then closes the quote, the tag and the cell.
QString DignitiesHeaderCell(const QString& prefix, const char* titleKey, const char* captionKey) {
  return prefix + GetResText(QLatin1String(titleKey)) + QStringLiteral("\">") + GetResText(QLatin1String(captionKey)) +
         QStringLiteral("</td>");
}

// The row letter of the almuten template: rows 0..8 are "a".."i".
QChar AlmutenRowLetter(int row) { return QChar(u'a' + row); }

}  // namespace

// A zero becomes a blank so that only the places where a planet scores stand out; a negative score
// would be printed with its sign.
QString TConstructInfos::AlmutenScoreCell(int score) {
  return score == 0 ? QStringLiteral("&nbsp;") : QString::number(score);
}

// Appends one row per active point to Builder, under a header whose seven cells fix the column
// order. Without a chart nothing is added, not even the heading.
void TConstructInfos::AddDignitiesTable() {
  if (!Chart) return;
  TAstroEvent& c = *Chart;
  Builder.Add(HtmlH2(GetResText(QStringLiteral("titDign"))));
  Builder.Add(QStringLiteral("<table border=\"1\" width=95%\" class=\"tablestyleborder\">"));
  const QString first = QStringLiteral("    <td align=\"center\" Title = \"");
  const QString second = QStringLiteral("    <td  align=\"center\" Title = \"");
  Builder.Add(QStringLiteral("<tr>"));
  Builder.Add(DignitiesHeaderCell(first, "anapla", "planet"));
  Builder.Add(DignitiesHeaderCell(second, "anamaster", "TMaster"));
  Builder.Add(DignitiesHeaderCell(second, "anaexalt", "TExa"));
  Builder.Add(DignitiesHeaderCell(first, "anatrip", "TTri"));
  Builder.Add(DignitiesHeaderCell(first, "anaterm", "TTerm"));
  Builder.Add(DignitiesHeaderCell(first, "anadec", "TDec"));
  Builder.Add(DignitiesHeaderCell(QStringLiteral("    <td style=\"background-color:#FFFFCC\" align=\"center\" Title=\""),
                                  "anaalmu", "TAlm"));
  Builder.Add(QStringLiteral("</tr>"));
  // The cusp flag changes only the spacing of the cell markup; points and cusps get their rulers
  // in the same way.
  auto addRow = [&](int point, bool cusp) {
    TDignities d;
    DignitiesOfPoint(c, point, d);
    const QString cell = cusp ? QStringLiteral("    <td  align=\"center\">") : QStringLiteral("    <td align=\"center\" >");
    Builder.Add(QStringLiteral("<tr>"));
    Builder.Add(cell + CachedPointGlyphHtml(point) + QStringLiteral("</td>"));
    // This order must match the header cells above: domicile, exaltation, triplicity, term, face.
    // Swapping two entries would put rulers under the wrong caption.
    for (int ruler : {d.Domicile, d.Exaltation, d.Triplicity, d.Term, d.Face})
      Builder.Add(cell + DignityRulerGlyph(ruler) + QStringLiteral("</td>"));
    QString almuten = DignityRulerGlyph(d.Almuten);
    // A second almuten shares the cell with the first. It is tested here because DignityRulerGlyph
    // would append a blank where there is none.
    if (d.CoAlmuten >= 0 && d.CoAlmuten < 31) almuten += CachedPointGlyphHtml(d.CoAlmuten);
    Builder.Add((cusp ? QStringLiteral("    <td align=\"center\"  style=\"background-color:#FFFFCC\">")
                      : QStringLiteral("    <td align=\"center\" style=\"background-color:#FFFFCC\" >")) +
                almuten + QStringLiteral("</td>"));
    Builder.Add(QStringLiteral("</tr>"));
  };
  for (int p = 0; p <= 17; ++p)
    if (IsPointActive(p)) addRow(p, false);
  // The twelve cusps, 32 to 43, come after the points; 18 to 31 get no row.
  for (int p = 32; p <= 43; ++p)
    if (IsPointActive(p)) addRow(p, true);
  Builder.Add(QStringLiteral("</table>"));
}

// Fills a page template by replacing its markers with glyphs and scores. The markers are HTML
// comments, so one that is not replaced stays invisible on the page.
void TConstructInfos::AddAlmutensTable() {
  if (!Chart) return;
  int syzygy = 28;
  TAlmutenTable scores{};
  AlmutenTable(*Chart, syzygy, scores);
  QString text = LoadFileToStr(LangResPath(QStringLiteral("AlmutensTable.txt")));
  // The bare numbers 0 to 6 mark the seven planets, in the same order as the score columns.
  for (int n = 0; n <= 6; ++n)
    text.replace(QStringLiteral("<!--%1-->").arg(n), CachedPointGlyphHtml(n));
  text.replace(QStringLiteral("<!--a0-->"), CachedPointGlyphHtml(0));
  text.replace(QStringLiteral("<!--b0-->"), CachedPointGlyphHtml(1));
  text.replace(QStringLiteral("<!--c0-->"), CachedPointGlyphHtml(16));
  text.replace(QStringLiteral("<!--d0-->"), CachedPointGlyphHtml(15));
  // Drawn from the variable rather than a fixed number, and after AlmutenTable has been called
  // with it.
  text.replace(QStringLiteral("<!--e0-->"), CachedPointGlyphHtml(syzygy));
  // Score columns count from 1 because 0 after the letter marks the row's glyph: scores[2][4] goes
  // to the marker c5.
  for (int r = 0; r < int(scores.size()); ++r)
    for (int col = 0; col < 7; ++col)
      text.replace(QStringLiteral("<!--") + AlmutenRowLetter(r) + QString::number(col + 1) + QStringLiteral("-->"),
                   AlmutenScoreCell(scores[size_t(r)][size_t(col)]));
  Builder.Add(HtmlH3(GetResText(QStringLiteral("almc"))));
  Builder.Add(text);
}
