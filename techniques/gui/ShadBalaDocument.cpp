// "Shad balas (forces planétaires)": the six-fold strength of the seven classical planets
// of the chart shown, component by component, in a document tab of its own (one per chart).
#include "mainwindow/MainWindow.h"

#include "chart/AstroEvent.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/HelpTopics.h"
#include "foundation/HtmlUtils.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "mainwindow/DocumentHtml.h"
#include "mainwindow/TextPageServices.h"
#include "mainwindow/ThemesList.h"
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

void TMyrel_Astro_2::ShadBalasForcesplantaires1Click() {
  TAstroEvent* chart = CurrentChartOfTab();
  if (!chart) return;
  // One window per chart: a second request brings the open one.
  if (ReuseChartWindow(QStringLiteral("ShadBalas"))) return;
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
  // The print command prints the table under the chart's header, without the page's notes.
  if (TDocumentHtml* doc = TDocumentHtml::CreateFromBaseTemplate(
          chart, DocumentTitleOf(*chart, text), QFileInfo(path).fileName(), AccentsToHtml(text),
          WindowKindIndex(QStringLiteral("ShadBalas")), HelpTopic::ShadBalaDocument))
    doc->PrintPage = ShadBalaPrintPage();
}
