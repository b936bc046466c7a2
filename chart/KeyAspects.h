#pragma once
// The key-aspect block of a chart: for each point, its strongest close aspect to
// the angles, cusp X, the Part of Fortune and the lights (and, in a return with
// precession correction, to the tri-rashi lord).

#include "chart/AstroEvent.h"

// Fills the chart's PointValuations. The aspect list is recomputed with the
// reduced point set and left marked for a full recomputation.
void CollectKeyAspects(TAstroEvent& ev);

// One key point's pass over an aspect list (the first `count` records): the
// entries of the points joined to `key` by a qualifying aspect are filled. `active`
// is the point set in force.
void CollectKeyAspectsOf(TAstroEvent& ev, const std::vector<TAsp>& list, int count, int key, TPointSet active);
