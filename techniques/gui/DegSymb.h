#pragma once
// The symbolic degrees window (kind "SymbolicDg"): the list of the degrees the chart's
// points occupy (and, by the degree system, the same degrees in the signs they rule or
// are exalted in), the texts of one entry or of all of them, stepped through with the
// page's buttons. Each window keeps its own entries: two windows on two charts show
// their own degrees.
#include "ephemerides/DocumentWindow.h"
#include "techniques/DegreeEntries.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QWidget;

class TDegSymb : public TDocumentWindow {
public:
  // The window on a copy of `chart`, its page written and its first entry shown;
  // nullptr when the page could not be written (the user was told).
  static std::unique_ptr<TDegSymb> Create(const TAstroEvent& chart, const QString& title);

  bool HandleCommand(const QString& url) override;
  // The entries of the chart by the active degree system.
  void BuildDegreeList();
  // The option lines of the page's list, the first selected.
  QString BuildOptions() const;
  // The page of every entry; its path.
  QString BuildAllDegreesPage();
  // Entry `a` becomes the current one, the step buttons set for it.
  void SelectEntry(int a);
  // The current entry's page written and shown.
  void ShowCurrent();
  void RefreshListPage();

  std::vector<TDegreeEntry> Entries;
  int CurrentIndex = -1;
  int LastIndex = -1;
  int SelectedOption = 0;
  bool FirstEnabled = false, PrevEnabled = false, NextEnabled = false, LastEnabled = false;
  bool AllMode = false;
  QString ShownPage;  // the degree page shown last (no folder)
  QStringList ChartLines;
  QWidget* Owner = nullptr;

private:
  TDegSymb(const TAstroEvent& chart, const QString& title);
  void Script(const QString& script);
  bool Loaded = false;
};
