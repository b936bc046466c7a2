#pragma once
// The commands of the small technique dialogs on the chart of the current chart tab: the
// options of returns, the planetary returns, the position search and the astrological
// calculator.
#include <vector>

// A return chart (solar, lunar, planetary and their variants) is the current chart tab.
bool ReturnChartShown();
// The return chart shown computed again with the stored zodiac and positions.
void RecomputeReturnChart();
// The options of returns; the return chart shown is computed again with them.
void ShowReturnOptions();
// The page's topocentric box: the return chart shown computed again with or without parallax.
void SetReturnParallax(bool on);
void Rvolutionsplantaires1Click();
void Recherche1Click();
void Calculatriceastrologique1Click();
// The dates listed for the astrologer to tick; a chart (kind 180) opens for each.
void OpenTickedDates(const std::vector<double>& dates);
