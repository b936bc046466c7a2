#pragma once
// The fixed stars of a chart in a tab (window kinds "StarsList" and "FullStarList"): the
// stars in contact with the chart's points and those rising, setting or culminating at
// its moment, or every star of the catalogue; the date steps, printing, the
// interpretation page of the listed stars and the reading of one star by a click.
#include "ephemerides/DocumentWindow.h"
#include "ephemerides/FixedStarsList.h"

class TBrowseFixedStars : public TDocumentWindow {
public:
  // The window on a copy of `chart` with its first page written; nullptr when the page
  // could not be written (the user has been told).
  static std::unique_ptr<TBrowseFixedStars> Create(const TAstroEvent& chart, bool allStars, bool plainComment,
                                                   const QString& title);

  bool HandleCommand(const QString& url) override;
  // The records again at the chart's moment.
  void Rebuild();
  // Writes the page and shows it, or, for print, writes the print page.
  bool BuildPage(bool forPrint);
  // The chart moment moved to the civil time `trueJulDay` at the chart's place.
  void ChangeDate(double trueJulDay);
  // The page of the listed stars' readings; its path, empty when it could not be written.
  QString BuildInterpretationPage();

  std::vector<TFixedStar> Records;
  bool PlainComment = false;
  bool AllStars = false;
  QString PrintFile;

private:
  TBrowseFixedStars(const TAstroEvent& chart, bool allStars, bool plainComment, const QString& title);
  QString Heading();
  TChartStarsList List;
};
