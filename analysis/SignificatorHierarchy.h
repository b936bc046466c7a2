#pragma once
// The significators of a theme of life: a rule of "hierarchie_significateurs.cfg"
// names the houses and planets that signify it (and a divisional chart where it is
// read); evaluated on a chart, the rule gives the significators in order of
// precedence, written as an account and collected as point sets.
#include "chart/AstroEvent.h"
#include "foundation/ChartRecords.h"

#include <array>
#include <bitset>

class THierarchieSignificateurs {
public:
  // Loads the rules (the lines of the rule file of the language folder); `sorted`
  // orders them alphabetically.
  THierarchieSignificateurs(bool sorted, TAstroEvent& chart);

  int RuleCount() const { return int(Rules.size()); }
  // The name of rule n: its text before the first "; ".
  QString RuleName(int n) const;
  // Evaluates rule n on the chart.
  void ParseRule(int n);
  // The account of the last rule evaluated, into Output; fills the sets below.
  void BuildHtml();
  // The rule parsed last evaluated: the account and the four sets (leading significators,
  // all significators, the planets dignified and those in fall in the rule's divisional
  // chart), the two divisional sets empty when the rule names no divisional chart.
  void Evaluate();

  TAstroEvent& Chart;
  TstringListA Rules;
  TstringListA Output;
  std::bitset<48> Significators;
  std::bitset<48> DivisionalDignitySet;
  std::bitset<48> DivisionalExaltationSet;
  std::bitset<48> LeadingSignificators;
  std::array<uint8_t, 12> FirstHouses{};   // house numbers in order, 0 an empty slot
  std::array<uint8_t, 9> Planets{};        // points in order, 31 an empty slot
  std::array<uint8_t, 12> SecondHouses{};
  std::array<std::bitset<48>, 12> PointsByHouse;  // houses 1..12: the active points 0..29 in them
  int DivisionalChart = 0;  // 0 none, 1..19 D2..D60
  int CurrentRule = -1;

private:
  void DivisionalLines(int planet);
  int RulerOfHouse(int house);
};

// The traditional ruler of a ruler found: Pluto as Mars, Uranus as Saturn, Neptune
// as Jupiter; any other point above Saturn but the nodes counts as none (31).
int TraditionalSignificator(int point);
