/*
 * Shows a table between chart points in one of four modes: aspects, aspects between two charts,
 * midpoints or distances. The constructor settles the mode and the captions, then BuildTable
 * computes Grid and writes the page. Commands from the page come back through HandleCommand, which
 * switches the cusps, prints, or passes a clicked cell to SelectAspect for its reading. Page, hint
 * and printed drawing all use the same Grid, so it has to be computed before any of them; Create
 * sees to that. The choice of cusps is kept in Vars from one window to the next.
 */
#include "ephemerides/gui/TabAspects.h"

#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "drawing/DrawGraph.h"
#include "drawing/DrawGraphPositions.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/AtlasService.h"
#include "foundation/DocumentPageActions.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/FormatText.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/StringUtils.h"
#include "foundation/TrueDateFormat.h"
#include "foundation/Variables.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "printing/gui/PrintJob.h"

#include <QApplication>
#include <QVariantMap>

#include <cmath>

namespace {

struct TModeRow {
  const char* Kind;
  int Help;
  const char* Ending;
};
// Rows are picked by the mode number, which the page also receives as its representation, so their
// order cannot be changed on its own.
constexpr TModeRow kModes[4] = {{"TabAspects", 372, "tabaspects"},
                                {"TabInterAspects", 373, "TabInterAspects"},
                                {"TabMidPoints", 374, "TabMP"},
                                {"TabDistance", 1374, "TabDist"}};

// One counter numbers the pages of every table window.
int g_tabPageCounter = 0;

// Without an atlas the country is left blank and the captions are still built.
QString CountryOf(const TEphem& e) {
  const TAtlasService* atlas = AtlasService();
  return atlas ? atlas->CountryName(e.Date.City().CountryNumber) : QString();
}

QString DivisionTag(const TEphem& e) {
  return e.VariantType != 0 ? QStringLiteral("  (") + DivChartAbbrev(e.VariantType) + QStringLiteral(") ") : QString();
}

// The chart key of the page names: the chart's name folded, its date and place.
QString ChartKey(const TEphem& e) {
  // The name loses its path characters before it is folded. The city name is added as it stands,
  // which is why MakeSafeFileName goes over the whole key at the end.
  const QString key = FoldLowerForSearch(StripPathChars(e.Names[D_nom])) + u' ' +
                      FormatJulDayDashed(e.Date.GetTrueJulDay()) + u'-' + e.Date.City().CityName + u'-' +
                      QString::number(e.Date.City().CountryNumber) + u'-';
  return MakeSafeFileName(key, false);
}

// The four numbers of a cell's link, each ended by "_".
std::optional<std::array<int, 4>> ReadLink(QString rest) {
  // Quotes around or inside the link are dropped first, as toInt would refuse a part that holds
  // one.
  rest.remove(u'"');
  rest.remove(u'\'');
  if (rest.size() <= 4) return std::nullopt;
  const QStringList parts = rest.split(u'_');
  // Five parts are asked for though four are read, because the last number also ends in "_":
  // "3_7_2_85_" splits into 3, 7, 2, 85 and an empty part. Without the closing "_" the link is
  // refused.
  if (parts.size() < 5) return std::nullopt;
  std::array<int, 4> n{};
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    n[size_t(i)] = parts[i].trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
  }
  // Points run from 0 to 43 and aspects from 0 to 51. The points are held to their range here,
  // before SelectAspect narrows them to eight bits; the fourth number is passed on as read.
  const auto point = [](int p) { return p >= 0 && p <= 43; };
  if (!point(n[0]) || !point(n[1]) || n[2] < 0 || n[2] > 51) return std::nullopt;
  return n;
}

}  // namespace

// A mode out of range takes the nearest row: -1 gives the first, 9 the last.
QString TTabAspects::KindName(int mode) { return QLatin1String(kModes[std::clamp(mode, 0, 3)].Kind); }

// The base class is initialised before Mode, so it cannot use that member and the mode is clamped
// once for each.
TTabAspects::TTabAspects(const TAstroEvent& chart, const QString& title, int mode)
    : TDocumentWindow(chart, title, kModes[std::clamp(mode, 0, 3)].Help), Mode(std::clamp(mode, 0, 3)) {
  Grid.Mode = Mode;
  TEphem& c1 = Event->Chart;
  TEphem& c2 = Event->Second;
  Grid.ChartName1 = c1.Names[D_nom];
  Grid.ChartName2 = c2.Names[D_nom];
  const QString tag = DivisionTag(c1);
  // Only this mode describes both charts, with a line for each and a header naming the two. The
  // other modes have one header, which includes the window title.
  if (Mode == TabModeInterAspects) {
    Grid.ChartLine1 = QStringLiteral("%1; %2 %3; %4")
                          .arg(Grid.ChartName1, tag, QStringLiteral(" ") + ChartTitle(c1), FormatIn(c1.Date, 0, 2));
    Grid.ChartLine2 = QStringLiteral("%1; %2 %3; %4")
                          .arg(Grid.ChartName2, DivisionTag(c2), QStringLiteral("  ") + ChartTitle(c2),
                               FormatIn(c2.Date, 0, 2));
    PrintHeader = FormatResTextNum(2007, Grid.ChartName1, Grid.ChartName2);
  } else {
    // Giving all four values to one arg call fills the places in a single pass, so a chart name
    // that contains "%2" is not taken for a place.
    PrintHeader = QStringLiteral("%1; %2 %3; %4")
                      .arg(Grid.ChartName1, tag, title + QStringLiteral("; ") + ChartTitle(c1), FormatIn(c1.Date, 0, 2));
  }
  CaptionText = QStringLiteral("%1 %2, %3").arg(PrintHeader, c1.Date.City().CityName, CountryOf(c1));
  Grid.GridTitle = QStringLiteral("%1; %2 %3").arg(Grid.ChartName1, ChartTitle(c1), FormatIn(c1.Date, 0, 2));
  // Starts from the choice left by the table window that set it last.
  ShowCusps = Vars.UseHousesInTabAspects;
}

// Writes this window's choice back on closing, even if another table window has changed the shared
// one since.
TTabAspects::~TTabAspects() { Vars.UseHousesInTabAspects = ShowCusps; }

std::unique_ptr<TTabAspects> TTabAspects::Create(const TAstroEvent& chart, const QString& title, int mode) {
  std::unique_ptr<TTabAspects> w(new TTabAspects(chart, title, mode));
  if (!w->BuildTable()) return nullptr;
  return w;
}

QString TTabAspects::CheckBoxScript() const {
  return QStringLiteral("checkcb1(%1, %2);").arg(BoolToText2(Vars.UseHousesInTabAspects), BoolToText2(SynastryInterp));
}

bool TTabAspects::BuildTable() {
  // Set before the computation, which is handed the choice as part of Grid.
  Grid.ShowCusps = ShowCusps;
  ComputeTabAspects(*Event, Grid);
  if (Mode == TabModeInterAspects) SynastryInterp = true;
  const QString table = TabAspectsTableHtml(*Event, Grid);
  const QString representation = QStringLiteral("representation=%1;").arg(Mode);
  const QString script = CheckBoxScript();
  // The second check box concerns readings between two charts. The page template is the same for
  // all modes, so in the others the script hides the box and its label.
  const bool second = Mode == TabModeInterAspects;
  const std::optional<QString> file = WritePage(
      QStringLiteral("basetabaspects.htm"),
      {{QStringLiteral("/*representation*/"), representation},
       {QStringLiteral("<!--table-->"), table},
       {QStringLiteral("/*checkboxes*/"), script + (second ? QString() : QStringLiteral(" $(\"#cb2\").hide(); $(\"#labelcb2\").hide();"))}},
      ChartKey(Event->Chart), g_tabPageCounter, {}, QLatin1String(kModes[Mode].Ending));
  if (!file) return false;
  ShowPage();
  return true;
}

// Turns a clicked cell into the selected points, a hint on the page and a request for the reading.
// A link that cannot be read returns false before anything has changed.
bool TTabAspects::SelectAspect(const QString& rest) {
  const std::optional<std::array<int, 4>> link = ReadLink(rest);
  if (!link) return false;
  TTabAspectEntry e;
  e.Point1 = uint8_t((*link)[0]);
  e.Point2 = uint8_t((*link)[1]);
  e.AspectType = (*link)[2];
  e.Percent = (*link)[3];
  SelectedBody1 = e.Point1;
  SelectedBody2 = e.Point2;
  // Set before the chart is copied into the message below, so that with two charts the copy sent
  // carries the picked point.
  Event->Chart.SelectedPoint = e.Point1;
  if (Mode == TabModeAspects || Mode == TabModeInterAspects)
    RunScriptInMain(QStringLiteral("showHint(") + JsStringLiteral(TabAspectsHintText(*Event, Grid, e)) +
                    QStringLiteral(")"));
  // The reading opens in its box: the table's tab has no information panel.
  QVariantMap request{{QStringLiteral("mode"), 1},
                      {QStringLiteral("first"), int(e.Point1)},
                      {QStringLiteral("sign"), -1},
                      {QStringLiteral("aspect"), e.AspectType},
                      {QStringLiteral("second"), int(e.Point2)},
                      {QStringLiteral("title1"), Grid.ChartName1},
                      {QStringLiteral("title2"), Grid.ChartName2},
                      {QStringLiteral("table"), true}};
  // With one chart the request is sent alone. With two, both charts go with it, along with the
  // choice of a synastry reading.
  if (Mode == TabModeAspects) {
    PostToMain(WM_ASPECTINTERP, request);
  } else {
    request.insert(QStringLiteral("synastry"), SynastryInterp);
    PostToMain(WM_ASPECTCHARTINTERP,
               QVariantList{QVariant::fromValue(Event->Chart), QVariant::fromValue(Event->Second)}, request);
  }
  return true;
}

bool TTabAspects::HandleCommand(const QString& url) {
  // Two forms are used below: the whole lower-cased address for commands with a value, and its
  // last segment for those that must match exactly.
  const QString lower = url.toLower();
  // The page sends its command as a file address or as the bare command.
  QString last = lower.startsWith(QLatin1String("file:")) ? FileUrlToPath(lower) : lower;
  // Without a slash lastIndexOf gives -1, so the cut starts at 0 and a bare "print" stays whole;
  // an address ending in "/print" gives the same word.
  last = last.mid(last.lastIndexOf(u'/') + 1);
  // Addresses that end in one of these folders, or in nothing, are taken without any action.
  if (last == QLatin1String("aides") || last == QLatin1String("ressources") || last.isEmpty()) return true;
  if (last == QLatin1String("help") || last == QLatin1String("call_help")) {
    if (TDocumentPageActions* actions = DocumentPageActions()) actions->ShowHelp(HelpContext);
    return true;
  }
  if (last == QLatin1String("print")) {
    Print();
    return true;
  }
  if (lower.contains(QLatin1String("closeaspects_")) || last == QLatin1String("close")) {
    PostClose();
    return true;
  }
  // Reads the value after the first "=" that follows the command: "showcuspides=true" gives true,
  // while another value or a missing "=" gives false.
  const auto valueAfter = [&lower](int at) {
    const int eq = int(lower.indexOf(u'=', at));
    return eq >= 0 && lower.mid(eq + 1).startsWith(QLatin1String("true"));
  };
  if (const int at = int(lower.indexOf(QLatin1String("showcuspides"))); at >= 0) {
    ShowCusps = valueAfter(at);
    // Stored before the rebuild, because CheckBoxScript takes the state of the first box from Vars
    // and not from ShowCusps.
    Vars.UseHousesInTabAspects = ShowCusps;
    BuildTable();
    return true;
  }
  if (const int at = int(lower.indexOf(QLatin1String("interpsyn"))); at >= 0) {
    // Only remembered for the next reading request; the table does not depend on it and is not
    // built again.
    SynastryInterp = valueAfter(at);
    return true;
  }
  // Only the aspect grids link their cells.
  if (const int at = int(lower.indexOf(QLatin1String("changeurl:")));
      at >= 0 && (Mode == TabModeAspects || Mode == TabModeInterAspects))
    return SelectAspect(lower.mid(at + 10));
  // Passed on with the address as received, not the lower-cased copy.
  if (last == QLatin1String("clipboard") || last == QLatin1String("saveas")) return HandleCommonCommand(url);
  return false;
}

// The callback holds a reference to the local graph, so all drawing has to be done by the time
// RunPrintJob returns.
bool TTabAspects::Print(QString* pdfFile) {
  Tgraph graph;
  TPrintParams params;
  params.Owner = QApplication::activeWindow();
  params.Graph = &graph;
  params.Title = Title;
  params.Orientation = 0;
  params.HeaderText = PrintHeader;
  params.WithHeader = true;
  params.Callback = [this, &graph](void*) { DrawPrinted(graph); };
  return RunPrintJob(params, pdfFile);
}

// Takes its page measures from PrintJob, so it belongs inside a running print job, where Print
// calls it. The grid drawn is the one last computed for the page.
void TTabAspects::DrawPrinted(Tgraph& g) {
  TTabAspectsDrawing drawing;
  drawing.PageWidth = PrintJob.PageWidth;
  // An inch is 25.4 mm, so 600 pixels per inch come to about 23.6 per mm.
  drawing.PixelsPerMm = PrintJob.PixelsPerInchX / 25.4;
  drawing.Margin = PrintJob.SideMargin;
  TEphem& c1 = Event->Chart;
  // The heading follows the mode: caption and place for one chart, a line for each of two charts,
  // or the grid title for midpoints and distances.
  if (Mode == TabModeAspects)
    drawing.Lines = {ChartCaptionLine(c1) + u' ' + CountryOf(c1) + QStringLiteral(", ") + c1.Date.City().CityName};
  else if (Mode == TabModeInterAspects)
    drawing.Lines = {Grid.ChartLine1, Grid.ChartLine2};
  else
    drawing.Lines = {Grid.GridTitle};
  DrawTabAspectsGrid(g, *Event, Grid, drawing);
}
