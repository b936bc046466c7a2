// The keys of the new-chart dialog as a user presses them: a country typed by its first
// letters in the edition's language, Enter in the country box, the city list and a date
// field. Enter chooses in a list or a drop-down; it makes the chart only from a plain
// field, once a place is chosen.
#include "../shared/small_atlas.h"

#include "atlas/DataModule.h"
#include "atlas/gui/CityPanel.h"
#include "chartfiles/gui/NewChartDlg.h"
#include "foundation/JulianDate.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Variables.h"
#include "foundation/gui/DateControl.h"
#include "foundation/gui/UpDownEdit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Towns of countries whose names share their first letters in one edition or the other:
// Åland, Albania, Algeria and Germany ("Al..."), France, the United Kingdom, the United
// Arab Emirates and the United States.
QString SeveralCountriesAtlas() {
  static QTemporaryDir dir;
  static const QString folder = [] {
    BuildSmallAtlas(dir.path(), {"2950159",  // Berlin
                                 "2643743",  // London
                                 "2988507",  // Paris
                                 "5128581",  // New York City
                                 "292223",   // Dubai
                                 "3041732",  // Mariehamn
                                 "3183875",  // Tirana
                                 "2507480"});  // Algiers
    return dir.path();
  }();
  return folder;
}

void TypeKeys(QWidget* widget, const QString& text) {
  for (const QChar c : text) QTest::keyClick(widget, char(c.unicode()));
}

class NewChartKeys : public ::testing::TestWithParam<bool> {
protected:
  void SetUp() override {
    SetLanguage(GetParam() ? LangEnglish : LangFrench);
    kept_ = std::make_unique<TVariables>(Vars);
    keptBoxes_ = InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
    ASSERT_TRUE(userDir_.isValid());
    QString error;
    ASSERT_TRUE(DataModule2().Open(SeveralCountriesAtlas(), &error, userDir_.path())) << error.toStdString();
    ASSERT_TRUE(DataModule2().LocateCityInCountry(33, QStringLiteral("Paris"), -1));
    Vars.VillePredefine = FromCity(DataModule2().GetCurrentCity());
    Vars.UseEqTimeInCity = false;
  }
  void TearDown() override {
    Vars = *kept_;
    InstallMessageBoxService(std::move(keptBoxes_));
    SetLanguage(LangFrench);
  }
  // The dialog on screen with its fields filled but the place.
  void Open(TDlgDateNewThm& dlg) {
    dlg.LoadChart(TEphem{}, true);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    dlg.Edit1->setText(QStringLiteral("Anna"));
    dlg.SexeF->click();
  }
  // Types into the country box as a user: its text selected, then the letters.
  void TypeCountry(TDlgDateNewThm& dlg, const QString& letters) {
    QComboBox* box = dlg.DBPanelCities1->ComboBox1;
    box->setFocus();
    box->lineEdit()->selectAll();
    TypeKeys(box->lineEdit(), letters);
  }

private:
  std::unique_ptr<TVariables> kept_;
  std::unique_ptr<TMessageBoxService> keptBoxes_;
  QTemporaryDir userDir_;
};

}  // namespace

// Each beginning typed shows the first country of the list that begins with it, in the
// edition's language, and makes it the country whose towns are searched.
TEST_P(NewChartKeys, TypedCountryNamesFindTheirCountry) {
  TDlgDateNewThm dlg;
  Open(dlg);
  struct Case {
    const char* typed;
    const char* country;
  };
  const std::vector<Case> french = {{"Allem", "Allemagne"}, {"Fran", "France"}, {"Roy", "Royaume-Uni"}, {"Al", "Albanie"}};
  const std::vector<Case> english = {{"Germ", "Germany"}, {"Unit", "United Arab Emirates"}, {"United K", "United Kingdom"},
                                     {"Fra", "France"}};
  for (const Case& c : GetParam() ? english : french) {
    SCOPED_TRACE(c.typed);
    TypeCountry(dlg, QString::fromUtf8(c.typed));
    QLineEdit* edit = dlg.DBPanelCities1->ComboBox1->lineEdit();
    EXPECT_EQ(edit->text(), QString::fromUtf8(c.country));
    // The letters the user did not type are selected: the next letter replaces them.
    EXPECT_EQ(edit->selectedText(), QString::fromUtf8(c.country).mid(int(strlen(c.typed))));
    EXPECT_EQ(DataModule2().CurrentCountryName().trimmed(), QString::fromUtf8(c.country));
  }
}

// Enter in the country box chooses the country and goes on to the town; Enter with no
// town chosen makes no chart; Enter in the list of towns chooses the town; Enter in a date
// field then makes the chart, at that town.
TEST_P(NewChartKeys, EnterChoosesInListsAndValidatesOnceAPlaceIsChosen) {
  TDlgDateNewThm dlg;
  Open(dlg);
  QSignalSpy accepted(&dlg, &QDialog::accepted);
  TypeCountry(dlg, GetParam() ? QStringLiteral("Germ") : QStringLiteral("Allem"));
  QTest::keyClick(dlg.DBPanelCities1->ComboBox1->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(accepted.count(), 0);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(QApplication::focusWidget(), dlg.DBPanelCities1->Edit2);

  // No town chosen in the new country: Enter in the name field makes nothing.
  dlg.Edit1->setFocus();
  QTest::keyClick(dlg.Edit1, Qt::Key_Return);
  EXPECT_EQ(accepted.count(), 0);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(QApplication::focusWidget(), dlg.DBPanelCities1->Edit2);

  // The town found by its first letters, chosen with Enter in the list.
  TypeKeys(dlg.DBPanelCities1->Edit2, QStringLiteral("Ber"));
  ASSERT_GE(dlg.DBPanelCities1->ListBox1->count(), 1);
  QTest::keyClick(dlg.DBPanelCities1->Edit2, Qt::Key_Down);
  ASSERT_EQ(QApplication::focusWidget(), dlg.DBPanelCities1->ListBox1);
  QTest::keyClick(dlg.DBPanelCities1->ListBox1, Qt::Key_Return);
  EXPECT_EQ(accepted.count(), 0);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(DataModule2().GetCurrentCity().CityName, QStringLiteral("Berlin"));

  // Enter in a date field: the chart, at Berlin.
  QWidget* day = dlg.DateControl1->Field(3);
  day->setFocus();
  QTest::keyClick(day, Qt::Key_Return);
  EXPECT_EQ(accepted.count(), 1);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.Chart().Date.Place.CityName, QStringLiteral("Berlin"));
}

// A date typed in the dialog's date fields as a user types a birth certificate's date: the
// first field entered by Tab, "03", Tab, "02", Tab, "1992", Enter. The date kept is the one
// typed, in the edition's date order (day first in French: 3 February; month first in
// English: 2 March), never a date rolled over by the leading zeros.
TEST_P(NewChartKeys, TypedDateWithLeadingZerosIsTheDateKept) {
  Vars.FormatCalendar = GetParam() ? 1 : 0;
  TDlgDateNewThm dlg;
  Open(dlg);
  QSignalSpy accepted(&dlg, &QDialog::accepted);
  QWidget* first = dlg.DateControl1->Field(3);
  first->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(QTest::qWaitFor([&] { return first->hasFocus(); }));
  auto keys = [](const QString& text) {
    for (const QChar c : text) {
      QWidget* w = QApplication::focusWidget();
      ASSERT_NE(w, nullptr);
      if (c == u'\t') QTest::keyClick(w, Qt::Key_Tab);
      else if (c == u'\n') QTest::keyClick(w, Qt::Key_Return);
      else QTest::keyClick(w, char(c.unicode()));
    }
  };
  keys(QStringLiteral("03\t02\t1992\n"));
  ASSERT_EQ(accepted.count(), 1);
  const TSplitJulDay d = SplitJulDay(dlg.Chart().Date.TrueJulDay);
  EXPECT_EQ(d.day, GetParam() ? 2 : 3);
  EXPECT_EQ(d.month, GetParam() ? 3 : 2);
  EXPECT_EQ(d.year, 1992);
}

INSTANTIATE_TEST_SUITE_P(BothEditions, NewChartKeys, ::testing::Values(false, true));
