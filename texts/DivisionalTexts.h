#pragma once
// The texts of the Indian reading of a chart: its divisional charts (the points
// redistributed by a division of each sign) and the planetary periods (dasas).
// They come from the source "dc" of the texts table (and "oldinterp1", "divers",
// "dashas" for a few notes), built in a string builder and saved as pages.

#include "platform/MessageQueue.h"

#include <QString>

class TAstroEvent;
class TStringsBuilder;

// The notes of D5, D9 and D10 for the natal portrait and the divisional page.
void DivisionalChartNotes(TAstroEvent& chart, TStringsBuilder& builder);
// The divisional-charts page; returns its path (empty when it cannot be written).
QString BuildDivisionalChartsInterpretation(TAstroEvent& chart, const QString& pictureFileName);
// The page of one point in the divisions; with `pageFlag` a whole page, shown in
// the chart's information panel. Returns the page's path.
QString PlanetDivisionsPage(TAstroEvent& chart, int point, bool withOldTexts, bool pageFlag, bool noHeading);
// The page of a planet as ruler of a period (dates as Julian days, -10000 none).
QString DivisionalTextPage(bool withIdentity, TAstroEvent& chart, int point, double periodStart, double periodEnd);
// The reading of the period in force at Julian day `jd`: the main period's ruler with
// its dates, then the sub-period's ruler with its own, under text 2053; the page's path,
// empty when the chart has no periods at that day or the page cannot be written.
QString CurrentPeriodPage(TAstroEvent& chart, double jd);
// The text of one planet in one division (point -1: the Ascendant's ruler in that
// division, "ruler mode").
void DivisionalPlanetText(bool& firstCall, TStringsBuilder& builder, int division, int pagePlanet, int point,
                          TAstroEvent& chart, bool periodFlag);
// The dates of the period lord's runs around the reference day.
void LordPeriodDatesText(TAstroEvent& chart, TStringsBuilder& builder, int lord);
QString SubstitutedPlanetText();
// Posts the page to the window as its information panel page.
void ShowPageInWindow(TWindowId window, const QString& pagePath);
