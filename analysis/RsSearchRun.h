#pragma once
// A best-place search running in the background: the located candidates scored on worker
// threads while the window thread goes on. The window thread takes the finished scores in
// list order (`TakeReady`), so that the cities it adds to the results come in the same
// order as a serial run's, whatever the number of workers. A pause holds every worker
// once its current city is scored; a stop ends the search after the cities begun, whose
// scores are kept. Destroying the run stops it and waits for its workers.
#include "analysis/AnalyseRs.h"

#include <QString>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

class TRsSearchRun {
public:
  // `onFinished`, when given, is called on the search's own thread once its workers have
  // ended, so that the window takes the last scores at once rather than at its next tick.
  TRsSearchRun(TChartThreadState state, const TEphem& natal, const TEphem& home, const TRsScoreOptions& options,
               int returnZodiac, std::vector<TRsCandidate> candidates, int threads,
               std::function<void()> onFinished = {});
  ~TRsSearchRun();
  TRsSearchRun(const TRsSearchRun&) = delete;
  TRsSearchRun& operator=(const TRsSearchRun&) = delete;

  void SetPaused(bool paused);
  bool Paused() const;
  // Asks the workers to end after their current city; returns at once.
  void Stop();
  bool Stopped() const { return stopped.load(); }
  // Waits until every worker has ended.
  void Wait();
  // True once the workers have ended (list done or stopped).
  bool Finished() const { return finished.load(); }
  int Total() const { return int(candidates.size()); }
  // Cities scored so far (taken or not).
  int Scored() const { return scored.load(); }
  // Cities handed out by TakeReady so far.
  int Taken() const { return taken; }
  // The candidate the workers took last (for the progress line); -1 before the first.
  int LastStarted() const { return lastStarted.load(); }
  const TRsCandidate& Candidate(int i) const { return candidates[size_t(i)]; }
  // The scores finished since the last call that continue the list without a gap: pairs
  // of candidate index and score, in list order. Window thread only.
  std::vector<std::pair<int, int>> TakeReady();
  // What the scorings would have shown in boxes, with their cities; read once Finished.
  const TWorkerMessages& Messages() const { return messages; }

private:
  std::vector<TRsCandidate> candidates;
  TWorkerMessages messages;
  std::unique_ptr<int[]> scores;
  std::unique_ptr<std::atomic<bool>[]> ready;
  std::atomic<int> scored{0}, lastStarted{-1};
  std::atomic<bool> stopped{false}, finished{false};
  int taken = 0;
  mutable std::mutex mutex;
  std::condition_variable resumed;
  bool paused = false;
  std::thread coordinator;
};
