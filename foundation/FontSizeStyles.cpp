#include "foundation/FontSizeStyles.h"

#include <cmath>

namespace {
int g_pixelsPerInch = 96;
}  // namespace

int ScreenPixelsPerInch() { return g_pixelsPerInch; }

void SetScreenPixelsPerInch(int pixelsPerInch) {
  if (pixelsPerInch > 0) g_pixelsPerInch = pixelsPerInch;
}

int PointsToPixels(double sizeInPoints) { return int(std::trunc(sizeInPoints * g_pixelsPerInch / 72.0)); }

bool& CompactTextMode() {
  static bool compact = false;
  return compact;
}

QString TextFontSizeStyle() {
  return QStringLiteral("font-size: %1px;").arg(PointsToPixels(CompactTextMode() ? 9 : 10));
}
