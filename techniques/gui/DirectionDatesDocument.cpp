// "Dates des directions": the dates at which the planets come by direction to the
// angles and the luminaries of the chart shown, in a document tab of their own.
#include "mainwindow/MainWindow.h"

#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "foundation/HelpTopics.h"
#include "foundation/HtmlUtils.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "mainwindow/DocumentHtml.h"
#include "mainwindow/TextPageServices.h"
#include "mainwindow/ThemesList.h"
#include "texts/DirectionDatesPage.h"

#include <QFileInfo>

void TMyrel_Astro_2::Datesdesdirections1Click() {
  TAstroEvent* chart = CurrentChartOfTab();
  if (!chart) return;
  std::vector<TDirectionDate> dates;
  QString path;
  if (!DirectionDatesPage(*chart, dates, path)) {
    ShowErrorBox(FormatResText(QStringLiteral("errpagewrite"), path));
    return;
  }
  const QString text = ChartKindName(151);
  TDocumentHtml::CreateFromBaseTemplate(chart, DocumentTitleOf(*chart, text), QFileInfo(path).fileName(),
                                        AccentsToHtml(text), WindowKindIndex(QStringLiteral("DatesDirections")),
                                        HelpTopic::DirectionDates);
}
