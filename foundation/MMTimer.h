#pragma once
// A component that calls its handler at a fixed interval on the window thread
// and lets pending events run after each call. The main window's start-up and
// transit timers, the astro-geography window and the HTML print object use it.
//
// The mode is kept and published but every timer repeats until it is disabled,
// one-shot ones included: the windows that use it switch it off themselves.

#include <QObject>
#include <functional>

enum TTIMERMode { TIME_ONESHOT = 0, TIME_PERIODIC = 1 };

class TMMTimer : public QObject {
  Q_OBJECT
public:
  explicit TMMTimer(QObject* owner = nullptr);
  ~TMMTimer() override;

  bool Enabled() const { return m_enabled; }
  void SetEnabled(bool value);
  int Interval() const { return m_interval; }
  // Negative values and the current value change nothing.
  void SetInterval(int value);
  TTIMERMode TimerMode() const { return m_mode; }
  void SetTimerMode(TTIMERMode value);

  // Called with the timer as sender; nothing happens at an event when empty.
  std::function<void(TMMTimer* sender)> OnTimer;

  // The id of the running system timer, 0 when stopped (a restart gives a new one).
  int TimerId() const { return m_id; }
  // How many timers of the program run now.
  static int RunningCount();

protected:
  void timerEvent(QTimerEvent* event) override;

private:
  void Start();
  void Stop();
  void Restart();

  int m_id = 0;
  int m_interval = 10;
  bool m_enabled = false;
  TTIMERMode m_mode = TIME_PERIODIC;
};
