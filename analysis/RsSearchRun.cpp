#include "analysis/RsSearchRun.h"

TRsSearchRun::TRsSearchRun(TChartThreadState state, const TEphem& natal, const TEphem& home,
                           const TRsScoreOptions& options, int returnZodiac, std::vector<TRsCandidate> list,
                           int threads, std::function<void()> onFinished)
    : candidates(std::move(list)),
      scores(new int[candidates.size() + 1]()),
      ready(new std::atomic<bool>[candidates.size() + 1]) {
  for (size_t i = 0; i <= candidates.size(); ++i) ready[i] = false;
  // The coordinator only waits for the workers of ScoreCandidates; everything it reads is
  // copied into it, so the window may change its own settings meanwhile.
  coordinator = std::thread([this, state = std::move(state), natal, home, options, returnZodiac, threads,
                             onFinished = std::move(onFinished)] {
    ScoreCandidates(
        state, natal, home, options, returnZodiac, candidates, threads, {},
        [this](int) {
          std::unique_lock lock(mutex);
          resumed.wait(lock, [this] { return !paused || stopped.load(); });
          return stopped.load();
        },
        [this](int index, int score) {
          scores[size_t(index)] = score;
          ready[size_t(index)].store(true, std::memory_order_release);
          ++scored;
        },
        [this](int index) { lastStarted = index; }, &messages);
    finished = true;
    if (onFinished) onFinished();
  });
}

TRsSearchRun::~TRsSearchRun() {
  Stop();
  Wait();
}

void TRsSearchRun::SetPaused(bool p) {
  {
    std::lock_guard lock(mutex);
    paused = p;
  }
  resumed.notify_all();
}

bool TRsSearchRun::Paused() const {
  std::lock_guard lock(mutex);
  return paused;
}

void TRsSearchRun::Stop() {
  {
    std::lock_guard lock(mutex);
    stopped = true;
  }
  resumed.notify_all();
}

void TRsSearchRun::Wait() {
  if (coordinator.joinable()) coordinator.join();
}

std::vector<std::pair<int, int>> TRsSearchRun::TakeReady() {
  std::vector<std::pair<int, int>> out;
  while (taken < Total() && ready[size_t(taken)].load(std::memory_order_acquire)) {
    out.emplace_back(taken, scores[size_t(taken)]);
    ++taken;
  }
  return out;
}
