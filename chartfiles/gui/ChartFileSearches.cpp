// The searches over chart files: the coming birthdays, the statistics window, and one
// open chart compared with the chart files of chosen folders.
#include "chartfiles/gui/ChartFileSearches.h"

#include "chart/AstroEvent.h"
#include "chartfiles/Birthdays.h"
#include "chartfiles/gui/BirthdaysDlg.h"
#include "chartfiles/gui/CompareManyDlg.h"
#include "chartfiles/gui/StatisticsDlg.h"
#include "foundation/ResTexts.h"
#include "foundation/gui/WindowService.h"
#include "texts/gui/DlgHtmlInfos.h"

// Only a false from the choice stops here; an empty list of files still leads to a page.
bool ShowComingBirthdays() {
  TWindowService* main = WindowService();
  QWidget* parent = main ? main->DialogParent() : nullptr;
  QStringList paths;
  if (!ChooseBirthdaySearchFiles(parent, paths)) return false;
  // The day is taken once and handed to both calls, so the search and the page agree even when
  // midnight passes between them.
  const double today = BirthdaysToday();
  const QString page = WriteBirthdaysPage(FindBirthdays(paths, today), today);
  TDlgHtmlInfos::ShowModal(parent, GetResTextNum(2061), page);
  return true;
}

void ShowChartStatistics() {
  TWindowService* main = WindowService();
  TStat dialog(main ? main->DialogParent() : nullptr);
  dialog.exec();
}

bool CompareChartWithMany() {
  TWindowService* main = WindowService();
  // The other two searches can run without a window service, with no parent; this one gets its
  // chart from it and has to stop.
  if (!main) return false;
  TEphem base;
  if (!main->ChooseOneChart(GetResTextNum(2018), base)) return false;
  TSelectThmListDlg choice(main->DialogParent(), base, GetResTextNum(2019));
  if (choice.exec() != QDialog::Accepted) return false;
  // `base` is declared before both dialogs and so outlives them.
  TRecherchesFichiers results(main->DialogParent(), base, choice.Results());
  results.exec();
  return true;
}
