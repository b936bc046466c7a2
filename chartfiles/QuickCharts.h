#pragma once
// The quick-chart file of Win*Star (".qck"): one chart per line in fixed columns (name,
// date on the 12-hour clock, zone abbreviation and offset, longitude, latitude, place and
// country abbreviation). Charts are appended to such a file one at a time; the import turns
// every line into a chart file (TChartImport::ImportQuickChartFile).
#include "foundation/ChartRecords.h"

#include <QString>
#include <optional>

// The line of a chart (100 columns).
QString QuickChartLine(TEphem& chart);
// Appends the chart's line to the file, creating it when absent; false when it cannot be
// written.
bool AppendQuickChart(TEphem& chart, const QString& fileName);

// The zone abbreviations of quick charts (hours west of Greenwich): the first row whose hours
// equal `hours` (both rounded to hundredths), or the hours of an abbreviation.
std::optional<QString> QuickZoneAbbreviation(double hours);
std::optional<double> QuickZoneHours(const QString& abbreviation);

// What a line gives, before its place is settled; false with the column of the first field
// that cannot be read or lies out of range.
struct TQuickChartLine {
  QString name, city, countryAbbreviation, zoneAbbreviation;
  int day = 1, month = 1, year = 2000, hour = 0, minutes = 0, seconds = 0;
  double zoneHours = 0;  // west positive
  double latitude = 0, longitude = 0;
  bool hasPlace = false;
};
bool ParseQuickChartLine(const QString& line, TQuickChartLine& out, int& badColumn);
