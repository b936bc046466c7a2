#include "ephemerides/gui/DrawAstronomicalEphemeris.h"

#include "chart/AstroEvent.h"
#include "chart/ChartRulers.h"
#include "drawing/DrawGraph.h"
#include "drawing/DrawGraphPositions.h"
#include "foundation/DatedPlace.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/GlobalSettings.h"
#include "foundation/HtmlUtils.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PagePrintMailService.h"
#include "foundation/ResTexts.h"
#include "foundation/StringUtils.h"
#include "foundation/TrueDateFormat.h"
#include "foundation/Variables.h"
#include "texts/HtmlFragments.h"
#include "transits/gui/ConfigFileDialogs.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QScreen>
#include <QTransform>

#include "chart/IndianChart.h"

namespace {

constexpr int kDeclGraphHelp = 371;
int g_declCounter = 0;

constexpr TDeclBand kBands[] = {{"decl1000.jpg", 1, 151, 320, 2.85, 890.0 / 360.0},
                                {"decl1200.jpg", 2, 187, 383, 3.3, 1116.0 / 360.0},
                                {"decl1600.jpg", 3, 234, 482, 4.4, 1408.0 / 360.0},
                                {"decl1800.jpg", 4, 274, 560, 5.0, 1636.0 / 360.0}};

int ProgramScreenWidth() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QList<QScreen*> screens = QGuiApplication::screens();
  if (MainMonitorIndex >= 0 && MainMonitorIndex < screens.size()) screen = screens[MainMonitorIndex];
  return screen ? screen->geometry().width() : 1200;
}

}  // namespace

const TDeclBand& DeclBandForWidth(int width) {
  if (width <= 1200) return kBands[0];
  if (width <= 1400) return kBands[1];
  if (width <= 1800) return kBands[2];
  return kBands[3];
}

QPointF DeclGraphPoint(const TDeclBand& band, double ra, double dec, int pictureWidth) {
  double x = (360.0 - ra) * band.E - 120.0 * band.E - band.C;
  if (x < 0) x += pictureWidth - 30.0 * band.E;
  return {x, band.D - dec * band.F};
}

TDrawAstronomicalEphemeris::TDrawAstronomicalEphemeris(const TAstroEvent& chart, const QString& title)
    : TDocumentWindow(chart, title, kDeclGraphHelp) {}

TDrawAstronomicalEphemeris::~TDrawAstronomicalEphemeris() {
  // The pictures this window drew; its pages go with the base.
  for (const QString& f : {ImageFile, PrintImageFile})
    if (!f.isEmpty()) QFile::remove(f);
}

std::unique_ptr<TDrawAstronomicalEphemeris> TDrawAstronomicalEphemeris::Create(const TAstroEvent& chart,
                                                                              const QString& title, int monitorWidth) {
  std::unique_ptr<TDrawAstronomicalEphemeris> w(new TDrawAstronomicalEphemeris(chart, title));
  w->MonitorWidth = monitorWidth > 0 ? monitorWidth : ProgramScreenWidth();
  if (!w->Build()) return nullptr;
  return w;
}

bool TDrawAstronomicalEphemeris::Build() {
  const std::optional<QString> screenTemplate = LoadPageTemplate(QStringLiteral("basedrawdecl.htm"));
  const std::optional<QString> printTemplate = LoadPageTemplate(QStringLiteral("fmastronom-print.html"));
  if (!screenTemplate || !printTemplate) return false;
  const TDeclBand& band = DeclBandForWidth(MonitorWidth);
  const QString backgroundPath = LangResPath(QStringLiteral("images/") + QLatin1String(band.File));
  QImage picture(backgroundPath);
  if (picture.isNull()) {
    ShowErrorBox(FormatResTextKey(QStringLiteral("6122"), backgroundPath));
    return false;
  }
  picture = picture.convertToFormat(QImage::Format_RGB32);
  const int n = g_declCounter;
  TEphem& c = Event->Chart;
  Plotted.clear();
  {
    // The graph's own colours for some points, the user's back afterwards.
    TDeclinationGraphColors colours;
    Tgraph graph;
    graph.SetBitmap(&picture);
    graph.SetScale(1.0f);
    const int keptSize = graph.GlyphSize;
    graph.GlyphSize = ScaleToScreen(-18, false);
    for (int p = 0; p <= 17; ++p) {
      if (!IsPointActive(p)) continue;
      const TPointEntry& e = c.Points[size_t(p)];
      const QPointF at = DeclGraphPoint(band, e.RightAscension, e.Declination, picture.width());
      const QPoint corner(RoundEven(at.x()), RoundEven(at.y()) - ScaleToScreen(8, false));
      DrawPointGlyphAt(graph, p, float(corner.x()), float(corner.y()));
      Plotted.push_back({p, corner});
    }
    graph.GlyphSize = keptSize;
    graph.EndPainting();
    graph.SetBitmap(nullptr);
  }
  ImageFile = LangResPath(QStringLiteral("images/__TempFile__Decl%1.jpg").arg(n));
  // Each build prints its own picture: two windows never share one file.
  PrintImageFile = LangResPath(QStringLiteral("__TempFile__DrawDeclPrint%1.jpg").arg(n));
  if (!picture.save(ImageFile, "JPG", 92) ||
      !picture.transformed(QTransform().rotate(90)).save(PrintImageFile, "JPG", 92)) {
    ShowErrorBox(FormatResText(QStringLiteral("errpagewrite"), ImageFile));
    return false;
  }
  const QString imgTag = QStringLiteral("       <img src=\"images/__TempFile__Decl%1.jpg\" style=\"width: 100%; max-width: %2px\"/>")
                             .arg(n)
                             .arg(picture.width());
  const QString printTag = QStringLiteral("<img src=\"%1\" alt=\"declination\" style=\"height: 23cm\"/>")
                               .arg(QFileInfo(PrintImageFile).fileName());
  QStringList table;
  table << QStringLiteral("<table width=\"100%\" cellpadding=\"0\" CellSpacing=\"0\" border=\"0\">") << QStringLiteral("<tr>")
        << QStringLiteral("   <td align=\"left\" width=\"10%\"  nowrap>") << QStringLiteral("     &nbsp;")
        << QStringLiteral("   </td>") << QStringLiteral("   <td align=\"left\" width=\"45%\"  nowrap>")
        << QStringLiteral("     <p><span style=\"font-weight: bold\">AR</span> - ") + GetResText(QStringLiteral("ar_")) +
               QStringLiteral("&nbsp;</p>")
        << QStringLiteral("   </td>") << QStringLiteral("   <td align=\"left\" width=\"45%\"  nowrap>")
        << QStringLiteral("     <p style=\"font-weight: bold\">") + GetResTextNum(2295) + QStringLiteral("&nbsp;</p>")
        << QStringLiteral("   </td>") << QStringLiteral("</tr>");
  for (int j = 0; j <= 17; ++j) {
    const int p = PointAtPosition(j);
    if (p < 0 || p > 17 || !IsPointActive(p)) continue;
    const TPointEntry& e = c.Points[size_t(p)];
    table << QStringLiteral("<tr>") << QStringLiteral("   <td align=\"left\">") << QStringLiteral("     ") + CachedPointGlyphHtml(p)
          << QStringLiteral("   </td>") << QStringLiteral("   <td align=\"left\">")
          << QStringLiteral("     <p>") + HoursToHmsText24(e.RightAscension / 15.0) + QStringLiteral("</p>")
          << QStringLiteral("   </td>") << QStringLiteral("   <td align=\"left\">")
          << QStringLiteral("     <p>") + FormatLatitudeDms(true, e.Declination) + QStringLiteral("</p>")
          << QStringLiteral("   </td>") << QStringLiteral("</tr>");
  }
  table << QStringLiteral("</table>");
  const QString tableText = table.join(QStringLiteral("\r\n"));
  const QString date = FormatTrueDateJulDay(c.Date, 2, c.Date.GetTrueJulDay());
  const QString city = GetPlaceStr(c.Date, 0), country = GetPlaceStr(c.Date, 3);
  const QString infos = QStringLiteral("<h2>%1</h2>\r\n<p>%2<span style=\"font-weight: bold\">%3</span><br />%4<br />%5, %6</p>")
                            .arg(HtmlEscape(Title), LeadForName(GetResTextNum(17), c.Names[D_nom]), HtmlEscape(c.Names[D_nom]),
                                 date, city, country);
  PrintHeader = QStringLiteral("%1 - %2, %3, %4, %5").arg(Title, c.Names[D_nom], date, city, country);
  const std::optional<QString> print = WritePage(
      QStringLiteral("fmastronom-print.html"),
      {{QStringLiteral("<img>"), printTag}, {QStringLiteral("<fm>"), AccentsToHtml(tableText)},
       {QStringLiteral("<infos>"), AccentsToHtml(infos)}},
      QStringLiteral("fmastroprn"), g_declCounter);
  if (!print) return false;
  PrintFile = *print;
  const std::optional<QString> page = WritePage(
      QStringLiteral("basedrawdecl.htm"),
      {{QStringLiteral("<img>"), imgTag}, {QStringLiteral("<fm>"), tableText}, {QStringLiteral("<infos>"), infos}},
      QStringLiteral("DrawDecl"), g_declCounter);
  if (!page) return false;
  ShowPage();
  return true;
}

bool TDrawAstronomicalEphemeris::HandleCommand(const QString& url) {
  const QString c = url.toLower();
  if (c.contains(QLatin1String(".htm"))) return IsResourceFolderUrl(url);
  if (c.contains(QLatin1String("print"))) {
    if (TPagePrintMailService* service = PagePrintMailService())
      service->PrintPageFile(QApplication::activeWindow(), PrintFile,
                             HtmlToAccents(PrintHeader) + QStringLiteral(" &b-&p-"), PrintFooterLine(),
                             QStringLiteral("yes"));
    return true;
  }
  if (c.contains(QLatin1String("call_help"))) return HandleCommonCommand(QStringLiteral("help"));
  if (c.contains(QLatin1String("clipboard")) || c.contains(QLatin1String("saveas")) || c.contains(QLatin1String("close")))
    return HandleCommonCommand(url);
  return IsResourceFolderUrl(url);
}
