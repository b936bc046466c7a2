#pragma once
// The directed longitude of primary directions by Placidus semi-arcs: the degree
// of the ecliptic that, after the sky has turned by an arc, stands at the same
// proportion of its diurnal or nocturnal semi-arc as a point of the natal chart
// (the chart's second record) stood.
class TAstroEvent;

// The ecliptic longitude in degrees, or 0 when the natal chart's values are out of
// range (a latitude beyond the poles, a RAMC outside the circle). The arc is in radians.
double PrimaryDirectionLongitude(TAstroEvent &event, int point, double arc);
