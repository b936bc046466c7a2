// The shad bala page: the six-fold strengths of the seven planets written into the
// template of the language folder, with a print copy of its table under the chart's
// printed header.
#include "texts/ShadBalaPage.h"

#include "chart/AstroEvent.h"
#include "chart/ChartStrengths.h"
#include "chart/Shadbala.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/FontSizeStyles.h"
#include "foundation/PagePolicy.h"
#include "foundation/Variables.h"
#include "texts/ConstructInfos.h"
#include "texts/HtmlFragments.h"
#include "texts/PrintHeader.h"

QString& ShadBalaPrintPage() {
  static QString path;
  return path;
}

double ShadBalaRowValue(const TCalcShad_Balas& shad, int row, int planet) {
  using R = TCalcShad_Balas;
  // The template's rows and the strength each shows.
  static constexpr int kTables[22] = {-1, R::Naisargika, -2, R::Saptavargaja, R::Uccha, R::Kendradi, R::Ojhayugma,
                                      R::Drekkana, R::Sthana, R::Cheshta, R::Ayana, R::Nathonnatha, R::Paksha,
                                      R::Tribhaga, R::Vara, R::Masa, R::Hora, R::Kala, -3, -4, -1, R::Varsha};
  const size_t p = size_t(planet);
  if (row == 22) return shad.Drik[p];
  if (row < 1 || row > 21 || row == 20 || planet < 0 || planet > 6) return 0;
  const int t = kTables[row];
  if (t >= 0) return shad.Strength[size_t(t)][p];
  if (t == -2) return shad.Dig[p];
  if (t == -3) return shad.Total[p];
  return shad.Total[p] / 60.0;
}

bool ShadBalaRowBlankWhenZero(int row) { return row == 6 || row == 7 || (row >= 13 && row <= 16) || row == 21; }

QString FillShadBalaTemplate(QString text, const TCalcShad_Balas& shad, bool indianOrder) {
  // The template's columns, left to right; the Indian order is that of the weekdays' lords
  // as Indian tables give it (Sun, Moon, Mars, Mercury, Jupiter, Venus, Saturn).
  static constexpr int kWestern[7] = {0, 1, 2, 3, 4, 5, 6};
  static constexpr int kIndian[7] = {0, 1, 4, 2, 5, 3, 6};
  const int* planetOf = indianOrder ? kIndian : kWestern;
  text.replace(QStringLiteral("%fnt%"), TextFontSizeStyle(), Qt::CaseInsensitive);
  for (int c = 0; c <= 6; ++c) text.replace(QStringLiteral("<!--h-%1-->").arg(c), CachedPointGlyphHtml(planetOf[c]));
  for (int r = 1; r <= 22; ++r) {
    if (r == 20) continue;
    for (int c = 0; c <= 6; ++c) {
      const double v = ShadBalaRowValue(shad, r, planetOf[c]);
      const QString cell =
          ShadBalaRowBlankWhenZero(r) && v == 0 ? QStringLiteral("&nbsp;") : QString::asprintf("%5.2f", v);
      text.replace(QStringLiteral("<!--%1-%2-->").arg(r).arg(c), cell);
    }
  }
  QString order;
  for (uint8_t p : shad.Ranking) order += CachedPointGlyphHtml(p) + u' ';
  text.replace(QStringLiteral("<!--20-0-->"), order);
  return text;
}

bool TConstructInfos::BuildShadBalaPage() {
  if (!Chart) return false;
  TPointSet& active = ActivePointSet();
  const TPointSet kept = active;
  struct TRestore {
    TPointSet& set;
    TPointSet kept;
    ~TRestore() { set = kept; }
  } restore{active, kept};
  active = 0;
  for (int p = 0; p <= 6; ++p) active |= PointBit(p);
  const TCalcShad_Balas shad(*Chart, !IsMercuryAfflicted(*Chart));
  QString text =
      FillShadBalaTemplate(ReadPageTemplate(LangResPath(QStringLiteral("BaseShadBalas.htm"))), shad, Vars.OrderToHindu);
  QString header = ChartPrintHeaderHtml(Chart->Chart, QStringLiteral("Shad Balas"), 2);
  header.remove(QStringLiteral("border-top:solid windowtext .5pt;"));
  text.replace(QStringLiteral("<!--Header-->"), header, Qt::CaseInsensitive);
  // The print copy: from the start marker to the end marker, under the page's head.
  static int counter = 1;
  const qsizetype start = std::max<qsizetype>(0, text.indexOf(QStringLiteral("<!--start--")));
  QString rest = text.mid(start);
  const qsizetype end = rest.indexOf(QStringLiteral("<!--end"));
  rest = end < 0 ? QString() : rest.left(end);
  const qsizetype bodyAt = text.indexOf(QStringLiteral("<body>"), 0, Qt::CaseInsensitive);
  const QString head = bodyAt < 0 ? QString() : text.left(bodyAt + 6);
  ShadBalaPrintPage() = LangResPath(QStringLiteral("__tempfile__shadprint%1.html").arg(counter));
  SaveStrToFile(ShadBalaPrintPage(), head + rest + QStringLiteral("</body></html>"));
  ++counter;
  Builder.Clear();
  Builder.Add(text);
  return FinishPage();
}
