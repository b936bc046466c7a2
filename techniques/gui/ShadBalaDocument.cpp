// "Shad balas (forces planétaires)": the six-fold strength of the seven classical planets
// of the chart shown, component by component, in a document tab of its own (one per chart).
#include "techniques/gui/ShadBalaDocument.h"

#include "chart/AstroEvent.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/HelpTopics.h"
#include "foundation/HtmlUtils.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/gui/WindowRegistry.h"
#include "foundation/gui/WindowService.h"
#include "texts/ConstructInfos.h"
#include "texts/ShadBalaPage.h"

#include <QCoreApplication>
#include <QFileInfo>

QString ShadBalaPageHtml(TAstroEvent& chart) {
  static int counter = 0;
  TConstructInfos infos;
  infos.SetChart(&chart);
  infos.SetFileName(LangResPath(QStringLiteral("__TempFile___shadbalas_t%1_%2.htm")
                                    .arg(++counter)
                                    .arg(QCoreApplication::applicationPid())));
  if (!infos.BuildShadBalaPage()) return QString();
  return infos.Builder.GetText();
}

void ShadBalasForcesplantaires1Click() {
  TWindowService* main = WindowService();
  TAstroEvent* chart = main && main->CurrentIsChartTab() ? main->CurrentChart() : nullptr;
  if (!chart) return;
  // One window per chart: a second request brings the open one.
  if (main->BringForward(QStringLiteral("ShadBalas"))) return;
  static int counter = 0;
  TConstructInfos infos;
  infos.SetChart(chart);
  const QString path = LangResPath(QStringLiteral("__TempFile___shadbalas_%1_%2.htm")
                                       .arg(++counter)
                                       .arg(QCoreApplication::applicationPid()));
  infos.SetFileName(path);
  if (!infos.BuildShadBalaPage()) {
    ShowErrorBox(FormatResText(QStringLiteral("errpagewrite"), path));
    return;
  }
  const QString text = GetResText(QStringLiteral("shb_title"));
  THtmlDocumentTab tab;
  tab.Chart = chart;
  tab.Title = text;
  tab.TitleNamesChart = true;
  tab.ContentPage = QFileInfo(path).fileName();
  tab.Caption = AccentsToHtml(text);
  tab.KindName = QStringLiteral("ShadBalas");
  tab.HelpTopic = HelpTopic::ShadBalaDocument;
  // The print command prints the table under the chart's header, without the page's notes.
  tab.PrintPage = ShadBalaPrintPage();
  main->OpenHtmlDocument(tab);
}

bool ShadBalaPageCommand(const TRoutedCommand& command) {
  TWindowService* main = WindowService();
  if (!main) return false;
  const QString lower = command.Text.toLower();
  if (lower.contains(QLatin1String("print"))) {
    main->PostPrintPage(command.PageUrl);
    return true;
  }
  if (lower.contains(QLatin1String("call_help"))) {
    main->ShowHelp(HelpTopic::ShadBala);
    return true;
  }
  return false;
}
