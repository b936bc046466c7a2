/*
 * Maintains the point sets, sets up and tears down chart objects, changes their kind, date and
 * place, and manages the heap TEphem records behind the further wheels and backups. Those records
 * come from the shared allocator through NewEphem and must go back through DisposeEphem, not
 * delete. The house system is kept in the global Vars rather than in the chart, so storing it for
 * one chart also changes what others read.
 */
#include "chart/AstroEvent.h"

#include <cmath>
#include <new>

#include "chart/ChartAnalysis.h"
#include "chart/IndianPeriods.h"
#include "chart/OrbSets.h"
#include "foundation/MemoryAlloc.h"
#include "foundation/Variables.h"

namespace {

// Each thread has its own sets, empty at first; UpdateActivePointSet must run on a thread before
// they are read there, which constructing a chart does.
thread_local TPointSet g_activeSet = 0;
thread_local TPointSet g_analysisSet = 0;

bool InList(int kind, std::initializer_list<int> list)
{
  for (int k : list)
    if (k == kind) return true;
  return false;
}

bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

}  // namespace

TPointSet &ActivePointSet() { return g_activeSet; }
TPointSet &AnalysisPointSet() { return g_analysisSet; }

void UpdateActivePointSet()
{
  // Points 0 to 29 follow their flags in Vars, 30 and 31 are forced off, and 32 to 43 are forced
  // on. The forced values are written back to Vars as well.
  g_activeSet = 0;
  Vars.CorpsRecherches1[30] = false;
  Vars.CorpsRecherches1[31] = false;
  for (int n = 0; n < 44; ++n) {
    if (n >= 32) Vars.CorpsRecherches1[n] = true;
    if ((Vars.CorpsRecherches1[n] && n < 30) || n >= 32) g_activeSet |= PointBit(n);
  }
  g_analysisSet = 0;
  for (int n = 0; n <= 11; ++n) g_analysisSet |= PointBit(n);
  // A value of 48 or more lies outside the set and adds no point.
  if (Vars.LilithAnalysed < 48) g_analysisSet |= PointBit(Vars.LilithAnalysed);
}

int ActivePointsHigh()
{
  int count = 0;
  for (int n = 0; n <= 30; ++n) count += IsActivePoint(n);
  // This is the last index in a zero-based list of active points, not a point number: three active
  // points give 2, none gives -1.
  return count - 1;
}

int ActivePlanetsHigh()
{
  int count = 0;
  for (int n = 0; n <= 17; ++n) count += IsActivePoint(n);
  return count - 1;
}

TAstroEventWorkRecord::TAstroEventWorkRecord()
{
  for (int i = 0; i < 9; ++i) {
    WheelYearsCached[i] = -11000;
    WheelYears[i] = Vars.EventsYear;
  }
}

TAstroEvent::TAstroEvent()
{
  // The allocator that holds the wheels must outlive every chart object, also a static one.
  MemoryAlloc();
  InvalidateZodiacCache();
  // Must come before the two counts below, which read this thread's active set.
  UpdateActivePointSet();
  Work.ActivePointsHigh = ::ActivePointsHigh();
  Work.ActivePlanetsHigh = ::ActivePlanetsHigh();
  Aspects.reserve(64);
  Cycles = std::make_unique<TcyclesHindous>(*this);
  Analysis = CreateChartAnalysis();
  // A raw back pointer; it stays valid because charts cannot be copied and the chart owns its
  // analysis.
  if (Analysis) Analysis->Event = this;
}

TAstroEvent::~TAstroEvent()
{
  DisposeEphem(KeptWheel3);
  DisposeEphem(KeptSecond);
  DisposeEphem(Wheel3);
  DisposeEphem(Wheel4);
  DisposeEphem(Wheel5);
  DisposeEphem(KeptChart);
  for (TEphem *&b : Backups) DisposeEphem(b);
  // SetDateAndPlace leaves a pointer to this chart in the orb sets. It is cleared only if it is
  // still this one, so another chart's binding survives.
  if (Orbes().Event == this) Orbes().Event = nullptr;
}

void TAstroEvent::UpdateSun() { ComputeSun(); }

void TAstroEvent::SetChartKind(int kind)
{
  // Setting the same kind again keeps PrevKind and the selected orbs.
  if (kind == Chart.Kind) return;
  Chart.PrevKind = Chart.Kind;
  Chart.Kind = static_cast<uint8_t>(kind);
  // Kinds 110 and 178 borrow the orbs of kind 156, while the second chart's setter passes its kind
  // as it is.
  Orbes().SelectForKind(kind == 110 || kind == 178 ? 156 : kind, false);
}

void TAstroEvent::SetSecondChartKind(int kind)
{
  Second.Kind = static_cast<uint8_t>(kind);
  Orbes().SelectForKind(kind, false);
}

bool TAstroEvent::IsDerivedChart() const { return Chart.IsDerived && IsDerivedKind(Chart.Kind); }

bool TAstroEvent::IsDerivedNotHorary() const { return Chart.Kind != 109 && IsDerivedChart(); }

bool TAstroEvent::IsDerivedChartEx() const
{
  const int k = Chart.Kind;
  const bool listed = InRange(k, 105, 107) ||
                      InList(k, {124, 130, 134, 163, 167, 168, 169, 172, 174, 180, 186, 187, 192, 203, 206, 207});
  // The list admits kinds beyond IsDerivedKind, but Chart.IsDerived is required on either side.
  return (Chart.IsDerived && listed) || IsDerivedChart();
}

bool TAstroEvent::IsCalculableKind() const
{
  const int k = Chart.Kind;
  return !(k == 130 || InRange(k, 139, 142) || InList(k, {170, 171, 177, 182, 206, 207}));
}

bool TAstroEvent::IsUnderivedSpecialKind() const
{
  return !Chart.IsDerived && InList(Chart.Kind, {170, 171, 182});
}

void TAstroEvent::SetDateAndPlace(const tcity &place, double trueJulDay, double specialZone)
{
  // Every wheel back to the chart itself.
  Chart.VariantType = 0;
  Second.VariantType = 0;
  if (Wheel3) Wheel3->VariantType = 0;
  if (Wheel4) Wheel4->VariantType = 0;
  Chart.Date.SetTrueJulDay(trueJulDay);
  Chart.Date.SetCity(place);
  Chart.Date.SpecialZone = specialZone;
  SetCountryText();
  Orbes().Event = this;
}

void TAstroEvent::SetProgressedDate(TEphem &e)
{
  // d is the count of days from the second chart's date to this one; kinds 154 and 169 reverse its
  // sign, counting backwards.
  double d = (e.Kind == 154 || e.Kind == 169) ? Second.Date.Jjulien() - e.Date.Jjulien()
                                              : e.Date.Jjulien() - Second.Date.Jjulien();
  if (!Vars.IsDailyDate && !e.ExactProgression) d = std::nearbyint(d);
  // One day stands for one year: 30 days give a date about 30 years after the second chart's. If
  // that year is within one of EventsYear it becomes the date; otherwise the date is set d days
  // from the second chart's, which for kinds 154 and 169 mirrors it.
  const double t = Second.Date.Jjulien() + d * 365.25;
  if (std::abs(JulDayYear(t) - Chart.EventsYear) < 2)
    e.Date.SetJjulien(t);
  else
    e.Date.SetJjulien(Second.Date.Jjulien() + d);
}

void TAstroEvent::StoreAsReference()
{
  Chart.RefSunLongitude = Chart.BaseSunLongitude;
  Chart.RefMoonLongitude = Chart.BaseMoonLongitude;
  // Kinds in the set leave Second untouched, though the Sun and Moon references above are still
  // updated.
  if (!IsInKindSet(Chart.Kind)) CopyEphem(&Chart, &Second);
}

// ---- TEphem records ----

void InitEphem(TEphem *&p)
{
  if (p) *p = TEphem();
}

void CopyEphem(const TEphem *source, TEphem *destination)
{
  if (!source || !destination || source == destination) return;
  *destination = *source;
}

// Heap records live in blocks of the shared allocator: derived-chart computations
// make and drop many copies, and whole blocks keep them off the general heap.
void FinalizeEphem(TEphem *&p)
{
  // The record's strings, arrays and date go; its block stays with the allocator.
  if (p) p->~TEphem();
  // The address is lost here, so a caller that wants to release the block must save it first, as
  // DisposeEphem does.
  p = nullptr;
}

void NewEphem(TEphem *&p)
{
  // The old value of p is overwritten, not released, so p must not own a record on entry. A failed
  // allocation leaves p null, which callers must check.
  void *block = MemoryAlloc().AllocBlock(static_cast<int32_t>(sizeof(TEphem)));
  p = block ? new (block) TEphem() : nullptr;
}

void NewEphemCopy(const TEphem *source, TEphem *&p)
{
  NewEphem(p);
  if (p) CopyEphem(source, p);
}

void DisposeEphem(TEphem *&p)
{
  if (!p) return;
  void *block = p;
  FinalizeEphem(p);
  MemoryAlloc().ReleaseBlock(block);
}

void MoveEphem(TEphem *&p, TEphem *destination)
{
  // The source is disposed of even when destination is null, so its contents are then lost;
  // destination must be a different record.
  CopyEphem(p, destination);
  DisposeEphem(p);
}

// ---- House system of a chart ----

int EphemHouseSystem(const TEphem &chart)
{
  // A negative horary setting means none is chosen, and kind 109 then uses the general one.
  if (chart.Kind == 109 && Vars.horaryDomification >= 0) return Vars.horaryDomification;
  return Vars.UsedDomification;
}

int GetHouseSystem(const TAstroEvent &event) { return EphemHouseSystem(event.Chart); }

void StoreHouseSystem(const TAstroEvent &event, int code)
{
  // Same test as EphemHouseSystem, so the setting written is the one that was being read for this
  // chart.
  if (event.Chart.Kind == 109 && Vars.horaryDomification >= 0)
    Vars.horaryDomification = code;
  else
    Vars.UsedDomification = code;
}

int HouseCodeOfSweLetter(char letter)
{
  // Letters are matched in upper case only; callers must check for -1 before using the result as a
  // code.
  switch (letter) {
    case 'P': return 6;
    case 'K': return 3;
    case 'O': return 7;
    case 'R': return 8;
    case 'C': return 1;
    case 'X': return 4;
    case 'W': return 11;
    case 'T': return 12;
    // Equal houses from the Ascendant; the Midheaven stays the true one.
    case 'E':
    case 'A': return 5;
    default: return -1;
  }
}
