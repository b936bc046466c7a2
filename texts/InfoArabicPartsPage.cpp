// The Arabic parts built on the selected point: each part of the configuration's
// formulas with that point among its terms, its formula in glyphs and its place.
#include "chart/AstroEvent.h"
#include "foundation/FormatText.h"
#include "foundation/HtmlUtils.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "texts/ArabicPartFormula.h"
#include "texts/ConstructInfos.h"
#include "texts/HtmlFragments.h"
#include "tools/ArabicParts.h"

namespace {

// A term of a formula: the point's glyph, or the text as written for a degree
// value or another part.
QString ArabicPartTermHtml(const Tpart& part, size_t k) {
  const int point = part.Points[k];
  if (point == kPartNoPoint) return HtmlEscape(part.OperandTexts[k]);
  return CachedPointGlyphHtml(point);
}

}  // namespace

QString ArabicPartFormulaHtml(const Tpart& part) {
  // A line that cannot be read shows as it was written.
  if (!part.IsValid()) return HtmlEscape(part.Formula);
  QString text = ArabicPartTermHtml(part, 0) + part.Operators[0] + ArabicPartTermHtml(part, 1);
  if (part.Points[2] != kPartNoTerm) text += part.Operators[1] + ArabicPartTermHtml(part, 2);
  return text;
}

bool TConstructInfos::BuildArabicPartsPage() {
  Builder.Clear();
  if (Chart && !FileName.isEmpty()) {
    const int a = DescribedPoint();
    AddPointPageHead(QStringLiteral("_i6"), a);
    Builder.AddLine(QStringLiteral(
        "<table width=\"100%\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\" style=\"border-collapse: collapse; \">"));
    // The square and dial wheels draw no part marker: their rows carry no link.
    const bool plain = Vars.ChartType == 6 || Vars.ChartType == 7;
    GlyphCursorPointer() = true;
    const TCalcParts parts(*Chart);
    int written = 0;
    for (int index : parts.PartsUsingPoint(a)) {
      const Tpart& part = parts.Parts[size_t(index)];
      const QString link = plain ? QString() : Format(QStringLiteral("<a href =\"msg ArabicParts %f\">"), part.Longitude);
      const QString close = plain ? QString() : QStringLiteral("</a>");
      Builder.AddLine(QStringLiteral("<tr>"));
      Builder.AddLine(QStringLiteral("<td colspan=\"2\" style=\"border-top: 1px solid gray;  padding: 2px, 0, 2px, 0;\">") +
                      BodyTextSpan() + link + HtmlEscape(part.Name) + close + QStringLiteral("</span></td>"));
      Builder.AddLine(QStringLiteral("</tr>"));
      Builder.AddLine(QStringLiteral("<tr>"));
      Builder.AddLine(QStringLiteral("<td height=\"30\" >") + BodyTextSpan() + link + ArabicPartFormulaHtml(part) + close +
                      QStringLiteral("</span></td>"));
      Builder.AddLine(QStringLiteral("<td height=\"30\" >") + BodyTextSpan() + link + LongitudeGlyphSpan(part.Longitude) +
                      close + QStringLiteral("</span></td>"));
      Builder.AddLine(QStringLiteral("</tr>"));
      ++written;
    }
    Builder.AddLine(QStringLiteral("</table>"));
    if (!parts.Ok()) {
      // A formula file the user broke: say which line rather than show nothing.
      Builder.AddLine(QStringLiteral("<p>") + HtmlEscape(parts.Error()) + QStringLiteral("</p>"));
    } else if (written == 0) {
      Builder.AddLine(QStringLiteral("<p>") + FormatResText(QStringLiteral("_i5"), CachedPointGlyphHtml(a)) +
                      QStringLiteral("</p>"));
    } else if (!plain && !IsDialOrSquareModel()) {
      Builder.AddLine(QStringLiteral("<P><a href =\"MSG RedrawAllAspect\">") + GetResTextNum(2149) +
                      QStringLiteral("</a></p>"));
    }
    GlyphCursorPointer() = false;
  }
  return SaveToFile();
}
