#pragma once
// The ephemeris book (window kind "BookEphem"): the month table of TBookEphemMonth in a
// tab whose frame page ("base_ephem_mens.htm") carries the controls (body set,
// coordinate, zodiac, previous and next month, date, print, help, close) and loads each
// month page with its script reLoadPage. The page's commands arrive by the posted
// WM_BOOKEPHEMCOMMAND.
#include "ephemerides/BookEphem.h"
#include "ephemerides/DocumentWindow.h"
#include "platform/gui/WaitCursor.h"

#include <functional>

class TBookEphem : public TDocumentWindow {
public:
  // The window on a copy of `chart`, the month computed and the frame page written;
  // nullptr when a template is missing (the user has been told).
  static std::unique_ptr<TBookEphem> Create(const TAstroEvent& chart, int month, int year, const QString& title);
  ~TBookEphem() override;

  bool HandleCommand(const QString& url) override;

  void ComputeMonth() {
    TWaitCursor hourglass;
    Book.ComputeMonth();
  }
  // Writes the month page; shown in the frame page unless it is for printing.
  bool BuildPage(bool forPrint);
  void PreviousMonth();
  void NextMonth();
  void ChooseMonth();
  void Print();

  // The frame page: the page registered for the window's tab.
  QString FramePage;
  bool PrintTwoMonths = false;
  int PageCounter = 0;
  // Counts the pages built for the screen: a build that waits for the page while another
  // command builds a later one leaves the page to it.
  int ShownBuilds = 0;
  TBookEphemMonth Book;
  // The month dialog, replaceable by tests: true with the month and year chosen.
  std::function<bool(int& month, int& year)> AskMonth;
  // The print page written last.
  QString PrintFile;

private:
  TBookEphem(const TAstroEvent& chart, const QString& title);
  // The page with the style sheet of this window's screen in place of the installed one.
  void UseOwnStyleSheet(QString& page) const;
  QString StyleSheetCopy;
};
