#pragma once
// The fourth level of the Indian periods under one period of the third level, as the
// chart page's pop-up shows it.
#include <QString>

class TAstroEvent;

// Writes the rows of the fourth-level periods under the periods of lords `level1`,
// `level2` and `level3` (as the period lists number them) into
// "__tempFile__infosDasa4.txt" of the language folder, and returns the script that
// shows that file as the page's pop-up at (a, b). Empty when the chart has no periods.
QString BuildDasaLevel4Script(TAstroEvent& chart, int level1, int level2, int level3, int a, int b);
