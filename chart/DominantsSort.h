#pragma once
#include <utility>

// The sorts of the dominants computations: a Shell sort whose gap starts at
// `firstGap` halved, stage after stage down to 1; in each stage, passes over
// first..last-gap exchange entries i and i+gap when `before`(i+gap, i) holds,
// until a pass exchanges nothing. This fixes the order that equal keys keep.
// A last stage of gap 1 always runs, so that two entries are sorted too.
template <typename T, typename Before>
void DominantsShellSort(T* a, int first, int last, int firstGap, Before before) {
  if (last <= first) return;
  int gap = firstGap;
  bool sortedByOne = false;
  while (!sortedByOne) {
    gap /= 2;
    if (gap < 1) gap = 1;
    sortedByOne = gap == 1;
    bool swapped;
    do {
      swapped = false;
      for (int i = first; i <= last - gap; ++i)
        if (before(a[i + gap], a[i])) {
          std::swap(a[i], a[i + gap]);
          swapped = true;
        }
    } while (swapped);
  }
}
