/*
 * Samples the declinations of a chart over a period and shows their events as a graph in a
 * script-driven page. Create loads the chart into the window's own event, prepares the page and
 * fills Search with the events found. Draw turns Search into a picture and a file of hints, and
 * UpdatePage tells the page to load both. Clicks in the page come back to HandleCommand as
 * addresses, which zoom, print, list the events or open the interpretation of one. The page names
 * an event by its place in Hints, so Hints must match the picture on screen.
 */
#include "techniques/gui/FormTabDeclin.h"

#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "drawing/DrawGraph.h"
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
#include "foundation/Variables.h"
#include "foundation/gui/MessagesDlg.h"
#include "printing/gui/PrintJob.h"
#include "texts/HtmlFragments.h"
#include "texts/InterpDeclination.h"
#include "texts/PageFrame.h"
#include "texts/gui/DlgHtmlInfos.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QProgressBar>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <cmath>

namespace {

// A declination to the minute as every degree of the program reads ("-01° 04’"), the minus
// kept under one degree.
QString SignedDegreesMinutes(double declination) {
  // The sign is taken from the split angle, since -0.5 has 0 whole degrees and would lose its
  // minus.
  const TAngleParts a = SplitAngle(declination, TShownTo::Minute);
  return (a.Negative ? QStringLiteral("-") : QString()) + AngleMinuteText(declination);
}

// Shared by all windows and raised for each picture, legend and list, which gives every new one a
// fresh file name.
int g_declCounter = 0;

// The zoom the window opens with: a tenth of 14/1024 of the monitor's width (of
// 1/1.2 of it on a wide monitor), so that the graph fills about the same part of any screen.
double InitialZoom() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  double w = screen ? screen->size().width() : 1024;
  const double h = screen ? std::max(1, screen->size().height()) : 768;
  if (w / h > 1.45) w /= 1.2;
  // On a 1920 by 1080 screen w becomes 1600, 1600 * 14 / 1024 is 21.9, rounded to 22, and the zoom
  // is 2.2; the 1024 by 768 fallback gives 1.4.
  const double z = std::nearbyint(w * 14.0 / 1024.0) / 10.0;
  return z > 0 ? z : 1.0;
}

// The zoom in tenths, as the page's combo takes it. Rounding matters because the product of a
// decimal fraction may fall just below the whole number, which int alone would cut off.
int ZoomValue(double zoom) { return int(std::nearbyint(zoom * 10.0)); }

// A number of `width` characters of the address right after `at`; nothing when it is none.
std::optional<int> NumberAt(const QString& url, qsizetype at, int width) {
  bool ok = false;
  // Near the end of the address mid returns fewer characters or none; an empty text is no number,
  // so a cut address gives nothing rather than 0.
  const int n = url.mid(at, width).toInt(&ok);
  if (!ok) return std::nullopt;
  return n;
}

}  // namespace

int DeclTempCounter() { return g_declCounter; }

TFormTabDeclin::TFormTabDeclin() : Event(std::make_unique<TAstroEvent>()), Graph(std::make_unique<Tgraph>()) {}

TFormTabDeclin::~TFormTabDeclin() {
  if (Graph) Graph->SetBitmap(nullptr);
  PostNoChartCheck2();
}

std::unique_ptr<TFormTabDeclin> TFormTabDeclin::Create(TAstroEvent& chart, int year, int month, int day, int kind,
                                                       int dayCount, QWidget* owner) {
  std::unique_ptr<TFormTabDeclin> w(new TFormTabDeclin());
  w->Owner = owner;
  w->Event->LoadEphems(&chart.Chart, &chart.Second, chart.Wheel3, chart.Wheel4, chart.Wheel5);
  // A natal chart keeps its birth in its second record as the derived charts do.
  if (w->Event->Second.Date.Jjulien() == 0) w->Event->Second = w->Event->Chart;
  w->Title = GetResText(QStringLiteral("decl_title"));
  w->TitleLine = Format(QStringLiteral("%s; %s; %s"), chart.Chart.Names[D_nom],
                        w->Title + QStringLiteral(" - ") + ChartTitle(chart.Chart), FormatIn(chart.Chart.Date, 0, 7));
  w->Description = ChartDescription(&chart.Chart);
  chart.ChartDataHtml(chart.Chart, false, false, w->ChartData);
  const QString page = ReadPageTemplate(LangResPath(QStringLiteral("baseGrDecl.htm")));
  w->PageFile = LangResPath(QStringLiteral("__tempfile___declgr_%1.html").arg(g_declCounter));
  if (page.isEmpty() || !SaveStrToFile(w->PageFile, page)) {
    ShowErrorBox(FormatResText(QStringLiteral("errpagewrite"), w->PageFile));
    return nullptr;
  }
  w->Zoom = InitialZoom();
  // Clamped before DayCount, whose limit depends on it: a kind of 5 becomes 2 and allows 366 steps
  // of a day, while 0 and 1 allow 120 steps of a year.
  w->Period.Kind = std::clamp(kind, 0, 2);
  w->Period.StartDay = day;
  w->Period.StartMonth = month;
  w->Period.StartYear = year;
  w->Period.DayCount = std::clamp(dayCount, 0, w->Period.Kind == 2 ? 366 : 120);
  // The sampling is a computation of the chart only: the rising and culminating stars
  // are not asked for during it.
  const bool keptStars = Vars.CalcStarsRisingCulminating;
  Vars.CalcStarsRisingCulminating = false;
  {
    // The inner block destroys the progress window before any warning box opens.
    TDlgWait wait(owner);
    wait.ProgressBar1->setRange(0, w->Period.DayCount);
    wait.show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    w->HasEvents = SampleDeclinations(*w->Event, w->Period, w->Search, [&wait](int d) {
      wait.ProgressBar1->setValue(d);
      // Painted at once, because the sampling keeps the event loop from doing it.
      wait.ProgressBar1->repaint();
    });
    QApplication::restoreOverrideCursor();
  }
  Vars.CalcStarsRisingCulminating = keptStars;
  // The window opens all the same: without events, or with the first 9,200.
  if (!w->HasEvents)
    ShowWarningBox(GetResText(QStringLiteral("decl_failed")));
  else if (w->Search.LimitReached)
    ShowWarningBox(GetResText(QStringLiteral("decl_toomany")));
  for (int p = 0; p < kDeclPointCount; ++p) w->PointShown[size_t(p)] = DeclPointTakesPart(p);
  // PointShown has to be filled first, as the drawer is built with it.
  w->PeriodTitle = w->NewGraphDrawer().PeriodTitle();
  return w;
}

TDeclinationGraph TFormTabDeclin::NewGraphDrawer() {
  return TDeclinationGraph(*Graph, Search, Period, PointShown, Event->Second.Date.Jjulien());
}

void TFormTabDeclin::Draw() {
  // Without events no picture is made; ImageName stays empty and UpdatePage sends no script to the
  // page.
  if (!HasEvents) return;
  TDeclinationGraph drawer = NewGraphDrawer();
  const QImage image = drawer.DrawScreen(Zoom, ClientWidth ? ClientWidth() : 0);
  // Kept for HandleCommand, which looks up the clicked marker here; the JSON file written below
  // carries the hints of the same drawing.
  Hints = drawer.Hints;
  ScreenOriginX = drawer.ScreenOriginX;
  PeriodTitle = drawer.PeriodTitle();
  ImageName = QStringLiteral("__tempfile__img_grdecl%1.png").arg(g_declCounter);
  ++g_declCounter;
  ImageWidth = image.width();
  ImageHeight = image.height();
  image.save(LangResPath(ImageName), "PNG");
  // The hints take the name of the picture with another ending, and UpdatePage builds the same
  // name, so the two replacements have to agree.
  QFile json(LangResPath(QString(ImageName).replace(QLatin1String(".png"), QLatin1String(".json"))));
  if (json.open(QIODevice::WriteOnly | QIODevice::Truncate)) json.write(drawer.WriteHintJson());
  json.close();
  UpdatePage();
}

void TFormTabDeclin::UpdatePage() {
  if (SetMainCaption) SetMainCaption(TitleLine);
  if (ImageName.isEmpty()) return;
  const QString json = QString(ImageName).replace(QLatin1String(".png"), QLatin1String(".json"));
  // The values go to setValues by position, so their order and number must follow the function in
  // the page.
  LastScript = Format(QStringLiteral("setValues(%d, %f, %.4f, %.4f, %.4f, %.4f, %.4f, %d, %d, %d, %d, %d, %d ); "),
                      Period.Kind, 20.001, double(Zoom), Period.StartJD, double(ScreenOriginX), 6.0, 1.0,
                      Period.DayCount, Period.YearOffset, JulDayYear(Event->Second.Date.Jjulien()), Period.StartDay,
                      Period.StartMonth, Period.StartYear) +
               QStringLiteral("loadImage(%1, %2, %3); setCombo(%4); setDateFormat(%5); doHints(%6);")
                   .arg(JsStringLiteral(ImageName))
                   .arg(ImageWidth)
                   .arg(ImageHeight)
                   .arg(ZoomValue(Zoom))
                   .arg(BoolToText(Vars.FormatCalendar == 1))
                   .arg(JsStringLiteral(json));
  RunScriptInMain(LastScript);
}

double TFormTabDeclin::ListDateOf(const TDeclEvent& e) const {
  // Transits count days from the start of the period. In the other kinds a step stands for a year
  // of 365.25 days: offset 10 with YearOffset 20 gives 30 * 365.25 + 0.5 = 10958 days after the
  // birth, and offset -10 gives the same.
  if (Period.Kind == 2) return Period.StartJD + e.DayOffset;
  // Converse periods date their events forward from birth like progressions.
  return Event->Second.Date.Jjulien() + (std::fabs(e.DayOffset) + Period.YearOffset) * 365.25 + 0.5;
}

double TFormTabDeclin::InterpretationDateOf(const TDeclEvent& e) const {
  if (Period.Kind == 2) return Period.StartJD + e.DayOffset;
  // The sign is kept here and no half day is added: offset -10 with YearOffset 20 gives 10 *
  // 365.25 = 3652.5 days after the birth.
  return Event->Second.Date.Jjulien() + (Period.YearOffset + e.DayOffset) * 365.25;
}

void TFormTabDeclin::WriteListPage(const QString& path) {
  // Sorted in a copy: the markers of the page name the events by their place in the list.
  TDeclinationSearch sorted;
  sorted.Events = Search.Events;
  sorted.SortEventsByDate();
  QStringList lines;
  lines << HtmlPageHeader(Title, QString(), true, QString()) << HtmlH3(Title)
        << QStringLiteral("<p>") + HtmlEscape(PeriodTitle) + QStringLiteral("</p>")
        << QStringLiteral("<p>") + HtmlEscape(TitleLine) + QStringLiteral("</p>")
        << QStringLiteral("<table  border=\"0\" cellspacing=\"0\" cellpadding=\"0\">");
  for (const TDeclEvent& e : sorted.Events) {
    lines << QStringLiteral(" <tr>") << QStringLiteral("    <td>") + CachedPointGlyphHtml(e.Point1) + QStringLiteral("</td>");
    // An event of a single point still gets both cells, so that the later columns stay aligned.
    if (e.Point2 == kDeclNoPoint)
      lines << QStringLiteral("    <td>&nbsp;</td>") << QStringLiteral("    <td>&nbsp;</td>");
    else
      lines << QStringLiteral("    <td>&#8211;</td>")
            << QStringLiteral("    <td>") + CachedPointGlyphHtml(e.Point2) + QStringLiteral("</td>");
    lines << QStringLiteral("    <td style=\"white-space: nowrap\">") +
                 AccentsToHtml(QStringLiteral(" ") + GetResText(QLatin1String(DeclEventKindKey(e.EventKind))) +
                               QStringLiteral(" ")) +
                 QStringLiteral("&nbsp;</td>")
          << QStringLiteral("<td style=\"white-space: nowrap\">&nbsp;") + FormatJulDayText(2, ListDateOf(e)) +
                 QStringLiteral("</td>")
          << QStringLiteral("    <td style=\"text-align: right\">&nbsp;") + GetResText(QStringLiteral("__decl_")) +
                 QStringLiteral("</td>")
          << QStringLiteral("    <td style=\"text-align: right; white-space: nowrap;\">") +
                 SignedDegreesMinutes(e.Declination) +
                 QStringLiteral("</td>")
          << QStringLiteral(" </tr>");
  }
  lines << QStringLiteral("</table>") << QStringLiteral("</body>") << QStringLiteral("</html>");
  SaveStrToFile(path, lines.join(QStringLiteral("\r\n")));
}

void TFormTabDeclin::ShowEventInterpretation(const TDeclEvent& e) {
  // Declinations beyond 30 degrees either way open no interpretation; -30 and 30 themselves do.
  if (e.Declination < -30 || e.Declination > 30) return;
  TInterpTabDecl interp(*Event);
  TDeclinationEvent event;
  event.Type = e.EventKind;
  event.First = e.Point1;
  event.Second = e.Point2;
  interp.Construct(PeriodTitle, event, e.Declination, ChartCaptionLine(Event->Second), InterpretationDateOf(e));
  ShowPageWindow(Title, interp.OutputPath);
}

void TFormTabDeclin::ShowPageWindow(const QString& caption, const QString& path) {
  // The page's click is still being answered: the window opens once it has been, so that
  // its own page can load (a window opened inside the answer stays white).
  QPointer<QWidget> owner(Owner);
  // m_alive expires with the window and owner turns null with its widget, so the delayed call
  // captures neither this nor a bare pointer and opens nothing once the window is gone.
  std::weak_ptr<bool> alive = m_alive;
  QTimer::singleShot(0, qApp, [owner, alive, caption, path] {
    if (alive.expired()) return;
    TDlgHtmlInfos::ShowModal(owner, caption, path);
  });
}

bool TFormTabDeclin::Print() {
  TPrintParams params;
  params.Owner = Owner;
  params.Graph = Graph.get();
  params.Title = Title;
  params.Orientation = 1;
  params.HeaderText = TitleLine;
  params.WithHeader = true;
  // The drawer is built inside the callback and draws on the same Graph that the job was given;
  // the three functions let it start pages and write their headers and footers.
  params.Callback = [this](void*) {
    TDeclinationGraph drawer = NewGraphDrawer();
    drawer.DrawPrinted({[] { PrintNewPage(); }, [](const QString& t) { PrintPageHeader(t); }, [] { PrintPageFooter(); }});
  };
  return RunPrintJob(params);
}

bool TFormTabDeclin::HandleCommand(const QString& address) {
  // Commands are found anywhere in the address, whatever its case; true means the click was dealt
  // with, even when nothing could be done, and false leaves the address to the caller.
  const QString url = address.toLower();
  if (url.contains(QLatin1String("_print_"))) {
    if (HasEvents) Print();
    return true;
  }
  if (url.contains(QLatin1String("call_help"))) {
    if (ShowHelpTopic) ShowHelpTopic(HelpContext);
    return true;
  }
  if (url.contains(QLatin1String("show_legends"))) {
    // The information window writes its tool row into the page it shows: a copy, the
    // installed legend stays as it is.
    const QString copy = LangResPath(QStringLiteral("__TempFile___legdecl%1.htm").arg(g_declCounter++));
    const QString legend = ReadPageTemplate(LangResPath(QStringLiteral("LegDecl.htm")));
    if (legend.isEmpty() || !SaveStrToFile(copy, legend)) return true;
    ShowPageWindow(GetResText(QStringLiteral("dclw_legend")), copy);
    return true;
  }
  if (url.contains(QLatin1String("list_decl"))) {
    const QString path = LangResPath(QStringLiteral("__TempFile___decl%1.htm").arg(g_declCounter++));
    WriteListPage(path);
    ShowPageWindow(Title, path);
    return true;
  }
  if (const qsizetype k = url.indexOf(QLatin1String("decl_zoom")); k >= 0) {
    // "decl_zoom", one separator and three digits: the zoom in tenths.
    if (const auto z = NumberAt(url, k + 10, 3); z && *z > 0) {
      // "022" is read as 22 and gives a zoom of 2.2; a value of 0 never gets here.
      Zoom = *z / 10.0;
      Draw();
    }
    return true;
  }
  if (const qsizetype k = url.indexOf(QLatin1String("interpdecl")); k >= 0) {
    // "interpdecl" has 10 letters and the number follows at once: "interpdecl00012" asks for
    // Hints[12], whose EventIndex leads to the event in Search.
    const auto n = NumberAt(url, k + 10, 5);
    if (n && *n >= 0 && size_t(*n) < Hints.size()) {
      // A negative EventIndex becomes a very large size_t here and fails the test below.
      const size_t index = size_t(Hints[size_t(*n)].EventIndex);
      if (index < Search.Events.size()) ShowEventInterpretation(Search.Events[index]);
    }
    return true;
  }
  return false;
}
