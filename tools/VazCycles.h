#pragma once
// The dates of the cyclic charts of a natal chart: the returns of its date every 15 years and
// every 15 months, at the birth's time of day.

#include <vector>

inline constexpr int VazYearCycleCount = 21;    // 15, 30 … 315 years after the reference
inline constexpr int VazMonthCycleCount = 501;  // 15, 30 … 7515 months after the reference

// VazYearCycleCount dates of the 15-year cycle, then VazMonthCycleCount of the 15-month cycle,
// as julian days. The 15-month dates keep the reference day, cut to the length of a shorter
// month (31 January gives 30 April, then 31 July); the 15-year dates keep the day as it is.
std::vector<double> VazCycleDates(double referenceJulDay);
