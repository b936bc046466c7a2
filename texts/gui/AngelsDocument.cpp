/*
 * Builds the angels page for the chart of the current tab and opens it as a document tab. Without
 * a window service, a chart tab or a chart it returns nullptr silently; a page that could not be
 * written is reported with its path first.
 */
#include "texts/gui/AngelsDocument.h"

#include "chart/AstroEvent.h"
#include "foundation/HelpTopics.h"
#include "foundation/HtmlUtils.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/gui/WindowService.h"
#include "texts/AngelsAndLuminaries.h"
#include "texts/gui/DocumentHtml.h"
#include "texts/gui/InterpretationDocuments.h"

#include <QFileInfo>

TDocumentHtml* OpenAngelsDocument() {
  TWindowService* service = WindowService();
  TAstroEvent* chart = service && service->CurrentIsChartTab() ? service->CurrentChart() : nullptr;
  if (!chart) return nullptr;
  QString path;
  if (!BuildAngelsPage(*chart, path)) {
    ShowErrorBox(FormatResText(QStringLiteral("errpagewrite"), path));
    return nullptr;
  }
  constexpr int kKindAngels = 25;
  constexpr int kHelpAngels = HelpTopic::Angels;
  const QString text = GetResTextNum(2054);
  // The document gets the bare file name that BuildAngelsPage put into path, without its folder.
  return TDocumentHtml::CreateFromBaseTemplate(chart, DocumentTitleOf(*chart, text), QFileInfo(path).fileName(),
                                               AccentsToHtml(text), kKindAngels, kHelpAngels);
}
