#include <gtest/gtest.h>

#include "foundation/DataModule.h"
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/ResTexts.h"

namespace {

// Runs against the database the build compiles from resources/db.
class ResTextsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(InitDataPaths());
    ASSERT_TRUE(DataModule().Connection().IsOpen()) << DatabasePath().toStdString();
  }
  void TearDown() override { SetLanguage(LangFrench); }
};

TEST_F(ResTextsTest, KeysMatchWithoutCaseAndBlanksInBothEditions) {
  SetLanguage(LangFrench);
  EXPECT_EQ(GetResText(" errcomp "), "Erreur de calcul.");
  EXPECT_EQ(GetResTextPara("ERRCOMP"), "<p>Erreur de calcul.</p>");
  SetLanguage(LangEnglish);
  EXPECT_EQ(GetResText("ErrComp"), "Computation error.");
  EXPECT_EQ(GetResText("no such key at all"), "");
  EXPECT_EQ(GetResTextPara("no such key at all"), "<p></p>");
}

TEST_F(ResTextsTest, NumberedTextsAndDivisionalChartNames) {
  SetLanguage(LangEnglish);
  EXPECT_EQ(GetResTextNum(12208), "D9");
  EXPECT_EQ(GetResTextKey(" 12208 "), "D9");
  EXPECT_EQ(GetResTextNumPara(12200), "<p>D1</p>");
  EXPECT_EQ(DivChartNameRaw(8), GetResTextNum(12108));
  EXPECT_TRUE(DivChartNameRaw(8).contains("Navamsa"));
  EXPECT_EQ(DivChartAbbrev(3), "D4");           // text 12203
  EXPECT_EQ(DivChartShortName(19), "D60");      // text 12219
  EXPECT_EQ(DivChartNameRaw(119), "");
  EXPECT_EQ(DivChartNameRaw(-1), "");
  EXPECT_EQ(DivChartNameRaw(600), "");
  SetLanguage(LangFrench);
  EXPECT_EQ(DivChartName(8), "D9 Navamsa (partenaires)");
}

TEST_F(ResTextsTest, PatternsWithArguments) {
  EXPECT_EQ(Format("%s a %d ans", "Luc", 42), "Luc a 42 ans");
  EXPECT_EQ(Format("%.2dh%3d|%-4s|%.*f", 5, 7, "ab", 3, 2.5), "05h  7|ab  |2.500");
  EXPECT_EQ(Format("%.8d %x %%", 123, 255), "00000123 FF %");
  EXPECT_THROW(Format("%d", "text"), EFormatError);
  EXPECT_THROW(Format("%s %s", "one"), EFormatError);
  EXPECT_EQ(FormatResTextNumPara(12200, 1, 2), "<p>D1</p>") << "extra arguments are not an error";
}

}  // namespace
