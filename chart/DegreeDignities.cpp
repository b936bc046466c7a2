#include "chart/DegreeDignities.h"

#include "chart/AstroEvent.h"
#include "chart/ChartRulers.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/TextCodec.h"
#include "foundation/Variables.h"

#include <QStringList>

namespace {

// Per sign: domicile, exaltation (31 none), night and day triplicity ruler.
struct TSignRulers {
  int domicile, exaltation, night, day;
};
const TSignRulers kSignRulers[12] = {
    {4, 0, 5, 0},  {3, 1, 1, 3},  {2, 31, 2, 6}, {1, 5, 4, 3},  {0, 31, 5, 0}, {2, 2, 1, 3},
    {3, 6, 2, 6},  {4, 31, 4, 3}, {5, 31, 5, 0}, {6, 4, 1, 3},  {6, 31, 2, 6}, {5, 3, 4, 3},
};

// The program's terms: per sign, ruler and end degree of each of the five terms.
// They are the Egyptian terms of Ibn Ezra except in two places where the program's
// table has always read otherwise: Leo's first term (Jupiter's) ends at 7 rather than
// 6, and the last term of Aquarius is Jupiter's rather than Saturn's.
struct TTerm {
  int ruler, end;
};
const TTerm kTerms[12][5] = {
    {{5, 6}, {3, 12}, {2, 20}, {4, 25}, {6, 30}},  // Aries
    {{3, 8}, {2, 14}, {5, 22}, {6, 27}, {4, 30}},  // Taurus
    {{2, 6}, {5, 12}, {3, 17}, {4, 24}, {6, 30}},  // Gemini
    {{4, 7}, {3, 13}, {2, 19}, {5, 26}, {6, 30}},  // Cancer
    {{5, 7}, {3, 11}, {6, 18}, {2, 24}, {4, 30}},  // Leo
    {{2, 7}, {3, 17}, {5, 21}, {4, 28}, {6, 30}},  // Virgo
    {{6, 6}, {2, 14}, {5, 21}, {3, 28}, {4, 30}},  // Libra
    {{4, 7}, {3, 11}, {2, 19}, {5, 24}, {6, 30}},  // Scorpio
    {{5, 12}, {3, 17}, {2, 21}, {6, 26}, {4, 30}}, // Sagittarius
    {{2, 7}, {5, 14}, {3, 22}, {6, 26}, {4, 30}},  // Capricorn
    {{2, 7}, {3, 13}, {5, 20}, {4, 25}, {5, 30}},  // Aquarius
    {{3, 12}, {5, 16}, {2, 19}, {4, 28}, {6, 30}}, // Pisces
};

// The Chaldean order of the faces from 0 Aries: Mars, Sun, Venus, Mercury, Moon, Saturn, Jupiter.
const int kFaceOrder[7] = {4, 0, 3, 2, 1, 6, 5};

thread_local TDegreeRulerTable g_table{};
thread_local bool g_tableRead = false;

const TDegreeRulerTable& TableForLookUp() {
  if (!g_tableRead) {
    g_tableRead = true;
    const QString path = LangResPath(QStringLiteral("maitres.csv"));
    if (!LoadDegreeRulerTable(path)) ShowErrorBox(FormatResText(QStringLiteral("ErrMaitres"), path));
  }
  return g_table;
}

int RulerOrNone(int v) { return v >= 0 && v < 44 ? v : 31; }

// Descending quicksort on the middle element, as the almuten ranking has
// always done it: equal scores keep the order this leaves.
struct TScore {
  int score;
  int point;
};
void SortScores(std::array<TScore, 44>& a, int lo, int hi) {
  int i = lo, j = hi;
  const int pivot = a[(lo + hi) / 2].score;
  do {
    while (a[i].score > pivot) ++i;
    while (a[j].score < pivot) --j;
    if (i <= j) {
      std::swap(a[i], a[j]);
      ++i;
      --j;
    }
  } while (i <= j);
  if (lo < j) SortScores(a, lo, j);
  if (i < hi) SortScores(a, i, hi);
}

}  // namespace

bool InDegreeRange(double x, double high, double low) { return low <= x && x <= high; }

const TDegreeRulerTable& DegreeRulerTable() { return TableForLookUp(); }

bool LoadDegreeRulerTable(const QString& path) {
  // A file that is refused leaves the table read before (or the empty one) in place.
  g_tableRead = true;
  const std::optional<QString> text = ReadTextFile(path);
  if (!text) return false;
  const QStringList lines = text->split(QLatin1Char('\n'));
  TDegreeRulerTable table{};
  for (int n = 0; n < DegreeRulerRows && n < lines.size(); ++n) {
    QString line = lines[n];
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    if (line.trimmed().isEmpty()) continue;
    const QStringList fields = line.split(QLatin1Char('\t'));
    for (int c = 0; c < 8 && c < fields.size(); ++c) {
      bool ok = false;
      const int v = fields[c].trimmed().toInt(&ok);
      if (!ok || v < INT16_MIN || v > INT16_MAX) return false;
      table[n][c] = int16_t(v);
    }
  }
  g_table = table;
  return true;
}

void ForgetDegreeRulerTable() {
  g_table = {};
  g_tableRead = false;
}

TDignities DignitiesOfDegree(double longitude, bool night) {
  const double x = longitude >= 0.0 && longitude <= 360.0 ? longitude : Mod360(longitude);
  TDignities d;
  if (Vars.DignitiesMethod != 0) {
    const TDegreeRulerTable& t = TableForLookUp();
    const int first = night ? 60 : 0;
    for (int r = first; r < first + 60; ++r) {
      if (t[r][1] <= x && x <= t[r][2] - 1e-8) {
        d.Domicile = RulerOrNone(t[r][3]);
        d.Exaltation = RulerOrNone(t[r][4]);
        d.Triplicity = RulerOrNone(t[r][5]);
        d.Term = RulerOrNone(t[r][6]);
        break;
      }
    }
  } else {
    // Ranges are tested in zodiacal order with both ends included, the first
    // match winning: a boundary degree belongs to the earlier sign or term.
    for (int s = 0; s < 12; ++s) {
      if (!InDegreeRange(x, 30.0 * (s + 1), 30.0 * s)) continue;
      const TSignRulers& r = kSignRulers[s];
      d.Domicile = r.domicile;
      d.Exaltation = r.exaltation;
      d.Triplicity = night ? r.night : r.day;
      double start = 30.0 * s;
      for (const TTerm& term : kTerms[s]) {
        const double end = 30.0 * s + term.end;
        if (InDegreeRange(x, end, start)) {
          d.Term = term.ruler;
          break;
        }
        start = end;
      }
      break;
    }
  }
  for (int k = 0; k < 36; ++k)
    if (InDegreeRange(x, 10.0 * (k + 1), 10.0 * k)) {
      d.Face = kFaceOrder[k % 7];
      break;
    }

  std::array<TScore, 44> scores;
  for (int p = 0; p < 44; ++p) scores[p] = {0, p};
  const int rulers[5] = {d.Domicile, d.Exaltation, d.Triplicity, d.Term, d.Face};
  for (int k = 0; k < 5; ++k) scores[rulers[k]].score += DignityWeights[k];
  SortScores(scores, 0, 43);
  d.Almuten = scores[0].point;
  d.CoAlmuten = scores[1].score < scores[0].score ? 31 : scores[1].point;
  return d;
}

void DignitiesOfDegree(TAstroEvent& chart, TDignities& dignities, double longitude) {
  dignities = DignitiesOfDegree(longitude, IsNightChartForced(chart));
}

void DignitiesOfPoint(TAstroEvent& chart, int n, TDignities& dignities) {
  DignitiesOfDegree(chart, dignities, chart.GetLongitude(n));
}
