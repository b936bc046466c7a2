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

namespace {
QString FontSizeStyleOf(int points) { return QStringLiteral("font-size: %1px;").arg(PointsToPixels(points)); }
}  // namespace

QString TextFontSizeStyle() { return FontSizeStyleOf(CompactTextMode() ? 9 : 10); }
QString FontSizeStyle7() { return FontSizeStyleOf(7); }
QString FontSizeStyle8() { return FontSizeStyleOf(8); }
QString FontSizeStyle9() { return FontSizeStyleOf(9); }
QString FontSizeStyle15() { return FontSizeStyleOf(15); }
QString FontSizeStyle20() { return FontSizeStyleOf(20); }
