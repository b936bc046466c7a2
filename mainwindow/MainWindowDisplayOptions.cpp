// The display options that change every chart window at once (wheel mode and design,
// chart background, information panel, derived and lunar houses), the redraw of
// every open window, and the step unit of the chart dates.
#include "mainwindow/MainWindow.h"
#include "settings/gui/HouseSystemDialog.h"

#include "calculators/AstroCalculs.h"
#include "chart/AstroEvent.h"
#include "foundation/AppSettings.h"
#include "foundation/Folders.h"
#include "foundation/GlobalSettings.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "foundation/gui/TextureSprites.h"
#include "drawing/gui/ChartBackgroundDialog.h"
#include "drawing/gui/ChartDisplayDialogs.h"
#include "mainwindow/ChartWin.h"
#include "drawing/gui/DesignDialogs.h"
#include "mainwindow/ThemesList.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "platform/gui/BrowserPage.h"

#include <QAction>
#include <QApplication>
#include "mainwindow/MenuItems.h"

#include <QMenu>
#include <QMenuBar>

namespace {

// The heliocentric and local-space views are left for the plain wheel of a new mode.
void ClearSpecialViews(TAstroEvent& event) {
  for (TEphem* e : {&event.Chart, &event.Second, event.Wheel3, event.Wheel4})
    if (e) {
      e->HelioView = false;
      e->LocalSpace = false;
    }
}

// Designs that draw no houses of their own: the 90-degree dial, the square Indian
// charts and the local-space view.
bool DesignWithoutLunarHouses(int type) { return type == 2 || type == 4 || type == 6 || type == 7 || type == 8; }

}  // namespace

void TMyrel_Astro_2::BuildDisplayMenus(QMenu* options) {
  QAction* multiple = NamedMenuItem(options, "Cartesmultiples1");
  connect(multiple, &QAction::triggered, this, [this] { Cartesmultiples1Click(); });
  QAction* kinds = NamedMenuItem(options, "Typedecartesmultiples1");
  connect(kinds, &QAction::triggered, this, [this] { Typedecartesmultiples1Click(); });
  QAction* designs = NamedMenuItem(options, "Choisirlacarteduciel1");
  connect(designs, &QAction::triggered, this, [this] { ChoisirCarte1Click(); });
  QAction* background = NamedMenuItem(options, "Arrirefonddelacarte1");
  connect(background, &QAction::triggered, this, [this] { Arrirefonddelacarte1Click(); });
  if (!m_backgroundDialog)
    m_backgroundDialog = [this](QWidget* parent) {
      TDlgBkgChart dialog(parent);
      connect(&dialog, &TDlgBkgChart::HelpRequested, this, [this](int topic) { ShowHelp(topic); });
      return dialog.exec() == QDialog::Accepted;
    };
  QAction* settings = NamedMenuItem(options, "Domification2");
  connect(settings, &QAction::triggered, this, [this] { Domification2Click(); });

  QMenu* steps = new QMenu(options);
  steps->setObjectName(QStringLiteral("Pasdesdates1"));
  steps->setTitle(QStringLiteral("Pasdesdates1"));
  options->addMenu(steps);
  struct Step {
    const char* name;
    int unit;
  };
  for (const Step& s : {Step{"Pasenjours1", 0}, Step{"Pasmensuel1", 1}, Step{"Pasannuel1", 2}}) {
    QAction* a = NamedMenuItem(steps, s.name, true);
    a->setChecked(Vars.PasTransits == s.unit);
    const int unit = s.unit;
    connect(a, &QAction::triggered, this, [this, unit] {
      // Only a chart shown takes a step unit.
      TAstroEvent* chart = m_list->Count() > 0 ? m_list->GetChartEvent(-1) : nullptr;
      if (chart) SetStepUnit(chart->Chart.Kind, unit);
    });
  }
  connect(steps, &QMenu::aboutToShow, this, [this] {
    if (TAstroEvent* chart = m_list->Count() > 0 ? m_list->GetChartEvent(-1) : nullptr) UpdateStepMenu(chart);
  });
}

// ---- Redraw of every window ----

int TMyrel_Astro_2::FindActiveTabEntry() {
  m_activeTabEntry = -1;
  const int current = m_list->GetCurrentIndex();
  if (!m_list->IsValidIndex(current)) return -1;
  const T_chartWin_* w = m_list->ChartWinAt(current);
  const QString page = w ? PathToFileUrl(w->PageFile) : m_list->Record(current).PageUrl;
  for (size_t t = 0; t < m_tabs.size(); ++t)
    if (m_tabs[t].PageUrl == page) {
      m_activeTabEntry = int(t);
      m_currentBrowser = m_tabs[t].Browser;
      break;
    }
  return m_activeTabEntry;
}

void TMyrel_Astro_2::StoreActiveTabPage() {
  if (m_activeTabEntry < 0 || m_activeTabEntry >= int(m_tabs.size())) return;
  if (const T_chartWin_* w = m_list->ChartWinAt(-1)) m_tabs[size_t(m_activeTabEntry)].PageUrl = PathToFileUrl(w->PageFile);
}

void TMyrel_Astro_2::RecomputeChartWindow(int index, int flag) {
  (void)flag;
  if (!m_list->IsFormChart(-1)) return;
  T_chartWin_* w = m_list->ChartWinAt(index);
  if (!w) return;
  const bool current = index == m_list->GetCurrentIndex();
  ResetPageState(*w);
  w->Recompute();
  RegisterChartPage(index, w, current);
  if (current) {
    RunPageScript(QStringLiteral("setZoomPosition(%1)").arg(Vars.ZoomPosition));
    SyncTabButtons();
  }
}

void TMyrel_Astro_2::RedrawAllWindows() {
  const int remembered = m_list->GetCurrentIndex();
  for (int i = 0; i < m_list->Count(); ++i) {
    m_list->SetCurrentIndex(i);
    if (m_list->IsFormChart(i)) {
      FindActiveTabEntry();
      RecomputeChartWindow(i, 1);
      StoreActiveTabPage();
    } else {
      const int tab = FindDocTab(i);
      if (tab >= 0) m_currentBrowser = m_tabs[size_t(tab)].Browser;
      LoadWindowPage(m_list->Record(i).PageUrl, true);
    }
  }
  m_list->SetCurrentIndex(remembered);
  FindActiveTabEntry();
}

// ---- The wheel mode and the design of every chart window ----

void TMyrel_Astro_2::Cartesmultiples1Click() {
  const QMenu* options = findChild<QMenu*>(QStringLiteral("Options1"));
  const QAction* item = findChild<QAction*>(QStringLiteral("Cartesmultiples1"));
  const bool offered = (options && options->menuAction()->isEnabled() && options->menuAction()->isVisible()) ||
                       (item && item->isVisible());
  if (m_list->CountChartWindows() == 0 || !offered) return;
  const uint8_t formerType = Vars.ChartType;
  const int remembered = m_list->GetCurrentIndex();
  TDlgChrtMultiples dialog(this);
  connect(&dialog, &TDlgChrtMultiples::HelpRequested, this, [this](int topic) { ShowHelp(topic); });
  if (dialog.exec() != QDialog::Accepted) return;

  Vars.Charts_kind = dialog.ChosenMode;
  ChartsLayoutKind = dialog.ChosenMode;
  SaveGlobalIni();
  if (Vars.Charts_kind == 0) {
    Vars.ShowPanelInfos = false;
    SendWindowMessage(WindowId(), WM_SETINFOWINDOWVISIBLE, 0, 0);
    QApplication::processEvents();
  }
  int type = dialog.ChosenDesign >= 0 ? dialog.ChosenDesign : formerType;
  if (type == 10) {
    // The short-term transits draw a timeline of their own, not a wheel of a chart.
    ShowWarningBox(GetResTextNum(2015));
    type = formerType;
  } else if (type == 4 && Vars.Charts_kind == 0) {
    // The dial turns one chart: it cannot stand beside a second one.
    ShowWarningBox(GetResTextKey(QStringLiteral("2014-a")));
    type = formerType;
  }
  if (type == 4) Vars.Infos_En_Cours = 23;
  Vars.ChartType = uint8_t(type);

  for (int i = 0; i < m_list->Count(); ++i)
    if (T_chartWin_* w = m_list->ChartWinAt(i)) {
      ClearSpecialViews(*w->Event);
      // The drawing follows the design and the layout entries of the mode now chosen.
      w->SetChartType(Vars.ChartType);
      w->ApplyOptsWheelMode();
    }
  for (const char* name : {"CarteHelio1", "Espacelocal1"})
    if (QAction* a = findChild<QAction*>(QLatin1String(name))) a->setChecked(false);
  m_list->SetCurrentIndex(remembered);
  RedrawAllChartTabs();
  m_list->SetCurrentIndex(remembered);
  ActivateDocTab(remembered);
  ChartsLayoutKind = Vars.Charts_kind;
}

void TMyrel_Astro_2::Typedecartesmultiples1Click() {
  if (!m_list->IsFormChart(-1)) return;
  const int index = m_list->GetCurrentIndex();
  // The options edit the layouts of the current chart window.
  if (!OpenChartOptionsDialog(this, m_list->Record(index).DrawDefaults, m_list->GetChartEvent(index))) return;
  if (T_chartWin_* w = m_list->ChartWinAt(index)) {
    ResetPageState(*w);
    // The entries the dialog edited take effect at once.
    w->ApplyOptsWheelMode();
    w->Recompute();
    RegisterChartPage(index, w, true);
  }
}

void TMyrel_Astro_2::ChoisirCarte1Click() {
  if (m_list->CountChartWindows() == 0) return;
  TDlgChoose_Chart dialog(this);
  connect(&dialog, &TDlgChoose_Chart::HelpRequested, this, [this](int topic) { ShowHelp(topic); });
  if (dialog.exec() != QDialog::Accepted) return;
  for (int i = 0; i < m_list->Count(); ++i)
    if (T_chartWin_* w = m_list->ChartWinAt(i)) w->SetChartType(Vars.ChartType);
  RedrawAllChartTabs();
}

// ---- The chart background ----

void TMyrel_Astro_2::SetBackgroundDialog(TBackgroundDialog dialog) {
  m_backgroundDialog = std::move(dialog);
  if (QAction* a = findChild<QAction*>(QStringLiteral("Arrirefonddelacarte1"))) a->setVisible(bool(m_backgroundDialog));
}

void TMyrel_Astro_2::Arrirefonddelacarte1Click() {
  if (m_list->CountChartWindows() == 0 || !m_backgroundDialog) return;
  if (!m_backgroundDialog(this)) return;
  BackgroundSprite.reset();
  if (Vars.TypeBkgChart == 1) {
    auto sprite = std::make_unique<TspriteImage>(nullptr, 1.0, QColor(0, 255, 0), false, BackgroundPictureFile());
    if (sprite->HasPicture()) BackgroundSprite = std::move(sprite);
  }
  WriteAppSettings();
  SaveGlobalIni();
  RedrawAllWindows();
  SaveGlobalIni();
}

// ---- Information panel ----

void TMyrel_Astro_2::Fentredinformations1Click() {
  // The page's own button flips the panel: it receives the state before the toggle.
  const bool before = Vars.ShowPanelInfos;
  Vars.ShowPanelInfos = !before;
  QString script = QStringLiteral("infosVisibles=") + (before ? "true" : "false") + QStringLiteral("; ");
  if (Vars.ShowPanelInfos) script += QStringLiteral("setSplitterPos(%1); ").arg(GetChartSplitterPos());
  script += QStringLiteral("$(\"#btn2\").click();");
  RunPageScript(script);
}

// ---- Houses ----

void TMyrel_Astro_2::Revenirladomificationdebase1Click() {
  if (m_list->CountChartWindows() == 0) return;
  const int remembered = m_list->GetCurrentIndex();
  for (int i = m_list->Count() - 1; i >= 0; --i) {
    T_chartWin_* w = m_list->ChartWinAt(i);
    if (!w) continue;
    // The houses kept when derived houses replaced them come back.
    PutOwnHousesBack(*w->Event);
    RedrawChartTab(i, false);
  }
  if (QAction* a = findChild<QAction*>(QStringLiteral("Revenirladomificationdebase1"))) a->setEnabled(false);
  // The system the derived houses replaced is the one in use again.
  if (m_derivedHouses) {
    m_derivedHouses = false;
    if (m_houseSystemBeforeDerive >= 0) Vars.UsedDomification = m_houseSystemBeforeDerive;
    CheckHouseSystemMenu(Vars.UsedDomification);
  }
  m_list->SetCurrentIndex(remembered);
  ActivateDocTab(remembered);
}

void TMyrel_Astro_2::DemeuresLunaires1Click() {
  if (m_list->CountChartWindows() == 0) return;
  Vars.UsedDomification = 14;
  CheckHouseSystemMenu(14);
  RedrawAllChartTabs();
}

void TMyrel_Astro_2::Domification1Click() {
  if (QAction* a = findChild<QAction*>(QStringLiteral("DemeuresLunaires1")))
    a->setEnabled(!DesignWithoutLunarHouses(Vars.ChartType));
}

void TMyrel_Astro_2::Domification2Click() {
  // The settings' page of the house systems: the system of the open charts and the
  // point equal houses are counted from.
  THouseSystemDialog dialog(this);
  if (dialog.exec() != QDialog::Accepted) return;
  Vars.EGALS_SAVE = uint8_t(dialog.EqualHousesPoint());
  if (m_list->CountChartWindows() > 0)
    SetHouseSystem(dialog.HouseSystem(), true);
  else
    Vars.UsedDomification = dialog.HouseSystem();
  CheckHouseSystemMenu(Vars.UsedDomification);
}

// ---- Step unit of the chart dates ----

void TMyrel_Astro_2::SetStepUnit(int kind, int unit) {
  if (unit < 0 || unit > kStepHour) return;
  Vars.PasTransits = uint8_t(unit);
  for (const char* name : {"Pasenjours1", "Pasmensuel1", "Pasannuel1", "Minutes1", "Heures1", "Jour1", "Mois1", "Anne1"})
    if (QAction* a = findChild<QAction*>(QLatin1String(name))) a->setChecked(false);
  // A minute or an hour is offered by the chart pages' pop-up alone.
  static const char* const checked[5][2] = {{"Pasenjours1", "Jour1"}, {"Pasmensuel1", "Mois1"}, {"Pasannuel1", "Anne1"},
                                            {"Minutes1", nullptr},     {"Heures1", nullptr}};
  for (const char* name : checked[unit])
    if (QAction* a = name ? findChild<QAction*>(QLatin1String(name)) : nullptr) a->setChecked(true);
  if (kind == 151 || kind == 153 || kind == 154) {
    if (unit == 0) Vars.IsDailyDate = true;
    if (unit == 2) Vars.IsDailyDate = false;
  }
}

void TMyrel_Astro_2::UpdateStepMenu(TAstroEvent* chart) {
  if (!chart) return;
  const int kind = chart->Chart.Kind;
  auto enable = [this](std::initializer_list<const char*> names, bool on) {
    for (const char* name : names)
      if (QAction* a = findChild<QAction*>(QLatin1String(name))) a->setEnabled(on);
  };
  if (kind == 151 || kind == 153 || kind == 154 || kind == 178) {
    // Directions and progressions move by the day or by the year of life only.
    if (kind != 178 && Vars.PasTransits != 2 && chart->Chart.PrevKind == 107)
      SetStepUnit(kind, Vars.IsDailyDate ? 0 : 2);
    enable({"Pasmensuel1", "Minutes1", "Heures1", "Mois1"}, false);
    // A minute or an hour chosen elsewhere becomes a day here.
    if (Vars.PasTransits > 2 && kind != 178) SetStepUnit(kind, 0);
    return;
  }
  enable({"Pasenjours1", "Pasmensuel1", "Pasannuel1", "Jour1", "Mois1", "Anne1"}, true);
  // A step of a chosen body moves by whole days.
  const bool chosenBody = kind == 161 && chart->Work.StepPoint == 31;
  enable({"Minutes1", "Heures1"}, !chosenBody);
  if (chosenBody && Vars.PasTransits > 2) SetStepUnit(kind, 0);
}
