#pragma once
// Answers the modal dialog a command is about to show: `act` runs on it once it is
// the active modal widget (looked for every 10 ms, for up to `triesLeft` looks, so a
// busy machine has time to show it).
#include <QApplication>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

template <class D>
void WhenModal(std::function<void(D*)> act, int triesLeft = 2000) {
  QTimer::singleShot(10, [act, triesLeft] {
    auto* dlg = qobject_cast<D*>(QApplication::activeModalWidget());
    if (!dlg && triesLeft > 0) return WhenModal<D>(act, triesLeft - 1);
    ASSERT_NE(dlg, nullptr);
    act(dlg);
  });
}
