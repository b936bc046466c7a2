// The identity block of a known chart in its forms, the names of extra points,
// and the hints of points over a drawn wheel, in both editions.
#include <gtest/gtest.h>

#include <swephexp.h>

#include <memory>

#include "chart/AstroEvent.h"
#include "chart/ChartDataText.h"
#include "chart/ChartSetup.h"
#include "chart/ChartStars.h"
#include "chart/PointHints.h"
#include "foundation/AtlasService.h"
#include "foundation/DataModule.h"
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/ResTexts.h"
#include "foundation/StringsBuilder.h"
#include "foundation/Variables.h"

#include "fixed_atlas.h"

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the global namespace
// beside QString; inside the unnamed namespace below it would not be found. Failed comparisons
// then show readable UTF-8 text.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// 48.8534 N = 48° 51' 12.24", 2.3488 E = 2° 20' 55.68": rounded to the second; Paris is UT+1.
const char* const kCoordinatesFr = "48° Nord 51’ 12”   2° Est 20’ 56” Décalage sur TU : 01h 00m";

// A test starts from one computed chart, Jean, and a copy of it called Marie, under settings fixed
// in SetUp. The settings in Vars and the atlas service are global, so the fixture keeps the former
// ones and puts them back afterwards.
class ChartDataTextTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(InitDataPaths());
    ASSERT_TRUE(DataModule().Connection().IsOpen());
    swe_set_ephe_path(const_cast<char*>(MYREL_SWE_EPHE_DIR));
    // The whole settings record is copied before the assignments below, so whatever SetUp or a
    // test body changes in Vars is undone from this one copy.
    kept = std::make_unique<TVariables>(Vars);
    keptAtlas = AtlasService();
    // This replaces the global service pointer with the address of a fixture member, so the former
    // pointer has to be read on the line before.
    InstallAtlasService(&atlas);
    SetUpStandardChartOptions();
    LoadStandardOrbs();
    Vars.FormatCalendar = 0;
    Vars.FormatHour = 0;
    Vars.COORD_EN_DEGMIN = true;
    // Opts[0] chooses the zodiac, false for tropical and true for sidereal, and house system 6 is
    // printed as Placidus. The expected texts below rest on both.
    Vars.Opts[0] = false;
    Vars.UsedDomification = 6;
    Vars.AspectsUsed[0] = true;
    Vars.ChartType = 0;
    SetLanguage(LangFrench);
    ResetSpecialStarNames();
    // Saturday 1 January 2000, 12:00 at Paris (11:00 UT).
    tcity paris;
    paris.CityName = "paris";
    paris.CountryNumber = 1;
    paris.Latitude = 48.8534;
    paris.Longitude = 2.3488;
    ev.SetDateAndPlace(paris, 2451545.0, -24.0);
    // Julian Day 2451545.0 is noon on 1 January 2000. One hour, 1/24 of a day, is taken off to
    // give 11:00 UT, which the block prints as 12:00 at Paris.
    ev.Chart.Date.SetJjulien(2451545.0 - 1.0 / 24.0);
    ev.SetChartKind(107);
    ev.Compute();
    ev.Chart.Names[D_nom] = "Jean";
    // The sidereal time is a text set by hand after Compute. The tests check that the block prints
    // it, not that it is calculated correctly.
    ev.Chart.Names[Tp_sideral] = "18:43:58";
    // Copied after Compute, the second record has the same date, place and points without a
    // calculation of its own. Later changes to ev.Chart do not reach it.
    ev.Second = ev.Chart;
    ev.Second.Names[D_nom] = "Marie";
  }
  // The global pointer must leave the fixture's atlas here, because that member is destroyed soon
  // after TearDown. The language goes back to French, whatever it was before the test.
  void TearDown() override {
    Vars = *kept;
    InstallAtlasService(keptAtlas);
    SetLanguage(LangFrench);
    ResetSpecialStarNames();
  }
  // Writes the block through a fresh builder and splits it at CR LF. The closing line break leaves
  // an empty last element, which is dropped unconditionally, so a text without that break would
  // lose a real line.
  QStringList Lines(bool html, bool second = false, bool shortForm = false) {
    TStringsBuilder b;
    ev.WriteChartData(html, b, second, shortForm);
    QStringList lines = b.GetText().split(QStringLiteral("\r\n"));
    lines.removeLast();  // after the last line break
    return lines;
  }
  std::unique_ptr<TVariables> kept;
  TAtlasService* keptAtlas = nullptr;
  TFixedFranceAtlas atlas;
  TAstroEvent ev;
};

TEST_F(ChartDataTextTest, IdentityBlockOfAKnownChart) {
  // The block shows local time while the record holds universal time. Keeping the value from
  // before the call shows whether the writing shifted the stored date.
  const double jd = ev.Chart.Date.Jjulien();
  const QStringList plain = Lines(false);
  const QStringList want = {"Jean",
                            "Samedi 01/01/2000 12:00:00",
                            "Paris, France ",
                            QString::fromUtf8(kCoordinatesFr),
                            "Zodiaque tropical",
                            QString::fromUtf8("Système de maisons : Placidus"),
                            QString::fromUtf8("Temps sidéral : 18:43:58")};
  EXPECT_EQ(plain, want);
  EXPECT_EQ(ev.Chart.Date.Jjulien(), jd) << "the computed moment is left as it was";
  EXPECT_EQ(Lines(false, false, true), want.mid(0, 4)) << "the short form stops after the coordinates";

  const QStringList html = Lines(true);
  // The seven lines of the plain form are followed by the closing paragraph tag on a line of its
  // own, which makes eight.
  ASSERT_EQ(html.size(), 8);
  EXPECT_EQ(html[0], "<p><span style=\"font-weight: bold\">Jean</span><br />");
  EXPECT_EQ(html[1], "Samedi 01/01/2000 12:00:00<br />");
  EXPECT_EQ(html[5], "Syst&#xe8;me de maisons : Placidus<br />");
  EXPECT_EQ(html[7], "</p>");

  SetLanguage(LangEnglish);
  Vars.FormatCalendar = 1;
  // 2451545.5 is midnight at the start of 2 January. It is printed as 00:00:00 with no hour added,
  // so SetTrueJulDay takes local time, unlike SetJjulien. Calendar format 1 puts the month first,
  // hence 01/02/2000.
  ev.Second.Date.SetTrueJulDay(2451545.5);
  const QStringList second = Lines(false, true);
  EXPECT_EQ(second[0], "Marie");
  EXPECT_EQ(second[1], "Sunday 01/02/2000 00:00:00");
  EXPECT_EQ(second[2], "Paris, France ");
  EXPECT_EQ(second[4], "Zodiac: tropical");
  EXPECT_EQ(second[5], "House system: Placidus");
}

TEST_F(ChartDataTextTest, KindsWithAComputedPlaceOrTwoCharts) {
  ev.Chart.Kind = 79;
  EXPECT_EQ(Lines(false)[2], "Lieu calculé");
  ev.Chart.Kind = 152;
  EXPECT_EQ(Lines(false)[2], "Paris, France (maisons natales)");
  ev.Chart.Kind = 68;
  ev.Chart.Label = "Jean / Marie";
  // The two records get different pair labels so that the output tells which one was read.
  ev.Chart.PairLabel = "Pair of the chart";
  ev.Second.PairLabel = "Jean et Marie";
  // Kind 68 replaces date and place by labels, prints whole-sign houses although system 6 is set,
  // and ends with an empty line. The name in the first element is left out of the comparison by
  // mid(1).
  const QStringList want = {"Jean",
                            "Jean / Marie",
                            QString::fromUtf8("thème de deux personnes"),
                            QString::fromUtf8("Jean et Marie"),
                            QString::fromUtf8("Système de maisons : Signes entiers (hindoue classique) "),
                            "Zodiaque tropical",
                            ""};
  EXPECT_EQ(Lines(false, true).mid(1), want.mid(1)) << "the pair label is the second record's";
  ev.Chart.Kind = 143;
  EXPECT_EQ(Lines(false)[4], QString::fromUtf8("Système de maisons : Placidus ")) << "own houses for kind 143";
}

TEST_F(ChartDataTextTest, OtherFormsOfTheBlock) {
  QString text = "before ";
  // ChartDataHtml appends to its argument, so the earlier text stays in front. In this plain form
  // the name and the date share one line.
  ev.ChartDataHtml(ev.Chart, false, true, text);
  EXPECT_EQ(text, QString::fromUtf8("before Jean Samedi 01/01/2000 12:00:00\r\nParis, France \r\n") +
                      QString::fromUtf8(kCoordinatesFr) + "\r\n");
  // Without clearing, the appended HTML would follow the plain block and the startsWith check
  // would fail.
  text.clear();
  ev.ChartDataHtml(ev.Second, true, true, text);
  EXPECT_TRUE(text.startsWith("<p><span style=\"font-weight: bold\">Marie</span><br />Samedi 01/01/2000 12:00:00<br />\r\n"))
      << text.toStdString();
  EXPECT_TRUE(text.endsWith("<br />\r\n</p>"));

  QString result;
  ev.AppendChartData(false, "Title\r\n", result, false);
  const QStringList lines = result.split("\r\n");
  EXPECT_EQ(lines[0], "Title");
  EXPECT_EQ(lines[1], "Jean");
  EXPECT_EQ(lines[7], QString::fromUtf8("Temps sidéral : 18:43:58"));
  // The result still holds the titled plain block from the call above, yet it must now begin with
  // the paragraph tag: AppendChartData replaces its output argument despite its name.
  ev.AppendChartData(true, QString(), result, false);
  EXPECT_TRUE(result.startsWith("<p style=\"font-size: 13px;\"><span style=\"font-weight: bold\">Jean</span><br />\r\n"))
      << result.toStdString();

  ev.ChartIdentityHtml(result);
  EXPECT_EQ(result, "<p style=\"font-size: 13px;\"><span style=\"font-weight: bold\">Jean</span><br />\r\n"
                    "Samedi 01/01/2000 12:00:00\r\n<br />\r\n" +
                        QString::fromUtf8("Thème natal\r\n<br />\r\nParis, France \r\n<br />\r\n") +
                        QString::fromUtf8(kCoordinatesFr) + "\r\n<br />\r\n</p>");

  // The name has 25 characters and is cut back to a word boundary, with dots and capitals added.
  // Only ev.Chart is changed, so ev.Second still gives Paris in the checks that follow.
  ev.Chart.Date.Place.CityName = "aix-en-provence-les-bains";
  TstringListA list;
  ev.ChartDataLines(list);
  ASSERT_EQ(list.size(), 7);
  EXPECT_EQ(list[2], "Aix-En-Provence..., France ");
  EXPECT_EQ(list[3], QString::fromUtf8(" 48°N51’12”   2°E20’56”"));
  EXPECT_EQ(list[4], QString::fromUtf8("Décalage sur TU :  01h 00m Zodiaque tropical"));

  TstringListA identity;
  EphemIdentityLines(ev.Second, identity);
  EXPECT_EQ(identity, QStringList({"Marie", "Samedi 01/01/2000 12:00:00", "Paris, France ",
                                   QString::fromUtf8(kCoordinatesFr), "Zodiaque tropical"}));
  // The text still holds the HTML written earlier, and the exact comparison shows that
  // EphemIdentityHtml replaces it rather than appending.
  EphemIdentityHtml(ev.Second, text);
  EXPECT_EQ(text, QString::fromUtf8("<span style=\"font-weight:bold\">Marie</span><br />Samedi 01/01/2000 12:00:00<br />"
                                    "Paris, France <br />48° Nord 51’ 12”   2° Est 20’ 56”<br />"
                                    "Décalage sur TU : 01h 00m<br />Zodiaque tropical"));
}

TEST(ShortenAtWord, CutsBeforeTheWordThatReachesTheLimit) {
  struct Case { const char* text; int limit; const char* result; };
  const Case cases[] = {
      {"Aaaaaaaaaaaaaaa-Bbbb", 20, "Aaaaaaaaaaaaaaa-Bbbb"},       // exactly the limit: whole
      {"Aaaaaaaaaaaaaaaa-Bbbb", 20, "Aaaaaaaaaaaaaaaa..."},       // 21 characters, hyphen 17th
      {"Abcdefghijklmnopqrst", 15, "Abcdefghijk..."},             // one word: 11 letters kept
      {"Saint Jean de Luz sur Mer", 20, "Saint Jean de Luz..."},
      {"Short", 20, "Short"},
  };
  // The shortened results stay within their limits with the three dots counted: "Saint Jean de
  // Luz" has 17 characters and reaches exactly 20, while the single word keeps 11 and ends at 14
  // of 15.
  for (const Case& c : cases) EXPECT_EQ(ShortenAtWord(c.text, c.limit), QString(c.result)) << c.text;
}

TEST_F(ChartDataTextTest, LoadedRecordsAndExtraPointNames) {
  TEphem chart = ev.Chart, second = ev.Second, wheel3 = ev.Chart, wheel5 = ev.Chart;
  chart.LocalSpace = true;
  chart.VariantType = 8;
  wheel3.Names[D_nom] = "Third";
  wheel3.LocalSpace = true;
  wheel5.LocalSpace = true;
  TAstroEvent target;
  TEphem existing4;
  existing4.Names[D_nom] = "Kept fourth";
  // Wheel4 is filled beforehand so that the null passed for it below can be told apart from a
  // request to empty it.
  NewEphemCopy(&existing4, target.Wheel4);
  // Loading clears the local-space flag of the chart and of the third wheel and resets the chart's
  // variant, but leaves the fifth wheel's flag set.
  target.LoadEphems(&chart, &second, &wheel3, nullptr, &wheel5);
  EXPECT_EQ(target.Chart.Names[D_nom], "Jean");
  EXPECT_FALSE(target.Chart.LocalSpace);
  EXPECT_EQ(target.Chart.VariantType, 0);
  EXPECT_EQ(target.Second.Names[D_nom], "Marie");
  ASSERT_NE(target.Wheel3, nullptr);
  EXPECT_EQ(target.Wheel3->Names[D_nom], "Third");
  EXPECT_FALSE(target.Wheel3->LocalSpace);
  EXPECT_EQ(target.Wheel4->Names[D_nom], "Kept fourth") << "a wheel not given is left alone";
  ASSERT_NE(target.Wheel5, nullptr);
  EXPECT_TRUE(target.Wheel5->LocalSpace) << "the fifth wheel keeps its view";
  // With five null pointers nothing is loaded, and the wheels from the previous call remain.
  target.LoadEphems(nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(target.Wheel3->Names[D_nom], "Third");

  TEphem scrambled;
  // Wrong codes are planted in three lists. InitPointListCodes must rewrite the code that belongs
  // to each list and, for the Uranian entry, set the index back to its position, 3.
  scrambled.Points[5].ListCode = 0;
  scrambled.UranianList[3].ListCode = 9;
  scrambled.UranianList[3].Index = 0;
  scrambled.ExtraList2[4].ListCode = 0;
  InitPointListCodes(&scrambled);
  // A null record must be accepted without effect.
  InitPointListCodes(nullptr);
  EXPECT_EQ(scrambled.Points[5].ListCode, 4);
  EXPECT_EQ(scrambled.UranianList[3].ListCode, 1);
  EXPECT_EQ(scrambled.UranianList[3].Index, 3);
  EXPECT_EQ(scrambled.ExtraList2[4].ListCode, 2);

  SetLanguage(LangEnglish);
  struct Case { int code, index; const char* name; const char* abbrev; };
  // The index counts within the list chosen by the code. In list 2 index 2 is the node of Mercury,
  // and in list 3 index 0 is the focus of the Sun.
  const Case cases[] = {{0, 0, "Aldebaran", "Ald"}, {1, 0, "Cupido", "Cup"},
                        {2, 2, "Node of Mercury", "NMe"}, {3, 0, "Empty focus of Sun", "FSu"}};
  for (const Case& c : cases) {
    QString name, abbrev;
    ev.ExtraPointName(ev.Chart, c.code, name, c.index);
    ev.ExtraPointAbbrev(ev.Chart, c.code, abbrev, c.index);
    EXPECT_EQ(name, QString(c.name)) << c.code;
    EXPECT_EQ(abbrev, QString(c.abbrev)) << c.code;
  }
  // An unknown list code must leave the caller's string as it was, so it starts with a text that
  // can be recognised.
  QString name = "kept";
  ev.ExtraPointName(ev.Chart, 7, name, 0);
  EXPECT_EQ(name, "kept");
  SetLanguage(LangFrench);
  ResetSpecialStarNames();
  ev.ExtraPointName(ev.Chart, 2, name, 2);
  EXPECT_EQ(name, QString::fromUtf8("Nœud de Mercure"));

  ev.GetTitle(name);
  EXPECT_EQ(name, QString::fromUtf8("Thème natal"));
  ev.Chart.DominantElement = 2;
  ev.DominantElementText(name);
  EXPECT_EQ(name, "Air");
}

TEST(MoonPhaseImage, OctantOfTheMoonAheadOfTheSun) {
  struct Case { double moon, sun; int picture; };
  // The Moon's lead over the Sun is brought into 0 to 360 and divided into steps of 45 degrees,
  // counted from 1. For 110 and 10 the lead is 100, in the third step; for 9 and 10 it is 359, in
  // the eighth; for 100 and 280 it is 180, in the fifth.
  const Case cases[] = {{110, 10, 3}, {11, 10, 1}, {9, 10, 8}, {0, 10, 8}, {350, 351, 8}, {100, 280, 5}};
  for (const Case& c : cases)
    EXPECT_TRUE(MoonPhaseImage(1, c.moon, c.sun).contains(QString("moonphases_%1.png").arg(c.picture)))
        << c.moon << " " << c.sun;
  EXPECT_EQ(MoonPhaseImage(0, 110, 10), "");
}

TEST_F(ChartDataTextTest, HintsOfPoints) {
  QString hint;
  // The arguments are the list, the point, the output and a flag that drops the kind name. List 4
  // is the first chart, with 0 the Sun, 1 the Moon, 2 Mercury and 3 Venus.
  ev.PointHint(4, 0, hint, 0);
  EXPECT_TRUE(hint.startsWith(QString::fromUtf8("<span class='hintTitle'>Soleil</span> Thème natal ")))
      << hint.toStdString();
  EXPECT_FALSE(hint.contains("moonphases")) << "the Sun has no Moon-phase picture";
  EXPECT_FALSE(hint.contains(" (")) << "no divisional abbreviation for the chart itself";
  EXPECT_TRUE(hint.contains("<hr />\r\n10° Capricorne"));
  EXPECT_TRUE(hint.contains("<br />23°  Sud  ")) << hint.toStdString();
  EXPECT_TRUE(hint.endsWith("   "));

  ev.PointHint(4, 1, hint, 1);
  EXPECT_TRUE(hint.startsWith("<span class='hintTitle'>Lune</span> ")) << "no kind name with the flag set";
  EXPECT_TRUE(hint.contains("moonphases_")) << hint.toStdString();

  ev.Chart.VariantType = 8;
  ev.PointHint(4, 2, hint, 1);
  EXPECT_TRUE(hint.contains(" (D9) ")) << hint.toStdString();
  ev.Chart.VariantType = 0;

  // For a chart of two people the hint also has to say whose point it is, so the name comes before
  // the kind.
  ev.Chart.Kind = 68;
  ev.PointHint(4, 2, hint, 0);
  EXPECT_TRUE(hint.startsWith(QString::fromUtf8("<span class='hintTitle'>Mercure</span> Jean Thème natal ")));

  Vars.ChartType = 2;
  ev.Chart.Kind = 107;
  ev.PointHint(4, 3, hint, 1);
  EXPECT_FALSE(hint.contains("hintTitle"));
  EXPECT_FALSE(hint.contains("<br />")) << "a heliocentric hint has no declination line";
  EXPECT_TRUE(hint.endsWith("   "));
  // The chart type goes back to 0 first, so the missing declination line in the next check is due
  // to AspectsUsed[0] alone.
  Vars.ChartType = 0;
  Vars.AspectsUsed[0] = false;
  ev.PointHint(4, 3, hint, 1);
  EXPECT_FALSE(hint.contains("<br />"));
  EXPECT_TRUE(hint.endsWith("   "));
}

TEST_F(ChartDataTextTest, HintsOfTheOtherWheels) {
  QString hint;
  ev.Chart.Kind = 75;
  ev.PointHint(5, 4, hint, 0);
  EXPECT_TRUE(hint.startsWith("<span class='hintTitle'>Mars</span> Marie\r\n<hr />\r\n")) << hint.toStdString();
  EXPECT_TRUE(hint.contains("<br />")) << "declination of the second chart";

  // Wheel3 has not been filled yet. The hint must still be written, with the point's title but no
  // name after it.
  ev.PointHint(6, 0, hint, 0);
  EXPECT_TRUE(hint.contains(QString::fromUtf8("<span class='hintTitle'>Soleil</span> \r\n"))) << "no third wheel";

  TEphem third = ev.Chart;
  third.Kind = 145;
  third.Names[D_nom] = "Profected";
  NewEphemCopy(&third, ev.Wheel3);
  // The kind of the first chart steers the heading of the third wheel. Under 107 the title is
  // followed by two blanks, under 75 by the wheel's kind name and its own name.
  ev.Chart.Kind = 107;
  ev.PointHint(6, 1, hint, 0);
  EXPECT_TRUE(hint.startsWith(QString::fromUtf8("<span class='hintTitle'>Lune</span>  ")))
      << "a label without a blank vanishes: " << hint.toStdString();
  EXPECT_TRUE(hint.contains("moonphases_"));
  ev.Chart.Kind = 75;
  ev.PointHint(6, 1, hint, 0);
  EXPECT_TRUE(hint.contains("Profections Profected")) << hint.toStdString();

  SetLanguage(LangEnglish);
  // The declination is split into degrees and minutes with the sign turned into a direction: -5.5
  // gives 5° South 30'. The negative speed adds the R.
  ev.Second.Points[1].Declination = -5.5;
  ev.Second.Points[1].Speed = -0.1;
  QString text = "unchanged";
  ev.DeclinationHint(7, 1, text);
  EXPECT_EQ(text, "unchanged") << "no fourth wheel";
  ev.DeclinationHint(9, 1, text);
  EXPECT_EQ(text, "unchanged");
  ev.DeclinationHint(5, 1, text);
  EXPECT_EQ(text, QString::fromUtf8(" R \r\n Declination:   5° South 30'"));

  ev.Chart.Label = "Return";
  ev.AppendLabelText(2313);
  EXPECT_EQ(ev.Chart.Label, "Return chart of two people");
  QString title = "Chart";
  AppendZodiacName(title);
  EXPECT_EQ(title, "Chart (tropical zodiac)");
  Vars.Opts[0] = true;
  // The title is set again because AppendZodiacName adds to it. The sidereal form has no
  // parentheses and also names the ayanamsa.
  title = "Chart";
  AppendZodiacName(title);
  EXPECT_EQ(title, "Chart Zodiac: sidereal, Lahiri ayanamsa");
}

}  // namespace
