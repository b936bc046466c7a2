#include "printing/gui/PrintMailHost.h"

#include "chart/AstroEvent.h"
#include "foundation/FileUtils.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/ResTexts.h"
#include "foundation/gui/WindowService.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Variables.h"
#include "printing/ChartImages.h"
#include "foundation/KeptValue.h"
#include "drawing/DrawGraph.h"
#include "printing/HtmlPrintPages.h"
#include "printing/gui/PrintJob.h"
#include "printing/gui/PrintOutput.h"
#include "printing/gui/PrintingCharts.h"
#include "printing/gui/DlgSizeBitmap.h"
#include "texts/ConstructInfos.h"
#include "texts/PrintHeader.h"
#include "printing/MailPages.h"
#include "printing/gui/HtmlPrinterObject.h"
#include "printing/gui/SendEmailDlg.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPrinter>

#include <algorithm>
#include <functional>

namespace {

QWidget* Parent() { return WindowService() ? WindowService()->DialogParent() : nullptr; }

// The current window's title as the frame's caption shows it.
QString CurrentTitle() { return WindowService() ? WindowService()->CurrentTitle() : QString(); }

void MailPreparedPage(const QString& files) {
  SendMailWithAttachments(files, CurrentMailSubject(), MailBodyText(CurrentChartHeaderLines(), true));
}

// The chart of the current chart tab; nullptr when the current window is no chart tab.
TAstroEvent* CurrentChart() {
  TWindowService* service = WindowService();
  return service && service->CurrentIsChartTab() ? service->CurrentChart() : nullptr;
}

// The chart print job: refused while a job runs ("waitprint"); the print dialog (the
// printer chosen kept with its settings, whatever the answer), then `callback` draws
// the pages with `charts`. False when nothing was printed.
bool RunChartPrintJob(QWidget* owner, const QString& title, bool landscape,
                      const std::function<void(TPrintingCharts&)>& callback, TPrintingCharts& charts) {
  return RunPrinterJob(owner, title, landscape, QStringLiteral("waitprint"), nullptr, [&callback, &charts] {
    PrintPageFooter();
    callback(charts);
  });
}

// One chart page of the current chart window through the chart print job. The plain
// pages print without the header's time line and with the chart's own drawing, whatever
// design is in use (given back afterwards); the blank form and the calendar page need
// no chart and leave both as they are.
void PrintChartPage(const char* titleKey, void (TPrintingCharts::*page)(), bool landscape, bool plainPage,
                    const QString& pictureFile = QString()) {
  TWindowService* service = WindowService();
  if (!service) return;
  TAstroEvent* chart = CurrentChart();
  std::unique_ptr<TAstroEvent> none;
  if (!chart) {
    if (plainPage) return;
    none = std::make_unique<TAstroEvent>();
    chart = none.get();
  }
  const QString subtitle = service->CurrentSubtitle();
  TKeptValue<uint8_t> usedChart(Vars.UsedChart);
  if (plainPage) {
    Vars.UsedChart = 0;
    PrintJob.HeaderLineOn = false;
  }
  QWidget* const owner = service->DialogParent();
  TPrintingCharts charts(owner, *chart, service->CurrentTitle(), subtitle);
  charts.PictureFile = pictureFile;
  RunChartPrintJob(owner, GetResTextKey(QLatin1String(titleKey)), landscape,
                   [page](TPrintingCharts& c) { (c.*page)(); }, charts);
}

// The file key of the current window and its active wheel, for page names of its own.
QString CurrentWheelKey() {
  TWindowService* service = WindowService();
  return QStringLiteral("%1_%2_").arg(service->CurrentWindowId()).arg(service->CurrentActiveWheel());
}

// A picture of a chart written to `file` at twice the wheel's size.
bool SaveImageOfChart(TAstroEvent& chart, const QString& file) {
  if (file.isEmpty()) return false;
  return SaveChartImage(nullptr, chart, ChartRotationAngle(chart, 0, false), 200, file, false);
}

}  // namespace

QString CurrentMailSubject() {
  return StripHtmlTags(HtmlToAccents(CurrentTitle())).simplified();
}

QStringList CurrentChartHeaderLines() {
  TstringListA lines;
  if (TAstroEvent* chart = CurrentChart()) chart->ChartHeaderHtml(false, lines, false, false);
  return lines;
}

void MailCurrentChart() {
  TAstroEvent* chart = CurrentChart();
  QWidget* window = Parent();
  if (!chart || !window) return;
  TSendEmail dialog(window, *chart);
  dialog.exec();
  // The windows the mail left open (captioned "idmail") close with it, and the main
  // window takes the input again.
  const QString caption = GetResTextKey(QStringLiteral("idmail"));
  if (!caption.isEmpty())
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != window && w->isVisible() && w->windowTitle() == caption) w->close();
  window->setEnabled(true);
}

void PrintInterpretationPage() {
  TWindowService* service = WindowService();
  if (!service) return;
  QString title;
  const QString page = service->InterpretationPage(&title);
  if (page.isEmpty() || !QFileInfo(page).isFile()) return;
  // Every entity decoded, the named ones of a long title too.
  THtmlPrinterObject::Create(Parent(), PrintHeaderForTitle(DecodeHtmlRefs(title)), PrintFooterLine(),
                             QStringLiteral("Yes"), page);
}

void PrintWindowPage(const QString& pageFile) {
  const QString page = FileUrlToPath(pageFile);
  if (page.isEmpty()) return;
  PrintHtmlDocument(Parent(), page, false, CurrentTitle());
}

void TouslesDc1Click() { PrintChartPage("wheel4", &TPrintingCharts::PrintAllDivisionalCharts, false, true); }
void Toutesleshramoniques1Click() {
  PrintChartPage("wheel5", &TPrintingCharts::PrintAllHarmonics, false, true);
}
void PrintChart1Click() { PrintChartPage("wheel2", &TPrintingCharts::PrintClassicChart, false, true); }
void Carteduciel2Click() { PrintChartPage("wheel1", &TPrintingCharts::PrintBareChart, false, true); }
void Cartesimple1Click() { PrintChartPage("wheel8", &TPrintingCharts::PrintSimpleChart, false, true); }
void CarteduCielPriodes1Click() { PrintChartPage("wheel3", &TPrintingCharts::PrintIndianChart, false, true); }
void Deuxcartes1Click() {
  if (!CurrentChart()) return;
  const bool landscape = AskYesNo(GetResTextKey(QStringLiteral("landscape"))) == mrYes;
  PrintChartPage("print2chrt", &TPrintingCharts::PrintTwoCharts, landscape, true);
}
void Caete1Click() { PrintChartPage("wheel6", &TPrintingCharts::PrintBlankChart, false, false); }

void PrintCalendarChart(const QString& fileName) {
  PrintChartPage("wheel7", &TPrintingCharts::PrintBlankChartLandscape, true, false, fileName);
}

void Listedesaspects1Click() {
  TAstroEvent* chart = CurrentChart();
  if (!chart) return;
  chart->Work.AspectRefresh = -1;
  chart->ComputeAspects();
  TConstructInfos infos;
  infos.SetChart(chart);
  const QString file = LangResPath(QStringLiteral("__Tempfile__") + CurrentWheelKey() + QStringLiteral("PrintListasp.htm"));
  infos.SetFileName(file);
  if (!infos.BuildAspectListPage(true)) return;
  PrintDocumentPage(Parent(), GetResTextNum(30001), file, QStringLiteral("Yes"), false, CurrentTitle());
}

void Priodesplantaires3Click() {
  TAstroEvent* chart = CurrentChart();
  if (!chart) return;
  TConstructInfos infos;
  infos.SetChart(chart);
  infos.SetFileName(LangResPath(QStringLiteral("__Tempfile__") + CurrentWheelKey() + QStringLiteral("PrintPeriods.htm")));
  if (!infos.BuildPlanetaryPeriodsPage()) return;
  PrintDocumentPage(Parent(), GetResTextNum(35385), infos.FileName, QStringLiteral("yes"), false,
                    CurrentTitle());
}

namespace {

// A print page of the current chart made by the chart's page builder and printed
// under `title` (none: the window's title alone) and the window's title; a page that
// cannot be made says so.
void PrintChartOutputPage(const QString& title, QString (*build)(TPrintOutput&)) {
  TAstroEvent* chart = CurrentChart();
  if (!chart) return;
  try {
    TPrintOutput output(Parent(), false, *chart);
    const QString page = build(output);
    const QString windowTitle = CurrentTitle();
    PrintHtmlDocument(Parent(), page, false,
                      title.isEmpty() ? windowTitle : title + QStringLiteral(" – ") + windowTitle);
  } catch (const std::exception&) {
    ShowErrorBox(GetResTextKey(QStringLiteral("ErrPrint")));
  }
}

}  // namespace

// The sarva chart and each point's bindus with their two reductions, under the chart's
// printed header.
void Ashtakavargadtaill1Click() {
  PrintChartOutputPage(GetResTextNum(2479), [](TPrintOutput& o) { return o.BuildAshtakavargaPage(); });
}

// The chart with its eight main divisional charts, its strips and its positions.
void CarteprincipauxDcClick() {
  PrintChartOutputPage(GetResTextNum(2003), [](TPrintOutput& o) { return o.BuildDivisionalChartPage(); });
}

// Every planetary projection of the chart, six to a sheet, after the birth chart.
void Touteslesprojections1Click() {
  PrintChartOutputPage(GetResTextNum(2032),
                       [](TPrintOutput& o) { return o.BuildAllDivisionalChartsPage(39, 61, GetResTextNum(2032)); });
}

void Anaylsesdiverses1Click() {
  TWindowService* service = WindowService();
  if (!service || !service->CurrentIsChartTab()) return;
  try {
    // The page of this window's panel; a panel not built yet for this chart is built now.
    const QString shown = service->InfoPanelPageFile();
    if (shown.isEmpty() || !QFileInfo(shown).isFile()) throw std::runtime_error("no information page");
    QString page = LoadFileToStr(shown);
    page.replace(QStringLiteral("fond.jpg"), QStringLiteral("fblanc.jpg"));
    ExtractHtmlBody(page, false);
    // The sheet names its chart: name, date and place above the panel's page.
    TstringListA header;
    if (TAstroEvent* chart = CurrentChart()) chart->ChartHeaderHtml(true, header, false, true);
    page = QStringLiteral("<div class=\"chartheader\">") + header.join(QStringLiteral("\r\n")) +
           QStringLiteral("</div><div style=\"float: left; width: 10cm\">") + page + QStringLiteral("</div></body></html>");
    const QString file = LangResPath(QStringLiteral("__TempFile__infos_print__.htm"));
    if (!SaveStrToFile(file, page)) throw std::runtime_error("page not written");
    PrintDocumentPage(Parent(), GetResTextNum(2534), file, QStringLiteral("yes"), false, CurrentTitle());
  } catch (...) {
    ShowErrorBox(GetResTextKey(QStringLiteral("ErrPrint")));
  }
}

void Analyseduthme1Click() {
  PrintChartOutputPage(QString(), [](TPrintOutput& o) { return o.PrintAnalysis(); });
}

void Dansunfichier1Click() {
  TAstroEvent* chart = CurrentChart();
  if (!chart) return;
  TDlgSizeBitmap dialog(Parent(), Vars.ZoomBitmap);
  if (dialog.exec() != QDialog::Accepted) return;
  Vars.ZoomBitmap = dialog.Percent();
  SaveChartImage(Parent(), *chart, ChartRotationAngle(*chart, 0, false), Vars.ZoomBitmap, QString(), false);
}

void BuildPrintMenus(QWidget& frame) {
  if (frame.findChild<QMenu*>(QStringLiteral("Imprimer1"))) return;
  QMenu* charts = frame.findChild<QMenu*>(QStringLiteral("Thmes1"));
  if (!charts) return;
  auto* print = new QMenu(&frame);
  print->setObjectName(QStringLiteral("Imprimer1"));
  print->setTitle(print->objectName());
  auto* picture = new QMenu(&frame);
  picture->setObjectName(QStringLiteral("Crerunbitmapdelacarteduciel1"));
  picture->setTitle(picture->objectName());
  // Beside the other ways a chart leaves the program: after the frame's copy of the
  // chart's picture, or after the mail item in a frame without it.
  QAction* before = nullptr;
  QAction* after = frame.findChild<QAction*>(QStringLiteral("Copierdanslepressepapiers1"));
  if (!after) after = frame.findChild<QAction*>(QStringLiteral("Courriel1"));
  if (after) {
    const QList<QAction*> items = charts->actions();
    const qsizetype at = items.indexOf(after);
    if (at >= 0 && at + 1 < items.size()) before = items[at + 1];
  }
  charts->insertMenu(before, print);
  charts->insertMenu(before, picture);
  // Greyed without a chart window, as the menu state asks for the other chart items; the
  // blank chart form prints without a chart. The items are looked up when a menu shows:
  // the frame places them after the menus are made.
  for (QMenu* menu : {print, picture})
    QObject::connect(menu, &QMenu::aboutToShow, &frame, [print = QPointer<QMenu>(print),
                                                         picture = QPointer<QMenu>(picture)] {
      TWindowService* service = WindowService();
      const bool chart = service && service->CurrentIsChartTab();
      for (QMenu* m : {print.data(), picture.data()}) {
        if (!m) continue;
        for (QAction* a : m->actions())
          if (a->objectName() != QLatin1String("Caete1")) a->setEnabled(chart);
      }
    });
}

bool HandlePrintMailMessage(const TMessage& message) {
  TWindowService* service = WindowService();
  switch (message.id) {
    case WM_SAVEWINDOWCHARTIMAGE: {
      if (!service) return true;
      // The first chart window whose title is that of the window named.
      const TWindowId named = message.l.value<TWindowId>();
      const std::vector<TOpenWindow> windows = service->OpenWindows();
      const auto isNamed = [named](const TOpenWindow& w) { return w.Id == named; };
      if (std::none_of(windows.begin(), windows.end(), isNamed)) return true;
      const QString title = service->WindowTitle(named);
      for (const TOpenWindow& w : windows) {
        if (service->WindowTitle(w.Id) != title) continue;
        if (w.KindName == QLatin1String("FormChart"))
          if (TAstroEvent* chart = service->WindowChart(w.Id)) SaveImageOfChart(*chart, message.w.toString());
        break;
      }
      return true;
    }
    case WM_SAVEEVENTIMAGE:
      if (auto* chart = message.l.value<TAstroEvent*>()) SaveImageOfChart(*chart, message.w.toString());
      return true;
    case WM_PRINTHTMLFILE:
      // wParam 1: a plain page, whose body keeps its own fonts.
      PrintHtmlDocument(Parent(), message.l.toString(), message.w.toLongLong() != 1, CurrentTitle());
      return true;
    case WM_PRINTTEXT: {
      // "title¦page file"; a bare page file prints under the default title.
      const QString text = message.l.toString();
      const qsizetype bar = text.indexOf(QChar(0x00A6));
      const QString title = bar < 0 ? GetResTextNum(2027) : text.left(bar);
      const QString page = bar < 0 ? text : text.mid(bar + 1);
      const QString numbered = message.w.toLongLong() != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
      PrintDocumentPage(Parent(), title, page, numbered, false, CurrentTitle());
      return true;
    }
    case WM_MAILHTMLPAGE: {
      const QString page = FileUrlToPath(message.l.toString());
      if (QFileInfo(page).isFile()) MailPreparedPage(PrepareMailPage(page, true));
      return true;
    }
    case WM_MAILINTERP: {
      // A copy: the page shown keeps its links.
      const QString shown = service ? service->InterpretationPage() : QString();
      if (shown.isEmpty() || !QFileInfo(shown).isFile()) return true;
      const QString copy = NewTempHtmlName(QStringLiteral(".htm"));
      if (CopyFileOverwrite(shown, copy)) MailPreparedPage(PrepareMailPage(copy, false));
      return true;
    }
    default:
      return false;
  }
}
