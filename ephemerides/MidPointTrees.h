#pragma once
// The midpoint trees of a chart (window kind "MidPointsTree"): for every point, the
// pairs of points whose midpoint it occupies in a hard aspect within the midpoint orb
// (the setting OrbeConfigurations), six trees to a row. The page is a frame
// ("BaseMidPointsTree.htm") that loads the trees' own page; a new orb writes a new
// trees page into the frame.
#include "ephemerides/DocumentWindow.h"

#include <cstdint>
#include <vector>

// One point of the trees.
struct TMidTreePoint {
  int Point = 0;          // chart point, or Uranian point 0..7
  double Longitude = 0;   // in the chart's zodiac
  uint8_t List = 4;       // 4 chart point, 1 Uranian point, 5 point of the second chart
  bool Second = false;    // of the second chart
};

// A pair under a focal point: the two entries and the aspect code of the focal point to
// their midpoint (MidpointAspect).
struct TMidTreePair {
  int AspectCode = 0;
  int First = 0, Second = 0;
};

inline constexpr int MidTreeMaxPairs = 100;

// The points of the trees, in their order: the active points 0-29, the Uranian points
// switched on, then for a derived chart (not horary) those of the second chart.
std::vector<TMidTreePoint> MidTreePoints(TAstroEvent& chart);
// The pairs of the tree of entry `focal`, at most MidTreeMaxPairs (later ones dropped).
std::vector<TMidTreePair> MidTreePairs(const std::vector<TMidTreePoint>& points, int focal);
// The HTML table of one tree.
QString MidTreeHtml(const std::vector<TMidTreePoint>& points, int focal, const std::vector<TMidTreePair>& pairs);

class TMidPointTrees : public TDocumentWindow {
public:
  // The window on a copy of `chart`, its pages written; nullptr when the template is
  // missing (the user has been told).
  static std::unique_ptr<TMidPointTrees> Create(const TAstroEvent& chart, const QString& title);
  bool HandleCommand(const QString& url) override;
  // Writes the trees page (and, when creating or printing, the frame page).
  bool BuildPage();
  // The script that loads the current trees page into the frame.
  QString DocumentScript() const;

  QString TreesFile;
  bool Printing = false;
  int PointCount = 0;

private:
  TMidPointTrees(const TAstroEvent& chart, const QString& title);
};
