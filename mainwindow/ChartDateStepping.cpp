// Moving a chart through time from its page: the step arrows, a julian day typed or
// picked in the page, another year of a return, and the transit animation that the
// main window's transit timer drives one step per tick.
#include "mainwindow/ChartDateStepping.h"

#include "mainwindow/MainWindow.h"
#include "chart/ChartKinds.h"

#include "calculators/AstroCalculs.h"
#include "chart/AstroEvent.h"
#include "foundation/DatedPlace.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/MMTimer.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/Variables.h"
#include "mainwindow/ChartWin.h"
#include "mainwindow/ThemesList.h"
#include "platform/WindowMessages.h"
#include "transits/TransitStepSettings.h"
#include "transits/gui/OptsAutoTransitsDlg.h"
#include "transits/gui/TransitsWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <cmath>

std::optional<double> ReadPageNumber(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return std::nullopt;
  bool ok = false;
  // QString::toDouble reads the C locale and takes no group separator: "12,5" fails.
  const double v = t.toDouble(&ok);
  if (!ok || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<int> ReadPageWholeNumber(const QString& text) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  if (!ok) return std::nullopt;
  return v;
}

std::optional<int> ReadPageYear(const QString& text) {
  const std::optional<int> year = ReadPageWholeNumber(text);
  if (!year || *year < kFirstChartYear || *year > kLastChartYear) return std::nullopt;
  return year;
}

QString PageNumberText(double value) { return QString::number(value, 'f', 6); }

QString TextAfterKeyword(const QString& command, const QString& keyword, int length) {
  const int at = int(command.indexOf(keyword, 0, Qt::CaseInsensitive));
  if (at < 0) return QString();
  int from = at + int(keyword.size());
  // One separator ("}", "=", ":") may stand between the keyword and its value.
  if (from < command.size()) {
    const QChar c = command.at(from);
    if (!c.isDigit() && c != u'-' && c != u'+' && c != u'.' && !c.isSpace()) ++from;
  }
  return command.mid(from, length).trimmed();
}

namespace {

// The kinds whose shown chart is a moment of transits, moved in place by the animation.
bool IsTransitMomentKind(int kind) {
  using namespace ChartKind;
  return In(kind, {Transits, TransitsInNatalHouses, Horary, DailySolarChart, DailyLunarChart, TransitsOfTheDay});
}

// The directed and progressed kinds the animation moves through their own dating.
bool IsDatedByAnimation(int kind) {
  using namespace ChartKind;
  return IsDirectedFromStartKind(kind) || IsDayForAYearKind(kind) || kind == FaganReturn;
}

}  // namespace

bool IsAnimatedChartKind(int kind) { return IsTransitMomentKind(kind) || IsDatedByAnimation(kind); }

void ShowNotANumber(const QString& text) {
  ShowErrorBox(FormatResText(QStringLiteral("pagenotnumber"), text));
}

// ---- The transit animation ----

void TMyrel_Astro_2::StartTransitAnimation() {
  // A transit list runs its own search, on its own timer: the chart tabs stay where they are.
  if (TTransitsWindows* list = CurrentTransitList()) {
    list->StartSearch();
    return;
  }
  if (T_chartWin_* w = m_list->ChartWinAt(-1)) {
    RunPageScript(QStringLiteral("strPauseT=%1;").arg(JsStringLiteral(GetResText(QStringLiteral("strpause")))));
    if (w->TransitsActive) {
      ShowErrorBox(GetResText(QStringLiteral("transrun")));
      return;
    }
    w->SaveTransitState();
    LoadCurrentTransitStepSettings();
    const int current = m_list->GetCurrentIndex(), wheel = m_list->GetActiveWheel(-1);
    TransitImageFile =
        LangResPath(QStringLiteral("__tempfile__Transits__") + m_list->WheelStateKey(current, wheel) + QStringLiteral(".png"));
    // The page shows the transit picture from the first moment on, not after the first tick.
    UpdateTransitPageScript(current, 1, wheel);
  } else {
    LoadCurrentTransitStepSettings();
  }
  m_timerTransits->SetInterval(Vars.RecTransChart.delay > 0 ? Vars.RecTransChart.delay : 1000);
  m_timerTransits->SetEnabled(true);
  Vars.RecTransChart.active = true;
  m_transitAnimation = true;
}

namespace {
std::function<void()>& TickHook() {
  static std::function<void()> hook;
  return hook;
}
}  // namespace

void SetTransitTickHook(std::function<void()> hook) { TickHook() = std::move(hook); }

void TMyrel_Astro_2::StopTransitAnimation(int index) {
  if (m_tickUnderWay) {
    // The tick under way would move the chart after it was put back: no further tick, and
    // the chart put back when this one has ended.
    Vars.RecTransChart.active = false;
    m_transitAnimation = false;
    m_timerTransits->SetEnabled(false);
    m_timerTransits->SetInterval(0);
    m_stopAfterTick = true;
    m_stopAfterTickIndex = index;
    return;
  }
  if (m_list->Count() == 0) {
    Vars.RecTransChart.active = false;
    m_transitAnimation = false;
    return;
  }
  const int n = index < 0 ? m_list->GetCurrentIndex() : index;
  Vars.RecTransChart.active = false;
  m_transitAnimation = false;
  m_timerTransits->SetEnabled(false);
  m_timerTransits->SetInterval(0);
  try {
    if (TTransitsWindows* list = TransitListAt(n)) {
      list->FinishSearch();
      return;
    }
    T_chartWin_* w = m_list->ChartWinAt(n);
    if (!w || !w->TransitsActive) return;
    // The pictures of the animation's moments are of no further use.
    for (const QString& file : std::as_const(w->TransitPages)) QFile::remove(file);
    w->TransitPages.clear();
    const int saved = m_list->GetCurrentIndex();
    m_list->SetCurrentIndex(n);
    w->RestoreTransitState();
    RefreshChartWindow(n);
    m_list->SetCurrentIndex(saved);
  } catch (...) {
  }
}

void TMyrel_Astro_2::ShowTransitStepOptions(bool timerWasRunning) {
  m_timerTransits->SetEnabled(false);
  m_timerTransits->SetInterval(0);
  // The new delay in every case, also when the dialog fails; the animation goes on as it was.
  struct TGiveBack {
    TMyrel_Astro_2& w;
    bool running;
    ~TGiveBack() {
      w.m_timerTransits->SetInterval(Vars.RecTransChart.delay > 0 ? Vars.RecTransChart.delay : 1000);
      if (running && w.m_transitAnimation) w.m_timerTransits->SetEnabled(true);
    }
  } giveBack{*this, timerWasRunning};
  TDlgOptsAutoTransits dialog(this);
  dialog.exec();
}

TTransitsWindows* TMyrel_Astro_2::TransitListAt(int index) {
  if (!m_list->IsValidIndex(index)) return nullptr;
  TRecTheme& rec = m_list->Record(index);
  if (rec.KindName != QLatin1String("Aspectarian")) return nullptr;
  return dynamic_cast<TTransitsWindows*>(rec.Object);
}

TTransitsWindows* TMyrel_Astro_2::CurrentTransitList() { return TransitListAt(m_list->GetCurrentIndex()); }

void TMyrel_Astro_2::TimerTransitsTimer() {
  if (!m_transitAnimation) {
    m_timerTransits->SetEnabled(false);
    return;
  }
  T_chartWin_* w = m_list->ChartWinAt(-1);
  if (w && m_dateBusy.contains(w)) return;
  StepTransitAnimation();
}

void TMyrel_Astro_2::StepTransitAnimation() {
  T_chartWin_* w = m_list->ChartWinAt(-1);
  TEphem* shown = m_list->CurrentChartEphem();
  // A document window is current: the tick has nothing to move.
  if (!w || !shown) return;
  m_tickUnderWay = true;
  struct TTickEnd {
    TMyrel_Astro_2& window;
    ~TTickEnd() {
      window.m_tickUnderWay = false;
      if (!window.m_stopAfterTick) return;
      window.m_stopAfterTick = false;
      window.StopTransitAnimation(window.m_stopAfterTickIndex);
    }
  } tickEnd{*this};
  const double jd = shown->Date.TrueJulDay + TransitStepDays(Vars.RecTransChart);
  if (TickHook()) TickHook()();
  // Stopped during the hook: the tick moves nothing.
  if (m_stopAfterTick) return;
  WriteChartPageData(true, jd);
  QString title = w->ChartTitle();
  title = HtmlToAccents(title);
  setWindowTitle(StripHtmlTags(title));
}

void TMyrel_Astro_2::WriteChartPageData(bool exact, double jd) {
  T_chartWin_* w = m_list->ChartWinAt(-1);
  if (!w || m_dateBusy.contains(w)) return;
  m_dateBusy.insert(w);
  struct Release {
    QSet<T_chartWin_*>& busy;
    T_chartWin_* w;
    ~Release() { busy.remove(w); }
  } release{m_dateBusy, w};
  TAstroEvent& event = *w->Event;
  const int division = event.Chart.VariantType;
  TEphem* shown = m_list->CurrentChartEphem();
  const int kind = shown ? shown->Kind : 0;
  const int current = m_list->GetCurrentIndex();
  const int wheel = m_list->GetActiveWheel(-1);
  try {
    if (IsTransitMomentKind(kind)) {
      if (shown != &event.Chart) CopyEphem(shown, &event.Chart);
      m_list->SetActiveWheel(0);
      TEphem& c = event.Chart;
      if (exact) {
        c.Date.TrueJulDay = jd;
      } else {
        c.Date.TrueJulDay = jd + HourOfJulDay(c.DerivedJulDay) / 24.0 + 0.000001;
        c.DerivedJulDay = c.Date.TrueJulDay;
      }
      c.Date.SetJjulien(GetLocalJulDay(c.Date));
      StepDerivedChart(event, 0);
      if (m_transitAnimation) {
        m_timerTransits->SetInterval(Vars.RecTransChart.delay > 0 ? Vars.RecTransChart.delay : 1000);
        m_timerTransits->SetEnabled(true);
      }
      if (!Vars.ResetDCChart) c.VariantType = division;
      TransitImageFile = LangResPath(QStringLiteral("__tempfile__Transits__") + m_list->WheelStateKey(current, wheel) +
                                     QStringLiteral(".png"));
      TEphem* back = wheel == 1 ? &event.Second : wheel == 2 ? event.Wheel3 : wheel == 3 ? event.Wheel4 : nullptr;
      if (back) CopyEphem(&event.Chart, back);
      m_list->SetActiveWheel(wheel);
      RetitleChartWindow(current);
      if (w->TransitsActive)
        UpdateTransitPageScript(current, 1, wheel);
      else
        RefreshChartWindow(current);
    } else if (IsDatedByAnimation(kind)) {
      m_list->ApplyJulianDate(kind, jd);
      RetitleChartWindow(current);
      RefreshChartWindow(current);
    }
    // Any other kind keeps its date.
  } catch (...) {
    m_timerTransits->SetEnabled(false);
    m_timerTransits->SetInterval(0);
  }
  if (!Vars.ResetDCChart) event.Chart.VariantType = division;
}

// ---- What follows a chart's moment ----

void TMyrel_Astro_2::FollowChartMoment() {
  const int current = m_list->GetCurrentIndex();
  T_chartWin_* w = m_list->ChartWinAt(current);
  if (!w) return;
  // The date box of the page, the caption and the tab row, and the information panel
  // (built again for the new moment) all show the moment the wheel shows.
  SendDateParamsScript(-1, -1);
  RetitleChartWindow(current);
  if (w->TransitsActive) return;
  TRecTheme& rec = m_list->Record(current);
  rec.Wheels[size_t(std::clamp(rec.ActiveWheel, 0, 3))].Files[0].clear();
  PutInfoPanelHtml();
}

// ---- Dates typed or picked in the page ----

bool TMyrel_Astro_2::SetChartJulDayFromPage(const QString& url) {
  T_chartWin_* w = m_list->ChartWinAt(-1);
  if (!w) return false;
  const QString text = TextAfterKeyword(url, QStringLiteral("rl_juldate"), 30);
  const std::optional<double> jd = ReadPageNumber(text);
  if (!jd) {
    ShowNotANumber(text);
    return false;
  }
  TAstroEvent& event = *w->Event;
  ActivateSelectedWheel(event);
  event.Chart.Date.SetJjulien(*jd);
  event.Chart.Date.TrueJulDay = *jd;
  event.Chart.EventsYear = int16_t(RevJulYear(*jd));
  w->StepDate(0, true);
  FollowChartMoment();
  return true;
}

bool TMyrel_Astro_2::SetProgressionYearFromPage(const QString& url) {
  T_chartWin_* w = m_list->ChartWinAt(-1);
  if (!w) return false;
  const QString text = TextAfterKeyword(url, QStringLiteral("panelpg=}"), 20);
  // n + 1 is the year shown: it must be a year too.
  std::optional<int> n = ReadPageYear(text);
  if (n && *n + 1 > kLastChartYear) n.reset();
  if (!n) {
    ShowNotANumber(text);
    return false;
  }
  TAstroEvent& event = *w->Event;
  ActivateSelectedWheel(event);
  TEphem& c = event.Chart;
  int year = *n + 1;
  if (c.Kind == ChartKind::SunIngress) {
    // The step back below goes one ingress back: the counter and the natal date are put
    // one step ahead first, so the chart stays on the sign it showed, in year n.
    year = *n;
    event.Work.SunIngressSign += 1;
    event.Second.Date.SetJjulien(event.Second.Date.Jjulien() + 35.0);
  }
  c.EventsYear = int16_t(year);
  event.Second.EventsYear = int16_t(year);
  w->StepDate(-1, true);
  m_list->SetWheelYear(m_list->GetActiveWheel(-1), c.EventsYear);
  FollowChartMoment();
  return true;
}

bool TMyrel_Astro_2::HandleDateMessage(const TMessage& message) {
  switch (message.id) {
    case WM_STEPFORWARD:
    case WM_STEPBACKWARD: {
      StopTransitAnimation(-1);
      T_chartWin_* w = m_list->ChartWinAt(-1);
      if (!w) return true;
      ActivateSelectedWheel(*w->Event);
      w->StepDate(message.id == WM_STEPFORWARD ? 1 : -1, true);
      RunPageScript(QStringLiteral("selectActiveChart(%1);").arg(m_list->GetActiveWheel(-1)));
      SendInitDateScript(-1, -1);
      FollowChartMoment();
      return true;
    }
    case WM_SETCHARTJULDATE: {
      T_chartWin_* w = m_list->ChartWinAt(-1);
      if (!w) return true;
      const QString text = TextAfterKeyword(message.l.toString(), QStringLiteral("juldate"), 20);
      const std::optional<double> jd = ReadPageNumber(text);
      if (!jd) {
        ShowNotANumber(text);
        return true;
      }
      QPointer<QWidget> focused = QApplication::focusWidget();
      TAstroEvent& event = *w->Event;
      // The third and fourth wheels are computed again for the new date.
      event.Work.WheelDay3 = -12000.0;
      event.Work.WheelDay4 = -12442.0;
      ActivateSelectedWheel(event);
      m_list->ApplyJulianDate(event.Chart.Kind, *jd);
      RestoreSelectedWheel(event);
      RetitleChartWindow(-1);
      RefreshChartWindow(m_list->GetCurrentIndex());
      if (focused) focused->setFocus();
      return true;
    }
    case WM_SETTRANSITDATE: {
      T_chartWin_* w = m_list->ChartWinAt(-1);
      if (!w) return true;
      const QString lowered = message.l.toString();
      const int at = message.w.toInt();
      QString text = lowered.mid(at).section(u'/', -1).section(u'\\', -1);
      text.remove(QLatin1String("juldate"));
      text.remove(u'\\');
      // The separator that followed the keyword.
      if (!text.isEmpty() && !text.at(0).isDigit() && text.at(0) != u'-' && text.at(0) != u'.') text.remove(0, 1);
      if (at == 0 && text.size() > 1 && text.at(0) == u'e' && text.at(1).isDigit()) text.remove(0, 1);
      text = text.left(100);
      const QStringList parts = text.split(u'}');
      const std::optional<double> jd = ReadPageNumber(parts.value(0));
      std::optional<int> year = parts.size() > 1 ? ReadPageYear(parts.at(1)) : std::optional<int>(JulDayYear(jd.value_or(0)));
      if (!jd || !year) {
        ShowNotANumber(text);
        return true;
      }
      if (*year == 1 || *year == -1) year = JulDayYear(*jd);
      TAstroEvent& event = *w->Event;
      const int kind = event.Chart.Kind;
      if (IsDirectedFromStartKind(kind)) {
        event.Chart.Date.SetJjulien(JulDayAtMidnight(*jd));
        event.Chart.EventsYear = int16_t(*year);
        WriteChartPageData(false, *jd);
      } else {
        ActivateSelectedWheel(event);
        event.Chart.Date.SetJjulien(*jd);
        event.Chart.Date.TrueJulDay = *jd;
        event.Chart.EventsYear = int16_t(*year);
        w->StepDate(0, true);
        FollowChartMoment();
      }
      return true;
    }
    case WM_SHOWRSPANEL: {
      T_chartWin_* w = m_list->ChartWinAt(-1);
      if (!w) return true;
      const QString text = TextAfterKeyword(message.l.toString(), QStringLiteral("panelrs"), 10);
      const std::optional<int> n = ReadPageYear(text);
      if (!n) {
        ShowNotANumber(text);
        return true;
      }
      m_list->SetWheelYear(m_list->GetActiveWheel(-1), *n);
      TAstroEvent& event = *w->Event;
      ActivateSelectedWheel(event);
      TEphem& c = event.Chart;
      if (c.EventsYear != *n) c.EventsYear = int16_t(*n);
      if (IsDayForAYearKind(c.Kind)) {
        c.Date.SetJjulien(JulDayInYear(*n, c.Date.Jjulien()));
        c.Date.TrueJulDay = c.Date.Jjulien();
      }
      RecomputeDerivedChart(event);
      RestoreSelectedWheel(event);
      ResetPageState(*w);
      RetitleChartWindow(-1);
      RefreshChartWindow(m_list->GetCurrentIndex());
      return true;
    }
    default:
      return false;
  }
}
