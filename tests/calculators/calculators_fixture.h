#pragma once
// A test of the derived-chart calculators over the standard options and orb set: the
// calculators installed with the date dialogs and the host the test scripts, a message
// box service that records what would be shown, returns in the tropical zodiac and the
// plain charts. Everything is put back after the test.
#include "calculators/AstroCalculs.h"
#include "calculators/EventChartDialogs.h"
#include "chart/ChartSetup.h"
#include "chart/DerivedChartService.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Variables.h"

#include <gtest/gtest.h>
#include <swephexp.h>

#include <memory>

class TCalculatorsTest : public ::testing::Test {
protected:
  void InstallCalculatorsWith(TEventChartDialogs& dates, TDerivedChartHost& host) {
    swe_set_ephe_path(const_cast<char*>(MYREL_SWE_EPHE_DIR));
    kept = std::make_unique<TVariables>(Vars);
    keptBoxes = InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
    SetUpStandardChartOptions();
    LoadStandardOrbs();
    Vars.ZodUsedRSRL = 0;
    Vars.Charts_kind = 0;
    InstallCalculators();
    InstallEventChartDialogs(&dates);
    InstallDerivedChartHost(&host);
  }
  void TearDown() override {
    InstallEventChartDialogs(nullptr);
    InstallDerivedChartHost(nullptr);
    InstallDerivedChartService(nullptr);
    InstallMessageBoxService(std::move(keptBoxes));
    Vars = *kept;
  }
  std::unique_ptr<TVariables> kept;
  std::unique_ptr<TMessageBoxService> keptBoxes;
};
