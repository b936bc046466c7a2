#include "texts/InterpDeclination.h"

#include "analysis/AspectTexts.h"
#include "chart/AstroEvent.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/ShownAngles.h"
#include "foundation/Variables.h"
#include "texts/PageFrame.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kNoDeclinationPoint = 31;

const char* const kDeclinationEventWords[] = {"parallradix", "parall", "culm", "intersectH", "contrapara",
                                              "contrapradix"};

bool IsPriapusPoint(int point) { return point >= 23 && point <= 25; }

// The sentence of the event with its point names.
QString DeclinationEventSentence(int type, const QString& first, const QString& second) {
  switch (type) {
    case 0: return FormatResTextNum(6434, second);
    case 1: return FormatResTextNum(6435, first, second);
    case 2: return FormatResTextNum(6437, first);
    case 3: return FormatResTextNum(6436, first);
    case 4: return FormatResTextNum(6439, first, second);
    case 5: return FormatResTextNum(6438, second);
    default: return QString();
  }
}

}  // namespace

int DeclinationTextPoint(int point) {
  if (point == 11) return 10;
  if (IsPriapusPoint(point)) return Vars.LilithAnalysed;
  return point;
}

TInterpTabDecl::TInterpTabDecl(TAstroEvent& chart) : TInterpBase(chart) {}

void TInterpTabDecl::Construct(const QString& title, const TDeclinationEvent& event, double declination,
                               const QString& description, double julianDay) {
  OutputPath = NewInterpTempFileName();
  OutputPath.replace(OutputPath.size() - 4, 4, QStringLiteral(".htm"));
  Title = title;
  OpenOutput();
  QString head = HtmlPageHeader(title, QString(), true, QString());
  static const QRegularExpression margins(QStringLiteral("leftmargin=\"10\" topmargin=\"10\""),
                                          QRegularExpression::CaseInsensitiveOption);
  head.remove(margins);
  const int tools = head.indexOf(QStringLiteral("<!--tools-->"));
  if (tools >= 0) head.insert(tools, QStringLiteral("<div style=\"margin: 5mm\"  >"));
  WriteLine(head + QStringLiteral("\r\n"));

  const int type = event.Type;
  const int first = event.First;
  const int second = event.Second;
  if (first != kNoDeclinationPoint) {
    QString label = PlanetName(first);
    if (second != kNoDeclinationPoint) label += QStringLiteral("/") + PlanetName(second);
    if (type >= 0 && type < 6) label += QStringLiteral(" ") + GetResText(QString::fromLatin1(kDeclinationEventWords[type]));
    WriteLine(HtmlH3(HtmlEscape(title)));
    WriteLine(QStringLiteral("<p>") + HtmlEscape(description) + QStringLiteral("</p>"));
    WriteLine(QStringLiteral("<p>") + label);
    WriteLine(QStringLiteral(", ") + FormatJulDay(false, julianDay) + QStringLiteral(", "));
    // A south declination keeps its sign also under one degree.
    const TAngleParts a = SplitAngle(declination, TShownTo::Minute);
    const QString degrees = QString::asprintf("%3s", qPrintable((a.Negative ? QStringLiteral("-") : QString()) +
                                                                 QString::number(a.Degrees)));
    WriteLine(GetResText(QStringLiteral("__decl_")) + degrees + QString::asprintf("°%2d", a.Minutes) +
              QStringLiteral("</p>"));
    WriteLine(DeclinationEventSentence(type, PlanetName(first),
                                       second == kNoDeclinationPoint ? QString() : PlanetName(second)) +
              QStringLiteral("<p>"));
    auto withoutText = [](int p) { return p != kNoDeclinationPoint && p > 14 && !IsPriapusPoint(p); };
    const bool noText = withoutText(first) || withoutText(second);
    if (noText) {
      WriteLine(GetResTextPara(QStringLiteral("k52")));
    } else {
      // Points without texts of their own are read through the point that has them.
      const int a = DeclinationTextPoint(first);
      const int b = second == kNoDeclinationPoint ? second : DeclinationTextPoint(second);
      if (a != first) WriteLine(FormatResTextPara(QStringLiteral("k51"), PlanetName(first), PlanetName(a)));
      if (b != second) WriteLine(FormatResTextPara(QStringLiteral("k51"), PlanetName(second), PlanetName(b)));
    }
    if (!noText && second != kNoDeclinationPoint) {
      int a = DeclinationTextPoint(first);
      int b = DeclinationTextPoint(second);
      const QString polarity = IsAspectHarmonious(*Chart, first, second) ? QStringLiteral("+") : QStringLiteral("-");
      if (a > b) std::swap(a, b);
      SourceName = QStringLiteral("Aspects");
      WriteInterpretation(Chart->Chart.Sex, SourceName, InterpPlanetKey(a), polarity, InterpPlanetKey(b), -1, true,
                          false);
    }
  }
  TextBuffer = QStringLiteral("</div>");
  WriteText();
  WriteLine(QStringLiteral("</html></body>\r\n"));
  CloseOutput();
}
