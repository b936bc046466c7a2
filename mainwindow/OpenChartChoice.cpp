// The open charts as the user chooses them (by their description, in the list of open
// charts), and the chart tabs of charts computed from them (the combined charts of the
// techniques' two-chart commands, techniques/gui/TwoChartCommands.h).
#include "mainwindow/MainWindow.h"

#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "chartfiles/gui/ListThms.h"
#include "foundation/DatedPlace.h"
#include "foundation/JulianDate.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/StringUtils.h"
#include "mainwindow/ChartWin.h"
#include "mainwindow/ThemesList.h"

#include <QCoreApplication>

int TMyrel_Astro_2::FindChartWindowByDescription(const QString& description) {
  m_list->SaveCurrentIndex();
  int found = -1;
  for (int i = 0; i < m_list->Count() && found < 0; ++i) {
    if (!m_list->IsFormChart(i)) continue;
    T_chartWin_* w = m_list->ChartWinAt(i);
    if (w && ChartDescription(&w->Event->Chart) == description) found = i;
  }
  m_list->RestoreCurrentIndex();
  return found;
}

QList<int> TMyrel_Astro_2::ChartWindowIndices() const {
  QList<int> windows;
  for (int i = 0; i < m_list->Count(); ++i)
    if (m_list->IsFormChart(i) && m_list->ChartWinAt(i)) windows << i;
  return windows;
}

int TMyrel_Astro_2::ChooseOpenChart(const QList<int>& windows, const QString& caption) {
  // Each row is the chart of its own window: two charts that read alike (a return cast at
  // Paris and one at Lyon, at one moment) are two rows, each with its own place.
  QStringList lines;
  const QChar bar(0x00A6);
  for (int i : windows) {
    const TEphem& c = m_list->ChartWinAt(i)->Event->Chart;
    lines << QStringList{c.Names[D_nom], ChartTitle(c), FormatJulDayText(1, c.Date.TrueJulDay), GetPlaceStr(c.Date, 0),
                         GetPlaceStr(c.Date, 3)}
                 .join(bar);
  }
  TListWindows dialog(this, lines);
  dialog.setWindowTitle(caption);
  if (dialog.exec() != QDialog::Accepted || dialog.ChosenIndex < 0 || dialog.ChosenIndex >= windows.size()) return -1;
  // The list may have changed meanwhile (a window closed by a message): the row's window
  // must still be a chart window.
  const int window = windows[dialog.ChosenIndex];
  return m_list->IsFormChart(window) && m_list->ChartWinAt(window) ? window : -1;
}

QStringList TMyrel_Astro_2::ChartDescriptions() {
  QStringList list;
  for (int i : ChartWindowIndices()) list << ChartDescription(&m_list->ChartWinAt(i)->Event->Chart);
  return list;
}

bool TMyrel_Astro_2::ChooseTwoCharts(TEphem& a, TEphem& b) {
  const int remembered = m_list->GetCurrentIndex();
  QList<int> windows = ChartWindowIndices();
  bool first = false, second = false;
  const int one = ChooseOpenChart(windows, GetResTextNum(2268));
  if (one >= 0) {
    CopyEphem(&m_list->ChartWinAt(one)->Event->Chart, &a);
    first = true;
    windows.removeOne(one);
    const int other = ChooseOpenChart(windows, GetResTextNum(6256));
    if (other >= 0) {
      CopyEphem(&m_list->ChartWinAt(other)->Event->Chart, &b);
      second = true;
    }
  }
  m_list->SetCurrentIndex(std::min(remembered, m_list->Count() - 1));
  // Two windows of one chart (the same description at the same place) are not a pair.
  const bool same = first && second && ChartDescription(&a) == ChartDescription(&b) && a.Date.Place == b.Date.Place;
  return first && second && !same;
}

void TMyrel_Astro_2::OpenTwoChartWindow(std::unique_ptr<T_chartWin_> chartWin) {
  ResetPageState(*chartWin);
  T_chartWin_* chart = chartWin.get();
  const int index = ChartWindowTitle(std::move(chartWin));
  m_list->SetCurrentIndex(index);
  try {
    chart->Recompute();
  } catch (...) {
  }
  PumpMessages20ms();
  AddDocTab(index, true);
  RegisterChartPage(index, chart, true);
  QCoreApplication::processEvents();
}

bool TMyrel_Astro_2::OpenComputedCharts(const std::vector<std::function<bool(TAstroEvent&)>>& computations) {
  // Every chart is computed before a window is shown: a failure leaves no tab.
  std::vector<std::unique_ptr<T_chartWin_>> windows;
  for (const auto& compute : computations) {
    auto w = std::make_unique<T_chartWin_>(true, nullptr);
    if (!compute(*w->Event)) return false;
    windows.push_back(std::move(w));
  }
  for (auto& w : windows) OpenTwoChartWindow(std::move(w));
  return true;
}
