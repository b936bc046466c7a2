#include "ephemerides/gui/EphemGraphCommands.h"

#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "ephemerides/gui/DocumentWindowTab.h"
#include "ephemerides/gui/FormEphemGraph.h"
#include "foundation/Folders.h"
#include "foundation/JulianDate.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/gui/WindowService.h"

#include <QAction>
#include <QActionGroup>
#include <QDate>
#include <QMenu>

namespace {

// The graph in front of the main window `window`.
TFormEphemGraph* CurrentEphemGraph(QWidget& window) {
  TWindowService* service = WindowService();
  if (!service || service->DialogParent() != &window) return nullptr;
  for (const TOpenWindow& w : service->OpenWindows())
    if (w.Current) return w.KindName == QLatin1String("EpheGraph") ? dynamic_cast<TFormEphemGraph*>(w.Object) : nullptr;
  return nullptr;
}

}  // namespace

bool OpenEphemGraph(const QString& caption) {
  TWindowService* window = WindowService();
  if (!window || !window->IsNatalChartWindow()) return false;
  TAstroEvent* current = window->CurrentChart();
  if (!current) return false;
  const QDate today = QDate::currentDate();
  TDlgEphemGr dialog(window->DialogParent(), today.month(), today.year());
  if (dialog.exec() != QDialog::Accepted) return false;
  QString title = caption;
  title.remove(u'&');
  TFormEphemGraph::TPeriod period;
  period.Months = dialog.Months();
  period.Month = dialog.Month();
  period.Year = dialog.Year();
  std::unique_ptr<TFormEphemGraph> graph = TFormEphemGraph::Create(*current, title, period, window->DialogParent());
  if (!graph) return false;
  TFormEphemGraph* w = graph.get();
  const QString description = ChartDescription(&current->Chart);
  QString chartData;
  w->Event->ChartDataHtml(w->Event->Chart, false, false, chartData);
  if (!window->OpenWindowTab(std::move(graph),
                             DocumentWindowTab(*w, SlotEphemGraph, QStringLiteral("EpheGraph"), w->Title, description,
                                               chartData),
                             AttachDocumentWindow(*w)))
    return false;
  RunScriptInMain(QStringLiteral("setCombo(%1);").arg(w->ZoomStep));
  w->UpdatePage();
  return true;
}

void BuildEphemGraphMenu(QWidget& window) {
  if (window.findChild<QMenu*>(QStringLiteral("PopupMenuFMGraph"))) return;
  auto* menu = new QMenu(&window);
  menu->setObjectName(QStringLiteral("PopupMenuFMGraph"));
  struct TDialItem {
    const char* name;
    const char* text;
    int mode;
  };
  static const TDialItem kItems[] = {{"Longitudesur301", "grE_30", Dial30},
                                     {"Classiqueslongitudesur3601", "grE_360", Dial360},
                                     {"Rouede90coleuranienne1", "grE_90", DialUranian}};
  // One dial at a time, the one the graph in front shows checked.
  auto* dials = new QActionGroup(menu);
  dials->setExclusive(true);
  for (const TDialItem& item : kItems) {
    QAction* a = menu->addAction(GetResText(QLatin1String(item.text)));
    a->setObjectName(QLatin1String(item.name));
    a->setCheckable(true);
    a->setData(item.mode);
    dials->addAction(a);
    QObject::connect(a, &QAction::triggered, &window, [&window, mode = item.mode] {
      if (TFormEphemGraph* w = CurrentEphemGraph(window)) w->SetMode(mode);
    });
  }
  QObject::connect(menu, &QMenu::aboutToShow, &window, [&window, dials] {
    const TFormEphemGraph* w = CurrentEphemGraph(window);
    for (QAction* a : dials->actions()) a->setChecked(w && a->data().toInt() == w->Mode);
  });
}

bool PrintCurrentEphemGraph() {
  TWindowService* service = WindowService();
  TFormEphemGraph* w = service && service->DialogParent() ? CurrentEphemGraph(*service->DialogParent()) : nullptr;
  return w && w->Print();
}
