#pragma once
// Risings, settings and culminations of the chart's day (window kinds "RisePlanes" and
// "RiseStars"): a frame page holding the tab row, the date steps and the one-hour check
// box, and a contents page reloaded into it at every change.
#include "ephemerides/DocumentWindow.h"
#include "ephemerides/RiseSetPage.h"

class TLevers : public TDocumentWindow {
public:
  // The window on a copy of `chart` with its first pages written; nullptr when they could
  // not be written (the user has been told) or, for the planets, when no event was found.
  static std::unique_ptr<TLevers> CreatePlanets(const TAstroEvent& chart, const QString& title);
  static std::unique_ptr<TLevers> CreateStars(const TAstroEvent& chart, const QString& title);

  bool HandleCommand(const QString& url) override;
  // The events again and the contents page written and shown; false when nothing was written.
  bool BuildPlanetPage();
  bool BuildStarPage();
  // The chart moment moved to the civil time `trueJulDay` at the chart's place.
  void ChangeDate(double trueJulDay);

  std::vector<TRiseSetRow> Events;
  bool Stars = false;
  bool Limit = true;
  // The frame page registered for the tab, and the contents page written last.
  QString FramePage;
  QString ContentsFile;

private:
  TLevers(const TAstroEvent& chart, const QString& title, bool stars);
  static std::unique_ptr<TLevers> Create(const TAstroEvent& chart, const QString& title, bool stars);
  bool BuildPage();
};
