#pragma once
// Four short pages of a chart, written straight to their files: the chart's three
// guardian angels (by the Sun's five-degree span, by the Sun's degree counted in
// cycles of 72, and by the third of an hour of birth), and the pages of the Sun's
// sign, the Moon's sign and the Moon's phase. Each returns false when its page could
// not be written; `path` then holds the file it was meant for.
#include <QString>

class TAstroEvent;

// Numbers the angels and local-space pages of this run; raised after each name given.
int& ShortPagesCounter();

// The angels of a chart (0..71): by the Sun's tropical longitude in spans of 5 degrees,
// by that longitude modulo 72, and by the hour of the chart's civil time in thirds.
struct TGuardianAngels {
  int BySpan = 0;
  int ByDegree = 0;
  int ByHour = 0;
};
TGuardianAngels GuardianAngelsOf(double sunLongitude, double civilJulDay);

// Puts the angels table on the row of angel `number` (0..71, row number + 1); an angel
// without a row leaves the table where it was and gives false.
bool LocateAngel(int number);
// Columns of the current row, in the interface's language (the effects untrimmed).
QString AngelName();
QString AngelMeaning();
QString AngelEffects();
QString AngelDates();
QString AngelHours();
// Replaces "<!--" + suffix + "-->" and the "signif_", "effets_", "dates_" and
// "heures_" placeholders of that suffix (any case) by the current row's texts.
void FillAngelPlaceholders(const QString& suffix, QString& text);

bool BuildAngelsPage(TAstroEvent& chart, QString& path);
bool BuildMoonPhasePage(TAstroEvent& chart, QString& path);
bool BuildSunSignPage(TAstroEvent& chart, QString& path);
bool BuildMoonSignPage(TAstroEvent& chart, QString& path);
