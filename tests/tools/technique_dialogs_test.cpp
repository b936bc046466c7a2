// The small technique dialogs as the astrologer uses them: clicks and keys on the real
// dialogs, their results and the settings they leave.
#include "chart/AstroEvent.h"
#include "foundation/HelpTopics.h"
#include "foundation/JulianDate.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "foundation/gui/FrameDateProg.h"
#include "foundation/gui/Spins.h"
#include "tools/gui/ReturnDialogs.h"
#include "tools/gui/TechniqueChoiceDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct KeptVars {
  TVariables saved = Vars;
  ~KeptVars() { Vars = saved; }
};

void ClickMark(QAbstractButton* button) {
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

}  // namespace

// Each zodiac is stored as chosen (never its opposite), the topocentric box only outside
// "Auto", where it is greyed; Cancel stores nothing.
TEST(TechniqueDialogs, ReturnOptionsStoreTheChoice) {
  KeptVars kept;
  struct Case {
    int before;
    int chosen;
    bool topo;
    bool ok;
    int zodiac;     // stored afterwards
    bool parallax;  // stored afterwards
  };
  const Case cases[] = {
      {2, 0, true, true, 0, true},   {2, 1, true, true, 1, true},  {0, 1, false, true, 1, false},
      {1, 2, true, true, 2, false},  {0, 1, true, false, 0, false}, {1, 0, false, true, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before * 10 + c.chosen);
    Vars.ZodUsedRSRL = c.before;
    Vars.UseParallaxInRL = false;
    TDlgOptionsRs dlg(nullptr);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_TRUE(dlg.RadioButtons[c.before]->isChecked());
    EXPECT_EQ(dlg.CheckBox1->isEnabled(), c.before != 2);
    ClickMark(dlg.RadioButtons[c.chosen]);
    EXPECT_EQ(dlg.CheckBox1->isEnabled(), c.chosen != 2);
    if (c.topo) dlg.CheckBox1->setChecked(true);
    QTest::mouseClick(c.ok ? dlg.OKBtn : dlg.CancelBtn, Qt::LeftButton);
    EXPECT_EQ(dlg.result(), c.ok ? QDialog::Accepted : QDialog::Rejected);
    EXPECT_EQ(Vars.ZodUsedRSRL, c.zodiac);
    EXPECT_EQ(Vars.UseParallaxInRL, c.parallax);
  }
}

TEST(TechniqueDialogs, ReturnOptionsHelpShowsTheTip) {
  TDlgOptionsRs dlg(nullptr);
  int asked = 0;
  dlg.HelpAction = [&asked] { ++asked; };
  QTest::mouseClick(dlg.HelpBtn, Qt::LeftButton);
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(dlg.isVisible());
}

// Dates equal to 0 are left out; the ticked rows give their own dates, in list order.
TEST(TechniqueDialogs, DatesListGivesTheTickedDates) {
  const double d1 = 2460400.25, d2 = 2460800.75, d3 = 2461000.5;
  TDlgDatesEvent dlg(nullptr, {d1, 0.0, d2, d3});
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  ASSERT_EQ(dlg.ListBox1->count(), 3);
  EXPECT_TRUE(dlg.ListBox1->item(1)->text().startsWith(FormatJulDayText(2, d2)));
  QTest::mouseClick(dlg.ListBox1->viewport(), Qt::LeftButton, {}, dlg.ListBox1->visualItemRect(dlg.ListBox1->item(2)).center());
  QTest::mouseClick(dlg.ListBox1->viewport(), Qt::LeftButton, Qt::ControlModifier,
                    dlg.ListBox1->visualItemRect(dlg.ListBox1->item(0)).center());
  EXPECT_EQ(dlg.SelectedDates(), (std::vector<double>{d1, d3}));
}

TEST(TechniqueDialogs, ChooseCalcGivesItsKind) {
  for (int button = 0; button <= 3; ++button) {
    TDlgChooseCalc dlg(nullptr);
    EXPECT_EQ(dlg.Kind(), -1);
    EXPECT_TRUE(dlg.RadioButton1->isChecked());
    if (button == 2) dlg.RadioButton2->setChecked(true);
    if (button == 3) dlg.RadioButton3->setChecked(true);
    QTest::mouseClick(button == 0 ? dlg.CancelBtn : dlg.OKBtn, Qt::LeftButton);
    const int expected[] = {-1, 178, 172, 212};
    EXPECT_EQ(dlg.Kind(), expected[button]) << button;
  }
}

// The year wraps from 5400 to -5400 on the up arrow.
TEST(TechniqueDialogs, YearWrapsAtItsEnds) {
  TDlgSaisieAnnee dlg(nullptr, 5400);
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  dlg.Edit1->setFocus();
  QTest::keyClick(dlg.Edit1, Qt::Key_Up);
  EXPECT_EQ(dlg.Year(), -5400);
  QTest::keyClick(dlg.Edit1, Qt::Key_Down);
  EXPECT_EQ(dlg.Year(), 5400);
  EXPECT_EQ(dlg.Label1->text(), GetResText(QStringLiteral("_2776")));
}

// Jupiter: ten cycles of 12 … 118 years; the third gives three revolutions in days. Mars is
// asked by a year. The label and the list say the planet and the years in each edition.
TEST(TechniqueDialogs, CyclesOfAPlanet) {
  struct Case {
    int language;
    const char* label;
    const char* third;
  };
  for (const Case& c : {Case{LangFrench, "Cycle de Jupiter", "35 ans"}, Case{LangEnglish, "Cycle of Jupiter", "35 years"}}) {
    const int saved = Language();
    SetLanguage(c.language);
    TDlgCyclesRev dlg(nullptr, 2026, 5);
    SetLanguage(saved);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_EQ(dlg.Label1->text(), QString::fromUtf8(c.label));
    ASSERT_EQ(dlg.ListBox1->count(), 10);
    EXPECT_EQ(dlg.ListBox1->item(2)->text(), QString::fromUtf8(c.third));
    EXPECT_FALSE(dlg.CheckBox1->isVisible());
    dlg.ListBox1->setCurrentRow(2);
    QTest::keyClick(&dlg, Qt::Key_Return);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(dlg.Offset, 3 * 4332.5893487);
  }
  TDlgCyclesRev mars(nullptr, 2031, 4);
  mars.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&mars));
  EXPECT_FALSE(mars.ListBox1->isVisible());
  EXPECT_TRUE(mars.Edit1->isVisible());
  QTest::mouseClick(mars.OKBtn, Qt::LeftButton);
  EXPECT_EQ(mars.Offset, 2031);
  TDlgCyclesRev lilith(nullptr, 2026, 12);
  EXPECT_EQ(lilith.ListBox1->count(), 13);
  EXPECT_FALSE(lilith.CheckBox1->isHidden());
}

// No row selected gives 31; a row gives its planet, kept for the next time.
TEST(TechniqueDialogs, PlanetChoice) {
  {
    TPlaneChoice dlg(nullptr, 6);
    EXPECT_EQ(dlg.ListBox1->currentItem()->data(Qt::UserRole).toInt(), 6);
    dlg.ListBox1->clearSelection();
    QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
    EXPECT_EQ(dlg.Planet, 31);
  }
  TPlaneChoice dlg(nullptr, 6);
  ASSERT_EQ(dlg.ListBox1->count(), 13);  // Mercury .. the corrected Black Moon
  dlg.ListBox1->setCurrentRow(3);
  QTest::keyClick(&dlg, Qt::Key_Enter);
  EXPECT_EQ(dlg.Planet, 5);
  EXPECT_EQ(LastReturnPlanet(), 5);
}

// "Degré particulier" in Sagittarius at 6°24´05” gives 246.40138…°, and the settings keep
// the last search; without a house or a point the derived-house dialog stays open.
TEST(TechniqueDialogs, SearchAndDerivedHouseChoices) {
  KeptVars kept;
  const TPointSet keptPoints = ActivePointSet();
  ActivePointSet() = TPointSet((1ull << 30) - 1);  // points 0..29 in use
  Vars.Dlg_SearchPos_Op = 0;
  Vars.Dlg_SearchPos_Plane = 4;
  TDlgSearchPlaneReadings dlg(nullptr, true);
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  EXPECT_TRUE(dlg.ComboBox1->isEnabled());
  EXPECT_FALSE(dlg.ComboBox2->isEnabled());
  ClickMark(dlg.RadioButton2);
  EXPECT_TRUE(dlg.ComboBox2->isEnabled());
  EXPECT_FALSE(dlg.Edit1->isEnabled());
  ClickMark(dlg.CheckBox1);
  EXPECT_TRUE(dlg.Edit1->isEnabled());
  dlg.ComboBox2->setCurrentIndex(8);
  for (auto [edit, text] : {std::pair{dlg.Edit1, "6"}, std::pair{dlg.Edit2, "24"}, std::pair{dlg.Edit3, "5"}}) {
    edit->clear();
    QTest::keyClicks(edit, QLatin1String(text));
  }
  // A day typed that its month has not is refused on OK, never read as the next month's day.
  dlg.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
  dlg.FrameDate->SetJulDay(JulDayOf(10, 4, 2023));
  dlg.FrameDate->FDEdit1->clear();
  QTest::keyClicks(dlg.FrameDate->FDEdit1, QLatin1String("31"));
  ASSERT_NE(RecordingMessageBoxService(), nullptr);
  RecordingMessageBoxService()->requests.clear();
  QTest::mouseClick(dlg.Button1, Qt::LeftButton);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_NE(dlg.result(), QDialog::Accepted);
  ASSERT_EQ(RecordingMessageBoxService()->requests.size(), 1u);
  EXPECT_EQ(RecordingMessageBoxService()->requests[0].message,
            FormatResText(QStringLiteral("typed_day"), QStringLiteral("31/04/2023"), 30));
  EXPECT_TRUE(dlg.FrameDate->FDEdit1->hasFocus());
  EXPECT_EQ(dlg.FrameDate->FDEdit1->text(), QStringLiteral("31"));
  dlg.FrameDate->SetJulDay(2461041.5);
  QTest::mouseClick(dlg.Button1, Qt::LeftButton);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.Sign, 9);
  EXPECT_EQ(dlg.House, -1);
  EXPECT_NEAR(dlg.Degree, 246.4013888889, 1e-9);
  EXPECT_EQ(dlg.Point, 4);
  ActivePointSet() = keptPoints;
  EXPECT_EQ(Vars.Dlg_SearchPos_Op, 2);
  EXPECT_DOUBLE_EQ(Vars.Dlg_SearchPos_Date, 2461041.5);
  EXPECT_DOUBLE_EQ(dlg.StartDate, 2461041.5);

  TDlgDeriverMaison1 derive(nullptr);
  ASSERT_EQ(derive.ListBox1->count(), 12);
  ASSERT_EQ(derive.ListBox2->count(), 11);
  derive.ListBox2->setCurrentRow(-1);
  derive.show();
  QTest::mouseClick(derive.OKBtn, Qt::LeftButton);
  EXPECT_TRUE(derive.isVisible());
  derive.ListBox1->setCurrentRow(4);
  derive.ListBox2->setCurrentRow(9);
  QTest::mouseClick(derive.OKBtn, Qt::LeftButton);
  EXPECT_EQ(derive.House, 5);
  EXPECT_EQ(derive.Point, 15);  // Part of Fortune
}

TEST(TechniqueDialogs, EqualHousesPointAndHtmlOptions) {
  KeptVars kept;
  Vars.EGALS_SAVE = 31;  // none chosen: the Ascendant is offered
  TDlgPlanesEgales equal(nullptr);
  EXPECT_EQ(equal.RadioGroup1->count(), 28);
  EXPECT_EQ(equal.RadioGroup1->currentRow(), 16);
  equal.RadioGroup1->setCurrentRow(0);
  QTest::mouseClick(equal.OKBtn, Qt::LeftButton);
  EXPECT_EQ(equal.Point, 0);

  Vars.Opts[0] = false;
  TDlgOptionsCreationHTML html(nullptr);
  EXPECT_TRUE(html.PartChecked(0));
  EXPECT_FALSE(html.PartChecked(1));
  html.CheckListBox1->item(2)->setCheckState(Qt::Checked);
  html.RadioButtons[2]->setChecked(true);
  QTest::mouseClick(html.OKBtn, Qt::LeftButton);
  EXPECT_TRUE(HtmlCreationChoice().parts[2]);
  EXPECT_EQ(HtmlCreationChoice().send, 2);
  Vars.Opts[0] = true;
  TDlgOptionsCreationHTML sidereal(nullptr);
  EXPECT_TRUE(sidereal.PartChecked(1));
  EXPECT_EQ(sidereal.SendIndex(), 2);
}

// The help buttons of the date list, the return cycle, the passage search and the derived
// houses each open their own topic (193, 119, 194, 516).
TEST(TechniqueDialogs, HelpButtonsOpenTheirTopics) {
  KeptVars kept;
  std::vector<int> asked;
  InstallHelpTopicHandler([&asked](int topic) { asked.push_back(topic); });
  TDlgDatesEvent dates(nullptr, {2451545.0});
  dates.HelpBtn->click();
  TDlgCyclesRev cycles(nullptr, 2020, 5);
  cycles.HelpBtn->click();
  TDlgSearchPlaneReadings search(nullptr, false);
  search.Button3->click();
  TDlgDeriverMaison1 derive(nullptr);
  derive.Button1->click();
  InstallHelpTopicHandler(nullptr);
  EXPECT_EQ(asked, (std::vector<int>{193, 119, 194, 516}));
}
