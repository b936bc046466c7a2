#pragma once
// Pictures blended into a drawing: a picture laid translucently into a circle of the
// context's target (the small white discs behind house numbers and sign marks).
#include "drawing/DrawGraph.h"

#include <QImage>

// The picture stretched over the circle of `radius` around (x, y + 4) (world units),
// clipped to the circle and blended with the constant opacity alpha / 255.
void DrawPngInCircle(const QImage& picture, Tgraph& context, double x, double y, int radius, uint8_t alpha);
