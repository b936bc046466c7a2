#include "mainwindow/ChartWin.h"

#include "foundation/DatedPlace.h"

#include "calculators/AstroCalculs.h"
#include "chart/AstroEvent.h"
#include "chart/ChartAnalysis.h"
#include "chart/ChartKindNames.h"
#include "chart/ChartRulers.h"
#include "chart/OrbSets.h"
#include "chart/PhaseChartOrder.h"
#include "drawing/DrawChart.h"
#include "drawing/PlanesPos.h"
#include "foundation/AtlasService.h"
#include "foundation/GlobalSettings.h"
#include "foundation/AppSettings.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/Variables.h"
#include "mainwindow/ChartDrawingGlue.h"
#include "mainwindow/ThemesList.h"

#include <QGuiApplication>
#include <QScreen>
#include <QThread>

std::array<int32_t, 5> ImageWidths{};
std::array<int32_t, 5> ImageHeights{};
QString TransitImageFile;

namespace {

int (*g_clientWidthSource)() = nullptr;

bool InSet(int kind, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), kind) != set.end(); }

int MonitorWidthForLayout() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry().width() : 0;
}

}  // namespace

int MainFormClientWidth() { return g_clientWidthSource ? g_clientWidthSource() : 0; }
void SetMainFormClientWidthSource(int (*source)()) { g_clientWidthSource = source; }

tcity DefaultEditionCity() {
  // Only the name, the country and "no atlas row": the atlas then finds the city.
  tcity city;
  const bool english = Language() == LangEnglish;
  city.CityName = english ? QStringLiteral("London") : QStringLiteral("Paris");
  city.CountryNumber = english ? 44 : 33;
  city.Indx = -1;
  return city;
}

T_chartWin_::T_chartWin_(bool initDefault, const TEphem* source) {
  DialStep = Vars.Roue90_Optionsincrement;
  HotSpots = NewHotSpotList();
  Event = std::make_unique<TAstroEvent>();
  if (initDefault) {
    tcity city = DefaultEditionCity();
    if (TAtlasService* atlas = AtlasService(); atlas && atlas->LocateTCity(city)) {
      // The atlas's row brings the coordinates and the zone of the city.
      const tcity found = atlas->GetCurrentCity();
      if (found.CityName.compare(city.CityName, Qt::CaseInsensitive) == 0) city = found;
    }
    Event->Chart.Date.SetCity(city);
    Event->Chart.Kind = 107;
    if (source) CopyEphem(source, &Event->Chart);
    Event->Chart.SelectedPoint = 31;
    Event->Chart.MarkedValue = 0;
    Orbes().SelectForKind(Event->Chart.Kind, false);
    TTrueDate& date = Event->Chart.Date;
    Event->SetDateAndPlace(date.Place, date.TrueJulDay, date.SpecialZone);
  } else if (source) {
    CopyEphem(source, &Event->Chart);
  }
  CreateChartDrawing(*this);
  // The design of the current type is loaded: a type change from 0 forces it (the
  // drawing loaded it already when the type is 0).
  const uint8_t type = Vars.ChartType;
  SetChartType(0);
  SetChartType(type);
  LoadChartWindowLayout(ChartWindowLayout, MonitorWidthForLayout());
  EnsureDrawingScale(*this);
  Vars.Charts_kind = ChartsLayoutKind;
}

void T_chartWin_::Recompute() {
  CurrentPanel = -1;
  try {
    Orbes().SelectForKind(Event->Chart.Kind, false);
    Event->Work.AspectRefresh = -1;
    Event->ComputePartOfFortune();
    Event->ComputeAspects();
    if (Event->Analysis) {
      Event->Analysis->Event = Event.get();
      Event->Analysis->Build();
    }
  } catch (...) {
    ShowErrorBox(GetResText(QStringLiteral("err_chart1")));
  }
  try {
    BuildChartPage(0, 0);
  } catch (...) {
    ShowErrorBox(GetResText(QStringLiteral("err_chart2")));
  }
}

void T_chartWin_::ApplyOptsWheelMode() {
  TDrawDefaults table{};
  bool registered = false;
  if (TThemesList* list = ThemesList())
    for (int i = 0; i < list->Count() && !registered; ++i)
      if (list->ChartWinAt(i) == this) {
        table = list->Record(i).DrawDefaults;
        registered = true;
      }
  if (!registered)
    if (const std::optional<TDrawDefaults> saved = ReadSavedDrawDefaults()) table = *saved;
  const auto& layout = table[size_t(std::clamp(int(Vars.Charts_kind), 0, 6))];
  for (size_t k = 0; k < layout.size(); ++k) PanelWithNatal[k] = layout[k].WithNatal != 0;
  const int kind = Event->Chart.Kind;
  if (kind >= 91 && kind <= 94) {
    // A layout that names each phase chart once orders the wheels; any other keeps the usual order.
    ArrangePhaseCharts(*Event, PhaseChartOrder(layout).value_or(kPhaseChartOrder));
  }
}

uint8_t T_chartWin_::GetChartType() const { return Vars.ChartType; }

void T_chartWin_::SetChartType(uint8_t newType) {
  if (newType != Vars.ChartType) {
    if (newType == 8) {
      Event->Chart.LocalSpace = true;
      ResetHotSpots(*this);
    } else {
      ResetHotSpots(*this);
      Event->Chart.LocalSpace = false;
      Vars.ChartType = newType;
      ReloadChartDesign(*this);
    }
  }
  Vars.ChartType = newType;
}

QString T_chartWin_::ChartTitle() {
  QString text;
  const int kind = Event->Chart.Kind;
  if (kind == 68 || kind == 69)
    text = FormatResTextNum(2643, Event->Chart.Names[D_nom], Event->Second.Names[D_nom]);
  else
    text = ChartDescription(&Event->Chart);
  if (Event->Chart.VariantType > 0) text += QStringLiteral(" — ") + DivChartName2(Event->Chart.VariantType);
  // A return is cast for a place (the best place among others): its title names it.
  if (IsReturnKind(kind)) {
    const QString city = GetPlaceStr(Event->Chart.Date, 0), country = GetPlaceStr(Event->Chart.Date, 3);
    if (!city.isEmpty()) text += QStringLiteral(" — ") + (country.isEmpty() ? city : city + QStringLiteral(", ") + country);
  }
  return text;
}

bool T_chartWin_::IsReturnKind(int kind) { return IsReturnChartKind(kind); }

const TEphem* T_chartWin_::PanelEphem(int panel) const {
  switch (panel) {
    case 1: return &Event->Second;
    case 2: return Event->Wheel3;
    case 3: return Event->Wheel4;
    default: return &Event->Chart;
  }
}

int T_chartWin_::PanelControl(int panel) {
  const TEphem* e = PanelEphem(panel < 1 || panel > 3 ? 0 : panel);
  if (!e) e = &Event->Chart;
  const int a = e->Kind;
  const int slot = std::clamp(panel, 0, 3);
  const QString jd = QString::number(e->Date.TrueJulDay, 'E', 14);
  const QString count = QString::number(e->EventsYear);
  const uint8_t selector = Event->Work.StepPoint;
  static const std::initializer_list<int> S1 = {105, 106, 109, 122, 135, 145, 151, 153, 154, 162, 165, 172, 178, 180, 212, 214};
  static const std::initializer_list<int> S2 = {77, 78, 80, 132, 146, 157, 159, 196, 207, 210, 211};
  static const std::initializer_list<int> S3 = {122, 131, 152, 161, 163, 167, 168, 169, 172, 195, 196, 212, 214};
  auto set = [&](const QString& v, int code) {
    PanelDates[size_t(slot)] = v;
    return code;
  };
  if (a == 107) return set(jd, 6);
  if (!InSet(a, S1) && !InSet(a, S2) && !InSet(a, S3) && !IsSolarReturnKind(a) && a != 155 && a != 160 &&
      !(a == 161 && selector == 31))
    return 6;
  if (InSet(a, {122, 167, 168, 172, 212, 214})) return set(jd, 3);
  if (a == 206 || InSet(a, S2)) return set(jd, 5);
  if ((IsSolarReturnKind(a) || a == 155 || a == 160) && !InSet(a, {122, 172, 206, 212, 214})) return set(count, 1);
  if (InSet(a, S1) && InSet(a, {105, 106, 109, 167, 168, 180})) return set(jd, 0);
  if (InSet(a, S1) && (a == 162 || a == 165)) return set(jd, 7);
  if (InSet(a, S1) && a != 153 && a != 154) return set(jd, 3);
  if ((a == 153 || a == 154) && Vars.IsDailyDate) return set(QString::number(e->DerivedDateJulDay, 'E', 14), 3);
  if (a == 153 || a == 154) return set(count, 1);
  if (IsReturnKind(a) || a == 196) return set(jd, 5);
  if (a == 161 && selector == 255) return set(jd, 3);
  if ((a == 161 && selector == 31) || a == 135) return set(jd, 4);
  return set(count, 2);
}

bool T_chartWin_::ShowsNavamsaPanel() const {
  const int k = Event->Chart.Kind, k2 = Event->Second.Kind;
  const bool natalOrHorary = (k == 107 || k == 109) && (k2 == 107 || k2 == 109);
  return Vars.Opts[0] && Vars.RadixWithNavamsa && (Vars.Charts_kind == 5 || Vars.Charts_kind == 6) && natalOrHorary &&
         !Event->Wheel3 && !(k == 109 && Vars.HoraryTropical);
}

bool T_chartWin_::ShowsSinglePanel() const {
  if (ShowsNavamsaPanel()) return false;
  const int k = Event->Chart.Kind, k2 = Event->Second.Kind;
  if (k != 107 && k != 109) return false;
  const bool indianNavamsa = Vars.Opts[0] && Vars.RadixWithNavamsa;
  return (Vars.Charts_kind == 0 && !indianNavamsa) || ((k2 == 107 || k2 == 109) && Vars.Charts_kind >= 5);
}

int T_chartWin_::LastPanelIndex() {
  if (ShowsNavamsaPanel()) return 1;
  if (ShowsSinglePanel()) return 0;
  switch (Vars.Charts_kind) {
    case 0: return 1;
    case 5:
      if (Event->Wheel3) return 2;
      if (Event->Chart.Kind == 107) return 0;
      Event->GetWheelLongitude(0, 3);
      return 2;
    case 6:
      if (Event->Wheel3 && Event->Wheel4) return 3;
      if (Event->Chart.Kind == 107) return 0;
      Event->GetWheelLongitude(0, 3);
      Event->GetWheelLongitude(0, 4);
      return 3;
    default: return 0;
  }
}

char T_chartWin_::ModelChartCode() const {
  if (ShowsNavamsaPanel()) return '1';
  if (ShowsSinglePanel()) return '0';
  switch (Vars.Charts_kind) {
    case 0: return '1';
    case 5: return '2';
    case 6: return '3';
    default: return '0';
  }
}

bool T_chartWin_::HasSeparatePanels() const {
  return ZoomActive || Vars.Charts_kind == 0 || Vars.Charts_kind == 5 || Vars.Charts_kind == 6;
}

void T_chartWin_::SetZoom(bool active, int savedChartsKind, int wheel, int model) {
  ZoomActive = active;
  ZoomSavedChartsKind = savedChartsKind;
  ZoomWheel = wheel;
  ZoomModel = model;
}

void T_chartWin_::SaveTransitState() {
  TThemesList* list = ThemesList();
  const int wheel = list ? list->GetActiveWheel(-1) : 0;
  TransitSavedWheel = wheel;
  TransitSavedChartsKind = Vars.Charts_kind;
  PEphem saved[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
  Event->SaveEphemsTo(saved);
  for (int i = 0; i < 5; ++i) TransitSavedEphems[size_t(i)] = saved[i];
  DisposeEphem(Event->KeptChart);
  NewEphemCopy(&Event->Chart, Event->KeptChart);
  if (const TEphem* active = PanelEphem(wheel); active && wheel > 0) CopyEphem(active, &Event->Chart);
  TransitsActive = true;
}

void T_chartWin_::RestoreTransitState() {
  if (MainWindowClosing() || !TransitsActive) return;
  TEphem* current = nullptr;
  NewEphemCopy(&Event->Chart, current);
  PEphem saved[5];
  for (int i = 0; i < 5; ++i) saved[i] = TransitSavedEphems[size_t(i)];
  Event->RestoreEphemsExcept(saved, -1);
  for (int i = 0; i < 5; ++i) {
    DisposeEphem(saved[i]);
    TransitSavedEphems[size_t(i)] = nullptr;
  }
  const int wheel = TransitSavedWheel;
  TEphem* slot = wheel == 1 ? &Event->Second : wheel == 2 ? Event->Wheel3 : wheel == 3 ? Event->Wheel4 : nullptr;
  if (slot)
    MoveEphem(current, slot);
  else
    DisposeEphem(current);
  Vars.Charts_kind = TransitSavedChartsKind;
  if (TThemesList* list = ThemesList(); list && list->IsValidIndex(list->GetCurrentIndex()))
    list->Record(list->GetCurrentIndex()).ActiveWheel = TransitSavedWheel;
  TransitsActive = false;
}

void T_chartWin_::StepDate(int direction, bool restoreWheel) {
  const int kind = Event->Chart.Kind;
  if (!Event->IsDerivedChart() && !(kind >= 70 && kind <= 80) && kind != 109) {
    // A wheel that cannot step (the natal chart) goes back to its place all the same.
    if (restoreWheel) RestoreSelectedWheel(*Event);
    return;
  }
  const int division = Event->Chart.VariantType;
  Event->Work.ReturnFlag = 0;
  QThread::msleep(2);
  StepDerivedChart(*Event, direction);
  RederiveFromSecondChart(*Event);
  if (!Vars.ResetDCChart) Event->Chart.VariantType = division;
  Event->Work.AspectRefresh = -1;
  Event->ComputeAspects();
  if (restoreWheel) RestoreSelectedWheel(*Event);
  PumpOneMessage();
  QThread::msleep(2);
  TThemesList* list = ThemesList();
  const int current = list ? list->GetCurrentIndex() : 0;
  UpdateChartPageScript(current, -2, 1, true, list ? list->GetActiveWheel(-1) : 0);
}

void T_chartWin_::DialPrevious() { StepDial(*this, false); }
void T_chartWin_::DialNext() { StepDial(*this, true); }

// A new natal or horary chart in Indian mode opens with its navamsa beside it, unless
// it is a trutine chart (named so by the user) or already shows a third wheel.
namespace {
bool OpensWithDefaultNavamsa(TAstroEvent& event) {
  const int kind = event.Chart.Kind;
  if (!Vars.Opts[0] || (kind != 107 && kind != 109) || event.Wheel3) return false;
  const QString marker = GetResTextKey(QStringLiteral("trut_9")).toLower();
  return !(kind == 107 && !marker.isEmpty() && event.Chart.Names[D_nom].toLower().contains(marker));
}
}  // namespace

void T_chartWin_::SetDefaultDivision() {
  if (OpensWithDefaultNavamsa(*Event)) PanelDivision[1] = 8;
}

void SetDefaultDivisionOfWindow(int index) {
  TThemesList* list = ThemesList();
  if (!list) return;
  T_chartWin_* w = list->ChartWinAt(index);
  if (!w || !OpensWithDefaultNavamsa(*w->Event)) return;
  w->PanelDivision[size_t(std::clamp(list->GetActiveWheel(-1), 0, 4))] = 8;
}
