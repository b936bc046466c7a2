#include <gtest/gtest.h>

#include "foundation/ChartRecordsUnit.h"
#include "foundation/DataModule.h"
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/MemoryAlloc.h"
#include "foundation/ResTexts.h"

namespace {

class ChartRecordsUnitTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(InitDataPaths());
    ASSERT_TRUE(DataModule().Connection().IsOpen());
  }
  void TearDown() override {
    ReleaseSettings();
    SetLanguage(LangFrench);
  }
};

TEST_F(ChartRecordsUnitTest, StartUpSetsTheGlobalsAndTheStartValuesOfTheSettings) {
  SetLanguage(LangEnglish);
  // Values a previous session might have left behind.
  Vars.horaryDomification = 3;
  Vars.nomdutheme = "Someone";
  Vars.nomdufichierthemes = "charts.astro";
  Vars.AlignHeaderToTop = true;
  Vars.MainWindowLeft = 10;
  Vars.MainWindowTop = 20;
  Vars.MainWindowRight = 30;
  Vars.MainWindowBottom = 40;
  NextTabTexts = {"a", "b", "c"};
  NextTabClicked = PrevTabClicked = true;
  ValueTSV = ValueTSU = ValueTSG = 1;
  ControlColor = 0;
  GlobalStringList << "left over";

  InitChartRecordsUnit();
  EXPECT_EQ(Vars.horaryDomification, 8);
  EXPECT_TRUE(Vars.nomdutheme.isEmpty());
  EXPECT_TRUE(Vars.nomdufichierthemes.isEmpty());
  EXPECT_FALSE(Vars.AlignHeaderToTop);
  EXPECT_EQ(Vars.MainWindowLeft | Vars.MainWindowTop | Vars.MainWindowRight | Vars.MainWindowBottom, 0);
  for (const QString& t : NextTabTexts) EXPECT_EQ(t.toStdString(), "0");
  EXPECT_FALSE(NextTabClicked);
  EXPECT_FALSE(PrevTabClicked);
  EXPECT_DOUBLE_EQ(ValueTSV, 24.0);
  EXPECT_DOUBLE_EQ(ValueTSU, 4.0 / 900.0);
  EXPECT_DOUBLE_EQ(ValueTSG, 584.25);
  EXPECT_EQ(ControlColor, 15129815u);
  EXPECT_TRUE(GlobalStringList.isEmpty());
  // The texts come from the database in the edition's language.
  EXPECT_EQ(ExamplesFolderName.toStdString(), "Examples");
  EXPECT_FALSE(ChartsFolderName.isEmpty());
  EXPECT_EQ(PeriodLinkTitle, GetResTextNum(2193));
  EXPECT_FALSE(PeriodLinkTitle.isEmpty());
}

TEST_F(ChartRecordsUnitTest, BuffersComeFromTheBlockAllocatorAndGoBackOnRelease) {
  const std::size_t before = MemoryAlloc().HeldBlocks();
  InitChartRecordsUnit();
  ASSERT_NE(SettingsBuffer1, nullptr);
  ASSERT_NE(SettingsBuffer2, nullptr);
  EXPECT_EQ(MemoryAlloc().HeldBlocks(), before + 2);
  EXPECT_GE(MemoryAlloc().CommittedSize(SettingsBuffer1), std::size_t(SettingsBuffer1Size));
  EXPECT_GE(MemoryAlloc().CommittedSize(SettingsBuffer2), std::size_t(SettingsBuffer2Size));

  // A second start-up gives back the first pair instead of leaking it.
  InitChartRecordsUnit();
  EXPECT_EQ(MemoryAlloc().HeldBlocks(), before + 2);

  GlobalStringList << "line";
  ReleaseSettings();
  EXPECT_EQ(MemoryAlloc().HeldBlocks(), before);
  EXPECT_EQ(SettingsBuffer1, nullptr);
  EXPECT_EQ(SettingsBuffer2, nullptr);
  EXPECT_TRUE(GlobalStringList.isEmpty());
  ReleaseSettings();  // twice is harmless
  EXPECT_EQ(MemoryAlloc().HeldBlocks(), before);
}

}  // namespace
