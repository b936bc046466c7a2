// The tonalities strip: the chart's dominant planets in rank order, each glyph
// over a cell of the planet's nature carrying its score, and in the full page a
// summary of the dominant sign, element, house and key planets.
#include "chart/AstroEvent.h"
#include "chart/ChartRoutines.h"
#include "chart/ChartRulers.h"
#include "drawing/DrawGraph.h"
#include "foundation/FileUtils.h"
#include "foundation/FontSizeStyles.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "texts/ConstructInfos.h"
#include "texts/HtmlFragments.h"
#include "texts/PageFrame.h"

#include <cmath>

namespace {

constexpr int kLastCell = 21;

// Entries that the strip shows: active points other than the Black Moons, the
// Ascendant and Midheaven, the secondary points and the cusps.
bool ShownEntry(int point) { return IsPointActive(point) && !(point >= 12 && point <= 14) && point < 18; }

// The number of active points the strip may visit, minus one.
int TonalityPointCount() {
  int n = 0;
  for (int p = 0; p <= 25; ++p)
    if ((p <= 17 || p >= 23) && IsPointActive(p)) ++n;
  return n - 1;
}

// Nature colours as $00BBGGRR values; the neutral grey is lighter in the small strip.
QString NatureColour(TTypePlane nature, bool small) {
  switch (nature) {
    case Benefique: return PaletteColorToQuotedHtml(0xA74010);
    case MP: return PaletteColorToQuotedHtml(0xD8038D);
    case MMP: return PaletteColorToQuotedHtml(0x000000);
    case Malefique: return PaletteColorToQuotedHtml(0x003EFE);
    case Neutre: break;
  }
  return PaletteColorToQuotedHtml(small ? 0xA0A0A0 : 0x667884);
}

void ReplaceAll(QString& text, const QString& from, const QString& to) { text.replace(from, to, Qt::CaseInsensitive); }

QString FuncPlane(int n) { return QStringLiteral("%funcplane%1%").arg(n); }
QString CursorStyle(int n) { return QStringLiteral("%cursorstyle%1%").arg(n); }
QString BorderStyle(int n) { return QStringLiteral("%borderstyle%1%").arg(n); }
QString GlyphMark(int n) { return QStringLiteral("<!--p%1-->").arg(n); }
QString ScoreMark(int n) { return QStringLiteral("<!--R%1-->").arg(n); }
QString ColourMark(int n) { return QString::asprintf("bgcolor%.2d", n); }

// The last entry the strip visits: ten for the methods that rank only the planets.
int LastVisitedEntry() {
  return Vars.DominantesUsed != 0 && Vars.DominantesUsed != 3 ? 9 : TonalityPointCount();
}

// The entries shown, in rank order, of those the strip visits.
std::vector<TDominantEntry> ShownEntries(TAstroEvent& chart, int last) {
  RankDominants(chart);
  std::vector<TDominantEntry> shown;
  const int count = std::min<int>(chart.Chart.DominantsCount, int(chart.Chart.Dominants.size()));
  for (int i = 0; i <= last && i < count && int(shown.size()) < kLastCell; ++i) {
    const TDominantEntry& e = chart.Chart.Dominants[size_t(i)];
    if (ShownEntry(e.Point)) shown.push_back(e);
  }
  return shown;
}

}  // namespace

bool TConstructInfos::BuildTonalitiesPage(bool small) {
  Builder.Clear();
  if (!Vars.ShowPlanesStrongs || !Chart) return false;
  TAstroEvent& c = *Chart;
  GlyphCursorPointer() = true;
  TonalityCount = TonalityPointCount();
  const int last = LastVisitedEntry();
  if (Vars.DominantesUsed != 0 && Vars.DominantesUsed != 3) TonalityCount = 9;
  const bool links = !small && c.GetChartKind() == 107 && !c.Chart.LocalSpace && !c.Chart.ShowDomains &&
                     !c.Chart.HelioView && !c.Chart.HouseMode15 && !c.Chart.PlanetChains;
  QString text = LoadFileToStr(LangResPath(small ? QStringLiteral("basetonalites_little.htm")
                                                 : QStringLiteral("basetonalites.htm")));
  ReplaceAll(text, QStringLiteral("%style%"),
             QStringLiteral("style=\"") + FontSizeStyle8() + QStringLiteral("; color:#FFFFFF; font-weight:bold;\""));
  const bool tropicalReturn = Vars.ChoudhryMode;
  if (IsInKindSet(c.GetChartKind())) {
    // Two charts have no single list of dominants: the template without scores.
    text += HtmlPageHeader(GetResTextNum(2189), QString(), false, QString());
  } else {
    const std::vector<TDominantEntry> shown = ShownEntries(c, last);
    for (size_t i = 0; i < shown.size(); ++i) {
      const int n = int(i) + 1;
      const int p = shown[i].Point;
      if (links) {
        // The window reads a planet's reading from "CallInterp_Vaskor=" and the number; the
        // page's script answers the mouse over the cell (js/panellinks.js).
        ReplaceAll(text, FuncPlane(n), QStringLiteral(" data-cell-command=\"CallInterp_Vaskor=%1\"\r\n").arg(p));
        ReplaceAll(text, CursorStyle(n), QStringLiteral("cursor: pointer;"));
      } else {
        ReplaceAll(text, FuncPlane(n), QString());
        ReplaceAll(text, CursorStyle(n), QString());
      }
      ReplaceAll(text, GlyphMark(n), (small ? LittlePointGlyphHtml(p, 1) : CachedPointGlyphHtml(p)).trimmed());
      ReplaceAll(text, BorderStyle(n), QStringLiteral("border : solid 1px #cccccc;"));
      QString span;
      if (tropicalReturn)
        span = QStringLiteral("<span title=\"") + GetResTextNum(2188) +
               QStringLiteral("\" style=\"cursor: pointer; font-family: ") + Vars.fontchart + QStringLiteral("; ") +
               FontSizeStyle8() + QStringLiteral("; color:#ffffff\" >");
      else if (small)
        span = QStringLiteral("<span style=\"") + FontSizeStyle8() +
               QStringLiteral(" font-weight:bold; color:#FFFFFF; font-family:") + Vars.fontchart + QStringLiteral("\">");
      else
        span = QStringLiteral("<span title=\"") + GetResTextNum(2188) + QStringLiteral("\" style=\"cursor: pointer; ") +
               FontSizeStyle8() + QStringLiteral("; color:#FFFFFF; font-family:") + Vars.fontchart + QStringLiteral("\">");
      ReplaceAll(text, ScoreMark(n),
                 span + IntToHtmlSigned(int(std::lround(shown[i].Strength))) + QStringLiteral("</span>"));
      ReplaceAll(text, ColourMark(n),
                 QStringLiteral("bgcolor=") + NatureColour(c.Chart.States[size_t(p)].Nature, small));
    }
    if (!small && !tropicalReturn) {
      // The summary computations write into the chart's work values: kept and put back.
      const TAstroEventWorkRecord kept = c.Work;
      const int house = ComputeDominantHouse(c);
      const int sign = DominantSign(c);
      FindAscendantSignificators(c);
      const int found = c.Work.SignificatorCount;
      const int first = c.Work.Significators[0], second = c.Work.Significators[1];
      QString element;
      c.DominantElementText(element);
      c.Work = kept;
      ReplaceAll(text, QStringLiteral("%sgn%"), LittleSignGlyphHtml(sign));
      ReplaceAll(text, QStringLiteral("%elem%"), element.left(1).toUpper());
      ReplaceAll(text, QStringLiteral("%h%"), HouseName(house));
      ReplaceAll(text, QStringLiteral("%plane1%"), found >= 1 ? LittlePointGlyphHtml(first, 1) : QStringLiteral("&nbsp;"));
      ReplaceAll(text, QStringLiteral("%plane2%"), found >= 2 ? LittlePointGlyphHtml(second, 1) : QStringLiteral("&nbsp;"));
    }
  }
  // The cells no point fills stay empty, their marks gone.
  for (int n = 1; n <= kLastCell; ++n) {
    ReplaceAll(text, GlyphMark(n), QString());
    ReplaceAll(text, FuncPlane(n), QString());
    ReplaceAll(text, CursorStyle(n), QString());
    ReplaceAll(text, ScoreMark(n), QStringLiteral("<span style=\"") + FontSizeStyle8() + QStringLiteral("\">&nbsp;</span>"));
    ReplaceAll(text, BorderStyle(n), QStringLiteral("border: hidden"));
  }
  // A summary not filled (two charts, the small strip, a return read in the
  // tropical zodiac) shows empty cells, never its placeholders.
  for (const char* mark : {"%sgn%", "%elem%", "%h%", "%plane1%", "%plane2%"})
    ReplaceAll(text, QLatin1String(mark), QStringLiteral("&nbsp;"));
  ReplaceAll(text, QStringLiteral("font-size:15pt; font-family:Myrel4AstroFont;"),
             QStringLiteral("font-size:14pt; font-family:Myrel4AstroFont;"));
  ReplaceAll(text, QStringLiteral("Height=\"17\""), QStringLiteral("Height=\"16\""));
  ReplaceAll(text, QStringLiteral("style=\"cursor: pointer; font-size:8pt;"),
             QStringLiteral("style=\"cursor: pointer; font-size:%1px;").arg(ScaleToScreen(7, false)));
  Builder.Clear();
  Builder.Add(text);
  bool saved = true;
  if (!small) saved = SaveToFile();
  TonalityCount = TonalityPointCount();
  GlyphCursorPointer() = false;
  return saved;
}

void TConstructInfos::AddTonalitiesBlock() {
  TonalityCount = TonalityPointCount();
  QString text = LoadFileToStr(LangResPath(QStringLiteral("basetonalites_little.htm")));
  ReplaceAll(text, QStringLiteral("%style%"),
             QStringLiteral("style=\"") + FontSizeStyle8() +
                 QStringLiteral(" color:#FFFFFF; font-weight:bold; line-height:150%;\""));
  if (Chart && IsInKindSet(Chart->GetChartKind())) {
    text += HtmlPageHeader(GetResTextNum(2189), QString(), false, QString());
  } else if (Chart) {
    const std::vector<TDominantEntry> shown = ShownEntries(*Chart, TonalityCount);
    for (size_t i = 0; i < shown.size(); ++i) {
      const int n = int(i) + 1;
      const int p = shown[i].Point;
      ReplaceAll(text, FuncPlane(n), QString());
      ReplaceAll(text, CursorStyle(n), QString());
      ReplaceAll(text, GlyphMark(n), LittlePointGlyphHtml(p, 1).trimmed());
      ReplaceAll(text, BorderStyle(n), QStringLiteral("border : solid 1px #cccccc;"));
      ReplaceAll(text, ScoreMark(n),
                 QStringLiteral("<span style=\"font-size: 2.9mm; font-weight:bold; color:#FFFFFF;\">") +
                     IntToHtmlSigned(int(std::lround(shown[i].Strength))) + QStringLiteral("</span>"));
      ReplaceAll(text, ColourMark(n),
                 QStringLiteral("bgcolor=") + NatureColour(Chart->Chart.States[size_t(p)].Nature, true));
    }
  }
  for (int n = 1; n <= kLastCell; ++n) {
    for (const QString& mark : {FuncPlane(n), ScoreMark(n), GlyphMark(n), CursorStyle(n), BorderStyle(n)})
      ReplaceAll(text, mark, QString());
  }
  // The block is the strip alone: the summary table goes.
  // It is the last table of the template: the strip's cells hold tables of their own.
  const qsizetype firstTable = text.indexOf(QStringLiteral("<table"), 0, Qt::CaseInsensitive);
  const qsizetype summary = text.lastIndexOf(QStringLiteral("<table"), -1, Qt::CaseInsensitive);
  if (firstTable >= 0 && summary > firstTable) {
    const qsizetype end = text.indexOf(QStringLiteral("</table>"), summary, Qt::CaseInsensitive);
    if (end >= 0) text.remove(summary, end + 8 - summary);
  }
  text.replace(QStringLiteral("<table width=\"100%\" border=\"0\" align=\"left\" cellpadding=\"0\" cellspacing=\"0\">"),
               QStringLiteral("<table width=\"100%\" border=\"0\" cellpadding=\"0\" cellspacing=\"0\">"));
  Builder.Add(text);
}
