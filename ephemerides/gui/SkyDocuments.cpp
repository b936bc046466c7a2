// The sky documents of the chart shown: its fixed stars (in contact, or the whole
// catalogue), the risings and settings of its day, the eclipses of a year, its
// progressed lunation cycle and the trutine of Hermes, each a document window in a tab
// of its own; and the charts these documents open.
#include "mainwindow/MainWindow.h"

#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "chart/ChartStars.h"
#include "ephemerides/gui/BrowseFixedStars.h"
#include "ephemerides/gui/Eclipses.h"
#include "ephemerides/gui/Levers.h"
#include "ephemerides/gui/PhaseLunaison.h"
#include "ephemerides/gui/TrutineWindow.h"
#include "foundation/DatedPlace.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "mainwindow/ChartWin.h"
#include "mainwindow/ThemesList.h"
#include "tools/gui/ReturnDialogs.h"

#include <QDate>

namespace {

// The menu caption as a window title.
QString TitleOfCaption(const QString& caption) {
  QString title = caption;
  title.remove(QLatin1Char('&'));
  return title;
}

// The year of the event lists: offered as last chosen (this year the first time), kept
// once chosen.
bool AskEventsYear(int32_t& year) {
  year = Vars.EventsYear > 0 ? Vars.EventsYear : QDate::currentDate().year();
  if (!InputYear(year)) return false;
  Vars.EventsYear = int16_t(year);
  return true;
}

}  // namespace

bool TMyrel_Astro_2::ShowSkyDocument(std::unique_ptr<TDocumentWindow> doc, const QString& title, int slot,
                                     const QString& kind, TAstroEvent& chart) {
  if (!doc) return false;
  TDocumentWindow* w = doc.get();
  const QString description = ChartDescription(&chart.Chart);
  QString chartData;
  chart.ChartDataHtml(chart.Chart, false, true, chartData);
  const int index =
      m_list->AddWindowInSlot(title, TWindowObjectSlot(slot), kind, w->RegisteredPage(), std::move(doc));
  if (!ShowDocumentWindow(index, *w, description)) return false;
  m_list->Record(index).ChartData = chartData;
  return true;
}

bool TMyrel_Astro_2::OpenFixedStars(const QString& caption, bool allStars) {
  if (!CheckDocumentOpening(false, false)) return false;
  TAstroEvent* chart = m_list->GetChartEvent(-1);
  if (!ShowsFixedStars(*chart)) {
    ShowErrorBox(GetResText(QStringLiteral("CantCalutateStars")));
    return false;
  }
  const QString kind = allStars ? QStringLiteral("FullStarList") : QStringLiteral("StarsList");
  if (ReuseChartWindow(kind)) return true;
  const QString title = TitleOfCaption(caption);
  return ShowSkyDocument(TBrowseFixedStars::Create(*chart, allStars, allStars, title), title, SlotBrowseFixedStars,
                         kind, *chart);
}

bool TMyrel_Astro_2::OpenLevers(const QString& caption, bool stars) {
  if (!CheckDocumentOpening(false, false)) return false;
  TAstroEvent* chart = m_list->GetChartEvent(-1);
  if (stars && !ShowsFixedStars(*chart)) {
    ShowErrorBox(GetResText(QStringLiteral("CantCalutateStars")));
    return false;
  }
  const QString kind = stars ? QStringLiteral("RiseStars") : QStringLiteral("RisePlanes");
  if (ReuseChartWindow(kind)) return true;
  const QString title = TitleOfCaption(caption);
  return ShowSkyDocument(stars ? TLevers::CreateStars(*chart, title) : TLevers::CreatePlanets(*chart, title), title,
                         SlotLevers, kind, *chart);
}

bool TMyrel_Astro_2::OpenEclipses(const QString& caption) {
  if (!CheckDocumentOpening(false, false)) return false;
  int32_t year = 0;
  if (!AskEventsYear(year)) return false;
  return OpenEclipsesOfYear(caption, year);
}

bool TMyrel_Astro_2::OpenEclipsesOfYear(const QString& caption, int year) {
  if (!CheckDocumentOpening(false, false)) return false;
  TAstroEvent* chart = m_list->GetChartEvent(-1);
  if (ReuseChartWindow(QStringLiteral("Eclipses"), TitleOfCaption(caption) + u' ' + QString::number(year))) return true;
  std::unique_ptr<TEclipses> doc = TEclipses::Create(year, *chart, TitleOfCaption(caption));
  const QString title = doc ? doc->WindowTitle : QString();
  return ShowSkyDocument(std::move(doc), title, SlotEclipses, QStringLiteral("Eclipses"), *chart);
}

bool TMyrel_Astro_2::OpenLunationCycle(const QString& caption) {
  if (!CheckDocumentOpening(false, false)) return false;
  int32_t year = 0;
  if (!AskEventsYear(year)) return false;
  return OpenLunationCycleOfYear(caption, year);
}

bool TMyrel_Astro_2::OpenLunationCycleOfYear(const QString& caption, int year) {
  if (!CheckDocumentOpening(false, false)) return false;
  TAstroEvent* chart = m_list->GetChartEvent(-1);
  std::unique_ptr<TDlgPhaseLunaison> doc = TDlgPhaseLunaison::Create(year, *chart, TitleOfCaption(caption));
  const QString title = doc ? doc->WindowTitle : QString();
  return ShowSkyDocument(std::move(doc), title, SlotPhaseLunaison, QStringLiteral("PhaseLunaison"), *chart);
}

bool TMyrel_Astro_2::OpenTrutine(const QString& caption) {
  if (!CheckDocumentOpening(false, false)) return false;
  TAstroEvent* chart = m_list->GetChartEvent(-1);
  if (ReuseChartWindow(QStringLiteral("Trutine"))) return true;
  std::unique_ptr<TTrutine> doc = TTrutine::Create(*chart, TitleOfCaption(caption));
  const QString title = doc ? doc->WindowTitle : QString();
  if (!ShowSkyDocument(std::move(doc), title, SlotTrutine, QStringLiteral("Trutine"), *chart)) return false;
  RunPageScript(QStringLiteral("selectCb(0);"));
  return true;
}
int TMyrel_Astro_2::OpenLunationChart(const TEphem& chart, const TEphem& natal) {
  auto w = std::make_unique<T_chartWin_>(true, &chart);
  TAstroEvent& event = *w->Event;
  event.LoadEphems(&chart, &natal, nullptr, nullptr, nullptr);
  // The positions of the progressed moment, under the date of life it stands for.
  const double moment = chart.ProgressedJulDay, life = chart.DerivedJulDay;
  TTrueDate& date = event.Chart.Date;
  const double zone = ZoneOffsetAt(date, moment);
  date.SetJjulien(moment);
  date.SetTrueJulDay(moment - zone);
  try {
    event.Compute();
  } catch (...) {
  }
  event.Chart.Kind = 153;
  event.Chart.ProgressedJulDay = moment;
  date.SetJjulien(moment);
  date.SetTrueJulDay(life - ZoneOffsetAt(date, life));
  event.Chart.Modified = true;
  return OpenChartTabByMessage(std::move(w));
}

int TMyrel_Astro_2::OpenTrutineResult(const TEphem& chart, bool withBirthChart) {
  // Only the trutine window in front opens its results.
  const int current = m_list->GetCurrentIndex();
  if (!m_list->IsValidIndex(current) || m_list->Record(current).KindName != QLatin1String("Trutine")) return -1;
  TWindowObject* trutine = m_list->Record(current).Object;
  TAstroEvent* birth = trutine ? trutine->Chart() : nullptr;
  auto w = std::make_unique<T_chartWin_>(true, &chart);
  TAstroEvent& event = *w->Event;
  event.LoadEphems(&chart, withBirthChart && birth ? &birth->Chart : nullptr, nullptr, nullptr, nullptr);
  try {
    event.Compute();
  } catch (...) {
  }
  event.Chart.Modified = true;
  return OpenChartTabByMessage(std::move(w));
}
