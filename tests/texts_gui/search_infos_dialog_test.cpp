// The information search dialog as the user meets it, offscreen: tabs clicked,
// a button chosen, OK or Cancel pressed, the choice read back.
#include "foundation/Language.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "texts/gui/DlgSearchInfos.h"

#include "../shared/test_charts.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class SearchInfosDialogTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(InitDataPaths());
    kept = Vars;
    SetLanguage(LangFrench);
  }
  void TearDown() override {
    Vars = kept;
    SetLanguage(LangFrench);
  }
  // Clicks the tab, then the button of that tab (0-based), then OK.
  static void Choose(TDlgSearchInfos& dialog, int tab, int button) {
    // The click goes to the tab bar, at the centre of the tab's own rectangle, so the page changes
    // through the same path as a user's click.
    QTabBar* bar = dialog.PageControl1->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
    if (button >= 0) {
      // RadioButtons is one run over the three tabs: signs from 0, houses from 12, points from 24.
      // Tab 2, button 4 is therefore RadioButtons[28].
      const int first[] = {0, 12, 24};
      QRadioButton* b = dialog.RadioButtons[size_t(first[tab] + button)];
      // A radio button takes clicks only on its mark and label, so the point is near the left
      // edge; the centre of a wide button could miss both.
      QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
    QTest::mouseClick(dialog.Button1, Qt::LeftButton);
  }
  TVariables kept;
};

TEST_F(SearchInfosDialogTest, OkGivesTheChoiceOfTheTabShown) {
  struct Case {
    bool indian;
    int tab, button;  // button -1: untouched
    int kind, sign, house, planet;
  };
  // Kind is the tab plus one. Signs and houses count from 1, so button 11 gives sign 12 and button
  // 6 house 7. What the tab shown does not choose reads -1 for a sign or house and 31 for a
  // planet.
  const Case cases[] = {
      {false, 0, -1, 1, 1, -1, 31},  // the first sign is selected when the dialog opens
      {false, 0, 11, 1, 12, -1, 31},
      {false, 1, 6, 2, -1, 7, 31},
      {false, 2, 4, 3, -1, -1, 4},  // Mars, fifth in the plain order
      {true, 2, 2, 3, -1, -1, 4},   // Mars, third in the Indian order
      {true, 2, 3, 3, -1, -1, 2},
      {false, 2, 8, 3, -1, -1, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "tab " << c.tab << " button " << c.button << " indian " << c.indian);
    // Set before the dialog is built, since its point buttons follow this order: planet 4 is
    // button 4 in the plain order and button 2 in the Indian one.
    Vars.OrderToHindu = c.indian;
    TDlgSearchInfos dialog(nullptr);
    dialog.show();
    Choose(dialog, c.tab, c.button);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Kind(), c.kind);
    EXPECT_EQ(dialog.Sign(), c.sign);
    EXPECT_EQ(dialog.House(), c.house);
    EXPECT_EQ(dialog.Planet(), c.planet);
  }
}

TEST_F(SearchInfosDialogTest, ButtonsNameSignsHousesAndPointsInTheEditionsLanguage) {
  for (int language : {int(LangFrench), int(LangEnglish)}) {
    SetLanguage(language);
    Vars.OrderToHindu = true;
    TDlgSearchInfos dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), language == LangFrench ? QStringLiteral("Recherche d'informations")
                                                           : QStringLiteral("Information search"));
    EXPECT_EQ(dialog.PageControl1->tabText(2),
              language == LangFrench ? QStringLiteral("Planètes") : QStringLiteral("Planets"));
    EXPECT_EQ(dialog.Label2->text(),
              language == LangFrench ? QStringLiteral("Indiquez la maison désirée") : QStringLiteral("Choose the house"));
    EXPECT_EQ(dialog.RadioButtons[0]->text(), ZodiacSignName(1));
    // Tenth button of the houses' run, which starts at 12: index 21 carries house 10.
    EXPECT_EQ(dialog.RadioButtons[12 + 9]->text(), HouseName(10));
    EXPECT_EQ(dialog.RadioButtons[24 + 2]->text(), PlanetName(4));
    EXPECT_EQ(dialog.RadioButtons[24 + 8]->text(), PlanetName(11));
    EXPECT_EQ(dialog.PageControl1->currentIndex(), 0);
  }
}

TEST_F(SearchInfosDialogTest, TabsHelpAndCancel) {
  TDlgSearchInfos dialog(nullptr);
  // Kinds 0 and 4 have no tab and must leave the current one. They come after 2, so the tab to
  // keep is index 1, and a fall back to the first tab would show.
  for (int kind : {3, 2, 0, 4, 1}) {
    const int before = dialog.PageControl1->currentIndex();
    dialog.SelectTab(kind);
    EXPECT_EQ(dialog.PageControl1->currentIndex(), kind >= 1 && kind <= 3 ? kind - 1 : before) << kind;
  }
  EXPECT_EQ(dialog.TabSheet1->Color(), QColor(0xDA, 0xE7, 0xEB));

  // Without a help to ask the button is off; with one it asks for the dialog's topic.
  EXPECT_FALSE(dialog.Button3->isEnabled());
  int asked = 0;
  dialog.SetHelp([&](int topic) { asked = topic; });
  dialog.show();
  QTest::mouseClick(dialog.Button3, Qt::LeftButton);
  EXPECT_EQ(asked, 266);

  dialog.SelectTab(2);
  // Index 15 is the fourth house button. After Cancel the house still reads -1 and the kind 1,
  // though the houses' tab was showing.
  QTest::mouseClick(dialog.RadioButtons[15], Qt::LeftButton, {}, QPoint(6, 10));
  QTest::mouseClick(dialog.Button2, Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_EQ(dialog.Kind(), 1);
  EXPECT_EQ(dialog.House(), -1);
}

}  // namespace
