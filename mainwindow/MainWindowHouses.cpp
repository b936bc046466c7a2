// The information panel beside the wheel, the house-system switch of every open
// chart, and the redraw of one or all chart tabs.
#include "mainwindow/MainWindow.h"

#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "chart/ChartRulers.h"
#include "foundation/DatedPlace.h"
#include "foundation/EphemerisAccess.h"
#include "foundation/Folders.h"
#include "foundation/GlobalSettings.h"
#include "foundation/ScriptBridge.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/StringUtils.h"
#include "foundation/Variables.h"
#include "mainwindow/ChartWin.h"
#include "texts/gui/InfoPanel.h"
#include "mainwindow/ThemesList.h"
#include "platform/gui/BrowserPage.h"

#include <QAction>
#include <QMenu>
#include <cmath>

namespace {

// The menu item of each house-system code; Driver1 (derived houses) is only ever unchecked.
struct THouseItem {
  int code;
  const char* item;
};
constexpr THouseItem kHouseItems[] = {
    {1, "Campanus1"},          {2, "Egales1"},      {3, "Koch1"},          {4, "Mridienne1"},
    {5, "Antique1"},           {6, "Placidus1"},    {7, "Porphyre1"},      {8, "Regiomontanus1"},
    {11, "Hindoueclassique1"}, {12, "Topocentrique1"}, {14, "DemeuresLunaires1"}, {15, "SecteursdeGauquelin1"},
};

// The four wheels' records: the chart, its second chart, the third and the fifth record.
TEphem* HouseWheelRecord(TAstroEvent& event, int wheel) {
  switch (wheel) {
    case 0: return &event.Chart;
    case 1: return &event.Second;
    case 2: return event.Wheel3;
    default: return event.Wheel5;
  }
}

// The houses of every wheel of one chart recomputed in the system now in use.
void RecomputeWheelHouses(TAstroEvent& event) {
  TAstroEvent work;
  for (int wheel = 0; wheel <= 3; ++wheel) {
    TEphem* record = HouseWheelRecord(event, wheel);
    if (!record) continue;
    CopyEphem(&event.Second, &work.Second);
    CopyEphem(record, &work.Chart);
    work.Chart.Date.SetJjulien(GetLocalJulDay(work.Chart.Date));
    work.Chart.Obliquity = ObliquityAtJulDay(work.Chart.Date.Jjulien());
    work.Chart.SinObliquity = std::sin(work.Chart.Obliquity);
    work.Chart.CosObliquity = std::cos(work.Chart.Obliquity);
    work.ComputeDomification(false);
    CopyEphem(&work.Chart, record);
  }
  event.Work.AspectRefresh = -1;
  event.ComputeAspects();
}

}  // namespace

bool KindKeepsItsHouses(int kind) {
  // Directions, symbolic and converse charts carry houses of their own method.
  switch (kind) {
    case 122: case 131: case 135: case 136: case 137: case 138: case 139: case 140: case 141: case 142:
    case 145: case 151: case 152: case 161: case 163: case 169: case 172: case 173: case 212: case 214:
      return true;
    default:
      return false;
  }
}

namespace {

// Kinds built from two charts, or with no houses of their own, that a switch leaves as they are.
bool KindIgnoresHouseSwitch(int kind, int code) {
  return code == 13 || (kind >= 136 && kind <= 138) || kind == 143 || kind == 166;
}

}  // namespace

bool TMyrel_Astro_2::ChartCommandsAvailable() const {
  const QMenu* options = findChild<QMenu*>(QStringLiteral("Options1"));
  return options && options->menuAction()->isEnabled() && options->menuAction()->isVisible() &&
         m_list->CountChartWindows() > 0;
}

void TMyrel_Astro_2::CheckHouseSystemMenu(int code) {
  for (const char* name : {"Hindoueclassique1", "Placidus1", "Porphyre1", "Topocentrique1", "Antique1", "Driver1",
                           "Mridienne1", "Koch1", "Egales1", "Campanus1", "Regiomontanus1", "DemeuresLunaires1",
                           "SecteursdeGauquelin1"})
    if (QAction* a = findChild<QAction*>(QLatin1String(name))) a->setChecked(false);
  // Derived houses replace whatever system the charts were cast in: their item alone is checked.
  if (m_derivedHouses) {
    if (QAction* a = findChild<QAction*>(QStringLiteral("Driver1"))) a->setChecked(true);
    return;
  }
  for (const THouseItem& h : kHouseItems)
    if (h.code == code)
      if (QAction* a = findChild<QAction*>(QLatin1String(h.item))) a->setChecked(true);
}

bool TMyrel_Astro_2::TakeHouseSwitch(int index, int code, QList<int>& keeping) {
  T_chartWin_* w = m_list->ChartWinAt(index);
  if (!w) return false;
  if (QAction* a = findChild<QAction*>(QStringLiteral("SecteursdeGauquelin1"))) a->setChecked(code == 15);
  const int kind = w->Event->Chart.Kind;
  if (KindKeepsItsHouses(kind)) {
    keeping << index;
    return false;
  }
  if (KindIgnoresHouseSwitch(kind, code)) return false;
  Vars.UsedDomification = code;
  RecomputeWheelHouses(*w->Event);
  return true;
}

void TMyrel_Astro_2::TellChartsKeepingTheirHouses(const QList<int>& windows) {
  // Told once: a chart named before is not named again at the next switch, and no switch
  // says anything of a chart the user already knows about.
  bool anyNew = false;
  QStringList names;
  for (int i : windows) {
    T_chartWin_* w = m_list->ChartWinAt(i);
    if (!w) continue;
    const qint64 id = m_list->Record(i).Id;
    if (!m_toldKeepingHouses.contains(id)) anyNew = true;
    m_toldKeepingHouses.insert(id);
    names << QStringLiteral("\u2022 ") + ChartDescription(&w->Event->Chart);
  }
  if (!anyNew || names.isEmpty()) return;
  ShowInfoBox(GetResText(QStringLiteral("housekept")) + QStringLiteral("\n\n") + names.join(u'\n'));
}

void TMyrel_Astro_2::SetHouseSystem(int code, bool redraw) {
  if (!ChartCommandsAvailable()) return;
  // A system chosen computes the houses afresh in place of derived ones: nothing is left to undo.
  if (m_derivedHouses) {
    m_derivedHouses = false;
    if (QAction* undo = findChild<QAction*>(QStringLiteral("Revenirladomificationdebase1"))) undo->setEnabled(false);
  }
  const int remembered = m_list->GetCurrentIndex();
  QList<int> keeping;
  // Also when a computation throws: the pages drawn again and the menu checked.
  struct TFinish {
    TMyrel_Astro_2& window;
    int code;
    bool redraw;
    bool done = false;
    void Run() {
      if (done) return;
      done = true;
      if (redraw) window.RedrawAllChartTabs();
      window.CheckHouseSystemMenu(code);
    }
    ~TFinish() { Run(); }
  } finish{*this, code, redraw};
  // The chart shown first: its houses are the ones the user waits for.
  QList<int> order;
  if (m_list->IsValidIndex(remembered)) order << remembered;
  for (int i = 0; i < m_list->Count(); ++i)
    if (i != remembered) order << i;
  for (int i : order) {
    m_list->SetCurrentIndex(i);
    TakeHouseSwitch(i, code, keeping);
  }
  m_list->SetCurrentIndex(remembered);
  if (!redraw) {
    const int tab = FindDocTab(remembered);
    if (tab >= 0) ShowDocTab(tab);
  }
  finish.Run();
  // The notice after the pages: the user reads it over the charts already changed.
  std::sort(keeping.begin(), keeping.end());
  TellChartsKeepingTheirHouses(keeping);
}

void TMyrel_Astro_2::ApplyHouseSystemToWindow(int index, int code) {
  if (!ChartCommandsAvailable() || !m_list->IsFormChart(index)) return;
  m_list->SetCurrentIndex(index);
  QList<int> keeping;
  TakeHouseSwitch(index, code, keeping);
  if (!keeping.isEmpty()) TellChartsKeepingTheirHouses({index});
  CheckHouseSystemMenu(code);
}

void TMyrel_Astro_2::RedrawChartTab(int index, bool activate) {
  if (m_destroying) return;
  index = m_list->Resolve(index);
  if (!m_list->IsFormChart(index)) return;
  m_list->SetCurrentIndex(index);
  const int tab = FindDocTab(index);
  if (tab < 0) return;
  m_currentBrowser = m_tabs[size_t(tab)].Browser;
  T_chartWin_* w = m_list->ChartWinAt(index);
  // A chart window rebuilds its page (and its analysis) from its recomputed chart.
  ResetPageState(*w);
  w->Recompute();
  RegisterChartPage(index, w, activate);
  SyncTabButtons();
}

void TMyrel_Astro_2::RedrawAllChartTabs() {
  // The chart shown is drawn first, in its tab: its page shows the change at once; the
  // others are drawn behind it, and it is shown again (title, tab row, menus) at the end.
  const int current = m_list->GetCurrentIndex();
  if (m_list->IsFormChart(current)) RedrawChartTab(current, true);
  for (int i = m_list->Count() - 1; i >= 0; --i)
    if (i != current && m_list->IsFormChart(i)) RedrawChartTab(i, false);
  m_list->SetCurrentIndex(current);
  const int tab = FindDocTab(current);
  if (tab >= 0) ShowDocTab(tab);
}

// ---- The information panel ----

void TMyrel_Astro_2::ShowInfoPanel(int kind, const QString& text) {
  if (!m_list->IsFormChart(-1)) return;
  Vars.ShowPanelInfos = true;
  Vars.Infos_En_Cours = kind;
  TRecTheme& rec = m_list->Record(m_list->GetCurrentIndex());
  rec.Wheels[size_t(std::clamp(rec.ActiveWheel, 0, 3))].Files[0].clear();
  PutInfoPanelHtml(text);
  // The page asked for is seen: a panel the user had closed opens on it.
  OpenInfoPanelInPage();
}

void TMyrel_Astro_2::OpenInfoPanelInPage() {
  // Opened in the page itself: the page's own button toggles, and would close a panel
  // the page already shows.
  RunPageScript(QStringLiteral("if (typeof applyInfosVisible === 'function') "
                               "{ infosVisibles = true; applyInfosVisible(); setSplitterPos(%1); }")
                    .arg(GetChartSplitterPos()));
  if (QAction* a = findChild<QAction*>(QStringLiteral("Fentredinformations1"))) a->setChecked(true);
}

void TMyrel_Astro_2::PutInfoPanelHtml(const QString& pageFile) {
  if (!m_list->IsFormChart(-1)) return;
  T_chartWin_* w = m_list->ChartWinAt(-1);
  const int index = m_list->GetCurrentIndex();
  TRecTheme& rec = m_list->Record(index);
  TChartInfos& wheel = rec.Wheels[size_t(std::clamp(rec.ActiveWheel, 0, 3))];
  const QString given = pageFile.isEmpty() ? wheel.Files[0] : pageFile;
  const TInfoPanelPage page =
      LoadInfoPanel(given.isEmpty() ? QString() : PathToFileUrl(FileUrlToPath(given)), *w->Event,
                    m_list->WheelStateKey(index, rec.ActiveWheel));
  wheel.Files[0] = page.ShownFile;
  wheel.InfoPage = page.InfoPage;
  if (!page.ShownFile.isEmpty()) m_list->PushHistory(page.ShownFile);
  PutInfoPanelText(page.Html);
}

void TMyrel_Astro_2::PutInfoPanelText(const QString& html) {
  QString script = QStringLiteral("(function(){var e=document.getElementById('contenuInfos');if(e)e.innerHTML=%1;})();")
                       .arg(JsStringLiteral(html));
  if (Vars.Infos_En_Cours == 32) script += QStringLiteral(" setTimeout(function(){showHA(1);}, 200);");
  if (Vars.Infos_En_Cours == 57) script += QStringLiteral(" pageGuide();");
  if (Vars.Infos_En_Cours == 0 && Vars.CyclesHindousAfficher == 3)
    script += QStringLiteral(" initPPLevel4(%1, %2);").arg(FloatToStrDot(Vars.StartPeriodesDate), FloatToStrDot(Vars.EndPeriodesDate));
  RunPageScript(script);
}
