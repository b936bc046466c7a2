#include "transits/TransitList.h"

#include "chart/AspectTypes.h"

#include <cmath>
#include <utility>

namespace {

int gSortKey = 0;

template <typename T>
int Compare(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

bool SamePair(const TTransinfos& a, const TTransinfos& b) {
  return (a.Body1 == b.Body1 && a.Body2 == b.Body2) || (a.Body1 == b.Body2 && a.Body2 == b.Body1);
}

// Two entries for one event: the same aspect of the same pair (90 and 270 degrees count as
// one aspect) found twice, or a second ingress of a body within the window.
enum class Repeat { None, SameAspect, SameIngress };
Repeat RepeatOf(const TTransinfos& a, const TTransinfos& b) {
  if (a.EventKind != b.EventKind || !(std::fabs(a.ExactJD - b.ExactJD) < TTransitList::kRepeatWindow))
    return Repeat::None;
  if (SamePair(a, b) && AspectFamily(a.AspectType) == AspectFamily(b.AspectType)) return Repeat::SameAspect;
  if ((a.EventKind == TransitHouseIngress || a.EventKind == TransitSignIngress) && a.Body1 == b.Body1)
    return Repeat::SameIngress;
  return Repeat::None;
}

}  // namespace

void TTransitList::SetSortKey(int key) { gSortKey = key; }
int TTransitList::SortKey() { return gSortKey; }

const TTransinfos& TTransitList::EmptyRecord() {
  static const TTransinfos empty;
  return empty;
}

void TTransitList::AddTransit(const TTransinfos& record) { Items.push_back(record); }

void TTransitList::GetTransit(int index, TTransinfos& record) const { record = (*this)[index]; }

const TTransinfos& TTransitList::operator[](int index) const {
  return index >= 0 && index < Count() ? Items[index] : EmptyRecord();
}

void TTransitList::DeleteTransit(int index) {
  if (index >= 0 && index < Count()) Items.erase(Items.begin() + index);
}

int TTransitList::CompareTransits(const TTransinfos& a, const TTransinfos& b) {
  switch (gSortKey) {
    case 0: return Compare(a.ExactJD, b.ExactJD);
    case 1: return Compare(AspectAngle(a.AspectType), AspectAngle(b.AspectType));
    case 2: return Compare(a.Body1, b.Body1);
    case 3: return Compare(a.Body2, b.Body2);
    case 4: return Compare(a.Dominance, b.Dominance);
    case 5: return Compare(a.StartJD, b.StartJD);
    case 6: return Compare(a.EndJD, b.EndJD);
    case 7: return Compare(a.Lon1, b.Lon1);
    case 8: return Compare(a.Lon2, b.Lon2);
    default: return 0;
  }
}

void TTransitList::Sort() {
  // A Shell sort whose passes at one gap repeat until none exchanges: which of two
  // equal entries comes first decides which repeat RemoveDuplicates keeps, so the
  // order of equal keys follows this algorithm, not the standard library's.
  const int n = Count();
  for (int gap = (n - 1) / 2; gap > 0; gap /= 2) {
    bool exchanged = true;
    while (exchanged) {
      exchanged = false;
      for (int i = 0; i + gap < n; ++i)
        if (CompareTransits(Items[i], Items[i + gap]) == 1) {
          std::swap(Items[i], Items[i + gap]);
          exchanged = true;
        }
    }
  }
  // Two entries: the halved gap of 1 is 0, so compare them once more.
  if (n == 2 && CompareTransits(Items[0], Items[1]) == 1) std::swap(Items[0], Items[1]);
  RemoveDuplicates();
}

void TTransitList::RemoveDuplicates() {
  // Each deletion restarts the scan at the smaller index of the pair, as entries after
  // it have moved down by one.
  int start = 0;
  bool removed = true;
  while (removed) {
    removed = false;
    for (int i = start; i < Count() && !removed; ++i) {
      for (int j = Count() - 1; j >= start; --j) {
        if (j == i) continue;
        const Repeat r = RepeatOf(Items[i], Items[j]);
        if (r == Repeat::None) continue;
        int gone;
        if (r == Repeat::SameAspect) {
          const double spanI = std::fabs(Items[i].EndJD - Items[i].StartJD);
          const double spanJ = std::fabs(Items[j].EndJD - Items[j].StartJD);
          gone = spanI > spanJ ? j : (spanJ > spanI ? i : std::min(i, j));
        } else {
          gone = std::min(i, j);
        }
        DeleteTransit(gone);
        start = std::min(i, j);
        removed = true;
        break;
      }
    }
  }
}

void TTransitList::KeepPeriod(double firstDay, double lastDay) {
  std::erase_if(Items, [&](const TTransinfos& t) { return t.ExactJD < firstDay || t.ExactJD > lastDay; });
}
