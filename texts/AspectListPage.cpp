// The printable list of a chart's aspects: three aspects side by side on each line,
// in blocks of forty lines, with the chart's printed header at the foot of the table.
#include "texts/AspectListPage.h"

#include "chart/AspectTypes.h"
#include "chart/AstroEvent.h"
#include "foundation/FileUtils.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Folders.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PagePolicy.h"
#include "foundation/ResTexts.h"
#include "foundation/StringUtils.h"
#include "foundation/Variables.h"
#include "texts/ConstructInfos.h"
#include "texts/HtmlFragments.h"
#include "texts/PrintHeader.h"

#include <algorithm>

namespace {

// Packs three values into one integer, a byte each, so only their low eight bits count. Points 1
// and 4 with family 2 give 1 + 512 + 262144 = 262657, and swapping the points gives a different
// key.
int PackAspectPair(int first, int family, int second) { return (first & 0xFF) | (family & 0xFF) << 8 | (second & 0xFF) << 16; }

// Fills a missing aspect in a line. It spans seven columns, the width of one group, so that the
// columns stay aligned.
const QString kListFiller = QStringLiteral("<td colspan=\"7\">&nbsp;</td>");

// The angles, the Part of Fortune and the cusps (display mode 1 leaves them out).
bool IsAngleOrCusp(int p) { return (p >= 15 && p <= 17) || (p >= 32 && p <= 43); }

}  // namespace

// Mode 1 rejects an aspect if either point is an angle or cusp, while mode 2 looks at the second
// point alone. Other modes let everything through.
bool AspectShownByFilter(const TAsp& a, int mode) {
  if (mode == 1) return !IsAngleOrCusp(a.Point1) && !IsAngleOrCusp(a.Point2);
  if (mode == 2) return a.Point2 == 16 || a.Point2 == 17 || a.Point2 >= 32;
  return true;
}

QString AspectListHeadHtml() {
  QString head = QStringLiteral("<thead class=\"ArrayTitleCell\">\r\n<tr>\r\n");
  // Each group spans 3 + 1 + 2 + 1 = 7 columns and takes 33 percent of the width, so three groups
  // fill 99 percent.
  for (int g = 0; g < 3; ++g) {
    head += QStringLiteral("<th  class=\"TitleCell\" width=\"10%\" colspan=\"3\" style=\"color:white; text-align: left;\">") +
            GetResTextNum(30001) + QStringLiteral("</th>");
    head += QStringLiteral("<th  class=\"TitleCell\" width=\"10%\" style=\"color:white; text-align: left;\">&nbsp;") +
            GetResText(QStringLiteral("_2525")) + QStringLiteral("&nbsp;</th>");
    for (const char* key : {"_t", "_d"})
      head += QStringLiteral("<th  class=\"TitleCell\" width=\"3%\" style=\"text-align: left; color:white\">") +
              GetResText(QLatin1String(key)) + QStringLiteral("&nbsp;</th>");
    head += QStringLiteral("<th  class=\"TitleCell\" width=\"7%\" style=\"text-align: left; color:white;\">%</th>\r\n");
  }
  head += QStringLiteral("</tr>\r\n</thead>\r\n");
  return head;
}

bool IsAspectPairListed(const TAsp& a, std::vector<int>& seen) {
  const int family = AspectFamily(a.AspectType);
  const int key1 = PackAspectPair(a.Point1, family, a.Point2);
  // The same pair with its points exchanged. Only one key is stored, so both must be searched; the
  // same points with another family still count as new.
  const int key2 = PackAspectPair(a.Point2, family, a.Point1);
  if (std::find_if(seen.begin(), seen.end(), [&](int k) { return k == key1 || k == key2; }) != seen.end()) return true;
  seen.push_back(key1);
  return false;
}

// Rows run down the columns, not across. Five rows give two lines: rows 0, 2, 4 and then rows 1, 3
// and a filler.
QString AspectListBodyHtml(const QStringList& rows) {
  QString body;
  const auto row = [&](qsizetype i, qsizetype end) { return i < end ? rows[i] : kListFiller; };
  // Blocks of at most forty lines of three rows, as many as the rows need: none is lost.
  for (qsizetype s = 0; s < rows.size();) {
    const qsizetype m = rows.size() - s;
    // The limit of 119 makes a full block 119 / 3 + 1 = 40 lines; 120 would give 41. For smaller
    // remainders three times the result always exceeds the rows left, so the last block takes them
    // all.
    const qsizetype r = std::min<qsizetype>(m, 119) / 3 + 1;
    const qsizetype end = rows.size();
    for (qsizetype k = 0; k < r && s + k < end; ++k)
      body += QStringLiteral("<tr>") + row(s + k, end) + row(s + k + r, std::min(end, s + 3 * r)) +
              row(s + k + 2 * r, std::min(end, s + 3 * r)) + QStringLiteral("</tr>\r\n");
    s += 3 * r;
  }
  return body;
}

// Needs a chart and a file name. The shared builder first serves as scratch space for single rows,
// then for the table, and finally for the whole page.
bool TConstructInfos::BuildAspectListPage(bool print) {
  if (!Chart || FileName.isEmpty()) return false;
  Builder.Clear();
  auto& showAsp = Vars.ShowAsp;
  const auto keptShow = showAsp;
  if (showAsp == 1 || showAsp == 2) {
    // An answer of 6 lifts the filter for this list only; any other answer keeps it.
    if (AskYesNo(GetResText(showAsp == 1 ? QStringLiteral("aspshow1") : QStringLiteral("aspshow2"))) == 6) showAsp = 0;
  }
  const bool keptCompact = CompactAspectRows;
  CompactAspectRows = true;
  // The mode and the row layout come back whatever happens below.
  struct TRestore {
    // References to the live settings next to copies of their former values. The destructor writes
    // the copies back on every way out of the function, including an exception.
    decltype(Vars.ShowAsp)& show;
    decltype(Vars.ShowAsp) keptShow;
    bool& compact;
    bool keptCompact;
    ~TRestore() {
      show = keptShow;
      compact = keptCompact;
    }
  } restore{showAsp, keptShow, CompactAspectRows, keptCompact};

  Chart->RecomputeAspects();
  std::vector<int> seen;
  QStringList rows;
  for (const TAsp& a : Chart->AspectList()) {
    // The filter comes first, so a hidden aspect is never recorded as seen and cannot suppress a
    // later one.
    if (!AspectShownByFilter(a, showAsp) || IsAspectPairListed(a, seen)) continue;
    Builder.Clear();
    AddAspectRow(0, a);
    const QString cells = Builder.GetText().trimmed();
    // A row without cells is dropped, since it would leave a gap of seven columns in its line.
    if (!cells.isEmpty()) rows << cells;
  }
  // Removes the last row's scratch text, which would otherwise stand in front of the table.
  Builder.Clear();
  if (!print) {
    Builder.AddLine(QStringLiteral("<br />") + HtmlH3(GetResTextNum(30001)));
    if (Chart->Chart.VariantType != 0) AddChartTypeHeading();
  }
  // The head's white titles stand on a dark ground, also when backgrounds are printed.
  Builder.AddLine(QStringLiteral("<style>.TitleCell{background:#4a6d8c;-webkit-print-color-adjust:exact;"
                                 "print-color-adjust:exact}</style>"));
  Builder.AddLine(QStringLiteral(
      "<table width=\"100%\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\" style=\"table-layout:fixed\">"));
  Builder.Add(AspectListHeadHtml());
  // The footer spans all 21 columns, three groups of seven. It may stand before the body in the
  // markup, as the browser still lays it out at the foot.
  if (print)
    Builder.AddLine(QStringLiteral("<tfoot><tr><td colspan=\"21\">") +
                    ChartPrintHeaderHtml(Chart->Chart, GetResTextNum(30001), 1) + QStringLiteral("</td></tr></tfoot>"));
  Builder.AddLine(QStringLiteral("<tbody>"));
  Builder.Add(AspectListBodyHtml(rows));
  Builder.AddLine(QStringLiteral("</tbody>"));
  Builder.AddLine(QStringLiteral("</table>"));

  QString page = ReadPageTemplate(LangResPath(QStringLiteral("basehtml.htm")));
  // Taken out now because the builder is cleared before the finished page goes in.
  const QString table = Builder.GetText();
  // The table goes in last: its cells may hold the title's placeholder as text.
  ReplaceAllIn(QStringLiteral("****title****"), GetResText(QStringLiteral("TListAsp")), page);
  // Only the first marker is replaced, in any letter case; 6 is its length. Without a marker the
  // page is saved without the table.
  const qsizetype at = page.indexOf(QStringLiteral("*tble*"), 0, Qt::CaseInsensitive);
  if (at >= 0) page.replace(at, 6, table);
  // Closes the document only when the template has not done so itself.
  if (!page.contains(QStringLiteral("</body>"), Qt::CaseInsensitive)) page += QStringLiteral("</body></html>\r\n");
  Builder.Clear();
  Builder.Add(page);
  return SaveToFile();
}
