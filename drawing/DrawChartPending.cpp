// Element routines whose drawing lands with the rest of the wheel kinds.
#include "drawing/DrawChart.h"

void TDrawChart::DrawAspectElement(const TRecChart&, int, int) {}
void TDrawChart::DrawListGlyphRing(int, int, int, int, bool, int) {}
void TDrawChart::DrawSecondChartRing(int, int, int, int, bool, int) {}
void TDrawChart::DrawDialPointers(int, int, TColor, int, float) {}
void TDrawChart::DrawDialQualityLines(int, int, int) {}
void TDrawChart::DrawDialOctileMarks(int, int, int, int, int, int) {}
void TDrawChart::DrawDialAspectMarks(int, int, int, int, int) {}
void TDrawChart::DrawDialScale(int, int, int, int, int, int, int, TColor) {}
void TDrawChart::DrawDialBodies(int, int, int) {}
void TDrawChart::DrawDialBodyTicks(int, int, int, int) {}
void TDrawChart::DrawDialMidpoints(int, int, int, int) {}
void TDrawChart::DrawDialSigns(int, int, int) {}
void TDrawChart::DrawSupCircles(int, int, int, int, int) {}
void TDrawChart::LayoutTickRing(int, int, int, int, int, int, int, TColor, double) {}
void TDrawChart::DrawFixedStarGlyph(int, const TWRect&, bool, double, int) {}
void TDrawChart::DrawUranianGlyph(int, const TWRect&, int) {}
void TDrawChart::DrawNodeGlyph(int, const TWRect&) {}
void TDrawChart::DrawBlackPointGlyph(int, const TWRect&) {}
void TDrawChart::DrawHeliocentricOrbits(int, int, int, TColor) {}
void TDrawChart::DrawOuterRing(const TRecChart&, int, int) {}
void TDrawChart::DrawSecondChartElement(const TRecChart&) {}
