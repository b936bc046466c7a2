#include "chart/ChartLabels.h"

#include <algorithm>
#include <utility>

#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "chart/YearLengths.h"
#include "foundation/Language.h"
#include "foundation/ResTexts.h"

namespace {

bool IsPrecessionLabelKind(int k)
{
  return (k >= 75 && k <= 78) || k == 80 || k == 122 || k == 132 || k == 133 || (k >= 146 && k <= 148) ||
         (k >= 155 && k <= 160) || k == 172 || (k >= 206 && k <= 212) || k == 214;
}

// The last label given, with everything it was made of: a label stored in the record,
// the precession switch or the edition may change while the record and its kind stay.
struct LabelCache {
  bool valid = false;
  const TEphem *ephem = nullptr;
  int kind = 0;
  bool exactProgression = false;
  QString ownLabel;
  bool precession = false;
  int language = -1;
  QString text;
};

LabelCache &Cache()
{
  thread_local LabelCache cache;
  return cache;
}

}  // namespace

bool KindHasOwnLabel(const TEphem &e)
{
  const int k = e.Kind;
  return (k == 153 && e.ExactProgression) || k == 122 || k == 162 || k == 170 || k == 172 || k == 212 || k == 214 ||
         IsInKindSet(k);
}

void ChartKindLabel(const TEphem *e, QString &text)
{
  if (!e) {
    text.clear();
    return;
  }
  LabelCache &c = Cache();
  const bool precession = PrecessionCorrectionOn();
  if (c.valid && c.ephem == e && c.kind == e->Kind && c.exactProgression == e->ExactProgression &&
      c.ownLabel == e->Label && c.precession == precession && c.language == Language()) {
    text = c.text;
    return;
  }
  if (KindHasOwnLabel(*e)) {
    // A label is kept with the blank that joins it to a name: shown alone, it starts with its word.
    text = e->Label.trimmed();
    text.remove(QLatin1Char('/'));
    text.remove(QLatin1Char('\\'));
  } else {
    text = ChartKindName(e->Kind);
  }
  if (precession && IsPrecessionLabelKind(e->Kind)) text += QLatin1Char(' ') + GetResTextKey(QStringLiteral("IsPrecess"));
  c.valid = true;
  c.ephem = e;
  c.kind = e->Kind;
  c.exactProgression = e->ExactProgression;
  c.ownLabel = e->Label;
  c.precession = precession;
  c.language = Language();
  c.text = text;
}

QString ChartKindLabel(const TEphem *e)
{
  QString text;
  ChartKindLabel(e, text);
  return text;
}

int CuspNumberOfPoint(int point) { return point == 16 ? 1 : point - 31; }

int CompareDoubles(double a, double b)
{
  if (a > b) return 1;
  if (a < b) return -1;
  return 0;
}

void QuickSortDoubles(std::vector<double> &v, int low, int high)
{
  if (v.empty()) return;
  const int last = static_cast<int>(v.size()) - 1;
  low = std::max(low, 0);
  high = std::min(high, last);
  while (low < high) {
    const double pivot = v[low + (high - low) / 2];
    int i = low, j = high;
    while (i <= j) {
      while (CompareDoubles(v[i], pivot) < 0) ++i;
      while (CompareDoubles(v[j], pivot) > 0) --j;
      if (i <= j) {
        std::swap(v[i], v[j]);
        ++i;
        --j;
      }
    }
    // Recurse into the smaller part, loop on the larger: the depth stays logarithmic.
    if (j - low < high - i) {
      QuickSortDoubles(v, low, j);
      low = i;
    } else {
      QuickSortDoubles(v, i, high);
      high = j;
    }
  }
}
