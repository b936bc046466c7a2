/*
 * Prepares, finishes, steps and cancels derived charts, and holds the helpers for dates, step
 * lengths and return references. Prepare turns the chart on screen back into its natal record,
 * fills the work charts and lets AskDate put the chosen date into targetWork. FinishChart then
 * moves targetWork into event.Chart, and Commit puts the natal record back from natalBackup after
 * the computation. The global Vars carries the target year, the last date entered and the step
 * unit from one call to the next, so these steps depend on their order.
 */
#include "calculators/AstroCalculs.h"
#include "calculators/KindSets.h"

#include "calculators/EventChartDialogs.h"
#include "chart/ChartReset.h"
#include "chart/ChartRoutines.h"
#include "chart/ChartRulers.h"
#include "chart/DivisionalSwitch.h"
#include "chart/OrbSets.h"
#include "chart/PlanetStates.h"
#include "chart/TimeLords.h"
#include "chart/YearLengths.h"
#include "foundation/AppSettings.h"
#include "foundation/AtlasService.h"
#include "foundation/DatedPlace.h"
#include "foundation/EphemerisAccess.h"
#include "foundation/JulianDate.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"

#include <swephexp.h>

#include <initializer_list>

namespace {

}  // namespace

// Until app.ini is read the base year is the current year, as app.ini's default.
int AnlunarBaseYear() {
  // A stored year of 0 stands for "not set" and gives the current year.
  const int year = AppSettings().SaveAnneeAnlunar;
  return year != 0 ? year : CurrentYear();
}
void SetAnlunarBaseYear(int year) { AppSettings().SaveAnneeAnlunar = year; }

void SetReturnSearch(bool on) { Vars.BOOLarray[3] = on; }
bool ReturnSearchOn() { return Vars.BOOLarray[3]; }

// ---- The calculator ----

TAstroCalculs::TAstroCalculs(TAstroEvent& e, int, int k)
    : event(e),
      natalWork(std::make_unique<TEphem>()),
      initialChart(std::make_unique<TEphem>(e.Chart)),
      natalBackup(std::make_unique<TEphem>()),
      targetWork(std::make_unique<TEphem>()),
      kind(k) {
  if (TAtlasService* atlas = AtlasService()) atlas->LocateTCity(event.Chart.Date.Place);
}

TAstroCalculs::~TAstroCalculs() = default;

bool TAstroCalculs::Prepare() {
  TEphem& chart = event.Chart;
  bool result = true;
  // Kept for Cancel, which writes this year over the one in the restored chart.
  savedTargetYear = Vars.EventsYear;
  chart.EventsYear = Vars.EventsYear;
  sourceKind = 0;
  SetDivisionalChartAll(event, 0);
  savedMoonLongitude = chart.Points[1].Longitude;
  if (kind >= 205 && kind <= 207) {
    // The anlunar starts from the solar return on screen: its kind is kept to check it.
    quiet = 1;
    // The reference is computed from the natal record, while the chart on screen still holds the
    // kind and the Moon that the next lines keep.
    ComputeNatalReference(event, false);
    sourceKind = chart.Kind;
    savedMoonLongitude = chart.Points[1].Longitude;
    chart.ReturnKind = static_cast<int16_t>(AnlunarBaseYear());
  }
  // What is needed from the chart on screen must be read before this call, which replaces it by
  // the natal record. From here on chart.Kind is the natal chart's kind, and that is what the list
  // below refuses.
  event.CopySecondToMain();
  if (In(chart.Kind, {130, 139, 140, 141, 142, 170, 171, 177, 182, 206, 207})) {
    if (kind >= 81 && kind <= 83) ShowErrorBox(GetResText(QStringLiteral("ErrComp")));
    return false;
  }
  // The test uses the kind kept before the copy: a calculation of kind 205 can start from a shown
  // chart of kind 156 and no other.
  if (kind == 205 && sourceKind != 156) {
    ShowErrorBox(GetResText(QStringLiteral("ErrCalc")));
    return false;
  }
  if (event.IsDerivedChartEx()) {
    ResetToNatal(event, 0);
    *natalBackup = event.Second;
    *targetWork = event.Second;
    *natalWork = event.Second;
  } else {
    *targetWork = chart;
    *natalWork = *targetWork;
    *natalBackup = event.Second;
  }
  // The year goes to Vars here because AskDate and FinishChart read it from there, not from the
  // work chart.
  Vars.EventsYear = targetWork->EventsYear;
  // Horary and moment charts set their own date.
  if (In(kind, {105, 106, 109, 167, 168, 180, 186, 187})) return result;
  // A year below 100 counts as no target year, so the dialog opens on the current one.
  if (targetWork->EventsYear < 100) Vars.EventsYear = static_cast<int16_t>(CurrentYear());
  targetWork->Kind = static_cast<uint8_t>(kind);
  result = AskDate();
  if (result) {
    if (In(kind, {135, 145, 163, 169})) targetWork->DerivedJulDay = targetWork->Date.GetTrueJulDay();
    TTrueDate& date = targetWork->Date;
    // The confirmed day, month and year stay in Vars, and AskDate offers them again as the
    // remembered date the next time it opens.
    const TSplitJulDay d = SplitJulDay(date.Jjulien());
    Vars.jrl = static_cast<int16_t>(d.day);
    Vars.mrl = static_cast<int16_t>(d.month);
    Vars.arl = static_cast<int16_t>(d.year);
    targetWork->EventsYear = static_cast<int16_t>(JulDayYear(date.Jjulien()));
    KeepNatalHouses();
  }
  return result;
}

void TAstroCalculs::SetDialogCaption(const QString& menuText) {
  QString text = menuText;
  text.remove(u'&');
  // Trimmed before the endings are tested, since a space after the dots would hide them, and once
  // more at the end for a space before them: "&Transits ... " becomes "Transits".
  text = text.trimmed();
  if (text.endsWith(QChar(0x2026))) text.chop(1);
  if (text.endsWith(QLatin1String("..."))) text.chop(3);
  dialogCaption = text.trimmed();
}

// Edits a copy of the natal record, so a cancelled dialog leaves targetWork, the natal record and
// the daily setting as they were. A false result, also given when no dialogs are installed, makes
// Prepare return false and no chart is built.
bool TAstroCalculs::AskDate() {
  if (In(kind, {105, 106, 109, 180, 186, 187})) return false;
  TEventChartDialogs* dialogs = EventChartDialogs();
  if (!dialogs) return false;
  TEphem& natal = event.Second;
  // For these kinds the dialog opens on the day and month of the chart's own date; the others open
  // on the day and month last entered.
  const bool chartDay = IsSolarReturnKind(kind) || (!Vars.IsDailyDate && In(kind, {151, 153, 154}));
  TEphem copy = natal;
  TEventDateRequest request;
  request.Chart = &copy;
  request.Kind = kind;
  // The age the dialog shows counts from the year of birth on the birthplace's clock.
  request.NatalYear = NatalYear(event);
  request.Precession = PrecessionCorrectionOn();
  request.DailyProgressions = Vars.IsDailyDate;
  // A chart record without a target year shows the year that Prepare chose.
  request.ShownYear = natal.EventsYear >= 100 ? natal.EventsYear : Vars.EventsYear;
  request.RememberedYear = Vars.arl;
  const TSplitJulDay shown = SplitJulDay(event.Chart.Date.Jjulien());
  request.Month = chartDay ? shown.month : Vars.mrl;
  request.Day = chartDay ? shown.day : Vars.jrl;
  request.Caption = dialogCaption;
  if (!dialogs->AskEventDate(request)) return false;
  *targetWork = copy;
  // Kind 195 starts on 1 January of the target year whatever day was entered, with both Julian
  // days set to the same value.
  if (kind == 195) {
    const double jd = JulDayOf(1, 1, targetWork->EventsYear);
    targetWork->Date.SetJjulien(jd);
    targetWork->Date.SetTrueJulDay(jd);
  }
  Vars.IsDailyDate = request.DailyProgressions;
  SetDivisionalChartAll(event, 0);
  return true;
}

// Runs after Prepare, since it takes the year from Vars and the charts from the work copies. The
// lunar-phase choice has to be fetched from event.Chart before that record is overwritten, and
// natalBackup is filled again here for Commit.
void TAstroCalculs::FinishChart() {
  InvalidatePlanetStateCache();
  targetWork->EventsYear = Vars.EventsYear;
  targetWork->LunarPhaseKind = event.Chart.LunarPhaseKind;
  event.Chart = *targetWork;
  event.Second = *natalWork;
  *natalBackup = event.Second;
  TEphem& chart = event.Chart;
  if (kind == 206) {
    // The date moves to the same calendar day of the target year, and the Sun is updated for it
    // before its sign is read below.
    chart.Date.SetJjulien(JulDayInYear(chart.EventsYear, chart.Date.Jjulien()));
    event.UpdateSun();
    // Keeps the degree within the sign and takes the sign from the current Sun: a reference Sun at
    // 135 degrees is 15 degrees into its sign, so with the Sun now in sign 2 the target is 15 + 30
    // = 45.
    chart.RefTargetLongitude =
        std::fmod(chart.RefSunLongitude, 30.0) + 30.0 * (SignOfLongitude(chart.Points[0].Longitude) - 1);
    chart.RefSunLongitude = chart.RefTargetLongitude;
  }
  if (In(kind, {75, 76, 79, 156, 158})) {
    chart.RefSunLongitude = event.Second.RefSunLongitude = event.BaseLongitude(0, 0);
  } else if (In(kind, {77, 78, 80, 155})) {
    chart.RefMoonLongitude = event.Second.RefMoonLongitude = event.BaseLongitude(1, 0);
  } else if (In(kind, {151, 153, 154})) {
    SendToMain(WM_SETTRANSITSTEP, kind, Vars.IsDailyDate ? 0 : 2);
  } else if (kind == 178) {
    chart.ReturnKind = chart.EventsYear;
    // Reads the ReturnKind set just above, so the two assignments must stay in this order.
    chart.ReturnJulDay = JulDayInYear(chart.ReturnKind, event.Second.Date.Jjulien());
  }
  Orbes().SelectForKind(kind, false);
}

// Works in two ways. Kind 161 with step point 31 moves the chart's date by the unit in
// PasTransits; any other chart changes its target year and nothing else. The new positions come
// from the Calculate that follows.
void TAstroCalculs::StepPeriod(int direction) {
  TEphem& chart = event.Chart;
  const int d = direction < 0 ? -1 : (direction > 0 ? 1 : 0);
  if (kind == 161 && event.Work.StepPoint == 31) {
    TTrueDate& date = chart.Date;
    const double jd = date.Jjulien();
    switch (Vars.PasTransits) {
      case 0:
      case kStepMinute:
      case kStepHour:
        // A chosen body moves by whole days.
        date.SetJjulien(jd + d);
        break;
      case 1:
      case 2: {
        // The date is taken apart so that the month or the year can change alone; the hour is then
        // added back as a fraction of a day.
        int day = DayOfJulDay(jd), month = JulDayMonth(jd), year = JulDayYear(jd);
        if (Vars.PasTransits == 1) {
          StepMonth(month, year, d);
        } else {
          year += d;
        }
        // The day is not clamped: 31 January plus a month rolls into March.
        date.SetJjulien(JulDayOf(day, month, year) + HourOfJulDay(jd) / 24.0 + 1e-6);
        break;
      }
      default:
        break;
    }
    // The true and the derived Julian day follow the new date at once, without a zone correction,
    // so the three values stay equal after a step.
    date.SetTrueJulDay(date.Jjulien());
    chart.DerivedJulDay = date.GetTrueJulDay();
    return;
  }
  chart.EventsYear = static_cast<int16_t>(chart.EventsYear + d);
}

// Belongs after Prepare, which sets savedTargetYear; until then that field is 0. The natal record
// event.Second is not touched.
void TAstroCalculs::Cancel() {
  event.Chart = *initialChart;
  event.Chart.EventsYear = savedTargetYear;
}

void TAstroCalculs::Commit() {
  event.Chart.RefMoonLongitude = savedMoonLongitude;
  // Computed while event.Second still holds what the calculation left there; the next line
  // replaces it by the backup.
  event.Chart.DominantElement = static_cast<uint8_t>(ComputeDominantElement(event));
  event.Second = *natalBackup;
}

void TAstroCalculs::SavePlace() {
  const tcity& place = event.Chart.Date.Place;
  savedPlace = place;
  // A negative country number is stored as 0, because a negative index would tell RestorePlace
  // that no place was kept.
  savedPlaceIndex = place.CountryNumber < 0 ? 0 : place.CountryNumber;
  savedPlaceExtra = place.Indx;
}

void TAstroCalculs::RestorePlace() {
  if (savedPlaceIndex < 0) return;
  event.Chart.Date.SetCity(savedPlace);
}

void TAstroCalculs::KeepNatalHouses() {
  // The cusps go into both charts because FinishChart overwrites event.Chart with targetWork: kept
  // in event.Chart alone, they would be lost there.
  if (!Vars.NatalDomif) return;
  TEphem& chart = event.Chart;
  chart.CuspTables[0] = event.Second.Cusps;
  chart.CuspTables[1] = event.Second.HouseStarts;
  targetWork->CuspTables[0] = chart.CuspTables[0];
  targetWork->CuspTables[1] = chart.CuspTables[1];
}

// ---- Shared operations ----

void ComputeNatalReference(TAstroEvent& event, bool moon) {
  TEphem& natal = event.Second;
  const tcity& place = natal.Date.Place;
  // The observer's place is a global setting of the Swiss Ephemeris, so it has to be set before
  // the position is computed.
  if (ReturnsUseParallax()) swe_set_topo(place.Longitude, place.Latitude, place.Elevation);
  int32_t flags = SweCalcFlags();
  if (Vars.UseARPosition) flags |= SEFLG_EQUATORIAL;
  const double jd = natal.Date.Jjulien();
  // The natal Julian day is in universal time; adding delta T gives the ephemeris time that the
  // position is computed for.
  const double x = CalcBodyLongitude(moon ? SE_MOON : SE_SUN, flags, jd + GetDeltaT(jd));
  if (moon)
    event.Chart.RefMoonLongitude = natal.RefMoonLongitude = x;
  else
    event.Chart.RefSunLongitude = natal.RefSunLongitude = x;
}

// Carries over one year's end at most, so month must be 1 to 12 and direction -1, 0 or 1. Month 12
// with direction 1 gives month 1 of the next year.
void StepMonth(int& month, int& year, int direction) {
  month += direction;
  if (month < 1) {
    month = 12;
    --year;
  } else if (month > 12) {
    month = 1;
    ++year;
  }
}

bool ReturnsUseParallax() {
  // With ZodUsedRSRL at 2 the general topocentric option decides; with any other value the
  // parallax option of returns does.
  return (Vars.UseParallaxInRL && Vars.ZodUsedRSRL != 2) || (Vars.ZodUsedRSRL == 2 && Vars.UseTopocentricsPositions);
}

void SwitchReturnZodiac() {
  if (Vars.ZodUsedRSRL == 0)
    Vars.ZodUsedRSRL = 1;
  else if (Vars.ZodUsedRSRL == 1)
    Vars.ZodUsedRSRL = 0;
  else
    Vars.ZodUsedRSRL = 2;
}

void SetTrueFromJulDay(TTrueDate& date) {
  date.SetTrueJulDay(ClockJulDayOfUt(date, date.Jjulien()));
}

bool StepMovesByLength() {
  return Vars.PasTransits == 0 || Vars.PasTransits == kStepMinute || Vars.PasTransits == kStepHour;
}

double StepLengthDays(TAstroEvent& event) {
  switch (Vars.PasTransits) {
    case 0:
      return 1.0;
    case kStepMinute:
      return 1.0 / 1440.0;
    case kStepHour:
      return 1.0 / 24.0;
    case 2:
      return 365.2422;
    case 1: {
      TTrueDate& date = event.Chart.Date;
      const TSplitJulDay d = SplitJulDay(date.Jjulien());
      // The month that the date stands in sets the length in both directions: from a day in March
      // it is 31 days, forward or back.
      return MonthLength(d.month, d.year);
    }
    default:
      return 1.0;
  }
}
