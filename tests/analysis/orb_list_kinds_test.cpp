// The lines of the orbs editor's chart-kind list and their chart kinds, as the list is
// laid out (a table copied line by line from the list; the heading lines 40 to 45 and
// every line beyond the list give 255).
#include "analysis/OrbListKinds.h"

#include <gtest/gtest.h>

#include <map>

TEST(OrbListKinds, EveryLineGivesItsKindAndTheRestNone) {
  const std::map<int, int> kinds = {
      {0, 107},  {1, 109},  {2, 106},  {3, 180},  {4, 153},  {5, 154},  {6, 213},  {7, 156},  {8, 208},  {9, 158},
      {10, 209}, {11, 206}, {12, 147}, {13, 148}, {14, 157}, {15, 210}, {16, 159}, {17, 211}, {18, 146}, {19, 207},
      {20, 151}, {21, 170}, {22, 162}, {23, 152}, {24, 131}, {25, 145}, {26, 155}, {27, 160}, {28, 212}, {29, 161},
      {30, 163}, {31, 169}, {32, 164}, {33, 195}, {34, 196}, {35, 136}, {36, 137}, {37, 138}, {38, 144}, {39, 143},
      {46, 133}, {47, 132}, {48, 167}, {49, 166}, {50, 168}, {51, 91},  {52, 92},  {53, 93},  {54, 94},  {55, 186},
      {56, 187}};
  for (int line = -3; line <= 300; ++line) {
    const auto found = kinds.find(line);
    EXPECT_EQ(int(OrbListIndexToKind(line)), found == kinds.end() ? 255 : found->second) << "line " << line;
  }
}
