/*
 * Turns a chart record into the texts shown for it: the kind code picks a name, a stored label may
 * replace it, the precession note is added, and name, date and place complete the line. The two
 * comparison kinds leave that path, because they show two names and no date. Beside the texts, a
 * midpoint test works on plain angles, and the enclosure routine sorts the active points by
 * longitude and then looks for the neighbours of each one round the circle. The one value kept
 * between calls is a per-thread switch.
 */
#include "chart/ChartKindNames.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "chart/AstroEvent.h"
#include "chart/OrbSets.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/DatedPlace.h"
#include "foundation/JulianDate.h"
#include "foundation/Language.h"
#include "foundation/ResTexts.h"
#include "foundation/TrueDateFormat.h"
#include "foundation/Variables.h"

namespace {

// Pairs of kind and text number, scanned in order. Kinds may share a text: 105 and 180 both give
// 8653.
const std::pair<int, int> kKindTexts[] = {
    {68, 9993},    {69, 9994},    {75, 676},     {76, 677},     {77, 678},     {78, 679},     {79, 8643},
    {80, 20038},   {102, 18651},  {105, 8653},   {106, 8649},   {107, 6},      {108, 8537},   {109, 494},
    {110, 349},    {119, 8542},   {122, 1287},   {124, 8544},   {129, 8545},   {130, 8546},   {131, 9999},
    {132, 20046},  {133, 20047},  {134, 8547},   {135, 500},    {136, 174},    {137, 8549},   {138, 8550},
    {143, 8646},   {144, 20034},  {145, 9996},   {146, 20032},  {147, 20041},  {148, 20042},  {151, 398},
    {152, 399},    {153, 400},    {154, 401},    {155, 402},    {156, 403},    {157, 404},    {158, 405},
    {159, 406},    {160, 407},    {161, 8567},   {162, 8648},   {163, 458},    {164, 8652},   {165, 452},
    {166, 8647},   {167, 11128},  {168, 8583},   {169, 459},    {170, 8575},   {171, 8576},   {172, 8581},
    {173, 8574},   {174, 8577},   {178, 350},    {180, 8653},   {186, 9991},   {187, 9992},   {195, 9997},
    {196, 9998},   {204, 8556},   {206, 1288},   {207, 1289},   {208, 20026},  {209, 20027},  {210, 20024},
    {211, 20025},  {212, 8580},   {213, 8651},   {214, 20045},  {240, 8539}};

// The codes the chart computation sets or tests, and the further kinds that have a name of
// their own (108, 119, 129, 213 and 240), in increasing order.
constexpr int kKnownKinds[] = {68,  69,  70,  71,  72,  73,  74,  75,  76,  77,  78,  79,  80,  81,  82,  83,
                               91,  92,  93,  94,  95,  102, 105, 106, 107, 108, 109, 110, 119, 122, 124, 129,
                               130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142, 143, 144, 145,
                               146, 147, 148, 151, 152, 153, 154, 155, 156, 157, 158, 159, 160, 161, 162, 163,
                               164, 165, 166, 167, 168, 169, 170, 171, 172, 173, 174, 177, 178, 180, 182, 186,
                               187, 190, 192, 195, 196, 200, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212,
                               213, 214, 240};

bool IsComparisonPair(int kind) { return kind == 68 || kind == 69; }

QString PrecessionNote(int kind) {
  // The note brings its own leading blank, so callers append it directly and an empty note leaves
  // no trailing space.
  if (PrecessionCorrectionOn() && IsPrecessionNoteKind(kind)) return u' ' + GetResTextKey(QStringLiteral("IsPrecess"));
  return QString();
}

QString CityOf(const TEphem& e) { return GetPlaceStr(e.Date, 0); }
QString CountryOf(const TEphem& e) { return GetPlaceStr(e.Date, 3); }

// One value per thread: a switch set on one thread is not seen by code running on another.
thread_local bool g_horaryNote = false;

}  // namespace

bool IsKnownChartKind(int kind) {
  // The binary search relies on the increasing order of the table; a code inserted out of place
  // could make known kinds test as unknown.
  return std::binary_search(std::begin(kKnownKinds), std::end(kKnownKinds), kind);
}

int ChartKindTextNumber(int kind) {
  for (const auto& [k, n] : kKindTexts)
    if (k == kind) return n;
  return 8647;
}

QString ChartKindName(int kind) {
  // These names take precedence over the number table. In English, kind 143 leaves the switch and
  // gets text 8646 from the table.
  switch (kind) {
    case 68:
    case 69: return GetResText(QStringLiteral("visavis"));
    case 91: return QString::fromUtf8("Thème TSV");
    case 92: return QString::fromUtf8("Thème TSC Vrai");
    case 93: return QString::fromUtf8("Thème TSU");
    case 94: return QString::fromUtf8("Thème TSG");
    case 95: return QString::fromUtf8("Thème VAZ");
    case 137:
    case 138: return IsEnglish() ? QStringLiteral("Midpoints Mirror") : QStringLiteral("Mi-points miroir");
    case 167: return GetResText(QStringLiteral("namecalc_qsol"));
    case 168: return GetResText(QStringLiteral("namecalc_qlune"));
    case 143:
      if (!IsEnglish()) return QString::fromUtf8("Planètes de X dans les maisons de Y");
      break;
    default: break;
  }
  return GetResTextNum(ChartKindTextNumber(kind));
}

bool IsPrecessionNoteKind(int kind) {
  static constexpr int kKinds[] = {75,  76,  77,  78,  80,  122, 132, 133, 146, 147, 148, 155, 156,
                                   157, 158, 159, 160, 172, 206, 207, 208, 209, 210, 211, 212, 214};
  return std::find(std::begin(kKinds), std::end(kKinds), kind) != std::end(kKinds);
}

bool IsReturnChartKind(int kind) {
  // Not interchangeable with the precession list: 79 is only here, while 75 to 78, 122, 172, 212
  // and 214 are only there.
  static constexpr int kKinds[] = {79,  80,  132, 133, 146, 147, 148, 155, 156, 157,
                                   158, 159, 160, 206, 207, 208, 209, 210, 211};
  return std::find(std::begin(kKinds), std::end(kKinds), kind) != std::end(kKinds);
}

QString ChartTitle(const TEphem& ephem) {
  const int kind = ephem.Kind;
  // Neither 170 nor 200 is a precession-note kind, so a stored title comes back unchanged.
  const QString title = (kind == 170 || kind == 200) ? ephem.Label : ChartKindName(kind);
  return title + PrecessionNote(kind);
}

QString ChartDescription(TEphem* ephem) {
  if (!ephem) return QString();
  const int kind = ephem->Kind;
  QString title;
  if (kind == 68 || kind == 69 || kind == 136 || kind == 143 || kind == 166 || kind == 170)
    title = ephem->Label;
  else if (kind == 137 || kind == 138)
    title = ephem->PairLabel;
  else
    title = ChartKindName(kind);
  title += PrecessionNote(kind);
  const QString& name = ephem->Names[D_nom];
  if (IsComparisonPair(kind)) return title + QString::fromUtf8(" — ") + GetResTextNum(2639);
  // Text 2313 stands where other kinds show their date.
  if (kind >= 136 && kind <= 138) return Format(QString::fromUtf8("%s — %s — %s"), name, title, GetResTextNum(2313));
  if (kind == 143 || kind == 166) return Format(QString::fromUtf8("%s — %s"), name, title);
  // The pattern has no blank between the chain text and the dash; with an empty chain, one blank
  // still separates name and dash.
  const QString chain = ephem->PlanetChains ? GetResText(QStringLiteral("chainP")) : QString();
  // The chart's civil date and time, on the local clock of its place, said so.
  return Format(QString::fromUtf8("%s %s— %s %s — %s"), name, chain, FormatIn(ephem->Date, 0, 5), TimeScaleMark(false),
                title);
}

QString ChartCaptionLine(TEphem& ephem) {
  const QString& name = ephem.Names[D_nom];
  if (ephem.Kind == 107 || ephem.Kind < 50) return Format(QStringLiteral("%s; %s"), name, FormatIn(ephem.Date, 0, 7));
  return Format(QStringLiteral("%s; %s; %s"), name, ChartTitle(ephem), FormatIn(ephem.Date, 0, 7));
}

QString ChartSummaryText(TEphem& ephem) {
  return Format(QStringLiteral("%s; %s; %s %s, %s"), ephem.Names[D_nom], ChartTitle(ephem), FormatIn(ephem.Date, 0, 7),
                CityOf(ephem), CountryOf(ephem));
}

namespace {
// The comparisons name both charts and have no date or place of their own; the
// text after the title is put in the pattern, so a "%" in it is written as "%%".
QString PairEntry(TAstroEvent& event, const QString& pattern) {
  const QString names = FormatResTextNum(2638, event.Chart.Names[D_nom], event.Second.Names[D_nom]);
  QString tail = GetResTextNum(2637);
  tail.replace(u'%', QStringLiteral("%%"));
  // The first place takes both names, already joined by text 2638, and the second the title; the
  // tail, being part of the pattern, must not open further places.
  return Format(pattern + tail, names, ChartTitle(event.Chart));
}
}  // namespace

QString ChartListEntryText(TAstroEvent& event) {
  TEphem& e = event.Chart;
  if (IsComparisonPair(event.GetChartKind())) return PairEntry(event, QString::fromUtf8("%s¦%s "));
  return Format(QString::fromUtf8("%s¦%s¦%s¦%s¦%s"), e.Names[D_nom], ChartTitle(e), FormatIn(e.Date, 0, 2), CityOf(e),
                CountryOf(e));
}

// Outside the comparisons this builds the same line as ChartSummaryText, so a change of format
// belongs in both.
QString ChartEventSummaryText(TAstroEvent& event) {
  TEphem& e = event.Chart;
  if (IsComparisonPair(event.GetChartKind())) return PairEntry(event, QStringLiteral("%s; %s; "));
  return Format(QStringLiteral("%s; %s; %s %s, %s"), e.Names[D_nom], ChartTitle(e), FormatIn(e.Date, 0, 7), CityOf(e),
                CountryOf(e));
}

QString ChartDatePlaceText(TEphem& ephem) {
  return FormatIn(ephem.Date, 0, 2) + u' ' + CityOf(ephem) + QStringLiteral(", ") + CountryOf(ephem);
}

void SetHoraryNoteSwitch(bool on) { g_horaryNote = on; }
bool HoraryNoteSwitch() { return g_horaryNote; }

bool ShowHouseSystemNote(const TEphem& ephem) { return ephem.Kind != 107 && ephem.Kind != 109 && g_horaryNote; }

double TropicalYearLengthFor(const void*, double julianDay) { return TropicalYearLength(julianDay); }

void EclipseTypeText(int type, QString& text) {
  // Codes are matched whole, not bit by bit: 5 is total (4) plus central (1), and a sum not
  // listed, such as 20, leaves the text alone.
  switch (type) {
    case 4: text = GetResTextNum(468); break;
    case 5: text = GetResTextNum(479); break;
    case 6: text = GetResTextNum(480); break;
    case 8: text = GetResTextNum(470); break;
    case 9: text = GetResTextNum(481); break;
    case 10: text = GetResTextNum(482); break;
    case 16: text = GetResTextNum(478); break;
    case 18: text = GetResTextNum(483); break;
    case 33: text = GetResText(QStringLiteral("tecl1")); break;
    case 64: text = GetResTextNum(477); break;
    default: break;
  }
}

bool MidpointAspect(int& code, double p, double a, double b) {
  code = 51;
  const double orb = Vars.OrbeConfigurations;
  // The difference is passed on without folding it at 180: p and a at 350 with b at 10 give 340,
  // not 20.
  if (p == a)
    code = Orbes().MatchAspectType(orb, std::fabs(b - p));
  else
    code = Orbes().MatchAspectType(orb, std::fabs(p - MidPointOf(a, b)));
  // A false result does not mean that code is 51: another aspect type may have matched, and code
  // still carries it.
  return (code >= 1 && code <= 4) || (code >= 11 && code <= 14);
}

namespace {

// Of the listed points 0 to 29, this accepts 0 to 11 and 26.
bool IsFramingPoint(int p) { return !((p >= 12 && p <= 25) || p == 27 || p == 28 || p == 29); }
bool IsTraditionalPoint(int p) { return (p >= 0 && p <= 6) || p == 10 || p == 11; }

// Walks from the neighbours of a point to the nearest points of a set on each
// side. Each walk goes once round the list at most: with no point of the set in
// the list the fields stay 31.
template <typename InSet>
bool WalkToSet(const std::vector<std::pair<int, double>>& list, int previous, int next, InSet inSet, uint8_t& before,
               uint8_t& after) {
  // The walks wrap at both ends and can come back to the starting point itself: if it is the sole
  // member of the set, it is returned on both sides. The outputs are written after both walks
  // succeed.
  const int n = int(list.size());
  int steps = 0;
  while (!inSet(list[size_t(previous)].first)) {
    if (++steps > n) return false;
    previous = previous == 0 ? n - 1 : previous - 1;
  }
  steps = 0;
  while (!inSet(list[size_t(next)].first)) {
    if (++steps > n) return false;
    next = next == n - 1 ? 0 : next + 1;
  }
  before = uint8_t(list[size_t(previous)].first);
  after = uint8_t(list[size_t(next)].first);
  return true;
}

}  // namespace

void ComputeEnclosures(TAstroEvent& event, TEnclosures& enclosures) {
  std::vector<std::pair<int, double>> list;
  for (int p = 0; p <= 29; ++p)
    if (IsActivePoint(p)) list.emplace_back(p, event.GetLongitude(p));
  // With two points the first gap is 0 and nothing is sorted, which is harmless: each has the
  // other on both sides. A single point becomes its own neighbour.
  const int n = int(list.size());
  if (n == 0) return;
  // Diminishing-gap exchange sort; equal longitudes keep their point order.
  for (int gap = (n - 1) / 2; gap >= 1; gap /= 2) {
    bool swapped = true;
    while (swapped) {
      // Passes repeat until one makes no swap, so the last round, with gap 1, leaves the whole
      // list in order.
      swapped = false;
      for (int i = 0; i + gap <= n - 1; ++i)
        if (list[size_t(i)].second > list[size_t(i + gap)].second) {
          std::swap(list[size_t(i)], list[size_t(i + gap)]);
          swapped = true;
        }
    }
  }
  for (int k = 0; k < n; ++k) {
    const int p = list[size_t(k)].first;
    TEnclosure e;
    e.Tag = 6;
    e.Point = uint8_t(p);
    // The list is a circle: with longitudes 5, 100 and 350, the point at 5 has the one at 350
    // before it.
    const int previous = k == 0 ? n - 1 : k - 1;
    const int next = k + 1 > n - 1 ? 0 : k + 1;
    e.Before = uint8_t(list[size_t(previous)].first);
    e.After = uint8_t(list[size_t(next)].first);
    // When both neighbours already qualify, the Planet fields stay 31 and Before and After hold
    // the answer. When just one fails, the other walk stops at once on its own neighbour.
    if (!IsFramingPoint(e.Before) || !IsFramingPoint(e.After)) {
      if (WalkToSet(list, previous, next, IsFramingPoint, e.PlanetBefore, e.PlanetAfter)) e.PlanetPoint = uint8_t(p);
    }
    // Tested separately, since neighbours 7 and 8 are framing points but not traditional ones.
    if (!IsTraditionalPoint(e.Before) || !IsTraditionalPoint(e.After)) {
      if (WalkToSet(list, previous, next, IsTraditionalPoint, e.TraditionalBefore, e.TraditionalAfter))
        e.TraditionalPoint = uint8_t(p);
    }
    // Stored by point number, not by sorted position, and replaced whole, so nothing from an
    // earlier call remains in this record.
    enclosures[size_t(p)] = e;
  }
}

double NormalizeRadians(double x) { return FloatMod(x, 2.0 * M_PI); }

double PolarAngle(double y, double x) {
  // If the angle for y = -1, x = 0 arrives as -pi/2, the added turn makes it 3 pi/2.
  double a = AngleOfYX(y, x);
  if (y < 0) a += 2.0 * M_PI;
  return a;
}
