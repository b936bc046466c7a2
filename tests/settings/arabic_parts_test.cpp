// The Arabic-part formula files and their editor: the grid of the options dialog
// (rows written, deleted, limited to 200), the formula editor's codes read back by the
// parts computation, and the Part of Fortune of a chart against swetest.
#include "settings_fixture.h"

#include "foundation/GlobalSettings.h"
#include "settings/ArabicPartsFiles.h"
#include "settings/gui/ArabicPartsEditor.h"
#include "foundation/gui/ExtStringGrid.h"
#include "settings/gui/OptionsDlg.h"
#include "tools/ArabicParts.h"

#include "../shared/swetest_run.h"
#include "../shared/test_charts.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

const QString kBar = QString(QChar(0x00A6));

QString Cell(TOptionsDlg& d, int row, int column) {
  return d.StringGrid2->item(row, column) ? d.StringGrid2->item(row, column)->text() : QString();
}

}  // namespace

class PartsFiles : public TSettingsFolderTest {
protected:
  void SetUp() override {
    TSettingsFolderTest::SetUp();
    // The configuration's two files, as its first use makes them.
    EnsurePartsConfigFiles(ConfigWritePath(QStringLiteral("Defaut.cfgo2")));
  }
  QString Day() const { return PartsFilePath(QStringLiteral("Defaut.cfgo2"), true); }
};

// A row with an empty cell is written with its three fields and is there at the next load;
// spaces in a formula go; a file of lines without two separators shows one empty row.
TEST_F(PartsFiles, RowsWithEmptyCellsSurviveAndFormulasLoseTheirBlanks) {
  const std::vector<TPartRow> rows = {{"Fortune", "fortune", "16 + 1 - 0"}, {"Sans usage", "", "16+0-1"}, {"", "", ""}};
  ASSERT_TRUE(WritePartsFile(Day(), rows));
  const std::vector<TPartRow> back = ReadPartsFile(Day());
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0], (TPartRow{"Fortune", "fortune", "16+1-0"}));
  EXPECT_EQ(back[1], (TPartRow{"Sans usage", "", "16+0-1"}));
  EXPECT_EQ(ReadAll(Day()), QString("Fortune" + kBar + "fortune" + kBar + "16+1-0\r\nSans usage" + kBar + kBar + "16+0-1\r\n").toUtf8());

  ASSERT_TRUE(WriteAll(Day(), "rien\r\nun" + kBar.toUtf8() + "deux\r\n"));
  TOptionsDlg d;
  EXPECT_EQ(d.StringGrid2->rowCount(), 1);
  EXPECT_TRUE(Cell(d, 0, 0).isEmpty());
  d.Button8->click();
}

// Deleting the first of two rows deletes that row; a 201st row is refused; the grid is
// written to the kind it shows.
TEST_F(PartsFiles, GridDeletesTheRowChosenAndStopsAtTwoHundred) {
  ASSERT_TRUE(WritePartsFile(Day(), {{"Un", "un", "16+1-0"}, {"Deux", "deux", "16+0-1"}}));
  TOptionsDlg d;
  d.SetPage(16);
  ASSERT_EQ(d.StringGrid2->rowCount(), 2);
  d.StringGrid2->setCurrentCell(0, 0);
  d.findChild<QPushButton*>("Button4")->click();
  ASSERT_EQ(d.StringGrid2->rowCount(), 1);
  EXPECT_EQ(Cell(d, 0, 0), QStringLiteral("Deux"));

  auto* add = d.findChild<QPushButton*>("Button3");
  while (d.StringGrid2->rowCount() < kMaxPartRows) add->click();
  EXPECT_EQ(d.StringGrid2->rowCount(), 200);
  const size_t boxes = Recorder().requests.size();
  add->click();
  EXPECT_EQ(d.StringGrid2->rowCount(), 200);
  ASSERT_EQ(Recorder().requests.size(), boxes + 1);
  EXPECT_EQ(LastBox(), GetResText(QStringLiteral("errparts")));
  EXPECT_FALSE(LastBox().isEmpty());
  for (int r = 0; r < 200; ++r) {
    d.StringGrid2->setItem(r, 0, new QTableWidgetItem(QStringLiteral("P%1").arg(r)));
    d.StringGrid2->setItem(r, 1, new QTableWidgetItem(QStringLiteral("p%1").arg(r)));
    d.StringGrid2->setItem(r, 2, new QTableWidgetItem(QStringLiteral("16+1-0")));
  }
  // The night kind shown: the night file is written, the day file stays.
  const QByteArray day = ReadAll(Day());
  d.RadioGroup6->button(1)->click();
  for (int r = 0; r < 200; ++r) {
    d.StringGrid2->setRowCount(200);
    d.StringGrid2->setItem(r, 0, new QTableWidgetItem(QStringLiteral("N%1").arg(r)));
    d.StringGrid2->setItem(r, 1, new QTableWidgetItem(QStringLiteral("n%1").arg(r)));
    d.StringGrid2->setItem(r, 2, new QTableWidgetItem(QStringLiteral("16+0-1")));
  }
  d.Button9Click();
  EXPECT_EQ(ReadAll(Day()), day);
  EXPECT_EQ(ReadPartsFile(PartsFilePath(QStringLiteral("Defaut.cfgo2"), false)).size(), 200u);
  d.Button8->click();
}

// Saving under a new name carries the edited formulas to it; the old configuration keeps
// the formulas it had when the dialog opened.
TEST_F(PartsFiles, NewConfigurationTakesTheEditsTheOldOneKeepsItsParts) {
  const QByteArray before = ReadAll(Day());
  ASSERT_FALSE(before.isEmpty());
  TOptionsDlg d;
  d.StringGrid2->setItem(0, 0, new QTableWidgetItem(QStringLiteral("Changée")));
  d.Button9Click();
  EXPECT_NE(ReadAll(Day()), before);
  CarryPartsFiles(QStringLiteral("Defaut.cfgo2"), QStringLiteral("neuve.cfgo2"));
  EXPECT_EQ(ReadAll(Day()), before);
  EXPECT_EQ(ReadPartsFile(PartsFilePath(QStringLiteral("neuve.cfgo2"), true)).front().name, QStringLiteral("Changée"));
  d.Button8->click();
}

// The editor: the worked formulas open as they read and rebuild unchanged; every entry
// of the operand lists gives a code that opens on the same entry and that the parts
// computation reads.
TEST_F(PartsFiles, EditorCodesReadBackTheSame) {
  struct Case {
    const char* formula;
    const char* words;
    const char* rebuilt;
  };
  const Case cases[] = {
      {"16+1-0", "Ascendant + Lune - Soleil", "16+1-0"},
      {"16+12°30-0", "Ascendant + 12°30 - Soleil", "16+12°30-0"},
      {"", "Ascendant + Soleil - Soleil", "16+0-0"},
      {"C1+M1-MP1", "", "C1+M1-MP1"},
      {"P1+fortune-0", "", "P1+fortune-0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.formula);
    TDlgArabicParts e(nullptr, {"fortune", "esprit"}, QString::fromUtf8(c.formula));
    EXPECT_EQ(e.Formula, QString::fromUtf8(c.rebuilt));
    if (*c.words) { EXPECT_EQ(e.Soluce->text(), QString::fromUtf8(c.words)); }
  }
  {
    TDlgArabicParts e(nullptr, {"fortune"}, "16+12°30-0");
    EXPECT_EQ(e.RadioGroup2->checkedId(), 1);
    EXPECT_EQ(e.Edit2->text(), QStringLiteral("12°30"));
    e.RadioGroup2->button(2)->click();
    EXPECT_EQ(e.Formula, QStringLiteral("16+fortune-0"));
    EXPECT_TRUE(e.Soluce->text().contains(TDlgArabicParts::PartPrefix() + "fortune"));
  }
  TDlgArabicParts e(nullptr, {}, "16+1-0");
  QStringList lines;
  for (int i = 0; i < e.Box1->count(); ++i) {
    e.Box1->setCurrentIndex(i);
    const QString code = e.Formula;
    TDlgArabicParts again(nullptr, {}, code);
    EXPECT_EQ(again.Box1->currentIndex(), i) << qPrintable(code);
    EXPECT_EQ(again.Formula, code);
    lines << QStringLiteral("E%1").arg(i) + kBar + QStringLiteral("e%1").arg(i) + kBar + code;
  }
  EXPECT_EQ(e.Box1->count(), 100);
  // The ruler of the Moon's position and the ruler of house II differ.
  EXPECT_EQ(e.OperandCode(TDlgArabicParts::PositionRulerText(1)), QStringLiteral("MP1"));
  EXPECT_EQ(e.OperandCode(TDlgArabicParts::HouseRulerText(2)), QStringLiteral("M2"));
  SetUpPlacidusChartOptions();
  TAstroEvent chart;
  ComputeParisChart2000(chart);
  ASSERT_TRUE(WriteAll(Day(), lines.join("\r\n").toUtf8()));
  const TCalcParts parts(chart, Day(), true);
  EXPECT_TRUE(parts.Ok()) << qPrintable(parts.Error());
  EXPECT_EQ(parts.Parts.size(), 100u);
}

// The Part of Fortune of the formula files as the grid writes them: Asc + Moon - Sun by
// day, Asc + Sun - Moon by night, at Montreal on a clock five hours behind UT.
// swetest 2.10.03 -bj<ut> -ut -p01 -fl (Sun, Moon) and -house<lon>,<lat>,P (Ascendant,
// line 13); tolerance 1e-3 degree (the program's positions are apparent, as swetest's).
TEST_F(PartsFiles, PartOfFortuneByDayAndByNightAgainstSwetest) {
  SetUpPlacidusChartOptions();
  Vars.CalcNightFortuna = true;
  ASSERT_TRUE(WritePartsFile(Day(), {{"Part de Fortune", "fortune", "16+1-0"}}));
  ASSERT_TRUE(WritePartsFile(PartsFilePath("Defaut.cfgo2", false), {{"Part de Fortune", "fortune", "16+0-1"}}));
  const tcity montreal = TestPlace(QStringLiteral("Montréal"), 45.5017, -73.5673);
  struct Case {
    double ut;
    bool day;
  };
  const Case cases[] = {{swe_julday(2000, 6, 21, 17.0, SE_GREG_CAL), true}, {swe_julday(2000, 6, 21, 5.0, SE_GREG_CAL), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.day);
    TAstroEvent chart;
    ComputeChartAt(chart, montreal, c.ut, 107, 5.0);
    const TCalcParts parts(chart);
    ASSERT_TRUE(parts.Ok()) << qPrintable(parts.Error());
    ASSERT_EQ(parts.Parts.size(), 1u);
    EXPECT_EQ(parts.IsDay, c.day);
    const QList<double> sun = SwetestNumbers({QStringLiteral("-bj%1").arg(c.ut, 0, 'f', 10), "-ut", "-p01", "-fl"});
    ASSERT_EQ(sun.size(), 2);
    const double asc = SwetestAscendant(c.ut, montreal.Longitude, montreal.Latitude);
    const double expected = std::fmod((c.day ? asc + sun[1] - sun[0] : asc + sun[0] - sun[1]) + 720.0, 360.0);
    EXPECT_LT(ArcBetween(parts.Parts[0].Longitude, expected), 1e-3);
  }
}
