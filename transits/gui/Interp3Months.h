#pragma once
// Three months of transits as one reading: the transit list's search, run with the month
// calendar's configuration, turned into a page with one block per aspect (its glyphs, the
// days it stays in orb, a strength icon and its text). The page lives in a document tab
// of the main window; the list itself is dropped once the page is written.
#include "transits/gui/TransitsWindow.h"

#include <QVariant>

class TInterp3Months : public TTransitsWindows {
 public:
  // The window on a copy of `chart` for the three months from the day of `startJD`;
  // `fileKey` names the chart's files (the reading is written under it). nullptr when
  // the engine cannot start or the page cannot be written (the user was told).
  static std::unique_ptr<TInterp3Months> Create(TAstroEvent& chart, double startJD, const QString& fileKey);

  bool HandleCommand(const QString& url) override;
  void BuildListPage() override;
  void StartSearch() override;
  void FinishSearch() override;
  void TimerStep() override;

  // The window id of the tab bar's window number n (installed by the main window);
  // an invalid QVariant when there is none.
  std::function<QVariant(int)> WindowIdOfIndex;
  // The help page of a topic, and the whole page copied to the clipboard (installed by
  // the main window, which owns the tab's browser).
  std::function<void(int)> ShowHelpTopic;
  std::function<void()> CopyPage;

  QString InterpPageFile;  // the reading
  QString PageFile;        // the tab's page, which loads the reading
  QString SavedConfigName;
  QString PageText;

  // The file name the month calendar's search uses, in the edition's language.
  static QString CalendarConfigName();

 protected:
  TInterp3Months() = default;
  void LoadSearchOptions() override;
  void SearchOptionsLoaded() override;

 private:
  QString Heading() const;
  QString EventBlock(const TTransinfos& t) const;
  // The calendar's configuration put in force in Transits.Ini, the former name kept.
  void UseCalendarConfig();
  void PutBackConfig();
};
