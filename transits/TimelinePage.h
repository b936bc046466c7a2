#pragma once
// What the short-term timeline page draws and shows, computed from the events of a period:
// the day rulers above and below the timeline and its grid cell, the layout of the bars
// (place, tool tip, label and style of each), the list of events (right frame) and the
// texts of one event (left frame). The window controller writes these into files of the
// language folder and hands their names to the page.
#include "transits/TimelineLayout.h"
#include "transits/TransitList.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <vector>

class TAstroEvent;
class QFontMetricsF;

// The three pictures of a period: the grid cell of one day, the ruler above and the ruler
// below (day numbers, longer ticks on Sundays and at the first of a month, month names).
struct TTimelineRulerImages {
  QImage grid, top, bottom;
  double dayWidthPx = 0;  // the width of one day in the pictures
};
// `dayWidthPx`: screen pixels per day; `scale`: the screen's size for the sizes designed for
// an 800-pixel reference (1 on such a screen). Days from the local 0h of `periodStartJD` to
// that of `periodEndJD`, both included.
TTimelineRulerImages DrawTimelineRulers(double periodStartJD, double periodEndJD, double dayWidthPx, double scale);
// Whether the rulers write the day number of the day at `jd` (its local 0h): every day when
// the numbers fit side by side at `dayWidthPx`, else every second day, else every fifth, so
// that two numbers never run into each other.
bool TimelineDayNumberShown(double jd, double dayWidthPx, const QFontMetricsF& metrics);
// The month name shortened from its end until it fits in `maxWidth` by `metrics`.
QString FitMonthName(const QString& name, double maxWidth, const QFontMetricsF& metrics);
// The font of the rulers' texts at `scale`.
QFont TimelineRulerFont(double scale);

// The local time of a moment of the search: the natal place's clock.
double TimelineLocalTime(TAstroEvent& chart, double jd);
// The tool tip of an event's bar (plain text; empty for kinds the timeline does not name).
QString TimelineEventHint(TAstroEvent& chart, const TTransinfos& e);
// The small label drawn beside a bar (the program's own HTML).
QString TimelineEventLabel(const TTransinfos& e);
// The layout file: {"position": [ one object per event, in list order ]}. `bars` holds one
// bar per event by index.
QByteArray TimelineLayoutJson(TAstroEvent& chart, const TTransitList& events, const std::vector<TTimelineBar>& bars);

// The bars of the events whose exact time lies in the period, on the first line, before
// separation; an event outside gets an empty bar at the left edge.
std::vector<TTimelineBar> TimelineBars(const TTransitList& events, double periodStartJD, double periodEndJD,
                                       const TTimelineFrame& frame);

// The values the list counter takes in turn: 1, 2, 3, 4, 5, 0, 1 ...; each list file gets a
// new name, so the browser never shows a list it cached.
int NextTimelineListCounter(int current);

// The right frame: every event whose exact time lies in [viewStartJD, viewEndJD], one row
// each with the links "open-i<n>" and "open-chart<n>". `lastDayJD` is the last day shown.
QString TimelineEventListHtml(TAstroEvent& chart, const TTransitList& events, double viewStartJD, double viewEndJD,
                              double lastDayJD);
// The left frame: the heading of the period, then the texts of event `index`.
QString TimelineEventDetailHtml(TAstroEvent& chart, const TTransitList& events, int index, double viewStartJD,
                                double lastDayJD);
// The themes of life (rules of the significator hierarchy whose first planet is `point`)
// and the natal houses whose significators include it, appended each once, ", " after each.
void AddSignificatorTexts(TAstroEvent& chart, int point, QString& significations, QString& houses);
