#pragma once
// Answers the modal dialog a command is about to show: `act` runs on it once it is
// the active modal widget (looked for every 10 ms, for up to `triesLeft` looks, so a
// busy machine has time to show it).
#include "../shared/modal_answer.h"

#include <QApplication>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

template <class D>
void WhenModal(std::function<void(D*)> act, int triesLeft = 2000) {
  AnswerModal<D>(std::move(act), triesLeft);
}
