#include "transits/Transits.h"

#include "calculators/TechniqueCharts.h"

#include "chart/AspectTypes.h"
#include "chart/ChartKindNames.h"
#include "chart/ChartRoutines.h"
#include "chart/ChartRulers.h"
#include "chart/ChartStrengths.h"
#include "chart/DerivedChartService.h"
#include "chart/IndianChart.h"
#include "chart/IndianPeriods.h"
#include "chart/OrbSets.h"
#include "chart/SymbolicPoints.h"
#include "chart/TimeSearches.h"
#include "chart/YearLengths.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/DatedPlace.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"

#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace {

constexpr double kSunMean = 0.985647359976348;
// An orb walk that is still inside the orb after this many days has met a point that
// keeps its distance (two bodies of one speed, a station on the aspect): it stops, and
// its date is 0. Pluto's longest stay within a transit orb, retrograde loops included,
// is a few years.
constexpr double kLongestOrbWalk = 30 * 365.25;
// Moving points are 0..27; the order of a pass takes the Moon first.
constexpr int kMovingPoints = 28;
constexpr int kPassOrder[kMovingPoints] = {1,  0,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                           14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27};

// Signed difference b - a folded into (-180, 180]; the detection asks it for every
// candidate, mostly of longitudes within a turn of each other.
double ArcFrom(double a, double b) {
  double d = b - a;
  if (!(std::fabs(d) < 720.0)) d = std::fmod(d, 360.0);
  if (d > 180.0) d -= 360.0;
  if (d > 180.0) d -= 360.0;
  if (d <= -180.0) d += 360.0;
  if (d <= -180.0) d += 360.0;
  return d;
}

// Mod360, with its result to the bit, for the values within a turn either side of the
// circle that the detection meets a few hundred thousand times a year: no division there.
double WrapOnce(double v) {
  if (!(v >= -360.0 && v < 720.0)) return Mod360(v);
  double r = v >= 360.0 ? v - 360.0 : v;  // exact, as fmod is, for 360 <= v < 720
  if (r < 0) r += 360.0;
  if (r >= 360.0) r -= 360.0;
  return r;
}

// x (0..360) or x + 360 within [lo, hi] (a continuous pair): the value found, or nothing.
bool LiftIntoRange(double x, double lo, double hi, double& lifted) {
  for (double v : {x, x + 360.0})
    if (lo <= v && v <= hi) {
      lifted = v;
      return true;
    }
  return false;
}

// The primary directions of the chart computation give the directed points no speed;
// the engine gives them the rate of the turning sky, about a degree a year, so that the
// exact-time search takes them for moving points.
double PrimaryDirectionRate(double jd) {
  const double year = TropicalYearLength(jd);
  return 360.0 / (year * year);
}

// The settings a step changes for its length.
class TVarsScope {
 public:
  TVarsScope() : sidereal_(Vars.Opts[0]), daily_(Vars.IsDailyDate) {}
  ~TVarsScope() {
    Vars.Opts[0] = sidereal_;
    Vars.IsDailyDate = daily_;
  }
  TVarsScope(const TVarsScope&) = delete;
  TVarsScope& operator=(const TVarsScope&) = delete;

 private:
  const bool sidereal_, daily_;
};

// What the search of one event changes in the chart record, kept aside and put back: the
// date, the points and what is computed with them. The directions of the turning sky
// recompute the whole chart: with them the whole record is kept.
class TChartKeep {
 public:
  TChartKeep(TAstroEvent& ev, bool whole) : ev_(ev) {
    if (whole) {
      whole_ = std::make_unique<TEphem>(ev.Chart);
      return;
    }
    const TEphem& c = ev.Chart;
    date_ = c.Date;
    points_ = c.Points;
    node_ = c.NodeEntryCopy;
    values_ = {c.Nutation, c.Obliquity, c.SinObliquity, c.CosObliquity, c.DerivedSunLongitude,
               c.DerivedMoonLongitude, c.VernalPoint, c.SavedAyanamsa, c.Ayanamsa, c.AyanamsaOffset,
               ev.Work.EphemerisDay};
    variant_ = c.VariantType;
    year_ = c.EventsYear;
  }
  void Restore() {
    if (whole_) {
      ev_.Chart = *whole_;
      return;
    }
    TEphem& c = ev_.Chart;
    c.Date = date_;
    c.Points = points_;
    c.NodeEntryCopy = node_;
    std::tie(c.Nutation, c.Obliquity, c.SinObliquity, c.CosObliquity, c.DerivedSunLongitude, c.DerivedMoonLongitude,
             c.VernalPoint, c.SavedAyanamsa, c.Ayanamsa, c.AyanamsaOffset, ev_.Work.EphemerisDay) = values_;
    c.VariantType = variant_;
    c.EventsYear = year_;
  }

 private:
  TAstroEvent& ev_;
  std::unique_ptr<TEphem> whole_;
  TTrueDate date_;
  std::array<TPointEntry, PointCount> points_;
  TPointEntry node_;
  std::tuple<double, double, double, double, double, double, double, double, double, double, double> values_;
  int32_t variant_ = 0;
  int16_t year_ = 0;
};

}  // namespace

// ------------------------------------------------------------------ life

std::unique_ptr<TTransits> TTransits::Create(QObject* owner, TAstroEvent& chart) {
  // The options first: a file that cannot be read stops the engine before the chart is
  // touched, so no half-made engine is ever used.
  auto options = std::make_unique<TOptionsTransits>();
  if (!options->Loaded()) {
    ShowErrorBox(FormatResText(QStringLiteral("errinittransits"), options->LoadError()));
    return nullptr;
  }
  std::unique_ptr<TTransits> engine(new TTransits(chart));
  engine->Owner = owner;
  engine->Options = std::move(options);
  engine->SetActivePoints();
  Orbes().SelectForKind(engine->TransitChartKind(), false);
  return engine;
}

TTransits::TTransits(TAstroEvent& chart) : Event(&chart) {
  SavedActivePoints = ActivePointSet();
  ActivePointSet() = 0;
  Transits.NatalChart = &chart;
  PreviousKind = chart.GetChartKind();
  chart.SetChartKind(180);
  WorkEphem = chart.Chart;
  NatalEphem = chart.Second;
  NatalEphem.Kind = 107;
  SavedChart = chart.Chart;
  SavedSecond = chart.Second;
  // The chart record becomes the natal one with the transit kind (the copy brings the
  // natal kind with it, so the kind byte comes after it).
  chart.CopySecondToMain();
  chart.Chart.Kind = 106;
  ComputeAshtakavarga(chart);
}

TTransits::~TTransits() {
  Transits.Clear();
  Options.reset();
  ActivePointSet() = SavedActivePoints;
  Event->Chart = SavedChart;
  Event->Second = SavedSecond;
  Event->SetChartKind(PreviousKind);
  Event->Chart.VariantType = 0;
}

int TTransits::TransitChartKind() {
  int kind = 106;
  switch (Technique()) {
    case 1: kind = 153; break;
    case 2: kind = 151; break;
    case 3: kind = 152; break;
    case 4: kind = 131; break;
    default: break;
  }
  ::TransitChartKind = kind;
  return kind;
}

// ------------------------------------------------------------------ active points

void TTransits::SetActivePoints() {
  TPointSet set = 0;
  if (Options->BodySource() == 1)
    for (int p = 0; p < PointCount; ++p)
      if ((p <= 27 || p >= 32) && Options->MovingBodies(p)) set |= PointBit(p);
  ActivePointSet() = set;
  if (Options->BodySource() == 0) PeriodLordBodies(ChartDay());
  ActivePointSet() &= ~PointBit(15);
}

void TTransits::PeriodLordBodies(double julianDay) {
  TAstroEvent& ev = *Event;
  if (!ev.Cycles) ev.Cycles = std::make_unique<TcyclesHindous>(ev);
  ev.Cycles->EnsureDasaExpert();
  if (ev.Cycles->PeriodIndexAt(julianDay) < 0) return;
  if (Options->BodySource() != 0) return;
  TPointSet lords = 0;
  ev.Cycles->LordsSetAt(lords, julianDay);
  TPointSet set = 0;
  for (int p = 0; p < PointCount; ++p)
    if ((p <= 26 || p >= 32) && PointInSet(lords, p)) set |= PointBit(p);
  ActivePointSet() = set;
}

bool TTransits::IsLordAt(int p, int t, double julianDay) {
  TAstroEvent& ev = *Event;
  if (!ev.Cycles) ev.Cycles = std::make_unique<TcyclesHindous>(ev);
  ev.Cycles->EnsureDasaExpert();
  TPointSet lords = 0;
  ev.Cycles->LordsSetAt(lords, julianDay);
  return PointInSet(lords, p) || PointInSet(lords, t);
}

// ------------------------------------------------------------------ steps

void TTransits::SetStartDate(int technique) {
  if (technique >= 0) Options->Technique = technique;
  // A technique no step knows (a damaged settings file) would never move the date.
  if (Options->Technique < 0 || Options->Technique > 5) Options->Technique = 0;
  TAstroEvent& ev = *Event;
  const TTransitPeriodDate& start = Options->PeriodStart;
  const double s = JulDayOf(start.Day, start.Month, start.Year);
  ev.CopySecondToMain();
  WorkEphem = ev.Chart;
  switch (Technique()) {
    case 0:
      SetChartDay(s - 1);
      SetWorkDay(s - 1);
      break;
    case 1: {
      // One day of ephemeris after birth for each year of life.
      const int y = start.Year;
      const double natal = ev.Second.Date.Jjulien();
      const double j = JulDayOf(WorkEphem.Date.Day() + y - WorkEphem.Date.Year(), WorkEphem.Date.Month(),
                                ev.Second.Date.Year());
      SetChartDay(natal - 0.5 - std::floor(natal - 0.5) + j - 1);
      TTrueDate& d = ev.Second.Date;
      const double trueDay = JulDayOfDateTime(d.Day(), d.Month(), y, d.Hour(), d.Minutes(), d.Seconds());
      ev.Chart.Date.SetTrueJulDay(trueDay);
      ev.Chart.ReferenceTrueJulDay = trueDay;
      ev.Chart.EventsYear = int16_t(y);
      break;
    }
    case 2:
      SetChartDay(std::trunc(s) - 1);
      SetWorkDay(std::trunc(s) - 1);
      break;
    default:
      SetWorkDay(JulDayInYear(JulDayYear(s), s));
      SetChartDay(WorkDay());
      if (Technique() == 5) ev.Chart.Kind = 91;
      break;
  }
  ComputeBodiesForStep(TransitChartKind());
}

double TTransits::NextStepDate() {
  const double natal = Event->Second.Date.Jjulien();
  switch (Technique()) {
    case 0:
    case 5:
      Age = (WorkDay() - natal) / 365.2422;
      return ChartDay() + 1.0;
    case 1:
      Event->Chart.EventsYear = int16_t(Event->Chart.EventsYear + 1);
      Age = WorkDay() - natal;
      return ChartDay() + 1.0;
    case 2:
    case 3:
    case 4: {
      // The directions move a degree a year: one step is one year, to the same day and
      // time of the next year. Every crossing of the step is still found, as detection
      // compares the two ends of the step, and no point moves 30 degrees in a year.
      const double next = JulDayInYear(JulDayYear(ChartDay()) + 1, ChartDay());
      SetChartDay(next);
      SetWorkDay(next);
      Age = JulDayYear(next) - Event->Second.Date.Year();
      return next;
    }
    default:
      return 0.0;
  }
}

void TTransits::ComputeStep() {
  TAstroEvent& ev = *Event;
  TVarsScope settings;
  if (ResetAge) Age = 0;
  const bool symbolic = Technique() == 5;
  const int subSteps = symbolic ? 4 : 1;
  const int techniqueKind = TransitChartKind();
  // The directions of the turning sky count the days since the birth, not whole years,
  // so that the directed degrees move continuously between two steps.
  if (Technique() == 2) Vars.IsDailyDate = true;
  if (symbolic) {
    Orbes().SelectForKind(91, false);
  } else {
    Orbes().SelectForKind(techniqueKind, false);
    if (Vars.UseTopocentricsPositions) {
      const tcity& place = ev.Chart.Date.Place;
      swe_set_topo(place.Longitude, place.Latitude, place.Elevation);
    }
  }
  SetChartDay(NextStepDate());
  const double d = ChartDay();
  for (int k = 0; k < subSteps; ++k) {
    SubStep = k;
    // Each sub-step of the symbolic technique moves one of the four points (codes 91..94),
    // which the exact-time search reads from the program-wide kind.
    stepKind_ = symbolic ? VazTSV + k : techniqueKind;
    ::TransitChartKind = stepKind_;
    SetWorkDay(d);
    std::array<double, kMovingPoints> speedsBefore{};
    for (int p = 0; p < kMovingPoints; ++p) speedsBefore[p] = WorkEphem.Points[p].Speed;
    prevSpeeds_ = speedsBefore;
    ComputeBodiesForStep(stepKind_);
    if (PendingEvents) PendingEvents();
    SetChartDay(d);
    SetWorkDay(d);
    for (int p = 0; p < kMovingPoints; ++p) {
      const double x = WorkEphem.Points[p].Longitude;
      CurPositions[k][p] = IsSiderealOn() ? ev.ToChartZodiac(x) : Mod360(x);
    }
    if (FirstStep) {
      PrevPositions[k] = CurPositions[k];
      ResetAge = false;
      continue;
    }
    const bool directed = Technique() >= 3;
    for (int pass = directed ? 1 : 0; pass <= 1; ++pass) {
      const bool natalDay = std::fabs(JulDayAtMidnight(ev.Second.Date.Jjulien()) - JulDayAtMidnight(ChartDay())) <= 0.1;
      Options->ToNatalPass = pass == 1 && !natalDay ? 1 : 0;
      for (int p : kPassOrder) {
        if (!IsActivePoint(p) || !Options->MovingBodies(p)) continue;
        DetectEvents(p, stepKind_, PrevPositions[k][p], CurPositions[k][p]);
        if (Options->Stations && Technique() <= 1 && !NatalPass() &&
            (WorkEphem.Points[p].Speed < 0) != (speedsBefore[p] < 0))
          StationEvent(p);
      }
    }
    SetChartDay(d);
    SetWorkDay(d);
  }
  ::TransitChartKind = techniqueKind;
  FirstStep = false;
  ResetAge = false;
  PrevPositions = CurPositions;
}

void TTransits::ComputeBodiesForStep(int kind) {
  TAstroEvent& ev = *Event;
  switch (Technique()) {
    case 0: {
      // The moving points alone, as the searches compute them: what the step reads of a
      // transit chart (longitudes and speeds), without its houses, magnitudes and stars.
      // The Sun always, as its motion decides whether the step found anything; the nodes
      // and Black Moons, which need the Sun of their moment, together. The bodies that a
      // moving body aims at among the moving chart stand where they are too, moving
      // themselves or not.
      ComputeSearchPoint(ev, 0);
      const TPointSet targets = MovingPassTargets();
      bool nodes = false;
      for (int p = 1; p < kMovingPoints; ++p) {
        const bool moving = IsActivePoint(p) && Options->MovingBodies(p);
        if ((!moving && !PointInSet(targets, p)) || (p >= 15 && p <= 17)) continue;
        if (IsOwnEphemerisBody(p)) {
          ComputeSearchPoint(ev, p);
        } else if (!nodes) {
          ComputeChartPoint(ev, p);
          nodes = true;
        }
      }
      WorkEphem.Points = ev.Chart.Points;
      break;
    }
    case 1:
      ProgressedPositions();
      break;
    case 2: {
      const double day = ChartDay();
      ev.Chart = NatalEphem;
      ev.Chart.Date.SetTrueJulDay(day);
      SetChartDay(day);
      RunPrimaryDirections(ev, 31);
      SetChartDay(day);
      const double rate = PrimaryDirectionRate(day);
      for (int p = 0; p < 30; ++p) ev.Chart.Points[p].Speed = rate;
      WorkEphem.Points = ev.Chart.Points;
      SetWorkDay(day);
      break;
    }
    case 5:
      SymbolicPositions(kind);
      break;
    default:
      DirectedPositions();
      break;
  }
  ComputeAnglesAndHouses(WorkDay());
  WorkEphem = ev.Chart;
  if (Technique() != 5) {
    WorkEphem.Kind = 106;
    ev.SetChartKind(106);
    ev.Second.Kind = 106;
  }
}

TPointSet TTransits::MovingPassTargets() const {
  TPointSet targets = 0;
  for (int p = 0; p < kMovingPoints; ++p) {
    if (!IsActivePoint(p) || !Options->MovingBodies(p)) continue;
    const uint64_t named = Options->TransitTargets(p);
    // The bodies of the ephemeris and the lunar points; the angles and the points of the
    // houses are placed by ComputeAnglesAndHouses.
    for (int t = 0; t < kMovingPoints; ++t)
      if (t != p && ((named >> t) & 1u) && (t <= 14 || (t >= 18 && t <= 25)) && PairAllowed(p, t))
        targets |= PointBit(t);
  }
  return targets;
}

void TTransits::ProgressedPositions() {
  TAstroEvent& ev = *Event;
  TTrueDate& natal = ev.Second.Date;
  const double trueDay = JulDayOfDateTime(natal.Day(), natal.Month(), ev.Chart.EventsYear, natal.Hour(),
                                          natal.Minutes(), natal.Seconds());
  ev.Chart.Date.SetTrueJulDay(trueDay);
  ev.Chart.ReferenceTrueJulDay = trueDay;
  ev.Chart.DerivedJulDay = ChartDay();
  ev.Second = NatalEphem;
  ev.Chart.Kind = 106;
  {
    const bool daily = Vars.IsDailyDate;
    Vars.IsDailyDate = false;
    const double day = ChartDay();
    ev.Compute();
    SetChartDay(day);
    Vars.IsDailyDate = daily;
  }
  ev.Chart.Kind = 106;
  WorkEphem = ev.Chart;
  SetWorkDay(ev.Chart.DerivedJulDay);
}

void TTransits::SymbolicPositions(int kind) {
  TAstroEvent& ev = *Event;
  const double w = WorkDay();
  const double arc = SymbolicPointArc(ev, kind, w);
  const double rate = SymbolicPointDailyRate(ev, kind, w);
  ev.Second = NatalEphem;
  for (int p = 0; p <= 30; ++p) {
    WorkEphem.Points[p].Longitude = Mod360(NatalEphem.Points[p].Longitude + arc);
    WorkEphem.Points[p].Speed = rate;
  }
  ev.Chart = WorkEphem;
  ev.Second.Kind = 107;
}

void TTransits::DirectedPositions() {
  TAstroEvent& ev = *Event;
  const double r = Technique() == 4 ? kSunMean : 1.0;
  const bool sidereal = Vars.Opts[0];
  Vars.Opts[0] = false;
  const double arc = (JulDayYear(WorkDay()) - ev.Second.Date.Year()) * r;
  for (int p = 0; p < kMovingPoints; ++p) {
    WorkEphem.Points[p].Longitude = Mod360(ev.GetLongitude2(p) + arc);
    WorkEphem.Points[p].Speed = r;
  }
  Vars.Opts[0] = sidereal;
  ev.Chart = WorkEphem;
}

void TTransits::ComputeAnglesAndHouses(double julianDay) { AnglesAndHousesOf(*Event, julianDay); }

TEphem TTransits::ChartOfEvent(const TTransinfos& event, int transitKind) {
  // A chart object of its own: the engine's chart keeps its transit state for the next
  // search, and the active point set of the window is put back.
  const TPointSet active = ActivePointSet();
  const int keptKind = ::TransitChartKind;
  TAstroEvent moment;
  moment.LoadEphems(&NatalEphem, &NatalEphem, nullptr, nullptr, nullptr);
  moment.Second.Kind = 107;
  CastTechniqueChart(moment, Technique(), event.ExactJD, event.ChartKind, transitKind);
  const TTrueDate shown = moment.Chart.Date;
  moment.Chart.Cusps = NatalEphem.Cusps;
  moment.Chart.HouseStarts = NatalEphem.HouseStarts;
  AnglesAndHousesOf(moment, event.ExactJD);
  moment.Chart.Date = shown;
  ActivePointSet() = SavedActivePoints;
  moment.ComputePartOfFortune();
  moment.SetPointEquatorial(15, moment.GetLongitude(15));
  moment.Chart.Names = NatalEphem.Names;
  ActivePointSet() = active;
  ::TransitChartKind = keptKind;
  return moment.Chart;
}

void TTransits::AnglesAndHousesOf(TAstroEvent& ev, double julianDay) {
  SetActivePoints();
  const double shift =
      IsSiderealOn() ? GetAyanamsa(ev.Chart.Date.Jjulien()) - GetAyanamsa(ev.Second.Date.Jjulien()) : 0.0;
  auto& points = ev.Chart.Points;
  const bool asc = IsActivePoint(16), mc = IsActivePoint(17);
  if (asc || mc) {
    ev.Chart.Date.SetJjulien(julianDay);
    ev.Work.WorkDate.SetJjulien(julianDay);
    ev.ComputeSiderealTime();
    points[16].Longitude = asc ? ev.AscendantFromRamc() : Mod360(points[16].Longitude - shift);
    points[17].Longitude = mc ? ev.MidheavenFromRamc() : Mod360(points[17].Longitude - shift);
  } else {
    points[16].Longitude = Mod360(NatalEphem.Points[16].Longitude - shift);
    points[17].Longitude = Mod360(NatalEphem.Points[17].Longitude - shift);
  }
  for (int n : {16, 17}) {
    double ra = 0, dec = 0;
    ev.EclipticToEquatorial(ra, dec, 0.0, points[n].Longitude / kRad);
    points[n].RightAscension = ra;
    points[n].Declination = dec;
  }
  const auto& light = Options->MovingFortune() ? points : NatalEphem.Points;
  points[15].Longitude = Mod360(light[16].Longitude + light[1].Longitude - light[0].Longitude);
  for (int i = 0; i < 12; ++i) {
    const double cusp = Mod360(NatalEphem.Cusps[i] - shift);
    ev.Chart.Cusps[i] = cusp;
    ev.Chart.HouseStarts[i] = Mod360(NatalEphem.HouseStarts[i] - shift);
    TPointEntry& e = points[32 + i];
    e.Longitude = cusp;
    double ra = 0, dec = 0;
    ev.EclipticToEquatorial(ra, dec, 0.0, cusp / kRad);
    e.RightAscension = ra;
    e.Declination = dec;
    e.Speed = 0;
  }
}

// ------------------------------------------------------------------ positions

double TTransits::TransitPosition(int p, double julianDay) {
  TAstroEvent& ev = *Event;
  switch (Technique()) {
    case 2: {
      TChartKeep kept(ev, true);
      SetChartDay(julianDay);
      ev.Chart.EventsYear = int16_t(RevJulYear(julianDay));
      RunPrimaryDirections(ev, p);
      const double x = ev.GetLongitude(p);
      kept.Restore();
      return x;
    }
    case 5:
      // The symbolic point at that day: the natal degree moved by the arc of its rate.
      return Mod360(NatalEphem.Points[p].Longitude + SymbolicPointArc(ev, stepKind_, julianDay));
    default:
      SetChartDay(julianDay);
      ComputeSearchPoint(ev, p);
      return ev.GetLongitude(p);
  }
}

namespace {

// The step's share (0 at its start, 1 at its end) at which a distance that goes from d0
// to d1 while changing at v0 and v1 a day is 0, on the cubic through the two ends; -1
// when the cubic gives no root within the step.
double HermiteCrossing(double d0, double d1, double v0, double v1) {
  if (d0 == d1) return -1;
  double s = d0 / (d0 - d1);
  for (int i = 0; i < 8; ++i) {
    const double s2 = s * s, s3 = s2 * s;
    const double h = (2 * s3 - 3 * s2 + 1) * d0 + (s3 - 2 * s2 + s) * v0 + (-2 * s3 + 3 * s2) * d1 + (s3 - s2) * v1;
    const double dh = (6 * s2 - 6 * s) * d0 + (3 * s2 - 4 * s + 1) * v0 + (-6 * s2 + 6 * s) * d1 + (3 * s2 - 2 * s) * v1;
    if (dh == 0) return -1;
    s -= h / dh;
  }
  return s >= -0.01 && s <= 1.01 ? s : -1;
}

}  // namespace

double TTransits::NewtonEstimate(int p, int t, bool fixedTarget, double target, double angle, double estimate,
                                 bool* settled) {
  if (settled) *settled = false;
  // The bodies' own motion (transits, progressions) only, for bodies of their own ephemeris.
  if (Technique() > 1 || !IsOwnEphemerisBody(p) || (!fixedTarget && !IsOwnEphemerisBody(t))) return estimate;
  TAstroEvent& ev = *Event;
  double day = estimate;
  // The first estimate from the places and speeds at both ends of the one-day step.
  {
    const int k = SubStep;
    const bool moving = !fixedTarget;
    const double from = moving ? PrevPositions[k][t] + angle : target + angle;
    const double d0 = ArcFrom(from, PrevPositions[k][p]);
    const double change =
        ArcFrom(PrevPositions[k][p], CurPositions[k][p]) - (moving ? ArcFrom(PrevPositions[k][t], CurPositions[k][t]) : 0);
    const double v0 = prevSpeeds_[p] - (moving ? prevSpeeds_[t] : 0);
    const double v1 = WorkEphem.Points[p].Speed - (moving ? WorkEphem.Points[t].Speed : 0);
    const double s = HermiteCrossing(d0, d0 + change, v0, v1);
    if (s >= 0) day = WorkDay() - 1 + s;
  }
  for (int i = 0; i < 8; ++i) {
    SetChartDay(day);
    ComputeSearchPoint(ev, p);
    const double x1 = ev.GetLongitude(p), v1 = ev.Chart.Points[p].Speed;
    double x2 = target, v2 = 0;
    if (!fixedTarget) {
      ComputeSearchPoint(ev, t);
      x2 = ev.GetLongitude(t);
      v2 = ev.Chart.Points[t].Speed;
    }
    const double d = ArcFrom(x2 + angle, x1);
    const double v = v1 - v2;
    // Well within the search's 1e-7 degree, or a step below what a Julian day can hold.
    if (std::fabs(d) < 2e-8 || (v != 0 && std::fabs(d / v) < 1e-9)) return day;
    // Near a station the motion cannot be trusted: the search of its own takes over.
    if (std::fabs(v) < 1e-4 || std::fabs(d / v) > 1) return estimate;
    day -= d / v;
    if (std::fabs(day - estimate) > 2) return estimate;
    // A Newton step misses by about a half of the curvature times the step squared over the
    // speed: with the step's change of speed as the curvature (ten times over, for safety),
    // below 1e-9 day the place need not be computed again to be sure of it.
    if (settled && fixedTarget && Technique() == 0) {
      const double curvature = 10 * std::fabs(WorkEphem.Points[p].Speed - prevSpeeds_[p]) + 1e-6;
      if (curvature * (d / v) * (d / v) / (2 * std::fabs(v)) < 1e-9) {
        *settled = true;
        return day;
      }
    }
  }
  return estimate;
}

double TTransits::TargetLongitude(int t) {
  TAstroEvent& ev = *Event;
  const TEphem& record = NatalPass() || t == 16 || t == 17 ? NatalEphem : WorkEphem;
  const double x = record.Points[t].Longitude;
  if (!IsSiderealOn()) return Mod360(x);
  const double day = ChartDay();
  SetChartDay(record.Date.Jjulien());
  const double converted = ev.ToChartZodiac(x);
  SetChartDay(day);
  return converted;
}

// ------------------------------------------------------------------ detection

void TTransits::DetectEvents(int p, int kind, double previous, double current) {
  if (previous == current) return;
  if (std::fabs(current - previous) > 340) (previous < current ? previous : current) += 360.0;
  const double lo = std::min(previous, current), hi = std::max(previous, current);
  if (!FirstStep) {
    std::array<TSearchedAspect, 51> aspects{};
    int count = 0;
    for (int a = 1; a <= 50; ++a)
      if (Options->Aspects(p, a)) aspects[count++] = {a, AspectAngle(a)};
    const uint64_t targets = NatalPass() ? Options->NatalTargets(p) : Options->TransitTargets(p);
    // The moving body's own place as a target: one reading for all its pairs and aspects.
    const double moving = targets != 0 && count > 0 ? TargetLongitude(p) : 0.0;
    for (int t = 0; t < PointCount; ++t)
      if ((targets >> t) & 1u)
        AspectsOfPair(p, t, kind, lo, hi, std::span<const TSearchedAspect>(aspects.data(), count), moving);
  }
  auto lift = [&](double c) { return (lo > 360 || hi > 360) && c < 16 ? c + 360.0 : c; };
  for (int h = 1; h <= 12; ++h) {
    if (!Options->Houses(p, h)) continue;
    const double c = lift(Event->GetCusp2(h));
    if (lo <= c && c <= hi && hi - lo < 30) HouseIngressEvent(p, h, kind, (hi - c) / (hi - lo));
  }
  for (int s = 1; s <= 12; ++s) {
    if (!Options->SignIngresses(p, s)) continue;
    const double c = lift((s - 1) * 30.0);
    if (lo <= c && c <= hi && hi - lo < 30) SignIngressEvent(p, s, kind, (hi - c) / (hi - lo));
  }
}

void TTransits::AspectsOfPair(int p, int t, int kind, double lo, double hi, std::span<const TSearchedAspect> aspects,
                              double moving) {
  if (FirstStep || aspects.empty() || !PairAllowed(p, t)) return;
  const double target = TargetLongitude(t);
  if (lo == hi || target == lo || target == hi || (p == t && !NatalPass())) return;
  // The target's own motion over the step, for the aspects its motion may bring (a faster
  // moving target): the same for every aspect of the pair, so read once.
  const int k = SubStep;
  const bool targetMotion = p != 31 && t != 31;
  double tp = 0, tc = 0;
  if (targetMotion) {
    tp = PrevPositions[k][t];
    tc = CurPositions[k][t];
    if (std::fabs(tc - tp) > 340) (tp < tc ? tp : tc) += 360.0;
  }
  const double targetLo = std::min(tp, tc), targetHi = std::max(tp, tc);
  for (const TSearchedAspect& aspect : aspects) {
    double x = target + aspect.angle;  // both within a turn
    if (x >= 360.0) x -= 360.0;
    double lifted = 0;
    bool crossed = LiftIntoRange(x, lo, hi, lifted);
    if (!crossed && targetMotion)
      crossed = LiftIntoRange(WrapOnce(moving - aspect.angle), targetLo, targetHi, lifted);
    if (crossed) AspectCandidate(aspect.type, p, kind, t, lo, hi, x);
  }
}

bool TTransits::PairAllowed(int p, int t) const {
  if (p == t && !NatalPass()) return false;
  if (t <= 31 && !PointInSet(SavedActivePoints, t)) return false;
  if (p <= 31 && !IsActivePoint(p)) return false;
  auto pair = [&](int a, int b) { return (p == a && t == b) || (p == b && t == a); };
  auto among = [&](int a, int lo, int hi) { return a >= lo && a <= hi; };
  if (pair(16, 32) || pair(16, 38) || pair(10, 11)) return false;
  if ((among(p, 12, 14) && among(t, 23, 25)) || (among(t, 12, 14) && among(p, 23, 25))) return false;
  if ((among(p, 16, 17) && among(t, 32, 43)) || (among(t, 16, 17) && among(p, 32, 43))) return false;
  return true;
}

void TTransits::AspectCandidate(int a, int p, int kind, int t, double lo, double hi, double x) {
  // The share of the step between the crossing and the step's end: from the body's own
  // motion, or from the change of the two bodies' distance when both move.
  const int k = SubStep;
  const double before = ArcFrom(x, hi);
  double divisor = hi - lo;
  if (!NatalPass() && Technique() <= 1)
    divisor = ArcFrom(PrevPositions[k][p], CurPositions[k][p]) - ArcFrom(PrevPositions[k][t], CurPositions[k][t]);
  double fraction = divisor != 0 ? before / divisor : 0.0;
  if (std::fabs(fraction) > 1) fraction = 0;
  AspectEvent(p, t, kind, fraction, a);
}

// ------------------------------------------------------------------ events

void TTransits::SetZoneFields(TTransinfos& record) {
  record.ZoneOffset = ZoneOffsetAtUt(NatalEphem.Date, record.ExactJD);
  record.ShiftedJD = record.ExactJD - record.ZoneOffset;
}

void TTransits::SplitOrb(double orb, double& after, double& before) const {
  const int s = Vars.separatif;
  if (s != 50) {
    after = orb * 2 * (100 - s) / 100.0;
    before = -orb * 2 * s / 100.0;
  } else {
    after = orb;
    before = -orb;
  }
}

void TTransits::AspectEvent(int p, int t, int kind, double fraction, int a) {
  if (FirstStep || fraction == 0 || (std::fabs(fraction) > 1 && Technique() == 0) || !SunMoved() ||
      (p == t && !NatalPass()))
    return;
  TAstroEvent& ev = *Event;
  const double w = WorkDay();
  const double estimate = w - fraction;
  if (Options->DasaFilter && Technique() == 0 && !IsLordAt(p, t, estimate)) return;
  const bool directed = Technique() >= 2;
  const bool natal = NatalPass();
  TTransinfos r;
  r.EventKind = TransitAspect;
  r.Retro1 = (directed ? ev.Second : ev.Chart).Points[p].Speed < 0 ? -1 : 0;
  const TEphem& second = directed ? ev.Second : (natal ? NatalEphem : ev.Chart);
  r.Retro2 = second.Points[t].Speed < 0 ? -1 : 0;
  r.ChartKind = kind;
  r.AspectType = a;
  r.Body1 = p;
  r.Body2 = t;
  r.Body3 = 31;

  const int k = SubStep;
  const double target = TargetLongitude(t);
  TChartKeep kept(ev, Technique() == 2);
  bool settled = false;
  double exact = NewtonEstimate(p, t, natal, target, AspectAngle(a), estimate, &settled);
  double found = exact;
  if (settled) {
    // Exact to far better than the search's 1e-7 degree: the places are the aspect's own.
    r.Lon1 = Mod360(target + AspectAngle(a));
    r.Lon2 = target;
  } else {
    TransitPosition(p, exact);
    found = FindExactTime(ev, Technique(), natal, p, t, &r.Lon1, &r.Lon2, &exact, a, PrevPositions[k][p],
                          PrevPositions[k][t], CurPositions[k][p], CurPositions[k][t], target);
  }
  kept.Restore();
  if (found == 0.0) return;
  if ((Technique() < 2 || Technique() > 4) && std::fabs(found - w) > 2) return;
  r.ExactJD = found;
  SetZoneFields(r);
  r.ToNatal = natal ? -1 : 0;
  r.NatalFlagB = 0;
  if (natal && a == 1 && JulDayAtMidnight(found) == JulDayAtMidnight(GetLocalJulDay(NatalEphem.Date))) return;
  r.HouseNumber = 0;
  r.House1 = HouseOfLongitudeIn2(ev, r.Lon1);
  r.House2 = HouseOfLongitudeIn2(ev, r.Lon2);
  int dominant = 0;
  r.Dominance = uint8_t(AspectDominance(ev, p, t, dominant, 100));
  double after = 0, before = 0;
  SplitOrb(Orbes().TransitOrb(p, t, a), after, before);
  if (!(Technique() == 2 && !natal)) OrbSpan(r, a, p, t, found, after, before);
  if (r.EndJD < r.StartJD) std::swap(r.StartJD, r.EndJD);
  Transits.AddTransit(r);
}

double TTransits::ExactCrossing(int p, double estimate, double target, double& lon1) {
  TAstroEvent& ev = *Event;
  TChartKeep kept(ev, Technique() == 2);
  bool settled = false;
  double exact = NewtonEstimate(p, 31, true, target, 0.0, estimate, &settled), lon2 = 0;
  if (settled) {
    lon1 = Mod360(target);
    kept.Restore();
    return exact;
  }
  TransitPosition(p, exact);
  const int k = SubStep;
  const double found = FindExactTime(ev, Technique(), NatalPass(), p, 31, &lon1, &lon2, &exact, 1,
                                     PrevPositions[k][p], 0, CurPositions[k][p], 0, target);
  kept.Restore();
  return found;
}

bool TTransits::IngressRecord(TTransinfos& record, uint8_t eventKind, int p, int kind, double estimate, double aim) {
  if (Options->DasaFilter && !IsLordAt(p, -1, estimate)) return false;
  record.EventKind = eventKind;
  record.Retro1 = (Technique() >= 2 ? Event->Second : Event->Chart).Points[p].Speed < 0 ? -1 : 0;
  record.ChartKind = kind;
  record.AspectType = kNoAspect;
  record.Body1 = p;
  record.Body2 = record.Body3 = 31;
  record.Lon2 = aim;
  // A failed search is no event: 0 marks a failed search.
  record.ExactJD = ExactCrossing(p, estimate, aim, record.Lon1);
  if (record.ExactJD == 0.0) return false;
  SetZoneFields(record);
  return true;
}

void TTransits::HouseIngressEvent(int p, int house, int kind, double fraction) {
  if (FirstStep || fraction == 0 || !SunMoved() || p == 16 || p == 17) return;
  TTransinfos r;
  if (!IngressRecord(r, TransitHouseIngress, p, kind, ChartDay() - fraction, Event->GetCusp2(house) + 0.0000001))
    return;
  r.HouseNumber = house;
  double after = 0, before = 0;
  SplitOrb(Orbes().TransitOrb(p, 16, 1), after, before);
  OrbSpan(r, 1, p, house + 31, r.ExactJD, after, before);
  if (r.EndJD < r.StartJD) std::swap(r.StartJD, r.EndJD);
  r.House1 = house;
  r.House2 = 0;
  Transits.AddTransit(r);
}

void TTransits::SignIngressEvent(int p, int sign, int kind, double fraction) {
  if (!NatalPass() || FirstStep || fraction == 0 || !SunMoved()) return;
  TTransinfos r;
  if (!IngressRecord(r, TransitSignIngress, p, kind, WorkDay() - fraction, (sign - 1) * 30.0 + 0.00000000001)) return;
  // The position at the exact moment, a hair inside the sign entered.
  r.Lon1 += 0.000001;
  r.House1 = HouseOfLongitudeIn2(*Event, r.Lon1 + 0.0000001);
  Transits.AddTransit(r);
}

double TTransits::StationSpeed(int p, double julianDay) {
  // The corrected Black Moon and Priapus store their motion over the next day, whose sign
  // changes half a day away from the station: their motion over a minute either side.
  if (p == 14 || p == 25) {
    constexpr double h = 1.0 / 1440;
    const double before = TransitPosition(p, julianDay - h);
    return ArcFrom(before, TransitPosition(p, julianDay + h)) / (2 * h);
  }
  TransitPosition(p, julianDay);
  return Event->Chart.Points[p].Speed;
}

double TTransits::StationTime(int p, double from, double to) {
  double a = from, b = to;
  double va = StationSpeed(p, a), vb = StationSpeed(p, b);
  if ((va < 0) == (vb < 0)) {
    // A speed read as a difference over a day turns half a day off the station.
    a = from - 0.5;
    b = to + 0.5;
    va = StationSpeed(p, a);
    vb = StationSpeed(p, b);
    if ((va < 0) == (vb < 0)) return -1;
  }
  // Regula falsi on the speed, halving the value kept on the side that stays (Illinois),
  // so that the bracket closes on the sign change even where the speed curves.
  int kept = 0;
  double m = 0.5 * (a + b);
  for (int i = 0; i < 60 && b - a > kStationPrecision; ++i) {
    m = vb != va ? (a * vb - b * va) / (vb - va) : 0.5 * (a + b);
    if (!(m > a && m < b)) m = 0.5 * (a + b);
    const double vm = StationSpeed(p, m);
    if (vm == 0) return m;
    if ((vm < 0) == (va < 0)) {
      a = m;
      va = vm;
      if (kept == 1) vb *= 0.5;
      kept = 1;
    } else {
      b = m;
      vb = vm;
      if (kept == -1) va *= 0.5;
      kept = -1;
    }
    if (std::fabs(vm) < 1e-12) return m;
  }
  return b - a <= kStationPrecision ? 0.5 * (a + b) : m;
}

void TTransits::StationEvent(int p) {
  if (!Options->Stations) return;
  TAstroEvent& ev = *Event;
  TChartKeep kept(ev, Technique() == 2);
  const double w = WorkDay();
  // The station is the moment the speed changes sign, searched on the speed itself
  // between the two ends of the step: an estimate from one day's positions can fall
  // hours away, since the speed curves most where it crosses zero.
  double day = StationTime(p, w - 1.0, w);
  if (day < 0) {
    // No sign change the search can hold: the estimate from the positions around noon.
    const double c = std::trunc(w) + 0.5;
    const double before = TransitPosition(p, c - 0.5);
    const double after = TransitPosition(p, c + 0.5);
    const double middle = TransitPosition(p, c);
    const double speed = ev.Chart.Points[p].Speed;
    day = speed != 0 ? c + (ArcFrom(middle, before) - ArcFrom(middle, after)) / speed : c;
    day = std::clamp(day, w - 1.0, w);
  }
  // The record takes the body's place at its station.
  TransitPosition(p, day);
  const int kind = WorkEphem.Points[p].Speed < 0 ? TransitStationRetrograde : TransitStationDirect;
  AddSpecialEvent(kind, p, QString(), 0, 0, -1, -1, 31, day);
  kept.Restore();
}

void TTransits::AddSpecialEvent(int eventKind, int p, const QString& text, int toNatal, int natalFlagB, int retro2,
                                int retro1, int q, double julianDay) {
  TAstroEvent& ev = *Event;
  TTransinfos r;
  r.ExactJD = julianDay;
  SetZoneFields(r);
  r.EventKind = uint8_t(eventKind);
  r.Body1 = p;
  r.AspectType = kNoAspect;
  r.Text = text;
  r.Lon1 = ev.GetLongitude(p);
  r.Body2 = q;
  r.Body3 = 31;
  r.ToNatal = toNatal;
  r.NatalFlagB = natalFlagB;
  r.Retro2 = retro2;
  r.Retro1 = retro1;
  r.House1 = HouseOfPoint(ev, p);
  r.House2 = q >= 0 && q < PointCount && q != 31 ? HouseOfPoint(ev, q) : 0;
  Transits.AddTransit(r);
}

void TTransits::AddBodyEvent(int body, int eventKind, const QString& text, double julianDay) {
  // The body where it stands in the sky, whatever the technique: an eclipse or a phase
  // of the Moon is an event of the sky, not of a directed chart.
  TAstroEvent& ev = *Event;
  const TEphem keptChart = ev.Chart;
  const TEphem keptWork = WorkEphem;
  const bool sidereal = Vars.Opts[0];
  Vars.Opts[0] = false;
  SetChartDay(julianDay);
  ComputeChartPoint(ev, body);
  AddSpecialEvent(eventKind, body, text, 0, 0, 0, 0, 31, julianDay);
  Vars.Opts[0] = sidereal;
  ev.Chart = keptChart;
  WorkEphem = keptWork;
}

void TTransits::AddSolarEclipse(int type, double julianDay) {
  QString text;
  EclipseTypeText(type, text);
  AddBodyEvent(0, TransitEclipse, text, julianDay);
}

void TTransits::AddLunarEclipse(int type, double julianDay) {
  QString text;
  EclipseTypeText(type, text);
  AddBodyEvent(1, TransitEclipse, text, julianDay);
}

void TTransits::AddLunarPhase(int phase, double julianDay) {
  AddBodyEvent(0, TransitLunarPhase, GetResTextNum(452 + phase), julianDay);
}

// ------------------------------------------------------------------ orb spans

void TTransits::OrbSpan(TTransinfos& record, int a, int p, int t, double exact, double after, double before) {
  if (!OrbSpansOn || FirstStep) return;
  TAstroEvent& ev = *Event;
  TChartKeep kept(ev, Technique() == 2);
  const double year = TropicalYearLength(exact);
  switch (Technique()) {
    case 3:
      record.StartJD = exact + year * before;
      record.EndJD = exact + year * after;
      break;
    case 4:
      record.StartJD = exact + before / kSunMean * year;
      record.EndJD = exact + after / kSunMean * year;
      break;
    case 5:
      // The arc grows at a steady rate: the entry is the orb over that rate before the
      // exact day; the exit is walked forward.
      if (const double rate = SymbolicPointDailyRate(ev, stepKind_, exact); rate != 0)
        record.StartJD = exact + before / rate;
      SetChartDay(exact);
      record.EndJD = OrbEdgeSearch(p, t, a, exact, +1);
      break;
    default:
      SetChartDay(exact);
      record.StartJD = OrbEdgeSearch(p, t, a, exact, +1);
      kept.Restore();
      SetChartDay(exact);
      record.EndJD = OrbEdgeSearch(p, t, a, exact, -1);
      break;
  }
  kept.Restore();
}

bool TTransits::WithinOrb(int p, int t, int a, double posP, double posT, double angle, bool& halve) const {
  double separation = std::fabs(posP - posT);
  separation = std::fmod(separation, 360.0);
  if (separation > 180) separation = 360 - separation;
  const double distance = std::fabs(separation - angle);
  double orb = Orbes().Cell(p, a, t) / 60.0;
  if (Technique() == 2) orb -= 0.002;
  const bool within = orb > distance;
  if (within && distance > orb / 4) halve = true;
  return within;
}

double TTransits::OrbEdgeSearch(int p, int t, int a, double from, int direction) {
  const TPointSet keptSet = ActivePointSet();
  ActivePointSet() |= PointBit(p) | PointBit(t);
  const double angle = AspectAngle(AspectBaseType(a));
  const bool natal = NatalPass();
  const int tech = Technique();
  // The faster of two moving points walks; a point without a mean motion (a cusp, the
  // angles of a chart that does not move them) never does.
  if (!natal && (tech == 0 || tech == 3 || tech == 5) && t <= 30 && MeanDailyMotion(t) != -1.0 &&
      std::fabs(MeanDailyMotion(t)) > std::fabs(MeanDailyMotion(p)))
    std::swap(p, t);
  auto positionOfT = [&](double day) {
    return natal || t > 30 ? Event->GetLongitude2(t) : TransitPosition(t, day);
  };
  const double step = p == 1 && (tech == 0 || tech == 3 || tech == 5) ? 1.0 / 24 : 1.0;
  double move = tech == 2 ? 36.525 * step : step;
  double day = from;
  double posP = TransitPosition(p, day), posT = positionOfT(day);
  bool halve = false, halved = false;
  while (WithinOrb(p, t, a, posP, posT, angle, halve)) {
    if (p == t && posP == posT) break;
    if (halve && !halved) {
      move /= 2;
      halved = true;
    }
    day += direction * move;
    if (std::fabs(day - from) > kLongestOrbWalk) {
      day = 0;
      break;
    }
    posP = TransitPosition(p, day);
    posT = positionOfT(day);
  }
  ActivePointSet() = keptSet;
  return day;
}
