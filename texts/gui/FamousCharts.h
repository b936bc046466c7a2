#pragma once
// The famous charts: the chart files shipped with the program in their examples folder,
// listed by the general page of the famous people, whose links open them.
#include <QString>

// The folder of the chart files shipped with the program.
QString ExamplesChartsFolder();
// The page of famous charts that lists the examples folder's chart files (its path, empty
// when it could not be written).
QString WriteFamousChartsPage();
