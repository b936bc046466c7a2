#pragma once
// Time lords and annual rulers of the traditional techniques. The chart object
// answers them from its two charts: the second chart is the birth chart, the
// chart date of the main chart is the moment asked about. Planets are the points
// 0 to 6 (Sun .. Saturn); 10 and 11 are the nodes; 31 answers "no point".
//
// - profections: the Ascendant moves one sign a year; its ruler, the year lord
//   (the Chaldean successor of the birth Ascendant's ruler, once a year), the
//   profection dates of the year after Juctin de Florence;
// - the divisor: the term ruler of the Ascendant directed at one degree a year;
// - the decennials: twelve periods of 129 planetary months in zodiacal order
//   from the sect light, each divided into seven;
// - the Firdaria: the Persian periods of 75 years, by day and by night;
// - the year length of the Indian cycles.

#include "chart/AstroEvent.h"
#include "chart/YearLengths.h"

#include <array>
#include <cstdint>
#include <vector>

// One period of a chronocrator list.
struct TRecChrono {
  double StartDay = 0;  // Julian day on which the period begins
  int32_t Lord = 0;     // point of the main lord
  int32_t SubLord = 0;  // point of the lord of the sub-period
};

// ---- Years ----
// The year of the Indian cycles at a Julian day: the setting `DureeAnneeCycleIndien`,
// or the tropical year when it is 365.25 (the "Julian" default) or no usable length.
double CycleYearLength(double jd);
// The year of the birth (the second chart's date) on the civil calendar of the birthplace.
int NatalYear(TAstroEvent& ev);
// The age at the chart's moment in completed years: one more at each birthday, which turns
// at the birth's civil date and time at the birthplace (the chart's moment read on that
// clock). Negative before the birth.
int ChartAge(TAstroEvent& ev);
// The civil moment at the birthplace at which the age `age` begins (the birth itself for 0).
double BirthdayOfAge(TAstroEvent& ev, int age);
// Completed years between two civil moments (julian days on one clock); a birthday of
// 29 February turns on 1 March in the other years.
int CompletedYears(double civilBirth, double civilNow);

// ---- Profections and year lords ----
// The successor of planet p in the descending Chaldean order (Saturn, Jupiter,
// Mars, Sun, Venus, Mercury, Moon, Saturn ...); 31 for any other point.
int NextChaldeanPlanet(int p);
// The ruler of the Ascendant's sign profected by the age (the active ruler of
// the first degree of that sign).
int ProfectionRuler(TAstroEvent& ev);
// The year lord (31 when the birth Ascendant is ruled by none of the seven
// planets), the ruler of the chart's planetary hour and the profected house 1..12.
void YearLords(TAstroEvent& ev, int& yearLord, int& hourRuler, int& profectionHouse);
// The birth Ascendant directed at one degree of right ascension a year up to the
// chart date (or up to the Julian day x, UT), and its term ruler.
int ChartDivisor(TAstroEvent& ev, double& ascendant, int& divisor);
void DivisorAt(TAstroEvent& ev, double& ascendant, int& divisor, double x);
// The annual profection after Juctin de Florence for the birthday x of the year
// asked: the day the profected Ascendant leaves its sign, and in dates[p] the day
// it reaches the degree of each planet p (0..6) that aspects that sign by sign
// (0 for the others).
double AnnualProfection(TAstroEvent& ev, std::array<double, 7>& dates, double x);

// ---- Decennials ----
// The first planet (0..6) to rise at the birth place after the birth; 31 when no
// planet rises (a search that fails is left out, never counted as a rising).
int FirstRisingPlanet(TAstroEvent& ev);
// Planetary months of the decennials, in days (30-day months, or astronomical
// months of 30.43685 days with the setting `UseAstronomicalMonths`).
double DecennialMonthDays(int planet);
// Length of one decennial main period: 129 months of 30 days (3870 days), whichever
// month the sub-periods count.
double DecennialPeriodDays();
// Entries 0..83: twelve main periods of seven sub-periods each.
void BuildDecennials(TAstroEvent& ev, std::vector<TRecChrono>& list);
// The decennial lords in force at the Julian day x (the first period before the
// birth, the last one after the last start).
void ChronocratorsAt(TAstroEvent& ev, int& lord, int& subLord, double x);

// ---- Firdaria ----
// Days from the birth at which entry i (0..58) of the day or night table begins.
double FirdariaOffset(int i, bool night);
// Major lord and sub-lord of entry i (0..58).
void FirdariaPair(int i, bool night, int& major, int& sub);
// Length of the repeating Firdaria cycle: 75 years.
double FirdariaCycleDays();
// The Firdaria lords in force at Julian day c for a birth at Julian day b.
void FirdariaLordsAt(bool night, int& major, int& sub, double b, double c);
// 80 periods from the birth at Julian day x (the first cycle and most of the second).
void BuildFirdaria(bool night, std::vector<TRecChrono>& list, double x);

// ---- The names the information pages call ----
// Each is one of the operations above under the name the pages use.
inline void ComputeChronocrators(TAstroEvent& ev, std::vector<TRecChrono>& list) { BuildDecennials(ev, list); }
inline void ComputeFirdaria(bool night, std::vector<TRecChrono>& list, double birth) {
  BuildFirdaria(night, list, birth);
}
inline void DivisorAtDate(TAstroEvent& ev, double& position, int& divisor, double jd) {
  DivisorAt(ev, position, divisor, jd);
}
inline int DivisorAtChartDate(TAstroEvent& ev, double& position, int& divisor) {
  return ChartDivisor(ev, position, divisor);
}
inline void ChronocratorAtDate(TAstroEvent& ev, int& lord, int& subLord, double jd) {
  ChronocratorsAt(ev, lord, subLord, jd);
}
inline void FirdariaAtDate(bool night, int& lord, int& subLord, double birth, double jd) {
  FirdariaLordsAt(night, lord, subLord, birth, jd);
}
inline double AnnualProfectionDates(TAstroEvent& ev, std::array<double, 7>& dates, double d0) {
  return AnnualProfection(ev, dates, d0);
}
inline int ProfectedSignRuler(TAstroEvent& ev) { return ProfectionRuler(ev); }
