// The bars of the short-term timeline: where an event's bar lies, that no two bars meet
// after separation, and the mirrored repeats of one aspect between moving bodies.
#include "transits/TimelineLayout.h"

#include <gtest/gtest.h>

namespace {

constexpr double kStart = 2460676.5;  // 1 January 2025, 0h

TTransinfos Event(int kind, double exact, double start = 0, double end = 0, int b1 = 0, int b2 = 31, int aspect = 51) {
  TTransinfos e;
  e.EventKind = uint8_t(kind);
  e.ExactJD = exact;
  e.StartJD = start;
  e.EndJD = end;
  e.Body1 = b1;
  e.Body2 = b2;
  e.AspectType = aspect;
  return e;
}

TTimelineFrame ThirtyDays() {
  TTimelineFrame f;
  f.viewStartJD = kStart;
  f.periodEndJD = kStart + 30;
  f.dayWidthPx = 20;
  f.timelineWidth = 31 * 20;
  return f;
}

bool AnyMeet(const std::vector<TTimelineBar>& bars) {
  for (size_t i = 0; i < bars.size(); ++i)
    for (size_t j = i + 1; j < bars.size(); ++j)
      if (BarsIntersect(bars[i], bars[j])) return true;
  return false;
}

}  // namespace

TEST(TimelineBars, PlacesEachKindOnTheFirstLine) {
  struct Case {
    const char* what;
    TTransinfos event;
    TTimelineBar bar;
  };
  const Case cases[] = {
      {"station at noon of day 3: a mark at day 3", Event(3, kStart + 3.4), {60, 5, 72, 15}},
      {"aspect in orb from day 2 to day 6", Event(11, kStart + 4, kStart + 2, kStart + 6, 5, 0, 3), {40, 5, 120, 15}},
      {"aspect in orb before the period: cut at the left edge", Event(11, kStart + 1, kStart - 3, kStart + 2.5, 6, 2, 1),
       {0, 5, 50, 15}},
      {"aspect past the period's end: cut at the end", Event(11, kStart + 29, kStart + 28, kStart + 40, 6, 2, 1),
       {560, 5, 600, 15}},
      {"a Moon aspect of two hours: 12 pixels at least", Event(11, kStart + 9.5, kStart + 9.46, kStart + 9.54, 1, 4, 0),
       {189, 5, 201, 15}},
  };
  for (const Case& c : cases) EXPECT_EQ(EventBar(c.event, ThirtyDays()), c.bar) << c.what;
  // The local date decides the day: 23h UT is the next day east of Greenwich.
  TTransinfos late = Event(16, kStart + 4 + 23.0 / 24);
  late.ZoneOffset = -2.0 / 24;
  EXPECT_EQ(EventBar(late, ThirtyDays()).left, 5 * 20);
  // A moment falls in the column of its local date, after local noon as before it (worked
  // by hand: Paris in summer is UT+2, New York in summer UT-4).
  struct Moment {
    const char* what;
    double ut, zoneOffset;
    int column;
  };
  const Moment moments[] = {
      {"13:00 in Paris on day 3", kStart + 3 + 11.0 / 24, -2.0 / 24, 3},
      {"23:59 in Paris on day 3", kStart + 3 + (21.0 + 59.0 / 60) / 24, -2.0 / 24, 3},
      {"00:30 in Paris on day 4, 22:30 UT the day before", kStart + 3 + 22.5 / 24, -2.0 / 24, 4},
      {"23:30 in New York on day 7, 03:30 UT on day 8", kStart + 8 + 3.5 / 24, 4.0 / 24, 7},
      {"12:01 in New York on day 10", kStart + 10 + (16.0 + 1.0 / 60) / 24, 4.0 / 24, 10},
  };
  for (const Moment& m : moments)
    for (int kind : {3, 4, 16}) {
      TTransinfos e = Event(kind, m.ut);
      e.ZoneOffset = m.zoneOffset;
      EXPECT_EQ(EventBar(e, ThirtyDays()).left, m.column * 20) << m.what << ", kind " << kind;
    }
}

TEST(TimelineBars, SeparatedBarsNeverMeet) {
  const TTimelineFrame f = ThirtyDays();
  // Two overlapping aspects end at different heights; two stations a week apart stay below.
  std::vector<TTimelineBar> bars = {EventBar(Event(11, kStart + 4, kStart + 2, kStart + 6, 5, 0, 3), f),
                                    EventBar(Event(11, kStart + 5, kStart + 3, kStart + 8, 6, 1, 1), f),
                                    EventBar(Event(3, kStart + 10), f), EventBar(Event(4, kStart + 17), f)};
  int maxBottom = 0;
  SeparateBarsForLayout(bars, maxBottom);
  EXPECT_FALSE(AnyMeet(bars));
  EXPECT_NE(bars[0].top, bars[1].top);
  EXPECT_EQ(bars[2].top, bars[3].top);
  EXPECT_EQ(bars[2].bottom, maxBottom);  // the first line is the lowest
  for (const TTimelineBar& b : bars) EXPECT_GE(b.top, 0);

  // A crowded month: every bar overlapping many others, past any fixed table of bars.
  std::vector<TTimelineBar> crowd;
  for (int k = 0; k < 300; ++k) {
    const double s = kStart + (k * 7 % 29);
    crowd.push_back(EventBar(Event(11, s + 1, s, s + 1 + k % 5, k % 10, (k + 3) % 12, k % 5), f));
  }
  SeparateBarsForLayout(crowd, maxBottom);
  EXPECT_FALSE(AnyMeet(crowd));
}

TEST(TimelineBars, MirroredAspectsBetweenMovingBodiesGoOnce) {
  std::vector<TTransinfos> events = {
      Event(11, kStart + 3, kStart + 1, kStart + 5, 4, 5, 2),       // Mars square Jupiter
      Event(11, kStart + 3.05, kStart + 1.02, kStart + 5.01, 5, 4, 2),  // Jupiter square Mars
      Event(11, kStart + 3.05, kStart + 1.02, kStart + 5.01, 5, 4, 1),  // another aspect: kept
      Event(11, kStart + 3.2, kStart + 1, kStart + 5, 5, 4, 2),      // too far in time: kept
  };
  RemoveMirroredTimelineEvents(events);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].AspectType, 2);
  EXPECT_EQ(events[1].AspectType, 1);
  EXPECT_DOUBLE_EQ(events[2].ExactJD, kStart + 3.2);
  EXPECT_EQ(TimelineClassName(4), QStringLiteral("et_mouvement"));
  EXPECT_EQ(TimelineClassName(18), QStringLiteral("et_asp"));
}
