// The symbolic degree of the selected point in the information panel (kind 14).
#include "chart/AstroEvent.h"
#include "chart/ChartRulers.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/Folders.h"
#include "foundation/JulianDate.h"
#include "foundation/Variables.h"
#include "texts/ConstructInfos.h"
#include "texts/SymbolicDegrees.h"

#include <cmath>

bool TConstructInfos::BuildDegreePage(int mode, int offset) {
  if (!Chart || FileName.isEmpty()) return false;
  TAstroEvent& c = *Chart;
  const bool sidereal = Vars.Opts[0];
  int degree = 0;
  {
    // The degrees are those of the tropical zodiac, whatever the chart shows.
    TSiderealSwitch tropical(false);
    int point = c.Chart.SelectedPoint;
    // Without a chosen point the panel shows the Sun's degree.
    if (point < 0 || point >= PointCount || point == 31) point = 0;
    const double longitude = c.GetLongitude(point);
    if (!std::isfinite(longitude)) return false;
    degree = int(std::trunc(FloatMod(longitude + offset, 360.0))) % 360;
  }
  const QString written = WriteSymbolicDegreePage(degree, mode, sidereal);
  if (written.isEmpty()) return false;
  return CopyFileOverwrite(written, FileName);
}
