// Body-text size of the pages: points turned into pixels at the screen's resolution.
#include <gtest/gtest.h>

#include "foundation/FontSizeStyles.h"

namespace {

TEST(FontSizeStyles, BodyTextAtTheScreensResolution) {
  EXPECT_EQ(TextFontSizeStyle(), "font-size: 13px;");  // 10 pt at 96 pixels per inch
  CompactTextMode() = true;
  EXPECT_EQ(TextFontSizeStyle(), "font-size: 12px;");
  CompactTextMode() = false;
  SetScreenPixelsPerInch(144);
  EXPECT_EQ(PointsToPixels(10), 20);
  SetScreenPixelsPerInch(0);
  EXPECT_EQ(ScreenPixelsPerInch(), 144) << "a resolution of 0 is not taken";
  SetScreenPixelsPerInch(96);
}

}  // namespace
