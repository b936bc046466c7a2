#pragma once
// The geometry of the short-term transit timeline: one bar per event over the days it is in
// orb (a short mark for an event of one instant), bars pushed apart until none overlaps, and
// the removal of the mirrored repeats a search between moving bodies finds.
#include "transits/TransitList.h"

#include <QString>
#include <vector>

// A bar in screen pixels; the edges belong to it.
struct TTimelineBar {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const TTimelineBar&) const = default;
};

// Two bars share a point (touching edges included).
bool BarsIntersect(const TTimelineBar& a, const TTimelineBar& b);

// What places the bars: the first day shown, the period's end, the width of a day, the width
// of the timeline, and the sizes already scaled to the screen.
struct TTimelineFrame {
  double viewStartJD = 0;
  double periodEndJD = 0;
  double dayWidthPx = 8;
  int timelineWidth = 0;
  int markWidth = 12;  // an event of one instant
  int barTop = 5;
  int barBottom = 15;
};

// Kinds drawn as a mark at their day: stations, sign ingresses, eclipses, lunar phases.
bool IsInstantTimelineKind(int kind);
// The bar of an event on the first line: a span cut at the timeline's left edge and at the
// period's end, never narrower than 12 pixels.
TTimelineBar EventBar(const TTransinfos& e, const TTimelineFrame& frame);
// Moves earlier bars up, 3 pixels at a time, off each later bar they meet; then, when a bar
// went above the top, moves all down so the highest starts at 0 and runs again. `maxBottom`
// becomes the largest bottom when that is larger.
void SeparateBars(std::vector<TTimelineBar>& bars, int& maxBottom);
// Separates until no two bars meet (three rounds at least, as the layout always did).
void SeparateBarsForLayout(std::vector<TTimelineBar>& bars, int& maxBottom);
// The page's style class of an event kind.
QString TimelineClassName(int kind);
// Removes the second of two entries that are one aspect seen from both moving bodies: the
// bodies crossed, aspect and kind equal, exact time and both orb edges within 0.075 day.
void RemoveMirroredTimelineEvents(std::vector<TTransinfos>& events);
