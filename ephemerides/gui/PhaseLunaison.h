#pragma once
// The progressed lunation cycle of a chart around a year (window kind "PhaseLunaison"):
// the twelve phases with their dates and the progressed Sun and Moon, each opening the
// progressed chart of its moment.
#include "ephemerides/DocumentWindow.h"
#include "ephemerides/LunationCycle.h"

class TDlgPhaseLunaison : public TDocumentWindow {
public:
  // The window on a copy of `chart` with the phases of `year` and its page written;
  // nullptr when no phase could be computed or the page could not be written.
  static std::unique_ptr<TDlgPhaseLunaison> Create(int year, const TAstroEvent& chart, const QString& title);

  bool HandleCommand(const QString& url) override;
  bool BuildPage();
  bool BuildPrintPage();
  // The progressed chart record of phase `index` (kind 153, the natal chart beside it).
  TEphem PhaseChart(int index) const;

  std::vector<TRecMoonProg> Phases;
  int Year = 0;
  int Selected = -1;
  QString WindowTitle;
  QString PrintFile;

private:
  TDlgPhaseLunaison(const TAstroEvent& chart, const QString& title, int year);
};
