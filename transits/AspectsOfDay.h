#pragma once
// The aspects-of-the-day page of the information panel (information kind 69): the sky's
// events from the day before a chart's date to the day after.
#include <QString>

class TAstroEvent;
class TTransitList;

// Writes the page of the three days around `julianDay` (local time at the chart's place)
// into `fileName`; false when the transit engine cannot start or the file cannot be written.
bool BuildAspectsOfDayPage(TAstroEvent& chart, const QString& fileName, double julianDay);
// The page of the events of `events` (sorted by date), under the chart's identity.
QString AspectsOfDayHtml(TAstroEvent& chart, const TTransitList& events, const QString& dateText);
// The "msg aspects" link of the main window for an aspect between two moving bodies:
// the larger point + 1, the smaller + 1 and the aspect's base type, two digits each.
QString AspectMessageLink(int a, int b, int baseType, const QString& text);
// The transit division of the traditional page: the aspects of the transiting points from
// two days before the chart's local day to two days after it, grouped by day.
QString TransitAspectsAroundHtml(TAstroEvent& chart, double julianDay);
// Registers the page above as the information panel's kind 69 (the panel's chart, at its
// local date), and the transit division above as the traditional page's writer.
void InstallAspectsOfDayInfoPage();
