#pragma once
// The local space of a chart (information kind 68): the direction of each body on the
// horizon of the birthplace, drawn as lines from the place on a compass page of its
// own, and what living or travelling in each direction brings.
#include <QString>

class TAstroEvent;
class TConstructInfos;

// The direction of a computed point seen from the chart's place, in degrees from the
// north through the east (0..360).
double CompassAzimuth(const TAstroEvent& chart, int point);

// The two directions the compass page draws for a point whose stored azimuth (the
// chart's horizon wheel: east 0, north 90, west 180) is `azimuth`. Classical (the option
// "Classique", AstroGeoClassical): the compass bearing, 90 - azimuth, and its opposite,
// 270 - azimuth. Linear ("Calcul linéaire"): the stored azimuth itself and azimuth + 180.
// Each in 0..360.
struct TLocalSpaceDirections {
  double Toward = 0, Away = 0;
};
TLocalSpaceDirections LocalSpaceDirections(double azimuth, bool classical);

// Writes the compass page of the chart's active points 0..22 from the template
// "astrogeo.htm" to `path`, in the mode of the option AstroGeoClassical; false when the template cannot be read or the page written.
bool LocalSpaceMapPage(TAstroEvent& chart, const QString& path);

// Appends the local-space page to the builder's buffer (it is not cleared first), with
// the compass page shown in it, and saves it.
bool BuildLocalSpacePage(TConstructInfos& infos);
