// The extra points of a wheel, each family chosen point by point in the settings:
// fixed and special stars, Uranian bodies, the nodes of the planets and the black
// points; their glyphs, optional names and degrees, and hot spots.
#include "drawing/DrawChart.h"

#include "drawing/GlyphCodes.h"

#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/ShownAngles.h"

namespace {

// Fixed and special stars share the value Star and are told apart by ExtraGlyph::Special; the
// family then decides the settings array, name list, colour and label font in DrawExtraGlyph.
enum class ExtraFamily { Star, Uranian, Node, BlackPoint };

// The chart's name lists of extra points: special stars 0, Uranian bodies 1, planetary
// nodes 2, their focal points 3, the rising stars 4.
int NameCode(ExtraFamily family, bool special) {
  switch (family) {
    case ExtraFamily::Star: return special ? 4 : 0;
    case ExtraFamily::Uranian: return 1;
    case ExtraFamily::Node: return 2;
    case ExtraFamily::BlackPoint: return 3;
  }
  return 0;
}

// The lookup fills the name through its reference argument. The code must come from NameCode, and
// the record must be that of the chart the point is drawn from.
QString PointName(TAstroEvent& ev, const TEphem& record, int code, int index, bool abbreviated) {
  QString name;
  if (abbreviated)
    ev.ExtraPointAbbrev(record, code, name, index);
  else
    ev.ExtraPointName(record, code, name, index);
  return name;
}

// The degree within the sign and its minutes, written only while printing or with
// DegresDessines.
void DegreeParts(double longitude, QString& degrees, QString& minutes) {
  // Both strings are emptied before the early return, so a caller that gets no degrees simply
  // joins empty text into its label.
  degrees.clear();
  minutes.clear();
  if (!IsPrinting && !Vars.DegresDessines) return;
  // The split is asked for the precision that will be written, minutes when they are shown and
  // whole degrees otherwise.
  const TAngleParts a = SplitLongitude(longitude, Vars.DegresAddMinutes ? TShownTo::Minute : TShownTo::Degree);
  degrees = QString::number(a.Degrees) + QStringLiteral("\u00B0");
  // Minutes are padded to two digits after a space, so 5 is written as 05.
  if (Vars.DegresAddMinutes) minutes = QString::asprintf(" %.2d\u2019", a.Minutes);
}

}  // namespace

namespace {

// The drawing methods at the end fill this by position, so the order of the fields matters.
// ChartFlag 0 means the event's own chart, any other value the second one.
struct ExtraGlyph {
  ExtraFamily Family;
  int Index;
  bool Special;
  int ChartFlag;
  double Direction;  // radians; negative: no direction
};

// Settles by family whether the point is drawn at all, then draws the glyph, writes the label and
// registers the hot spot. The box gives the glyph's place, the label's lower edge and the
// clickable area.
void DrawExtraGlyph(TDrawChart& chart, const ExtraGlyph& x, const TWRect& rect) {
  Tgraph& g = *chart.Graph;
  TAstroEvent& ev = *chart.Event;
  // A PlaneScale of 20 gives 1. The dial lowers the setting by 3 while it draws its bodies, so 20
  // becomes 17 and s is 0.85.
  const double s = Vars.PlaneScale / 20.0;
  int list = 0, font = 36;
  bool drawn = false, names = false;
  switch (x.Family) {
    case ExtraFamily::Star:
      list = x.Special ? k_Special : K_Fixed;
      // Special stars skip the user's selection. For the others the range test comes first, so
      // that an index outside 0 to 35 never reaches the array.
      drawn = x.Special || (x.Index >= 0 && x.Index < 36 && Vars.UseFixedStars[size_t(x.Index)]);
      names = x.Special || Vars.DrawNameFixedStars;
      break;
    case ExtraFamily::Uranian:
      list = K_Uranians;
      drawn = x.Index >= 0 && x.Index < 8 && Vars.UseUranians[size_t(x.Index)];
      names = Vars.DrawNameUranians;
      break;
    case ExtraFamily::Node:
      list = K_Nodes;
      drawn = x.Index >= 0 && x.Index < 10 && Vars.UseNodesPlanes[size_t(x.Index)];
      names = Vars.DrawNameNodes;
      font = 16;
      break;
    case ExtraFamily::BlackPoint:
      list = K_Black;
      drawn = x.Index >= 0 && x.Index < 10 && Vars.UseBlackPoints[size_t(x.Index)];
      names = Vars.DrawNameBlackPoints;
      break;
  }
  // Leaving here, before the pen, font or alignment is touched, means a point switched off in the
  // settings leaves no glyph, label or hot spot.
  if (!drawn) return;
  // Nodes and black points are always the chart's own.
  const bool ownChart = x.ChartFlag == 0 || x.Family == ExtraFamily::Node || x.Family == ExtraFamily::BlackPoint;
  // The name and longitude lookups get the same choice of chart, so a point of the second chart is
  // not labelled with the first chart's position.
  const TEphem& record = ownChart ? ev.Chart : ev.Second;
  const double longitude = ev.GetListedLongitude(ownChart, x.Index, list);
  const int code = NameCode(x.Family, x.Special);
  // Needed even when names are switched off, because the hint and the element id are built from
  // it.
  const QString fullName = PointName(ev, record, code, x.Index, false);
  const double centreX = (rect.Left + rect.Right) / 2.0, centreY = (rect.Top + rect.Bottom) / 2.0;
  // 2. The glyph.
  const int16_t keptAlign = g.TextAlign;
  const int keptSize = g.GlyphSize;
  g.TextAlign = TA_CENTER;
  if (x.Family == ExtraFamily::Star) {
    // Stars have their own base size: at s = 0.85, -18 * s is -15.3 and rounds to -15. The other
    // families scale the size the caller had set.
    g.GlyphSize = RoundEven(-18 * s);
    const float y = float(rect.Top - (x.Direction >= 0 ? 2 : 6));
    // The background shape goes first, so that the foreground star lands on top of it.
    g.DrawGlyphChar(QChar(GlyphCode::StarBack), Vars.Starsbkg, float(centreX), y, false);
    g.DrawGlyphChar(QChar(GlyphCode::Star), Vars.StarsFrg, float(centreX), y, false);
  } else {
    g.GlyphSize = RoundEven(keptSize * s);
    double cy = centreY;
    // With neither degrees nor names to write below it, the glyph moves down 3 units into the free
    // space.
    if (!IsPrinting && !Vars.DegresDessines && !names) cy += 3;
    const float y = float(cy - 16 * s);
    if (x.Family == ExtraFamily::Uranian)
      g.DrawGlyphChar(QChar(char16_t(GlyphCode::UranianFirst + x.Index)), Vars.UranianColors[size_t(x.Index)], float(centreX), y, false);
    else if (x.Family == ExtraFamily::Node)
      g.DrawGlyphChar(QChar(GlyphCode::PlanetNode), Vars.NodesPlanesColor, float(centreX), y, false);
    else
      g.DrawGlyphChar(QChar(x.Index == 1 ? GlyphCode::BlackPointFirst : GlyphCode::BlackPointOther), Vars.PerigeeColor,
                      float(centreX), y, false);
  }
  g.GlyphSize = keptSize;
  // 3. The label.
  QString name;
  // The trailing space separates the name from the degrees that follow it in the label.
  if (names) name = (Vars.UseAbrevForNamePlanes ? PointName(ev, record, code, x.Index, true) : fullName) + QStringLiteral(" ");
  QString degrees, minutes;
  DegreeParts(longitude, degrees, minutes);
  // When positions are hidden the name goes too, which leaves the label empty and skips step 6.
  if (!ShowPositionDegrees()) name.clear(), degrees.clear(), minutes.clear();
  QString label = name + degrees + minutes;
  // 4. Stars with a direction: name, degrees and minutes along it towards the centre.
  if (x.Family == ExtraFamily::Star && x.Direction >= 0) {
    const double d[3] = {s + 9, s + 20, s + 29};
    QPointF at[3];
    // Adding pi reverses the direction, and the sine is subtracted because y grows downwards. With
    // direction 0 and s = 1 the name's point lies 10 units left of the centre.
    for (int i = 0; i < 3; ++i)
      at[i] = QPointF(centreX + d[i] * std::cos(x.Direction + M_PI), centreY - d[i] * std::sin(x.Direction + M_PI) - 2);
    g.FontNumber = 36;
    g.PenColor = 0;
    g.TextAlign = TA_CENTER;
    g.TextOutF(name, float(at[0].x()), float(at[0].y() - 2));
    g.TextOutF(degrees, float(at[1].x()), float(at[1].y()));
    g.TextOutF(minutes, float(at[2].x()), float(at[2].y() + 1));
    // The three parts are already written, so the label is emptied to keep step 6 from writing
    // them again under the glyph.
    label.clear();
  }
  // 5. The hot spot.
  const bool spot = x.Family == ExtraFamily::Star ? x.Special
                    : x.Family == ExtraFamily::Node ? ev.Chart.VariantType == 0
                                                     : true;
  // Among stars just the special ones get a spot, and nodes need VariantType 0. Printed output has
  // nothing to point at, so it gets none.
  if (spot && chart.HotSpots && !IsPrinting && !IsPrintImage) {
    QRect r;
    r.setCoords(g.ToDevice(rect.Left), g.ToDevice(rect.Top), g.ToDevice(rect.Right), g.ToDevice(rect.Bottom));
    const QString position = ShowPositionDegrees() ? ZodiacPositionStr(longitude) : QString();
    QString hint, id;
    const QString rule = QStringLiteral("\r\n<hr />\r\n");
    switch (x.Family) {
      case ExtraFamily::Star: {
        // An index outside the list falls back to the first entry, so the list must hold at least
        // one star.
        const TExtraPoint& star = x.Index >= 0 && x.Index < int(record.ExtraList8.size()) ? record.ExtraList8[size_t(x.Index)]
                                                                                          : record.ExtraList8[0];
        // The right ascension is passed along because the change of declination by precession
        // depends on it.
        const double declination = ev.PrecessDeclination(star.Declination, star.RightAscension);
        hint = GetResText(QStringLiteral("fstar")) + QStringLiteral(" <span class='hintTitle'>") + fullName +
               QStringLiteral("</span>") + rule + ZodiacPositionStr(longitude) + QStringLiteral("<br />") +
               DeclinationNsStr(declination);
        // The suffix keeps the ids apart when the same star is drawn for both charts.
        id = QStringLiteral("star_") + fullName + (x.ChartFlag ? QStringLiteral("2") : QString());
        break;
      }
      case ExtraFamily::Uranian:
        hint = GetResText(QStringLiteral("Hypotetic")) + QStringLiteral(" ") + fullName + rule + position;
        id = fullName + (x.ChartFlag ? QStringLiteral("1") : QString());
        break;
      case ExtraFamily::Node: hint = fullName + rule + position; break;
      case ExtraFamily::BlackPoint: hint = fullName + rule + ZodiacPositionStr(longitude); break;
    }
    chart.HintRect = r;
    // Special stars are registered under K_Fixed, so whoever reads the hot spots meets a single
    // kind for stars.
    chart.HotSpots->Add(x.Index, list == k_Special ? K_Fixed : list, hint, r.left(), r.top(), r.right(), r.bottom(), id);
  }
  // 6. The label under the glyph.
  if (!label.isEmpty()) {
    const int keptFont = g.FontNumber;
    g.FontNumber = font;
    g.PenColor = 0;
    g.TextAlign = TA_CENTER | TA_BOTTOM;
    const int lift = x.Family == ExtraFamily::Star ? 2 : x.Family == ExtraFamily::Uranian ? 0 : 1;
    g.TextOutF(label, float(centreX), float(rect.Bottom - lift));
    g.FontNumber = keptFont;
  }
  g.TextAlign = keptAlign;
}

}  // namespace

// The parameter x is the direction in radians. The dial passes -1.0, which puts the label under
// the glyph instead of along a ray.
void TDrawChart::DrawFixedStarGlyph(int index, const TWRect& rect, bool special, double x, int chartFlag) {
  DrawExtraGlyph(*this, {ExtraFamily::Star, index, special, chartFlag, x}, rect);
}

void TDrawChart::DrawUranianGlyph(int index, const TWRect& rect, int chartFlag) {
  DrawExtraGlyph(*this, {ExtraFamily::Uranian, index, false, chartFlag, -1.0}, rect);
}

// No chart flag is taken, since nodes are read from the event's own chart.
void TDrawChart::DrawNodeGlyph(int index, const TWRect& rect) {
  DrawExtraGlyph(*this, {ExtraFamily::Node, index, false, 0, -1.0}, rect);
}

void TDrawChart::DrawBlackPointGlyph(int index, const TWRect& rect) {
  DrawExtraGlyph(*this, {ExtraFamily::BlackPoint, index, false, 0, -1.0}, rect);
}
