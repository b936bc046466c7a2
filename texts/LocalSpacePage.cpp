#include "texts/LocalSpacePage.h"

#include "chart/AstroEvent.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/AppSettings.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/FontSizeStyles.h"
#include "foundation/FormatText.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Names.h"
#include "foundation/PagePolicy.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/Variables.h"
#include "texts/AngelsAndLuminaries.h"
#include "texts/ConstructInfos.h"
#include "texts/HtmlFragments.h"
#include "texts/InterpBase.h"
#include "texts/PageFrame.h"

#include <QFileInfo>

namespace {

constexpr int kLastMapPoint = 22;
constexpr int kLastTextPoint = 11;

bool LocalSpacePointShown(const TAstroEvent& chart, int point) {
  return IsActivePoint(point) && chart.Chart.Points[size_t(point)].Computed;
}

// The reading of a direction follows the body's nature in this chart.
QString LocalSpaceNatureText(TTypePlane nature) {
  switch (nature) {
    case Malefique: return GetResText(QStringLiteral("geo5"));
    case Benefique: return GetResText(QStringLiteral("geo4"));
    case MP: return GetResText(QStringLiteral("geo7"));
    case MMP: return GetResText(QStringLiteral("geo6"));
    default: return GetResText(QStringLiteral("geo3"));
  }
}

}  // namespace

double CompassAzimuth(const TAstroEvent& chart, int point) {
  // The chart keeps the horizon as a wheel: the east at 0, the north at 90, the
  // west at 180; a compass turns the other way from the north.
  return Mod360(90.0 - chart.Chart.Points[size_t(point)].LocalAzimuth);
}

TLocalSpaceDirections LocalSpaceDirections(double azimuth, bool classical) {
  if (classical) return {Mod360(90.0 - azimuth), Mod360(270.0 - azimuth)};
  return {Mod360(azimuth), Mod360(azimuth + 180.0)};
}

bool LocalSpaceMapPage(TAstroEvent& chart, const QString& path) {
  QString page = ReadPageTemplate(LangResPath(QStringLiteral("astrogeo.htm")));
  if (page.isEmpty()) return false;
  QString azi1 = QStringLiteral("   var azi1=new Array(");
  QString azi2 = QStringLiteral("   var azi2=new Array(");
  QString col = QStringLiteral("   var col=new Array(");
  bool any = false;
  const bool classical = AppSettings().AstroGeoClassical;
  for (int i = 0; i <= kLastMapPoint; ++i) {
    if (!LocalSpacePointShown(chart, i)) continue;
    const TLocalSpaceDirections d = LocalSpaceDirections(chart.Chart.Points[size_t(i)].LocalAzimuth, classical);
    azi1 += Format(QStringLiteral("%.3f, "), d.Toward);
    azi2 += Format(QStringLiteral("%.3f, "), d.Away);
    // The name goes into the script as a string of its own.
    col += Format(QStringLiteral("{color: %s, pla: %d, title: %s},"),
                  PaletteColorToQuotedHtml(Vars.PlanesColors[size_t(i)]), i, JsStringLiteral(PlanetName(i)));
    any = true;
  }
  if (any) {
    azi1.chop(2);
    azi2.chop(2);
    col.chop(1);
  }
  const QString crlf = QStringLiteral("\r\n");
  azi1 += QStringLiteral(" );");
  azi2 += QStringLiteral(" );");
  col += QStringLiteral(" );");
  page.replace(QStringLiteral("/*arrays*/"), azi1 + crlf + azi2 + crlf + col + crlf);
  const tcity& place = chart.Chart.Date.City();
  page.replace(QStringLiteral("/*coords*/"), Format(QStringLiteral("%.3f, %.3f"), place.Latitude, place.Longitude));
  return SaveStrToFile(path, page);
}

bool BuildLocalSpacePage(TConstructInfos& infos) {
  if (!infos.Chart) return false;
  TAstroEvent& chart = *infos.Chart;
  TStringsBuilder& b = infos.Builder;
  const QString title = AccentsToHtml(GetResText(QStringLiteral("astrogeo")));
  b.AddLine(HtmlPageHeader(title, QString(), true, QString()));
  b.AddLine(QStringLiteral("<a name=\"ret\"></a>") + HtmlH2(title));
  b.AddLine(AccentsToHtml(GetResTextPara(QStringLiteral("geo1"))));
  b.AddLine(AccentsToHtml(GetResTextPara(QStringLiteral("geo2"))));

  // The compass page has its own file; the panel shows it in a frame of its own. The
  // window of the astral geography names its page from the same counter: a name that
  // is the page's own would have the page load itself in its frame.
  QString map;
  do {
    map = LangResPath(QStringLiteral("__tempfile__locals") + QString::number(ShortPagesCounter()) + QStringLiteral(".htm"));
    ++ShortPagesCounter();
  } while (QFileInfo(map).fileName().compare(QFileInfo(infos.FileName).fileName(), Qt::CaseInsensitive) == 0);
  if (LocalSpaceMapPage(chart, map))
    b.AddLine(QStringLiteral("<iframe id=\"localspacemap\" src=\"") + HtmlEscape(QFileInfo(map).fileName()) +
              QStringLiteral("\" width=\"100%\" height=\"420\" frameborder=\"0\" scrolling=\"no\"></iframe>"));

  const QString name = chart.Chart.Names[D_nom];
  const int field = SubjectTextField(chart.Chart);
  const QString back = QStringLiteral("<a href=\"#ret\">&nbsp;<span style=\"") + FontSizeStyle9() +
                       QStringLiteral("\">") + AccentsToHtml(GetResText(QStringLiteral("ret"))) +
                       QStringLiteral("</span></a>");
  for (int p = 0; p <= kLastTextPoint; ++p) {
    if (!LocalSpacePointShown(chart, p)) continue;
    QString text = QueryInterpretationText(QStringLiteral("astrogeo"), InterpPlanetKey(p), QString(), QString(), -1,
                                           field, name, false);
    text.replace(QStringLiteral("(*secure*)"), LocalSpaceNatureText(chart.Chart.States[size_t(p)].Nature));
    b.AddLine(HtmlParagraph(QStringLiteral("<a name=\"#pl%1\"></a>").arg(p) + CachedPointGlyphHtml(p) +
                            QLatin1Char(' ') + AccentsToHtml(text) + back));
  }
  b.AddLine(QStringLiteral("</body></html>"));
  return infos.SaveToFile();
}
