#include "transits/gui/AnimateTransits.h"

#include "calculators/CalcHoraire.h"
#include "chartfiles/gui/Infos.h"
#include "drawing/DrawGraph.h"
#include "foundation/DatedPlace.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/KeptValue.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PagePolicy.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/StringUtils.h"
#include "foundation/TextCodec.h"
#include "foundation/Variables.h"
#include "platform/WindowMessages.h"
#include "transits/MonthCalendar.h"
#include "transits/TimelinePage.h"
#include "transits/gui/DlgOptionsTransits.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <cmath>

namespace {

// Numbers the files of the timelines of a run, so that a page never shows a cached picture.
int g_timelineCounter = -1;
int g_timelineListCounter = 0;
int g_timelineDetailCounter = 0;

constexpr double kMaxTimelineDays = 92;

QString ShortestNumber(double jd) { return QString::number(jd, 'g', 15); }

TTransitPeriodDate TimelinePeriodDate(double jd) {
  int32_t d, m, y;
  JulDayToDMYInt(jd, d, m, y);
  return {d, m, y, 0, 0};
}

}  // namespace

bool ReadTimelinePeriod(const QString& text, double& start, double& end) {
  const int at = text.indexOf(u'@');
  if (at < 0) return false;
  bool ok1 = false, ok2 = false;
  const double s = text.left(at).trimmed().toDouble(&ok1);
  const double e = text.mid(at + 1, 30).trimmed().toDouble(&ok2);
  auto valid = [](double jd) { return std::isfinite(jd) && jd > 1721425.5 && jd < 5373484.5; };  // years 1 .. 9999
  if (!ok1 || !ok2 || !valid(s) || !valid(e)) return false;
  start = s;
  end = e;
  return true;
}

int TrailingEventIndex(const QString& command) {
  static const QRegularExpression digits(QStringLiteral("(\\d+)$"));
  const QRegularExpressionMatch m = digits.match(command);
  if (!m.hasMatch()) return -1;
  bool ok = false;
  const int n = m.captured(1).right(9).toInt(&ok);
  return ok ? n : -1;
}

QString TFormAnimateTransits::DescriptionOf(const TAstroEvent& chart) {
  return chart.Chart.Names[D_nom] + u'|' + QString::number(chart.Chart.Date.Jjulien(), 'f', 6);
}

std::unique_ptr<TFormAnimateTransits> TFormAnimateTransits::Create(TAstroEvent& chart, const QString& caption) {
  std::unique_ptr<TFormAnimateTransits> w(new TFormAnimateTransits());
  w->RunScript = [](const QString& script) { RunScriptInMain(script); };
  w->OptionsEditor = [](TOptionsTransits& o) { return EditTransitOptions(o); };
  w->Event.LoadEphems(&chart.Chart, &chart.Chart, nullptr, nullptr, nullptr);
  w->Event.SetChartKind(chart.GetChartKind());
  w->Description = DescriptionOf(chart);
  w->City = chart.Chart.Date.Place;
  w->SavedPoints = ActivePointSet();
  // The window's name once: the menu's caption is that name already.
  const QString name = GetResText(QStringLiteral("_2258"));
  w->Title = caption.isEmpty() || caption.simplified() == name.simplified()
                 ? QStringLiteral("%1; %2").arg(chart.Chart.Names[D_nom], name)
                 : QStringLiteral("%1; %2 - %3").arg(chart.Chart.Names[D_nom], caption, name);
  w->Transits = TTransits::Create(nullptr, w->Event);
  if (!w->Transits) return nullptr;
  TOptionsTransits& o = *w->Transits->Options;
  const double now = JulDayAtMidnight2(CurrentJulDay());
  w->PeriodStartJD = JulDayOf(o.PeriodStart.Day, o.PeriodStart.Month, o.PeriodStart.Year);
  if (std::lround(w->PeriodStartJD) == 0) w->PeriodStartJD = now;
  w->PeriodEndJD = JulDayOf(o.PeriodEnd.Day, o.PeriodEnd.Month, o.PeriodEnd.Year);
  if (std::fabs(w->PeriodEndJD - w->PeriodStartJD) > 10000)
    w->PeriodEndJD = now + MonthLength(JulDayMonth(now), JulDayYear(now));
  w->ViewStartJD = w->PeriodStartJD;
  w->ViewEndJD = w->PeriodEndJD;

  QString page = ReadPageTemplate(LangResPath(QStringLiteral("baseTransits2.html")));
  ++g_timelineCounter;
  ReplaceAllIn(QStringLiteral("/*americanDate*/"),
               QStringLiteral("americanDate=") + BoolToText(Vars.FormatCalendar == 1) + u';', page);
  ReplaceAllIn(QStringLiteral("/*ampm*/"), QStringLiteral("ampm=") + BoolToText(Vars.FormatHour != 0) + u';', page);
  w->PageFile = w->TimelineFile(QStringLiteral("__tempfile___transAT_"), QStringLiteral(".htm"));
  if (page.isEmpty() || !WriteTextFile(w->PageFile, page)) {
    ShowErrorBox(FormatResText(QStringLiteral("errpagewrite"), w->PageFile));
    return nullptr;
  }
  return w;
}

TFormAnimateTransits::~TFormAnimateTransits() {
  if (Transits) {
    // The next timeline opens on the period this one showed last.
    Transits->Options->PeriodStart = TimelinePeriodDate(PeriodStartJD);
    Transits->Options->PeriodEnd = TimelinePeriodDate(PeriodEndJD);
    if (Transits->Options->Loaded()) Transits->Options->SaveCommonSettings();
  }
  Transits.reset();
  ActivePointSet() = SavedPoints;
}

QString TFormAnimateTransits::TimelineFile(const QString& stem, const QString& suffix) const {
  return LanguageFolder() + stem + QString::number(g_timelineCounter) + suffix;
}

void TFormAnimateTransits::Recompute() {
  if (PeriodEndJD - PeriodStartJD > kMaxTimelineDays) {
    ShowErrorBox(FormatResText(QStringLiteral("errtct"),
                               Language() == LangEnglish ? QStringLiteral("three") : QStringLiteral("trois")));
    PeriodEndJD = PeriodStartJD + kMaxTimelineDays;
    RunScript(QStringLiteral("americanDate=%1; initdateTrans(%2, %3);")
                  .arg(BoolToText(Vars.FormatCalendar == 1), ShortestNumber(PeriodStartJD), ShortestNumber(PeriodEndJD)));
  }
  if (PeriodEndJD < PeriodStartJD) std::swap(PeriodStartJD, PeriodEndJD);
  if (Transits->Options->DasaFilter) Transits->Options->UpdateForPeriods();
  ViewStartJD = PeriodStartJD;
  ViewEndJD = PeriodEndJD;
  LayoutPending = true;
  Compute();
}

void TFormAnimateTransits::Compute() {
  TTransits& t = *Transits;
  TOptionsTransits& o = *t.Options;
  t.Transits.Clear();
  t.OrbSpansOn = true;
  TKeptValue<bool> dailyDate(Vars.IsDailyDate);
  TKeptValue<bool> stars(Vars.CalcStarsRisingCulminating);
  Vars.IsDailyDate = true;
  Vars.CalcStarsRisingCulminating = false;
  const int keptTechnique = o.Technique;
  o.Technique = 0;
  t.FirstStep = t.ResetAge = true;

  StartUT = UtOfClockJulDay(Event.Second.Date, ViewStartJD);
  EndUT = UtOfClockJulDay(Event.Second.Date, ViewEndJD);
  o.PeriodStart = TimelinePeriodDate(ViewStartJD);
  o.PeriodEnd = TimelinePeriodDate(ViewEndJD);
  Event.Chart.Date.SetJjulien(ViewStartJD);
  t.WorkEphem.Date.SetJjulien(ViewStartJD);
  t.SetStartDate(0);
  StepJD = ViewStartJD;
  StepEndJD = ViewEndJD + 1;
  // Eclipses of the period: the search covers the start's year and the next one, so a
  // January eclipse after a December start is found.
  AddSkyEclipses(Event, t, JulDayYear(ViewStartJD), StartUT, UtOfClockJulDay(Event.Second.Date, StepEndJD));
  t.SetActivePoints();

  // The priming step records the positions of the day before; it lists nothing.
  Event.Chart.Date.SetJjulien(StepJD - 1);
  t.WorkEphem.Date.SetJjulien(StepJD - 1);
  t.ComputeStep();
  const double length = StepEndJD - StepJD;
  while (StepJD <= StepEndJD) {
    const double day = StepJD;
    Event.Chart.Date.SetJjulien(day);
    t.WorkEphem.Date.SetJjulien(day);
    try {
      t.ComputeStep();
    } catch (const std::exception&) {
      t.WorkEphem.Date.SetJjulien(day + 1);  // that day is lost, the search goes on
    }
    StepJD = std::max(t.WorkEphem.Date.Jjulien(), day + 1);
    if (length > 0)
      RunScript(QStringLiteral("setJauge(%1); ").arg(100 - int(std::lround(100 / length * std::max(0.0, StepEndJD - StepJD)))));
    QCoreApplication::processEvents();
  }
  o.Technique = keptTechnique;
  FinishComputation();
}

void TFormAnimateTransits::FinishComputation() {
  TTransits& t = *Transits;
  // Repeats: the same aspect found from both moving bodies, and the list's own repeats.
  std::vector<TTransinfos> events;
  for (int i = 0; i < t.Transits.Count(); ++i) events.push_back(t.Transits[i]);
  RemoveMirroredTimelineEvents(events);
  t.Transits.Clear();
  for (const TTransinfos& e : events) {
    // Only the days shown: the last step may find events past the period's last day.
    const double local = ClockJulDayOfUt(Event.Second.Date, e.ExactJD);
    if (local >= PeriodStartJD && local < PeriodEndJD + 1) t.Transits.AddTransit(e);
  }
  t.Transits.RemoveDuplicates();
  TTransitList::SetSortKey(0);
  t.Transits.Sort();
  Event.Second.Date.SetCity(City);
  RunScript(QStringLiteral("setJauge(0); "));
  RunScript(QStringLiteral("setInformations(%1);")
                .arg(JsStringLiteral(QStringLiteral("<p style=\"font-weight: bold\">%1</p><p>%2 %3</p>")
                                         .arg(HtmlEscape(GetResText(QStringLiteral("_2258"))))
                                         .arg(t.Transits.Count())
                                         .arg(HtmlEscape(GetResText(QStringLiteral("EvFd")).toLower())))));

  // Pictures and bars.
  const double days = std::round(std::fabs(PeriodEndJD - PeriodStartJD)) + 1;
  const double scale = std::max(1, ReferenceScreenWidth()) / 800.0;
  if (DayWidthPx <= 0) DayWidthPx = std::max(8.0, std::round((ReferenceScreenWidth() - 30 - 16) / days));
  const TTimelineRulerImages images = DrawTimelineRulers(PeriodStartJD, PeriodEndJD, DayWidthPx, scale);
  RulerTopFile = TimelineFile(QStringLiteral("__tempfile__HearderGrTrTop"), QStringLiteral(".png"));
  RulerBottomFile = TimelineFile(QStringLiteral("__tempfile__HearderGrTrBottom"), QStringLiteral(".png"));
  LayoutFile = TimelineFile(QStringLiteral("__tempfile__GrTr"), QStringLiteral(".json"));
  images.grid.save(LanguageFolder() + QStringLiteral("transGrille.png"), "PNG");
  images.top.save(RulerTopFile, "PNG");
  images.bottom.save(RulerBottomFile, "PNG");
  RulerWidth = images.bottom.width();
  RulerHeight = images.bottom.height();
  TTimelineFrame frame;
  frame.viewStartJD = ViewStartJD;
  frame.periodEndJD = PeriodEndJD + 1;
  frame.dayWidthPx = images.dayWidthPx;
  frame.timelineWidth = RulerWidth;
  frame.markWidth = int(std::lround(12 * scale));
  frame.barTop = int(std::lround(5 * scale));
  frame.barBottom = int(std::lround(15 * scale));
  Bars = TimelineBars(t.Transits, PeriodStartJD, PeriodEndJD, frame);
  LayoutPending = true;
  SelectedEvent = 0;
  ShowEventDetail(0);
  MaxBottom = 0;
  WriteLayout();
}

void TFormAnimateTransits::WriteLayout() {
  if (!LayoutPending) return;
  SeparateBarsForLayout(Bars, MaxBottom);
  WriteTextFile(LayoutFile, QString::fromUtf8(TimelineLayoutJson(Event, Transits->Transits, Bars)));
  auto name = [](const QString& path) { return JsStringLiteral(path.mid(path.lastIndexOf(u'/') + 1)); };
  RunScript(QStringLiteral("doHints(%1, %2, %3, %4, %5, %6);")
                .arg(name(LayoutFile), name(RulerTopFile), name(RulerBottomFile))
                .arg(MaxBottom)
                .arg(RulerWidth)
                .arg(RulerHeight));
  ShowEventList();
  LayoutPending = false;
}

void TFormAnimateTransits::ShowEventList() {
  if (Transits->Transits.Count() == 0) return;
  g_timelineListCounter = NextTimelineListCounter(g_timelineListCounter);
  ListFile = LanguageFolder() + QStringLiteral("__TempFile___ListTrans%1%2.html").arg(g_timelineCounter).arg(g_timelineListCounter);
  const QString html = TimelineEventListHtml(Event, Transits->Transits, ViewStartJD, ViewEndJD, StepEndJD - 1);
  if (!WriteTextFile(ListFile, html)) return;
  RunScript(QStringLiteral("setFrame(\"R\", %1);").arg(JsStringLiteral(ListFile.mid(ListFile.lastIndexOf(u'/') + 1))));
}

void TFormAnimateTransits::ShowEventDetail(int index) {
  if (index < 0 || index >= Transits->Transits.Count()) return;
  const QString html = TimelineEventDetailHtml(Event, Transits->Transits, index, ViewStartJD, StepEndJD - 1);
  DetailFile = LanguageFolder() + QStringLiteral("__TempFile___trans%1%2.htm").arg(g_timelineCounter).arg(g_timelineDetailCounter++);
  WriteTextFile(DetailFile, QStringLiteral("<html><head><meta charset=\"utf-8\"><link rel=\"stylesheet\" "
                                           "href=\"css/StyleZUL.css\"></head><body>") +
                                html + QStringLiteral("</body></html>"));
  RunScript(QStringLiteral("setFrame(\"L\", %1);").arg(JsStringLiteral(html)));
}

bool TFormAnimateTransits::ReadPeriod(const QString& command, const QString& keyword) {
  const int at = command.indexOf(keyword);
  double s = 0, e = 0;
  if (!ReadTimelinePeriod(command.mid(at + keyword.size() + 1), s, e)) {
    // Unreadable dates keep the period shown, and say so.
    ShowErrorBox(GetResText(QStringLiteral("errtctdate")));
    return false;
  }
  PeriodStartJD = s;
  PeriodEndJD = e;
  ViewStartJD = s;
  ViewEndJD = e;
  Transits->Options->PeriodStart = TimelinePeriodDate(s);
  Transits->Options->PeriodEnd = TimelinePeriodDate(e);
  return true;
}

bool TFormAnimateTransits::HandleCommand(const QString& url) {
  const QString command = url.mid(url.lastIndexOf(u'/') + 1).toLower();
  if (command.contains(QLatin1String("trans_date_send"))) {
    if (ReadPeriod(command, QStringLiteral("trans_date_send"))) {
      ++g_timelineCounter;
      PostToMain(WM_TRANSITDATECHANGED, 0, 0);
    }
    return true;
  }
  if (command.contains(QLatin1String("call_help"))) {
    if (ShowHelpTopic) ShowHelpTopic(HelpContext);
    return true;
  }
  if (command.contains(QLatin1String("btnsuiv"))) return NextEvent(), true;
  if (command.contains(QLatin1String("btnprec"))) return PreviousEvent(), true;
  if (command.contains(QLatin1String("btnprint"))) return PrintDetail(), true;
  if (command.contains(QLatin1String("btninfos"))) return ShowChartProperties(), true;
  if (command.contains(QLatin1String("btnoptions"))) {
    if (ReadPeriod(command, QStringLiteral("btnoptions"))) EditOptions(true);
    return true;
  }
  if (command.contains(QLatin1String("openint"))) {
    const int at = command.indexOf(QLatin1String("openint"));
    bool ok = false;
    const int n = command.mid(at + 8, 5).trimmed().toInt(&ok);
    if (ok && n >= 0 && n < Events().Count()) {
      SelectedEvent = n;
      ShowEventDetail(n);
    }
    return true;
  }
  if (command == QLatin1String("close")) {
    PostToMain(WM_CLOSEDOCREFRESH, QVariant::fromValue(WindowId), 0);
    return true;
  }
  const int n = TrailingEventIndex(command);
  if (command.contains(QLatin1String("open-i")) && n >= 0) {
    ChartEvent = n;
    ShowEventDetail(n);
    return true;
  }
  if (command.contains(QLatin1String("open-chart")) && n >= 0) {
    ChartEvent = n;
    OpenChartOfEvent();
    return true;
  }
  return false;
}

void TFormAnimateTransits::EditOptions(bool ask) {
  if (!OptionsEditor || !OptionsEditor(*Transits->Options)) return;
  Transits->Options->LoadTransitConfig();
  Transits->Options->UpdateForPeriods();
  if (ask && AskYesNo(GetResText(QStringLiteral("warntr34")) + u'\n' +
                      GetResText(QStringLiteral("warntr35"))) == mrYes)
    Recompute();
}

void TFormAnimateTransits::PreviousEvent() {
  if (SelectedEvent <= 0) return;
  ShowEventDetail(--SelectedEvent);
}

void TFormAnimateTransits::NextEvent() {
  if (SelectedEvent >= Events().Count() - 1) return;
  ShowEventDetail(++SelectedEvent);
}

void TFormAnimateTransits::ShowChartProperties() {
  TInfos dialog;
  dialog.BuildPropertiesHtml(Event.Second);
  dialog.exec();
}

void TFormAnimateTransits::PrintDetail() {
  if (!DetailFile.isEmpty()) PostToMain(WM_PRINTHTMLFILE, 1, DetailFile);
}

void TFormAnimateTransits::OpenChartOfEvent() {
  if (ChartEvent < 0 || ChartEvent >= Events().Count()) return;
  const TTransinfos e = Events()[ChartEvent];
  if (e.ExactJD == 0) return;
  PostToMain(WM_OPENCHARTFORDATE, QVariant::fromValue(Transits->ChartOfEvent(e, 180)), QVariant::fromValue(WindowId));
}
