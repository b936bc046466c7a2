#include "texts/PointInterpPage.h"

#include "chart/AstroEvent.h"
#include "chart/ChartRoutines.h"
#include "chart/ChartRulers.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "texts/ConstructInfos.h"
#include "texts/HtmlFragments.h"
#include "texts/InterpBase.h"
#include "texts/InterpSignesMaison.h"
#include "texts/PageFrame.h"

#include <QRegularExpression>

namespace {

int g_dominantPageCounter = 0;

// A text that says something once its tags are taken out.
bool PointPageHasWords(QString text) {
  text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
  text.remove(QStringLiteral("&nbsp;"));
  return !text.trimmed().isEmpty();
}

// Chiron and the asteroids have their sign and house texts under their keys.
bool WriteAsteroidSignHouse(TInterpBase& w, int point) {
  const double x = w.Chart->GetLongitude2(point);
  bool any = false;
  for (const QString& key :
       {InterpSignKey(SignOfLongitude(x)), HouseRomanNumeral(HouseOfLongitudeIn2(*w.Chart, x))}) {
    const QString text = w.GetInterpretation(QStringLiteral("oldinterp1"), InterpPlanetKey(point), QString(), key, -1,
                                             true, false);
    if (!PointPageHasWords(text)) continue;
    w.WriteLine(text);
    any = true;
  }
  return any;
}

// The page file of a reading, opened with the program's page head.
class TSmallInterpPage : public TInterpBase {
public:
  TSmallInterpPage(TAstroEvent& chart, const QString& path, const QString& title) : TInterpBase(chart) {
    Title = title;
    OutputPath = path;
    if (OpenOutput()) WriteLine(HtmlPageHeader(Title, QString(), true, QString()));
  }
  // Ends the page; false when it could not be written.
  bool Finish() {
    if (!Output) return false;
    WriteLine(QStringLiteral("</body></html>"));
    const bool ok = Output->error() == QFileDevice::NoError;
    CloseOutput();
    InterpretationPageFlag() = false;
    return ok;
  }
};

}  // namespace

QString BuildPointInterpPage(TAstroEvent& chart, int point, bool ownHeading, bool pointHeading) {
  if (point < 0 || point >= PointCount) return QString();
  QString path = NewInterpTempFileName();
  path.replace(path.size() - 4, 4, QStringLiteral(".htm"));
  const QString name = AccentsToHtml(PlanetName(point));
  TSmallInterpPage page(chart, path, name);
  if (ownHeading) page.WriteLine(HtmlH1(FormatResText(QStringLiteral("k57"), HtmlEscape(page.FirstName))));
  if (pointHeading) page.WriteLine(HtmlH2(PlanetName(point)));
  bool any = false;
  if (point >= 18 && point <= 22) {
    any = WriteAsteroidSignHouse(page, point);
  } else {
    const double x = chart.GetLongitude2(point);
    any = WritePointSignHouseText(page, point, SignOfLongitude(x));
    page.WriteLine(QStringLiteral("<p>&nbsp;</p>"));
    any = WritePointSignHouseText(page, point, HouseOfLongitudeIn2(chart, x) + 12) || any;
  }
  if (!any) page.WriteLine(HtmlParagraph(AccentsToHtml(GetResText(QStringLiteral("pinterp1")))));
  return page.Finish() ? path : QString();
}

QString DominantPlanetText(TAstroEvent& chart, int point) {
  if (point < 0 || point > 22) return QString();
  // The nodes read their own rows; the Black Moon's variants share one.
  const TTypePlane n = chart.Chart.States[point].Nature;
  const bool weakened = point != 10 && point != 11 && (n == Malefique || n == MMP);
  return QueryInterpretationText(QStringLiteral("dominantespla"), InterpPlanetKey(point), QString(),
                                 weakened ? QStringLiteral("-") : QStringLiteral("+"), -1,
                                 SubjectTextField(chart.Chart), FirstNameOf(chart.Chart.Names[D_nom]), false);
}

QString BuildDominantInterpPage(TAstroEvent& chart, int kind) {
  const QString path = LangResPath3(QStringLiteral("__TempFile__Interp_diverses%1.htm").arg(g_dominantPageCounter++));
  TSmallInterpPage page(chart, path, AccentsToHtml(GetResText(QStringLiteral("k58"))));
  QString heading, body;
  FindAscendantSignificators(chart);
  auto keyPlanet = [&](int i) { return chart.Work.SignificatorCount > i ? int(chart.Work.Significators[i]) : -1; };
  switch (TDominantPage(kind)) {
    case TDominantPage::Sign: {
      int sign = 0;
      {
        // The ruler's sign is read as the natal portrait reads it, in the sidereal zodiac.
        TSiderealSwitch sidereal(true);
        const int ruler = HouseMaster(chart, 1);
        if (ruler >= 0 && ruler < PointCount) sign = SignOfLongitude(chart.GetLongitude(ruler));
      }
      if (sign >= 1 && sign <= 12) {
        heading = FormatResText(QStringLiteral("ik15"), SignPreposition(sign) + ZodiacSignName(sign));
        body = page.GetInterpretation(QStringLiteral("signes"), InterpSignKey(sign), QString(), QString(), -1, false,
                                      false);
      }
      break;
    }
    case TDominantPage::House: {
      const int h = ComputeDominantHouse(chart);
      if (h >= 1 && h <= 12) {
        heading = FormatResText(QStringLiteral("ik13"), HouseNumberInText(h));
        body = page.GetInterpretation(QStringLiteral("maisons"), HouseRomanNumeral(h), QString(), QString(), -1,
                                      false, false);
      }
      break;
    }
    case TDominantPage::Element: {
      const int e = ComputeDominantElement(chart);
      if (e >= 0 && e <= 3) {
        heading = GetResTextNum(2662 + e);
        body = page.GetInterpretation(QStringLiteral("elements"), QString(), QString(), QString(), e, false, false);
      }
      break;
    }
    case TDominantPage::FirstKeyPlanet:
    case TDominantPage::SecondKeyPlanet: {
      const int p = keyPlanet(kind == 5 ? 0 : 1);
      if (p >= 0 && p <= 22) {
        heading = PlanetName(p);
        body = DominantPlanetText(chart, p);
      }
      break;
    }
  }
  if (!heading.isEmpty()) page.WriteLine(HtmlH2(heading));
  page.WriteLine(QStringLiteral("<p>") + body + QStringLiteral("</p>"));
  return page.Finish() ? path : QString();
}
