/*
 * Prints, mails and saves as pictures the charts and pages of the main window. Menu handlers and
 * posted messages both end here: a handler looks up the current chart or page, returns without a
 * word when what it needs is absent, and otherwise hands the work to a print, mail or image
 * service. Drawn chart pages go through one print job routine, while text pages are first built as
 * HTML files and then printed. The current window of the themes list is the shared state behind
 * nearly all of it, as it supplies the chart, the titles and the keys of the page names.
 */
#include "mainwindow/PrintMailHost.h"

#include "chart/AstroEvent.h"
#include "foundation/FileUtils.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/ResTexts.h"
#include "texts/gui/ChartInterpPage.h"
#include "mainwindow/ChartWin.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ThemesList.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Variables.h"
#include "mainwindow/MenuItems.h"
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

namespace {

// The subject and the body lines are read from the current window at the moment of mailing, not
// from the window that posted the page.
void MailPreparedPage(TMyrel_Astro_2& window, const QString& files) {
  SendMailWithAttachments(files, CurrentMailSubject(window), MailBodyText(CurrentChartHeaderLines(window), true));
}

// The event stays owned by its chart window, so the pointer must not be kept beyond that window's
// life. Null means that the current window is no chart window or that it holds no event.
TAstroEvent* CurrentChart(TMyrel_Astro_2& window) {
  T_chartWin_* chart = window.Windows().ChartWinAt(-1);
  return chart ? chart->Event.get() : nullptr;
}

// One chart page of the current chart window through the chart print job. The plain
// pages print without the header's time line and with the chart's own drawing, whatever
// design is in use (given back afterwards); the blank form and the calendar page need
// no chart and leave both as they are.
void PrintChartPage(TMyrel_Astro_2& window, const char* titleKey, void (TPrintingCharts::*page)(), bool landscape,
                    bool plainPage, const QString& pictureFile = QString()) {
  // Without a chart a plain page ends here. The other pages get an empty event, held by `none`,
  // which is declared at function level so that it outlives the print job using it.
  TAstroEvent* chart = CurrentChart(window);
  std::unique_ptr<TAstroEvent> none;
  if (!chart) {
    if (plainPage) return;
    none = std::make_unique<TAstroEvent>();
    chart = none.get();
  }
  TThemesList& list = window.Windows();
  const int index = list.GetCurrentIndex();
  QString subtitle;
  // The index is checked because a page that needs no chart can be asked for when no window is
  // open; the subtitle then stays empty.
  if (index >= 0 && index < list.Count()) {
    const TRecTheme& record = list.Record(index);
    subtitle = record.Description.isEmpty() ? record.ExtraText : record.Description;
  }
  // Set up before the design is changed and destroyed when the function returns, so the user's
  // design comes back on every way out, an exception included.
  TKeptValue<uint8_t> usedChart(Vars.UsedChart);
  if (plainPage) {
    Vars.UsedChart = 0;
    PrintJob.HeaderLineOn = false;
  }
  TPrintingCharts charts(&window, *chart, list.GetCurrentTitle(), subtitle);
  charts.PictureFile = pictureFile;
  // The job receives `charts` by reference and calls the chosen member on it. Title, subtitle and
  // picture file must therefore be set before this call.
  window.RunChartPrintJob(GetResTextKey(QLatin1String(titleKey)), landscape,
                          [page](TPrintingCharts& c) { (c.*page)(); }, charts);
}

// The file key of the current window and its active wheel, for page names of its own.
QString CurrentWheelKey(TMyrel_Astro_2& window) {
  // The index is used unchecked, so call this only once CurrentChart has returned a chart. A
  // record with Id 12 whose active wheel is 1 gives "12_1_", which keeps the temporary pages of
  // two windows or two wheels apart.
  TThemesList& list = window.Windows();
  const int index = list.GetCurrentIndex();
  return QStringLiteral("%1_%2_").arg(list.Record(index).Id).arg(list.GetActiveWheel(index));
}

// A picture of a chart written to `file` at twice the wheel's size.
bool SaveImageOfChart(TAstroEvent& chart, const QString& file) {
  // An empty name is refused here, since these pictures are asked for by message and are written
  // with no window as parent. The 200 below is a percentage, in the place where
  // Dansunfichier1Click passes the user's zoom.
  if (file.isEmpty()) return false;
  return SaveChartImage(nullptr, chart, ChartRotationAngle(chart, 0, false), 200, file, false);
}

}  // namespace

QString CurrentMailSubject(TMyrel_Astro_2& window) {
  // Titles are HTML: entities are decoded first, then tags removed. The last step folds line
  // breaks and runs of spaces into single spaces, so the subject is one line.
  return StripHtmlTags(HtmlToAccents(window.Windows().GetCurrentTitle())).simplified();
}

// The list is empty when the current window has no chart; a mail can still be made, with no header
// lines in its body.
QStringList CurrentChartHeaderLines(TMyrel_Astro_2& window) {
  TstringListA lines;
  if (T_chartWin_* chart = window.Windows().ChartWinAt(-1); chart && chart->Event)
    chart->Event->ChartHeaderHtml(false, lines, false, false);
  return lines;
}

void Courriel1Click(TMyrel_Astro_2& window) {
  T_chartWin_* chart = window.Windows().ChartWinAt(-1);
  if (!chart || !chart->Event) return;
  TSendEmail dialog(&window, *chart->Event);
  dialog.exec();
  // The windows the mail left open (captioned "idmail") close with it, and the main
  // window takes the input again.
  const QString caption = GetResTextKey(QStringLiteral("idmail"));
  // An empty caption must not be searched for, as it would match, and close, every visible window
  // that has no title.
  if (!caption.isEmpty())
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != &window && w->isVisible() && w->windowTitle() == caption) w->close();
  window.setEnabled(true);
}

void PrintInterpretationPage(TMyrel_Astro_2& window) {
  // The page file can be gone although its name is still known, hence the test on the disk as well
  // as on the name.
  const QString page = InterpPageFile();
  if (page.isEmpty() || !QFileInfo(page).isFile()) return;
  THtmlPrinterObject::Create(&window, PrintHeaderForTitle(HtmlToAccents(InterpPageTitle())), PrintFooterLine(),
                             QStringLiteral("Yes"), page);
}

void PrintWindowPage(TMyrel_Astro_2& window, const QString& pageFile) {
  // Document windows may name their page as a file URL, while printing takes a path.
  const QString page = FileUrlToPath(pageFile);
  if (page.isEmpty()) return;
  PrintHtmlDocument(&window, page, false, window.Windows().GetCurrentTitle());
}

void TouslesDc1Click(TMyrel_Astro_2& window) {
  PrintChartPage(window, "wheel4", &TPrintingCharts::PrintAllDivisionalCharts, false, true);
}
void Toutesleshramoniques1Click(TMyrel_Astro_2& window) {
  PrintChartPage(window, "wheel5", &TPrintingCharts::PrintAllHarmonics, false, true);
}
void PrintChart1Click(TMyrel_Astro_2& window) {
  PrintChartPage(window, "wheel2", &TPrintingCharts::PrintClassicChart, false, true);
}
void Carteduciel2Click(TMyrel_Astro_2& window) {
  PrintChartPage(window, "wheel1", &TPrintingCharts::PrintBareChart, false, true);
}
void Cartesimple1Click(TMyrel_Astro_2& window) {
  PrintChartPage(window, "wheel8", &TPrintingCharts::PrintSimpleChart, false, true);
}
void CarteduCielPriodes1Click(TMyrel_Astro_2& window) {
  PrintChartPage(window, "wheel3", &TPrintingCharts::PrintIndianChart, false, true);
}
void Deuxcartes1Click(TMyrel_Astro_2& window) {
  // Tested before the question, so that the user is not asked about the orientation of a page that
  // would not print. An answer other than Yes prints upright.
  if (!CurrentChart(window)) return;
  const bool landscape = AskYesNo(GetResTextKey(QStringLiteral("landscape"))) == mrYes;
  PrintChartPage(window, "print2chrt", &TPrintingCharts::PrintTwoCharts, landscape, true);
}
void Caete1Click(TMyrel_Astro_2& window) {
  // Not a plain page: it prints on an empty event when no chart is open, and it leaves the design
  // in use alone.
  PrintChartPage(window, "wheel6", &TPrintingCharts::PrintBlankChart, false, false);
}

bool TMyrel_Astro_2::RunChartPrintJob(const QString& title, bool landscape,
                                      const std::function<void(TPrintingCharts&)>& callback, TPrintingCharts& charts,
                                      QString* pdfFile) {
  // The lambda holds `callback` and `charts` by reference, so the job has to run it before this
  // function returns. The footer is handled before the callback draws.
  return RunPrinterJob(
      this, title, landscape, QStringLiteral("waitprint"), nullptr,
      [&callback, &charts] {
        PrintPageFooter();
        callback(charts);
      },
      pdfFile);
}

void TMyrel_Astro_2::PrintBlankChart(const QString& fileName) {
  // `fileName` travels as the picture file of the print object, where the page method can read it.
  PrintChartPage(*this, "wheel7", &TPrintingCharts::PrintBlankChartLandscape, true, false, fileName);
}

void Listedesaspects1Click(TMyrel_Astro_2& window) {
  TAstroEvent* chart = CurrentChart(window);
  if (!chart) return;
  // The aspects are computed anew before the list is built, so the page does not rest on an
  // earlier computation. The refresh mark has to be set before the call that follows it.
  chart->Work.AspectRefresh = -1;
  chart->ComputeAspects();
  TConstructInfos infos;
  infos.SetChart(chart);
  const QString file = LangResPath(QStringLiteral("__Tempfile__") + CurrentWheelKey(window) + QStringLiteral("PrintListasp.htm"));
  infos.SetFileName(file);
  // A page that could not be built is not printed, and no message is shown.
  if (!infos.BuildAspectListPage(true)) return;
  PrintDocumentPage(&window, GetResTextNum(30001), file, QStringLiteral("Yes"), false, window.Windows().GetCurrentTitle());
}

void Priodesplantaires3Click(TMyrel_Astro_2& window) {
  TAstroEvent* chart = CurrentChart(window);
  if (!chart) return;
  TConstructInfos infos;
  infos.SetChart(chart);
  // Same naming as the aspect list, with an ending of its own, so the two pages of one wheel do
  // not overwrite each other. The builder needs its chart and file name before it is asked for the
  // page.
  infos.SetFileName(LangResPath(QStringLiteral("__Tempfile__") + CurrentWheelKey(window) + QStringLiteral("PrintPeriods.htm")));
  if (!infos.BuildPlanetaryPeriodsPage()) return;
  PrintDocumentPage(&window, GetResTextNum(35385), infos.FileName, QStringLiteral("yes"), false,
                    window.Windows().GetCurrentTitle());
}

namespace {

// A print page of the current chart made by the chart's page builder and printed
// under `title` (none: the window's title alone) and the window's title; a page that
// cannot be made says so.
void PrintChartOutputPage(TMyrel_Astro_2& window, const QString& title, QString (*build)(TPrintOutput&)) {
  // `build` is a plain function pointer, so the callers' lambdas can capture nothing; all they
  // need must come through the TPrintOutput they are given.
  TAstroEvent* chart = CurrentChart(window);
  if (!chart) return;
  try {
    TPrintOutput output(&window, false, *chart);
    const QString page = build(output);
    const QString windowTitle = window.Windows().GetCurrentTitle();
    PrintHtmlDocument(&window, page, false,
                      title.isEmpty() ? windowTitle : title + QStringLiteral(" – ") + windowTitle);
  } catch (const std::exception&) {
    ShowErrorBox(GetResTextKey(QStringLiteral("ErrPrint")));
  }
}

}  // namespace

// The sarva chart and each point's bindus with their two reductions, under the chart's
// printed header.
void Ashtakavargadtaill1Click(TMyrel_Astro_2& window) {
  PrintChartOutputPage(window, GetResTextNum(2479), [](TPrintOutput& o) { return o.BuildAshtakavargaPage(); });
}

// The chart with its eight main divisional charts, its strips and its positions.
void CarteprincipauxDcClick(TMyrel_Astro_2& window) {
  PrintChartOutputPage(window, GetResTextNum(2003), [](TPrintOutput& o) { return o.BuildDivisionalChartPage(); });
}

// Every planetary projection of the chart, six to a sheet, after the birth chart.
void Touteslesprojections1Click(TMyrel_Astro_2& window) {
  PrintChartOutputPage(window, GetResTextNum(2032),
                       [](TPrintOutput& o) { return o.BuildAllDivisionalChartsPage(39, 61, GetResTextNum(2032)); });
}

void Anaylsesdiverses1Click(TMyrel_Astro_2& window) {
  // The information panel's HTML is reused as the printed sheet. Every failure below is thrown, so
  // that a missing page, an unwritten file and an error from a called function end in the same
  // message.
  TThemesList& list = window.Windows();
  if (!list.IsFormChart(-1)) return;
  try {
    const int index = list.GetCurrentIndex();
    // Keeps the wheel within the entries 0 to 3: a stored 5 reads entry 3, and -1 reads entry 0.
    const size_t wheel = size_t(std::clamp(list.Record(index).ActiveWheel, 0, 3));
    // The page of this window's panel; a panel not built yet for this chart is built now.
    QString shown = FileUrlToPath(list.Record(index).Wheels[wheel].Files[0]);
    if (shown.isEmpty() || !QFileInfo(shown).isFile()) {
      window.PutInfoPanelHtml();
      // Read again because building the panel may have set the file name in the record.
      shown = FileUrlToPath(list.Record(index).Wheels[wheel].Files[0]);
    }
    if (shown.isEmpty() || !QFileInfo(shown).isFile()) throw std::runtime_error("no information page");
    QString page = LoadFileToStr(shown);
    // The panel's background picture is exchanged in the loaded text only; the file on show is not
    // touched.
    page.replace(QStringLiteral("fond.jpg"), QStringLiteral("fblanc.jpg"));
    ExtractHtmlBody(page, false);
    // The sheet names its chart: name, date and place above the panel's page.
    TstringListA header;
    if (TAstroEvent* chart = CurrentChart(window)) chart->ChartHeaderHtml(true, header, false, true);
    page = QStringLiteral("<div class=\"chartheader\">") + header.join(QStringLiteral("\r\n")) +
           QStringLiteral("</div><div style=\"float: left; width: 10cm\">") + page + QStringLiteral("</div></body></html>");
    // The name is fixed, so each print overwrites the sheet of the one before.
    const QString file = LangResPath(QStringLiteral("__TempFile__infos_print__.htm"));
    if (!SaveStrToFile(file, page)) throw std::runtime_error("page not written");
    PrintDocumentPage(&window, GetResTextNum(2534), file, QStringLiteral("yes"), false, list.GetCurrentTitle());
  } catch (...) {
    ShowErrorBox(GetResTextKey(QStringLiteral("ErrPrint")));
  }
}

void Analyseduthme1Click(TMyrel_Astro_2& window) {
  // The empty title makes the page print under the window's title alone.
  PrintChartOutputPage(window, QString(), [](TPrintOutput& o) { return o.PrintAnalysis(); });
}

void Dansunfichier1Click(TMyrel_Astro_2& window) {
  TAstroEvent* chart = CurrentChart(window);
  if (!chart) return;
  // The dialog opens on the last accepted zoom. The new one is stored only on acceptance, so
  // cancelling leaves the earlier value in place.
  TDlgSizeBitmap dialog(&window, Vars.ZoomBitmap);
  if (dialog.exec() != QDialog::Accepted) return;
  Vars.ZoomBitmap = dialog.Percent();
  SaveChartImage(&window, *chart, ChartRotationAngle(*chart, 0, false), Vars.ZoomBitmap, QString(), false);
}

void BuildPrintMenus(TMyrel_Astro_2& window, QMenu* charts) {
  TMyrel_Astro_2* w = &window;
  auto* print = new QMenu(&window);
  print->setObjectName(QStringLiteral("Imprimer1"));
  print->setTitle(print->objectName());
  auto* picture = new QMenu(&window);
  picture->setObjectName(QStringLiteral("Crerunbitmapdelacarteduciel1"));
  picture->setTitle(picture->objectName());
  // Beside the other ways a chart leaves the program: after the mail item.
  QAction* before = nullptr;
  // Finds the item that follows the mail item. With A, Courriel1, B in the menu, `at` is 1 and
  // `before` is B. If the mail item is absent or last, `before` stays null and Qt appends at the
  // end.
  if (QAction* mail = window.findChild<QAction*>(QStringLiteral("Courriel1"))) {
    const QList<QAction*> items = charts->actions();
    const qsizetype at = items.indexOf(mail);
    if (at >= 0 && at + 1 < items.size()) before = items[at + 1];
  }
  // All three insertions use the same `before`, so they end up in the order of the calls: print,
  // picture, then the HTML item when there is one.
  charts->insertMenu(before, print);
  charts->insertMenu(before, picture);
  if (QAction* html = window.PlaceRegisteredItem(charts, "Carteenhtml1")) charts->insertAction(before, html);
  struct TItem {
    const char* name;
    void (*run)(TMyrel_Astro_2&);
  };
  // Collects the items to be greyed without a chart; `add` puts each new one in.
  QList<QAction*> items;
  auto add = [&](QMenu* menu, const TItem& item) {
    QAction* a = NamedMenuItem(menu, item.name);
    // The function pointer is copied because `item` refers to a temporary that is gone when the
    // user clicks. The window is the connection's context, so the connection ends with it.
    auto run = item.run;
    QObject::connect(a, &QAction::triggered, w, [w, run] { run(*w); });
    items << a;
    return a;
  };
  // The order of this list, and of the calls after it, is the order of the items in the menu.
  for (const TItem& item : {TItem{"PrintChart1", PrintChart1Click}, TItem{"Carteduciel2", Carteduciel2Click},
                            TItem{"Cartesimple1", Cartesimple1Click},
                            TItem{"CarteduCielPriodes1", CarteduCielPriodes1Click},
                            TItem{"Deuxcartes1", Deuxcartes1Click}, TItem{"Caete1", Caete1Click},
                            TItem{"Listedesaspects1", Listedesaspects1Click},
                            TItem{"Priodesplantaires3", Priodesplantaires3Click},
                            TItem{"Anaylsesdiverses1", Anaylsesdiverses1Click},
                            TItem{"Analyseduthme1", Analyseduthme1Click}})
    add(print, item);
  add(print, TItem{"TouslesDc1", TouslesDc1Click});
  add(print, TItem{"Ashtakavargadtaill1", Ashtakavargadtaill1Click});
  add(print, TItem{"CarteprincipauxDc", CarteprincipauxDcClick});
  add(print, TItem{"Touteslesprojections1", Touteslesprojections1Click});
  // The blank chart form prints without a chart.
  items.removeAll(window.findChild<QAction*>(QStringLiteral("Caete1")));
  // Added after the removal above, which concerns the blank form alone, so this item is greyed
  // like the others.
  add(print, TItem{"Toutesleshramoniques1", Toutesleshramoniques1Click});
  add(picture, TItem{"Dansunfichier1", Dansunfichier1Click});
  // A second name for the same action: both items open the size dialog.
  add(picture, TItem{"Sauverimage1", Dansunfichier1Click});
  // Greyed without a chart window, as the menu state asks for the other chart items.
  for (QMenu* menu : {print, picture})
    QObject::connect(menu, &QMenu::aboutToShow, w, [w, items] {
      const bool chart = w->Windows().IsFormChart(-1);
      for (QAction* a : items) a->setEnabled(chart);
    });
}

// True means that the message belongs here, even if nothing could be done with it; false leaves it
// to the caller.
bool HandlePrintMailMessage(TMyrel_Astro_2& window, const TMessage& message) {
  switch (message.id) {
    case WM_SAVEWINDOWCHARTIMAGE: {
      // The first chart window whose title is that of the window named.
      TThemesList& list = window.Windows();
      const int named = list.IndexOfId(message.l.value<TWindowId>());
      // The window may have been closed between the posting and the handling of the message.
      if (named < 0) return true;
      QString title;
      list.WindowTitleAt(named, title);
      for (int i = 0; i < list.Count(); ++i) {
        QString other;
        list.WindowTitleAt(i, other);
        if (other != title) continue;
        // The search stops at the first matching title, whether or not that window is a chart; if
        // it is not, no picture is written.
        if (list.IsFormChart(i)) SaveImageOfChart(*list.GetChartEvent(i), message.w.toString());
        break;
      }
      return true;
    }
    case WM_SAVEEVENTIMAGE:
      // The message carries a bare pointer, so the sender must keep the event alive until the
      // message has been handled.
      if (auto* chart = message.l.value<TAstroEvent*>()) SaveImageOfChart(*chart, message.w.toString());
      return true;
    case WM_PRINTHTMLFILE:
      // wParam 1: a plain page, whose body keeps its own fonts.
      PrintHtmlDocument(&window, message.l.toString(), message.w.toLongLong() != 1,
                        window.Windows().GetCurrentTitle());
      return true;
    case WM_PRINTTEXT: {
      // "title¦page file"; a bare page file prints under the default title.
      const QString text = message.l.toString();
      // Only the first bar separates. For "Aspects¦a.htm" `bar` is 7, the title is "Aspects" and
      // the page is the text from position 8, "a.htm".
      const qsizetype bar = text.indexOf(QChar(0x00A6));
      const QString title = bar < 0 ? GetResTextNum(2027) : text.left(bar);
      const QString page = bar < 0 ? text : text.mid(bar + 1);
      PrintDocumentPage(&window, title, page, message.w.toLongLong() != 0 ? QStringLiteral("Yes") : QStringLiteral("No"),
                        false, window.Windows().GetCurrentTitle());
      return true;
    }
    case WM_MAILHTMLPAGE: {
      const QString page = FileUrlToPath(message.l.toString());
      // A page that is not on the disk is dropped silently. This page is prepared directly,
      // whereas the interpretation is copied first.
      if (QFileInfo(page).isFile()) MailPreparedPage(window, PrepareMailPage(page, true));
      return true;
    }
    case WM_MAILINTERP: {
      // A copy: the page shown keeps its links.
      const QString shown = InterpPageFile();
      if (shown.isEmpty() || !QFileInfo(shown).isFile()) return true;
      const QString copy = NewTempHtmlName(QStringLiteral(".htm"));
      // If the copy fails no mail is made, since preparing the shown page itself would alter what
      // the user is reading.
      if (CopyFileOverwrite(shown, copy)) MailPreparedPage(window, PrepareMailPage(copy, false));
      return true;
    }
    default:
      return false;
  }
}
