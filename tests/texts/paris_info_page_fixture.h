#pragma once
// The information-page builder over the worked chart of 1 January 2000 12h UT at Paris
// (Placidus, French edition), writing its page to a temporary file of the test's own.
#include "chart/AstroEvent.h"
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "texts/ConstructInfos.h"
#include "texts/TextServices.h"

#include "../shared/test_charts.h"
#include "../shared/test_pages.h"

#include <QFile>

namespace {

class TParisInfoPageTest : public TPlacidusDatabaseTest {
protected:
  explicit TParisInfoPageTest(const char* fileName) : file(LangResPath(QString::fromLatin1(fileName))) {}
  void SetUp() override {
    TPlacidusDatabaseTest::SetUp();
    InstallTextServices();
    SetLanguage(LangFrench);
    ComputeParisChart2000(chart);
    infos.SetChart(&chart);
    infos.SetFileName(file);
  }
  void TearDown() override {
    QFile::remove(file);
    TPlacidusDatabaseTest::TearDown();
  }

  TPageFilesLock pages;
  TAstroEvent chart;
  TConstructInfos infos;
  QString file;
};

}  // namespace
