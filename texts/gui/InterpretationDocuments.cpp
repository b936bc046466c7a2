#include "texts/gui/InterpretationDocuments.h"

#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/FormatText.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/TrueDateFormat.h"
#include "texts/gui/ChartInterpPage.h"

const std::vector<TInterpretationCommand>& InterpretationMenuCommands() {
  static const std::vector<TInterpretationCommand> commands = {
      {"Interprtationtexte1", 100},
      {"Signesmaaisonsetaspects1", 3000},
      {"Interprtationdesdivisions1", 2000},
      {"Lunaison1", 3030},
  };
  return commands;
}

const std::vector<TInterpretationCommand>& ChartKindReadingCommands() {
  static const std::vector<TInterpretationCommand> commands = {
      {"Karma1", 3010},
      {"Thmerotique1", 3020},
      {"Plantesnatalesrtrogrades1", 3300},
      {"Interpttationrelationnelle1", 3},
      {"Interprterlarvolution1", 4, true},
      {"InterpreterRS", 21},
      {"Interprterlesprogressionssecondaires1", 6},
      {"Interprterletransit1", 7},
      {"Interprterlestransitsimportants1", 20},
  };
  return commands;
}

std::optional<TInterpretationDocument> PrepareInterpretationDocument(TAstroEvent& chart, int kind) {
  const QString page = BuildChartInterpPage(chart, kind, QString(), true, QString());
  if (page.isEmpty()) return std::nullopt;
  // The document window puts the page's body into its own template.
  QString text = LoadFileToStr(page);
  ExtractHtmlBody(text, false);
  if (!SaveStrToFile(page, AccentsToHtml(text))) {
    ShowErrorBox(FormatResText(QStringLiteral("errpagewrite"), page));
    return std::nullopt;
  }
  TInterpretationDocument document;
  document.PageFile = page;
  const QString title = InterpPageTitle();
  // The title as letters: a title of 40 characters or more carries named entities
  // ("&egrave;") that HtmlToAccents leaves in texts of up to 254 characters.
  document.Title = DocumentTitleOf(chart, DecodeHtmlRefs(title));
  document.Name = AccentsToHtml(title);
  document.Template = LangResPath(QStringLiteral("baseInterp.htm"));
  return document;
}

QString DocumentTitleOf(TAstroEvent& chart, const QString& text) {
  // The name and the document's title joined by the dash alone ("Name; — title" read as
  // a stray mark), the chart's kind in brackets after the title (run together they read as
  // one phrase: "… of Emma Natal chart"), then the chart's moment.
  return Format(QStringLiteral("%s \u2014 %s (%s); %s"), chart.Chart.Names[D_nom], text, ChartTitle(chart.Chart),
                FormatIn(chart.Chart.Date, 2, 7) + u' ' + TimeScaleMark(true));
}
