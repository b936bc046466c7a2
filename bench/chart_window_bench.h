#pragma once
// The start of the benchmarks that measure a chart window without the browser: the
// program started offscreen over a base folder of the run's own (the pictures go to its
// language folder), one chart window made by the benchmark, then the measures.
#include <benchmark/benchmark.h>

#include "../tests/mainwindow/private_base.h"
#include "foundation/Folders.h"
#include "mainwindow/ChartWin.h"
#include "mainwindow/MainWindowServices.h"

#include <QApplication>
#include <memory>

// `makeWindow` returns the chart window to measure, computed, or null when it cannot be
// made; `current` points to it while the benchmarks run.
template <class MakeWindow>
int RunChartWindowBenchmarks(int argc, char** argv, T_chartWin_*& current, MakeWindow makeWindow) {
  if (qEnvironmentVariableIsEmpty("MYREL_BASE_DIR")) qputenv("MYREL_BASE_DIR", MYREL_BASE_DIR_DEFAULT);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  PrivateBase base;
  if (!InitDataPaths() || !StartProgram(false, false)) return 1;
  std::unique_ptr<T_chartWin_> window = makeWindow();
  if (!window) return 1;
  current = window.get();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  current = nullptr;
  return 0;
}
