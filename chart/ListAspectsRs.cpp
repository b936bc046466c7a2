// The list of aspect records that keeps the strongest aspect of each pair of points.
#include "chart/ListAspectsRs.h"

int TListAspectsRs::AddAspect(const TAsp &record)
{
  Items.push_back(record);
  return Count() - 1;
}

bool TListAspectsRs::GetAspect(int index, TAsp &record) const
{
  if (index < 0 || index >= Count()) return false;
  record = Items[index];
  return true;
}

void TListAspectsRs::DeleteAspect(int index)
{
  if (index < 0 || index >= Count()) return;
  Items.erase(Items.begin() + index);
}

bool TListAspectsRs::FindPair(int a, int b, float strength)
{
  FoundIndex = -1;
  for (int i = 0; i < Count(); ++i) {
    const TAsp &r = Items[i];
    if ((r.Point1 == a && r.Point2 == b) || (r.Point1 == b && r.Point2 == a)) {
      // Compared at the precision the strength is given in, so an equal strength never replaces.
      if (strength > static_cast<float>(r.Strength)) FoundIndex = i;
      return true;
    }
  }
  return false;
}

void TListAspectsRs::KeepStrongest(const TAsp &record)
{
  if (!FindPair(record.Point1, record.Point2, static_cast<float>(record.Strength))) {
    AddAspect(record);
  } else if (FoundIndex >= 0) {
    DeleteAspect(FoundIndex);
    AddAspect(record);
  }
}

void TListAspectsRs::Clear()
{
  FoundIndex = -1;
  Items.clear();
}
