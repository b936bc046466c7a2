#include "analysis/AspectTexts.h"

#include "chart/AstroEvent.h"
#include "chart/ChartRulers.h"
#include "chart/ChartStrengths.h"
#include "foundation/DataModule.h"
#include "foundation/Names.h"
#include "foundation/Variables.h"

#include <algorithm>
#include <utility>

namespace {

bool DiscordantType(int t) { return (t >= 2 && t <= 4) || (t >= 11 && t <= 14); }

// Aspects judged by their type alone: by the setting, or for horary charts read
// in the tropical zodiac with their traditional information.
bool JudgedByTypeAlone(const TAstroEvent& chart) {
  return Vars.LinesAspFromPlanes == 1 || (chart.Chart.Kind == 109 && Vars.HoraryTropical && Vars.HoraryInfos);
}

// The weighted harmony of the pair for aspect type t: a square costs 60, a
// semi-square or sesquiquadrate 20.
float WeightedHarmony(TAstroEvent& chart, int a, int b, int t) {
  float w = WeightedPairHarmony(chart, a, b);
  if (t == 3 || t == 4)
    w -= 60;
  else if (t >= 11 && t <= 14)
    w -= 20;
  return w;
}

bool ValidPair(int a, int b) { return a >= 0 && b >= 0 && a < PointCount && b < PointCount; }

}  // namespace

bool IsAspectHarmonious(TAstroEvent& chart, int a, int b) {
  if (a > b) std::swap(a, b);
  if (!ValidPair(a, b)) return true;
  const int h = StrongestAspect(chart, a, b, true);
  if (JudgedByTypeAlone(chart)) return !DiscordantType(h);
  return WeightedHarmony(chart, a, b, h) >= -220.0f;
}

char AspectPolarity(bool forced, TAstroEvent& chart, int a, int b, int type) {
  if (forced) return '+';
  if (a > b) std::swap(a, b);
  if (!ValidPair(a, b)) return '+';
  if (type < 0) type = StrongestAspect(chart, a, b, true);
  if (JudgedByTypeAlone(chart)) return DiscordantType(type) ? '-' : '+';
  return WeightedHarmony(chart, a, b, type) >= -200.0f ? '+' : '-';
}

int FindAspectTextId(bool forced, TAstroEvent& chart, int a, int b, int type) {
  if (a > b) std::swap(a, b);
  QString polarity(QChar::fromLatin1(AspectPolarity(forced, chart, a, b, type)));
  if (chart.IsDerivedChart()) polarity.prepend(DerivedAspectPrefix(chart));
  SqlQuery& q = DataModule().TableInterpretations();
  if (!q.Prepare(QStringLiteral("SELECT compteur FROM Interpretations WHERE filename = 'Aspects' AND I1 = ?1 AND "
                                "I2 = ?2 AND I3 = ?3 ORDER BY rowid")))
    return 0;
  q.Bind(1, InterpPlanetKey(a));
  q.Bind(2, polarity);
  q.Bind(3, InterpPlanetKey(b));
  if (!q.Open() || q.Eof()) return 0;
  return q.Field(0).toInt();
}

QString DerivedAspectPrefix(const TAstroEvent& chart) {
  if (IsSolarReturn(chart) || IsLunarReturn(chart)) return QStringLiteral("Rs");
  if (IsTransitKind(chart.Chart.Kind)) return QStringLiteral("Tr");
  return QStringLiteral("Pd");
}

int AspectTextIndex(int a, int b, int variant) {
  if (a > b) std::swap(a, b);
  if (a < 0 || b > 10 || a == b) return -1;
  if (a == 0 && b == 1) return variant == 1 ? 12 : variant == 2 ? 13 : 14;
  // Pairs (0,1), (0,2) .. (0,10), (1,2) .. (9,10) numbered from 0.
  int n = 0;
  for (int i = 0; i < a; ++i) n += 10 - i;
  n += b - a - 1;
  return n + 14;
}

int SignHouseTextIndex(int point, int position, int kind) {
  if (position < 0) return position;
  const bool sign = position >= 1 && position <= 12;
  const bool house = position >= 13 && position <= 24;
  if (!sign && !house) return -1;
  // One set of texts for the three Black Moons: the numbers of the true and the
  // corrected one would fall on the Ascendant's sign texts.
  if (point == 13 || point == 14) point = 12;
  if (point == 0 || point == 1) {
    if (sign) return point * 12 + position - 1;
    int variant;
    if (kind == 0)
      variant = 2;
    else if (kind == 1 || kind == 4)
      variant = 3;
    else if (kind == 2 || kind == 3)
      variant = 1;
    else
      return -1;
    return (position - 13) * 3 + (point == 0 ? 167 : 203) + variant;
  }
  if (point >= 2 && point <= 12) return sign ? point * 12 + position - 1 : (point - 2) * 12 + position + 227;
  if (point == 16) return sign ? position + 155 : -1;
  return -1;
}
