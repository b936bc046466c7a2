#pragma once
// CSS font sizes of the program's pages: a size in points turned into pixels at
// the screen's resolution, and the style of the body text.
#include <QString>

// Pixels per inch of the screen (96 until the windows set the real value).
int ScreenPixelsPerInch();
void SetScreenPixelsPerInch(int pixelsPerInch);
// trunc(size × pixels per inch / 72).
int PointsToPixels(double sizeInPoints);
// Body text of 9 points instead of 10 (the complete-ephemerides document sets it while it builds).
bool& CompactTextMode();
// "font-size: 13px;" for the body text at 96 pixels per inch (12 in compact mode).
QString TextFontSizeStyle();
// "font-size: %dpx;" for 7, 8, 9, 15 and 20 points at the screen's resolution.
QString FontSizeStyle7();
QString FontSizeStyle8();
QString FontSizeStyle9();
QString FontSizeStyle15();
QString FontSizeStyle20();
