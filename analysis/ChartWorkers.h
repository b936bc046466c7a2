#pragma once
// Work over many charts on every core. Each worker installs a copy of the calling thread's
// options record (`TChartThreadState`) and keeps a chart object of its own for the whole
// run; the items are taken in list order, so that the items begun always form the head of
// the list and a stopped run has done a prefix of it. What the workers must not touch (the
// atlas, the message boxes, the texts of the database) stays with the calling thread:
// `RunChartWorkInOrder` prepares each item there before a worker may take it, and hands
// the finished items back there in list order.
#include "analysis/AnalyseRs.h"

#include <functional>

class TChartWorkers {
public:
  // Hooks of a run; only Work is needed. Setup and Work run on the workers.
  struct THooks {
    // Once per worker, after the options are installed: prepares the worker's chart.
    std::function<void(TAstroEvent& chart)> Setup;
    // Asked on a worker before each item with the number of items done: true stops the run
    // (the items begun are finished). It may block, to hold the workers.
    std::function<bool(int done)> Cancel;
    // Item i on the worker's chart.
    std::function<void(TAstroEvent& chart, int i)> Work;
  };

  // `items` items, of which none may be taken before Offer; `threads` workers (at least
  // one; 0: one per core).
  TChartWorkers(const TChartThreadState& state, int items, int threads, THooks hooks);
  // Stops the run and waits for its workers.
  ~TChartWorkers();
  TChartWorkers(const TChartWorkers&) = delete;
  TChartWorkers& operator=(const TChartWorkers&) = delete;

  // The items below `count` may now be taken.
  void Offer(int count);
  // No item is begun after this; those begun are finished.
  void Stop();
  bool Stopped() const;
  // Waits until every worker has ended (every item done, or stopped).
  void Wait();
  // Waits at most `ms` milliseconds for an item to be finished or the workers to end.
  void WaitForProgress(int ms);
  bool IsDone(int i) const;
  int Done() const;
  // True once every worker has ended.
  bool Ended() const;
  int Items() const { return items; }

  // The number of workers a run uses when asked for 0.
  static int EveryCore();

private:
  struct TShared;
  int items;
  std::unique_ptr<TShared> shared;
};

// Runs items 0..n-1 on `threads` workers (0: every core): `prepare(i)` on the calling
// thread, in list order, before item i may be taken; `work(chart, i)` on a worker;
// `take(i)` on the calling thread, in list order, once item i is done. `keepGoing(taken)`
// is asked on the calling thread after each item taken and while it waits (it may run the
// window's events and show the progress); false stops the run after the items taken so
// far, as a run on one thread stops after its current item (the items the workers had
// begun are finished and dropped). Answers the number of items taken. The results are
// those of a run on one thread, in the same order, whatever the number of workers.
int RunChartWorkInOrder(const TChartThreadState& state, int n, int threads, const std::function<void(int)>& prepare,
                        const std::function<void(TAstroEvent&, int)>& work, const std::function<void(int)>& take,
                        const std::function<bool(int)>& keepGoing = {});
