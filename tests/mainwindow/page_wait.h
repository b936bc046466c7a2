#pragma once
// Starting the real window and reading its pages back while the program runs.
#include "foundation/Folders.h"
#include "foundation/Variables.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/ThemesList.h"
#include "platform/gui/BrowserPage.h"

#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

// Waits, letting the program run, until the page answers the script with true.
inline bool PageSays(TBrowserPage* page, const QString& script, int limitMs = 60000) {
  return QTest::qWaitFor(
      [&] {
        const auto v = page->RunScriptAndWait(script, 2000);
        return v && v->toBool();
      },
      limitMs);
}

// The visible text of the first element the selector finds, empty when there is none
// (waited for as long as PageSays waits: a busy machine may take seconds to answer).
inline QString PageText(TBrowserPage* page, const QString& selector) {
  const auto v = page->RunScriptAndWait(
      QStringLiteral("(function(){var e=document.querySelector('%1');return e?e.innerText:'';})()").arg(selector), 60000);
  return v ? v->toString() : QString();
}

// The program started in one edition, its main window open on the chart of the moment
// (`settings`, when given, sets what the start reads once the program's are loaded).
inline void StartOnTheChartOfTheMoment(std::unique_ptr<TMyrel_Astro_2>& window, bool english,
                                       const std::function<void()>& settings = {}) {
  ASSERT_TRUE(InitDataPaths());
  ASSERT_TRUE(StartProgram(english, false));
  Vars.ouvrirthmjour = true;
  if (settings) settings();
  window = std::make_unique<TMyrel_Astro_2>(QStringList{});
  InstallMainWindowServices(*window);
  QSignalSpy started(window.get(), &TMyrel_Astro_2::startupFinished);
  ASSERT_TRUE(started.wait(30000));
  ASSERT_EQ(window->Windows().Count(), 1);
}

}  // namespace
