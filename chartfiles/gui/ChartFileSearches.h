#pragma once
// The searches over chart files as menu commands: the coming birthdays, the statistics
// window, and one open chart compared with the chart files of chosen folders.

// "Anniversaires": the chart files to search chosen, then the coming birthdays' page in
// a box; false when the choice was cancelled.
bool ShowComingBirthdays();
// "Statistiques": the statistics window.
void ShowChartStatistics();
// "Comparer un thème à plusieurs autres": an open chart chosen, then the folders of chart
// files, then the scores; false when a choice was cancelled.
bool CompareChartWithMany();
