#include "foundation/SignRulers.h"

namespace {
constexpr int N = 31;  // no planet
constexpr int F = -1;  // Jupiter or Venus by the flag

// [scheme][sign - 1]: first, second and third ruler.
constexpr int Table[10][12][3] = {
    {{4, N, N}, {0, N, N}, {0, N, N}, {1, N, N}, {0, N, N}, {2, N, N},
     {3, N, N}, {0, N, N}, {5, N, N}, {0, N, N}, {6, N, N}, {0, N, N}},
    {{5, N, N}, {0, N, N}, {6, N, N}, {0, N, N}, {4, N, N}, {0, N, N},
     {0, N, N}, {1, N, N}, {0, N, N}, {2, N, N}, {3, N, N}, {0, N, N}},
    {{1, N, N}, {0, N, N}, {2, N, N}, {3, N, N}, {1, N, N}, {5, N, N},
     {1, N, N}, {6, N, N}, {1, N, N}, {4, N, N}, {1, N, N}, {1, N, N}},
    {{4, 2, N}, {3, N, N}, {0, N, N}, {1, 5, N}, {0, N, N}, {2, 6, N},
     {3, N, N}, {4, N, N}, {5, N, N}, {0, N, N}, {6, 1, N}, {0, N, N}},
    {{4, N, N}, {6, N, N}, {1, N, N}, {4, 0, 1}, {2, 0, N}, {3, 2, N},
     {1, 3, N}, {0, 5, N}, {2, 5, N}, {3, 6, N}, {6, N, N}, {5, 4, N}},
    {{6, N, N}, {5, N, N}, {4, 1, N}, {0, N, N}, {2, N, N}, {1, 3, N},
     {0, N, N}, {2, 5, N}, {3, N, N}, {6, N, N}, {5, N, N}, {4, N, N}},
    {{1, N, N}, {0, N, N}, {2, N, N}, {3, N, N}, {F, N, N}, {5, N, N},
     {F, N, N}, {6, N, N}, {F, N, N}, {4, N, N}, {F, N, N}, {F, N, N}},
    {{3, N, N}, {F, N, N}, {5, N, N}, {F, N, N}, {6, N, N}, {F, N, N},
     {4, N, N}, {F, N, N}, {F, N, N}, {1, N, N}, {0, N, N}, {2, N, N}},
    {{0, N, N}, {2, N, N}, {3, 1, N}, {0, N, N}, {5, 2, N}, {3, N, N},
     {6, N, N}, {5, N, N}, {4, N, N}, {6, N, N}, {5, N, N}, {1, 4, N}},
    {{4, N, N}, {5, 4, N}, {6, N, N}, {1, 6, N}, {0, 1, N}, {2, 4, 0},
     {3, 2, N}, {3, N, N}, {5, 1, N}, {0, 5, N}, {6, 2, N}, {3, 6, N}},
};
}  // namespace

TSignRulers SignRulersByScheme(int sign, int flag, int scheme) {
  TSignRulers rulers{N, N, N};
  if (sign < 1 || sign > 12 || scheme < 0 || scheme > 9)
    return rulers;
  for (int i = 0; i < 3; ++i) {
    const int v = Table[scheme][sign - 1][i];
    rulers[i] = v == F ? (flag != 0 ? 5 : 3) : v;
  }
  return rulers;
}
