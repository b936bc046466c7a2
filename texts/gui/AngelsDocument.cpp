#include "texts/gui/AngelsDocument.h"

#include "chart/AstroEvent.h"
#include "foundation/HelpTopics.h"
#include "foundation/HtmlUtils.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "texts/gui/DocumentHtml.h"
#include "mainwindow/MainWindow.h"
#include "texts/gui/InterpretationDocuments.h"
#include "mainwindow/ThemesList.h"
#include "texts/AngelsAndLuminaries.h"

#include <QFileInfo>

TDocumentHtml* OpenAngelsDocument(TMyrel_Astro_2& window) {
  TThemesList& list = window.Windows();
  TAstroEvent* chart = list.IsFormChart(-1) ? list.GetChartEvent(-1) : nullptr;
  if (!chart) return nullptr;
  QString path;
  if (!BuildAngelsPage(*chart, path)) {
    ShowErrorBox(FormatResText(QStringLiteral("errpagewrite"), path));
    return nullptr;
  }
  constexpr int kKindAngels = 25;
  constexpr int kHelpAngels = HelpTopic::Angels;
  const QString text = GetResTextNum(2054);
  return TDocumentHtml::CreateFromBaseTemplate(chart, DocumentTitleOf(*chart, text), QFileInfo(path).fileName(),
                                               AccentsToHtml(text), kKindAngels, kHelpAngels);
}
