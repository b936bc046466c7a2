#pragma once
// The progress bar of a run over many items, moved from the window thread as the items are
// counted. The bar moves and the window answers its events when a percent is done or
// 40 ms have passed: events run after every item would keep the window thread, and so the
// workers that wait on it, busy.
#include "foundation/JulianDate.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressBar>

class TPacedProgress {
public:
  TPacedProgress(QProgressBar* bar, qsizetype total) : bar_(bar), total_(total) { sinceEvents_.start(); }

  void Step(qsizetype done) {
    const int percent = total_ > 0 ? int(RoundHalfEven(100.0 * double(done) / double(total_))) : 100;
    if (percent != bar_->value() || sinceEvents_.elapsed() >= 40) {
      bar_->setValue(percent);
      QApplication::processEvents();
      sinceEvents_.restart();
    }
  }

private:
  QProgressBar* bar_;
  qsizetype total_;
  QElapsedTimer sinceEvents_;
};
