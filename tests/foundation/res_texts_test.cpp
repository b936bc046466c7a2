#include <gtest/gtest.h>

#include "foundation/DataModule.h"
#include "foundation/FoldTable.h"
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/ResTexts.h"

void PrintTo(const QString& s, std::ostream* os);  // defined once for the folder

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

// What a pattern asks of its arguments, as the database build compares the two
// wordings of a text: index and class of each argument, "?" for a stray percent sign.
TEST(FormatPlaceholders, WhatAPatternAsksOfItsArguments) {
  struct Case {
    const char* pattern;
    const char* asks;
  };
  const Case cases[] = {
      {"%s a %d ans", "0:s 1:i"},
      {"%d ans, %s", "0:i 1:s"},
      {"%1:s avant %0:d", "0:i 1:s"},
      {"%.2dh%3d|%-4s|%.*f", "0:i 1:i 2:s 3:i 4:n"},
      {"%.8d %x %% %m", "0:i 1:i 2:n"},
      {"100 %", "?"},
      {"sans valeur", ""},
      {"%s et %s", "0:s 1:s"},
      {"%0:s, %0:s", "0:s"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatPlaceholders(QString::fromUtf8(c.pattern)).join(u' '), QString::fromLatin1(c.asks)) << c.pattern;
  // Two wordings that ask alike and two that do not.
  EXPECT_EQ(FormatPlaceholders("%s a %d ans"), FormatPlaceholders("%1:d years: %0:s"));
  EXPECT_NE(FormatPlaceholders("%s a %d ans"), FormatPlaceholders("%s is %s"));
}

// The worked cases of the coordinate texts: degree sign, ’ for minutes, ” for seconds.
TEST(CoordinateTexts, TableOfCases) {
  struct Case { QString (*fn)(double); double x; const char* text; };
  const Case cases[] = {
      {LatitudeText, -45.5, " 45° S 30’  0” "},
      {LatitudeText, 48.8566, " 48° N 51’ 24” "},
      {LatitudeTextTight, 48.8566, " 48°N51’24”"},
      {LatitudeTextAscii, -5.25, "05S15'00\""},
      {LongitudeText, 2.3522, "  2°E21’ 8” "},
      {LongitudeText, -122.4194, "122°W25’10” "},
      {LongitudeTextTight, -73.9857, " 73°W59’9”"},
      {LongitudeTextAscii, -73.9857, "073W59'09\""},
      {LongitudeAsHoursText, 15.0, "01h 00m 00s"},
      {LongitudeAsHoursText, -2.3522, "00h 09m 25s"},
      {LongitudeAsHoursTight, 2.3522, "00h09m25s"},
      {HmsTextRounded, 12.5, "12h 30m 00s"},
      // 23.99999 h is 23h 59m 59.964s: the second rounds up and carries into the hour.
      {HmsTextRounded, 23.99999, "24h 00m 00s"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.fn(c.x), QString::fromUtf8(c.text)) << c.x;
}

TEST(Folding, WordsAndCharacters) {
  EXPECT_EQ(FoldLowerForSearch("Œuvre d’Été à Noël"), "oeuvre d'ete a noel");
  EXPECT_EQ(FoldLowerForSearch("Où"), "ou");
  EXPECT_EQ(FoldUpperForSearch("Œuvre d’Été à Noël"), "OEUVRE D'ETE A NOEL");
  EXPECT_EQ(FoldCityName("Straße Ærø"), "STRASSE AERø") << "ø is not in the table";
  EXPECT_EQ(FoldLowerForSearch("Łódź 12´"), "lodz 12'");
  EXPECT_EQ(FoldLowerForSearch("Ἀθῆναι"), "aθῆναι") << "only the letters of the table fold";
  EXPECT_EQ(LowerAsciiChar(QChar(0x0141)), QChar(0x0141));
  EXPECT_EQ(LowerAsciiChar('Q'), QChar('q'));
  EXPECT_EQ(LowerNoAccentChar(QChar(0x0153)), QChar('o'));
  EXPECT_EQ(LowerNoAccentChar(QChar(0x00C5)), QChar('a'));
  EXPECT_EQ(UpCaseNoAccent2(QChar(0x00E7)), QChar('C'));
  EXPECT_EQ(UpCaseNoAccent2(QChar(0x0153)), QChar(0x0152));
  EXPECT_EQ(UpCaseNoAccent2(QChar(0x00FF)), QChar(0x0178));
}

// The fold table checked against Unicode's own decompositions: a row whose
// character decomposes to a plain Latin letter must fold to that letter.
TEST(Folding, TableAgreesWithUnicodeDecompositions) {
  const auto& table = FoldTable();
  ASSERT_EQ(table.size(), 27u + 663u);
  int checked = 0;
  for (size_t i = 27; i < table.size(); ++i) {
    const TFoldRow& row = table[i];
    EXPECT_EQ(row.lowerSource, row.upperSource);
    EXPECT_EQ(FoldLowerForSearch(QString(row.lowerSource)), QString(row.lower));
    EXPECT_EQ(FoldUpperForSearch(QString(row.upperSource)), QString(row.upper));
    const QString base = QString(row.lowerSource).normalized(QString::NormalizationForm_D);
    const QChar first = base.at(0).toLower();
    if (first >= 'a' && first <= 'z') {
      // ẞ stands among the b's of the table; every other decomposable letter keeps its base.
      if (row.lowerSource.unicode() == 0x1E9E) continue;
      EXPECT_EQ(first, row.lower) << "U+" << std::hex << int(row.lowerSource.unicode());
      ++checked;
    }
  }
  EXPECT_GT(checked, 450);
}

}  // namespace
