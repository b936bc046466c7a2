// The tables a printed chart page carries beside the wheel: the aspect grid, the
// almuten panel, the past and future aspects, the position tables, the Ashtakavarga
// and the dasa periods. Each routine draws in world units at the place the printing
// code gives, through the renderer's drawing context, for the renderer's chart.
#include "drawing/DrawChart.h"

#include "analysis/HylegAlcocoden.h"
#include "chart/AlmutenTables.h"
#include "chart/ChartRoutines.h"
#include "chart/ChartRulers.h"
#include "chart/DegreeDignities.h"
#include "chart/IndianChart.h"
#include "chart/IndianPeriods.h"
#include "chart/IndianTables.h"
#include "chart/OrbSets.h"
#include "chart/TimeLords.h"
#include "drawing/GlyphCodes.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/JulianDate.h"
#include "foundation/Language.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/ShownAngles.h"
#include "foundation/Variables.h"

#include <algorithm>
#include <vector>

namespace {

// The heading colour of the printed tables (red 61, green 108, blue 190).
constexpr TColor kPanelHeadingColour = RGBColor(61, 108, 190);
// A planet's cell in the row of the sign it stands in.
constexpr TColor kOwnSignColour = RGBColor(51, 102, 255);
constexpr int kPanelNone = 31;

// Puts a value back when the scope ends, also when drawing throws.
template <typename T>
class TPanelKeep {
public:
  TPanelKeep(T& value, T during) : value_(value), saved_(value) { value = during; }
  ~TPanelKeep() { value_ = saved_; }
  TPanelKeep(const TPanelKeep&) = delete;
  TPanelKeep& operator=(const TPanelKeep&) = delete;

private:
  T& value_;
  T saved_;
};

// The first aspect found between two points in either order; -1 when none.
int GridAspectType(TAstroEvent& chart, int a, int b) {
  TOrbes& orbs = Orbes();
  TPanelKeep<TAstroEvent*> bound(orbs.Event, &chart);
  orbs.FindPairAspects(a, b, nullptr, 0);
  if (orbs.FoundCount == 0) orbs.FindPairAspects(b, a, nullptr, 0);
  return orbs.FoundCount > 0 ? orbs.Found[0].Type : -1;
}

}  // namespace

// ---------------------------------------------------------------------------
// Aspect grid and almuten panel

void TDrawChart::DrawAspectGrid(int Left, int Top) {
  Tgraph& g = *Graph;
  g.SetPenColor(kPanelHeadingColour);
  std::vector<int> points;
  for (int p = 0; p <= 22; ++p)
    if (IsActivePoint(p) && (p < 19 || p > 22)) points.push_back(p);
  const int n = int(points.size());
  auto L = [&points](int i) { return points[size_t(i - 1)]; };
  for (int i = 0; i <= n; ++i) g.Line(Left + 22 * std::max(i - 1, 0), Top + 22 * i, Left + 22 * n, Top + 22 * i);
  for (int i = 0; i <= n; ++i) g.Line(Left + 22 * i, Top, Left + 22 * i, Top + 22 * std::min(i + 1, n));
  for (int i = 1; i <= n; ++i) g.DrawGlyph(L(i), Left + 22 * (i - 1) + 2, Top + 2);
  for (int r = 1; r <= n - 1; ++r) g.DrawGlyph(L(r), Left + 22 * (r - 1) + 2, Top + 22 * r + 2);
  for (int c = 1; c <= n; ++c)
    for (int r = 1; r <= n - 1 && r <= c; ++r) {
      g.SetPenColor(0);
      if (c == r) continue;  // a point has no aspect with itself: the row label stays alone
      const int type = GridAspectType(*Event, L(c), L(r));
      if (type >= 0) g.DrawBodyGlyph(type, Left + 22 * (c - 1) + 3, Top + 22 * r + 3);
    }
}

void TDrawChart::DrawAlmutenPanel(int Left, int Top) {
  Tgraph& g = *Graph;
  const QString headings[5] = {Language() == LangEnglish ? QStringLiteral("R") : QStringLiteral("M"),
                               QStringLiteral("E"), QStringLiteral("T"), QStringLiteral("F"), QStringLiteral("D")};
  auto rulers = [](const TDignities& d) {
    return std::array<int, 5>{d.Domicile, d.Exaltation, d.Triplicity, d.Term, d.Face};
  };
  g.SetPenColor(kPanelHeadingColour);
  g.SetFont(14);
  g.SetTextAlign(TA_LEFT | TA_TOP);
  g.TextOutF(QStringLiteral("Almutens"), Left + 4, Top);
  g.SetFont(2);

  // Cusps I to XII.
  const int xA = Left + 158;
  for (int k = 0; k < 12; ++k) {
    const int y = Top + 66 + 22 * k;
    const int cusp = 32 + k;
    g.SetPenColor(kPanelHeadingColour);
    g.DrawGlyph(cusp, Left, y - 11);
    TDignities d;
    DignitiesOfPoint(*Event, cusp, d);
    g.SetPenColor(7);
    if (k == 0) g.FrameRect(Left, y - 26, Left + 27, y - 4);
    g.FrameRect(Left, y - 4, Left + 27, y + 18);
    const auto s = rulers(d);
    for (int j = 0; j < 5; ++j) {
      const int xj = Left + 33 + 25 * j;
      g.SetPenColor(7);
      g.FrameRect(xj - 6, y - 26, xj + 19, y - 4);
      g.SetPenColor(kPanelHeadingColour);
      if (k == 0) g.TextOutF(headings[j], xj + 1, y - 22);
      g.SetPenColor(7);
      g.FrameRect(xj - 6, y - 4, xj + 19, y + 18);
      g.DrawGlyph(s[size_t(j)], xj, y);
    }
    g.SetPenColor(7);
    g.FrameRect(xA - 6, y - 4, xA + 39, y + 18);
    if (k == 0) {
      g.FrameRect(xA - 6, y - 26, xA + 39, y - 4);
      g.SetPenColor(kPanelHeadingColour);
      g.TextOutF(QStringLiteral("A"), xA, y - 22);
    }
    g.DrawGlyph(d.Almuten, xA, y);
    if (d.CoAlmuten != kPanelNone) g.DrawGlyph(d.CoAlmuten, xA + 22, y);
  }

  // The main points, to the right; inactive points leave no row.
  const int X0 = Left + 228;
  int y = Top + 66;
  for (int p = 0; p <= 17; ++p) {
    const bool listed = p <= 6 || p == 10 || p == 11 || p == 15 || p == 16 || p == 17;
    if (!listed || !IsActivePoint(p)) continue;
    if (p == 0) g.FrameRect(X0 - 6, y - 26, X0 + 19, y - 4);
    g.SetPenColor(7);
    g.FrameRect(X0 - 6, y - 4, X0 + 19, y + 18);
    g.DrawGlyph(p, X0, y);
    TDignities d;
    DignitiesOfPoint(*Event, p, d);
    const auto s = rulers(d);
    for (int j = 0; j < 5; ++j) {
      const int xj = X0 + 25 + 25 * j;
      g.SetPenColor(kPanelHeadingColour);
      if (p == 0) {
        g.TextOutF(headings[j], xj + 1, y - 22);
        g.SetPenColor(7);
        g.FrameRect(xj - 6, y - 26, xj + 19, y - 4);
      }
      g.SetPenColor(7);
      g.FrameRect(xj - 6, y - 4, xj + 19, y + 18);
      g.DrawGlyph(s[size_t(j)], xj, y);
    }
    const int xP = X0 + 150;
    g.SetPenColor(kPanelHeadingColour);
    if (p == 0) {
      g.TextOutF(QStringLiteral("A"), xP + 1, y - 22);
      g.SetPenColor(7);
      g.FrameRect(xP - 6, y - 26, xP + 39, y - 4);
    }
    g.SetPenColor(7);
    g.FrameRect(xP - 6, y - 4, xP + 39, y + 18);
    g.DrawGlyph(d.Almuten, xP, y);
    if (d.CoAlmuten != kPanelNone) g.DrawGlyph(d.CoAlmuten, xP + 18, y);
    y += 22;
  }

  // The rulers of the moment, the hyleg and the alcocoden.
  // The planetary day begins at the local sunrise, as everywhere in the program.
  const TMomentRulers moment = MomentRulers(*Event);
  const int dayRuler = moment.Day, monthRuler = moment.Month, yearRuler = moment.Year, hourRuler = moment.Hour;
  int hyleg = kPanelNone, alcocoden = kPanelNone;
  FindHylegAndAlcocoden(*Event, hyleg, alcocoden);
  QString labels[5];
  for (int i = 0; i < 5; ++i) labels[i] = GetResText(QStringLiteral("_241%1").arg(i)).remove(QStringLiteral(": %s"));
  g.SetPenColor(0);
  const int X = Left + 450, Y = Top + 66;
  g.SetFont(14);
  g.SetTextAlign(TA_LEFT | TA_TOP);
  g.TextOutF(labels[0], X, Y + 22);
  g.SetFont(2);
  for (int i = 1; i <= 4; ++i) g.TextOutF(labels[i], X, Y + 22 + 22 * i);
  g.TextOutF(QStringLiteral("Hyleg"), X, Y + 132);
  g.TextOutF(QStringLiteral("Alcoccoden"), X, Y + 154);
  const int values[6] = {dayRuler, monthRuler, yearRuler, hourRuler, hyleg, alcocoden};
  for (int i = 0; i < 6; ++i) {
    if (i == 3 && hourRuler == kPanelNone) {
      // Without a sunrise or a sunset there is no planetary hour: the panel says why.
      g.TextOutF(SunDayText(moment.HourStatus, true), X + 120, Y + 44 + 22 * i);
      continue;
    }
    g.DrawGlyph(values[i], X + 120, Y + 44 + 22 * i);
  }
}

// ---------------------------------------------------------------------------
// Past and future aspects

void TDrawChart::DrawPastFutureAspects(double X, double Y) {
  Tgraph& g = *Graph;
  TAstroEvent& chart = *Event;
  std::vector<TAsp> list = chart.FreshAspects();
  SortAspectsByPosition(list);
  if (list.size() > 72)
    list.erase(std::remove_if(list.begin(), list.end(), [](const TAsp& a) { return a.AspectType < 1 || a.AspectType > 10; }),
               list.end());
  const bool english = Language() == LangEnglish;
  g.SetFont(2);
  g.SetPenColor(0);
  g.TextOutF(english ? QStringLiteral("Aspects of the past") : QStringLiteral("Aspects passés"), X, Y);
  double x = X, y = Y + 16;
  auto group = [&](bool applying) {
    int i = 0;
    for (const TAsp& a : list) {
      if (a.Applying != applying) continue;
      const double k1 = a.Point1 >= 32 ? 7.3 : 0, k2 = a.Point2 >= 32 ? 7.3 : 0;
      g.DrawGlyphShrunk20(a.Point1, x, y - k1);
      g.DrawAspectGlyphShrunk20(a.AspectType, x + 18, y);
      g.DrawGlyphShrunk20(a.Point2, x + 36, y - k2);
      g.OutDegreeCell(RoundEven(x + 36), RoundEven(y - 1), a.Longitude1);
      ++i;
      if (i % 4 != 0) {
        x += 108;
      } else {
        x = X;
        y += 16;
      }
    }
  };
  group(false);
  x = X;
  y += 16;
  g.TextOutF(english ? QStringLiteral("Future aspects") : QStringLiteral("Aspects futurs"), x, y);
  y += 16;
  group(true);
}

// ---------------------------------------------------------------------------
// Position tables

namespace {

struct TPanelStateMark {
  QChar Mark;
  TColor Colour;
};

// The mark and colour of a point's state code 0..4.
TPanelStateMark PanelStateMark(int state) {
  switch (state) {
    case 1: return {QChar(GlyphCode::StateMalefic), 12};
    case 2: return {QChar(GlyphCode::StateBenefic), RGBColor(16, 65, 167)};
    case 3: return {QChar(GlyphCode::StateMostlyBenefic), RGBColor(141, 3, 216)};
    case 4: return {QChar(GlyphCode::StateMostlyMalefic), RGBColor(0, 0, 0)};
    default: return {QChar(GlyphCode::StateNeutral), RGBColor(160, 160, 160)};
  }
}

// The score as the tables write it: two digits at least, a blank in front of a positive one.
QString PanelScoreText(int score) {
  QString text = QString::asprintf("%.2d ", score);
  if (!text.contains(u'-')) text.prepend(u' ');
  return text;
}

}  // namespace

// The glyph and longitude of a row (both tables), the declination and the state mark
// when `full`; the caller writes the score.
static void DrawPositionRowStart(TDrawChart& d, int p, int X, int y, int glyphDy, int declinationX) {
  Tgraph& g = *d.Graph;
  TAstroEvent& chart = *d.Event;
  g.SetFont(17);
  g.DrawGlyphScaled(-1, p, X, y + glyphDy);
  const TPointEntry& entry = chart.Chart.Points[size_t(p)];
  const bool retro = entry.Speed < 0;
  const QString R = retro ? QStringLiteral(" R") : QString();
  if (chart.Chart.LocalSpace) {
    const TAngleParts a = SplitAngle(entry.LocalAzimuth, TShownTo::Minute, 360);
    g.TextOutF(QString::asprintf("%.3d\u00B0 %.2d\u2019 ", a.Degrees, a.Minutes) + R, X + 23, y + 2);
  } else {
    g.DrawLongitudeLabel(X + 23, y + 2, chart.GetLongitude(p), retro);
  }
  if (declinationX < 0) return;
  QString text;
  if (chart.Chart.LocalSpace) {
    const TAngleParts a = SplitAngle(entry.LocalAltitude, TShownTo::Minute);
    text = QString::asprintf("%s%.2d\u00B0 %.2d\u2019", a.Negative ? "-" : " ", a.Degrees, a.Minutes);
  } else {
    text = DeclinationMinuteText(chart.GetDeclination(p));
  }
  g.TextOutF(text, X + declinationX, y + 2);
}

static void DrawPanelStateMark(Tgraph& g, int state, float x, int y) {
  const TPanelStateMark m = PanelStateMark(state);
  g.SetTextAlign(TA_LEFT);
  g.SetPenColor(m.Colour);
  g.SetTextAlign(TA_CENTER);
  g.DrawGlyphChar(m.Mark, g.GetPenColor(), x, y - 3, false);
}

void TDrawChart::DrawPositionTable(int X, int Y) {
  Tgraph& g = *Graph;
  for (int p = 0; p <= 29; ++p) {
    if (!IsActivePoint(p)) continue;
    if (g.ToDeviceF(Y) > PrintContentBottom()) break;
    DrawPositionRowStart(*this, p, X, Y, 0, 88);
    const TStatePlane& state = Event->Chart.States[size_t(p)];
    DrawPanelStateMark(g, state.Nature, X + 146, Y);
    g.SetPenColor(0);
    g.SetTextAlign(TA_LEFT);
    g.SetFont(17);
    g.SetTextAlign(TA_RIGHT);
    g.TextOutF(PanelScoreText(state.StateScore), X + 178, Y + 2);
    g.SetTextAlign(TA_LEFT);
    g.SetPenColor(0);
    TNakshatra k;
    {
      TSiderealSwitch sidereal(true);
      k = NakshatraOf(Event->GetLongitude(p));
    }
    g.SetTextAlign(TA_RIGHT);
    g.TextOutF(QString::asprintf("%2d", k.nakshatra), X + 194, Y + 2);
    g.SetTextAlign(TA_LEFT);
    // The pada follows the name: the quarter is what a reader looks for next.
    g.TextOutF(QStringLiteral("%1 %2").arg(k.name).arg(k.quarter), X + 225, Y + 2);
    g.DrawGlyphScaled(-1, k.lord, X + 197, Y + 3);
    g.DrawGlyphScaled(-1, k.subLord, X + 209, Y + 3);
    Y += 16;
  }
}

void TDrawChart::DrawPositionColumns(int X, int Y) {
  Tgraph& g = *Graph;
  static const int kPlain[23] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16, 17, 15, 12, 13, 14, 18, 19, 21, 20, 22};
  static const int kIndian[23] = {16, 0, 1, 4, 2, 5, 3, 6, 10, 11, 7, 8, 9, 17, 15, 12, 13, 14, 18, 19, 21, 20, 22};
  const int* order = Vars.OrderToHindu ? kIndian : kPlain;
  // A horary chart read by the horary rules scores its seven planets by the dignities they
  // hold over the chart's points (the last row of the almuten table of every point).
  const bool horary = Event->GetChartKind() == 109 && Vars.HoraryTropical && Vars.HoraryInfos;
  TAlmutenAllPoints horaryScores{};
  if (horary) AlmutenAllPoints(*Event, horaryScores);
  std::vector<int> listed;
  for (int k = 0; k < 23; ++k)
    if (IsActivePoint(order[k])) listed.push_back(order[k]);
  const int N = int(listed.size());
  const int rowHeight = std::max(1, g.ToDevice(16.0f));
  const int d = (PrintContentBottom() - g.ToDevice(float(Y))) / rowHeight;
  if (Vars.PrintDrawTable != 0 && std::abs(N - d) < 3) Y -= 16 * (N - d - 1);
  bool shortRows = false;
  int y = Y;
  for (int p : listed) {
    if (g.ToDeviceF(y) > PrintContentBottom() - g.ToDevice(7.0f)) {
      X += 190;
      y = Y;
      shortRows = shortRows || Vars.PrintDrawTable == 1;
    }
    DrawPositionRowStart(*this, p, X, y, 1, shortRows ? -1 : 91);
    if (!shortRows && horary) {
      g.SetTextAlign(TA_LEFT);
      g.SetFont(17);
      if (p < 7) {
        g.SetPenColor(0);
        g.TextOutF(QString::asprintf("%.2d pt", int(horaryScores[32][size_t(p)])), X + 156, y + 2);
      }
    } else if (!shortRows) {
      g.SetTextAlign(TA_LEFT);
      g.SetFont(17);
      const TStatePlane& state = Event->Chart.States[size_t(p)];
      DrawPanelStateMark(g, state.Nature, X + 148, y);
      g.SetPenColor(0);
      g.SetTextAlign(TA_LEFT);
      g.SetFont(17);
      g.TextOutF(PanelScoreText(state.StateScore), X + 157, y);
      g.SetPenColor(0);
    }
    y += 16;
  }
}

// ---------------------------------------------------------------------------
// Ashtakavarga table

void TDrawChart::DrawAshtakavargaTable(int X, int Y) {
  Tgraph& g = *Graph;
  TAstroEvent& chart = *Event;
  TSiderealSwitch sidereal(true);
  TVariantScope birthChart(chart, 0);
  ComputeAshtakavarga(chart);
  // FillHouseSigns: whole-sign houses from the Ascendant.
  AshtakavargaHouseSigns.fill(0);
  {
    const double a = chart.GetLongitude(16);
    for (int h = 1; h <= 12; ++h) {
      double c = (SignOfLongitude(a) - 1) * 30.0 + FloatMod(a, 30.0) + 30.0 * (h - 1);
      if (c > 360) c -= 360;
      AshtakavargaHouseSigns[size_t(h)] = SignOfLongitude(c);
    }
  }
  auto HouseSignOf = [this](int h) { return h >= 1 && h <= 12 ? AshtakavargaHouseSigns[size_t(h)] : 0; };
  const TPointSet shown = AshtakavargaContributors();
  const int n = 6 + (Vars.UseRahuInAshta ? 1 : 0) + (Vars.UseAscInAshta ? 1 : 0);
  g.SetLineStyle(g.PenStyle, 0, 0.6f);
  for (int k = 0; k <= n + 4; ++k) g.Line(X + 28 * k, k <= n + 1 ? Y : Y + 14, X + 28 * k, Y + 182);
  for (int m = 0; m <= 13; ++m) g.Line(X, Y + 14 * m, X + 28 * (m == 0 ? n + 1 : n + 4), Y + 14 * m);
  auto pointAt = [](int k) { return IndianOrderPoint(k) & 0x7F; };
  int c = 0;
  for (int k = 0; k <= 16; ++k) {
    const int p = pointAt(k);
    if (!PointInSet(shown, p)) continue;
    g.DrawGlyphScaled(-1, p, X + 8 + 28 * c, Y + 1);
    ++c;
  }
  std::array<int, 13> totals{};
  for (int h = 1; h <= 12; ++h) {
    const int s = HouseSignOf(h);
    c = 0;
    for (int k = 0; k <= 16; ++k) {
      const int p = pointAt(k);
      if (!PointInSet(shown, p)) continue;
      const int row = CompactPointIndex(p);
      const int v = row >= 0 && row < 9 && s >= 1 ? chart.Chart.Ashtakavarga[size_t(row)][size_t(s - 1)] : 0;
      totals[size_t(h)] += v;
      if (SignOfLongitude(chart.GetLongitude(p)) == s) {
        g.SetPenColor(kOwnSignColour);
        g.SetFont(12);
      } else {
        g.SetPenColor(0);
        g.SetFont(17);
      }
      g.TextOutF(QString::number(v), X + 28 * c + 10, Y + 14 * h);
      ++c;
    }
  }
  const int u = X + 28 * (n + 1);
  for (int h = 1; h <= 12; ++h) {
    const int s = HouseSignOf(h);
    g.TextOutF(QString::number(totals[size_t(h)]), u + 10, Y + 14 * h);
    g.DrawSignGlyphShrunk(45, s, u + 35, Y + 14 * h + 1);
    g.TextOutF(HouseName(h), u + 61, Y + 14 * h);
  }
}

// ---------------------------------------------------------------------------
// Dasa table

void TDrawChart::DrawDasaTable(int X, int Y) {
  Tgraph& g = *Graph;
  TAstroEvent& chart = *Event;
  const int kind = chart.GetChartKind();
  const bool ownDate = !Vars.ShowRadixDashas && (kind == 107 || kind == 109);
  const double JD = ownDate ? chart.Chart.Date.Jjulien() : chart.Second.Date.Jjulien();
  const double L = CycleYearLength(JD) * 120.0;
  const double lower = JD - 2, upper = JD + 2 + L + 2;
  double o = 0;
  if (Vars.UsePeriodesOnDate && L > 0)
    while (JD + o < CurrentJulDay() - L) o += L;

  // DrawDasaRows, with the title.
  if (Vars.AlignHeaderToTop) X += 42;
  const bool recompute = (IsTwoChartComparison(chart) || IsLunarReturn(chart)) && !Vars.ShowRadixDashas;
  struct TSwapBack {
    TAstroEvent& chart;
    bool swapped;
    ~TSwapBack() {
      if (swapped) chart.SwapMainAndSecond();
    }
  } swapBack{chart, recompute};
  if (!chart.Cycles) chart.Cycles = std::make_unique<TcyclesHindous>(chart);
  if (recompute) chart.SwapMainAndSecond();
  chart.Cycles->CreateDasaExpert();
  TGenericNakshatraDasaExpert* expert = chart.Cycles->Expert();
  if (recompute && expert) expert->DeletePeriodsAfter(366);
  static const char* const kTitles[4] = {"Vimshottari dasas", "Kalachakra dasas", "Yogini dasas", "Ashottari dasas"};
  g.SetFont(12);
  g.TextOutF(Vars.iPeriodes >= 0 && Vars.iPeriodes <= 3 ? QString::fromLatin1(kTitles[Vars.iPeriodes]) : QString(), X,
             Y);
  Y += 19;
  g.SetFont(2);
  if (!expert) return;
  const int secondYear = chart.Second.Date.Year();
  const std::vector<TKPEvent>& periods = expert->Periods();
  QString dateText, ageText;
  auto MakeRowTexts = [&](double x) {
    dateText = FormatJulDay(false, x);
    ageText = QString::number(RevJulYear(x) - secondYear);
  };
  auto DrawDasaRow = [&](int first, int second, bool signs) {
    g.SetPenColor(0);
    g.TextOutF(ageText, X, Y + 1);
    auto lord = [&](int value, int x) {
      if (value == kPanelNone) return;
      if (signs)
        g.DrawSignGlyphShrunk(25, value, x, Y);
      else
        g.DrawGlyphScaled(-1, value, x, Y);
    };
    lord(first, X + 15);
    lord(second, X + 29);
    g.SetPenColor(0);
    g.TextOutF(dateText, X + 45, Y + 1);
    Y += 18;
  };
  // Lords to what a row draws: signs 1..12 for Kalachakra, else chart points.
  const bool kalachakra = Vars.iPeriodes == 1;
  auto rowValue = [kalachakra](int lord) {
    if (lord == kPanelNone) return kPanelNone;
    return kalachakra ? lord + 1 : IndianLordToPoint(lord);
  };
  for (size_t i = 0; i < periods.size(); ++i) {
    if (g.ToDeviceF(Y) > PrintJob.FooterBaseline - 2 * PrintJob.LineHeight) break;
    const TKPEvent& period = periods[i];
    const double x = period.Start + o;
    if (!(lower + o < x && x < upper + o)) continue;
    const int lord0 = period.Lords[0], lord1 = period.Lords[1];
    if (Vars.CyclesHindousAfficher == 0) {
      if (period.Level != 0 && i != 0) continue;
      MakeRowTexts(x);
      DrawDasaRow(rowValue(lord0), kPanelNone, kalachakra);
    } else if (Vars.CyclesHindousAfficher == 1) {
      if (period.Level >= 2 && i != 0) continue;
      MakeRowTexts(x);
      if (period.Level == 0 || i == 0)
        DrawDasaRow(rowValue(lord0), rowValue(lord1), kalachakra);
      else
        DrawDasaRow(kPanelNone, rowValue(lord1), kalachakra);
    }
  }
}
