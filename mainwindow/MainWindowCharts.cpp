// Chart windows: a chart file, the chart of the moment, a derived chart of a kind
// computed from the active natal chart, a chart computed elsewhere, each opened in
// a chart tab of its own.
#include "mainwindow/MainWindow.h"

#include "calculators/AstroCalculs.h"
#include "calculators/CalcHoraire.h"
#include "calculators/ChartQueries.h"
#include "calculators/MomentChartDialog.h"
#include "chart/AstroEvent.h"
#include "chart/ChartAnalysis.h"
#include "chart/ChartKindNames.h"
#include "chart/ChartKinds.h"
#include "chart/ChartRoutines.h"
#include "chart/OrbSets.h"
#include "foundation/DatedPlace.h"
#include "foundation/Folders.h"
#include "foundation/JulianDate.h"
#include "foundation/KeptValue.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/Variables.h"
#include "chartfiles/ChartFile.h"
#include "mainwindow/ChartWin.h"
#include "mainwindow/OpenChartsHistory.h"
#include "mainwindow/TabBar.h"
#include "mainwindow/ThemesList.h"
#include "platform/gui/BrowserPage.h"

#include <QDir>
#include <cmath>
#include <QFileInfo>

void TMyrel_Astro_2::ResetPageState(T_chartWin_& w) {
  w.CurrentPanel = -1;
  w.PanelDivision.fill(0);
  w.InitScript.clear();
  w.Event->Work.AspectRefresh = -1;
}

namespace {

// "Names - kind - date time TU" of a chart window: the moment the chart was computed for,
// in universal time, said so.
QString ChartWindowTitleText(TAstroEvent& event) {
  TEphem& c = event.Chart;
  QString names = c.Names[D_nom];
  if (IsInKindSet(c.Kind))
    names += (Language() == LangEnglish ? QStringLiteral(" and ") : QStringLiteral(" et ")) + event.Second.Names[D_nom];
  TTrueDate& d = c.Date;
  return QStringLiteral("%1 - %2 - ").arg(names, ChartKindName(c.Kind)) +
         QString::asprintf("%.2d/%.2d/%.4d %.2d:%.2d:%.2d", d.Day(), d.Month(), d.Year(), d.Hour(), d.Minutes(),
                           d.Seconds()) +
         u' ' + TimeScaleMark(true);
}

}  // namespace

void TMyrel_Astro_2::RetitleChartWindow(int index) {
  index = m_list->Resolve(index);
  T_chartWin_* w = m_list->IsValidIndex(index) ? m_list->ChartWinAt(index) : nullptr;
  if (!w) return;
  TRecTheme& rec = m_list->Record(index);
  // A chart named by its moment (the chart of the moment) takes the name of its new moment.
  TEphem& chart = w->Event->Chart;
  const QString pattern = GetResTextNum(2634);
  const qsizetype at = pattern.indexOf(QLatin1String("%s"));
  if (at >= 0) {
    const QString before = pattern.left(at), after = pattern.mid(at + 2);
    QString& name = chart.Names[D_nom];
    if (name.startsWith(before) && name.endsWith(after) && name.size() > before.size() + after.size())
      name = FormatResTextNum(2634, FormatJulDayText(1, chart.Date.TrueJulDay));
  }
  rec.Title = ChartWindowTitleText(*w->Event);
  rec.Description = ChartDescription(&w->Event->Chart);
  if (const int tab = FindDocTab(index); tab >= 0) m_tabs[size_t(tab)].Sheet->setWindowTitle(rec.Title);
  if (index != m_list->GetCurrentIndex()) return;
  TitleOfShownWindow();
  BuildTabBarPage();
  SyncTabButtons();
}

int TMyrel_Astro_2::ChartWindowTitle(std::unique_ptr<T_chartWin_> chartWin) {
  TAstroEvent& event = *chartWin->Event;
  TEphem& c = event.Chart;
  const QString title = ChartWindowTitleText(event);
  T_chartWin_* w = chartWin.get();
  const int index = m_list->AddChartWindow(title, std::move(chartWin), QStringLiteral("FormChart"), QString());
  const QString key = m_list->ChartFileKey(index, 0);
  w->PageFile = LangResPath(QStringLiteral("__tempfile__") + key + QStringLiteral(".html"));
  w->ChartImageFile = LangResPath(QStringLiteral("__tempfile__chart_") + key + QStringLiteral(".png"));
  TRecTheme& rec = m_list->Record(index);
  rec.PageUrl = PathToFileUrl(w->PageFile);
  rec.Wheels[0].StateKey = key;
  rec.Description = ChartDescription(&c);
  // The layout entries the window was registered with choose what its panels draw.
  w->ApplyOptsWheelMode();
  return index;
}

bool TMyrel_Astro_2::OpenChartFile(const QString& path) {
  if (Vars.ZodUsedRSRL > 2) Vars.ZodUsedRSRL = 2;
  TEphem record;
  QString reason;
  if (!LoadChartFile(path, record, &reason)) {
    if (!reason.isEmpty()) ShowErrorBox(reason);
    return false;
  }
  const bool horary = record.Kind == 109;
  if (!horary) record.Kind = 107;
  Orbes().SelectForKind(107, false);
  auto w = std::make_unique<T_chartWin_>(true, &record);
  if (Vars.BoolIsBeginner) Vars.Infos_En_Cours = 57;
  TAstroEvent& event = *w->Event;
  try {
    event.Chart.FileName = path;
    if (horary) {
      event.Chart.Date.SetJjulien(GetLocalJulDay(event.Chart.Date));
      event.SetChartKind(109);
      StepDerivedChart(event, 0);
      event.AppendLabelText(494);
      CopyEphem(&event.Chart, &event.Second);
    } else {
      ResetChart(event, false);
    }
  } catch (...) {
  }
  // A chart the ephemeris could not give is not opened: its points would read 0° Aries.
  QString refusal;
  if (!ChartPointsGiven(event.Chart, QDir::toNativeSeparators(path), &refusal)) {
    ShowErrorBox(refusal);
    return false;
  }
  ResetPageState(*w);
  AssignEphems(event, event.Chart, event.Chart);
  event.Chart.Modified = false;
  event.Chart.OpenMark = 0;
  T_chartWin_* chart = w.get();
  chart->SetDefaultDivision();
  const int index = ChartWindowTitle(std::move(w));
  m_list->SetCurrentIndex(index);
  chart->Recompute();
  PumpMessages20ms();
  PutFirstInHistory(path);
  AddDocTab(index, true);
  RegisterChartPage(index, chart, true);
  m_lastOpenedChart = path;
  return true;
}

bool TMyrel_Astro_2::OpenChartOfNow() {
  auto w = std::make_unique<T_chartWin_>(true, nullptr);
  TAstroEvent& event = *w->Event;
  SetChartToNow(event);
  // The chart of the moment is named by its moment, as its label says (its tab and
  // title show the name).
  if (event.Chart.Names[D_nom].trimmed().isEmpty())
    event.Chart.Names[D_nom] = FormatResTextNum(2634, FormatJulDayText(1, event.Chart.Date.TrueJulDay));
  AssignEphems(event, event.Chart, event.Second);
  event.Chart.Modified = false;
  if (Vars.HoraryInfos)
    Vars.Infos_En_Cours = 32;
  else if (Vars.BoolIsBeginner)
    Vars.Infos_En_Cours = 57;
  ResetPageState(*w);
  event.ComputeAspects();
  T_chartWin_* chart = w.get();
  chart->SetDefaultDivision();
  const int index = ChartWindowTitle(std::move(w));
  try {
    m_list->SetCurrentIndex(index);
    event.ArrangeVazCharts();
    chart->Recompute();
  } catch (...) {
  }
  PumpMessages20ms();
  AddDocTab(index, true);
  RegisterChartPage(index, chart, true);
  PumpMessages20ms();
  update();
  return true;
}

bool TMyrel_Astro_2::OpenEventChart(int kind, int variant, int flag, TAstroEvent* source, const QString& caption,
                                    bool sameComesForward) {
  const bool natalCurrent = m_list->Count() > 0 && m_list->IsFormChart(-1);
  const int worked = kind == 122 ? 156 : kind;
  if (!natalCurrent) return false;
  TAstroEvent* s = source ? source : m_list->GetChartEvent(-1);
  if (!s) return false;
  const int sk = s->Chart.Kind;
  if (sk == 109 || (IsInKindSet(sk) && sk != 75 && sk != 77 && sk != 79 && sk != 80)) {
    ShowErrorBox(GetResTextKey(QStringLiteral("errthmcomp")));
    return false;
  }
  auto w = std::make_unique<T_chartWin_>(true, &s->Chart);
  TAstroEvent& event = *w->Event;
  event.Chart.VariantType = variant;
  if (kind == 135 && sk == 107) {
    const QString marker = GetResTextKey(QStringLiteral("trut_9"));
    if (!marker.isEmpty() && s->Chart.Label.contains(marker)) CopyEphem(&s->Chart, &s->Second);
  }
  // Flag 1 ("Transits avec domification"): the chart-entry dialog asks the place the
  // transits' houses are cast for (AskEventPlace), for this computation only.
  SetAskEventPlace(flag == 1);
  struct TPlaceAsked {
    ~TPlaceAsked() { SetAskEventPlace(false); }
  } placeAsked;
  {
    // The progressed solar return draws its own return on wheel 3: no calculation is asked
    // for further wheels, which it would overwrite.
    const TKeptValue layout(Vars.Charts_kind);
    if (kind == 122) Vars.Charts_kind = 0;
    if (!ComputeDerivedChart(event, worked, *s, kind == 178, caption)) return false;
  }
  ResetPageState(*w);
  event.Work.AspectRefresh = -1;
  event.ComputeAspects();
  if (event.Analysis) {
    event.Analysis->Event = &event;
    event.Analysis->Mode = 1;
    event.Analysis->Build();
  }
  if (kind == ChartKind::Juctin) {
    if (!event.Wheel3) NewEphem(event.Wheel3);
    CopyEphem(&event.Chart, event.Wheel3);
    for (int p = 0; p <= 29; ++p) event.ProgressionReferenceLongitudes[size_t(p)] = event.Chart.Points[size_t(p)].Longitude;
    event.Wheel3->Kind = ChartKind::SolarReturn;
    event.Chart.Kind = ChartKind::Juctin;
  }
  T_chartWin_* chart = w.get();
  chart->SetDefaultDivision();
  if (Vars.DominantesUsed != 0) event.Chart.Dominants = event.Second.Dominants;
  // Each wheel reloads into its own place: the chart of wheel 3 stays on wheel 3.
  event.LoadEphems(&event.Chart, &event.Second, event.Wheel3, event.Wheel4, event.Wheel5);
  // Juctin's chart is directed before anything names it: its title, tab, header and the
  // chooser all read the directed chart, never the solar return it starts from.
  if (kind == ChartKind::Juctin) event.BeginProgression(0, ChartKind::Juctin);
  // The same chart already open (same kind, moment and place, of the same chart) is
  // brought forward, as an open chart file is: a second tab would show it twice.
  if (const int open = sameComesForward ? FindSameDerivedChart(event) : -1; open >= 0) {
    ActivateDocTab(open);
    return true;
  }
  const int index = ChartWindowTitle(std::move(w));
  m_list->SetCurrentIndex(index);
  chart->Recompute();
  AddDocTab(index, true);
  RegisterChartPage(index, chart, true);
  return true;
}

int TMyrel_Astro_2::FindSameDerivedChart(const TAstroEvent& event) const {
  const TEphem& c = event.Chart;
  if (!IsDerivedKind(c.Kind)) return -1;
  // The moment on the place's clock, within a tenth of a second: the same computation gives
  // the same moment (its universal time is refined once the window computes it again).
  constexpr double kSameMoment = 1e-6;
  const auto samePlace = [](const tcity& a, const tcity& b) {
    return a.CityName == b.CityName && a.CountryNumber == b.CountryNumber && std::fabs(a.Latitude - b.Latitude) < 1e-9 &&
           std::fabs(a.Longitude - b.Longitude) < 1e-9;
  };
  for (int i = 0; i < m_list->Count(); ++i) {
    const TAstroEvent* open = m_list->IsFormChart(i) ? m_list->GetChartEvent(i) : nullptr;
    if (!open || open == &event) continue;
    const TEphem& o = open->Chart;
    if (o.Kind != c.Kind || o.VariantType != c.VariantType || o.Names[D_nom] != c.Names[D_nom]) continue;
    if (std::fabs(o.Date.TrueJulDay - c.Date.TrueJulDay) > kSameMoment) continue;
    if (!samePlace(o.Date.Place, c.Date.Place)) continue;
    // The same further wheels (a return shown with progressions on wheels 3 and 4 is another
    // view than the return alone).
    const auto sameWheel = [](const TEphem* a, const TEphem* b) {
      if (!a || !b) return a == b;
      return a->Kind == b->Kind && std::fabs(a->Date.TrueJulDay - b->Date.TrueJulDay) <= 1e-6;
    };
    if (!sameWheel(open->Wheel3, event.Wheel3) || !sameWheel(open->Wheel4, event.Wheel4) ||
        !sameWheel(open->Wheel5, event.Wheel5))
      continue;
    // Derived from the same chart: the same birth.
    if (std::fabs(open->Second.Date.TrueJulDay - event.Second.Date.TrueJulDay) > kSameMoment ||
        !samePlace(open->Second.Date.Place, event.Second.Date.Place))
      continue;
    return i;
  }
  return -1;
}

bool TMyrel_Astro_2::OpenDerivedChart(TAstroEvent* computed) {
  TAstroEvent* c = computed ? computed : m_list->GetChartEvent(-1);
  if (!c) return false;
  const int ck = c->Chart.Kind;
  if (ck == 109 || (IsInKindSet(ck) && ck != 75 && ck != 77 && ck != 79 && ck != 80)) {
    ShowErrorBox(GetResTextKey(QStringLiteral("errthmcomp")));
    return false;
  }
  auto w = std::make_unique<T_chartWin_>(true, &c->Second);
  if (ck == 135) {
    const QString marker = GetResTextKey(QStringLiteral("trut_9"));
    if (!marker.isEmpty() && c->Chart.Label.contains(marker)) CopyEphem(&c->Chart, &c->Second);
  }
  if (Vars.BoolIsBeginner) Vars.Infos_En_Cours = 57;
  TAstroEvent& event = *w->Event;
  event.LoadEphems(&c->Chart, &c->Second, nullptr, c->Wheel5, c->Wheel3);
  event.StarComputation = c->StarComputation;
  ResetPageState(*w);
  event.Chart.Modified = false;
  T_chartWin_* chart = w.get();
  const int index = ChartWindowTitle(std::move(w));
  m_list->SetCurrentIndex(index);
  chart->Recompute();
  if (Vars.DominantesUsed != 0) event.Chart.Dominants = event.Second.Dominants;
  AddDocTab(index, true);
  RegisterChartPage(index, chart, true);
  return true;
}

void TMyrel_Astro_2::RefreshChartWindow(int index) {
  if (!m_list->IsValidIndex(index)) return;
  const int remembered = m_list->GetCurrentIndex();
  m_list->SetCurrentIndex(index);
  struct TBack {
    TThemesList& list;
    int index;
    ~TBack() { list.SetCurrentIndex(std::min(index, list.Count() - 1)); }
  } back{*m_list, remembered};
  if (Vars.BoolIsBeginner) Vars.Infos_En_Cours = 57;
  T_chartWin_* w = m_list->ChartWinAt(index);
  if (!w) return;
  ResetPageState(*w);
  w->ApplyOptsWheelMode();
  w->Recompute();
  PumpMessages20ms();
  // Only the window that stays current is shown: another one's page is rebuilt in its tab.
  RegisterChartPage(index, w, index == remembered);
}

int TMyrel_Astro_2::MainChartWindowCount() const { return m_list->CountChartWindows(); }
