// The commands of the main window's pages: a page navigates to a pseudo-address
// ("closewindow_3", "openfname:…"); the dispatcher finds the first of its
// keywords in the command, acts, and the navigation is cancelled.
#include "mainwindow/MainWindow.h"

#include "chart/AstroEvent.h"
#include "foundation/Folders.h"
#include "foundation/GlobalSettings.h"
#include "foundation/HtmlUtils.h"
#include "foundation/MMTimer.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/Variables.h"
#include "foundation/WindowObject.h"
#include "chartfiles/ChartFile.h"
#include "mainwindow/ChartWin.h"
#include "mainwindow/MonthCalendarHost.h"
#include "mainwindow/PageCommandText.h"
#include "mainwindow/TabBar.h"
#include "mainwindow/ThemesList.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

namespace {

// The number that follows a keyword in a command ("closewindow_3" → 3); -1 when none.
int NumberAfter(const QString& command, const QString& keyword) {
  const int at = int(command.indexOf(keyword));
  if (at < 0) return -1;
  QString digits;
  for (int i = at + int(keyword.size()); i < command.size() && command.at(i).isDigit(); ++i) digits += command.at(i);
  bool ok = false;
  const int n = digits.toInt(&ok);
  return ok ? n : -1;
}

}  // namespace

bool TMyrel_Astro_2::DispatchNavigation(const QString& url) {
  const QString command = PageCommandText(url);
  if (command.isEmpty()) return false;
  const QString lower = command.toLower();
  // The tab bar's buttons.
  if (lower.startsWith(QLatin1String("closewindow_")) || lower.startsWith(QLatin1String("closedocuments_"))) {
    const int n = NumberAfter(lower, lower.startsWith(QLatin1String("closewindow_")) ? QStringLiteral("closewindow_")
                                                                                     : QStringLiteral("closedocuments_"));
    // The page's own click is handled once the navigation has been refused.
    QMetaObject::invokeMethod(this, [this, n] { AskSaveChart(QStringLiteral("closewindow_%1").arg(n), 1); },
                              Qt::QueuedConnection);
    return true;
  }
  for (const char* open : {"openfname:", "opendocument:", "openaspects:", "openaspectarian:", "openbookephem:",
                           "opentrutine:", "openeclipses:", "openphaselunaison:"}) {
    if (!lower.startsWith(QLatin1String(open))) continue;
    const QString page = command.mid(int(qstrlen(open)));
    QMetaObject::invokeMethod(this, [this, page] { ActivateDocTabByUrl(page); }, Qt::QueuedConnection);
    return true;
  }
  if (DispatchDateCommand(lower)) return true;
  // The chart page's information panel and its splitter.
  if (lower.startsWith(QLatin1String("panelinfos="))) {
    Vars.ShowPanelInfos = lower.endsWith(QLatin1String("visible"));
    if (QAction* a = findChild<QAction*>(QStringLiteral("Fentredinformations1"))) a->setChecked(Vars.ShowPanelInfos);
    return true;
  }
  if (lower.startsWith(QLatin1String("splitbarpos="))) {
    const int pos = NumberAfter(lower, QStringLiteral("splitbarpos="));
    if (pos > 0) SetChartSplitterPos(pos);
    return true;
  }
  // A document tab's page: its controller takes the navigation.
  if (m_list->IsValidIndex(m_list->GetCurrentIndex())) {
    const TRecTheme& rec = m_list->Record(m_list->GetCurrentIndex());
    if (rec.ObjectSlot == SlotDocumentHtml && rec.Object) return rec.Object->HandleCommand(url);
  }
  if (RouteToWindowObject(url)) return true;
  if (DispatchMonthCalendarCommand(*this, url)) return true;
  // A link to one of the program's pages loads it; any other address is a command
  // whose handler is not there: the page stays as it is.
  const QUrl target(url);
  return !(target.isLocalFile() && QFileInfo::exists(target.toLocalFile()));
}

bool TMyrel_Astro_2::SaveChartOfWindow(TEphem& chart) {
  QString file = chart.FileName;
  if (file.isEmpty()) {
    file = QFileDialog::getSaveFileName(this, GetResText(QStringLiteral("dlgsave2")),
                                        DefaultChartFileName(ChartsFolder() + chart.Names[D_nom], chart),
                                        QStringLiteral("Charts (*.astro)"));
    if (file.isEmpty()) return false;
  }
  QString error;
  if (!SaveChartFile(file, chart, true, &error)) {
    ShowErrorBox(error);
    return false;
  }
  chart.FileName = file;
  chart.Modified = false;
  return true;
}

bool TMyrel_Astro_2::AskSaveChart(const QString& command, int flag) {
  const int index = NumberAfter(command.toLower(), QStringLiteral("closewindow_"));
  if (!m_list->IsValidIndex(index)) return true;
  (void)flag;
  if (T_chartWin_* w = m_list->ChartWinAt(index); w && w->Event) {
    if (m_timerTransits) m_timerTransits->SetEnabled(false);
    if (index != m_list->GetCurrentIndex()) ActivateDocTab(index);
    const TEphem& c = w->Event->Chart;
    if ((c.Kind == 107 || c.Kind == 109) && c.Modified) {
      const int answer = AskYesNoCancel(SaveQuestionHtml(c.Names[D_nom]));
      if (answer == mrCancel) return false;
      // A save that did not happen keeps the chart open.
      if (answer == mrYes && !Sauver1Click()) return false;
    }
  }
  CloseWindow(index);
  return true;
}

QString SaveQuestionHtml(const QString& chartName) {
  const QString q = QStringLiteral("\"");
  QString html = QStringLiteral("<p style=") + q + QStringLiteral("font-size:5mm") + q + QStringLiteral(">") +
                 FormatResText(QStringLiteral("dlgsave1"), HtmlEscape(chartName)) + QStringLiteral("<br><span style=") +
                 q + QStringLiteral("font-size: 3mm;") + q + QStringLiteral(">") + GetResText(QStringLiteral("dlgsave3")) +
                 QStringLiteral("</span></p>");
  for (const char* key : {"dlgsave4", "dlgsave5", "dlgsave6"})
    html += QStringLiteral("\u00a6<p style=") + q + QStringLiteral("font-size:3.6mm") + q + QStringLiteral(">") +
            GetResText(QLatin1String(key)) + QStringLiteral("</p>");
  return html;
}
