// The page of kind 11: what the chart says of one sign, one house or one point
// the user picked in the search dialog (settings SearchOp.op and SearchOp.s).
// A sign: the house it falls in, its rulers, the planets in it with their dignity
// and the houses they rule. A house: the sign on its cusp, its rulers, the planets
// in it with their dispositors. A point: its details. The panel shows the fragment
// as it is: no page head.
#include "texts/ConstructInfos.h"

#include "chart/AstroEvent.h"
#include "chart/ChartRoutines.h"
#include "chart/ChartRulers.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "texts/HtmlFragments.h"

namespace {

constexpr int kSearchNoPoint = 31;

bool SmpValidPoint(int p) { return p >= 0 && p < PointCount && p != kSearchNoPoint; }

// The house of the point between the cusps of the chart's own house system, as the page
// lists the planets of a house. The state records keep the houses of the dominants' passes
// (Placidus, then whole signs), whatever system the chart is drawn in.
QString SmpStateHouseName(TAstroEvent& chart, int point) { return HouseName(HouseOfPoint(chart, point)); }

bool SmpIsPointInHouse(TAstroEvent& chart, int point, int house) {
  int h = 12;
  chart.HouseOfLongitude(h, chart.GetLongitude(point));
  return h == house;
}

// A ruler found through the rulership table carries its flags above the seventh bit.
int SmpPlainRuler(int r) { return r & 0x7F; }

QString SmpDignityText(uint8_t code) {
  switch (code) {
    case 0: return GetResTextNum(2230);
    case 1: return GetResTextNum(2231);
    case 3: return GetResTextNum(2232);
    case 4: return GetResTextNum(2233);
    case 5: return GetResTextNum(2234);
    case 8: return GetResText(QStringLiteral("recmut"));
    default: return {};
  }
}

}  // namespace

bool TConstructInfos::BuildSignsHousesPlanetsPage() {
  if (!Chart) return false;
  TAstroEvent& c = *Chart;
  Builder.Clear();
  const int mode = Vars.SearchOp.op;
  // A stored choice out of range (an old or edited settings file) reads as the first item.
  int n = Vars.SearchOp.s;
  if (mode == 0) {
    if (n < 1 || n > 12) n = 1;
    Builder.AddLine(HtmlH3(ZodiacSignName(n)));
    Builder.AddCrLf();
    Builder.AddLine(QStringLiteral("<p>") + SignGlyphHtml(n) + QStringLiteral("</p>"));
    // A point five degrees inside the sign, in the zodiac the chart is drawn in: the
    // house boundaries and the planets are read in that zodiac too.
    const double l = 30.0 * n - 25.0;
    // A point a little before a cusp counts in the house that cusp opens.
    Builder.AddLine(FormatResTextNumPara(2535, HouseName(HouseOfLongitudeEx(c, false, l))));
    if (!AddSignHouseRulers(l, mode, n)) Builder.AddLine(FormatResTextNumPara(2536, SignGlyphHtml(n)));
  } else if (mode == 1) {
    if (n < 1 || n > 12) n = 1;
    Builder.AddLine(HtmlH3(FormatResTextNum(2151, HouseName(n))));
    Builder.AddCrLf();
    const double l = c.GetCuspLongitude(n);
    Builder.AddLine(FormatResTextNumPara(2537, SignGlyphHtml(SignOfLongitude(l))));
    if (!AddSignHouseRulers(l, mode, n))
      Builder.AddLine(FormatResTextNumPara(2536, GetResText(QStringLiteral("Hous")) + u' ' + HouseName(n)));
  } else if (SmpValidPoint(n)) {
    AddPointDetails(false, n);
  }
  Builder.AddCrLf();
  Builder.Add(QStringLiteral("<center><br /><div class=\"buttondegrad\" data-command=\"infos_smp\" title=\"") +
              HtmlEscape(GetResText(QStringLiteral("titlesmp"))) + QStringLiteral("\">"));
  Builder.AddLine(GetResText(QStringLiteral("but_smp")));
  Builder.AddLine(QStringLiteral("</div></center>"));
  return FinishPage();
}

bool TConstructInfos::AddSignHouseRulers(double longitude, int mode, int n) {
  TAstroEvent& c = *Chart;
  const int a = DomicileRulerOf(longitude);
  if (SmpValidPoint(a)) {
    Builder.Add(QStringLiteral("<p>") + GetResTextNum(2529));
    Builder.Add(QStringLiteral(" : ") + CachedPointGlyphHtml(a));
    Builder.AddLine(QStringLiteral("<br />"));
    Builder.AddLine(FormatResTextNumPara(2530, CachedPointGlyphHtml(a), SignGlyphHtml(c.GetSign(a)),
                                         SmpStateHouseName(c, a)));
  }
  const int b = SecondDomicileRulerOf(longitude);
  if (SmpValidPoint(b) && b != a) {
    Builder.AddLine(QStringLiteral("<p>") + GetResTextNum(84) + QStringLiteral(" : ") + CachedPointGlyphHtml(b));
    Builder.AddLine(FormatResTextNumPara(2530, CachedPointGlyphHtml(b), SignGlyphHtml(c.GetSign(b)),
                                         SmpStateHouseName(c, b)) +
                    QStringLiteral("</p>"));
  }

  bool written = false;
  int insertAt = 0;
  QStringList planets;
  const int sign = SignOfLongitude(longitude);
  for (int i = 0; i <= 31; ++i) {
    if (!IsPointActive(i) || !SmpValidPoint(i)) continue;
    if (mode == 1) {
      if (i == P_Ascendant || !SmpIsPointInHouse(c, i, n)) continue;
      if (!written && insertAt == 0) {
        Builder.AddLine(QStringLiteral("<p>") + FormatResTextNum(2531, HouseName(n)) + QStringLiteral(" : "));
        insertAt = Builder.Length() + 1;
      }
      planets << CachedPointGlyphHtml(i);
      const double li = c.GetLongitude(i);
      const int d = DomicileRulerOf(li);
      auto dispositor = [&](const char* key, int r) {
        const QString t = FormatResText(QLatin1String(key), CachedPointGlyphHtml(i), CachedPointGlyphHtml(r),
                                        SignGlyphHtml(c.GetSign(r)), SmpStateHouseName(c, r));
        if (!Builder.Contains(t)) Builder.AddLine(HtmlParagraph(t));
        written = true;
      };
      if (SmpValidPoint(d)) dispositor("MasterUpp1", d);
      const int e = SecondDomicileRulerOf(li);
      if (e != i && SmpValidPoint(e) && e != d) dispositor("MasterUpp2", e);
    } else {
      if (c.GetSign(i) != sign) continue;
      const QString heading = FormatResText(QStringLiteral("_2531"), SignGlyphHtml(n)) + QStringLiteral(" : ");
      if (!written && insertAt == 0 && !Builder.Contains(heading)) {
        Builder.AddLine(QStringLiteral("<p>") + heading);
        insertAt = Builder.Length() + 1;
      }
      planets << CachedPointGlyphHtml(i);
      QString houses;
      for (int j = 1; j <= 12; ++j) {
        const int f = SmpPlainRuler(CuspRuler2(c, j));
        const int e = SmpPlainRuler(CuspSecondRuler2(c, j));
        if (f == i)
          houses += FormatResText(QStringLiteral("_2532"), CachedPointGlyphHtml(i), HouseName(j)) +
                    QStringLiteral("<br />");
        else if (e == i && f == kSearchNoPoint)
          houses += FormatResTextNum(2533, CachedPointGlyphHtml(i), HouseName(j)) + QStringLiteral("<br />");
      }
      if (!houses.isEmpty()) {
        Builder.AddLine(HtmlParagraph(CachedPointGlyphHtml(i) + u' ' + SmpDignityText(DignityCode(c, i)) +
                                      QStringLiteral("<br />") + houses));
        written = true;
      }
    }
  }
  if (!planets.isEmpty() && insertAt > 0) {
    Builder.InsertAt(insertAt, planets.join(QStringLiteral(", ")) + QStringLiteral("</p>"));
    written = true;
  }
  if (written) Builder.AddLine(QStringLiteral("</p>"));
  return written;
}
