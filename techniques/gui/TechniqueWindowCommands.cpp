#include "mainwindow/TechniqueWindowHost.h"

#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "ephemerides/gui/SkyDocuments.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/Variables.h"
#include "foundation/gui/UpDownEdit.h"
#include "foundation/WindowObject.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/TabBar.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "platform/gui/BrowserPage.h"
#include "techniques/gui/CyclesIndices.h"
#include "techniques/gui/DegSymb.h"
#include "techniques/gui/DlgDateBio1.h"
#include "techniques/gui/DlgDegrees.h"
#include "techniques/gui/DlgDecl.h"
#include "techniques/gui/FormBioRythm.h"
#include "techniques/gui/FormTabDeclin.h"
#include "techniques/gui/PartsArabes.h"
#include "techniques/gui/PlanetaryHour.h"
#include "techniques/gui/TechCompare.h"
#include "tools/gui/ReturnDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QPointer>
#include <QWebEngineView>

namespace {

TAstroEvent* ChartOfCurrentTab(TThemesList& list) { return list.IsFormChart(-1) ? list.GetChartEvent(-1) : nullptr; }

// A menu caption as a window title: without its accelerator marks.
QString WindowTitleOfCaption(const QString& caption) {
  QString title = caption;
  return title.remove(QLatin1Char('&'));
}

void CopyWholePage(TMyrel_Astro_2* owner) {
  TBrowserView* browser = owner ? owner->CurrentBrowser() : nullptr;
  if (!browser) return;
  browser->page()->triggerAction(QWebEnginePage::SelectAll);
  browser->page()->triggerAction(QWebEnginePage::Copy);
  browser->page()->triggerAction(QWebEnginePage::Unselect);
}

}  // namespace

int ShowTechniqueWindow(TMyrel_Astro_2& window, std::unique_ptr<TWindowObject> object, TWindowObjectSlot slot,
                        const QString& kindName, const QString& title, const QString& pageFile,
                        const QString& description, const QString& chartData, const QString& script) {
  TThemesList& list = window.Windows();
  const int index = list.AddWindowInSlot(title, slot, kindName, PathToFileUrl(pageFile), std::move(object));
  const TWindowId id = list.Record(index).Id;
  list.SetCurrentIndex(index);
  list.SetDescription(index, description, chartData);
  list.SetCurrentPageUrl(pageFile);
  BuildTabBarPage();
  SendToMain(WM_ADDDOCTAB, 0, QVariant::fromValue(id));
  // The tab may have changed the list: the window is found again by its id.
  const int now = list.IndexOfId(id);
  if (now < 0) return -1;
  list.SetCurrentIndex(now);
  window.SyncTabButtons();
  RunScriptInMain(QStringLiteral("createTabs(); setNumWindow(%1); ").arg(now) + script);
  list.NotifyMenus();
  return now;
}

void OpenDeclinationsOfCurrentChart(TMyrel_Astro_2& window) {
  TThemesList& list = window.Windows();
  TAstroEvent* chart = ChartOfCurrentTab(list);
  if (!chart) return;
  TDlgDecl dlg(&window);
  QPointer<TMyrel_Astro_2> owner(&window);
  dlg.ShowHelpTopic = [owner](int topic) {
    if (owner) owner->ShowHelp(topic);
  };
  TEphem& second = chart->Second.Date.Jjulien() != 0 ? chart->Second : chart->Chart;
  dlg.Initialise(153, second.Date.Day(), second.Date.Year(), second.Date.Month());
  if (dlg.exec() != QDialog::Accepted) {
    list.NotifyMenus();
    return;
  }
  std::unique_ptr<TFormTabDeclin> decl = TFormTabDeclin::Create(*chart, dlg.DeclYear, dlg.DeclMonth, dlg.DeclDay,
                                                                dlg.DeclKind, dlg.DeclCount, &window);
  if (!decl) return;
  TFormTabDeclin* controller = decl.get();
  controller->ShowHelpTopic = dlg.ShowHelpTopic;
  controller->SetMainCaption = [owner](const QString& caption) {
    if (owner) owner->setWindowTitle(StripHtmlTags(HtmlToAccents(caption)));
  };
  controller->ClientWidth = [owner]() { return owner ? owner->width() : 0; };
  const QString title = controller->Title;
  const QString page = controller->PageFile;
  const int index = ShowTechniqueWindow(window, std::move(decl), SlotTabDeclin, QStringLiteral("DeclProg"), title, page,
                                        controller->Description, controller->ChartData);
  if (index < 0) return;
  controller->Draw();
}

void OpenArabicPartsOfCurrentChart(TMyrel_Astro_2& window, const QString& caption) {
  TThemesList& list = window.Windows();
  TAstroEvent* chart = ChartOfCurrentTab(list);
  if (!chart) return;
  if (window.ReuseChartWindow(QStringLiteral("Arab"))) return;
  const QString title = WindowTitleOfCaption(caption);
  std::unique_ptr<TParts_arabes> parts = TParts_arabes::Create(*chart, title);
  if (!parts) return;
  TParts_arabes* controller = parts.get();
  QPointer<TMyrel_Astro_2> owner(&window);
  controller->Owner = &window;
  controller->ShowHelpTopic = [owner](int topic) {
    if (owner) owner->ShowHelp(topic);
  };
  controller->CopyPage = [owner] { CopyWholePage(owner); };
  controller->SavePageAs = [owner] {
    TBrowserView* browser = owner ? owner->CurrentBrowser() : nullptr;
    if (browser) browser->page()->triggerAction(QWebEnginePage::SavePage);
  };
  controller->CloseWindow = [owner, controller] {
    if (!owner) return;
    TThemesList& windows = owner->Windows();
    for (int i = 0; i < windows.Count(); ++i)
      if (windows.Record(i).Object == controller) {
        const QVariant id = QVariant::fromValue(windows.Record(i).Id);
        PostWindowMessage(owner->WindowId(), WM_CLOSEDOCTAB, id, id);
        return;
      }
  };
  ShowTechniqueWindow(window, std::move(parts), SlotPartsArabes, QStringLiteral("Arab"), title, controller->PageFile,
                      controller->Description, controller->ChartData);
}

void OpenPlanetaryHoursOfCurrentChart(TMyrel_Astro_2& window, const QString& caption) {
  TAstroEvent* chart = ChartOfCurrentTab(window.Windows());
  if (!chart) return;
  if (window.ReuseChartWindow(QStringLiteral("PlanetaryHours"))) return;
  const QString title = WindowTitleOfCaption(caption);
  std::unique_ptr<TPlanetaryHour> hours = TPlanetaryHour::Create(*chart, title);
  if (!hours) return;
  TPlanetaryHour* controller = hours.get();
  QPointer<TMyrel_Astro_2> owner(&window);
  controller->Owner = &window;
  controller->SetMainCaption = [owner](const QString& caption) {
    if (owner) owner->setWindowTitle(caption);
  };
  if (!ShowSkyDocument(std::move(hours), title, SlotPlanetaryHour, QStringLiteral("PlanetaryHours"), *chart))
    return;
  controller->SetMainCaption(controller->TitleText);
}

void OpenBiorhythmsOfCurrentChart(TMyrel_Astro_2& window) {
  TAstroEvent* chart = ChartOfCurrentTab(window.Windows());
  if (!chart) return;
  const TSplitJulDay today = SplitJulDay(CurrentJulDay());
  TDlgDateBio1 dlg(&window, today.day, today.month, today.year);
  if (dlg.exec() != QDialog::Accepted) return;
  // The person of the chart: its second record when it has one (a transit or a return
  // holds the birth there), named in the summary line under the window's own title.
  TEphem person = chart->Second.Date.Jjulien() != 0 ? chart->Second : chart->Chart;
  const double birth = person.Date.Jjulien();
  person.Label = GetResTextNum(2049);
  person.Kind = 200;
  const QString name = ChartSummaryText(person);
  std::unique_ptr<TFormBioRythm> bio =
      TFormBioRythm::Create(*chart, name, dlg.Edit4->value(), JulDayOf(1, dlg.Month, dlg.Year), birth);
  if (!bio) return;
  bio->Owner = &window;
  ShowSkyDocument(std::move(bio), name, SlotBioRythm, QStringLiteral("Bio"), *chart);
}

void OpenCyclicIndex(TMyrel_Astro_2& window) {
  if (!window.IsNatalChartWindow()) return;
  TAstroEvent* chart = ChartOfCurrentTab(window.Windows());
  if (!chart) return;
  if (window.ReuseChartWindow(QStringLiteral("IndiceGouchon"))) return;
  std::unique_ptr<TCyclesIndices> index = TCyclesIndices::Create(*chart);
  if (!index) return;
  index->Owner = &window;
  const QString title = index->Title;
  ShowSkyDocument(std::move(index), title, SlotCyclesIndices, QStringLiteral("IndiceGouchon"), *chart);
}

void OpenComparedTechniques(TMyrel_Astro_2& window, const QString& caption) {
  if (!window.IsNatalChartWindow()) return;
  TAstroEvent* chart = ChartOfCurrentTab(window.Windows());
  if (!chart) return;
  if (!InputYear(Vars.EventsYear)) return;
  const QString title = chart->Chart.Names[D_nom] + QStringLiteral(" - ") + WindowTitleOfCaption(caption);
  std::unique_ptr<TTechCompare> compare = TTechCompare::Create(*chart, title);
  if (!compare) return;
  compare->Owner = &window;
  ShowSkyDocument(std::move(compare), title, SlotTechCompare, QStringLiteral("TechComp"), *chart);
}

void OpenSymbolicDegrees(TMyrel_Astro_2& window, const QString& caption) {
  TAstroEvent* chart = ChartOfCurrentTab(window.Windows());
  if (!chart) return;
  if (window.ReuseChartWindow(QStringLiteral("SymbolicDg"))) return;
  const QString title = WindowTitleOfCaption(caption);
  std::unique_ptr<TDegSymb> degrees = TDegSymb::Create(*chart, title);
  if (!degrees) return;
  degrees->Owner = &window;
  ShowSkyDocument(std::move(degrees), title, SlotDegSymb, QStringLiteral("SymbolicDg"), *chart);
}

void OpenDegreeOptions(TMyrel_Astro_2& window) {
  TDlgConfigDegrees dlg(&window);
  if (dlg.exec() != QDialog::Accepted) return;
  ReadDegreeSystemFlags(LoadDegreeSystem());
  window.ShowSymbolicDegree(0);
}
