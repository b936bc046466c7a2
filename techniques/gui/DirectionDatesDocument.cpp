// "Dates des directions": the dates at which the planets come by direction to the
// angles and the luminaries of the chart shown, in a document tab of their own.
#include "techniques/gui/DirectionDatesDocument.h"

#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "foundation/HelpTopics.h"
#include "foundation/HtmlUtils.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/gui/WindowService.h"
#include "texts/DirectionDatesPage.h"

#include <QFileInfo>

void Datesdesdirections1Click() {
  TWindowService* main = WindowService();
  TAstroEvent* chart = main && main->CurrentIsChartTab() ? main->CurrentChart() : nullptr;
  if (!chart) return;
  std::vector<TDirectionDate> dates;
  QString path;
  if (!DirectionDatesPage(*chart, dates, path)) {
    ShowErrorBox(FormatResText(QStringLiteral("errpagewrite"), path));
    return;
  }
  const QString text = ChartKindName(151);
  THtmlDocumentTab tab;
  tab.Chart = chart;
  tab.Title = text;
  tab.TitleNamesChart = true;
  tab.ContentPage = QFileInfo(path).fileName();
  tab.Caption = AccentsToHtml(text);
  tab.KindName = QStringLiteral("DatesDirections");
  tab.HelpTopic = HelpTopic::DirectionDates;
  main->OpenHtmlDocument(tab);
}
