#pragma once
// The city dialog answered as the user does: the town's first letters typed, the town
// picked in the list, OK; or Cancel.
#include "../shared/modal_answer.h"
#include "atlas/gui/CityPanel.h"
#include "atlas/gui/SelectCityDlg.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs `act` on the city dialog once it shows.
inline void WhenCityDialog(std::function<void(TSelectCity*)> act, int triesLeft = 1000) {
  AnswerModal<TSelectCity>(std::move(act), triesLeft);
}

// The user types the town's first letters, picks it in the list and presses OK.
inline void ChooseTown(const QString& town) {
  WhenCityDialog([town](TSelectCity* dlg) {
    TDBPanelCities* panel = dlg->TDBPanelCities1;
    panel->Edit2->clear();
    QTest::keyClicks(panel->Edit2, town.toLower());
    const auto items = panel->ListBox1->findItems(town + QStringLiteral(" ("), Qt::MatchStartsWith);
    EXPECT_FALSE(items.isEmpty()) << town.toStdString();
    if (!items.isEmpty()) panel->ListBox1->setCurrentItem(items.front());
    QTest::mouseClick(dlg->Button1, Qt::LeftButton);
  });
}

inline void CancelCityDialog() {
  WhenCityDialog([](TSelectCity* dlg) { QTest::mouseClick(dlg->Button2, Qt::LeftButton); });
}

}  // namespace
