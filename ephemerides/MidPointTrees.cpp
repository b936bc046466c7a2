/*
 * Turns a chart into a grid of small HTML tables, one for each collected point. MidTreePoints
 * fixes the order of the entries, and everything after it refers to them by index into that one
 * vector. BuildPage drives the work, writes the grid to a file and remembers it in TreesFile,
 * which the loading script and printing both read. Commands from the page enter through
 * HandleCommand, which rebuilds the grid after a new orb and before a print. The orb is kept in
 * the global Vars, not in the window.
 */
#include "ephemerides/MidPointTrees.h"

#include "chart/AspectTypes.h"
#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "foundation/DatedPlace.h"
#include "foundation/DocumentPageActions.h"
#include "foundation/FileUtils.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/PagePrintMailService.h"
#include "foundation/ScriptBridge.h"
#include "foundation/StringUtils.h"
#include "foundation/TrueDateFormat.h"
#include "foundation/Variables.h"
#include "texts/HtmlFragments.h"
#include "texts/PageFrame.h"

#include <QApplication>
#include <QFileInfo>

namespace {

constexpr int kMidTreesHelp = 357;
// One counter serves both the trees page and the frame page, and all windows of this kind share
// it.
int g_midTreeCounter = 0;

// The glyph is the character with code 191 + k, so k = 0 gives 191 and k = 7 gives 198. Only the
// colour index is clamped to 0..7; the character code follows k as passed.
QString UranianGlyph(int k, bool small) {
  const QString glyph(QChar(char16_t(191 + k)));
  const QString colour = TColorToHtml(Vars.UranianColors[size_t(std::clamp(k, 0, 7))]);
  return small ? SmallColoredGlyphCharHtml(glyph, colour) : ColoredGlyphCharHtml(glyph, colour, QString());
}

// List decides which set Point counts in, since the same number means one body in list 1 and
// another in list 4. The header form returns first, so the stripped spaces and the underline for
// the second chart apply only to the pair rows.
QString EntryGlyph(const TMidTreePoint& p, bool header) {
  if (header) return p.List == 1 ? UranianGlyph(p.Point, false) : CachedPointGlyphHtml(p.Point);
  QString g = p.List == 1 ? UranianGlyph(p.Point, true) : LittlePointGlyphHtml(p.Point, 1);
  g.remove(QStringLiteral("&nbsp;"));
  return p.Second ? QStringLiteral("<u>") + g + QStringLiteral("</u>") : g;
}

QString AspectSpan(int code) {
  return QStringLiteral("<span style=\"background-image: url(css/img/blanc-trans.png)\">") + SmallAspectGlyphHtml(code) +
         QStringLiteral("</span>");
}

}  // namespace

std::vector<TMidTreePoint> MidTreePoints(TAstroEvent& chart) {
  std::vector<TMidTreePoint> points;
  // Chart points select their chart by the list number, 4 or 5. Uranian points keep list 1 and
  // select it by the first argument, which is true for the first chart.
  auto add = [&chart, &points](bool second) {
    for (int p = 0; p <= 29; ++p)
      if (IsActivePoint(p))
        points.push_back({p, second ? chart.GetListedLongitude(true, p, 5) : chart.GetListedLongitude(true, p, 4),
                          uint8_t(second ? 5 : 4), second});
    for (int k = 0; k < 8; ++k)
      if (Vars.UseUranians[size_t(k)]) points.push_back({k, chart.GetListedLongitude(!second, k, 1), 1, second});
  };
  add(false);
  // The second chart's entries follow all of the first's: with 12 active points and 2 Uranian
  // points a derived chart gives 28 entries, and the second chart starts at index 14.
  if (chart.Chart.Kind != 109 && IsDerivedKind(chart.Chart.Kind)) add(true);
  return points;
}

// Keeping j above i tries each pair once, so 14 points mean 91 tests per tree. The focal point is
// not left out and may itself be half of a pair. An index outside the list gives an empty result.
std::vector<TMidTreePair> MidTreePairs(const std::vector<TMidTreePoint>& points, int focal) {
  std::vector<TMidTreePair> pairs;
  if (focal < 0 || focal >= int(points.size())) return pairs;
  const double f = points[size_t(focal)].Longitude;
  for (int i = 0; i < int(points.size()); ++i)
    for (int j = i + 1; j < int(points.size()); ++j) {
      // Tested before the next pair is tried, so the list stops at exactly 100 and keeps the pairs
      // that come first in i, j order.
      if (int(pairs.size()) >= MidTreeMaxPairs) return pairs;
      int code = 0;
      if (MidpointAspect(code, f, points[size_t(i)].Longitude, points[size_t(j)].Longitude)) pairs.push_back({code, i, j});
    }
  return pairs;
}

// The focal index and the indices in the pairs are used unchecked, so they must belong to this
// same vector.
QString MidTreeHtml(const std::vector<TMidTreePoint>& points, int focal, const std::vector<TMidTreePair>& pairs) {
  const QString nl = QStringLiteral("\r\n");
  QString html = QStringLiteral(
                     "<table border=\"0\" cellspacing=\"0\" cellpadding=\"3\" style=\"width: 2.8cm; background-Image: "
                     "url(css/img/blanc-trans-max.png); empty-cells: show; border-collapse: Collapse;\">") + nl;
  html += QStringLiteral("     <tr align=\"center\" height=\"22pt\">") + nl +
          QStringLiteral("          <td style=\"background-image: url(css/img/degrad-1.jpg)\">") +
          EntryGlyph(points[size_t(focal)], true) + QStringLiteral("</td>") + nl + QStringLiteral("     </tr>") + nl;
  html += QStringLiteral("     <tr class=\"mptreeclear\"><td>&nbsp;</td></tr>") + nl;
  // The two-argument arg fills both markers in one pass, so a percent sign inside the content is
  // not taken for a marker.
  auto block = [](const QString& width, const QString& content) {
    return QStringLiteral("<div style=\"float: left; width: %1\">%2</div>").arg(width, content);
  };
  const QString gap = QStringLiteral("<div style=\"float: left; width: 2mm\">&nbsp;</div>");
  for (const TMidTreePair& p : pairs) {
    // Codes 1 to 4 put the aspect between the two glyphs, other codes put it after the second. The
    // place not used gets a blank, which keeps the columns aligned. The blocks add up to 4 + 5 + 2
    // + 4 + 2 + 5 + 2 + 4 = 28 mm, the 2.8 cm of the table, so changing one width means changing
    // the other.
    const bool direct = p.AspectCode >= 1 && p.AspectCode <= 4;
    html += QStringLiteral("     <tr class=\"mptree\"><td>") + QStringLiteral("<div style=\"float: left; width: 4mm\">&nbsp;</div>") +
            block(QStringLiteral("5mm"), EntryGlyph(points[size_t(p.First)], false)) + gap +
            block(QStringLiteral("4mm"), direct ? AspectSpan(p.AspectCode) : QStringLiteral("&nbsp;")) + gap +
            block(QStringLiteral("5mm"), EntryGlyph(points[size_t(p.Second)], false)) + gap +
            block(QStringLiteral("4mm"), direct ? QStringLiteral("&nbsp;") : AspectSpan(p.AspectCode)) +
            QStringLiteral("</td></tr>") + nl;
  }
  html += QStringLiteral("     <tr class=\"mptreeclear\"><td>&nbsp;</td></tr>") + nl + QStringLiteral("</table>") + nl;
  return html;
}

TMidPointTrees::TMidPointTrees(const TAstroEvent& chart, const QString& title)
    : TDocumentWindow(chart, title, kMidTreesHelp) {}

std::unique_ptr<TMidPointTrees> TMidPointTrees::Create(const TAstroEvent& chart, const QString& title) {
  // The constructor is private and std::make_unique cannot reach it, hence the plain new.
  std::unique_ptr<TMidPointTrees> w(new TMidPointTrees(chart, title));
  if (!w->BuildPage()) return nullptr;
  return w;
}

QString TMidPointTrees::DocumentScript() const {
  return QStringLiteral("setDocument(%1)").arg(JsStringLiteral(QFileInfo(TreesFile).fileName()));
}

bool TMidPointTrees::BuildPage() {
  TEphem& c = Event->Chart;
  QStringList lines;
  lines << HtmlH2(Title) << QStringLiteral("<div style=\"float: left; text-align: left; padding : 1mm 0 5mm 5mm;\">")
        << QStringLiteral("<p><span style=\"font-weight: bold\">") + HtmlEscape(c.Names[D_nom]) + QStringLiteral("</span><br />")
        << FormatTrueDateJulDay(c.Date, 2, c.Date.GetTrueJulDay()) + QStringLiteral("<br />")
        << GetPlaceStr(c.Date, 0) + QStringLiteral(", ") + GetPlaceStr(c.Date, 3) + QStringLiteral("<br />")
        << GetPlaceStr(c.Date, 1) + u' ' + GetPlaceStr(c.Date, 2) + QStringLiteral(" Dec. ") + GetPlaceStr(c.Date, 4) +
               QStringLiteral("</p>")
        << QStringLiteral("</div>")
        << QStringLiteral("<table width=\"100%\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\" style=\"empty-cells: "
                          "show; table-layout:fixed; border-collapse: collapse; clear: both;\">");
  const std::vector<TMidTreePoint> points = MidTreePoints(*Event);
  PointCount = int(points.size());
  // The row loop includes its upper bound so that the remainder of the division gets a row too: 14
  // points give rows = 2, hence three table rows with 18 cells.
  const int rows = PointCount / 6;
  for (int r = 0; r <= rows; ++r) {
    lines << QStringLiteral("<tr align=\"center\" valign=\"top\" style=\"padding:0;\">");
    for (int k = 0; k < 6; ++k)
      lines << QStringLiteral("        <td style=\"padding:2mm; border : 1px solid #ccF\">")
            << QStringLiteral("        <Planes>") << QStringLiteral("        </td>");
    lines << QStringLiteral("</tr>");
    // With r counted from 0, breaks follow rows 2, 4, 6 and so on but not the last one, so the
    // first break comes after three rows and later ones after two.
    if (r % 2 == 0 && r > 0 && r < rows) lines << PageBreakParagraph();
  }
  QString text = lines.join(QStringLiteral("\r\n"));
  // Each pass replaces the 8 characters of the first marker still present, so tree f lands in cell
  // f. This holds only as long as the tree markup does not contain the marker itself.
  for (int f = 0; f < PointCount; ++f) {
    const int at = int(text.indexOf(QStringLiteral("<Planes>")));
    if (at < 0) break;
    text.replace(at, 8, MidTreeHtml(points, f, MidTreePairs(points, f)));
  }
  text += QStringLiteral("\r\n</table>");
  const QString document = QStringLiteral("<!DOCTYPE html>\r\n<html><head><meta charset=\"utf-8\"><title>") +
                           HtmlEscape(Title) +
                           QStringLiteral("</title><link rel=\"stylesheet\" href=\"css/StyleZUL.css\"></head><body>\r\n") +
                           text + QStringLiteral("\r\n</body></html>");
  const std::optional<QString> trees = WritePageText(document, QStringLiteral("IntMidpointTree"), g_midTreeCounter);
  if (!trees) return false;
  // Set only after a successful write, so a failed rebuild leaves the name of the previous page.
  TreesFile = *trees;
  // The frame is written only during creation, with the orb placed in it as a script call: 1.5
  // becomes setOrb(1.500000e+00). Later builds, the one for printing included, keep the frame and
  // have it load the new trees page.
  if (Creating) {
    const QString orb = QStringLiteral("setOrb(%1);").arg(Vars.OrbeConfigurations, 0, 'e', 6);
    const std::optional<QString> frame = WritePage(QStringLiteral("BaseMidPointsTree.htm"),
                                                   {{QStringLiteral("/*orb*/"), orb}}, QStringLiteral("MidpointTree"),
                                                   g_midTreeCounter);
    if (!frame) return false;
    ShowPage();
    return true;
  }
  ShowPage(DocumentScript());
  return true;
}

bool TMidPointTrees::HandleCommand(const QString& url) {
  // Keywords are matched on the lower-case copy, while the url is passed on in its own case. The
  // .htm test has to come first because a page address may also contain a word such as print or
  // close.
  const QString c = url.toLower();
  // The trees page loading into the frame is no command.
  if (c.contains(QLatin1String(".htm"))) return IsResourceFolderUrl(url);
  if (c.contains(QLatin1String("close"))) {
    PostClose();
    return true;
  }
  if (c.contains(QLatin1String("print"))) {
    Printing = true;
    const bool built = BuildPage();
    Printing = false;
    if (built)
      if (TPagePrintMailService* service = PagePrintMailService())
        service->PrintPageFile(QApplication::activeWindow(), TreesFile, Title + QStringLiteral(" &b-&p-"),
                               PrintFooterLine(), QStringLiteral("yes"));
    return true;
  }
  if (c.contains(QLatin1String("call_help"))) return HandleCommonCommand(QStringLiteral("help"));
  // The key is 18 characters long, so the number starts right after the equals sign:
  // orbeconfiguration=1.5 gives 1.5. The whole rest must be a number; 1,5 fails and sets 0.
  if (const int at = int(c.indexOf(QLatin1String("orbeconfiguration="))); at >= 0) {
    bool ok = false;
    const double orb = c.mid(at + 18).trimmed().toDouble(&ok);
    // Not a number reads as no orb, as a cleared field of the page does.
    Vars.OrbeConfigurations = ok && orb > 0 ? orb : 0.0;
    BuildPage();
    return true;
  }
  if (c.contains(QLatin1String("clipboard")) || c.contains(QLatin1String("saveas"))) return HandleCommonCommand(url);
  return IsResourceFolderUrl(url);
}
