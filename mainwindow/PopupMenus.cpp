// The pop-up menus of the chart pages: the point menu of a right-click on the wheel,
// the symbolic-degree steps, the chart's own menu, the divisions and harmonics,
// and the copy menu of the documents. The pages ask for them by command (see the
// page-command dispatcher); each item acts on the current chart window.
#include "mainwindow/PopupMenus.h"

#include "chart/AstroEvent.h"
#include "foundation/Folders.h"
#include "foundation/HelpTopics.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/Variables.h"
#include "chartfiles/gui/Infos.h"
#include "mainwindow/ChartWin.h"
#include "texts/gui/InfoPanel.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ThemesList.h"
#include "platform/gui/BrowserPage.h"
#include "platform/WindowMessages.h"
#include "printing/ChartImages.h"

#include <QAction>
#include "mainwindow/MenuItems.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <algorithm>

TPointMenuState PointMenuState(int chartKind, int division, int point) {
  TPointMenuState s;
  s.Interpretation = chartKind == 107;
  s.BaseChart = division != 0;
  const bool cusp = point >= 32 && point <= 43;
  s.Aspects = !cusp;
  // A natal or momentary chart has no natal chart apart from itself.
  s.NatalAspects = !cusp && chartKind != 107 && chartKind != 109;
  return s;
}

TPointMenuVisibility PointMenuVisibility(int chartType, int firstWheelDivision, bool derivedNotHorary) {
  TPointMenuVisibility v;
  v.SymbolicDegree = firstWheelDivision < 1 || firstWheelDivision > 19;
  v.Aspects = chartType != 2 && chartType != 4 && chartType != 6 && chartType != 7 && chartType != 8;
  v.NatalAspects = v.Aspects && derivedNotHorary;
  return v;
}

int HelpContextOfPoint(int point) {
  using namespace HelpTopic;
  // Sun to Pluto, in the order of their topics.
  if (point >= 0 && point <= 9) return Sun + point;
  switch (point) {
    case 10: case 11: return LunarNodes;
    case 12: case 13: case 14: return BlackMoon;
    case 15: return PartOfFortune;
    case 16: return Ascendant;
    case 17: return Midheaven;
    case 18: return Chiron;
    case 19: return Ceres;
    case 20: return Pallas;
    case 21: return Juno;
    case 22: return Vesta;
    case 23: case 24: case 25: return Priapus;
    case 26: return EastPoint;
    case 27: return Vertex;
    case 28: return PrenatalNewMoon;
    case 29: return PrenatalFullMoon;
    default: return ChartPoints;
  }
}

namespace {

QMenu* NewPopup(QWidget* owner, const char* name) {
  auto* menu = new QMenu(owner);
  menu->setObjectName(QLatin1String(name));
  return menu;
}

QAction* PopupItem(QMenu* menu, const char* name) { return NamedMenuItem(menu, name); }

QAction* PopupSeparator(QMenu* menu, const char* name) {
  QAction* bar = menu->addSeparator();
  bar->setObjectName(QLatin1String(name));
  return bar;
}

}  // namespace

void TMyrel_Astro_2::BuildPopupMenus() {
  auto on = [this](QAction* a, auto f) { connect(a, &QAction::triggered, this, f); };

  // The divisions and harmonics of the active wheel; the tag is the division code
  // the change of division takes (0 the chart itself, 1–19 D2…D60, 100–111 harmonics).
  QMenu* divisions = NewPopup(this, "Popup_dc_harmo1");
  struct Division {
    const char* name;
    int tag;
  };
  static const Division kDivisions[] = {
      {"DCD2Richesse2", 1},         {"DcD3Frresetsoeurs2", 2},           {"DcD4Actifs2", 3},
      {"DcD5Intelligence2", 4},     {"DcD6Sant2", 5},                    {"DcD7Enfants2", 6},
      {"DcD8Longvitmort1", 7},      {"DcD9Navamsapartenaires3", 8},      {"DcD10Profession2", 9},
      {"DcD11Longvit2", 10},        {"DcD12Parents2", 11},               {"DcD16Luxevhicules2", 12},
      {"DcD20Spiritualit2", 13},    {"DcD24Instruction2", 14},           {"D27Forcesetfaiblesses1", 15},
      {"DcD30Ennuis2", 16},         {"DcD40karmadelalignematernelle1", 17}, {"DcD45karmadelalignepaternelle2", 18},
      {"DcD60karmaviesantrieures1", 19}, {"Harmoniquefondamentale1", 100}, {"Harmoniquede21", 101},
      {"Harmoniquede31", 102},      {"Harmoniquede41", 103},             {"Harmoniquede51", 104},
      {"Harmoniquede61", 105},      {"Harmoniquede7", 106},              {"Harmoniquede81", 107},
      {"Harmoniquede91", 108},      {"Harmoniquede2", 109},              {"Harmoniquede111", 110},
      {"Harmoniquede121", 111}};
  QAction* baseChart = PopupItem(divisions, "Natal1");
  baseChart->setData(0);
  divisions->addSeparator();
  for (const Division& d : kDivisions) {
    if (d.tag == 100) divisions->addSeparator();
    PopupItem(divisions, d.name)->setData(d.tag);
  }
  for (QAction* a : divisions->actions())
    if (!a->isSeparator()) {
      on(a, [this, a] { DcD30Click(a); });
    }
  connect(divisions, &QMenu::aboutToShow, this, [this, baseChart] {
    baseChart->setEnabled(m_list->IsFormChart(-1) && CurrentChartDivision() != 0);
  });

  // The point the user right-clicked on the wheel.
  QMenu* point = NewPopup(this, "PopupMenuPlanete");
  on(PopupItem(point, "Interprtationdelaplante1"), [this] { Interprtationdelaplante1Click(); });
  on(PopupItem(point, "SAdelaPlante1"), [this] { ShowInfoPanel(12); });
  on(PopupItem(point, "Degrsymboliquetropique1"), [this] { ShowInfoPanel(14); });
  point->addSeparator();
  on(PopupItem(point, "AspectsPlanete1"), [this] { AspectsOfSelectedPoint(0); });
  on(PopupItem(point, "AspectsPlaneteNatale1"), [this] { AspectsOfSelectedPoint(1); });
  on(PopupItem(point, "Redessinertouslesaspects1"), [this] { AspectsOfSelectedPoint(-1); });
  PopupSeparator(point, "BarreAspects");
  point->addAction(baseChart);
  on(PopupItem(point, "Aide1"), [this] { Aide1Click(); });
  QAction* properties = PopupItem(point, "Informations1");
  on(properties, [this] { Informations1Click(); });
  connect(point, &QMenu::aboutToShow, this, [this] { PopupMenuPlanetePopup(); });

  // The steps from the symbolic degree shown in the information panel.
  QMenu* degrees = NewPopup(this, "MenuDegresSymb");
  struct Step {
    const char* name;
    int offset;
  };
  static const Step kSteps[] = {{"Degractuel1", 0},     {"degrprcdant1", -1},    {"Degrsuivant1", 1},
                                {"Carrcroissant1", 90}, {"Carrdcroissant1", -90}, {"Opposition1", 180}};
  for (const Step& s : kSteps) {
    const int offset = s.offset;
    on(PopupItem(degrees, s.name), [this, offset] { ShowSymbolicDegree(offset); });
  }

  // The chart's own menu (a right-click beside the wheel).
  QMenu* options = NewPopup(this, "PopupMenuOptions");
  on(PopupItem(options, "MenuItem2"), [this] { CopyChartPicture(); });
  options->addAction(properties);
  on(PopupItem(options, "Zodiaquetropiqueclassique1"), [this] { Zodiaque1Click(); });
  options->addSeparator();
  on(PopupItem(options, "Fermerlethme1"), [this] { Fermerlethme1Click(); });

  // The copy menu of the document pages.
  QMenu* copy = NewPopup(this, "PopupMenuCopy");
  on(PopupItem(copy, "Copier2"), [this] { Copier2Click(); });
}

void TMyrel_Astro_2::SelectPointFromPage(const QString& elementName, bool rightClick) {
  T_chartWin_* w = m_list->ChartWinAt(-1);
  m_pageState.SelectedElement = elementName;
  if (!w) return;
  const int point = PointIdOfElementName(elementName);
  if (rightClick && point == 31) return;
  w->Event->Chart.SelectedPoint = point;
  if (!rightClick) return;
  const TPointMenuVisibility v =
      PointMenuVisibility(w->GetChartType(), w->PanelDivision[0], w->Event->IsDerivedNotHorary());
  auto set = [this](const char* name, auto apply) {
    if (QAction* a = findChild<QAction*>(QLatin1String(name))) apply(a);
  };
  set("Degrsymboliquetropique1", [&](QAction* a) { a->setEnabled(v.SymbolicDegree); });
  for (const char* name : {"AspectsPlanete1", "BarreAspects", "Redessinertouslesaspects1"})
    set(name, [&](QAction* a) { a->setVisible(v.Aspects); });
  set("AspectsPlaneteNatale1", [&](QAction* a) { a->setVisible(v.NatalAspects); });
}

void TMyrel_Astro_2::PopupMenuPlanetePopup() {
  T_chartWin_* w = m_list->ChartWinAt(-1);
  if (!w) return;
  const TPointMenuState s = PointMenuState(w->Event->Chart.Kind, CurrentChartDivision(), w->Event->Chart.SelectedPoint);
  auto enable = [this](const char* name, bool on) {
    if (QAction* a = findChild<QAction*>(QLatin1String(name))) a->setEnabled(on);
  };
  enable("Interprtationdelaplante1", s.Interpretation);
  enable("Natal1", s.BaseChart);
  enable("AspectsPlanete1", s.Aspects);
  enable("Redessinertouslesaspects1", s.Aspects);
  enable("AspectsPlaneteNatale1", s.NatalAspects);
}

void TMyrel_Astro_2::AspectsOfSelectedPoint(int pageArgument) {
  if (!m_list->IsFormChart(-1)) return;
  const int wheel = m_list->GetActiveWheel(-1);
  UpdateChartPageScript(pageArgument, 1, true, wheel);
  ActualizeJsChart(m_list->GetCurrentIndex(), wheel);
}

void TMyrel_Astro_2::Interprtationdelaplante1Click() {
  const TEphem* chart = m_list->CurrentChartEphem();
  if (!chart) return;
  DispatchNavigation(PathToFileUrl(LangResPath(QStringLiteral("CallInterp_Vaskor=%1").arg(chart->SelectedPoint))));
}

void TMyrel_Astro_2::Aide1Click() {
  const TEphem* chart = m_list->CurrentChartEphem();
  ShowHelp(HelpContextOfPoint(chart ? chart->SelectedPoint : -1));
}

void TMyrel_Astro_2::Informations1Click() {
  TEphem* chart = m_list->CurrentChartEphem();
  if (!chart) return;
  TInfos dialog(this);
  dialog.BuildPropertiesHtml(*chart);
  dialog.exec();
}

void TMyrel_Astro_2::BtnInfosthmClick() {
  if (!m_list->IsFormChart(-1)) {
    ShowWarningBox(GetResText(QStringLiteral("chartnotva")));
    return;
  }
  // The properties are those of a chart at rest: a running animation stops first.
  if (Vars.RecTransChart.active || m_transitAnimation)
    SendWindowMessage(WindowId(), WM_REDRAWWINDOW, 0, QVariant::fromValue(m_list->Record(m_list->GetCurrentIndex()).Id));
  Informations1Click();
}

void TMyrel_Astro_2::Fermerlethme1Click() {
  if (!m_list->IsFormChart(-1)) return;
  DispatchNavigation(PathToFileUrl(LangResPath(QStringLiteral("closewindow_%1").arg(m_list->GetCurrentIndex()))));
}

void TMyrel_Astro_2::CopyChartPicture() {
  T_chartWin_* w = m_list->ChartWinAt(-1);
  if (!w) return;
  SaveChartImage(this, *w->Event, ChartRotationAngle(*w->Event, 0, false), 100, QStringLiteral("Clipboard"), false);
}

void TMyrel_Astro_2::Copier2Click() {
  if (m_list->Count() == 0 || m_list->IsFormChart(-1) || !m_currentBrowser) return;
  // The document's text (its information division, else its content, else the whole
  // page) goes to the clipboard as text and as HTML. The program puts it there itself: a
  // page may only copy on a click of the user's in the page.
  m_currentBrowser->Page()->runJavaScript(
      QStringLiteral("(function(){var b=document.getElementById('contenuInfos')||document.getElementById('content')"
                     "||document.body;return b?[b.innerText,b.innerHTML]:null;})()"),
      [](const QVariant& result) {
        const QVariantList parts = result.toList();
        if (parts.size() != 2) return;
        auto* data = new QMimeData;
        data->setText(parts.at(0).toString());
        data->setHtml(parts.at(1).toString());
        QGuiApplication::clipboard()->setMimeData(data);
      });
}

