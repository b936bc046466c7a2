#pragma once
// The pictures of the chart-file windows (start panel, list of open windows, chart lists),
// drawn into one language folder (given with its final "/").
#include <QString>

bool DrawChartFilePictures(const QString& folder);
