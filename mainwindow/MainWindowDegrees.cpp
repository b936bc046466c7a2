// The symbolic degree of the selected point, shown in the information panel, and the
// menu that steps from it to its neighbours and to the degrees in aspect with it.
#include "mainwindow/MainWindow.h"

#include "chart/AstroEvent.h"
#include "foundation/Variables.h"
#include "mainwindow/ChartWin.h"
#include "texts/gui/InfoPanel.h"
#include "mainwindow/ThemesList.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

void TMyrel_Astro_2::ShowSymbolicDegree(int offset) {
  if (!m_list->IsFormChart(-1)) return;
  T_chartWin_* w = m_list->ChartWinAt(-1);
  const int index = m_list->GetCurrentIndex();
  TRecTheme& rec = m_list->Record(index);
  TChartInfos& wheel = rec.Wheels[size_t(std::clamp(rec.ActiveWheel, 0, 3))];
  int kind = 14;
  const QString file = BuildInfoPanel(kind, QString(), *w->Event, m_list->WheelStateKey(index, rec.ActiveWheel), offset);
  if (file.isEmpty() || kind != 14) return;
  Vars.ShowPanelInfos = true;
  Vars.ShowAsp = 2;
  // The panel goes back to the aspects list when it is rebuilt; the degree page stays
  // the wheel's stored page until then.
  Vars.Infos_En_Cours = 3;
  const TInfoPanelPage page = SaveInfoPanelPage(file);
  wheel.Files[0] = page.ShownFile;
  wheel.InfoPage = page.InfoPage;
  if (!page.ShownFile.isEmpty()) m_list->PushHistory(page.ShownFile);
  PutInfoPanelText(page.Html);
}
