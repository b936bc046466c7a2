#include "texts/AstroCartoLines.h"

#include "chart/AstroEvent.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/FormatText.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/Names.h"
#include "foundation/Variables.h"
#include "texts/HtmlFragments.h"

#include <cmath>
#include <vector>

namespace {

constexpr int kLastPoint = 22;
constexpr float kPi = 3.14159265358979f;
constexpr float kDeg = 180.0f / kPi;

struct TPair {
  float latitude, x;
};

QString PointColor(int p) { return PaletteColorToHtml(Vars.PlanesColors[size_t(p)]); }
int Used(int p) { return IsActivePoint(p) ? 1 : 0; }
QString Name(int p) { return AccentsToHtml(PlanetName(p)); }

// The place of a meridian on the map from its west longitude.
float MapX(float westLongitude) { return float(FloatMod(180.0 - double(westLongitude), 360.0)); }

// One list of culminations: `anti` for the lower meridian (right ascension + 180,
// declination negated).
QString MeridianList(const TAstroEvent& chart, float westL, bool anti) {
  const auto& pts = chart.Chart.Points;
  const float raMc = float(pts[17].RightAscension);
  QString entries;
  for (int p = 0; p <= kLastPoint; ++p) {
    float ra = float(pts[size_t(p)].RightAscension);
    float dec = float(pts[size_t(p)].Declination);
    if (anti) {
      ra = float(FloatMod(double(ra) + 180.0, 360.0));
      dec = -dec;
    }
    float d = raMc - ra;
    if (d < 0) d += 360.0f;
    if (d > 180) d -= 360.0f;
    float r = westL + d;
    if (r > 180) r -= 360.0f;
    const float x = MapX(r);
    entries += Format(anti ? QStringLiteral("\"%d@%.3f@%.3f@%s@%d@%s\",") : QStringLiteral("\"%d@%.4f@%.4f@%s@%d@%s\","),
                      p, double(x), double(dec), PointColor(p), Used(p), Name(p));
  }
  entries.chop(1);
  const QString head = anti ? Format(QStringLiteral("{count:%d, lon:%f, "), kLastPoint + 1, double(westL))
                            : Format(QStringLiteral("{count:%d, lon:%.4f, "), kLastPoint + 1, double(westL));
  return head + QStringLiteral(" datas : [") + entries + QStringLiteral("]}");
}

// An angle in radians brought into (−π, π].
float Centred(float r) {
  if (r < 0) r += 2 * kPi;
  if (r > kPi) r -= 2 * kPi;
  return r;
}

QString HorizonList(const std::vector<std::vector<TPair>>& lists) {
  QString out = QStringLiteral(" [");
  bool any = false;
  for (int p = 0; p <= kLastPoint; ++p) {
    if (p == 11 || p == 16 || p == 17) continue;
    QString coords = QStringLiteral("coords: [");
    for (const TPair& pair : lists[size_t(p)]) coords += Format(QStringLiteral("%.3f,%.3f,"), double(pair.latitude), double(pair.x));
    if (!lists[size_t(p)].empty()) coords.chop(1);
    coords += QLatin1Char(']');
    out += Format(QStringLiteral("{pla: %d, %s, color: \"%s\", used: %d, title: \"%s\"},"), p, coords, PointColor(p),
                  Used(p), Name(p));
    any = true;
  }
  if (any) out.chop(1);
  return out + QStringLiteral("]");
}

}  // namespace

TAstroCartoLines ComputeAstroCartoLines(const TAstroEvent& chart) {
  TAstroCartoLines lines;
  // The chart holds longitudes east positive; the lines are worked from the place's
  // longitude counted westwards, as the sidereal time runs: LST = GST − west longitude.
  float westL = float(-chart.Chart.Date.City().Longitude);
  if (westL < 0) westL += 360.0f;
  lines.MC = MeridianList(chart, westL, false);
  lines.IC = MeridianList(chart, westL, true);

  const auto& pts = chart.Chart.Points;
  const float gst = float(FloatMod(pts[17].RightAscension + double(westL), 360.0)) / kDeg;
  std::vector<std::vector<TPair>> rising(size_t(kLastPoint + 1)), setting(size_t(kLastPoint + 1));
  for (int p = 0; p <= kLastPoint; ++p) {
    if (p == 16 || p == 17) continue;
    const float dec = float(pts[size_t(p)].Declination) / kDeg;
    const float ra = float(pts[size_t(p)].RightAscension) / kDeg;
    for (int lat = kCartoFirstLatitude; lat <= kCartoLastLatitude; lat += kCartoLatitudeStep) {
      const float c = std::tan(float(lat) / kDeg) * std::tan(dec);
      // Beyond ±1 the point stays above or below the horizon all day at that latitude.
      if (c * c > 1.0f) continue;
      const float a = float(ArcSinOf(double(c)));
      // Rising: the local sidereal time is the right ascension less the semi-diurnal arc.
      float g = ra - a;
      if (g < 0) g += 2 * kPi;
      g -= kPi / 2;
      if (g < 0) g += 2 * kPi;
      const float riseR = Centred(gst - g);
      rising[size_t(p)].push_back({float(lat), MapX(riseR * kDeg)});
      const float s = ra + a + kPi / 2;
      const float setR = Centred(gst - s);
      setting[size_t(p)].push_back({float(lat), MapX(setR * kDeg)});
    }
  }
  // Each setting line is closed on its rising line, so that the page draws one curve.
  for (int p = 0; p <= kLastPoint; ++p) {
    if (p == 11 || p == 16 || p == 17 || rising[size_t(p)].empty()) continue;
    auto& set = setting[size_t(p)];
    set.insert(set.begin(), rising[size_t(p)].front());
    set.push_back(rising[size_t(p)].back());
  }
  lines.Rising = HorizonList(rising);
  lines.Setting = HorizonList(setting);
  return lines;
}
