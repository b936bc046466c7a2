// The hints of the points of a drawn wheel and the small texts appended to a
// chart's label or title.
#include <cmath>

#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "chart/ChartLabels.h"
#include "chart/ChartStrengths.h"
#include "chart/PointHints.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/ShownAngles.h"
#include "foundation/StringUtils.h"
#include "foundation/Variables.h"

void TAstroEvent::AppendLabelText(int n) { Chart.Label += u' ' + GetResTextKey(QString::number(n)); }

void AppendZodiacName(QString& s) {
  if (Vars.Opts[0])
    s += u' ' + ZodiacNameText(Vars.SVPUsed);
  else
    s += u' ' + GetResTextKey(QStringLiteral("TropZod"));
}

QString MoonPhaseImage(int point, double moon, double sun) {
  if (point != 1) return QString();
  const double m = moon > sun ? moon : moon + 360.0;
  double d = m - sun;
  if (d < 0) d += 360.0;
  const int k = int(std::trunc(d / 45.0)) + 1;
  return QStringLiteral("<img align='right' border='0' style='padding: 2mm; z-index: 30' src='images/moonphases_%1.png'/>")
      .arg(k);
}

bool IsHintPairKind(int kind, bool fourthWheel) {
  if (kind == 68 || kind == 69 || (kind >= 136 && kind <= 138)) return true;
  return !fourthWheel && ((kind >= 75 && kind <= 80) || kind == 144);
}

namespace {

TEphem* RecordOfElement(TAstroEvent& ev, int elementKind) {
  switch (elementKind) {
    case 4: return &ev.Chart;
    case 5: return &ev.Second;
    case 6: return ev.Wheel3;
    case 7: return ev.Wheel4;
    default: return nullptr;
  }
}

QString NorthOrSouth(const TAngleParts& declination) {
  return GetResTextKey(declination.Negative ? QStringLiteral("sud") : QStringLiteral("nord"));
}

// "23°  Nord  26’ 21”"
QString DeclinationText(double d) {
  const TAngleParts a = SplitAngle(d, TShownTo::Second);
  return Format(QString::fromUtf8("%.2d° %s %.2d’ %.2d”"), a.Degrees, u' ' + NorthOrSouth(a) + u' ', a.Minutes, a.Seconds);
}

}  // namespace

void TAstroEvent::DeclinationHint(int elementKind, int n, QString& text) {
  const TEphem* e = RecordOfElement(*this, elementKind);
  if (!e || n < 0 || n >= PointCount) return;
  const double d = e->Points[size_t(n)].Declination;
  const QString retro = e->Points[size_t(n)].Speed < 0 ? u' ' + GetResTextKey(QStringLiteral("R")) : QString();
  // The word is put into the pattern: a percent sign in it must not be read as a placeholder.
  QString word = GetResTextKey(QStringLiteral("_Decl_"));
  word.replace(u'%', QStringLiteral("%%"));
  const TAngleParts a = SplitAngle(d, TShownTo::Minute);
  text = Format(QStringLiteral("%s \r\n ") + word + QString::fromUtf8(" %3d° %s %2d'"), retro, a.Degrees, NorthOrSouth(a),
                a.Minutes);
}

void TAstroEvent::PointHint(int elementKind, int n, QString& html, int flag) {
  html.clear();
  if (n < 0 || n >= PointCount) return;
  QString h;
  const QString k = Chart.VariantType != 0 ? QStringLiteral(" (") + DivChartAbbrev(Chart.VariantType) + QStringLiteral(") ")
                                           : QString();
  QString m;
  const bool parallels = Vars.AspectsUsed[0];

  if (elementKind == 5) {
    const QString r = Second.Points[size_t(n)].Speed < 0 ? GetResTextKey(QStringLiteral("R")) : QString();
    if (flag != 0 && GetChartKind() != 107) {
      if (n == 1) m = MoonPhaseImage(1, GetLongitude(1), GetLongitude(0));
      h = FormatResText(QStringLiteral("hint_c2"), PlanetName(n), k, QString(), m, QStringLiteral("<hr />"),
                        ZodiacPositionStr(GetLongitude2(n)), r);
    } else {
      if (n == 1) m = MoonPhaseImage(1, GetLongitude2(1), GetLongitude2(0));
      const QString y = IsHintPairKind(GetChartKind(), false) ? Second.Names[D_nom] : QString();
      const QString p = Chart.LocalSpace ? DegreesMinSecStr(GetLongitude2(n)) : ZodiacPositionStr(GetLongitude2(n));
      h = FormatResText(QStringLiteral("hint_c1"), PlanetName(n), k, y, m, QStringLiteral("<hr />"), p, r);
    }
    if (parallels) {
      const double d2 = GetDeclination2(n);
      h += QStringLiteral("<br />") + (Chart.LocalSpace ? DeclinationValueStr(d2) : DeclinationText(d2)) +
           QStringLiteral("   ");
    } else {
      h += QStringLiteral("   ");
    }
    html = h;
    return;
  }

  const bool helio = Vars.ChartType == 2;
  double x = helio ? ToChartZodiac(Chart.Points[size_t(n)].HelioLongitude) : GetLongitude(n);
  if (!helio) h = QStringLiteral("<span class='hintTitle'>") + PlanetName(n) + QStringLiteral("</span>");
  if (flag == 0 && elementKind == 4) {
    const int kind = Chart.Kind;
    if (kind != 68 && kind != 69)
      h += u' ' + ChartKindName(kind) + u' ';
    else
      h += u' ' + Chart.Names[D_nom] + u' ' + GetResText(QStringLiteral("_6")) + u' ';
  }
  if (elementKind == 6 || elementKind == 7) {
    const TEphem* w = elementKind == 6 ? Wheel3 : Wheel4;
    if (w) {
      QString label = ChartKindLabel(w);
      if (IsHintPairKind(GetChartKind(), elementKind == 7)) {
        label += u' ' + w->Names[D_nom];
      } else {
        // Only the first word of the label, with its blank.
        const qsizetype blank = label.indexOf(u' ');
        label = blank < 0 ? QString() : label.left(blank + 1);
      }
      h += u' ' + label;
      x = ToChartZodiac(w->Points[size_t(n)].Longitude);
      m = MoonPhaseImage(n, x, ToChartZodiac(w->Points[0].Longitude));
    }
  } else if (n == 1) {
    m = MoonPhaseImage(1, GetLongitude(1), GetLongitude(0));
  }
  if (Chart.LocalSpace)
    h += QStringLiteral("<hr />\r\n") + DegreesMinSecStr(x) + u' ' + RetrogradeMarkText(*this, n);
  else
    h += u' ' + k + QStringLiteral("\r\n") + m + QStringLiteral("<hr />\r\n") + ZodiacPositionStr(x) + u' ' +
         RetrogradeMarkText(*this, n);
  auto names = [&](const QString& kindName) { return !kindName.isEmpty() && h.contains(kindName); };
  if (names(GetResText(QStringLiteral("_8646"))) || names(GetResText(QStringLiteral("_8647")))) {
    ReplaceAllIn(QStringLiteral("Ychart"), Second.Names[D_nom], h);
    if (Wheel3) ReplaceAllIn(QStringLiteral("Xchart"), Wheel3->Names[D_nom], h);
  }
  if (parallels && !helio) {
    const double d = GetDeclination(n);
    h += QStringLiteral("<br />") + (Chart.LocalSpace ? DeclinationValueStr(d) : DeclinationText(d)) + QStringLiteral("   ");
  } else {
    h += QStringLiteral("   ");
  }
  html = h;
}
