// The chart's point lists read in its zodiac, the start of a progression, the lunar
// octant, the orders of the aspect list and the backup windows keep of it.
#include <algorithm>
#include <cmath>
#include <utility>

#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "chart/DerivedChartService.h"

namespace {

// Entry `index` of one of a record's lists of extra points, or nullptr beyond it.
const TExtraPoint *ExtraEntry(const TEphem &e, int list, int index)
{
  auto pick = [index](const auto &entries) -> const TExtraPoint * {
    return index >= 0 && index < static_cast<int>(entries.size()) ? &entries[index] : nullptr;
  };
  switch (list) {
    case 0: return pick(e.ExtraList0);
    case 1: return pick(e.UranianList);
    case 2: return pick(e.ExtraList2);
    case 3: return pick(e.ExtraList3);
    case 8: return pick(e.ExtraList8);
    default: return nullptr;
  }
}

bool IsExtraList(int list) { return (list >= 0 && list <= 3) || list == 8; }
bool IsPoint(int index) { return index >= 0 && index < PointCount; }

// Shell sort of the first `count` aspects by halving gaps, each gap passed over until
// nothing moves; `exchange(a, b)` says that the two must trade places.
template <typename Exchange>
void ShellSortAspects(std::vector<TAsp> &aspects, int count, Exchange exchange)
{
  count = std::min(count, static_cast<int>(aspects.size()));
  for (int gap = count / 2; gap > 0; gap /= 2) {
    bool moved;
    do {
      moved = false;
      for (int i = 0; i + gap < count; ++i)
        if (exchange(aspects[i], aspects[i + gap])) {
          std::swap(aspects[i], aspects[i + gap]);
          moved = true;
        }
    } while (moved);
  }
}

}  // namespace

double TAstroEvent::GetListedLongitude(bool ownChart, int index, int list)
{
  const TEphem &record = ownChart ? Chart : Second;
  if (IsExtraList(list)) {
    const TExtraPoint *entry = ExtraEntry(record, list, index);
    return entry ? ToChartZodiac(entry->Longitude) : 0.0;
  }
  if (!ownChart) return list <= 8 && IsPoint(index) ? GetLongitude2(index) : 0.0;
  if (!IsPoint(index)) return 0.0;
  switch (list) {
    case 4: return GetLongitude(index);
    case 5: return GetLongitude2(index);
    case 6: return Wheel3 ? ToChartZodiac(Wheel3->Points[index].Longitude) : 0.0;
    case 7: return Wheel4 ? ToChartZodiac(Wheel4->Points[index].Longitude) : 0.0;
    default: return 0.0;
  }
}

void TAstroEvent::BeginProgression(int /*flag*/, int kind)
{
  const double jd = Chart.Date.Jjulien();
  Work.ReferenceJulDay = jd;
  ProgressionReferenceRamc = Chart.RamcRad;
  for (int n = 0; n < PointCount; ++n) ProgressionReferenceLongitudes[n] = Chart.Points[n].Longitude;
  Work.WorkDate.SetJjulien(jd);
  Chart.IsDerived = true;
  Chart.Label = QLatin1Char(' ') + ChartKindName(kind);
  SetChartKind(kind);
  if (TDerivedChartService *service = DerivedChartService()) service->UpdateDirectedChart(*this, kind, 1);
  Work.WorkDate.SetJjulien(jd);
}

int TAstroEvent::LunarPhaseOctant()
{
  double e = GetLongitude(1) - GetLongitude(0);
  // A Sun or Moon that could not be read has no octant.
  if (std::isnan(e)) return 0;
  if (e < 0) e += 360.0;
  const int octant = 1 + static_cast<int>(e / 45.0);
  return octant > 8 ? 8 : octant;
}

void TAstroEvent::SortAspectsByPair()
{
  ShellSortAspects(Aspects, Work.AspectCount,
                   [](const TAsp &a, const TAsp &b) { return a.Point1 > b.Point1 && a.Point2 > b.Point2; });
}

void TAstroEvent::SortAspects(int mode)
{
  if (mode == 1) {
    ShellSortAspects(Aspects, Work.AspectCount, [](const TAsp &a, const TAsp &b) { return a.Strength < b.Strength; });
  } else {
    ShellSortAspects(Aspects, Work.AspectCount, [](const TAsp &a, const TAsp &b) {
      return a.Point1 > b.Point1 || (a.Point1 == b.Point1 && a.Point2 < b.Point2);
    });
  }
}

void TAstroEvent::AllocAspectBackup()
{
  if (!AspectBackup) AspectBackup.emplace();
}

bool TAstroEvent::BackupAspects()
{
  if (!AspectBackup) return false;
  *AspectBackup = Aspects;
  Work.SavedAspectCount = Work.AspectCount;
  return true;
}

bool TAstroEvent::RestoreAspects()
{
  if (!AspectBackup) return false;
  Aspects = *AspectBackup;
  Work.AspectCount = Work.SavedAspectCount;
  return true;
}

void TAstroEvent::FreeAspectBackup() { AspectBackup.reset(); }

void TAstroEvent::CopyAspectsTo(std::vector<TAsp> &block, int &count) const
{
  block = Aspects;
  count = Work.AspectCount;
}

void SortAspectsByPosition(std::vector<TAsp> &aspects)
{
  std::stable_sort(aspects.begin(), aspects.end(),
                   [](const TAsp &a, const TAsp &b) { return a.Longitude1 > b.Longitude1; });
}
