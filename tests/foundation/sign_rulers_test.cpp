#include "foundation/SignRulers.h"

#include <gtest/gtest.h>

namespace {
constexpr int N = 31;

TEST(SignRulersByScheme, Cases) {
  struct Case {
    int sign, flag, scheme;
    TSignRulers expected;
  };
  const Case cases[] = {
      {1, 0, 3, {4, 2, N}},   {1, 1, 3, {4, 2, N}},                            // two rulers
      {4, 0, 4, {4, 0, 1}},   {6, 1, 9, {2, 4, 0}},                            // three rulers
      {5, 0, 6, {3, N, N}},   {5, 1, 6, {5, N, N}},   {5, 7, 6, {5, N, N}},    // by the flag
      {2, 0, 7, {3, N, N}},   {2, 1, 7, {5, N, N}},   {12, 0, 6, {3, N, N}},
      {12, 0, 9, {3, 6, N}},  {10, 0, 2, {4, N, N}},  {1, 0, 0, {4, N, N}},    // first and last cells
      {0, 0, 6, {N, N, N}},   {13, 0, 0, {N, N, N}},  {1, 0, -1, {N, N, N}},   // out of range
  };
  for (const Case& c : cases)
    EXPECT_EQ(SignRulersByScheme(c.sign, c.flag, c.scheme), c.expected)
        << "sign " << c.sign << " flag " << c.flag << " scheme " << c.scheme;
  for (int sign = 1; sign <= 12; ++sign)
    EXPECT_EQ(SignRulersByScheme(sign, 0, 10), (TSignRulers{N, N, N})) << sign;
}

TEST(SignRulersByScheme, OnlyClassicalPlanetsAndTheFlagOnlyInSchemesSixAndSeven) {
  for (int scheme = 0; scheme <= 9; ++scheme)
    for (int sign = 1; sign <= 12; ++sign) {
      const auto a = SignRulersByScheme(sign, 0, scheme), b = SignRulersByScheme(sign, 1, scheme);
      EXPECT_TRUE(a[0] >= 0 && a[0] <= 6) << scheme << "/" << sign;
      for (int v : a)
        EXPECT_TRUE((v >= 0 && v <= 6) || v == N);
      if (scheme != 6 && scheme != 7) {
        EXPECT_EQ(a, b) << scheme << "/" << sign;
      }
    }
}
}  // namespace
