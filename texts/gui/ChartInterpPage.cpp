#include "texts/gui/ChartInterpPage.h"

#include "chart/AstroEvent.h"
#include "chart/ChartRulers.h"
#include "foundation/AppSettings.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "foundation/gui/SaveHtmlToFile.h"

#include <QFileInfo>

namespace {

TChartPageServices* g_services = nullptr;
QString g_pageTitle;
QString g_pagePath;

// Puts the chart's date and divisional variant back when the page is done, whatever happens.
class TKeepDateAndVariant {
public:
  explicit TKeepDateAndVariant(TAstroEvent& chart)
      : chart_(chart), date_(chart.Chart.Date), variant_(chart.Chart.VariantType) {}
  ~TKeepDateAndVariant() {
    chart_.Chart.Date = date_;
    chart_.Chart.VariantType = variant_;
  }
  TKeepDateAndVariant(const TKeepDateAndVariant&) = delete;
  TKeepDateAndVariant& operator=(const TKeepDateAndVariant&) = delete;

private:
  TAstroEvent& chart_;
  TTrueDate date_;
  int32_t variant_;
};

}  // namespace

TChartPageServices* ChartPageServices() { return g_services; }
void InstallChartPageServices(TChartPageServices* services) { g_services = services; }
QString InterpPageTitle() { return g_pageTitle; }
QString InterpPageFile() { return g_pagePath; }

QString BuildChartInterpPage(TAstroEvent& chart, int kind, const QString& pageFile, bool drawPicture,
                             const QString& title) {
  NewFileToSendName();
  TKeepDateAndVariant keep(chart);
  chart.Chart.VariantType = 0;

  TChartPageServices* services = ChartPageServices();
  QString picture = ChartPictureFileName(chart.Chart);
  CurrentChartPicture = picture;
  // Without a picture the page still shows its text; the picture is only drawn on request.
  if (drawPicture && services && !QFileInfo::exists(picture))
    services->SaveChartImage(chart, picture, 80, services->ChartRotationAngle(chart));
  // The interpretation of a return follows the zodiac it was computed in.
  if (kind == 100 && (IsSolarReturn(chart) || IsLunarReturn(chart))) kind = Vars.Opts[0] ? 21 : 4;

  QString pagePath;
  if (!pageFile.isEmpty()) {
    pagePath = pageFile;
    g_pageTitle = title;
  } else {
    QString builtTitle;
    if (!services) {
      ShowErrorBox(GetResText(QStringLiteral("errinterppage")));
      return QString();
    }
    // A builder that builds no page has told the user why.
    if (!services->BuildChartInterpretation(chart, builtTitle, PathToFileUrl(picture), pagePath, kind) ||
        pagePath.isEmpty())
      return QString();
    g_pageTitle = builtTitle;
  }
  // The page is shown by the browser from its file: accented letters as entities.
  if (!SaveStrToFile(pagePath, AccentsToHtml(LoadFileToStr(pagePath)))) {
    ShowErrorBox(FormatResText(QStringLiteral("errpagewrite"), pagePath));
    return QString();
  }
  g_pagePath = pagePath;
  return pagePath;
}
