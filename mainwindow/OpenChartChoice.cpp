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

int TMyrel_Astro_2::ChooseOpenChart(const QStringList& descriptions, const QString& caption) {
  QStringList lines;
  const QChar bar(0x00A6);
  for (const QString& d : descriptions) {
    const int i = FindChartWindowByDescription(d);
    T_chartWin_* w = i >= 0 ? m_list->ChartWinAt(i) : nullptr;
    if (!w) {
      lines << d;
      continue;
    }
    const TEphem& c = w->Event->Chart;
    lines << QStringList{c.Names[D_nom], ChartTitle(c), FormatJulDayText(1, c.Date.TrueJulDay), c.Date.Place.CityName,
                         GetPlaceStr(c.Date, 3)}
                 .join(bar);
  }
  TListWindows dialog(this, lines);
  dialog.setWindowTitle(caption);
  if (dialog.exec() != QDialog::Accepted || dialog.ChosenIndex < 0 || dialog.ChosenIndex >= descriptions.size())
    return -1;
  return dialog.ChosenIndex;
}

QStringList TMyrel_Astro_2::ChartDescriptions() {
  QStringList list;
  for (int i = 0; i < m_list->Count(); ++i)
    if (m_list->IsFormChart(i))
      if (T_chartWin_* w = m_list->ChartWinAt(i)) list << ChartDescription(&w->Event->Chart);
  return list;
}

bool TMyrel_Astro_2::ChooseTwoCharts(TEphem& a, TEphem& b) {
  const int remembered = m_list->GetCurrentIndex();
  QStringList list = ChartDescriptions();
  bool first = false, second = false;
  QString d1, d2;
  const int row = ChooseOpenChart(list, GetResTextNum(2268));
  if (row >= 0) {
    d1 = list[row];
    if (T_chartWin_* w = m_list->ChartWinAt(FindChartWindowByDescription(d1))) {
      CopyEphem(&w->Event->Chart, &a);
      first = true;
    }
  }
  if (first) {
    list.removeOne(d1);
    const int next = ChooseOpenChart(list, GetResTextNum(6256));
    if (next >= 0) {
      const int window = FindChartWindowByDescription(list[next]);
      if (T_chartWin_* w = window >= 0 ? m_list->ChartWinAt(window) : nullptr) {
        CopyEphem(&w->Event->Chart, &b);
        d2 = list[next];
        second = true;
      }
    }
  }
  m_list->SetCurrentIndex(std::min(remembered, m_list->Count() - 1));
  return first && second && d1 != d2;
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
