#pragma once
// The eclipses of a year (window kind "Eclipses"): the list at the chart's place, the
// shadow path of the solar eclipse clicked on the world map, the years before and after,
// another place for the legend, and the chart of an eclipse opened with one click.
#include "ephemerides/DocumentWindow.h"
#include "ephemerides/EclipseList.h"
#include "foundation/TrueDate.h"

class TEclipses : public TDocumentWindow {
public:
  // The window on a copy of `chart` for `year`, its first page written; nullptr when the
  // page could not be written (the user has been told).
  static std::unique_ptr<TEclipses> Create(int year, const TAstroEvent& chart, const QString& title);
  ~TEclipses() override;

  bool HandleCommand(const QString& url) override;
  // The year's eclipses again, then the page.
  void Compute();
  bool BuildPage();
  // The map of the selected eclipse written as a JPEG under `file` (language folder).
  bool DrawMap(const QString& file);
  // Another place for the legend and the eclipse charts (the magnitudes stay the chart's).
  void ChangeCity();
  bool ChangeCityTo(const tcity& city);
  // The chart of the selected eclipse, opened by the main window.
  void OpenEclipseChart();

  std::vector<TRecEclipse> Eclipses;
  int Year = 0;
  int Selected = -1;
  tcity Place;
  QString MapFile;
  QString Legend;
  QString PrintFile;
  QString WindowTitle;
  // Why the last search stopped early; empty when it ran to its end.
  QString SearchError;

private:
  TEclipses(const TAstroEvent& chart, const QString& title, int year);
  bool Printing = false;
  QStringList Maps;
};
