#pragma once
// The hot-spot maps of a chart page's images: one JSON object per image,
// {"position" : [ {id, link, hint, left, top, width, height}, ... ]}, with the
// rectangles in pixels of the image; for the wheel also the div elements the page
// lays over it and their style sheet.
#include "mainwindow/ChartWin.h"

#include <QRect>
#include <QString>

class TAstroEvent;
class TListPlanesPos;

// An element id fit for the page: lower case, letters, digits, "-" and "_" only.
QString MapElementId(const QString& id);
// One entry of a map, in the program's layout (CR LF after each line, an empty line after).
QString MapEntry(const QString& id, int panel, const QString& link, const QString& hint, const QRect& rect);
// A map from its entries: the header, the entries with the last comma removed, "]}".
QString MapJson(const QString& entries);

struct TWheelMaps {
  QString styles;  // "<style>" and one z-index rule per spot (without the closing tag)
  QString divs;    // one div per spot
  QString json;    // the map
  int count = 0;   // spots written
};
// The wheel's maps from the hot spots of its drawing; with `transit` a hint already
// in the map is not written twice and no style-sheet header is written.
TWheelMaps BuildWheelMaps(const TListPlanesPos& spots, int panel, bool transit);

// The map of a ruler strip (kind 0 declination, 1 latitude, 2 degree in the sign).
QString StripMapJson(TAstroEvent& chart, const TStripSpots& spots, int kind, int panel, bool unused);

struct TGraphMaps {
  QString strengths;
  QString dominants;
};
// The maps of the strengths and dominants graphs, laid out as the graphs are drawn at
// `scaleFactor` times the drawing's default scale.
TGraphMaps BuildGraphMaps(TAstroEvent& chart, int panel, double scaleFactor, bool current);
