// The page of a symbolic degree, the degree-system files, and the information
// panel's degree of the selected point (kind 14) over the chart of 1 January 2000
// 12h UT at Paris: Sun 280°22′08″ tropical (swetest 2.10), 256°31′ Lahiri.
#include "chart/AstroEvent.h"
#include "chart/ChartRulers.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/IniFile.h"
#include "foundation/Language.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "texts/ConstructInfos.h"
#include "texts/InfoPageKinds.h"
#include "texts/SymbolicDegrees.h"
#include "texts/TextServices.h"

#include "../shared/test_charts.h"
#include "../shared/test_pages.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Writes degree pages, degree-system files and panel pages into the language resource folder, then
// checks what is read back. The flags of the shown lists are global and the chosen system's name
// lives in IniDeg.ini, so a test sets the one it depends on before it builds or loads. The fixture
// keeps both before each test and puts them back afterwards. Paths added to its list of written
// files are deleted at the end, so a test that creates a file has to register it there.
void StoreDegreeSystemName(const QString& ini, const QString& name) {
  TIniFile file(ini);
  file.WriteString(QStringLiteral("Conf"), QStringLiteral("Name"), name);
  ASSERT_TRUE(file.UpdateFile());
}

class SymbolicDegreesTest : public TPlacidusDatabaseTest {
protected:
  void SetUp() override {
    TPlacidusDatabaseTest::SetUp();
    InstallTextServices();
    SetLanguage(LangFrench);
    keptFlags = DegreeSystemFlags();
    // Stays empty when there is no settings file, which tells TearDown to delete the one a test
    // made instead of restoring a text.
    keptIni = ReadTextFile(ini);
  }
  void TearDown() override {
    DegreeSystemFlags() = keptFlags;
    if (keptIni)
      SaveStrToFile(ini, *keptIni);
    else
      QFile::remove(ini);
    for (const QString& f : written) QFile::remove(f);
    TPlacidusDatabaseTest::TearDown();
  }
  // An empty path means that no page was made: nothing is recorded, so the last entry of the list
  // is still the latest real page. Entities are turned back into accented letters so that labels
  // such as "0° Bélier" can be matched.
  QString Page(int degree, bool menu, bool note) {
    const QString path = WriteDegreePage(degree, menu, note);
    if (path.isEmpty()) return QString();
    written << path;
    return HtmlToAccents(ReadTextFile(path).value_or(QString()));
  }

  // As a member, held from before SetUp until after TearDown, so it also covers the restoring and
  // deleting of files.
  TPageFilesLock pages;
  TDegreeSystemFlags keptFlags{};
  QString ini = LangResPath(QStringLiteral("IniDeg.ini"));
  std::optional<QString> keptIni;
  QStringList written;
};

TEST_F(SymbolicDegreesTest, DegreePages) {
  DegreeSystemFlags() = {true, true, true, true, true, false};
  struct Case {
    int degree;
    bool menu, note;
    QString label;
    QString idea;  // words of the general idea (source Degres, List2)
  };
  // Degrees count from 0 at the start of Aries, 30 to a sign: 284 = 9 × 30 + 14 is 14° of the
  // tenth sign, and 359 = 11 × 30 + 29 the last degree of the twelfth.
  const Case cases[] = {
      {0, true, false, QStringLiteral("0° Bélier"), QStringLiteral("Le germe")},
      {359, false, true, QStringLiteral("29° Poissons"), QStringLiteral("Le seuil")},
      {284, false, false, QStringLiteral("14° Capricorne"), QStringLiteral("Le cœur du signe")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degree);
    const QString page = Page(c.degree, c.menu, c.note);
    // Page has just recorded the full path, while LastDegreePage gives a name that LangResPath
    // must complete. QFileInfo compares the files, not the spelling of their paths.
    EXPECT_EQ(QFileInfo(LangResPath(LastDegreePage())), QFileInfo(written.last()));
    EXPECT_TRUE(page.startsWith(QStringLiteral("<div style=\"text-align: left; padding: 3mm\"><h2>") +
                                c.label))
        << qPrintable(page);
    EXPECT_TRUE(page.contains(GetResText(QStringLiteral("deg_symb_8")) + QStringLiteral("</span>&nbsp;: ") + c.idea))
        << qPrintable(page);
    // Only the general ideas have texts here: no empty paragraph for the other lists.
    EXPECT_EQ(page.count(QStringLiteral("padding-top: 2mm")), 1);
    EXPECT_EQ(page.contains(QStringLiteral("btn_menudegres")), c.menu);
    EXPECT_EQ(page.contains(GetResText(QStringLiteral("deg_symb_tropical"))), c.note);
    EXPECT_TRUE(page.endsWith(QStringLiteral("</div>")));
  }
  // Each page its own file; no page for a degree outside the zodiac.
  EXPECT_NE(written[0], written[1]);
  // 360 is refused, not wrapped to 0, so a caller that adds an offset must first bring the sum
  // back into 0 to 359.
  EXPECT_TRUE(WriteDegreePage(360, false, false).isEmpty());
  EXPECT_TRUE(WriteDegreePage(-1, false, false).isEmpty());

  // Lists without texts for the degree: a plain note.
  DegreeSystemFlags() = {true, false, true, true, false, false};
  // Degree 12 is inside the zodiac, so a page is still written although the second and fifth flags
  // are now off.
  const QString none = Page(12, false, false);
  EXPECT_TRUE(none.contains(GetResText(QStringLiteral("deg_symb_none")).left(20))) << qPrintable(none);
  EXPECT_FALSE(none.contains(QStringLiteral("padding-top: 2mm")));
}

// The old code-page references of the stored texts: decoded whole, with no stray ";".
TEST(SymbolicDegreeTexts, ReferencesDecodedWhole) {
  // The same reference is tried with its semicolon, without it, and with a space after the
  // ampersand. Quotation marks become guillemets, the joined oe two letters, doubled paragraph
  // tags a single pair, and a font size bold.
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"&#147;Le feu&#148;", "«Le feu»"},
               {"&#147Le feu&#148", "«Le feu»"},
               {"& 147x& 148", "«x»"},
               {"c&#156;ur, &#140;IL", "coeur, OEIL"},
               {"<p><p>a</p></p>", "<p>a</p>"},
               {"<font size=4>T</font>", "<b>T</b>"}};
  for (const auto& c : cases) EXPECT_EQ(CleanDegreeText(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST_F(SymbolicDegreesTest, DegreeSystemFiles) {
  const QString own = LangResPath(QStringLiteral("essai_test.degree"));
  // Registered before the file exists, so it is removed even when an assertion ends the test
  // early.
  written << own;
  // This pattern differs from its own reverse, so flags read back in the opposite order would
  // fail.
  const TDegreeSystemFlags flags{false, true, false, false, true, true};
  ASSERT_TRUE(WriteDegreeSystemFile(own, flags));
  EXPECT_EQ(QFileInfo(own).size(), 6) << "six bytes";
  struct Case {
    QString stored;  // the name written to IniDeg.ini
    QString expected;
  };
  // The last case names a file that does not exist: loading falls back to defaut.degree.
  const Case cases[] = {
      {own, own},
      // Only a file name is taken from the settings.
      {QStringLiteral("../../../essai_test.degree"), own},
      {QStringLiteral("manquant.degree"), LangResPath(QStringLiteral("defaut.degree"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qPrintable(c.stored));
    StoreDegreeSystemName(ini, c.stored);
    EXPECT_EQ(QFileInfo(LoadDegreeSystem()), QFileInfo(c.expected));
  }
  // The folder given here is dropped on the way too: only the file name leads back to the test's
  // file.
  ASSERT_TRUE(SaveActiveDegreeSystem(QStringLiteral("/ailleurs/") + QFileInfo(own).fileName()));
  EXPECT_EQ(QFileInfo(LoadDegreeSystem()), QFileInfo(own));
  // Set to values other than those in the file, so the comparison passes only if the read really
  // replaced them.
  DegreeSystemFlags() = {true, true, true, true, true, false};
  ASSERT_TRUE(ReadDegreeSystemFlags(own));
  EXPECT_EQ(DegreeSystemFlags(), flags);
  // The installed default system shows every list.
  ASSERT_TRUE(ReadDegreeSystemFlags(LangResPath(QStringLiteral("defaut.degree"))));
  EXPECT_EQ(DegreeSystemFlags(), (TDegreeSystemFlags{true, true, true, true, true, false}));
  // A missing or short file changes nothing.
  const QString shortFile = LangResPath(QStringLiteral("court_test.degree"));
  written << shortFile;
  // Two bytes where six are needed: the read is refused as a whole.
  ASSERT_TRUE(SaveStrToFile(shortFile, QStringLiteral("ab")));
  EXPECT_FALSE(ReadDegreeSystemFlags(shortFile));
  EXPECT_FALSE(ReadDegreeSystemFlags(LangResPath(QStringLiteral("absent_test.degree"))));
  // Still the values read from defaut.degree above, so neither failed read touched them.
  EXPECT_EQ(DegreeSystemFlags(), (TDegreeSystemFlags{true, true, true, true, true, false}));
}

TEST_F(SymbolicDegreesTest, PanelShowsTheTropicalDegreeOfTheSelectedPoint) {
  // Fixes the system, so the result does not depend on the settings found on the machine.
  StoreDegreeSystemName(ini, QStringLiteral("defaut.degree"));
  TAstroEvent chart;
  ComputeParisChart2000(chart);
  TConstructInfos infos;
  infos.SetChart(&chart);
  const QString file = LangResPath(QStringLiteral("_tempfile_testdeg.Htm"));
  written << file;
  infos.SetFileName(file);
  struct Case {
    int selected, offset;
    bool sidereal;
    QString label;
  };
  // The Sun at 280°22′ gives 280 − 270 = 10° Capricorn; an offset of −1 gives 279°22′, so 9°. The
  // sidereal 256°31′ would fall in Sagittarius, so the last label shows that the tropical place is
  // used.
  const Case cases[] = {
      {0, 0, false, QStringLiteral("10° Capricorne")},
      {31, -1, false, QStringLiteral("9° Capricorne")},  // no point chosen: the Sun
      {0, 90, false, QStringLiteral("10° Bélier")},      // 370°22′ wraps to 10°
      {0, 0, true, QStringLiteral("10° Capricorne")},    // tropical even in the sidereal zodiac, with the note
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qPrintable(c.label));
    chart.Chart.SelectedPoint = c.selected;
    TSiderealSwitch zodiac(c.sidereal);
    ASSERT_TRUE(BuildInfoPageOfKind(infos, 14, c.offset));
    // Building the panel also writes a degree page of its own, which has to be deleted as well.
    written << LangResPath(LastDegreePage());
    const QString page = HtmlToAccents(ReadTextFile(file).value_or(QString()));
    EXPECT_TRUE(page.contains(QStringLiteral("<h2>") + c.label)) << qPrintable(page);
    EXPECT_TRUE(page.contains(QStringLiteral("btn_menudegres")));
    EXPECT_EQ(page.contains(GetResText(QStringLiteral("deg_symb_tropical"))), c.sidereal);
    // The switch is still in force here, so the setting must equal this case's value, not the one
    // from before the loop.
    EXPECT_EQ(Vars.Opts[0], c.sidereal) << "the zodiac setting is put back";
  }
}

}  // namespace
