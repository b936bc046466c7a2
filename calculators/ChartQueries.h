#pragma once
// Chart queries of the calculators unit: the reset of a chart to a natal or horary
// chart, combustion, the void-of-course Moon, the horary strictures, the point set
// of the Ashtakavarga, the aspect between two points and the cyclic index.
#include <array>
#include <cstdint>

#include "chart/AstroEvent.h"
#include "chart/ChartRoutines.h"  // IsCombust
#include "chart/CombinedCharts.h"  // AssignEphems, SetKindAndOrbSet

void ResetChart(TAstroEvent &event, bool horary);
bool IsMoonVoidOfCourse(TAstroEvent &event);
bool HoraryStrictures(TAstroEvent &event);
void AshtakavargaPointSet(TPointSet &set);
void GetAspectBetween(TAstroEvent &event, int a, int b, int &code, float &distance);
// The sum of the ten distances between Jupiter, Saturn, Uranus, Neptune and Pluto
// on 1 January of each year from 1900 + 100 c to 2000 + 100 c.
void CyclicIndexSeries(TAstroEvent &event, std::array<int16_t, 101> &values, int centuryOffset);
