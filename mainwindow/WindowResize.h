#pragma once
// How the chart pages follow the main window's size and monitor.

// The zoom of the chart pages on a monitor `monitorWidth` pixels wide: 100 becomes 120
// below 1100 pixels, 120 becomes 100 above; 1100 itself and any other zoom stay.
int ZoomForMonitorWidth(int zoom, int monitorWidth);
// The chart size in percent for a client area `clientHeight` high on a desktop
// `desktopHeight` high, `band` being the top band the page keeps for its buttons; a
// negative result becomes 90.
int ChartSizePercentFor(int clientHeight, int desktopHeight, int band, int zoom);
// The default splitter positions of the chart page on a monitor `monitorWidth` wide
// (designed for an 800-pixel screen): the left panel's, from the screen's width, and the right's.
int DefaultLeftSplitter(int screenWidth, int monitorWidth);
int DefaultRightSplitter(int monitorWidth);
