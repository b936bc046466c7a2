/*
 * Turns chart scores into HTML pages: a table comparing charts by domain, and a page rating the
 * twelve houses. Comparison scores go through ComparisonNote to a note picture from 1 to 6, either
 * from one event or averaged over both directions of a pair. House pages run from the sign on each
 * cusp to that sign's Ashtakavarga total, then to a level from 0 to 8 with its picture and text.
 * The Ashtakavarga is computed before the totals are read. Page files are named from counters that
 * last for the run, so successive pages do not share a name.
 */
#include "texts/DomainPages.h"

#include "calculators/CalcComp.h"
#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "chart/ChartRulers.h"
#include "chart/CombinedCharts.h"
#include "chart/Dignities.h"
#include "chart/IndianChart.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Names.h"
#include "foundation/PagePolicy.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/StringUtils.h"
#include "foundation/StringsBuilder.h"
#include "foundation/TrueDateFormat.h"
#include "foundation/Variables.h"
#include "texts/ConstructInfos.h"
#include "texts/HtmlFragments.h"
#include "texts/InterpBase.h"
#include "texts/PageFrame.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Numbers the pairs of life-domain page files (screen, print) of this run.
int g_domainsPageCounter = 0;

// The twelve level cells share the width of a page of 1004 pixels less its margins and
// the text column beside them: 1004 x 0.6 / 12.
constexpr int kDomainCellWidth = 50;

// The words of the notes 1..6.
constexpr int kFirstNoteText = 1178;

}  // namespace

// Maps a raw score to a picture number from 1 to 6. Scores 0 to 8 are looked up, so 3 gives 3 and
// 4 gives 4, while 2 also gives 3. A negative score falls to note 1 and one above 8 to note 6,
// which keeps the index inside the table.
int ComparisonNote(int score) {
  static const int kNotes[9] = {1, 2, 3, 3, 4, 5, 5, 6, 6};
  if (score < 0) return 1;
  return score > 8 ? 6 : kNotes[score];
}

// Returns false without touching the builder when there is no chart. Otherwise it works directly
// on the event's own chart, which is overwritten for the calculation and put back before
// returning.
bool BuildComparisonTablePage(TConstructInfos& infos) {
  if (!infos.Chart) return false;
  TAstroEvent& ev = *infos.Chart;
  const TEphem saved = ev.Chart;
  // A natal chart is rated by the sky of the moment; any other chart by its second
  // chart's own Ashtakavarga.
  const bool natal = ev.Chart.Kind == 107;
  if (!natal) {
    // A copy is taken because AssignEphems fills the same event that holds the second chart; the
    // arguments must not refer into what is being written.
    const TEphem second = ev.Second;
    AssignEphems(ev, second, second);
  }
  ComputeAshtakavarga(ev);
  RunComparison(ev, natal);
  // Copied out after RunComparison has filled them, so the table no longer depends on the event's
  // chart.
  const std::array<int16_t, 11> scores = ev.Chart.ComparisonNotes;

  TStringsBuilder& b = infos.Builder;
  b.Clear();
  b.AddLine(HtmlPageHeader(AccentsToHtml(GetResTextNum(2057)), QString(), true, QString()));
  b.AddLine(HtmlH3(AccentsToHtml(GetResText(QStringLiteral("yday")))));
  b.AddLine(QStringLiteral("<table width=\"95%\" border=\"0\" cellspacing=\"0\" cellpadding=\"5\">"));
  // Two domains share a row: an even index opens it and an odd one closes it. With eleven domains,
  // index 10 opens a sixth row that the loop leaves open.
  for (int d = 0; d < 11; ++d) {
    if (d % 2 == 0) b.AddLine(QStringLiteral("  <tr height=\"42\">"));
    b.AddLine(QStringLiteral("    <td width=\"60\" align=\"center\" valign=\"top\">") +
              NoteImageHtml(ComparisonNote(scores[size_t(d)])) + QStringLiteral("</td>"));
    b.AddLine(QStringLiteral("    <td>") + PlainTextSpanOpenTag() + AccentsToHtml(GetResTextNum(1043 + d)) +
              QStringLiteral("</span></td>"));
    if (d % 2 == 1) b.AddLine(QStringLiteral("  </tr>"));
  }
  // An empty picture cell and text cell complete the row opened by the eleventh domain, and the
  // row is then closed. With an even number of domains these lines would have to go.
  b.AddLine(QStringLiteral("    <td width=\"60\" >&nbsp;</td>"));
  b.AddLine(QStringLiteral("    <td>&nbsp;</td>"));
  b.AddLine(QStringLiteral("  </tr>"));
  b.AddLine(QStringLiteral("</table>"));

  b.AddLine(QStringLiteral("<h3>") + AccentsToHtml(GetResText(QStringLiteral("caption"))) + QStringLiteral("</h3>"));
  b.AddLine(QStringLiteral("<table width=\"100%\" border=\"0\" cellspacing=\"0\" cellpadding=\"4\" >"));
  // The legend also sets two notes per row, but six is even, so the loop closes its last row
  // itself. The texts run from 1178 to 1183.
  for (int note = 1; note <= 6; ++note) {
    if (note % 2 == 1) b.AddLine(QStringLiteral("  <tr>"));
    b.AddLine(QStringLiteral("    <td width=\"51\"  align=\"center\" valign=\"top\">") + NoteImageHtml(note) +
              QStringLiteral("</td>"));
    b.AddLine(QStringLiteral("    <td width=\"103\">") + PlainTextSpanOpenTag() +
              AccentsToHtml(GetResTextNum(kFirstNoteText + note - 1)) + QStringLiteral("</span></td>"));
    if (note % 2 == 0) b.AddLine(QStringLiteral("  </tr>"));
  }
  b.AddLine(QStringLiteral("</table>"));
  b.AddLine(QStringLiteral("</body></html>"));
  const bool ok = infos.SaveToFile();
  // Done whether or not the file was saved, so the caller gets its own chart back in both cases.
  ev.Chart = saved;
  return ok;
}

// Scores the pair in both directions, since the result may depend on which chart comes first, and
// averages each domain. Neither input chart is modified.
std::array<int, 11> AveragedComparisonScores(const TEphem& first, const TEphem& second) {
  auto pair = std::make_unique<TAstroEvent>();
  auto scored = [&pair](const TEphem& a, const TEphem& b) {
    AssignEphems(*pair, a, b);
    // Clears the notes of the previous direction, so a domain that is not scored holds -1, which
    // ComparisonNote shows as note 1.
    pair->Chart.ComparisonNotes.fill(-1);
    TCalcComp(*pair).ScoreComparison();
    return pair->Chart.ComparisonNotes;
  };
  const std::array<int16_t, 11> x = scored(first, second), y = scored(second, first);
  std::array<int, 11> notes{};
  // Integer division drops the half: 3 and 4 give 3, and -1 and 4 give 1.
  for (size_t d = 0; d < notes.size(); ++d) notes[d] = (x[d] + y[d]) / 2;
  return notes;
}

namespace {

// Numbers the comparison table pages of this run.
int g_comparisonTableCounter = 0;

// A chart's line of the comparison table: its name in bold, its title and its date.
QString ComparisonTableChartLine(const TEphem& chart) {
  // The name and title are escaped before they join the markup, so a character such as < in a name
  // cannot break the page.
  TTrueDate date = chart.Date;
  return AccentsToHtml(QStringLiteral("<span style=\"font-weight: bold\">") + HtmlEscape(chart.Names[D_nom]) +
                       QStringLiteral("</span> ") + HtmlEscape(ChartTitle(chart)) + u' ' + FormatIn(date, 0, 7));
}

}  // namespace

// Fills the template's markers and returns the path of the saved page, or an empty string when the
// template is empty or the file cannot be saved. The counter advances even if saving fails.
QString ComparisonTablePage(const TEphem& first, const TEphem& second, const QString& title) {
  const std::array<int, 11> notes = AveragedComparisonScores(first, second);
  QString page = ReadPageTemplate(LangResPath(QStringLiteral("BaseTableauComp.htm")));
  if (page.isEmpty()) return QString();
  auto put = [&page](const QString& marker, const QString& text) { page.replace(marker, text, Qt::CaseInsensitive); };
  put(QStringLiteral("<qtitle>"), HtmlEscape(title));
  for (int n = 1; n <= 6; ++n) put(QStringLiteral("<ic_%1>").arg(n), NoteImageHtml(n));
  // "<icon11>" before "<icon1>", which it begins with.
  for (int k = 11; k >= 1; --k)
    put(QStringLiteral("<icon%1>").arg(k), NoteImageHtml(ComparisonNote(notes[size_t(k - 1)])));
  put(QStringLiteral("<i1>"), ComparisonTableChartLine(first));
  put(QStringLiteral("<i2>"), ComparisonTableChartLine(second));
  const QString path = LangResPath(QStringLiteral("__TempFile__%1_Comp.htm").arg(g_comparisonTableCounter++));
  return SaveStrToFile(path, page) ? path : QString();
}

// Returns the first level whose inclusive upper bound holds the score, so each row of bounds must
// stay ascending. With 8 rows, a score of 30 gives level 3, 31 gives level 4 and 42 gives level 8.
int DomainLevel(int score, int rowCount) {
  // The upper bound of levels 0..7 for 7, 8 and 9 rows; above the last, level 8.
  static const int kBounds[3][8] = {
      {17, 20, 23, 26, 31, 34, 36, 39},
      {19, 23, 27, 30, 33, 36, 38, 41},
      {21, 24, 30, 34, 37, 40, 43, 47},
  };
  // Row counts outside 7 to 9 use the nearest set of bounds, which keeps the index between 0 and
  // 2.
  const int row = std::clamp(rowCount, 7, 9) - 7;
  for (int level = 0; level < 8; ++level)
    if (score <= kBounds[row][level]) return level;
  return 8;
}

int DomainRowCount() { return int(SarvashtakavargaRows().size()); }

// The nine levels select texts 18000 to 18008.
QString DomainLevelText(int score) { return GetResTextNum(18000 + DomainLevel(score, DomainRowCount())); }

// The house named, then its meaning (the meanings are shared with the month calendar).
QString HouseDomainText(int house) {
  return FormatResText(QStringLiteral("domhouse"), HouseName(house), HouseMeaningText(house).trimmed());
}

// Indexed by sign number from 1 to 12; slot 0 stays zero. BuildDomainsPage runs
// ComputeAshtakavarga on the chart before calling this.
std::array<int, 13> DomainSignScores(TAstroEvent& chart) {
  std::array<int, 13> scores{};
  for (int s = 1; s <= 12; ++s) scores[size_t(s)] = SarvashtakavargaTotal(chart.Chart, s);
  return scores;
}

namespace {

// The sign 1..12 on the cusp of each house, read in the sidereal zodiac of the Ashtakavarga.
std::array<int, 13> CuspSigns(TAstroEvent& chart) {
  std::array<int, 13> signs{};
  // Must be in place before the longitudes are read, and lasts until the function returns. The
  // cusps are points 32 to 43.
  TSiderealSwitch sidereal(true);
  for (int h = 1; h <= 12; ++h) signs[size_t(h)] = SignNumberOf(chart.GetLongitude(31 + h));
  return signs;
}

// The level pictures and scores of the twelve houses put into a template.
void FillHouseCells(QString& page, const std::array<int, 13>& cuspSigns, const std::array<int, 13>& scores) {
  const int rows = DomainRowCount();
  for (int h = 1; h <= 12; ++h) {
    const QString numeral = IntToRoman(h);
    // A house takes the score of the sign on its cusp: if house 4 has sign 7 there, it shows
    // scores[7]. Two houses with the same sign show the same score.
    const int score = scores[size_t(cuspSigns[size_t(h)])];
    page.replace(QStringLiteral("images/de_{") + numeral + u'}',
                 QStringLiteral("images/de_") + QString::number(DomainLevel(score, rows)), Qt::CaseInsensitive);
    page.replace(QStringLiteral("<!--M") + numeral + QStringLiteral("-->"), QString::number(score),
                 Qt::CaseInsensitive);
  }
}

// The counter advances with each file, so a screen page numbered 0 is followed by a print page
// numbered 1. The path is set even when saving fails; rely on the returned flag.
bool SaveDomainsFile(TStringsBuilder& b, const QString& page, const QString& stem, QString& path) {
  b.SetText(page);
  path = LangResPath3(stem + QString::number(g_domainsPageCounter) + QStringLiteral(".htm"));
  ++g_domainsPageCounter;
  return b.SaveToFile(path);
}

}  // namespace

// Writes the screen page, then the print page, from the same scores and cusps. False means that a
// template was empty or a save failed; if the print page is the one that fails, the screen file
// already exists.
bool BuildDomainsPage(TAstroEvent& chart, QString& screenPath, QString& printPath, int screenWidth) {
  TVariantScope plain(chart, 0);
  TStringsBuilder b(100000);
  ComputeAshtakavarga(chart);
  const std::array<int, 13> scores = DomainSignScores(chart);
  const std::array<int, 13> cuspSigns = CuspSigns(chart);
  const QString identity = ChartIdentityHtml(chart);

  const QString screenTemplate = screenWidth >= 1200 ? QStringLiteral("BaseDomaines.htm")
                                                     : QStringLiteral("BaseDomainessmall.htm");
  QString page = ReadPageTemplate(LangResPath(screenTemplate));
  if (page.isEmpty()) return false;
  FillHouseCells(page, cuspSigns, scores);
  QString script;
  // Builds one case per house, setting the house's meaning and its level text. The template must
  // supply the surrounding switch at the //switch marker. JsStringLiteral provides the quotes, as
  // none are added here.
  for (int h = 1; h <= 12; ++h) {
    const int score = scores[size_t(cuspSigns[size_t(h)])];
    script += kCrLf + QStringLiteral("case ") + QString::number(h) + QStringLiteral(" : ") + kCrLf +
              QStringLiteral("        $('#text1Domains').html(") + JsStringLiteral(AccentsToHtml(HouseDomainText(h))) +
              QStringLiteral("); ") + kCrLf + QStringLiteral("        $('#text2Domains').html(") +
              JsStringLiteral(AccentsToHtml(DomainLevelText(score))) + QStringLiteral(");") + kCrLf +
              QStringLiteral("        break;") + kCrLf;
  }
  page.replace(QStringLiteral("//switch"), script, Qt::CaseInsensitive);
  page.replace(QStringLiteral("<td width=\"7%\""), QStringLiteral("<td width=\"%1\"").arg(kDomainCellWidth),
               Qt::CaseInsensitive);
  page.replace(QStringLiteral("<!--idThm-->"), identity, Qt::CaseInsensitive);
  // Runs after the markers are filled, so the picture references already have their final names.
  AbsolutizeHtmlRefs(page);
  if (!SaveDomainsFile(b, page, QStringLiteral("__TempFile__Domains"), screenPath)) return false;

  page = ReadPageTemplate(LangResPath(QStringLiteral("BaseDomainesPrint.htm")));
  if (page.isEmpty()) return false;
  FillHouseCells(page, cuspSigns, scores);
  page.replace(QStringLiteral("<idThm>"), identity, Qt::CaseInsensitive);
  AbsolutizeHtmlRefs(page);
  return SaveDomainsFile(b, page, QStringLiteral("__TempFile__printDomains"), printPath);
}
