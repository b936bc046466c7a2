#pragma once
// The chart-properties page (the window "Propriétés du thème actif"): a two-column table of
// one chart's data (name, sex, dates, place, zone offset, sidereal time, zodiac, house
// system, ayanamsa, creation date) followed by the chart's comment. Built without a
// display; the dialog of chartfiles/gui shows it.
#include "foundation/ChartRecords.h"

#include <QString>
#include <QStringList>

// The lines of the page.
QStringList BuildPropertiesLines(TEphem& chart);
// Writes the page to "__TempFile__Infoshtmls_<process>.htm" of the language folder (replacing the
// previous one) and returns its path; empty when it cannot be written.
QString WritePropertiesPage(TEphem& chart);
// The creation-date cell: a value far beyond today is a day count from year 1; 0 gives the
// text of "Dinf_11".
QString CreationDateText(double creationDays);
