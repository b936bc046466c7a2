#include "techniques/gui/TechniqueWindowCommands.h"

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
#include "foundation/gui/WindowService.h"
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
#include <QPointer>
#include <QWebEngineView>

namespace {

TAstroEvent* ChartOfCurrentTab(TWindowService& main) { return main.CurrentIsChartTab() ? main.CurrentChart() : nullptr; }

// The main window's pointer for the help, caption and page hooks a window keeps: they do
// nothing once the main window has gone.
QPointer<QWidget> OwnerOf(TWindowService& main) { return QPointer<QWidget>(main.DialogParent()); }

void ShowHelpOf(const QPointer<QWidget>& owner, int topic) {
  if (owner && WindowService()) WindowService()->ShowHelp(topic);
}

TBrowserView* BrowserOf(const QPointer<QWidget>& owner) {
  return owner && WindowService() ? WindowService()->CurrentBrowser() : nullptr;
}

// A menu caption as a window title: without its accelerator marks.
QString WindowTitleOfCaption(const QString& caption) {
  QString title = caption;
  return title.remove(QLatin1Char('&'));
}

void CopyWholePage(const QPointer<QWidget>& owner) {
  TBrowserView* browser = BrowserOf(owner);
  if (!browser) return;
  browser->page()->triggerAction(QWebEnginePage::SelectAll);
  browser->page()->triggerAction(QWebEnginePage::Copy);
  browser->page()->triggerAction(QWebEnginePage::Unselect);
}

}  // namespace

void OpenDeclinationsOfCurrentChart() {
  TWindowService* main = WindowService();
  if (!main) return;
  TAstroEvent* chart = ChartOfCurrentTab(*main);
  if (!chart) return;
  QWidget* window = main->DialogParent();
  TDlgDecl dlg(window);
  QPointer<QWidget> owner = OwnerOf(*main);
  dlg.ShowHelpTopic = [owner](int topic) { ShowHelpOf(owner, topic); };
  TEphem& second = chart->Second.Date.Jjulien() != 0 ? chart->Second : chart->Chart;
  dlg.Initialise(153, second.Date.Day(), second.Date.Year(), second.Date.Month());
  if (dlg.exec() != QDialog::Accepted) {
    main->RefreshMenus();
    return;
  }
  std::unique_ptr<TFormTabDeclin> decl = TFormTabDeclin::Create(*chart, dlg.DeclYear, dlg.DeclMonth, dlg.DeclDay,
                                                                dlg.DeclKind, dlg.DeclCount, window);
  if (!decl) return;
  TFormTabDeclin* controller = decl.get();
  controller->ShowHelpTopic = dlg.ShowHelpTopic;
  controller->SetMainCaption = [owner](const QString& caption) {
    if (owner && WindowService()) WindowService()->SetCaption(StripHtmlTags(HtmlToAccents(caption)));
  };
  controller->ClientWidth = [owner]() { return owner ? owner->width() : 0; };
  const QString title = controller->Title;
  const QString page = controller->PageFile;
  TNewTab tab;
  tab.Slot = SlotTabDeclin;
  tab.KindName = QStringLiteral("DeclProg");
  tab.Title = title;
  tab.PageFile = page;
  tab.Description = controller->Description;
  tab.ChartData = controller->ChartData;
  if (!main->OpenWindowTab(std::move(decl), tab))
    return;
  controller->Draw();
}

void OpenArabicPartsOfCurrentChart(const QString& caption) {
  TWindowService* main = WindowService();
  if (!main) return;
  TAstroEvent* chart = ChartOfCurrentTab(*main);
  if (!chart) return;
  if (main->BringForward(QStringLiteral("Arab"))) return;
  const QString title = WindowTitleOfCaption(caption);
  std::unique_ptr<TParts_arabes> parts = TParts_arabes::Create(*chart, title);
  if (!parts) return;
  TParts_arabes* controller = parts.get();
  QPointer<QWidget> owner = OwnerOf(*main);
  controller->Owner = main->DialogParent();
  controller->ShowHelpTopic = [owner](int topic) { ShowHelpOf(owner, topic); };
  controller->CopyPage = [owner] { CopyWholePage(owner); };
  controller->SavePageAs = [owner] {
    TBrowserView* browser = BrowserOf(owner);
    if (browser) browser->page()->triggerAction(QWebEnginePage::SavePage);
  };
  controller->CloseWindow = [owner, controller] {
    if (!owner || !WindowService()) return;
    for (const TOpenWindow& w : WindowService()->OpenWindows())
      if (w.Object == controller) {
        const QVariant id = QVariant::fromValue(w.Id);
        WindowService()->PostMessage(WM_CLOSEDOCTAB, id, id);
        return;
      }
  };
  TNewTab tab;
  tab.Slot = SlotPartsArabes;
  tab.KindName = QStringLiteral("Arab");
  tab.Title = title;
  tab.PageFile = controller->PageFile;
  tab.Description = controller->Description;
  tab.ChartData = controller->ChartData;
  main->OpenWindowTab(std::move(parts), tab);
}

void OpenPlanetaryHoursOfCurrentChart(const QString& caption) {
  TWindowService* main = WindowService();
  if (!main) return;
  TAstroEvent* chart = ChartOfCurrentTab(*main);
  if (!chart) return;
  if (main->BringForward(QStringLiteral("PlanetaryHours"))) return;
  const QString title = WindowTitleOfCaption(caption);
  std::unique_ptr<TPlanetaryHour> hours = TPlanetaryHour::Create(*chart, title);
  if (!hours) return;
  TPlanetaryHour* controller = hours.get();
  QPointer<QWidget> owner = OwnerOf(*main);
  controller->Owner = main->DialogParent();
  controller->SetMainCaption = [owner](const QString& caption) {
    if (owner && WindowService()) WindowService()->SetCaption(caption);
  };
  if (!ShowSkyDocument(std::move(hours), title, SlotPlanetaryHour, QStringLiteral("PlanetaryHours"), *chart))
    return;
  controller->SetMainCaption(controller->TitleText);
}

void OpenBiorhythmsOfCurrentChart() {
  TWindowService* main = WindowService();
  if (!main) return;
  TAstroEvent* chart = ChartOfCurrentTab(*main);
  if (!chart) return;
  const TSplitJulDay today = SplitJulDay(CurrentJulDay());
  TDlgDateBio1 dlg(main->DialogParent(), today.day, today.month, today.year);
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
  bio->Owner = main->DialogParent();
  ShowSkyDocument(std::move(bio), name, SlotBioRythm, QStringLiteral("Bio"), *chart);
}

void OpenCyclicIndex() {
  TWindowService* main = WindowService();
  if (!main || !main->IsNatalChartWindow()) return;
  TAstroEvent* chart = ChartOfCurrentTab(*main);
  if (!chart) return;
  if (main->BringForward(QStringLiteral("IndiceGouchon"))) return;
  std::unique_ptr<TCyclesIndices> index = TCyclesIndices::Create(*chart);
  if (!index) return;
  index->Owner = main->DialogParent();
  const QString title = index->Title;
  ShowSkyDocument(std::move(index), title, SlotCyclesIndices, QStringLiteral("IndiceGouchon"), *chart);
}

void OpenComparedTechniques(const QString& caption) {
  TWindowService* main = WindowService();
  if (!main || !main->IsNatalChartWindow()) return;
  TAstroEvent* chart = ChartOfCurrentTab(*main);
  if (!chart) return;
  if (!InputYear(Vars.EventsYear)) return;
  const QString title = chart->Chart.Names[D_nom] + QStringLiteral(" - ") + WindowTitleOfCaption(caption);
  std::unique_ptr<TTechCompare> compare = TTechCompare::Create(*chart, title);
  if (!compare) return;
  compare->Owner = main->DialogParent();
  ShowSkyDocument(std::move(compare), title, SlotTechCompare, QStringLiteral("TechComp"), *chart);
}

void OpenSymbolicDegrees(const QString& caption) {
  TWindowService* main = WindowService();
  if (!main) return;
  TAstroEvent* chart = ChartOfCurrentTab(*main);
  if (!chart) return;
  if (main->BringForward(QStringLiteral("SymbolicDg"))) return;
  const QString title = WindowTitleOfCaption(caption);
  std::unique_ptr<TDegSymb> degrees = TDegSymb::Create(*chart, title);
  if (!degrees) return;
  degrees->Owner = main->DialogParent();
  ShowSkyDocument(std::move(degrees), title, SlotDegSymb, QStringLiteral("SymbolicDg"), *chart);
}

void OpenDegreeOptions() {
  TWindowService* main = WindowService();
  if (!main) return;
  TDlgConfigDegrees dlg(main->DialogParent());
  if (dlg.exec() != QDialog::Accepted) return;
  ReadDegreeSystemFlags(LoadDegreeSystem());
  main->RefreshSymbolicDegree();
}
