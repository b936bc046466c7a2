#pragma once
// The grids of the aspect tables: the aspects of one chart, the aspects between two
// charts, the midpoints and the distances of one chart, as the entries found for each
// pair of points and as the HTML table the page shows. No widget: the window that
// shows and prints a grid is TTabAspects (ephemerides/gui/TabAspects.h), and a printed
// HTML document of a chart takes its grid from TabAspectsGridHtml.
#include <QString>

#include <cstdint>
#include <vector>

class TAstroEvent;

// The four tables.
enum TTabAspectsMode : int { TabModeAspects = 0, TabModeInterAspects = 1, TabModeMidPoints = 2, TabModeDistances = 3 };

inline constexpr int TabNoAspect = 51;

struct TTabAspectEntry {
  uint8_t Point1 = 0;
  uint8_t Point2 = 0;
  int32_t AspectType = TabNoAspect;  // 0..50, or 51 for a midpoint or distance cell
  int32_t Percent = 0;               // whole part of the aspect's strength
  uint8_t BetweenCharts = 0;         // 1: Point1 of the first chart, Point2 of the second
};

struct TTabAspectsGrid {
  int Mode = TabModeAspects;
  bool ShowCusps = false;
  // The entries found; the list grows with what the searches find.
  std::vector<TTabAspectEntry> Found;
  // The points of the rows and columns, in display order (cusps II..XII last).
  std::vector<int> Points;
  int RowCount = 0, ColumnCount = 0;
  QString ChartName1, ChartName2;
  // The chart line written inside the triangular grids, and the two chart lines under
  // the square grid of two charts.
  QString GridTitle, ChartLine1, ChartLine2;
};

// Fills Points, RowCount, ColumnCount and Found for the grid's mode from the chart (and,
// for the inter-aspects, its second chart). The global orb set is bound to `chart`.
void ComputeTabAspects(TAstroEvent& chart, TTabAspectsGrid& grid);

// The entries of the cell of points a and b (either order), each aspect base type once,
// in the order they were found.
std::vector<TTabAspectEntry> TabAspectsCellEntries(const TTabAspectsGrid& grid, int a, int b);

// |lon a - lon b|, reduced to 360 minus it above 180 when `shorter`.
double TabDistance(double lonA, double lonB, bool shorter);

// The hover text of an aspect entry (modes 0 and 1), before any script escaping.
QString TabAspectsHintText(TAstroEvent& chart, const TTabAspectsGrid& grid, const TTabAspectEntry& entry);

// The grid as the page shows it (the table put in place of "<!--table-->").
QString TabAspectsTableHtml(TAstroEvent& chart, const TTabAspectsGrid& grid);

// The HTML table of one of the four grids of a chart (inter-aspects: the chart and its
// second chart), with the options of the moment: what a printed document of the chart
// embeds.
QString TabAspectsGridHtml(TAstroEvent& chart, int mode);
