#pragma once
// The rows of the risings-and-settings pages: the day's events of the chart's planets or
// fixed stars in time order, each with the body's azimuth and true altitude at its moment.
#include "calculators/SkyEvents.h"

#include <QString>
#include <vector>

class TAstroEvent;

// The events sorted by moment (planets: the active points; stars: the chart's star table).
std::vector<TRiseSetRow> SortedRiseSetEvents(TAstroEvent& chart, bool stars);
// Azimuth (from the south, westward, as the ephemeris gives it) and true altitude of the
// event's body at its moment; false when the ephemeris cannot place it.
bool EventAzimuthAltitude(TAstroEvent& chart, const TRiseSetRow& row, const QByteArray& starName, bool stars,
                          double& azimuth, double& altitude);
// "DDD° MM’ SS”" of an angle as the pages write it.
QString RiseSetAngleText(double value);
// Whether a row is shown: every row without the limit, else the rows within one hour of `julianDay`.
bool RiseSetRowShown(const TRiseSetRow& row, double julianDay, bool limit);
// The table rows of the page (planets: glyph, name, event, time; stars: time, name as a
// link carrying the star's lookup name, event), then azimuth and altitude.
QString RiseSetTableRows(TAstroEvent& chart, const std::vector<TRiseSetRow>& rows, bool stars, bool limit);
