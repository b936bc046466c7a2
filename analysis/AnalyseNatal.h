#pragma once
// Where the natal chart expresses itself best: the natal chart moved to each city of a list
// (same moment, the houses and angles of the place) and rated by the rules of the
// solar-return search, the relocated chart standing where the return stands and the chart
// at the birthplace where the natal chart stands. The candidate lines, the search on every
// core and the best 400 are those of the return search.
#include "analysis/AnalyseRs.h"

class TAnalyseNatal : public TAnalyseRs {
public:
  // `chart`: its chart record is the natal chart moved. `mode` 1 sidereal, 2 both, 3 tropical.
  TAnalyseNatal(TAstroEvent& chart, const QString& listFile, bool importantOnly, int mode);
};

// The natal chart moved to `city`: the same moment, the place's houses, the place's clock.
TEphem NatalChartAtCity(const TEphem& natal, const tcity& city);
