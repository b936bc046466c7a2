#include "calculators/DasaPopup.h"

#include "chart/IndianPeriods.h"
#include "foundation/BodyGlyphs.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/Names.h"

namespace {

QString PlainGlyphSpan(const QString& title, const QString& glyph) {
  return QStringLiteral("<span title=\"%1\" class=\"glyphPlane\" style=\"font-family: %2\" >%3</span>")
      .arg(HtmlEscape(title), HtmlEscape(AstroFontName()), HtmlEscape(glyph));
}

QString DefaultPointGlyph(int point) { return PlainGlyphSpan(PlanetName(point), BodyGlyphText(point)); }
QString DefaultSignGlyph(int sign) { return PlainGlyphSpan(ZodiacSignName(sign), SignGlyph(sign)); }

TGlyphHtmlFn g_pointGlyph = &DefaultPointGlyph;
TGlyphHtmlFn g_signGlyph = &DefaultSignGlyph;

}  // namespace

void SetPeriodGlyphProviders(TGlyphHtmlFn pointGlyph, TGlyphHtmlFn signGlyph) {
  g_pointGlyph = pointGlyph ? pointGlyph : &DefaultPointGlyph;
  g_signGlyph = signGlyph ? signGlyph : &DefaultSignGlyph;
}

QString PeriodPointGlyphHtml(int point) { return g_pointGlyph(point); }
QString PeriodSignGlyphHtml(int sign) { return g_signGlyph(sign); }

bool DasaSubPeriodsPopup(TAstroEvent& event, int l0, int l1, int l2, int x, int y, QString& script) {
  script.clear();
  const TGenericNakshatraDasaExpert* expert = event.Cycles ? event.Cycles->Expert() : nullptr;
  if (!expert) return false;
  const bool signs = dynamic_cast<const TKalachakraDasaExpert*>(expert) != nullptr;
  const auto& periods = expert->Periods();
  const int last = int(periods.size()) - 1;
  auto inPeriod = [&](int n) {
    return expert->GetPeriodLord(n, 0) == l0 && expert->GetPeriodLord(n, 1) == l1 && expert->GetPeriodLord(n, 2) == l2;
  };
  QString table = QStringLiteral("<table Width=\"100%\" border=\"0\">");
  int n = 0;
  while (n < last && !inPeriod(n)) ++n;
  // The period found opens the third-level period: its own fourth-level lord is the
  // first of the list, the following ones run while the three lords stay.
  for (; n < last && inPeriod(n); ++n) {
    const int lord = expert->GetPeriodLord(n, 3);
    const QString glyph = signs ? PeriodSignGlyphHtml(lord + 1) : PeriodPointGlyphHtml(expert->GetPeriodLordPoint(n, 3));
    table += QStringLiteral("<tr><td>") + glyph + QStringLiteral("</td><td>") +
             FormatJulDayText(5, expert->GetPeriodStart(n)) + QStringLiteral("</td></tr>");
  }
  table += QStringLiteral("</table>");
  const QString name = QStringLiteral("__tempFile__infosDasa4.txt");
  if (!SaveStrToFile(LangResPath(name), table)) return false;
  script = QString::asprintf("showPopupInfos(%d, %d, \"%s\")", x, y, qUtf8Printable(name));
  return true;
}
