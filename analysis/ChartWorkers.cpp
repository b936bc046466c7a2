#include "analysis/ChartWorkers.h"

#include <QElapsedTimer>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>

struct TChartWorkers::TShared {
  TChartThreadState state;
  THooks hooks;
  int workers = 1;
  std::mutex mutex;
  std::condition_variable offers;    // workers wait here for items
  std::condition_variable progress;  // the caller waits here for finished items
  int offered = 0, next = 0, ended = 0;
  bool stopped = false;
  // The caller waits for progress: only then do the workers wake it.
  bool callerWaits = false;
  std::atomic<int> done{0};
  std::unique_ptr<std::atomic<bool>[]> ready;
  QThreadPool pool;
};

int TChartWorkers::EveryCore() { return std::max(1, QThread::idealThreadCount()); }

TChartWorkers::TChartWorkers(const TChartThreadState& state, int n, int threads, THooks hooks)
    : items(std::max(0, n)), shared(std::make_unique<TShared>()) {
  TShared& s = *shared;
  s.state = state;
  s.hooks = std::move(hooks);
  s.ready.reset(new std::atomic<bool>[size_t(items) + 1]);
  for (int i = 0; i <= items; ++i) s.ready[size_t(i)] = false;
  if (threads <= 0) threads = EveryCore();
  s.workers = std::clamp(threads, 1, std::max(1, items));
  s.pool.setMaxThreadCount(s.workers);
  for (int w = 0; w < s.workers; ++w) {
    s.pool.start([this] {
      TShared& s = *shared;
      s.state.Install();
      auto chart = std::make_unique<TAstroEvent>();
      if (s.hooks.Setup) s.hooks.Setup(*chart);
      for (;;) {
        if (s.hooks.Cancel && s.hooks.Cancel(s.done.load())) {
          Stop();
          break;
        }
        int i = 0;
        {
          std::unique_lock lock(s.mutex);
          s.offers.wait(lock, [&] { return s.stopped || s.next >= items || s.next < s.offered; });
          if (s.stopped || s.next >= items) break;
          i = s.next++;
        }
        s.hooks.Work(*chart, i);
        s.ready[size_t(i)].store(true, std::memory_order_release);
        bool wake = false;
        {
          std::lock_guard lock(s.mutex);
          ++s.done;
          wake = s.callerWaits;
        }
        if (wake) s.progress.notify_one();
      }
      {
        std::lock_guard lock(s.mutex);
        ++s.ended;
      }
      s.progress.notify_all();
    });
  }
}

TChartWorkers::~TChartWorkers() {
  Stop();
  Wait();
  shared->pool.waitForDone();
}

void TChartWorkers::Offer(int count) {
  int more = 0;
  {
    std::lock_guard lock(shared->mutex);
    const int before = shared->offered;
    shared->offered = std::max(shared->offered, std::min(count, items));
    more = shared->offered - before;
  }
  // One new item wakes one worker; the others sleep on.
  if (more == 1)
    shared->offers.notify_one();
  else if (more > 1)
    shared->offers.notify_all();
}

void TChartWorkers::Stop() {
  {
    std::lock_guard lock(shared->mutex);
    shared->stopped = true;
  }
  shared->offers.notify_all();
}

bool TChartWorkers::Stopped() const {
  std::lock_guard lock(shared->mutex);
  return shared->stopped;
}

void TChartWorkers::Wait() {
  std::unique_lock lock(shared->mutex);
  shared->callerWaits = true;
  shared->progress.wait(lock, [this] { return shared->ended == shared->workers; });
  shared->callerWaits = false;
}

void TChartWorkers::WaitForProgress(int ms) {
  std::unique_lock lock(shared->mutex);
  const int before = shared->done.load();
  shared->callerWaits = true;
  shared->progress.wait_for(lock, std::chrono::milliseconds(ms),
                            [&] { return shared->done.load() != before || shared->ended == shared->workers; });
  shared->callerWaits = false;
}

bool TChartWorkers::IsDone(int i) const {
  return i >= 0 && i < items && shared->ready[size_t(i)].load(std::memory_order_acquire);
}

int TChartWorkers::Done() const { return shared->done.load(); }

bool TChartWorkers::Ended() const {
  std::lock_guard lock(shared->mutex);
  return shared->ended == shared->workers;
}

int RunChartWorkInOrder(const TChartThreadState& state, int n, int threads, const std::function<void(int)>& prepare,
                        const std::function<void(TAstroEvent&, int)>& work, const std::function<void(int)>& take,
                        const std::function<bool(int)>& keepGoing) {
  if (n <= 0) return 0;
  TChartWorkers workers(state, n, threads, {{}, {}, work});
  // Items are read ahead of the workers by a bounded stretch, so that a long list never
  // holds more than a few hundred prepared items at once. The stretch is long enough for
  // the other workers to go on while one of them, or this thread, waits for a processor
  // the machine gave to other work: the items are taken in list order, and one item not
  // yet done holds back the taking of all those after it.
  const int ahead = std::max(256, 32 * (threads > 0 ? threads : TChartWorkers::EveryCore()));
  int offered = 0, taken = 0;
  QElapsedTimer sinceAsked;
  sinceAsked.start();
  while (taken < n) {
    bool moved = false;
    if (offered < n && offered - taken < ahead) {
      if (prepare) prepare(offered);
      workers.Offer(++offered);
      moved = true;
    }
    while (taken < offered && workers.IsDone(taken)) {
      take(taken++);
      moved = true;
      if (keepGoing && !keepGoing(taken)) {
        workers.Stop();
        return taken;
      }
      sinceAsked.restart();
    }
    if (moved) continue;
    workers.WaitForProgress(20);
    // A long item still lets the window answer.
    if (keepGoing && sinceAsked.elapsed() >= 20) {
      sinceAsked.restart();
      if (!keepGoing(taken)) {
        workers.Stop();
        return taken;
      }
    }
  }
  return taken;
}
