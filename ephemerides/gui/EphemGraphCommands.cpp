#include "mainwindow/EphemGraphCommands.h"

#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "ephemerides/gui/FormEphemGraph.h"
#include "foundation/Folders.h"
#include "foundation/JulianDate.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ThemesList.h"

#include <QAction>
#include <QDate>
#include <QMenu>

namespace {

TFormEphemGraph* CurrentEphemGraph(TMyrel_Astro_2& window) {
  TThemesList& list = window.Windows();
  const int index = list.GetCurrentIndex();
  if (!list.IsValidIndex(index) || list.Record(index).KindName != QLatin1String("EpheGraph")) return nullptr;
  return dynamic_cast<TFormEphemGraph*>(list.Record(index).Object);
}

}  // namespace

bool OpenEphemGraph(TMyrel_Astro_2& window, const QString& caption) {
  TThemesList& list = window.Windows();
  if (!window.IsNatalChartWindow()) return false;
  TAstroEvent* current = list.GetChartEvent(-1);
  if (!current) return false;
  const QDate today = QDate::currentDate();
  TDlgEphemGr dialog(&window, today.month(), today.year());
  if (dialog.exec() != QDialog::Accepted) return false;
  QString title = caption;
  title.remove(u'&');
  TFormEphemGraph::TPeriod period;
  period.Months = dialog.Months();
  period.Month = dialog.Month();
  period.Year = dialog.Year();
  std::unique_ptr<TFormEphemGraph> graph = TFormEphemGraph::Create(*current, title, period, &window);
  if (!graph) return false;
  TFormEphemGraph* w = graph.get();
  const QString description = ChartDescription(&current->Chart);
  const int index = list.AddWindowInSlot(w->Title, SlotEphemGraph, QStringLiteral("EpheGraph"),
                                         PathToFileUrl(w->RegisteredPage()), std::move(graph));
  if (!window.ShowDocumentWindow(index, *w, description)) return false;
  QString chartData;
  w->Event->ChartDataHtml(w->Event->Chart, false, false, chartData);
  list.Record(index).ChartData = chartData;
  RunScriptInMain(QStringLiteral("setCombo(%1);").arg(w->ZoomStep));
  w->UpdatePage();
  return true;
}

void BuildEphemGraphMenu(TMyrel_Astro_2& window) {
  if (window.findChild<QMenu*>(QStringLiteral("PopupMenuFMGraph"))) return;
  auto* menu = new QMenu(&window);
  menu->setObjectName(QStringLiteral("PopupMenuFMGraph"));
  struct TDialItem {
    const char* name;
    const char* text;
    void (TFormEphemGraph::*set)();
  };
  static const TDialItem kItems[] = {{"Longitudesur301", "grE_30", &TFormEphemGraph::SetMode30},
                                     {"Classiqueslongitudesur3601", "grE_360", &TFormEphemGraph::SetMode360},
                                     {"Rouede90coleuranienne1", "grE_90", &TFormEphemGraph::SetModeUranian}};
  for (const TDialItem& item : kItems) {
    QAction* a = menu->addAction(GetResText(QLatin1String(item.text)));
    a->setObjectName(QLatin1String(item.name));
    const auto set = item.set;
    QObject::connect(a, &QAction::triggered, &window, [&window, set] {
      if (TFormEphemGraph* w = CurrentEphemGraph(window)) (w->*set)();
    });
  }
}

bool PrintCurrentEphemGraph(TMyrel_Astro_2& window) {
  TFormEphemGraph* w = CurrentEphemGraph(window);
  return w && w->Print();
}
