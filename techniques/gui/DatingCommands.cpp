// The commands that date a chart's year: a solar return read as 24-hour progressions or
// as progressed dates, the dating of a year's aspects, the rectification by the planetary
// periods, the horary question and the primary directions with their method; their
// charts, windows and documents open in tabs of the main window (its window service).
#include "techniques/gui/DatingCommands.h"
#include "foundation/gui/FileDialogs.h"

#include "calculators/gui/DirPrimDlg.h"
#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "chart/ListAspectsRs.h"
#include "foundation/Folders.h"
#include "foundation/HelpTopics.h"
#include "foundation/HtmlUtils.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/WindowObject.h"
#include "foundation/gui/WindowService.h"
#include "platform/WindowMessages.h"
#include "techniques/gui/DlgAstroHoraire.h"
#include "techniques/gui/Rectification.h"
#include "texts/ConstructInfos.h"
#include "texts/PageFrame.h"
#include "tools/gui/ReturnDialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>

namespace {

// The page command that puts a chart page's transit box at a julian day. The number is
// written in the C locale whatever the user's decimal separator: the date reader of the
// pages takes no other.
QString JulDateCommand(double jd) { return QStringLiteral("juldate") + QString::number(jd, 'f', 8); }

// Lets the new chart's page settle: pending events twice, then for 100 ms.
void LetThePageSettle() {
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  const QDeadlineTimer until(100);
  while (!until.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// A technique window of `kind` shown in a tab of its own, current, with the description
// and data of its chart, its page loaded before the tab scripts run; its id and its index
// in the list of open windows (0 and -1 when its tab could not be made).
std::pair<TWindowId, int> ShowTechniqueWindow(const QString& title, TWindowObjectSlot slot, const QString& kind,
                                              const QString& pageFile, std::unique_ptr<TWindowObject> object,
                                              TAstroEvent& chart) {
  TNewTab tab;
  tab.Slot = int(slot);
  tab.KindName = kind;
  tab.Title = title;
  tab.PageFile = pageFile;
  tab.Description = ChartDescription(&chart.Chart);
  chart.ChartDataHtml(chart.Chart, false, false, tab.ChartData);
  const TWindowId id = WindowService()->OpenWindowTab(std::move(object), tab);
  const std::vector<TOpenWindow> open = WindowService()->OpenWindows();
  for (size_t i = 0; i < open.size(); ++i)
    if (id != 0 && open[i].Id == id) return {id, int(i)};
  return {0, -1};
}

// The chart of the current window when that window is no document; nullptr otherwise.
TAstroEvent* ChartShown() {
  TWindowService* service = WindowService();
  return service && service->IsNatalChartWindow() ? service->CurrentChart() : nullptr;
}

}  // namespace

bool OpenDatingChart(int datingKind, const QString& caption) {
  TAstroEvent* source = ChartShown();
  if (!source) return false;
  TWindowService& service = *WindowService();
  const int sourceKind = source->Chart.Kind;
  if (sourceKind == 109 || IsInKindSet(sourceKind)) {
    ShowErrorBox(GetResTextKey(QStringLiteral("ErrThmCompOrDaily")));
    return false;
  }
  if (!service.OpenEventChart(156, caption)) return false;
  if (datingKind == 172) LetThePageSettle();
  TAstroEvent* dated = service.CurrentChart();
  if (!dated) return false;
  // The dating base is the return's moment; the chart becomes a dating chart of the kind
  // (the flag says that the source was no return; the marking does not use it).
  if (datingKind == 172) dated->Work.ReferenceJulDay = dated->Chart.Date.Jjulien();
  // Solar progressions move the Sun from the return.
  if (datingKind == 214) dated->Chart.DirectedPoint = 0;
  dated->BeginProgression(sourceKind != 156 ? 1 : 0, datingKind);
  service.RetitleCurrentChart();
  service.PostMessage(WM_SETTRANSITDATE, 0, JulDateCommand(dated->Chart.Date.Jjulien()));
  return true;
}

void Progressionsen24heures1Click(const QString& caption) {
  if (!WindowService() || !WindowService()->CurrentIsChartTab()) return;
  OpenDatingChart(212, caption);
}

void Datesprogresses1Click(const QString& caption) { OpenDatingChart(172, caption); }

void Rectifierlethmenatal1Click() {
  TAstroEvent* chart = ChartShown();
  if (!chart || IsInKindSet(chart->Chart.Kind)) {
    ShowErrorBox(GetResTextKey(QStringLiteral("ErrRectif")));
    return;
  }
  OpenRectification(*chart, WindowService()->CurrentTitle());
}

void OpenRectification(TAstroEvent& chart, const QString& originTitle) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  auto window = std::make_unique<TRectification>(chart, originTitle);
  TRectification* rect = window.get();
  rect->ShowHelpTopic = [](int topic) {
    if (TWindowService* service = WindowService()) service->ShowHelp(topic);
  };
  rect->AskEventFile = [](bool save) {
    QWidget* owner = WindowService() ? WindowService()->DialogParent() : nullptr;
    const QString folder = QFileInfo(LangResPath(QStringLiteral("rectif.ini"))).absolutePath();
    const QString filter = GetResText(QStringLiteral("recw3")) + QStringLiteral(" (*.rectif *.rectification)");
    if (!save)
      return AskOpenFileName(owner, GetResText(QStringLiteral("recw4")), folder, filter);
    QString file = AskSaveFileName(owner, GetResText(QStringLiteral("recw5")), folder, filter);
    // A name typed without an extension gets the lists' own.
    if (!file.isEmpty() && QFileInfo(file).suffix().isEmpty()) file += QStringLiteral(".rectif");
    return file;
  };
  rect->ApplyToOrigin = [](const QString& title, const TEphem& record) {
    if (TWindowService* service = WindowService()) service->ReplaceChartOfTab(title, record);
  };
  const auto [id, index] = ShowTechniqueWindow(rect->TabTitle, SlotRectification, QStringLiteral("RectifPP"),
                                               rect->FramePage, std::move(window), rect->Event);
  rect->Opened(id, index);
  QApplication::restoreOverrideCursor();
}

void Astrologiehoraire1Click() {
  if (!WindowService()) return;
  TDlgAstroHoraire dlg(WindowService()->DialogParent());
  const auto help = [](int topic) {
    if (TWindowService* service = WindowService()) service->ShowHelp(topic);
  };
  dlg.ShowHelpTopic = help;
  if (dlg.exec() != QDialog::Accepted) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  auto window = std::make_unique<TAstroHoraire>(dlg.City, dlg.QuestionIndex, dlg.House, dlg.JulDay);
  QApplication::restoreOverrideCursor();
  TAstroHoraire* horary = window.get();
  horary->ShowHelpTopic = help;
  horary->WindowId = ShowTechniqueWindow(horary->Title, SlotAstroHoraire, QStringLiteral("Horary"), horary->PageFile,
                                         std::move(window), horary->Event)
                         .first;
}

void Datationdepriode1Click(const QString& caption) {
  TWindowService* service = WindowService();
  if (!service || !service->CurrentIsChartTab()) return;
  TAstroEvent* chart = ChartShown();
  if (!chart) return;
  // A chart that cannot be dated gets a message and no document (a page command reaches
  // this command whatever the item's state).
  const int k = chart->Chart.Kind;
  if (k != 107 && !chart->IsDerivedNotHorary()) {
    ShowErrorBox(GetResText(QStringLiteral("ErrDating")));
    return;
  }
  TDlgChooseCalc choose(service->DialogParent());
  if (choose.exec() != QDialog::Accepted || choose.Kind() < 0) return;
  const int kind = choose.Kind();
  const QString title = GetResText(kind == 178 ? QStringLiteral("Datation1")
                                   : kind == 172 ? QStringLiteral("Datation2")
                                                 : QStringLiteral("Datation3"));
  const QString page = LangResPath(QStringLiteral("__TempFile__InfosDatesRs.htm"));
  bool dated = false;
  {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The series steps the chart itself through its year: it is given back as it was.
    const TEphem keptChart = chart->Chart, keptSecond = chart->Second;
    struct TGiveBack {
      TAstroEvent& chart;
      const TEphem& first;
      const TEphem& second;
      ~TGiveBack() {
        chart.Chart = first;
        chart.Second = second;
        chart.Work.AspectRefresh = -1;
        chart.ComputeAspects();
        QApplication::restoreOverrideCursor();
      }
    } giveBack{*chart, keptChart, keptSecond};
    TListAspectsRs list;
    if (chart->FindYearAspects(kind, list, 1, caption) != 0 && !list.IsEmpty()) {
      TConstructInfos builder;
      builder.SetChart(chart);
      builder.SetFileName(page);
      builder.Builder.AddLine(HtmlPageHeader(title, QString(), true, QString()));
      chart->WriteChartData(true, builder.Builder, false, false);
      builder.Builder.AddLine(QStringLiteral("<p>&nbsp;</p><h1>") + AccentsToHtml(title) + QStringLiteral("</h1>"));
      dated = builder.BuildPeriodDatingList(list);
    }
  }
  service->RefreshMenus();
  // A series that found nothing, or could not run, opens no empty document.
  if (!dated) {
    ShowErrorBox(GetResText(QStringLiteral("ErrDatingNone")));
    return;
  }
  const QString docTitle = title + QStringLiteral(" ") + chart->Chart.Names[D_nom] + QStringLiteral(" - ") +
                           QString::number(service->ActiveWheelYear());
  constexpr int kKindDatations = 30;
  constexpr int kHelpDatations = HelpTopic::Datings;
  THtmlDocumentTab document;
  document.From = THtmlDocumentTab::TFrom::Copy;
  document.Chart = chart;
  document.Title = docTitle;
  document.BasePage = LangResPath(QStringLiteral("baseInterp.htm"));
  document.ContentPage = page;
  document.Caption = title;
  document.Kind = kKindDatations;
  document.HelpTopic = kHelpDatations;
  service->OpenHtmlDocument(document);
}

void Directionsprimaires1Click(const QString& caption) {
  TWindowService* service = WindowService();
  if (!service || !service->CurrentIsChartTab()) return;
  TDlgDirPrim dlg(service->DialogParent());
  if (dlg.exec() != QDialog::Accepted) return;
  service->OpenEventChart(151, caption);
}
