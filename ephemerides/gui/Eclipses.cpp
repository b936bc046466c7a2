#include "ephemerides/gui/Eclipses.h"

#include "atlas/gui/SelectCityDlg.h"
#include "chart/AstroEvent.h"
#include "drawing/DrawGraph.h"
#include "foundation/AtlasService.h"
#include "foundation/DatedPlace.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/FontSizeStyles.h"
#include "foundation/GlobalSettings.h"
#include "foundation/HtmlUtils.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PagePrintMailService.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/StringUtils.h"
#include "foundation/TrueDateFormat.h"
#include "platform/WindowMessages.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QUrl>

namespace {
constexpr int kEclipsesHelpContext = 166;
constexpr int kEclipseChartKind = 170;
int g_eclipsePageCounter = 0;
int g_eclipseMapCounter = 0;

QString CountryName(const tcity& place) {
  return AtlasService() ? CapitalizeWords(AtlasService()->CountryName(place.CountryNumber)) : QString();
}
}  // namespace

TEclipses::TEclipses(const TAstroEvent& chart, const QString& title, int year)
    : TDocumentWindow(chart, title, kEclipsesHelpContext), Year(year) {
  Place = Event->Chart.Date.Place;
  Event->Chart.Kind = kEclipseChartKind;
}

TEclipses::~TEclipses() {
  for (const QString& f : Maps) QFile::remove(f);
}

std::unique_ptr<TEclipses> TEclipses::Create(int year, const TAstroEvent& chart, const QString& title) {
  std::unique_ptr<TEclipses> w(new TEclipses(chart, title, year));
  w->Compute();
  if (w->RegisteredPage().isEmpty()) return nullptr;
  return w;
}

void TEclipses::Compute() {
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  Eclipses = ComputeEclipseYear(*Event, Year, &SearchError);
  WindowTitle = Title + QLatin1Char(' ') + QString::number(Year);
  Selected = Eclipses.empty() ? -1 : 0;
  Legend.clear();
  BuildPage();
  QGuiApplication::restoreOverrideCursor();
  if (!SearchError.isEmpty()) ShowErrorBox(FormatResText(QStringLiteral("ecl_stopped"), SearchError));
}

bool TEclipses::DrawMap(const QString& file) {
  const TRecEclipse* selected = Selected >= 0 && Selected < int(Eclipses.size()) ? &Eclipses[size_t(Selected)] : nullptr;
  const QString path = LangResPath(file);
  QImageWriter writer(path, "jpeg");
  writer.setQuality(90);
  writer.setProgressiveScanWrite(true);
  if (!writer.write(EclipseMap(selected))) return false;
  if (!Maps.contains(path)) Maps << path;
  return true;
}

bool TEclipses::BuildPage() {
  const bool first = RegisteredPage().isEmpty();
  MapFile = QStringLiteral("__TempFile__eclipse_map_%1.jpg").arg(g_eclipsePageCounter);
  if (Selected >= 0 && Selected < int(Eclipses.size()))
    Legend = QStringLiteral("<span class=\"legende\">") +
             HtmlEscape(EclipseLegend(Event->Chart.Date, Eclipses[size_t(Selected)])) + QStringLiteral("</span>");
  DrawMap(MapFile);
  const TPlaceholders values = {
      {QStringLiteral("<tableau>"), EclipseTableRows(*Event, Eclipses)},
      // The magnitudes are those of the chart's place, whatever place the legend names.
      {QStringLiteral("<!--eclnote-->"),
       EclipseTableNote(Eclipses, CapitalizeWords(Event->Chart.Date.Place.CityName))},
      {QStringLiteral("<titleeclipse>"), HtmlH2(WindowTitle + QLatin1Char(' ') + GetResText(QStringLiteral("hgmt")))},
      {QStringLiteral("eclipse_map.bmp"), MapFile},
      {QStringLiteral("<lieu>"), HtmlEscape(CapitalizeWords(Place.CityName)) + QStringLiteral(", ") +
                                     HtmlEscape(CountryName(Place)) + QLatin1Char('.')},
      {QStringLiteral("<!--legende-->"), Legend},
      {QStringLiteral("style10pt"), TextFontSizeStyle()},
      // The page's own background, named by the language folder's address: it holds when
      // the page is saved or printed elsewhere.
      {QStringLiteral("url(\"fblanc.jpg\")"), QStringLiteral("url(\"%1fblanc.jpg\")").arg(LanguageFolderUrl())},
      // The map's size on screen, in step with the screen's width.
      {QStringLiteral("<!--width=\"362\" height=\"212\"-->"),
       QStringLiteral("width=\"%1\" height=\"%2\"").arg(ScaleToScreen(207, false)).arg(ScaleToScreen(121, false))},
  };
  const QString templ = first || Printing ? QStringLiteral("baseEclipseFrame1.htm") : QStringLiteral("baseEclipsecontents.htm");
  const bool printing = Printing;
  // The printed page is the window's page without its tab row and commands.
  const std::optional<QString> file =
      WritePage(templ, values, printing ? QStringLiteral("_printeclipse") : QStringLiteral("_eclipse_"),
                g_eclipsePageCounter, [printing](QString& page) {
                  if (printing)
                    page.replace(QStringLiteral("<div id=\"tools\">"), QStringLiteral("<div id=\"tools\" style=\"display:none\">"));
                });
  if (!file) return false;
  if (Printing) {
    PrintFile = *file;
    return true;
  }
  ShowPage(first ? QString() : QStringLiteral("reLoadPage(%1);").arg(JsStringLiteral(QFileInfo(*file).fileName())));
  return true;
}

bool TEclipses::ChangeCityTo(const tcity& city) {
  Place = city;
  return BuildPage();
}

void TEclipses::ChangeCity() {
  tcity city = Place;
  if (ChooseCity(QApplication::activeWindow(), city)) ChangeCityTo(city);
}

void TEclipses::OpenEclipseChart() {
  if (Selected < 0 || Selected >= int(Eclipses.size())) return;
  const TRecEclipse& e = Eclipses[size_t(Selected)];
  TEphem chart = Event->Chart;
  chart.Date.SetCity(Place);
  chart.Date.SetJjulien(e.Maximum);
  chart.Date.SetTrueJulDay(ClockJulDayOfUt(chart.Date, e.Maximum) + 0.0000001);
  chart.Kind = kEclipseChartKind;
  chart.Names[D_nom] = GetResText(e.Kind == 1 ? QStringLiteral("Eclun") : QStringLiteral("EcSol"));
  chart.Names[d_commentaire] = GetResTextNum(462);
  TEphem second = Event->Second;
  PostToMain(WM_OPENECLIPSECHARTS, QVariant::fromValue(second), QVariant::fromValue(chart));
}

bool TEclipses::HandleCommand(const QString& url) {
  const QString c = QUrl::fromPercentEncoding(url.toUtf8()).toLower();
  if (c.contains(QLatin1String("close"))) {
    PostClose();
    return true;
  }
  if (c.contains(QLatin1String("print"))) {
    Printing = true;
    const bool written = BuildPage();
    Printing = false;
    if (written)
      if (TPagePrintMailService* service = PagePrintMailService())
        service->PrintPageFile(QApplication::activeWindow(), PrintFile,
                               HtmlToAccents(WindowTitle) + QStringLiteral(" &b-&p-"), PrintFooterLine(),
                               QStringLiteral("yes"));
    return true;
  }
  if (c.contains(QLatin1String("call_help")) || c.contains(QLatin1String("clipboard")) ||
      c.contains(QLatin1String("saveas"))) {
    HandleCommonCommand(c);
    return true;
  }
  if (c.contains(QLatin1String("e_prec")) || c.contains(QLatin1String("e_inc"))) {
    const int year = Year + (c.contains(QLatin1String("e_inc")) ? 1 : -1);
    // The ephemeris's years only.
    if (year > -5400 && year < 5400) {
      Year = year;
      Compute();
    }
    return true;
  }
  if (c.contains(QLatin1String("change-city-eclipses"))) {
    ChangeCity();
    return true;
  }
  const QString name = QFileInfo(FileUrlToPath(url)).fileName().toLower();
  if (name.isEmpty() || name == QLatin1String("aides") || name == QLatin1String("ressources")) return true;
  bool isNumber = false;
  if (c.contains(QLatin1String("callchart"))) {
    const int k = name.mid(9).toInt(&isNumber);
    if (isNumber && k >= 0 && k < int(Eclipses.size())) {
      Selected = k;
      OpenEclipseChart();
    }
    return true;
  }
  if (c.contains(QLatin1String(".htm")) || c.contains(QLatin1String("reload"))) return false;
  const int k = name.toInt(&isNumber);
  // Only a solar eclipse of the list has a map to draw.
  if (!isNumber || k < 0 || k >= int(Eclipses.size())) return true;
  Selected = k;
  const QString map = QStringLiteral("__TempFile__eclipse_map_i%1.jpg").arg(g_eclipseMapCounter);
  g_eclipseMapCounter = (g_eclipseMapCounter + 1) % 13;
  // A new name each time: the browser shows a picture it has not cached.
  if (DrawMap(map)) {
    MapFile = map;
    Legend = EclipseLegend(Event->Chart.Date, Eclipses[size_t(k)]);
    RunScriptInMain(
        QStringLiteral("changeImage(%1, %2);").arg(JsStringLiteral(map), JsStringLiteral(AccentsToHtml(HtmlEscape(Legend)))));
  }
  return true;
}
