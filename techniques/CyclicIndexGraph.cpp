#include "techniques/CyclicIndexGraph.h"

#include "drawing/DrawGraph.h"
#include "drawing/DrawPalette.h"
#include "foundation/ResTexts.h"
#include "foundation/StringUtils.h"
#include "foundation/Language.h"

#include <cmath>

namespace {

constexpr TColor kCyclicGrid = 0xCCCCCC;
constexpr int kCyclicText = 0, kCyclicFill = 15, kCyclicCurve = 12;

}  // namespace

QString CyclicCenturyTitle(int century) {
  const int c = century + 20;
  if (Language() == LangEnglish) return FormatResText(QStringLiteral("gouch"), QString::number(c), EnglishOrdinalSuffix(c));
  return FormatResText(QStringLiteral("gouch"), IntToRoman(c), QStringLiteral("e"));
}

TCyclicPoint CyclicIndexPoint(int margin, int k, int value) {
  return {margin + int(std::lround(5.8 * k + 30)), int(std::lround((1000.0 - value) / 100.0 * 30.0 + 90.0))};
}

void DrawCyclicIndex(Tgraph& g, const TCyclicValues& values, int century, int margin, const QString& title) {
  const float m = float(margin);
  g.SetFont(22);
  g.SetPenColor(kCyclicText);
  g.SetFillColor(kCyclicFill);
  g.Rectangle(m + 30, 30, m + 610, 330);
  // The value scale: a grid line every 100 degrees, from 1100 at the top to 300.
  g.SetLineStyle(0, 0, 0.7f);
  g.SetTextAlign(TA_RIGHT);
  for (int i = 0; i <= 8; ++i) {
    const float y = 60.0f + 30.0f * i;
    g.SetPenColor(kCyclicText);
    g.Line(m + 20, y, m + 30, y);
    g.SetPenColor(kCyclicGrid);
    g.Line(m + 30, y, m + 610, y);
    g.SetPenColor(kCyclicText);
    g.OutTextAt(QString::number(1100 - 100 * i), m + 25, 48.0f + 30.0f * i);
  }
  // The decades.
  g.SetTextAlign(TA_LEFT);
  for (int i = 0; i <= 9; ++i) {
    const float x = m + 30 + 58.0f * i;
    g.SetPenColor(kCyclicGrid);
    g.Line(x, 30, x, 330);
    g.SetPenColor(kCyclicText);
    const QString year = i == 0 ? QString::number(century + 19) + QStringLiteral("00")
                                : QString::number(century + 19) + QString::number(10 * i);
    g.OutTextAt(year, m + 33 + 58.0f * i, 335);
  }
  g.SetPenColor(kCyclicText);
  g.FrameRect(m + 30, 30, m + 610, 330);
  // The curve.
  g.SetLineStyle(0, 0, 1.5f);
  g.SetPenColor(kCyclicCurve);
  const TCyclicPoint first = CyclicIndexPoint(margin, 0, values[0]);
  g.MoveTo(float(first.x), float(first.y));
  for (int k = 1; k <= 100; ++k) {
    const TCyclicPoint p = CyclicIndexPoint(margin, k, values[size_t(k)]);
    g.LineTo(float(p.x), float(p.y));
  }
  g.SetLineStyle(0, 0, 0.7f);
  if (!title.isEmpty()) {
    g.SetPenColor(kCyclicText);
    g.SetFont(12);
    g.OutTextAt(title, m + 30, 350);
  }
}
