// The commands that date a chart's year: a solar return read as 24-hour progressions or
// as progressed dates, the dating of a year's aspects, the rectification by the planetary
// periods and the primary directions with their method.
#include "mainwindow/MainWindow.h"

#include "calculators/gui/DirPrimDlg.h"
#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "chart/CombinedCharts.h"
#include "chart/ListAspectsRs.h"
#include "foundation/Folders.h"
#include "foundation/HelpTopics.h"
#include "foundation/HtmlUtils.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "texts/gui/DocumentHtml.h"
#include "mainwindow/MenuItems.h"
#include "mainwindow/MenuState.h"
#include "mainwindow/ThemesList.h"
#include "platform/WindowMessages.h"
#include "platform/gui/BrowserPage.h"
#include "techniques/gui/DlgAstroHoraire.h"
#include "techniques/gui/Rectification.h"
#include "texts/ConstructInfos.h"
#include "texts/PageFrame.h"
#include "tools/gui/ReturnDialogs.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>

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

// A technique window registered under `kind`, its page shown in a tab of its own and made
// current, the chart's description kept with it; the page has loaded before the tab
// scripts run (a script run earlier is lost). The index of its record.
int ShowTechniqueWindow(TMyrel_Astro_2& main, const QString& title, TWindowObjectSlot slot, const QString& kind,
                        const QString& pageFile, std::unique_ptr<TWindowObject> object, TAstroEvent& chart) {
  TThemesList& list = main.Windows();
  const int index = list.AddWindowInSlot(title, slot, kind, PathToFileUrl(pageFile), std::move(object));
  QString data;
  chart.ChartDataHtml(chart.Chart, false, false, data);
  list.SetDescription(index, ChartDescription(&chart.Chart), data);
  main.AddDocTab(index, true, list.Record(index).PageUrl);
  list.SetCurrentIndex(index);
  main.ShowDocTab(-1);
  if (main.CurrentBrowser()) main.CurrentBrowser()->Page()->WaitLoaded(10000);
  main.SyncTabButtons();
  main.setWindowTitle(StripHtmlTags(HtmlToAccents(list.GetCurrentTitle())));
  list.NotifyMenus();
  RunScriptInMain(QStringLiteral("createTabs(); setNumWindow(%1);").arg(index));
  return index;
}

}  // namespace

void TMyrel_Astro_2::BuildDatingMenuItems() {
  if (QMenu* calcs = findChild<QMenu*>(QStringLiteral("Calculs2"))) {
    QAction* rectify = NamedMenuItem(calcs, "Rectifierparlespriodesplantaires1");
    connect(rectify, &QAction::triggered, this, [this] { Rectifierlethmenatal1Click(); });
    m_chartActions.push_back(rectify);
  }
  // "Informations avancées" of the views menu.
  if (QMenu* views = findChild<QMenu*>(QStringLiteral("Calculs1"))) {
    QMenu* advanced = findChild<QMenu*>(QStringLiteral("Informationsdiverses1"));
    if (!advanced) {
      advanced = NamedSubmenu(this, "Informationsdiverses1");
      views->addMenu(advanced);
    }
    QAction* dating = NamedMenuItem(advanced, "Datationdepriode1");
    connect(dating, &QAction::triggered, this, [this] { Datationdepriode1Click(); });
    m_chartActions.push_back(dating);
  }
  if (QAction* horary = AddCommandOnce("Thmes1", nullptr, "Astrologiehoraire1", false))
    connect(horary, &QAction::triggered, this, [this] { Astrologiehoraire1Click(); });
  BuildTechniqueDialogItems();
}

bool TMyrel_Astro_2::OpenDatingChart(int datingKind) {
  if (!CurrentMenuContext().chartShown) return false;
  TAstroEvent* source = m_list->GetChartEvent(-1);
  if (!source) return false;
  const int sourceKind = source->Chart.Kind;
  if (sourceKind == 109 || IsInKindSet(sourceKind)) {
    ShowErrorBox(GetResTextKey(QStringLiteral("ErrThmCompOrDaily")));
    return false;
  }
  if (!OpenEventChart(156)) return false;
  if (datingKind == 172) LetThePageSettle();
  TAstroEvent* dated = m_list->GetChartEvent(-1);
  if (!dated) return false;
  // The dating base is the return's moment; the chart becomes a dating chart of the kind
  // (the flag says that the source was no return; the marking does not use it).
  if (datingKind == 172) dated->Work.ReferenceJulDay = dated->Chart.Date.Jjulien();
  // Solar progressions move the Sun from the return.
  if (datingKind == 214) dated->Chart.DirectedPoint = 0;
  dated->BeginProgression(sourceKind != 156 ? 1 : 0, datingKind);
  RetitleChartWindow(-1);
  PostPageText(WM_SETTRANSITDATE, 0, JulDateCommand(dated->Chart.Date.Jjulien()));
  return true;
}

void TMyrel_Astro_2::Progressionsen24heures1Click() {
  if (!m_list->IsFormChart(-1)) return;
  OpenDatingChart(212);
}

void TMyrel_Astro_2::Datesprogresses1Click() { OpenDatingChart(172); }

void TMyrel_Astro_2::Rectifierlethmenatal1Click() {
  const TMenuContext c = CurrentMenuContext();
  TAstroEvent* chart = c.chartShown ? m_list->GetChartEvent(-1) : nullptr;
  if (!chart || IsInKindSet(chart->Chart.Kind)) {
    ShowErrorBox(GetResTextKey(QStringLiteral("ErrRectif")));
    return;
  }
  QString origin;
  m_list->WindowTitleAt(m_list->GetCurrentIndex(), origin);
  OpenRectification(*chart, origin);
}

void TMyrel_Astro_2::OpenRectification(TAstroEvent& chart, const QString& originTitle) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  auto window = std::make_unique<TRectification>(chart, originTitle);
  TRectification* rect = window.get();
  QPointer<TMyrel_Astro_2> owner(this);
  rect->ShowHelpTopic = [owner](int topic) {
    if (owner) owner->ShowHelp(topic);
  };
  rect->AskEventFile = [owner](bool save) {
    const QString folder = QFileInfo(LangResPath(QStringLiteral("rectif.ini"))).absolutePath();
    const QString filter = GetResText(QStringLiteral("recw3")) + QStringLiteral(" (*.rectif *.rectification)");
    if (!save)
      return QFileDialog::getOpenFileName(owner, GetResText(QStringLiteral("recw4")), folder, filter);
    QString file = QFileDialog::getSaveFileName(owner, GetResText(QStringLiteral("recw5")), folder, filter);
    // A name typed without an extension gets the lists' own.
    if (!file.isEmpty() && QFileInfo(file).suffix().isEmpty()) file += QStringLiteral(".rectif");
    return file;
  };
  rect->ApplyToOrigin = [owner](const QString& title, const TEphem& record) {
    if (!owner) return;
    for (int i = 0; i < owner->m_list->Count(); ++i) {
      QString t;
      owner->m_list->WindowTitleAt(i, t);
      if (!owner->m_list->IsFormChart(i) || t != title) continue;
      TAstroEvent* target = owner->m_list->GetChartEvent(i);
      if (!target) return;
      AssignEphems(*target, record, record);
      owner->RecomputeChartWindow(i, 0);
      owner->RetitleChartWindow(i);
      return;
    }
  };
  const int index = ShowTechniqueWindow(*this, rect->TabTitle, SlotRectification, QStringLiteral("RectifPP"),
                                        rect->FramePage, std::move(window), rect->Event);
  rect->Opened(m_list->Record(index).Id, index);
  QApplication::restoreOverrideCursor();
}

void TMyrel_Astro_2::Astrologiehoraire1Click() {
  TDlgAstroHoraire dlg(this);
  QPointer<TMyrel_Astro_2> owner(this);
  const auto help = [owner](int topic) {
    if (owner) owner->ShowHelp(topic);
  };
  dlg.ShowHelpTopic = help;
  if (dlg.exec() != QDialog::Accepted) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  auto window = std::make_unique<TAstroHoraire>(dlg.City, dlg.QuestionIndex, dlg.House, dlg.JulDay);
  QApplication::restoreOverrideCursor();
  TAstroHoraire* horary = window.get();
  horary->ShowHelpTopic = help;
  const int index = ShowTechniqueWindow(*this, horary->Title, SlotAstroHoraire, QStringLiteral("Horary"),
                                        horary->PageFile, std::move(window), horary->Event);
  horary->WindowId = m_list->Record(index).Id;
}

void TMyrel_Astro_2::Datationdepriode1Click() {
  const TMenuContext c = CurrentMenuContext();
  if (!c.chartWindow || !c.chartShown) return;
  TAstroEvent* chart = m_list->GetChartEvent(-1);
  if (!chart) return;
  // A chart that cannot be dated gets a message and no document (a page command reaches
  // this command whatever the item's state).
  const int k = chart->Chart.Kind;
  if (k != 107 && !chart->IsDerivedNotHorary()) {
    ShowErrorBox(GetResText(QStringLiteral("ErrDating")));
    return;
  }
  TDlgChooseCalc choose(this);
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
    if (chart->FindYearAspects(kind, list, 1) != 0 && !list.IsEmpty()) {
      TConstructInfos builder;
      builder.SetChart(chart);
      builder.SetFileName(page);
      builder.Builder.AddLine(HtmlPageHeader(title, QString(), true, QString()));
      chart->WriteChartData(true, builder.Builder, false, false);
      builder.Builder.AddLine(QStringLiteral("<p>&nbsp;</p><h1>") + AccentsToHtml(title) + QStringLiteral("</h1>"));
      dated = builder.BuildPeriodDatingList(list);
    }
  }
  m_list->NotifyMenus();
  // A series that found nothing, or could not run, opens no empty document.
  if (!dated) {
    ShowErrorBox(GetResText(QStringLiteral("ErrDatingNone")));
    return;
  }
  const QString docTitle = title + QStringLiteral(" ") + chart->Chart.Names[D_nom] + QStringLiteral(" - ") +
                           QString::number(m_list->GetActiveWheelYear());
  constexpr int kKindDatations = 30;
  constexpr int kHelpDatations = HelpTopic::Datings;
  TDocumentHtml::CreateFromCopy(chart, docTitle, LangResPath(QStringLiteral("baseInterp.htm")), page, title,
                                kKindDatations, kHelpDatations);
}

void TMyrel_Astro_2::Directionsprimaires1Click() {
  if (!m_list->IsFormChart(-1)) return;
  TDlgDirPrim dlg(this);
  if (dlg.exec() != QDialog::Accepted) return;
  OpenEventChart(151);
}
