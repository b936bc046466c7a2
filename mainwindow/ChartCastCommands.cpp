// The commands that change how the charts are cast: the tropical or sidereal zodiac of
// every open chart, the correction of a chart's birth data in place and the way back
// from a derived chart to its natal chart.
#include "mainwindow/MainWindow.h"

#include "atlas/gui/WorldMap.h"
#include "calculators/ChartQueries.h"
#include "chart/AstroEvent.h"
#include "chart/CombinedCharts.h"
#include "chart/KeyAspects.h"
#include "chart/PlanetStates.h"
#include "chartfiles/ChartFile.h"
#include "chartfiles/gui/ListThms.h"
#include "chartfiles/gui/NewChartDlg.h"
#include "foundation/HelpTopics.h"
#include "foundation/HtmlUtils.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "mainwindow/ChartWin.h"
#include "mainwindow/PageCommandCodes.h"
#include "mainwindow/ThemesList.h"
#include "texts/gui/TipsDialog.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QFile>
#include <QTemporaryFile>

#include <cmath>

void TMyrel_Astro_2::Zodiaque1Click() {
  if (m_list->IsFormChart(-1))
    if (const TEphem* e = m_list->CurrentChartEphem(); e && e->VariantType != 0)
      ShowWarningBox(GetResText(QStringLiteral("warn101")));
  if (!ConfirmWithTip(this, QStringLiteral("astu_zod"), Vars.ZsidTrucAstuces)) return;
  Vars.Opts[0] = !Vars.Opts[0];
  const QString caption = GetResText(Vars.Opts[0] ? QStringLiteral("switchtrop") : QStringLiteral("switchsid"));
  for (const char* name : {"Zodiaque1", "Zodiaquetropiqueclassique1"})
    if (QAction* a = findChild<QAction*>(QLatin1String(name))) a->setText(caption);
  // Positions are read through the zodiac in use: every chart is drawn again, the current one last.
  RedrawAllChartTabs();
}

void TMyrel_Astro_2::Modifier1Click() {
  QAction* item = findChild<QAction*>(QStringLiteral("Modifier1"));
  if ((item && !item->isVisible()) || NewChartDialogOpen) return;
  T_chartWin_* w = m_list->IsFormChart(-1) ? m_list->ChartWinAt(-1) : nullptr;
  const int kind = w ? w->Event->Chart.Kind : 0;
  if (!w || (kind != 107 && kind != 109)) {
    ShowErrorBox(GetResTextNum(2247) + QStringLiteral("\r\n") + GetResTextNum(2248));
    return;
  }
  TAstroEvent& event = *w->Event;
  TDlgDateNewThm dlg(this);
  dlg.SaveThmAfterCreate = Vars.SaveThmAfterCreate;
  dlg.LoadChart(event.Chart, false);
  dlg.HelpContext = HelpTopic::ModifyChart;
  dlg.setWindowTitle(GetResTextNum(2250));
  if (item) item->setVisible(false);
  const bool accepted = dlg.exec() == QDialog::Accepted;
  if (item) item->setVisible(true);
  if (!accepted) return;
  InvalidatePlanetStateCache();
  TEphem record = dlg.Chart();
  record.Date.SetTrueJulDay(record.Date.Jjulien());
  // A horary chart stays horary and a natal chart natal, on screen and in its file.
  record.Kind = dlg.Horary() ? 109 : 107;
  record.FileName = event.Chart.FileName;
  record.Modified = true;
  CopyEphem(&record, &event.Chart);
  try {
    ResetChart(event, record.Kind == 109);
  } catch (...) {
  }
  event.Chart.Kind = record.Kind;
  event.Chart.FileName = record.FileName;
  AssignEphems(event, event.Chart, event.Chart);
  event.Chart.Modified = event.Second.Modified = true;
  if (Vars.BoolIsBeginner) Vars.Infos_En_Cours = 57;
  Vars.SaveThmAfterCreate = dlg.SaveThmAfterCreate;
  RedrawChartTab(-1);
  if (Vars.SaveThmAfterCreate) Sauver1Click();
}

void TMyrel_Astro_2::Thmenatal1Click() {
  const int current = m_list->GetCurrentIndex();
  T_chartWin_* w = m_list->IsFormChart(current) ? m_list->ChartWinAt(current) : nullptr;
  if (!w || w->Event->Chart.Kind == 107) return;
  const TEphem natal = w->Event->Second;
  // The chart is opened or shown once this command has returned (sub-codes 31 and 32).
  for (int i = 0; i < m_list->Count(); ++i) {
    if (i == current || !m_list->IsFormChart(i)) continue;
    const TEphem& c = m_list->ChartWinAt(i)->Event->Chart;
    if (c.Kind == 107 && c.Names[D_nom] == natal.Names[D_nom] &&
        std::fabs(c.Date.Jjulien() - natal.Date.Jjulien()) < 1e-8) {
      PostWindowMessage(WindowId(), WM_PAGECOMMAND, int(pcShowWindow), i);
      return;
    }
  }
  if (!natal.Modified) {
    OpenChartFile(natal.FileName);
    return;
  }
  // The unsaved natal record goes through a file of the temporary folder, never the
  // user's chart folder; the file goes once the chart is read and the chart stays unsaved.
  QTemporaryFile file(QDir::temp().filePath(QStringLiteral("natalXXXXXX.astro")));
  file.setAutoRemove(false);
  if (!file.open()) return;
  const QString path = file.fileName();
  file.close();
  TEphem copy = natal;
  if (!SaveChartFile(path, copy, false)) {
    QFile::remove(path);
    return;
  }
  m_tempNatalFiles.insert(path);
  PostWindowMessage(WindowId(), WM_PAGECOMMAND, int(pcOpenTempChart), path);
}

void TMyrel_Astro_2::OpenTempNatalChart(const QString& path) {
  // Only a file this program wrote for the purpose is opened and deleted.
  if (!m_tempNatalFiles.remove(path)) return;
  const bool opened = OpenChartFile(path);
  QFile::remove(path);
  if (!opened) return;
  if (T_chartWin_* w = m_list->ChartWinAt(-1)) {
    // No file of its own: a save asks where the chart goes.
    w->Event->Chart.FileName.clear();
    w->Event->Second.FileName.clear();
    w->Event->Chart.Modified = w->Event->Second.Modified = true;
  }
}

void TMyrel_Astro_2::Liste_des_thmes_ouvertsClick() {
  if (m_list->Count() == 0) {
    ShowErrorBox(GetResText(QStringLiteral("NoValidWindow")));
    return;
  }
  QStringList lines;
  std::vector<TWindowId> ids;
  for (int i = 0; i < m_list->Count(); ++i) {
    const TRecTheme& r = m_list->Record(i);
    // "3" marks a chart window, "2" any other.
    lines << (m_list->IsFormChart(i) ? QStringLiteral("3") : QStringLiteral("2")) + HtmlToAccents(r.Title);
    ids.push_back(r.Id);
  }
  TTListThms dlg(this, lines, ids, m_list->GetCurrentIndex());
  if (dlg.exec() != QDialog::Accepted) return;
  // A world map stops following the atlas while another window is chosen.
  for (const TWinBrowser& tab : m_tabs)
    if (auto* map = qobject_cast<TwinWorldMap*>(tab.HostedWidget)) SendWindowMessage(map->WindowId(), WM_MAPFREEZEDATA);
  // The dialog may have closed windows meanwhile: the choice is found again by its id.
  if (dlg.ChosenIndex < 0 || size_t(dlg.ChosenIndex) >= ids.size()) return;
  const int index = m_list->IndexOfId(ids[size_t(dlg.ChosenIndex)]);
  if (index >= 0) ActivateWindow(index);
}

void TMyrel_Astro_2::Domificationduthmenatal1Click() {
  // The setting changes even with no chart open; the open derived chart follows at once.
  Vars.CanUseDomifNatal = !Vars.CanUseDomifNatal;
  if (QAction* a = findChild<QAction*>(QStringLiteral("Domificationduthmenatal1"))) a->setChecked(Vars.CanUseDomifNatal);
  if (!ChartCommandsAvailable() || !m_list->IsFormChart(-1)) return;
  TAstroEvent& event = *m_list->ChartWinAt(-1)->Event;
  const int kind = event.Chart.Kind;
  if ((kind >= 136 && kind <= 138) || (event.IsDerivedChart() && kind != 109)) {
    event.Work.AspectSignature.clear();
    event.ComputeAspects();
    CollectKeyAspects(event);
    RedrawChartTab(-1);
  }
}
