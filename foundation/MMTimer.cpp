#include "foundation/MMTimer.h"

#include <QCoreApplication>
#include <QTimerEvent>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Running timers in the order they started, so that an event is matched to its
// component by id alone, and an event still queued for a stopped timer finds none.
std::vector<std::pair<int, TMMTimer*>>& Running() {
  static std::vector<std::pair<int, TMMTimer*>> running;
  return running;
}

// The system never fires a timer faster than this, whatever the interval asked.
constexpr int kShortestInterval = 10;

}  // namespace

TMMTimer::TMMTimer(QObject* owner) : QObject(owner) {}

TMMTimer::~TMMTimer() {
  if (m_enabled) Stop();
}

void TMMTimer::SetEnabled(bool value) {
  if (value == m_enabled) return;
  m_enabled = value;
  if (value)
    Start();
  else
    Stop();
}

void TMMTimer::SetInterval(int value) {
  if (value == m_interval || value < 0) return;
  m_interval = value;
  Restart();
}

void TMMTimer::SetTimerMode(TTIMERMode value) {
  if (value == m_mode) return;
  m_mode = value;
  Restart();
}

void TMMTimer::Restart() {
  if (!m_enabled) return;
  // The new system timer is asked for before the old one goes, so it gets
  // another id: nothing meant for the old timer can be taken for the new one.
  const int old = m_id;
  Start();
  auto& running = Running();
  auto it = std::find_if(running.begin(), running.end(), [old](const auto& p) { return p.first == old; });
  if (it != running.end()) running.erase(it);
  if (old != 0) killTimer(old);
}

int TMMTimer::RunningCount() { return int(Running().size()); }

void TMMTimer::Start() {
  m_id = startTimer(std::max(m_interval, kShortestInterval), Qt::PreciseTimer);
  if (m_id != 0) Running().emplace_back(m_id, this);
}

void TMMTimer::Stop() {
  if (m_id == 0) return;
  auto& running = Running();
  auto it = std::find_if(running.begin(), running.end(), [this](const auto& p) { return p.first == m_id; });
  if (it != running.end()) running.erase(it);
  killTimer(m_id);
  m_id = 0;
}

void TMMTimer::timerEvent(QTimerEvent* event) {
  const auto& running = Running();
  auto it = std::find_if(running.begin(), running.end(),
                         [event](const auto& p) { return p.first == event->timerId(); });
  if (it == running.end()) return;
  TMMTimer* timer = it->second;
  if (!timer->m_enabled || timer->m_id != event->timerId()) return;
  if (!timer->OnTimer) return;
  timer->OnTimer(timer);
  // The handler may run again from here: each event lets the others run.
  QCoreApplication::processEvents();
}
