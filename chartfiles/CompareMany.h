#pragma once
// One chart compared with many chart files: each file read and computed as a natal chart,
// the base chart put beside it as the second chart, the pair scored; then the negative
// scores shifted so that the lowest is 1, and the results sorted. The results page of the
// window lists them in a table sortable by score, name or date.
#include "foundation/ChartRecords.h"
#include "foundation/MessageBoxes.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TAstroEvent;

struct TComparisonResult {
  double JulDay = 0;  // the chart's birth, as stored in the chart
  QString Name;       // whole
  int Score = 0;
};

// The score of the pair held in the chart object (the file's chart as the chart, the
// base chart as the second record): the compatibility score of the file's chart against
// the base (ComparisonScore).
int ChartPairScore(TAstroEvent& pair);

// Scores every readable file against the base chart, in list order, on `threads` workers
// (0: every core); unreadable files are passed over. `progress` (when given) is told the
// number of files done after each and answers false to stop after it. What the reading
// and the computations would have shown in boxes goes to `messages` (when given), with
// the files it is about, for the window to show once.
std::vector<TComparisonResult> CompareChartWithFiles(const TEphem& base, const QStringList& files,
                                                     const std::function<bool(int)>& progress = {}, int threads = 0,
                                                     TWorkerMessages* messages = nullptr);

// When the lowest score is negative, raises every score by (1 - lowest).
void ShiftNegativeScores(std::vector<TComparisonResult>& results);
// Sort columns: 1 name (ascending), 2 date (latest first), 3 score (highest first).
void SortComparisonResults(std::vector<TComparisonResult>& results, int column);

// Writes the results page "__TempFile___compt_<n>.htm" of the language folder (n grows
// with each page) and returns its path. `caption` heads it; the table's header links
// "col1", "col2", "col3" ask for a sort.
QString WriteComparisonPage(const QString& caption, const TEphem& base, const std::vector<TComparisonResult>& results);
