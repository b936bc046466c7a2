#pragma once
// A list of aspect records on which a series of charts (the year of a return, a
// progression) keeps the strongest aspect of each pair of points. The list owns
// copies of the whole records.
#include <vector>

#include "foundation/ChartRecords.h"

class TListAspectsRs {
 public:
  TListAspectsRs() = default;
  virtual ~TListAspectsRs() = default;

  int Count() const { return static_cast<int>(Items.size()); }
  bool IsEmpty() const { return Items.empty(); }
  // Appends a copy of the record; returns its index.
  int AddAspect(const TAsp &record);
  // Copies the record of item index; false (record untouched) for an index out of the list.
  bool GetAspect(int index, TAsp &record) const;
  // Removes item index; the following items move down. An index out of the list does nothing.
  void DeleteAspect(int index);
  // Whether an item joins points a and b (either order). FoundIndex becomes the index of
  // the first such item when the given strength is above the item's, else stays -1.
  bool FindPair(int a, int b, float strength);
  // Keeps the record when its pair is new or stronger than the stored one (which it then
  // replaces, appended at the end); drops it otherwise.
  void KeepStrongest(const TAsp &record);
  virtual void Clear();

  int FoundIndex = -1;

 private:
  std::vector<TAsp> Items;
};
