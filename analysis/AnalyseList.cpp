#include "analysis/AnalyseList.h"

#include <algorithm>

int TAnalyseList::LowestIndex() const {
  int lowest = 0;
  // The latest of equal lowest scores leaves first, so that earlier arrivals stay.
  for (int i = 1; i < Count(); ++i)
    if (Items[i].Score <= Items[lowest].Score) lowest = i;
  return lowest;
}

bool TAnalyseList::Add(int score, const QString& country, const QString& city, int countryNumber, int cityIndex) {
  TAList entry{score, country, city, countryNumber, cityIndex};
  if (Count() < Capacity) {
    Items.push_back(std::move(entry));
    return true;
  }
  const int lowest = LowestIndex();
  if (score <= Items[lowest].Score) return false;
  // The order of arrival is kept among the survivors: the weakest leaves, the newcomer
  // goes to the end.
  Items.erase(Items.begin() + lowest);
  Items.push_back(std::move(entry));
  return true;
}

void TAnalyseList::SortByScore() {
  std::stable_sort(Items.begin(), Items.end(), [](const TAList& a, const TAList& b) { return a.Score > b.Score; });
}

void TAnalyseList::RemoveDuplicates() {
  for (int i = Count() - 1; i >= 1; --i)
    if (Items[i].Score == Items[i - 1].Score && Items[i].City == Items[i - 1].City) Items.erase(Items.begin() + i);
}
