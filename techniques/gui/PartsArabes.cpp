/*
 * Turns a chart's list of calculated parts into an HTML table in a window, and answers the
 * commands that page sends back. Creation copies the chart, calculates the parts on that copy and
 * then writes two files: the page shown and a shorter one for printing. Each readable part is
 * placed for a moment in a spare point slot of the copy, so that the ordinary aspect search can be
 * run on it. That search works on orb settings and a point set shared with other code, which are
 * therefore borrowed and handed back for each part. Commands arriving later only use the files and
 * callbacks already in place.
 */
#include "techniques/gui/PartsArabes.h"

#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "chart/OrbSets.h"
#include "foundation/StringUtils.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/DatedPlace.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/FormatText.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Names.h"
#include "foundation/PagePolicy.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/ShownAngles.h"
#include "foundation/TrueDateFormat.h"
#include "printing/gui/HtmlPrinterObject.h"
#include "texts/ArabicPartFormula.h"
#include "texts/HtmlFragments.h"
#include "tools/ArabicParts.h"

#include <cmath>
#include <cstring>

namespace {

// Goes up once per page built, after both file names are made, so a page and its print copy carry
// the same number.
int g_partsCounter = 0;
constexpr int kTempPoint = 31;  // the "no point" slot, lent to the part being read

}  // namespace

int PartsArabesCounter() { return g_partsCounter; }

TParts_arabes::TParts_arabes() : Event(std::make_unique<TAstroEvent>()) {}

// Calc, built on Event, is released first; Event itself lives until the body has ended, so it
// still exists while PostNoChartCheck2 runs.
TParts_arabes::~TParts_arabes() {
  Calc.reset();
  PostNoChartCheck2();
}

std::unique_ptr<TParts_arabes> TParts_arabes::Create(TAstroEvent& chart, const QString& title) {
  std::unique_ptr<TParts_arabes> w(new TParts_arabes());
  w->Event->LoadEphems(&chart.Chart, &chart.Second, chart.Wheel3, chart.Wheel4, chart.Wheel5);
  w->Title = title;
  w->Description = ChartDescription(&chart.Chart);
  chart.ChartDataHtml(chart.Chart, false, false, w->ChartData);
  // Must follow LoadEphems, because the parts are calculated from the copy, and precede BuildPage,
  // which reads Calc->Parts.
  w->Calc = std::make_unique<TCalcParts>(*w->Event);
  // Without its file there is no window; a line that cannot be read shows in its row.
  if (w->Calc->Parts.empty() && !w->Calc->Ok()) {
    // Both conditions count: an empty list without an error still opens a window with an empty
    // table, and an error beside at least one part does not stop it.
    ShowErrorBox(w->Calc->Error());
    return nullptr;
  }
  if (!w->BuildPage()) return nullptr;
  return w;
}

// Works by filling slot 31 of the chart copy and pairing it with points 0 to 29. The shared state
// is put back by plain statements at the end, so any exit added in between must restore it too.
QString TParts_arabes::PartAspects(double longitude) {
  TOrbes& orbs = Orbes();
  // The orb table and the point set are lent to the part, then put back as they were.
  auto keptTable = std::make_unique<int16_t[]>(sizeof(orbs.Table) / sizeof(int16_t));
  // The sizeof gives the full byte count only while Table is a true array; with a pointer, just a
  // few bytes would be kept.
  std::memcpy(keptTable.get(), orbs.Table, sizeof(orbs.Table));
  const TPointSet keptSet = ActivePointSet();
  TAstroEvent* keptEvent = orbs.Event;
  const TPointEntry keptPoint = Event->Chart.Points[kTempPoint];
  for (int p = 0; p < TOrbes::kPointCount; ++p) {
    for (int row = 0; row <= 50; ++row) {
      orbs.Table[p][row][kTempPoint] = 60;
      orbs.Table[kTempPoint][row][p] = 60;
    }
    // Has to come after the row loop, which has just put 60 in row 0 as well. In arcminutes, 60 is
    // the 1° orb and 30 the half degree for the conjunction. Both index orders are set, so the
    // order of the pair does not matter.
    orbs.Table[p][0][kTempPoint] = 30;
    orbs.Table[kTempPoint][0][p] = 30;
  }
  ActivePointSet() |= PointBit(kTempPoint);
  TPointEntry& point = Event->Chart.Points[kTempPoint];
  // When the conversion yields no value, the longitude is used as it came.
  point.Longitude = Event->FromChartZodiac(longitude).value_or(longitude);
  double ra = 0, dec = 0;
  // The angle goes in as radians, so 90° is passed as about 1.5708; the 0.0 matches the zero
  // latitude stored below.
  Event->EclipticToEquatorial(ra, dec, 0.0, point.Longitude * M_PI / 180.0);
  point.RightAscension = ra;
  point.Declination = dec;
  point.Latitude = 0;
  point.Speed = 0;
  point.Computed = true;
  // FindPairAspects receives only point numbers, so the search has to be pointed at the chart
  // whose slot was just filled.
  orbs.Event = Event.get();
  QString list;
  for (int p = 0; p <= 29; ++p) {
    orbs.FindPairAspects(p, kTempPoint, nullptr, 0);
    for (int k = 0; k < orbs.FoundCount; ++k) {
      const QString item = (list.isEmpty() ? QString() : QStringLiteral(", ")) + AspectGlyphHtml(orbs.Found[size_t(k)].Type) +
                           CachedPointGlyphHtml(p);
      if (!list.contains(item)) list += item;
    }
  }
  orbs.Event = keptEvent;
  std::memcpy(orbs.Table, keptTable.get(), sizeof(orbs.Table));
  ActivePointSet() = keptSet;
  Event->Chart.Points[kTempPoint] = keptPoint;
  return list;
}

QString TParts_arabes::PartRow(const Tpart& part) {
  QString row = QStringLiteral("<tr><td class=\"partsnw\">") + HtmlEscape(part.Name) + QStringLiteral("</td>");
  // The row keeps five columns: name, blank position, formula, and a message spanning the last
  // two.
  if (!part.IsValid()) {
    // The line's own message in place of its position, house and aspects.
    return row + QStringLiteral("<td class=\"parts\">&nbsp;</td><td class=\"parts\">") + ArabicPartFormulaHtml(part) +
           QStringLiteral("</td><td class=\"parts partserror\" colspan=\"2\">") + HtmlEscape(part.Error) +
           QStringLiteral("</td></tr>");
  }
  const double x = part.Longitude;
  // For example, 95.5° lies 5°30′ into its sign and shows as 05°, the sign's glyph, 30’ 00”.
  const TAngleParts a = SplitLongitude(x, TShownTo::Second);
  const QString position = QStringLiteral("%1° %2 %3’ %4”")
                               .arg(a.Degrees, 2, 10, QLatin1Char('0'))
                               .arg(LittleSignGlyphHtml(a.Sign))
                               .arg(a.Minutes, 2, 10, QLatin1Char('0'))
                               .arg(a.Seconds, 2, 10, QLatin1Char('0'));
  int house = 0;
  Event->HouseOfLongitude(house, x);
  row += QStringLiteral("<td class=\"parts\">") + position + QStringLiteral("</td>");
  row += QStringLiteral("<td class=\"parts\">") + ArabicPartFormulaHtml(part) + QStringLiteral("</td>");
  row += QStringLiteral("<td class=\"parts\" align=\"middle\">&nbsp;&nbsp;") + HouseName(house) + QStringLiteral("</td>");
  row += QStringLiteral("<td class=\"partsnw\">") + PartAspects(x) + QStringLiteral("</td></tr>");
  return row;
}

bool TParts_arabes::BuildPage() {
  Event->ComputeAspects();
  QString page = ReadPageTemplate(LangResPath(QStringLiteral("baseparab.htm")));
  if (page.isEmpty()) {
    ShowErrorBox(FormatResText(QStringLiteral("docwin_nopage"), LangResPath(QStringLiteral("baseparab.htm"))));
    return false;
  }
  TTrueDate& date = Event->Chart.Date;
  const QString datas =
      Format(QStringLiteral("<p>%s<span style=\"font-weight: bold\">%s</span><br />%s<br />%s, %s %s</p>"),
             LeadForName(GetResTextNum(17), Event->Chart.Names[D_nom]), HtmlEscape(Event->Chart.Names[D_nom]), FormatIn(date, 0, 2),
             HtmlEscape(GetPlaceStr(date, 0)), HtmlEscape(GetPlaceStr(date, 3)),
             FormatResText(QStringLiteral("dgmtis"), GetPlaceStr(date, 4)));
  // The heading and the rows go in before the print extract is cut, since the extract is taken
  // from this same text.
  page.replace(QLatin1String("<datas>"), datas, Qt::CaseInsensitive);
  QStringList rows;
  for (const Tpart& part : Calc->Parts) rows << PartRow(part);
  page.replace(QLatin1String("<tableau>"), rows.join(QStringLiteral("\r\n")), Qt::CaseInsensitive);
  // The printable extract: from the start marker to the end marker.
  const qsizetype start = page.indexOf(QLatin1String("<!--start--"));
  // The end marker is searched for only after the start. With start at 100 and end at 900, 800
  // characters are kept; if either marker is absent, the whole page is used, still without the
  // script added below.
  const qsizetype end = start < 0 ? -1 : page.indexOf(QLatin1String("<!--end"), start);
  PrintFile = LangResPath(QStringLiteral("__TempFile___Parabes_print_%1.htm").arg(g_partsCounter));
  SaveStrToFile(PrintFile, start >= 0 && end > start ? page.mid(start, end - start) : page);
  // The program's own script, given the page's nonce.
  page.replace(QLatin1String("<in>"), WithScriptNonce(FormatResText(QStringLiteral("js_parab"), 50), PageNonceOf(page)),
               Qt::CaseInsensitive);
  PageFile = LangResPath(QStringLiteral("__TempFile___Parabes%1.htm").arg(g_partsCounter));
  // Advanced before the save, so a failed write uses up its number too.
  ++g_partsCounter;
  if (!SaveStrToFile(PageFile, page)) {
    ShowErrorBox(FormatResText(QStringLiteral("errpagewrite"), PageFile));
    return false;
  }
  return true;
}

// Matches lower-case fragments anywhere in the address, and the first match wins: one holding both
// "print" and "close" prints. True means the command was recognised, even if its callback is not
// installed.
bool TParts_arabes::HandleCommand(const QString& address) {
  const QString url = address.toLower();
  if (url.contains(QLatin1String("print"))) {
    PrintHtmlDocument(Owner, PrintFile, false, Title);
    return true;
  }
  if (url.contains(QLatin1String("call_help"))) {
    if (ShowHelpTopic) ShowHelpTopic(356);
    return true;
  }
  if (url.contains(QLatin1String("clipboard"))) {
    if (CopyPage) CopyPage();
    return true;
  }
  if (url.contains(QLatin1String("saveas"))) {
    if (SavePageAs) SavePageAs();
    return true;
  }
  if (url.contains(QLatin1String("close"))) {
    if (CloseWindow) CloseWindow();
    return true;
  }
  return false;
}
