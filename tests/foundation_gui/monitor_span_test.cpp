/*
 * Checks the detection that leaves its results in two globals, the summed monitor widths and a
 * flag for a window too wide for the first monitor, given a width, a widget or a list of widths.
 */
#include "foundation/gui/MonitorSpan.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

#include "foundation/GlobalSettings.h"

namespace {

int FirstMonitorWidth() { return QGuiApplication::screens().front()->geometry().width(); }

TEST(MonitorSpan, SumsTheMonitorsAndFlagsAWindowWiderThanTheFirstOne) {
  const auto screens = QGuiApplication::screens();
  ASSERT_FALSE(screens.isEmpty());
  int sum = 0;
  for (const QScreen* s : screens) sum += s->geometry().width();
  const int first = FirstMonitorWidth();
  struct Case { int clientWidth; bool dual; };
  // The flag allows 30 pixels of excess: with a first monitor of 1920, a width of 1950 leaves it
  // false and 1951 sets it.
  const Case cases[] = {{first / 2, false}, {first + 30, false}, {first + 31, true}, {2 * first, true}};
  for (const Case& c : cases) {
    // Both globals start from wrong values, so a call that wrote nothing would fail.
    MonitorsTotalWidth = -1;
    DualMonitor = !c.dual;
    DetectMultiMonitorSpan(c.clientWidth);
    EXPECT_EQ(MonitorsTotalWidth, sum) << c.clientWidth;
    EXPECT_EQ(DualMonitor, c.dual) << c.clientWidth;
  }
}

TEST(MonitorSpan, TakesTheMainWindowsClientWidth) {
  QWidget window;
  window.resize(FirstMonitorWidth() + 100, 300);
  DualMonitor = false;
  DetectMultiMonitorSpan(&window);
  EXPECT_TRUE(DualMonitor);
  window.resize(FirstMonitorWidth() - 100, 300);
  DetectMultiMonitorSpan(&window);
  EXPECT_FALSE(DualMonitor);
}

// Two monitors side by side: only the first one's width decides the flag.
TEST(MonitorSpan, ComparesWithTheFirstMonitorOnly) {
  // 1400 exceeds 1280 + 30 but not 1920 + 30, so swapping the order flips the flag.
  DetectMultiMonitorSpan(std::vector<int>{1280, 1920}, 1400);
  EXPECT_EQ(MonitorsTotalWidth, 3200);
  EXPECT_TRUE(DualMonitor);
  DetectMultiMonitorSpan(std::vector<int>{1920, 1280}, 1400);
  EXPECT_FALSE(DualMonitor);
  DetectMultiMonitorSpan(std::vector<int>{}, 5000);
  EXPECT_EQ(MonitorsTotalWidth, 0);
  EXPECT_FALSE(DualMonitor);
}

}  // namespace
