#include "analysis/Analyse.h"

#include "chart/AstroEvent.h"
#include "chart/ChartRulers.h"
#include "chart/DominantsSort.h"
#include "chart/IndianChart.h"
#include "chart/KeyAspects.h"
#include "chart/OrbSets.h"
#include "chart/PlanetStates.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"

#include <cmath>

namespace {

// Traditional ruler of the rising sign, Aries to Pisces.
const uint8_t kAscRulers[12] = {4, 3, 2, 1, 0, 2, 3, 4, 5, 6, 6, 5};

int SignOrNone(double x) { return std::isfinite(x) ? SignOfLongitude(x) : 0; }
bool IsSign(int s) { return s >= 1 && s <= 12; }

// The first flag of `Opts` (the sidereal zodiac) kept and put back.
class TKeptSidereal {
 public:
  TKeptSidereal() : kept_(Vars.Opts[0]) {}
  ~TKeptSidereal() { Vars.Opts[0] = kept_; }
  TKeptSidereal(const TKeptSidereal&) = delete;
  TKeptSidereal& operator=(const TKeptSidereal&) = delete;
  bool Kept() const { return kept_; }

 private:
  bool kept_;
};

// Descending quicksort on the middle element, as the report has always sorted:
// equal keys keep the order it leaves.
template <typename T, typename Key>
void QuickSortDescending(std::vector<T>& v, int lo, int hi, Key key) {
  int i = lo, j = hi;
  const double pivot = key(v[(lo + hi) / 2]);
  do {
    while (key(v[i]) > pivot) ++i;
    while (key(v[j]) < pivot) --j;
    if (i <= j) {
      std::swap(v[i], v[j]);
      ++i;
      --j;
    }
  } while (i <= j);
  if (lo < j) QuickSortDescending(v, lo, j, key);
  if (i < hi) QuickSortDescending(v, i, hi, key);
}

bool InAnalysedRange(int p) { return (p >= 0 && p <= 17) || (p >= 23 && p <= 25); }

}  // namespace

int CollectAspectsOfPoint(TAstroEvent& ev, int a, std::vector<TAsp>& list, bool include, TAsp* first) {
  list.clear();
  for (int i = 0; i < ev.Work.AspectCount && i < int(ev.Aspects.size()); ++i) {
    const TAsp& x = ev.Aspects[i];
    const int f = x.Point1, s = x.Point2;
    if (!InAnalysedRange(f) || !(InAnalysedRange(s) || s > 31)) continue;
    if (x.AspectType < 0 || x.AspectType > 10 || s == 17) continue;
    if ((s == a && f <= 31) || (include && f == a && f <= 31 && s <= 31)) list.push_back(x);
  }
  if (list.size() > 1) {
    QuickSortDescending(list, 0, int(list.size()) - 1, [](const TAsp& x) { return x.Strength; });
    for (size_t i = 0; i + 1 < list.size(); ++i)
      if (list[i].Strength == list[i + 1].Strength && list[i + 1].AspectType2 < list[i].AspectType2)
        std::swap(list[i], list[i + 1]);
  }
  if (first && !list.empty()) *first = list.front();
  return int(list.size());
}

int StrongestAspectToCusp(TAstroEvent& ev, int house, std::vector<TAsp>& list, TAsp* first) {
  list.clear();
  for (int i = 0; i < ev.Work.AspectCount && i < int(ev.Aspects.size()); ++i) {
    const TAsp& x = ev.Aspects[i];
    if (x.Point2 == house + 31 && x.Point1 < 32) list.push_back(x);
  }
  const int count = int(list.size());
  DominantsShellSort(list.data(), 0, count - 1, count - 1,
                     [](const TAsp& x, const TAsp& y) { return x.Strength > y.Strength; });
  if (first && !list.empty()) *first = list.front();
  return count;
}

void TAnalyse::Build() {
  Lines.clear();
  if (!Event) return;
  TAstroEvent& ev = *Event;
  TKeptSidereal sidereal;
  Vars.Opts[0] = true;
  TVariantScope natal(ev, 0);
  Significators.fill(31);
  SignificatorCount = 0;
  AscRuler = 31;
  PointMarks.fill(0);
  ev.Work.AspectRefresh = -1;
  ev.ComputeAspects();
  AscSign = SignOrNone(ev.GetLongitude(16));
  if (Mode == 1) {
    SignificatorReport(sidereal.Kept());
  } else if (Mode == 2) {
    Vars.Opts[0] = sidereal.Kept();
    ReturnReport();
  }
}

void TAnalyse::AddSignificator(int point) {
  if (SignificatorCount < int(Significators.size())) Significators[SignificatorCount++] = uint8_t(point);
}

void TAnalyse::SignificatorReport(bool siderealWasOn) {
  TAstroEvent& ev = *Event;
  TStateTotals& totals = ev.Chart.StateTotals;
  // The marks describe this analysis only.
  std::fill(std::begin(ev.Work.PointMarks), std::end(ev.Work.PointMarks), 0);
  std::fill(std::begin(ev.Work.HouseMarks), std::end(ev.Work.HouseMarks), 0);
  auto markPoint = [&](int p) {
    if (p >= 0 && p < 30) ev.Work.PointMarks[p] = 1;
  };
  auto markSign = [&](int s) {
    if (IsSign(s)) ev.Work.HouseMarks[s - 1] = 1;
  };

  AscRuler = IsSign(AscSign) ? kAscRulers[AscSign - 1] : 31;
  RulerSign = -1;
  markPoint(16);
  if (AscRuler == 31) return;

  const bool tropicalReturn = Vars.ChoudhryMode;
  // Points that make no significator: the Part of Fortune and the Midheaven, and
  // unless a return is read in the tropical zodiac the minor bodies and the Vertex.
  auto skipped = [&](int p) {
    if (tropicalReturn) return p == 15 || p == 17;
    return p == 15 || (p >= 17 && p <= 25) || p == 27;
  };
  auto firstUsable = [&](const std::vector<TAsp>& list) {
    size_t i = 0;
    while (i < list.size() && (skipped(list[i].Point1) || (!tropicalReturn && skipped(list[i].Point2)))) ++i;
    return i;
  };

  // The point most strongly aspecting the Ascendant.
  CollectAspectsOfPoint(ev, 16, Aspects, true, nullptr);
  totals.AscSignificator = 31;
  size_t i = firstUsable(Aspects);
  if (i < Aspects.size()) {
    const TAsp& a = Aspects[i];
    const int s = a.Point1 == 16 ? a.Point2 : a.Point1;
    AddSignificator(s);
    PointMarks[s] = 1;
    totals.AscSignificator = uint8_t(s);
    markPoint(s);
  }

  // The point most strongly aspecting the Ascendant's ruler.
  const int r = AscRuler;
  totals.RulerSignificator = 31;
  CollectAspectsOfPoint(ev, r, Aspects, true, nullptr);
  i = firstUsable(Aspects);
  if (i < Aspects.size() && Aspects[i].Point2 != 16) {
    const TAsp& a = Aspects[i];
    const int s = a.Point1 == r ? a.Point2 : a.Point1;
    AddSignificator(s);
    totals.RulerSignificator = uint8_t(s);
    markPoint(s);
  }

  if (tropicalReturn) {
    totals.AnalysedAscSign = AscSign;
    markSign(AscSign);
    RulerSign = SignOrNone(ev.GetLongitude(r));
    totals.AnalysedRulerSign = RulerSign;
    AddSignificator(r);
  } else {
    // A tropical chart (or one whose Ascendant failed in the sidereal zodiac) keeps its tropical rising sign.
    if (!siderealWasOn || !IsSign(AscSign)) {
      const bool kept = Vars.Opts[0];
      Vars.Opts[0] = false;
      AscSign = SignOrNone(ev.GetLongitude(16));
      Vars.Opts[0] = kept;
    }
    totals.AnalysedAscSign = AscSign;
    markSign(AscSign);
    RulerSign = DominantSign(ev);
    totals.AnalysedRulerSign = RulerSign;
  }
  markSign(RulerSign);
}

void TAnalyse::ReturnReport() {
  TAstroEvent& ev = *Event;
  TKeptSidereal sidereal;
  Vars.Opts[0] = false;
  CollectKeyAspects(ev);
  std::vector<TReturnAspect>& records = ev.Chart.ReturnAspects;
  records.clear();
  TPointTable table;
  ev.BuildPointTable(table);
  const auto* raw = reinterpret_cast<const double(*)[8]>(table.data());
  TOrbes& orbs = Orbes();
  orbs.Event = &ev;
  const bool solar = IsSolarReturn(ev), lunar = IsLunarReturn(ev);

  auto append = [&](const TFoundAspect& f, int mode) {
    const int strength = int(f.Strength);
    // A point exactly on itself (the Sun on the natal Sun of a solar return) says nothing.
    if (f.Point1 == f.Point2 && strength == 100) return;
    TReturnAspect a;
    a.FirstPoint = f.Point1;
    a.SecondPoint = f.Point2;
    a.AspectType = f.Type;
    a.Strength = strength;
    a.AngleFlag = f.Point2 >= 32 || f.Point2 == 16 || f.Point2 == 17;
    const TEphem& owner = (mode == 2 || mode == 3) ? ev.Second : ev.Chart;
    const TTypePlane nature = owner.States[f.Point2].Nature;
    a.TypeFlag = nature == Malefique || nature == MMP;
    records.push_back(a);
  };

  for (int r = 0; r <= 29; ++r) {
    if (!PointInSet(AnalysisPointSet(), r) || ev.Chart.PointValuations[r].Mark == 0) continue;
    Vars.Opts[0] = false;
    // Aspects within the return, of the return to the birth chart, of the birth chart to the return.
    for (int mode : {0, 2, 1}) {
      for (int p = 0; p <= 43; ++p) {
        if (p == 32 || !orbs.IsPairAllowed(mode, r, p)) continue;
        if ((lunar && r == 1 && p == 1) || (solar && r == 0 && p == 0)) continue;
        for (int order = 0; order < 2; ++order) {
          if (order == 1 && p > 31) break;
          const int a = order == 0 ? r : p, b = order == 0 ? p : r;
          orbs.FindPairAspects(a, b, raw, mode);
          for (int k = 0; k < orbs.FoundCount; ++k) append(orbs.Found[k], mode);
        }
      }
    }
  }
  if (records.size() > 1)
    QuickSortDescending(records, 0, int(records.size()) - 1, [](const TReturnAspect& a) { return double(a.Strength); });
}

QString TAnalyse::PointStateText(int a) const {
  if (!Event || a < 0 || a >= PointCount) return QString();
  const TStatePlane& st = Event->Chart.States[a];
  QString t = PlanetTypeAdjective(st.Nature) + QLatin1Char(',');
  switch (st.Dignity) {
    case 0: t += u' ' + GetResText(QStringLiteral("_enexaltati")) + QStringLiteral(", "); break;
    case 1: t += u' ' + GetResTextNum(87).toLower() + QStringLiteral(", "); break;
    case 3: t += u' ' + GetResText(QStringLiteral("_mulasign")) + QStringLiteral(", "); break;
    case 4: t += u' ' + GetResText(QStringLiteral("_endom")) + QStringLiteral(", "); break;
    case 5: t += u' ' + GetResText(QStringLiteral("_envargo")) + QStringLiteral(", "); break;
    case 8: t += GetResText(QStringLiteral("enrmut")) + QStringLiteral(", "); break;
    default: break;
  }
  if (!t.endsWith(u' ')) t += u' ';
  t += GetResTextNum(st.StateScore < 0 ? 2120 : 2119) + QLatin1Char(',');
  return t;
}

QString TAnalyse::AshtakavargaText(int r) const {
  if (!Event) return QString();
  int row;
  if (r >= 0 && r <= 6) row = r;
  else if (r == 10) row = 7;
  else if (r == 16) row = 8;
  else return QString();
  TAstroEvent& ev = *Event;
  ComputeAshtakavarga(ev);
  int sign;
  {
    // The Ashtakavarga is counted in the sidereal signs.
    TSiderealSwitch sidereal(true);
    sign = SignOrNone(ev.GetLongitude(r));
  }
  if (!IsSign(sign)) return QString();
  const int c = ev.Chart.Ashtakavarga[row][sign - 1];
  if (c < 2) return GetResText(QStringLiteral("calca_10"));
  if (c <= 3) return GetResText(QStringLiteral("calca_11"));
  if (c == 4) return GetResText(QStringLiteral("calca_12"));
  if (c <= 6) return GetResText(QStringLiteral("calca_13"));
  return GetResText(QStringLiteral("calca_14"));
}

void InstallChartAnalysis() {
  InstallChartAnalysisFactory([]() -> std::unique_ptr<TChartAnalysis> { return std::make_unique<TAnalyse>(); });
}
