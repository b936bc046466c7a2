// The searches over chart files: the coming birthdays, the statistics window, and one
// open chart compared with the chart files of chosen folders.
#include "chartfiles/Birthdays.h"
#include "chartfiles/gui/BirthdaysDlg.h"
#include "chartfiles/gui/CompareManyDlg.h"
#include "chartfiles/gui/StatisticsDlg.h"
#include "mainwindow/ChartWin.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ThemesList.h"
#include "mainwindow/MenuItems.h"
#include "texts/gui/DlgHtmlInfos.h"

#include "chart/AstroEvent.h"
#include "foundation/ResTexts.h"

#include <QMenu>

void TMyrel_Astro_2::BuildChartFileSearchMenus(QMenu* charts) {
  QAction* birthdays = NamedMenuItem(charts, "Anniversaires1");
  connect(birthdays, &QAction::triggered, this, [this] { Anniversaires1Click(); });
  QAction* statistics = NamedMenuItem(charts, "Statistiques1");
  connect(statistics, &QAction::triggered, this, [this] { Statistiques1Click(); });
}

bool TMyrel_Astro_2::Anniversaires1Click() {
  QStringList paths;
  if (!ChooseBirthdaySearchFiles(this, paths)) return false;
  const double today = BirthdaysToday();
  const QString page = WriteBirthdaysPage(FindBirthdays(paths, today), today);
  TDlgHtmlInfos::ShowModal(this, GetResTextNum(2061), page);
  return true;
}

void TMyrel_Astro_2::Statistiques1Click() {
  TStat dialog(this);
  dialog.exec();
}

bool TMyrel_Astro_2::Comparer_un_theme_a_plusieurs_autres1Click() {
  const int remembered = m_list->GetCurrentIndex();
  const QStringList list = ChartDescriptions();
  const int row = ChooseOpenChart(list, GetResTextNum(2018));
  TEphem base;
  bool chosen = false;
  if (row >= 0)
    if (T_chartWin_* w = m_list->ChartWinAt(FindChartWindowByDescription(list[row]))) {
      CopyEphem(&w->Event->Chart, &base);
      chosen = true;
    }
  m_list->SetCurrentIndex(std::min(remembered, m_list->Count() - 1));
  if (!chosen) return false;
  TSelectThmListDlg choice(this, base, GetResTextNum(2019));
  if (choice.exec() != QDialog::Accepted) return false;
  TRecherchesFichiers results(this, base, choice.Results());
  results.exec();
  return true;
}
