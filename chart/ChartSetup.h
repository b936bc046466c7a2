#pragma once
// The options of a plain natal chart, for computations that run without a loaded
// configuration (command-line probes, benchmarks, tests): every point computed,
// apparent geocentric positions, the orb-table aspect mode with the major and the
// usual minor aspects, orbs as stored.
void SetUpStandardChartOptions();
// Loads the orb configuration "Vaskor.ocnf" and its first orb set.
bool LoadStandardOrbs();
