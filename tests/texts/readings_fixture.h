#pragma once
// The fixture of the tests that write readings from computed charts: the chart analysis
// and the text services installed, message boxes recorded, no title line over a reading,
// the pages' files kept to this test; French again afterwards.
#include "analysis/Analyse.h"
#include "foundation/AppSettings.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Variables.h"
#include "texts/TextServices.h"

#include "../shared/test_charts.h"
#include "../shared/test_pages.h"

#include <memory>

class TReadingsTest : public TPlacidusDatabaseTest {
protected:
  TPageFilesLock pages;
  void SetUp() override {
    TPlacidusDatabaseTest::SetUp();
    InstallChartAnalysis();
    InstallTextServices();
    InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
    NewFileToSendName();
    Vars.Opts[0] = false;
    Vars.WriteTitleInterp = false;
  }
  void TearDown() override {
    InstallMessageBoxService(nullptr);
    SetLanguage(LangFrench);
    TPlacidusDatabaseTest::TearDown();
  }
};
