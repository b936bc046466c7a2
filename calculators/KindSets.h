#pragma once
#include <initializer_list>

// Whether k is one of the listed kinds.
inline bool In(int k, std::initializer_list<int> kinds)
{
  for (int x : kinds)
    if (x == k) return true;
  return false;
}
