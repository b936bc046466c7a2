// The short names the two-chart commands give charts named alike, as tables of the edge
// cases: initials of names with blanks, hyphens, points and commas, and titles cut before
// their last slash.
#include "techniques/gui/TwoChartCommands.h"

#include <gtest/gtest.h>

namespace {

TEST(TwoChartNames, NameInitials) {
  const struct {
    const char* name;
    const char* initials;
  } cases[] = {
      {"", ""},
      {"Anne", "A. "},
      {"Jean Dupont", "J.D. "},
      {"Jean-Paul Sartre", "J.P.S. "},
      {"J. Dupont", "J D. "},        // a point before the blank: no second point, the blank kept
      {"Dupont, Jean", "D..J. "},    // the comma and the blank each end a word
      {"Marie:Claire", "M.. "},      // ":" ends a word but starts none
      {"Anne  Marie", "A.. M. "},    // each blank ends a word, the second starts one with a blank
      {"Élise Ôtan", "É.Ô. "},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NameInitials(QString::fromUtf8(c.name)), QString::fromUtf8(c.initials)) << c.name;
}

TEST(TwoChartNames, TextBeforeLastSlash) {
  const struct {
    const char* text;
    const char* cut;
  } cases[] = {
      {"", ""},
      {"  Révolution solaire  ", "Révolution solaire"},
      {"Révolution solaire / 2024", "Révolution solaire"},
      {"a/b/c", "a/b"},
      {"a\\b", "a"},
      {"a/b\\c", "a/b"},
      {"/seul", "/seul"},          // the only separator in first place: whole
      {"  /seul", "/seul"},        // first place once trimmed
      {"fin/", "fin"},
      {"x /", "x"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TextBeforeLastSlash(QString::fromUtf8(c.text)), QString::fromUtf8(c.cut)) << c.text;
}

}  // namespace
