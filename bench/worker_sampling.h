#pragma once
// Where the workers of a run spent the wall time: running, ready but waiting for a
// processor that the machine gave to other work, or asleep (blocked on the program itself:
// a lock, a condition, a file). The kernel's per-thread clocks (/proc/self/task/*/schedstat:
// time on a processor, time waiting in the run queue) are read by a thread of this sampler
// every 2 ms; the workers are the threads named "Thread (pooled)" that ran during the run.
// On a machine shared with other work a speed-up reads against the processors the run was
// given ("cores"); "asleep" is what the program itself made its workers wait.
#include <QDir>
#include <QFile>
#include <QString>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>

class TWorkerSampler {
public:
  struct TResult {
    double Wall = 0;      // seconds
    double Cores = 0;     // processor time of the whole process over the wall time
    int Workers = 0;      // threads that worked
    double Running = 0;   // share of the workers' lifetimes on a processor
    double Ready = 0;     // share waiting for a processor
    double Asleep = 0;    // share blocked
  };

  TWorkerSampler() : start_(Clock::now()), cpuStart_(ProcessCpu()) {
    Sample();
    thread_ = std::thread([this] {
      while (!stop_.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        Sample();
      }
    });
  }
  ~TWorkerSampler() {
    if (thread_.joinable()) Stop();
  }

  TResult Stop() {
    stop_ = true;
    thread_.join();
    Sample();
    TResult r;
    r.Wall = Seconds(Clock::now() - start_);
    r.Cores = r.Wall > 0 ? (ProcessCpu() - cpuStart_) / r.Wall : 0;
    double life = 0, run = 0, ready = 0;
    for (const auto& [tid, t] : threads_) {
      if (t.lastRun <= t.firstRun) continue;  // idle all along
      ++r.Workers;
      life += Seconds(t.lastSeen - t.firstSeen);
      run += (t.lastRun - t.firstRun) * 1e-9;
      ready += (t.lastWait - t.firstWait) * 1e-9;
    }
    if (life > 0) {
      r.Running = run / life;
      r.Ready = ready / life;
      r.Asleep = std::max(0.0, 1.0 - r.Running - r.Ready);
    }
    return r;
  }

  // The figures of a run as counters of the benchmark.
  static void Report(benchmark::State& state, const TResult& r) {
    state.counters["cores"] = r.Cores;
    state.counters["asleep"] = r.Asleep;
    state.counters["ready"] = r.Ready;
  }

private:
  using Clock = std::chrono::steady_clock;
  struct TThread {
    Clock::time_point firstSeen, lastSeen;
    double firstRun = 0, lastRun = 0, firstWait = 0, lastWait = 0;
  };

  static double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

  static double ProcessCpu() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
  }

  static QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  void Sample() {
    const Clock::time_point now = Clock::now();
    const QStringList tids = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& tid : tids) {
      const QString base = QStringLiteral("/proc/self/task/") + tid;
      if (Read(base + QStringLiteral("/comm")).trimmed() != "Thread (pooled)") continue;
      const QList<QByteArray> f = Read(base + QStringLiteral("/schedstat")).trimmed().split(' ');
      if (f.size() < 2) continue;
      const double run = f[0].toDouble(), wait = f[1].toDouble();
      auto [it, inserted] = threads_.try_emplace(tid.toInt());
      TThread& t = it->second;
      if (inserted) {
        t.firstSeen = now;
        t.firstRun = run;
        t.firstWait = wait;
      }
      t.lastSeen = now;
      t.lastRun = run;
      t.lastWait = wait;
    }
  }

  Clock::time_point start_;
  double cpuStart_;
  std::map<int, TThread> threads_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// The wall time of the one-worker run of each search, for the speed-up of the runs after
// it in the same program.
inline double& OneWorkerSeconds(const char* search) {
  static std::map<std::string, double> times;
  return times[search];
}

// Records the one-worker time (workers 1) or reports the speed-up over it, with the workers.
inline void ReportSpeedUp(benchmark::State& state, const char* search, int workers, double seconds) {
  state.counters["workers"] = workers;
  double& one = OneWorkerSeconds(search);
  if (workers == 1) one = seconds;
  if (one > 0 && seconds > 0) state.counters["speedup"] = one / seconds;
}
