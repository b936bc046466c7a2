// "Shad balas (forces planétaires)": the six-fold strength of the seven classical planets
// of the chart shown, component by component, in a document tab of its own (one per chart).
#include "mainwindow/MainWindow.h"

#include "chart/AstroEvent.h"
#include "chart/Shadbala.h"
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

#include <QCoreApplication>
#include <QFileInfo>

QString ShadBalaPageHtml(TAstroEvent& chart) {
  const TCalcShad_Balas shad(chart, true);
  QString html = QStringLiteral("<h2>%1</h2>\n<table class=\"shadbala\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n<tr><th></th>")
                     .arg(HtmlEscape(GetResText(QStringLiteral("shb_title"))));
  for (int p = 0; p < 7; ++p) html += QStringLiteral("<th>%1</th>").arg(HtmlEscape(PlanetName(p)));
  html += QStringLiteral("</tr>\n");
  auto row = [&](const QString& caption, auto value, bool strong) {
    html += strong ? QStringLiteral("<tr><th>%1</th>").arg(HtmlEscape(caption))
                   : QStringLiteral("<tr><td>%1</td>").arg(HtmlEscape(caption));
    for (int p = 0; p < 7; ++p) html += QStringLiteral("<td align=\"right\">%1</td>").arg(value(p), 0, 'f', 2);
    html += QStringLiteral("</tr>\n");
  };
  // In shashtiamsas (sixtieths of a rupa), as the classical tables give them.
  for (int r = 0; r < TCalcShad_Balas::RowCount; ++r)
    row(GetResText(QStringLiteral("shb_%1").arg(r)), [&](int p) { return double(shad.Strength[size_t(r)][size_t(p)]); },
        r == TCalcShad_Balas::Sthana || r == TCalcShad_Balas::Kala);
  row(GetResText(QStringLiteral("shb_dig")), [&](int p) { return double(shad.Dig[size_t(p)]); }, true);
  row(GetResText(QStringLiteral("shb_drik")), [&](int p) { return double(shad.Drik[size_t(p)]); }, true);
  row(GetResText(QStringLiteral("shb_total")), [&](int p) { return double(shad.Total[size_t(p)]) / 60.0; }, true);
  row(GetResText(QStringLiteral("shb_required")), [&](int p) { return TCalcShad_Balas::RequiredStrength(p) / 60.0; },
      false);
  row(GetResText(QStringLiteral("shb_ratio")),
      [&](int p) { return double(shad.Total[size_t(p)]) / TCalcShad_Balas::RequiredStrength(p); }, true);
  html += QStringLiteral("</table>\n<p>%1 ").arg(HtmlEscape(GetResText(QStringLiteral("shb_rank"))));
  for (int k = 0; k < 7; ++k)
    html += (k ? QStringLiteral(", ") : QString()) + HtmlEscape(PlanetName(shad.Ranking[size_t(k)]));
  html += QStringLiteral("</p>\n<p>%1</p>\n").arg(HtmlEscape(GetResText(QStringLiteral("shb_note"))));
  return html;
}

void TMyrel_Astro_2::ShadBalasForcesplantaires1Click() {
  TAstroEvent* chart = CurrentChartOfTab();
  if (!chart) return;
  // One window per chart: a second request brings the open one.
  if (ReuseChartWindow(QStringLiteral("ShadBalas"))) return;
  static int counter = 0;
  const QString path = LangResPath(QStringLiteral("__TempFile___shadbalas_%1_%2.htm")
                                       .arg(++counter)
                                       .arg(QCoreApplication::applicationPid()));
  if (!SaveStrToFile(path, ShadBalaPageHtml(*chart))) {
    ShowErrorBox(FormatResText(QStringLiteral("errpagewrite"), HtmlEscape(path)));
    return;
  }
  const QString text = GetResText(QStringLiteral("shb_title"));
  TDocumentHtml::CreateFromBaseTemplate(chart, DocumentTitleOf(*chart, text), QFileInfo(path).fileName(),
                                        AccentsToHtml(text), WindowKindIndex(QStringLiteral("ShadBalas")),
                                        HelpTopic::ShadBalaDocument);
}
