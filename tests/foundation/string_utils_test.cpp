#include <gtest/gtest.h>

#include "foundation/Language.h"
#include "foundation/ResTexts.h"
#include "foundation/StringUtils.h"
#include "foundation/WriterHelpers.h"

namespace {

TEST(StringUtils, SearchingAndReplacing) {
  EXPECT_EQ(ReplaceText("Abc abc", "ABC", "x", true), "x x");
  EXPECT_EQ(ReplaceText("Abc abc", "abc", "x", false), "Abc x");
  EXPECT_EQ(ReplaceText("", "", "x", true), "");
  EXPECT_THROW(ReplaceText("text", "", "x", true), EConvertError);
  QString t = "Un Deux un";
  EXPECT_TRUE(ReplaceAllIn("UN", "1", t));
  EXPECT_EQ(t, "1 Deux 1");
  EXPECT_EQ(PosFrom("b", "abcb", 3), 4);
  EXPECT_EQ(PosFrom("b", "abcb", 5), 0);
  EXPECT_EQ(PosExNoCase("É", "xé", 1), 2);
  EXPECT_EQ(CharPosFrom("a/b/c", '/', 3), 4);
  EXPECT_EQ(CharPosBackward("a/b/c", '/', 5, 3), 2);
  EXPECT_EQ(CharPosBackward("a/b/c", '/', 5, -1), 0);
  EXPECT_EQ(CharPosBackward("a/b/c", '/', 5, 6), 0);
  QString between;
  TextBetween("p { font-family : Arial ; }", "font-family :", ";", between);
  EXPECT_EQ(between, "Arial");
  TextBetween("ab", "x", "b", between);
  EXPECT_EQ(between, "");
  EXPECT_EQ(CopyTrimmed("", 1, 3), "0");
  EXPECT_EQ(StripPathChars("C:\\a/b.c"), "Cabc");
  EXPECT_EQ(StripSlashes("a/b\\c"), "abc");
  EXPECT_EQ(ReplaceCharsInSet("a:b*c", ":*"), "a_b_c");
}

TEST(StringUtils, CaseAndShape) {
  EXPECT_EQ(UpperNoAccents("àçèœz"), "ACEŒZ");
  EXPECT_EQ(UpperAccentedChar(QChar(0xE9)), QChar(0xC9));
  EXPECT_EQ(CapitalizeFirst("élise"), "Elise");
  EXPECT_EQ(CapitalizeWords("  jean-paul DUPONT "), "Jean-Paul Dupont");
  QString letters = ">";
  AppendUpperLetters("é1-b", letters);
  EXPECT_EQ(letters, ">EB");
  const QString fifty = QString("0123456789").repeated(5);
  const QString cut = MiddleEllipsis(fifty, 40);
  EXPECT_EQ(cut, fifty.left(18) + "..." + fifty.right(19));
  EXPECT_EQ(MiddleEllipsis("short", 40), "short");
  QString name = "Margaret Smith-Johnstone";  // 24 characters, first blank after the 8th
  ShortenLongName(name);
  EXPECT_EQ(name, "Margaret...");
  name = "Abcdefghijklmnopqrstuvwxyz";
  ShortenLongName(name);
  EXPECT_EQ(name, "Abcdefghijklmnopqrs...");
}

TEST(StringUtils, FrenchElisionOnlyInFrenchAndBeforeAVowel) {
  SetLanguage(LangFrench);
  EXPECT_EQ(ApplyFrenchElision("Uranus", "carré de Uranus, Que Uranus"), "carré d'Uranus, Qu'Uranus");
  EXPECT_EQ(ApplyFrenchElision("Zivozirede", "de Zivozirede"), "de Zivozirede");
  EXPECT_EQ(ApplyFrenchElision("", "de x"), "de x");
  SetLanguage(LangEnglish);
  EXPECT_EQ(ApplyFrenchElision("Uranus", "de Uranus"), "de Uranus");
  SetLanguage(LangFrench);
}

TEST(StringUtils, Numbers) {
  struct Case { int n; const char* roman; const char* ordinal; };
  const Case cases[] = {{1994, "MCMXCIV", "th"}, {0, "", "th"}, {-3, "", "rd"}, {1, "I", "st"},
                        {11, "XI", "th"},       {22, "XXII", "nd"}, {113, "CXIII", "th"}, {2023, "MMXXIII", "rd"}};
  for (const Case& c : cases) {
    EXPECT_EQ(IntToRoman(c.n), c.roman) << c.n;
    EXPECT_EQ(EnglishOrdinalSuffix(c.n), c.ordinal) << c.n;
  }
  EXPECT_EQ(IntToStrPadded(7, 3), "007");
  EXPECT_EQ(FloatToStrDigits(2.345678, 2), "2.35");
  EXPECT_EQ(FloatToStrDot(0.5), "0.5");
  EXPECT_EQ(FloatToStrDot(1e-5), "1E-5");
  EXPECT_EQ(FloatToStrDot(123456.75), "123456.75");
  EXPECT_DOUBLE_EQ(StrToFloatOrZero(" 12.5 "), 12.5);
  EXPECT_DOUBLE_EQ(StrToFloatOrZero("12,5"), 0.0);
  EXPECT_TRUE(IsNumber("-3.25"));
  EXPECT_FALSE(IsNumber("3.2.5"));
  const TNameIntInt parsed = ParseNameIntInt("Paris, 12 , 7");
  EXPECT_EQ(parsed.name, "Paris");
  EXPECT_EQ(parsed.a, 12);
  EXPECT_EQ(parsed.b, 7);
  EXPECT_THROW(ParseNameIntInt("Paris,12"), EConvertError);
  EXPECT_THROW(ParseNameIntInt("Paris,x,1"), EConvertError);
  EXPECT_EQ(ColorToRgb(0x00336699u), 0x00996633u);
}

TEST(StringUtils, DegreeAndHourTexts) {
  struct Case { const char* text; double degrees; };
  const Case cases[] = {{"12°30", 12.50001}, {"12°30´36”", 12.51001}, {"370°", 10.00001}, {"45.25", 45.25},
                        {"abc", 0.0}};
  for (const Case& c : cases) EXPECT_NEAR(DmsTextToDegrees(QString::fromUtf8(c.text)), c.degrees, 1e-9) << c.text;
  EXPECT_THROW(DmsTextToDegrees("1x°"), EConvertError);
  EXPECT_EQ(HoursToHmsText(12.5), "12h 30m 00s");
  EXPECT_EQ(HoursToHmsText24(25.25), "01h 15m 00s");
  EXPECT_EQ(DegreesToDmsText(23.4392911), QString::fromUtf8("23° 26’ 21”"));
}

TEST(StringUtils, ListsAndRecords) {
  QStringList list;
  SplitToList("a b;\"c;d\";;e", ';', list);
  EXPECT_EQ(list, (QStringList{"a b", "c;d", "", "e"}));
  EXPECT_EQ(SplitByText(";;", "a;;b;;c", 2), (QStringList{"a", "b"}));
  EXPECT_EQ(SplitByText(";;", "a;;b;;c"), (QStringList{"a", "b", "c"}));
  EXPECT_TRUE(SplitByText(";;", "", 0).isEmpty());
  EXPECT_TRUE(SplitByText(";;", "a", -1).isEmpty());
  EXPECT_EQ(SplitByText("", "a;b"), QStringList{"a;b"});
  QString fields;
  QVariant values;
  EXPECT_TRUE(BuildLocateArgs({"Name", "Country", "Region"}, {"Paris", "", "11"}, fields, values));
  EXPECT_EQ(fields, "Name;Region");
  EXPECT_EQ(values.toList(), (QVariantList{"Paris", "11"}));
  EXPECT_TRUE(BuildLocateArgs({"Name", "Country"}, {"", "FR"}, fields, values));
  EXPECT_EQ(values.toString(), "FR");
  EXPECT_FALSE(BuildLocateArgs({"Name"}, {"a", "b"}, fields, values));
  EXPECT_FALSE(BuildLocateArgs({"Name"}, {""}, fields, values));

  TStringListEx unsorted;
  unsorted << "xyz" << "abc";
  EXPECT_EQ(unsorted.IndexOf("ABC"), 1);
  TStringListEx sorted;
  sorted << "Abc" << "abc" << "abc" << "b";
  sorted.Sorted = true;
  int index = -1;
  EXPECT_TRUE(sorted.Find("abc", index));
  EXPECT_EQ(index, 1);
  EXPECT_EQ(sorted.IndexOf("ABC"), -1);
  EXPECT_FALSE(sorted.Find("abd", index));
  EXPECT_EQ(index, 3);
}

TEST(StringUtils, ConfigLineSubstitutionIsReversible) {
  const QString line = "Texte=Été, 12; #note à voir";
  const QString stored = ScrambleConfigLine(line);
  EXPECT_NE(stored, line);
  EXPECT_EQ(UnscrambleConfigLine(stored), line);
  EXPECT_EQ(AnsiToText("\x80 \xE9"), QString::fromUtf8("€ é"));
  EXPECT_EQ(TextToAnsiPChar(QString::fromUtf8("€é\u4e00")), QByteArray("\x80\xE9?"));
  const char arr[] = {'a', '\xE9', 0, 'z'};
  EXPECT_EQ(AnsiArrayToText(arr, 3), QString::fromUtf8("aé"));
}

}  // namespace

namespace {

TEST(StringUtils, UnaccentedLettersAndFrenchPrepositions) {
  EXPECT_EQ(UnaccentLowerLetters("Bételgeuse à Aldébaran, Achernär, Capella, Hadïr ûü"),
            "Betelgeuse a Aldebaran, Achernar, Capella, Hadir uu");
  // Capitals and the letters outside the set stay.
  EXPECT_EQ(UnaccentLowerLetters("ÉÀ ç ô"), "ÉÀ ç ô");
  struct Case {
    int point;
    const char* preposition;
  };
  const Case cases[] = {{0, " au "}, {1, " à "}, {10, " au "}, {11, " au "}, {16, " à l'"},
                        {17, " au "}, {26, " au "}, {27, " au "}, {9, " à "}, {18, " à "}};
  for (const Case& c : cases) EXPECT_EQ(FrenchPointPreposition(c.point), QString::fromUtf8(c.preposition)) << c.point;
}

}  // namespace
