#include "transits/MonthCalendar.h"

#include "calculators/AstroCalculs.h"
#include "calculators/CalcHoraire.h"
#include "calculators/CalcPhaseLune.h"
#include "calculators/PassageSearches.h"
#include "calculators/SkyEvents.h"
#include "chart/ChartKindNames.h"
#include "chart/IndianPeriods.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/AppSettings.h"
#include "foundation/DatedPlace.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/IniFile.h"
#include "foundation/JulianDate.h"
#include "foundation/KeptValue.h"
#include "foundation/Language.h"
#include "foundation/PagePolicy.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/Variables.h"
#include "texts/HtmlFragments.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace {

TCalendarHost* g_host = nullptr;

// The names Transits.Ini held before the calendar's configuration was put in force.
TCalendarFileNames& KeptFiles() {
  static TCalendarFileNames kept;
  return kept;
}

const QString kFiles = QStringLiteral("Files");

QString CalendarConfigDefault() { return ShippedTransitFileName(TShippedTransit::MonthCalendarSelection); }

void PumpMessages() { QCoreApplication::processEvents(); }

}  // namespace

static TTransitOptionsEditor& Editor() {
  static TTransitOptionsEditor editor;
  return editor;
}

void InstallCalendarHost(TCalendarHost* host) { g_host = host; }
void InstallTransitOptionsEditor(TTransitOptionsEditor editor) { Editor() = std::move(editor); }
const TTransitOptionsEditor& TransitOptionsEditor() { return Editor(); }
TCalendarHost* CalendarHost() { return g_host; }

int LunationCode(int n) {
  static constexpr int kCodes[4] = {0, 2, 1, 3};
  return n >= 0 && n <= 7 ? kCodes[n % 4] : 0;
}

bool SamePointPair(int a, int b, int c, int d) { return (a == c && b == d) || (a == d && b == c); }

// ------------------------------------------------------------------ Transits.Ini

bool TWinCalendar::CalendarFilesInForce() { return KeptFiles().inForce; }

void TWinCalendar::UseCalendarTransitFiles() {
  TCalendarFileNames& k = KeptFiles();
  if (k.inForce) return;
  const QString path = TOptionsTransits::TransitsIniPath();
  TIniFile ini(path);
  k.transitantes =
      ini.ReadString(kFiles, QStringLiteral("PrefTransitantesFilename"), DefaultWord() + QStringLiteral(".ptr"));
  k.viewList = ini.ReadString(kFiles, QStringLiteral("PrefViewListFilename"), DefaultWord() + QStringLiteral(".pvt"));
  k.calendar = ini.ReadString(kFiles, QStringLiteral("CalendarConfiguration"), CalendarConfigDefault());
  k.folderTrans = AppSettings().FolderTrans;
  TIniFile out(TransitWritePath(QFileInfo(path).fileName()));
  out.WriteString(kFiles, QStringLiteral("PrefTransitantesFilename"), k.calendar);
  out.WriteString(kFiles, QStringLiteral("PrefViewListFilename"), QStringLiteral("transits.pvt"));
  out.UpdateFile();
  k.inForce = true;
}

void TWinCalendar::RestoreTransitFiles() {
  TCalendarFileNames& k = KeptFiles();
  if (!k.inForce) return;
  const QString path = TOptionsTransits::TransitsIniPath();
  TIniFile ini(TransitWritePath(QFileInfo(path).fileName()));
  ini.WriteString(kFiles, QStringLiteral("PrefTransitantesFilename"), k.transitantes);
  ini.WriteString(kFiles, QStringLiteral("PrefViewListFilename"), k.viewList);
  ini.WriteString(kFiles, QStringLiteral("CalendarConfiguration"), k.calendar);
  ini.UpdateFile();
  AppSettings().FolderTrans = k.folderTrans;
  k.inForce = false;
}

// ------------------------------------------------------------------ creation

TWinCalendar::TWinCalendar(TAstroEvent& chart, const tcity& city, double monthJd) {
  // The natal record of the chart is the calendar's chart and its natal chart.
  Event.LoadEphems(&chart.Chart, &chart.Chart, nullptr, nullptr, nullptr);
  Event.SetChartKind(chart.GetChartKind());
  Description = ChartDescription(&chart.Chart);
  City = city;
  MonthJD = CurrentDayJD = monthJd;
  SelectedEvent = 0;
  LastEventDay = JulDayOf(1, 1, -5299);
  TitleText = GetResTextNum(2099);
}

TWinCalendar::~TWinCalendar() {
  // The engine writes its file names when it goes: the user's names are put back after it.
  Transits.reset();
  ActivePointSet() = SavedPointsOnClose;
  KeptFiles() = keptFiles_;
  KeptFiles().inForce = !keptFiles_.transitantes.isEmpty();
  RestoreTransitFiles();
  ActivePointSet() = SavedPointsWorking;
}

std::unique_ptr<TWinCalendar> TWinCalendar::Create(TAstroEvent& chart, const tcity& city, double monthJd) {
  if (g_host) g_host->ShowWaitPage(PolicyPageCopy(LangResPath(QStringLiteral("waitforcalc.htm"))));
  std::unique_ptr<TWinCalendar> c(new TWinCalendar(chart, city, monthJd));
  c->SavedPointsOnClose = c->SavedPointsWorking = ActivePointSet();
  KeptFiles() = {};
  UseCalendarTransitFiles();
  c->keptFiles_ = KeptFiles();
  for (int p = 26; p <= 31; ++p) ActivePointSet() &= ~PointBit(p);
  const bool ok = c->ComputeMonth();
  ActivePointSet() = c->SavedPointsWorking;
  if (!ok) {
    RestoreTransitFiles();
    KeptFiles() = {};
    return nullptr;
  }
  return c;
}

void TWinCalendar::CopyNatalStates() {
  for (int p = 0; p < PointCount; ++p) {
    Transits->WorkEphem.States[p] = Transits->NatalEphem.States[p];
    Event.Chart.States[p] = Transits->NatalEphem.States[p];
  }
}

void TWinCalendar::ChooseMovingBodies() {
  TOptionsTransits& o = *Transits->Options;
  ActivePointSet() = 0;
  for (int p = 0; p <= 25; ++p) {
    const bool moving = PointInSet(SavedPointsWorking, p);
    if (moving) ActivePointSet() |= PointBit(p);
    o.SetMovingBodies(p, moving ? 1 : 0);
  }
  for (int p : {15, 16, 17}) o.SetMovingBodies(p, 0);
}

double TWinCalendar::LocalTime(double jd) const { return ClockJulDayOfUt(Event.Second.Date, jd); }

// ------------------------------------------------------------------ the month

bool TWinCalendar::ComputeMonth() {
  TEphem keptSecond = Event.Second;
  Transits = TTransits::Create(nullptr, Event);
  if (!Transits) return false;
  TTransits& t = *Transits;
  TOptionsTransits& o = *t.Options;
  t.OrbSpansOn = false;
  TKeptValue<bool> dailyDate(Vars.IsDailyDate);
  TKeptValue<int16_t> eventsYear(Vars.EventsYear);
  Vars.IsDailyDate = true;
  o.Technique = 0;
  t.Transits.Clear();
  t.FirstStep = t.ResetAge = true;

  Event.Chart.Date.SetJjulien(MonthJD);
  int32_t d, m, y;
  JulDayToDMYInt(MonthJD, d, m, y);
  o.PeriodStart = {1, m, y, 0, 0};
  o.PeriodEnd = m == 12 ? TTransitPeriodDate{1, 1, y + 1, 0, 0} : TTransitPeriodDate{1, m + 1, y, 0, 0};
  Month = m;
  Year = y;
  const double first = JulDayOf(1, m, y);
  const double next = JulDayOf(1, o.PeriodEnd.Month, o.PeriodEnd.Year);
  MonthStartUT = UtOfClockJulDay(Event.Second.Date, first);
  MonthEndUT = UtOfClockJulDay(Event.Second.Date, next);
  Vars.EventsYear = int16_t(y);
  Event.Chart.EventsYear = int16_t(y);

  t.SetStartDate(0);
  AddEclipses(MonthStartUT, MonthEndUT);
  AddLunations(MonthStartUT, MonthEndUT);

  StepJD = first;
  MonthEndJD = next;
  TKeptValue<bool> stars(Vars.CalcStarsRisingCulminating);
  SavedStarsSetting = Vars.CalcStarsRisingCulminating;
  Vars.CalcStarsRisingCulminating = false;

  // Priming step: it only records the positions of the day before the month. The bodies
  // that will move are chosen first: a body the priming step skipped would start the
  // first day from its natal place and speed, and every natal degree between that place
  // and its real one would read as an aspect, every change of sign as a station.
  ChooseMovingBodies();
  for (int p = 26; p < PointCount; ++p) o.SetMovingBodies(p, 0);
  t.SetActivePoints();
  Event.Chart.Date.SetJjulien(StepJD - 1);
  t.WorkEphem.Date.SetJjulien(StepJD - 1);
  CopyNatalStates();
  t.ComputeStep();
  CopyNatalStates();

  ChooseMovingBodies();
  BuildLongAspects();
  CopyNatalStates();
  PeriodLength = MonthEndUT - MonthStartUT;

  std::array<uint8_t, PointCount> keptSwitches{};
  for (int p = 0; p < PointCount; ++p) keptSwitches[size_t(p)] = o.MovingBodies(p);
  ChooseMovingBodies();
  for (int p = 26; p < PointCount; ++p) o.SetMovingBodies(p, 0);
  t.SetActivePoints();
  while (StepDay()) {
  }
  for (int p = 0; p < PointCount; ++p) o.SetMovingBodies(p, keptSwitches[size_t(p)]);
  Event.Second = keptSecond;
  return true;
}

bool TWinCalendar::StepDay() {
  TTransits& t = *Transits;
  if (StepJD <= MonthEndJD) {
    PumpMessages();
    const double day = StepJD;
    Event.Chart.Date.SetJjulien(day);
    t.WorkEphem.Date.SetJjulien(day);
    CopyNatalStates();
    try {
      t.ComputeStep();
      CopyNatalStates();
      DayPositions.push_back(t.CurPositions[0]);
    } catch (const std::exception&) {
      // That day's events are lost; the search goes on from the next day, and the
      // page names the day.
      FailedDays.push_back(day);
      t.WorkEphem.Date.SetJjulien(day + 1);
    }
    StepJD = t.WorkEphem.Date.Jjulien();
    if (StepJD <= day) StepJD = day + 1;  // a step never leaves the date behind
  }
  if (StepJD < MonthEndJD) return true;
  TTransitList::SetSortKey(0);
  t.Transits.Sort();
  t.Transits.KeepPeriod(MonthStartUT, MonthEndJD);
  BuildPrintPage();
  Event.Second.Date.SetCity(City);
  RestoreTransitFiles();
  CurrentDayJD = MonthJD;
  BuildPage(0, MonthJD);
  PumpMessages();
  return false;
}

void AddSkyEclipses(TAstroEvent& chart, TTransits& engine, int year, double start, double end) {
  const TEphem keptChart = chart.Chart, keptSecond = chart.Second;
  for (int y = year; y <= year + 1; ++y) {
    PumpMessages();
    std::vector<TEclipseEntry> solar, lunar;
    SolarEclipseSearch(chart, y, solar);
    LunarEclipseSearch(chart, y, lunar);
    for (const TEclipseEntry& e : solar)
      if (e.JulDay >= start && e.JulDay <= end) engine.AddSolarEclipse(e.Type, e.JulDay);
    for (const TEclipseEntry& e : lunar)
      if (e.JulDay >= start && e.JulDay <= end) engine.AddLunarEclipse(e.Type, e.JulDay);
    chart.Chart = keptChart;
    chart.Second = keptSecond;
  }
}

void AddSkyLunations(TAstroEvent& chart, TTransits& engine, double start, double end) {
  const TEphem keptChart = chart.Chart, keptSecond = chart.Second;
  const int keptKind = chart.GetChartKind();
  double search = start + 1;
  std::array<double, 8> found{};
  for (int n = 0; n < 8; ++n) {
    chart.Chart.Date.SetJjulien(search);
    chart.Chart.Date.SetTrueJulDay(search);
    chart.Chart.EventsYear = int16_t(JulDayYear(search));
    {
      TCalcPhaseLune phase(chart, 0, 165);
      phase.SetPhase(n % 4);
      phase.Calculate();
    }
    found[size_t(n)] = chart.Chart.Date.Jjulien();
    chart.Chart = keptChart;
    chart.Second = keptSecond;
    if (n == 3) search += 29;
  }
  chart.SetChartKind(keptKind);
  // Both bounds belong to the period.
  for (int n = 0; n < 8; ++n)
    if (found[size_t(n)] >= start && found[size_t(n)] <= end) engine.AddLunarPhase(LunationCode(n), found[size_t(n)]);
}

int LunarPhaseGlyphOfText(const QString& text) {
  static constexpr int kGlyphs[4] = {0, 2, 4, 6};  // texts 452..455
  for (int i = 0; i < 4; ++i)
    if (text == GetResTextNum(452 + i)) return kGlyphs[i];
  return -1;
}

void TWinCalendar::AddEclipses(double start, double end) { AddSkyEclipses(Event, *Transits, Vars.EventsYear, start, end); }
void TWinCalendar::AddLunations(double start, double end) { AddSkyLunations(Event, *Transits, start, end); }

// ------------------------------------------------------------------ long aspects

void TWinCalendar::BuildLongAspects() {
  LongAspectLines.clear();
  LongAspectLines << QStringLiteral("<h3>") + AccentsToHtml(GetResText(QStringLiteral("mcal9"))) +
                         QStringLiteral("</h3>");
  TKeptValue<TPointSet> points(ActivePointSet());
  ActivePointSet() = SavedPointsWorking;
  for (int p = 26; p <= 31; ++p) ActivePointSet() &= ~PointBit(p);
  TKeptValue<uint8_t> showAsp(Vars.ShowAsp);
  {
    TKeptValue<bool> aspectHouses(Vars.AspectHouses);
    Vars.ShowAsp = 1;
    Vars.AspectHouses = false;
    TAstroEvent work;
    work.LoadEphems(&Transits->NatalEphem, &Transits->NatalEphem, nullptr, nullptr, nullptr);
    for (int p = 0; p < PointCount; ++p) work.Chart.States[p] = Transits->NatalEphem.States[p];
    HoraryChartAt(work, MonthJD);
    work.SortAspectsByPair();
    AspectsAtStart = work.Aspects;
    work.LoadEphems(&Transits->NatalEphem, &Transits->NatalEphem, nullptr, nullptr, nullptr);
    HoraryChartAt(work, MonthJD + 15);
    work.SortAspectsByPair();
    AspectsAtMid = work.Aspects;
  }
  LongAspectLines << QStringLiteral("<div style=\"padding-left: 5mm\">")
                  << QStringLiteral("<table border=\"0\" class=\"tablestylenoborder\" style=\"width: auto; position: "
                                    "relative\">");
  auto glyph = [](int point, bool natal) { return natal ? RadixPointGlyphHtml(point) : CachedPointGlyphHtml(point); };
  const QString from = GetResText(QStringLiteral("_from")).trimmed(), to = GetResText(QStringLiteral("_To"));
  TAstroEvent span;
  span.LoadEphems(&Transits->NatalEphem, &Transits->NatalEphem, nullptr, nullptr, nullptr);
  std::vector<int> aspectOfLine(size_t(LongAspectLines.size()), -1);
  for (int si = 0; si < int(AspectsAtStart.size()); ++si) {
    const TAsp& s = AspectsAtStart[size_t(si)];
    if (s.Point1 > 25 || s.Point2 > 25) continue;
    for (const TAsp& o : AspectsAtMid) {
      PumpMessages();
      if (!SamePointPair(s.Point1, s.Point2, o.Point1, o.Point2) || s.PairKind != o.PairKind) continue;
      if (s.PairKind == 0 && o.Point1 == o.Point2) continue;
      if (s.PairKind == 1 && (o.Point2 == 15 || o.Point2 == 16 || o.Point2 == 17)) continue;
      double firstDay = 0, lastDay = 0;
      AspectSpanDates(span, o.AspectType, o.Point1, o.Point2, o.PairKind, MonthJD + 15, firstDay, lastDay);
      if (std::fabs(lastDay - firstDay) < 30) continue;
      const QString g1 = glyph(s.Point1, s.PairKind == 1), g2 = glyph(s.Point2, s.PairKind == 2);
      const QString tail = QStringLiteral("<td><a href=\"Openinterp@@num\">&nbsp;") + from + u' ' +
                           FormatJulDay(false, firstDay) + u' ' + to + u' ' + FormatJulDay(false, lastDay) +
                           QStringLiteral("</a></td></tr>");
      const QString row = QStringLiteral("<tr><td>") + g1 + QStringLiteral("</td><td>!aspect!</td><td>") + g2 +
                          QStringLiteral("</td>") + tail;
      const QString swapped = QStringLiteral("<tr><td width=\"30\" align=\"center\">") + g2 +
                              QStringLiteral("</td><td>!aspect!</td><td>") + g1 + QStringLiteral("</td>") + tail;
      // A pair is listed once, whichever orientation comes first.
      if (LongAspectLines.contains(row) || LongAspectLines.contains(swapped)) continue;
      LongAspectLines << row;
      aspectOfLine.push_back(si);
    }
  }
  for (qsizetype i = 0; i < LongAspectLines.size(); ++i) {
    LongAspectLines[i].replace(QStringLiteral("Openinterp@@num"),
                               QStringLiteral("Openinterp@@%1").arg(aspectOfLine[size_t(i)]));
    LongAspectLines[i].replace(QStringLiteral("!aspect!"), QString());
  }
  LongAspectLines << QStringLiteral("</table></div>");
}

// ------------------------------------------------------------------ the command

void OpenMonthCalendar(TAstroEvent& chart, TAskMonthYear askMonthYear) {
  TCalendarHost* host = CalendarHost();
  if (host && host->ActivateWindow(QString::fromLatin1(kCalendarKindName), ChartDescription(&chart.Chart))) return;
  int month = 0, year = 0;
  if (!askMonthYear || !askMonthYear(month, year) || month < 1 || month > 12) return;
  tcity city;
  chart.Chart.Date.GetCity(city);
  std::unique_ptr<TWinCalendar> calendar = TWinCalendar::Create(chart, city, JulDayOf(1, month, year));
  // The main window's list of open windows owns a calendar it took.
  if (calendar && calendar->WindowIndex) calendar.release();
}
