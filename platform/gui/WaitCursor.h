#pragma once
// The hourglass over the whole program while a long computation runs in the event thread,
// taken back when the scope ends, also when the computation raises.
#include <QApplication>

class TWaitCursor {
public:
  TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;
};
