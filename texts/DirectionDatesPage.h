#pragma once
// The page of the dates of directions: four columns (Midheaven, Ascendant, Sun,
// Moon), each line a promissor coming to an aspect of the significator, under the
// chart's printed header.
#include "calculators/DirectionDates.h"

#include <QString>
#include <vector>

class TAstroEvent;

// Computes the dates into `dates` and writes "__TempFile__-DatesDP<n>.htm" of the
// language folder (n grows by one per page) into `fileName`; false when the file
// cannot be written.
bool DirectionDatesPage(TAstroEvent& event, std::vector<TDirectionDate>& dates, QString& fileName);
// The page's text for dates already computed.
QString DirectionDatesHtml(TAstroEvent& event, const std::vector<TDirectionDate>& dates);
