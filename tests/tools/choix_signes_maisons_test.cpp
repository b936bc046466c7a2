// "Choisir un signe" as the astrologer uses it: signs or houses, the checked number on OK,
// nothing on Cancel or when nothing is checked, and the wording of each edition.
#include "foundation/Language.h"
#include "tools/gui/DlgChoixSignesMaisons.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Clicks a radio button on its round mark, where the astrologer clicks.
void ClickMark(QRadioButton* button) {
  // Without an explicit point the click would land in the middle of the widget, which on a wide
  // button with a short label can lie outside the area that reacts. Eight pixels from the left at
  // mid-height falls on the mark whatever the label's length.
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

// Restores the previous language when the block ends, also when a failed ASSERT leaves the test
// early, so the tests that run next in the same process are unaffected.
struct SignsLanguageScope {
  explicit SignsLanguageScope(int language) : saved(Language()) { SetLanguage(language); }
  ~SignsLanguageScope() { SetLanguage(saved); }
  int saved;
};

TEST(ChoixSignesMaisons, ChoiceAfterClicks) {
  struct Case {
    const char* what;
    bool housesAllowed;
    int mode;
    int toggles;      // clicks on "Maisons"/"Signes"
    int checked;      // 1..12 radio button clicked, 0 none
    bool ok;          // OK, else Cancel
    // Expected Choice, 1 to 12; 0 stands for both Cancel and OK with nothing checked.
    int choice;
    bool isSign;
    bool toggleShown;
  };
  // In the mode 3 row the switch button is hidden although houses are allowed, and the dialog is
  // on houses without a click.
  const Case cases[] = {
      {"sign only", false, 0, 0, 5, true, 5, true, false},
      {"houses allowed, signs kept", true, 0, 0, 12, true, 12, true, true},
      {"switched to houses", true, 0, 1, 3, true, 3, false, true},
      {"back to signs", true, 0, 2, 9, true, 9, true, true},
      {"mode 3 opens on houses", true, 3, 0, 7, true, 7, false, false},
      {"nothing checked", true, 0, 0, 0, true, 0, true, true},
      {"cancelled", true, 0, 1, 4, false, 0, false, true},
  };
  for (const Case& c : cases) {
    TDlg_ChoixSignesMaisons dlg(nullptr, c.housesAllowed, c.mode);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg)) << c.what;
    EXPECT_EQ(dlg.Button1->isVisible(), c.toggleShown) << c.what;
    // Parity decides the list: one click shows the houses, two return to the signs.
    for (int i = 0; i < c.toggles; ++i) QTest::mouseClick(dlg.Button1, Qt::LeftButton);
    // Numbers count from 1 and the array from 0, so 5 clicks RadioButtons[4]. The guard keeps 0
    // from becoming index -1, which size_t would turn into a huge one.
    if (c.checked > 0) ClickMark(dlg.RadioButtons[size_t(c.checked - 1)]);
    QTest::mouseClick(c.ok ? dlg.OKBtn : dlg.CancelBtn, Qt::LeftButton);
    EXPECT_EQ(dlg.result(), c.ok ? QDialog::Accepted : QDialog::Rejected) << c.what;
    EXPECT_EQ(dlg.Choice, c.choice) << c.what;
    // After Cancel only Choice is checked; the isSign value of that row is not compared.
    if (c.ok) { EXPECT_EQ(dlg.IsSign, c.isSign) << c.what; }
  }
}

// A number checked among the signs is still checked among the houses.
TEST(ChoixSignesMaisons, CheckedNumberSurvivesTheSwitch) {
  TDlg_ChoixSignesMaisons dlg(nullptr, true);
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  // Index 10 is number 11, the Choice expected after the switch.
  ClickMark(dlg.RadioButtons[10]);
  QTest::mouseClick(dlg.Button1, Qt::LeftButton);
  EXPECT_TRUE(dlg.ShowsHouses());
  QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
  EXPECT_EQ(dlg.Choice, 11);
  EXPECT_FALSE(dlg.IsSign);
}

TEST(ChoixSignesMaisons, WordingOfEachEdition) {
  struct Case {
    int language;
    const char *signsTitle, *firstSign, *lastSign, *toHouses;
    const char *housesTitle, *firstHouse, *lastHouse, *toSigns, *ok, *cancel;
  };
  const Case cases[] = {
      {LangFrench, "Choisir un signe", "Bélier", "Poissons", "Maisons", "Choisir une maison", "Maison I", "Maison XII",
       "Signes", "OK", "Annuler"},
      {LangEnglish, "Choose a sign", "Aries", "Pisces", "Houses", "Choose a house", "House I", "House XII", "Signs",
       "OK", "Cancel"},
  };
  for (const Case& c : cases) {
    // Must come before the dialog, whose captions are expected in this language from the start.
    // Being declared first, it is also destroyed last, after the dialog.
    SignsLanguageScope scope(c.language);
    TDlg_ChoixSignesMaisons dlg(nullptr, true);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8(c.signsTitle));
    EXPECT_EQ(dlg.RadioButtons[0]->text(), QString::fromUtf8(c.firstSign));
    EXPECT_EQ(dlg.RadioButtons[11]->text(), QString::fromUtf8(c.lastSign));
    // The switch button names the list it leads to, not the one on show: "Maisons" over the signs,
    // "Signes" over the houses.
    EXPECT_EQ(dlg.Button1->text(), QString::fromUtf8(c.toHouses));
    EXPECT_EQ(dlg.OKBtn->text(), QString::fromUtf8(c.ok));
    EXPECT_EQ(dlg.CancelBtn->text(), QString::fromUtf8(c.cancel));
    QTest::mouseClick(dlg.Button1, Qt::LeftButton);
    EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8(c.housesTitle));
    EXPECT_EQ(dlg.RadioButtons[0]->text(), QString::fromUtf8(c.firstHouse));
    EXPECT_EQ(dlg.RadioButtons[11]->text(), QString::fromUtf8(c.lastHouse));
    EXPECT_EQ(dlg.Button1->text(), QString::fromUtf8(c.toSigns));
  }
}

}  // namespace
