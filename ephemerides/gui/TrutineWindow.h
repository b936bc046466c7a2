#pragma once
// The trutine of Hermes for the chart shown (window kind "Trutine"): the conception
// candidates and corrected birth times, by gestation range and place, each opening the
// conception chart or the corrected birth chart.
#include "ephemerides/DocumentWindow.h"
#include "ephemerides/Trutine.h"

class TTrutine : public TDocumentWindow {
public:
  // The window on a copy of `chart` with its first page written; nullptr when it could
  // not be written (the user has been told).
  static std::unique_ptr<TTrutine> Create(const TAstroEvent& chart, const QString& title);

  bool HandleCommand(const QString& url) override;
  // The candidates and the page again (the first page is the tab's; later ones go into it).
  bool Compute();
  // The chart record of candidate `index`: its conception moment at the trutine place,
  // or its corrected birth at the birth city.
  TEphem CandidateChart(int index, bool conception) const;

  std::vector<TrutineCandidate> Candidates;
  int RangeSelection = 0;
  tcity Place;
  QString WindowTitle;
  // The generated part of the page, for printing.
  QString PageText;

private:
  TTrutine(const TAstroEvent& chart, const QString& title);
};
