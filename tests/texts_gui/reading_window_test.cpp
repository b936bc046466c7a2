// The reading window's rules, without the window: how it reads the links of its pages and
// what it prints of a page.
#include "../mainwindow/private_base.h"

#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/ResTexts.h"
#include "texts/gui/WinInterp.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

class ReadingWindowRules : public ::testing::Test {
protected:
  void SetUp() override { SetLanguage(LangFrench); }
  PrivateBase base;
};

// A lunar mansion's key up to "$"; a synastry aspect's two points, exchanged, and nothing
// without both numbers; a divisional chart by the last component's abbreviation.
TEST_F(ReadingWindowRules, LinksReadByTheWindowsRules) {
  struct TCase {
    const char* url;
    TWinInterpLink::Kind kind;
    int first, second;
  };
  const TCase cases[] = {
      {"file:///x/LINKDEMEURES Al Sharatain$", TWinInterpLink::Mansion, -1, -1},
      {"file:///x/aspects-3!5", TWinInterpLink::SynastryAspect, 5, 3},
      {"file:///x/aspects-3", TWinInterpLink::None, -1, -1},
      {"file:///x/aspects-!", TWinInterpLink::None, -1, -1},
      {"file:///x/aspects-a!b", TWinInterpLink::None, -1, -1},
      {"file:///x/page.htm", TWinInterpLink::None, -1, -1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.url);
    const TWinInterpLink link = ReadWinInterpLink(QLatin1String(c.url));
    EXPECT_EQ(link.kind, c.kind);
    EXPECT_EQ(link.first, c.first);
    EXPECT_EQ(link.second, c.second);
  }
  EXPECT_EQ(ReadWinInterpLink(QStringLiteral("file:///x/LINKDEMEURES Al Sharatain$rest")).key, QStringLiteral("Al Sharatain"));
  const TWinInterpLink division = ReadWinInterpLink(QStringLiteral("file:///x/") + DivChartAbbrev(9));
  EXPECT_EQ(division.kind, TWinInterpLink::DivisionalChart);
  EXPECT_EQ(division.division, 9);
}

// The reading window's print rules, first match: a print file given; a biorhythm,
// analysis or shad bala page on its white-background copy; a lunar calendar or the table
// of symbols on a copy without its backgrounds; any other page under the sheet numbers,
// an angels page without backgrounds.
TEST_F(ReadingWindowRules, PrintRulesFirstMatch) {
  const QString backgrounds = QStringLiteral(
      "<html><head><title>x</title></head><body background=\"../ressources/fondastuces.jpg\">"
      "<table background=\"../ressources/fond.jpg\"><tr><td background=\"fond.jpg\">texte</td></tr></table>"
      "</body></html>");
  struct TCase {
    const char* name;
    const char* printFile;
    const char* printed;  // the file the print window loads ("" : the page itself)
    const char* header;
    bool backgrounds;
  };
  const TCase cases[] = {
      {"__TempFile___print_bio4.htm", "given.htm", "given.htm", "", true},
      {"__TempFile___print_bio4.htm", "", "", "", true},
      {"__TempFile___print_Analyse2.htm", "", "", "", true},
      {"__TempFile___shadbalas_1_2.htm", "", "", "", true},
      {"__TempFile___calendrier3_7.htm", "", "__TempFile___Print_file.htm", "", true},
      {"tableausymboles.htm", "", "__TempFile___Print_file.htm", "", true},
      {"__TempFile__Angels12.htm", "", "", " &b-&p-", false},
      {"lecture.htm", "", "", " &b-&p-", true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QString page = LangResPath(QLatin1String(c.name));
    ASSERT_TRUE(SaveStrToFile(page, backgrounds));
    const QString given = *c.printFile ? LangResPath(QLatin1String(c.printFile)) : QString();
    const TWinInterpPrint print = PrepareWinInterpPrint(page, given, QString());
    EXPECT_EQ(print.page, *c.printed ? LangResPath(QLatin1String(c.printed)) : page);
    EXPECT_EQ(print.header, QLatin1String(c.header));
    EXPECT_EQ(print.backgrounds, c.backgrounds);
    const QString printed = LoadFileToStr(print.page);
    if (QLatin1String(c.printed) == QLatin1String("__TempFile___Print_file.htm")) {
      EXPECT_FALSE(printed.contains(QLatin1String("fondastuces")));
      EXPECT_TRUE(printed.contains(QLatin1String("<table background=\"\">")));
      EXPECT_TRUE(printed.contains(QLatin1String("<td background=\"fblanc.jpg\">")));
    } else if (!*c.printFile && !*c.header) {
      // The white background in place of the coloured one, in the page itself.
      EXPECT_TRUE(printed.contains(QLatin1String("<td background=\"fblanc.jpg\">")));
    } else if (!*c.printFile) {
      EXPECT_EQ(printed, backgrounds);
    }
    QFile::remove(page);
  }
}

}  // namespace
