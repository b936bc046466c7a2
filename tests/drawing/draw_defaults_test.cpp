// The multi-chart layouts of a chart window: the saved defaults made valid, their file's
// bytes, and the wheels a phase-chart set takes from a layout.
#include "chart/AstroEvent.h"
#include "chart/PhaseChartOrder.h"
#include "drawing/DrawDefaults.h"

#include <QByteArray>
#include <gtest/gtest.h>

namespace {

TEST(DrawDefaults, LayoutsAreRenumberedAndKeepTheirBytes) {
  struct Case {
    std::array<int, 5> in, out;
  };
  const Case cases[] = {
      {{0, 0, 0, 0, 0}, {91, 107, 92, 93, 94}},
      {{91, 0, 92, 93, 94}, {91, 107, 92, 93, 94}},
      {{91, 91, 91, 91, 91}, {107, 92, 93, 94, 91}},
      {{94, 93, 92, 107, 91}, {94, 93, 92, 107, 91}},
      // From the first invalid entry on, each takes the first free code while one is left.
      {{107, 5, 92, 92, 93}, {107, 91, 94, 92, 93}},
  };
  for (const Case& c : cases) {
    std::array<TDrawDefaultEntry, 5> layout{};
    for (int e = 0; e < 5; ++e) layout[size_t(e)] = {e % 2, c.in[size_t(e)], 1000 + e};
    RenumberDrawDefaults(layout);
    for (int e = 0; e < 5; ++e) {
      EXPECT_EQ(layout[size_t(e)].Kind, c.out[size_t(e)]) << e;
      EXPECT_EQ(layout[size_t(e)].WithNatal, e % 2);
      EXPECT_EQ(layout[size_t(e)].Extra, 1000 + e);  // carried unchanged
    }
  }
  // The file layout: 60 bytes a layout, 12 an entry, little-endian.
  TDrawDefaults d{};
  d[2][3] = {1, 93, -7};
  const QByteArray bytes = DrawDefaultsToBytes(d);
  ASSERT_EQ(bytes.size(), DrawDefaultsFileSize);
  EXPECT_EQ(quint8(bytes[60 * 2 + 12 * 3]), 1);
  EXPECT_EQ(quint8(bytes[60 * 2 + 12 * 3 + 4]), 93);
  EXPECT_EQ(quint8(bytes[60 * 2 + 12 * 3 + 8]), 0xF9);
  EXPECT_EQ(DrawDefaultsFromBytes(bytes), d);
}

// A phase-chart set (the charts 91 to 94 and the natal chart) puts on wheel k the chart its
// layout's entry k names; a layout that does not name each of them once keeps the usual order.
TEST(DrawDefaults, PhaseChartsTakeTheWheelsTheLayoutNames) {
  struct Case {
    std::array<int, 5> codes, wheels;
  };
  const Case cases[] = {
      {{91, 107, 92, 93, 94}, {91, 107, 92, 93, 94}},
      {{107, 94, 93, 92, 91}, {107, 94, 93, 92, 91}},
      {{93, 91, 107, 94, 92}, {93, 91, 107, 94, 92}},
      {{156, 107, 92, 93, 94}, {91, 107, 92, 93, 94}},  // a return is no phase chart
      {{91, 91, 92, 93, 94}, {91, 107, 92, 93, 94}},    // one chart named twice
      {{0, 0, 0, 0, 0}, {91, 107, 92, 93, 94}},         // no layout saved
  };
  for (const Case& c : cases) {
    TAstroEvent event;
    NewEphem(event.Wheel3);
    NewEphem(event.Wheel4);
    NewEphem(event.Wheel5);
    const int shuffled[5] = {94, 92, 107, 91, 93};
    for (int w = 1; w <= 5; ++w) {
      event.WheelEphem(w)->Kind = uint8_t(shuffled[w - 1]);
      event.WheelEphem(w)->Names[D_nom] = QString::number(shuffled[w - 1]);
    }
    std::array<TDrawDefaultEntry, 5> layout{};
    for (size_t e = 0; e < 5; ++e) layout[e].Kind = c.codes[e];
    ArrangePhaseCharts(event, PhaseChartOrder(layout).value_or(kPhaseChartOrder));
    for (int w = 1; w <= 5; ++w) {
      EXPECT_EQ(int(event.WheelEphem(w)->Kind), c.wheels[size_t(w - 1)]) << "wheel " << w << ", layout " << c.codes[0];
      // Whole records move, not only their kinds.
      EXPECT_EQ(event.WheelEphem(w)->Names[D_nom], QString::number(c.wheels[size_t(w - 1)]));
    }
  }
}

}  // namespace
