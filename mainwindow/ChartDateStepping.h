#pragma once
// Reading the numbers a chart page sends with its date commands ("juldate}2451545.5",
// "panelrs}2024"). Pages are written in every locale, so numbers are read and written
// with "." only; a text that is not a number is refused, never taken as julian day 0.
#include <QString>
#include <optional>

// A real number of a page command, read in the C locale; empty when the text (trimmed)
// is empty, not a number ("12,5", "abc") or not finite.
std::optional<double> ReadPageNumber(const QString& text);
// A whole number of a page command; empty as above, and for fractions.
std::optional<int> ReadPageWholeNumber(const QString& text);
// The years a chart can be computed for (the range of the date entry and the ephemeris).
inline constexpr int kFirstChartYear = -5401, kLastChartYear = 5399;
// A year of a page command: a whole number in that range; empty otherwise (a chart's
// year field is 16 bits, so a larger number would come back as another year).
std::optional<int> ReadPageYear(const QString& text);
// A number as a page script reads it: "." as decimal separator whatever the locale.
QString PageNumberText(double value);
// The text that follows `keyword` and its one separator character in `command`, at most
// `length` characters, trimmed; empty when the keyword is absent.
QString TextAfterKeyword(const QString& command, const QString& keyword, int length);
// Tells the user that a page command carried no number where one was due.
void ShowNotANumber(const QString& text);
// The chart kinds whose moment the transit animation moves (the transit charts, the
// horary and daily charts, and the directed and progressed charts it dates); the page of
// a chart of another kind offers no animation.
bool IsAnimatedChartKind(int kind);

#include <functional>
// Run by each tick of the transit animation between reading the chart's moment and moving
// it: the window tests make a tick slow with it (the user's Stop then comes in while the
// tick is under way). Empty: nothing.
void SetTransitTickHook(std::function<void()> hook);
