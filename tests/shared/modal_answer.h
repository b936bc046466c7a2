#pragma once
// Answers the modal dialog a command is about to show: `act` runs on it once it is the active
// modal widget, looked for every 10 ms up to `looks` times, so that a busy machine has time to
// show it. The looks belong to the test that asked: once it has ended, they stop. The suites
// run in one process, and a dialog a test never saw must not be answered in a later test's
// place (a file dialog given a folder of the test before, which is gone).
#include <QAbstractItemView>
#include <QApplication>
#include <QItemSelectionModel>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// What happens when every look found no dialog of the kind.
enum class TNoDialog { Fails, Passes };

template <class D>
void AnswerModal(std::function<void(D*)> act, int looks, TNoDialog none = TNoDialog::Fails, int firstDelayMs = 10,
                 const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info()) {
  QTimer::singleShot(firstDelayMs, [act, looks, none, test] {
    if (::testing::UnitTest::GetInstance()->current_test_info() != test) return;
    auto* dlg = qobject_cast<D*>(QApplication::activeModalWidget());
    if (dlg) return act(dlg);
    if (looks > 0) return AnswerModal<D>(act, looks - 1, none, 10, test);
    if (none == TNoDialog::Fails) ADD_FAILURE() << "no dialog of the kind awaited came";
  });
}

// Confirms a file dialog with `path` as a user does: typed whole in the name box, then the
// dialog's own OK. Typing unselects the files of the list, and so must this: the dialog
// takes a file still selected there over the name box (the proposed file, selected once
// the folder's listing arrives), and selectFile leaves the name box alone once it has the
// focus, which a shown dialog gets at a moment of the machine's choosing.
inline void TypePathAndAccept(QFileDialog* dlg, const QString& path) {
  auto* name = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  auto* list = dlg->findChild<QAbstractItemView*>(QStringLiteral("listView"));
  ASSERT_NE(name, nullptr);
  ASSERT_NE(list, nullptr);
  list->selectionModel()->clear();
  name->setText(path);
  QMetaObject::invokeMethod(dlg, "accept");
}
