/*
 * Connects the chart-page services interface to the functions that write interpretation pages and
 * draw chart pictures. The installer registers one shared adapter object, sets the resolution that
 * the page fonts follow, and installs the text services, the information window and the glyph
 * providers beside it.
 */
#include "texts/gui/TextPageServices.h"

#include "calculators/DasaPopup.h"
#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "foundation/Folders.h"
#include "foundation/FontSizeStyles.h"
#include "foundation/HtmlUtils.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/FormatText.h"
#include "foundation/JulianDate.h"
#include "foundation/TrueDateFormat.h"
#include "texts/gui/ChartInterpPage.h"
#include "printing/ChartImages.h"
#include "texts/HtmlFragments.h"
#include "texts/InterpAspects.h"
#include "texts/InterpDispatcher.h"
#include "texts/TextServices.h"
#include "texts/gui/DlgHtmlInfos.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>

#include <algorithm>

namespace {

class TTextPageServices : public TChartPageServices {
public:
  bool BuildChartInterpretation(TAstroEvent& chart, QString& title, const QString& pictureUrl, QString& pagePath,
                                int kind) override {
    // The leading :: reaches the free function, as the bare name would find this method. The last
    // two arguments change places on the way.
    return ::BuildChartInterpretation(chart, title, pictureUrl, kind, pagePath);
  }
  double ChartRotationAngle(TAstroEvent& chart) override { return ::ChartRotationAngle(chart, 0, false); }
  bool SaveChartImage(TAstroEvent& chart, const QString& file, int size, double rotation) override {
    return ::SaveChartImage(nullptr, chart, rotation, size, file, true);
  }
};

}  // namespace

void InstallTextPageServices() {
  // Static because its address is handed over below and must stay valid after this function
  // returns.
  static TTextPageServices services;
  // The pages' font sizes follow the screen's resolution.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    SetScreenPixelsPerInch(int(screen->logicalDotsPerInch()));
  InstallTextServices();
  InstallInfoWindow();
  InstallChartPageServices(&services);
  // The pop-up of the finest Indian periods shows the glyphs of the pages.
  SetPeriodGlyphProviders(&CachedPointGlyphHtml, &SignGlyphHtml);
}
