#pragma once
// The fixtures of the tests that write readings from computed charts: the chart analysis
// and the text services installed, message boxes recorded, the pages' files kept to this
// test; French again afterwards. `TReadingsTest` also writes no title line over a reading
// and leaves the Indian options off.
#include "analysis/Analyse.h"
#include "foundation/AppSettings.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Variables.h"
#include "texts/TextServices.h"

#include "../shared/test_charts.h"
#include "../shared/test_pages.h"

#include <memory>

class TReadingServicesTest : public TPlacidusDatabaseTest {
protected:
  TPageFilesLock pages;
  void SetUp() override {
    TPlacidusDatabaseTest::SetUp();
    InstallChartAnalysis();
    InstallTextServices();
    InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
    NewFileToSendName();
  }
  void TearDown() override {
    InstallMessageBoxService(nullptr);
    SetLanguage(LangFrench);
    TPlacidusDatabaseTest::TearDown();
  }
};

class TReadingsTest : public TReadingServicesTest {
protected:
  void SetUp() override {
    TReadingServicesTest::SetUp();
    Vars.Opts[0] = false;
    Vars.WriteTitleInterp = false;
  }
};
