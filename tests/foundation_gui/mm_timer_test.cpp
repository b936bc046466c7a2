#include "foundation/MMTimer.h"

#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>
#include <map>

namespace {

// Counts the events of each timer and runs the event loop until every timer
// named in `wanted` has fired that many times (or a generous limit passed).
struct Counter {
  std::map<TMMTimer*, int> counts;
  std::map<TMMTimer*, int> wanted;
  QEventLoop loop;
  void Attach(TMMTimer& t) {
    t.OnTimer = [this](TMMTimer* sender) {
      ++counts[sender];
      for (auto& [timer, n] : wanted)
        if (counts[timer] < n) return;
      loop.quit();
    };
  }
  bool RunUntil(std::map<TMMTimer*, int> w) {
    wanted = std::move(w);
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(20000);
    loop.exec();
    for (auto& [timer, n] : wanted)
      if (counts[timer] < n) return false;
    return true;
  }
};

TEST(MMTimer, StartsOnceAndRestartsOnlyOnRealChanges) {
  const int before = TMMTimer::RunningCount();
  TMMTimer t;
  EXPECT_EQ(t.Interval(), 10);
  EXPECT_EQ(t.TimerMode(), TIME_PERIODIC);
  EXPECT_FALSE(t.Enabled());
  EXPECT_EQ(t.TimerId(), 0);

  t.SetEnabled(true);
  const int id = t.TimerId();
  EXPECT_NE(id, 0);
  t.SetEnabled(true);
  EXPECT_EQ(t.TimerId(), id);
  EXPECT_EQ(TMMTimer::RunningCount(), before + 1);

  t.SetInterval(-5);
  EXPECT_EQ(t.Interval(), 10);
  EXPECT_EQ(t.TimerId(), id);
  t.SetInterval(10);
  EXPECT_EQ(t.TimerId(), id);
  t.SetInterval(1200);
  EXPECT_NE(t.TimerId(), id);  // a new system timer
  EXPECT_EQ(TMMTimer::RunningCount(), before + 1);

  t.SetEnabled(false);
  EXPECT_EQ(t.TimerId(), 0);
  EXPECT_EQ(TMMTimer::RunningCount(), before);
  t.SetInterval(50);  // stopped: stays stopped
  EXPECT_EQ(t.TimerId(), 0);
  {
    TMMTimer running;
    running.SetEnabled(true);
    EXPECT_EQ(TMMTimer::RunningCount(), before + 1);
  }
  EXPECT_EQ(TMMTimer::RunningCount(), before);  // destroyed while running: stopped first
}

TEST(MMTimer, AOneShotTimerKeepsFiringUntilDisabled) {
  TMMTimer t;
  Counter c;
  c.Attach(t);
  t.SetTimerMode(TIME_ONESHOT);
  t.SetInterval(15);
  t.SetEnabled(true);
  ASSERT_TRUE(c.RunUntil({{&t, 3}}));
  EXPECT_EQ(t.TimerMode(), TIME_ONESHOT);
  t.SetEnabled(false);
}

TEST(MMTimer, StoppingOneTimerKeepsTheOthersReachable) {
  TMMTimer a, b, c, silent;
  Counter counter;
  for (TMMTimer* t : {&a, &b, &c}) {
    counter.Attach(*t);
    t->SetInterval(15);
    t->SetEnabled(true);
  }
  silent.SetEnabled(true);  // no handler: its events do nothing
  ASSERT_TRUE(counter.RunUntil({{&a, 1}, {&b, 1}, {&c, 1}}));
  a.SetEnabled(false);
  const int stoppedAt = counter.counts[&a];
  ASSERT_TRUE(counter.RunUntil({{&b, counter.counts[&b] + 3}, {&c, counter.counts[&c] + 3}}));
  EXPECT_EQ(counter.counts[&a], stoppedAt);
  EXPECT_EQ(counter.counts.count(&silent), 0u);
}

TEST(MMTimer, AHandlerThatWaitsLetsOtherTimersRun) {
  // Each event is followed by event processing, so a slow handler that pumps
  // events lets the other timers in.
  TMMTimer slow, fast;
  Counter counter;
  counter.Attach(fast);
  int slowRuns = 0;
  slow.OnTimer = [&](TMMTimer*) {
    if (++slowRuns > 1) return;
    counter.RunUntil({{&fast, 2}});
  };
  fast.SetInterval(15);
  slow.SetInterval(15);
  slow.SetEnabled(true);
  fast.SetEnabled(true);
  QEventLoop outer;
  while (slowRuns == 0) outer.processEvents(QEventLoop::WaitForMoreEvents);
  EXPECT_GE(counter.counts[&fast], 2);
}

}  // namespace
