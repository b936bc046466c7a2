// The keys of the new-chart dialog as a user presses them: a country typed by its first
// letters in the edition's language, Enter in the country box, the city list and a date
// field. Enter chooses in a list or a drop-down; it makes the chart only from a plain
// field, once a place is chosen.
#include "../shared/small_atlas.h"

#include "atlas/DataModule.h"
#include "atlas/gui/CityPanel.h"
#include "chartfiles/gui/NewChartDlg.h"
#include "chartfiles/gui/JulianCalendar.h"
#include "foundation/DateControlCalc.h"
#include "foundation/JulianDate.h"
#include "foundation/ResTexts.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Variables.h"
#include "foundation/gui/DateControl.h"
#include "foundation/gui/UpDownEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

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

namespace {

// Keys to the focused widget: "\t" Tab, "\n" Enter.
void KeysToFocus(const QString& text) {
  for (const QChar c : text) {
    QWidget* w = QApplication::focusWidget();
    ASSERT_NE(w, nullptr);
    if (c == u'\t') QTest::keyClick(w, Qt::Key_Tab);
    else if (c == u'\n') QTest::keyClick(w, Qt::Key_Return);
    else QTest::keyClick(w, char(c.unicode()));
  }
}

// The dialog's date control shows `jd` and its calendar the same day, as after a click on
// the calendar and the time typed.
void ShowDate(TDlgDateNewThm& dlg, const TDateParts& p) {
  dlg.JulianCalendar1->SetJulDay(JulDayOf(p.day, p.month, p.year));
  dlg.DateControl1->SetJjulien(DateControlJulDay(p));
}

// The focus put by the keyboard in the first date field (Shift+Tab from the second) or in the
// hour (Tab from the year), as a user reaches them: the field's text selected.
void TabInto(TDlgDateNewThm& dlg, int field) {
  ASSERT_TRUE(field == 3 || field == 0);
  QWidget* from = dlg.DateControl1->Field(field == 3 ? 4 : 5);
  from->setFocus(Qt::OtherFocusReason);
  ASSERT_TRUE(QTest::qWaitFor([&] { return from->hasFocus(); }));
  if (field == 3) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
  else QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QWidget* target = dlg.DateControl1->Field(field);
  ASSERT_TRUE(QTest::qWaitFor([&] { return target->hasFocus(); }));
}

// The civil date of a Julian day, read by Qt.
QDate CivilDate(double jd) { return QDate::fromJulianDay(qint64(std::floor(jd + 0.5))); }

}  // namespace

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
  KeysToFocus(QStringLiteral("03\t02\t1992\n"));
  ASSERT_EQ(accepted.count(), 1);
  const TSplitJulDay d = SplitJulDay(dlg.Chart().Date.TrueJulDay);
  EXPECT_EQ(d.day, GetParam() ? 2 : 3);
  EXPECT_EQ(d.month, GetParam() ? 3 : 2);
  EXPECT_EQ(d.year, 1992);
}

// The date typed in the dialog as a user types it (first field, Tab, second, Tab, year,
// then Tab on to the hour), for every day of 1992 and 2026 and the days 0 and past each
// month's end, from three starting dates, in both date orders and both clock forms: the
// dialog's date control and its calendar show the day typed, or the edition's refusal
// names it, the day field has the focus and the dialog keeps its date. Which days exist
// and how long each month is comes from QDate.
TEST_P(NewChartKeys, EveryDayTypedIsKeptOrRefused) {
  TDlgDateNewThm dlg;
  Open(dlg);
  auto& boxes = RecordingMessageBoxService()->requests;
  const TDateParts starts[] = {{17, 12, 2026, 10, 15, 0}, {14, 2, 2025, 15, 45, 0}, {31, 5, 2024, 23, 30, 0}};
  int kept = 0, refused = 0;
  for (const int formatDate : {0, 1})
    for (const int formatHour : {0, 1}) {
      dlg.DateControl1->SetFormatDate(formatDate);
      dlg.DateControl1->SetFormatHour(formatHour);
      const int dayField = formatDate == 1 ? 4 : 3;
      for (const TDateParts& start : starts)
        for (const int year : {1992, 2026})
          for (int month = 1; month <= 12; ++month)
            for (int day = 0; day <= 32; ++day) {
              SCOPED_TRACE(QString::asprintf("from %d/%d/%d, %d/%d/%d, order %d, clock %d", start.day, start.month,
                                             start.year, day, month, year, formatDate, formatHour)
                               .toStdString());
              ShowDate(dlg, start);
              boxes.clear();
              const int first = formatDate == 1 ? month : day, second = formatDate == 1 ? day : month;
              TabInto(dlg, 3);
              KeysToFocus(QString::asprintf("%.2d\t%.2d\t%d\t", first, second, year));
              const QDate typed(year, month, day);
              if (typed.isValid()) {
                ++kept;
                ASSERT_TRUE(boxes.empty());
                ASSERT_EQ(CivilDate(dlg.DateControl1->Jjulien()), typed);
                ASSERT_EQ(CivilDate(dlg.JulianCalendar1->JulDay()), typed);
                ASSERT_TRUE(dlg.DateControl1->Field(0)->hasFocus());
              } else {
                ++refused;
                ASSERT_EQ(boxes.size(), 1u);
                const QString date = QString::asprintf("%.2d/%.2d/%d", first, second, year);
                ASSERT_EQ(boxes[0].message,
                          FormatResText(QStringLiteral("typed_day"), date, QDate(year, month, 1).daysInMonth()));
                ASSERT_TRUE(dlg.DateControl1->Field(dayField)->hasFocus());
                ASSERT_EQ(CivilDate(dlg.DateControl1->Jjulien()), QDate(start.year, start.month, start.day));
                ASSERT_EQ(CivilDate(dlg.JulianCalendar1->JulDay()), QDate(start.year, start.month, start.day));
              }
            }
    }
  EXPECT_EQ(kept, 12 * 731);
  EXPECT_EQ(refused, 12 * (2 * 12 * 33 - 731));
}

// The dates of the report, typed and made a chart with Enter, in either edition: each is the
// chart's date; an impossible one keeps the dialog open with the edition's refusal.
TEST_P(NewChartKeys, TypedDatesBecomeTheChartOrAreRefused) {
  struct Case {
    const char* what;
    int formatDate, formatHour;
    TDateParts start;
    int field;  // where typing starts: 3 the first date field, 0 the hour
    const char* keys;
    TDateParts chart;  // the chart's date and time; day 0 for a refusal
  };
  const Case cases[] = {
      {"29 February 1992 from the proposed date", 0, 0, {17, 12, 2026, 10, 0, 0}, 3, "29\t02\t1992\n",
       {29, 2, 1992, 10, 0, 0}},
      {"31 May 1990 from a November date", 0, 0, {15, 11, 2025, 10, 0, 0}, 3, "31\t05\t1990\n", {31, 5, 1990, 10, 0, 0}},
      {"30 April 1990 from a February date", 0, 0, {10, 2, 2025, 10, 0, 0}, 3, "30\t04\t1990\n", {30, 4, 1990, 10, 0, 0}},
      {"month first: 29 February 1992", 1, 0, {17, 12, 2026, 10, 0, 0}, 3, "02\t29\t1992\n", {29, 2, 1992, 10, 0, 0}},
      {"12:30 A.M., 11 typed: 11:30 P.M. the day before", 0, 1, {10, 5, 2024, 0, 30, 0}, 0, "11\n",
       {9, 5, 2024, 23, 30, 0}},
      {"11:30 P.M., 12 typed: 00:30 the next day", 0, 1, {9, 5, 2024, 23, 30, 0}, 0, "12\n", {10, 5, 2024, 0, 30, 0}},
      {"29 February 2026 refused", 0, 0, {17, 12, 2026, 10, 0, 0}, 3, "29\t02\t2026\n", {0, 0, 0, 0, 0, 0}},
      {"hour 24 refused", 0, 0, {17, 12, 2026, 10, 0, 0}, 0, "24\n", {0, 0, 0, 0, 0, 0}},
      {"hour 13 on a 12-hour clock refused", 0, 1, {17, 12, 2026, 10, 0, 0}, 0, "13\n", {0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Vars.FormatCalendar = uint8_t(c.formatDate);
    Vars.FormatHour = uint8_t(c.formatHour);
    TDlgDateNewThm dlg;
    Open(dlg);
    QSignalSpy accepted(&dlg, &QDialog::accepted);
    ShowDate(dlg, c.start);
    RecordingMessageBoxService()->requests.clear();
    TabInto(dlg, c.field);
    KeysToFocus(QString::fromLatin1(c.keys));
    if (c.chart.day != 0) {
      ASSERT_EQ(accepted.count(), 1);
      EXPECT_TRUE(RecordingMessageBoxService()->requests.empty());
      const double jd = dlg.Chart().Date.TrueJulDay;
      EXPECT_EQ(CivilDate(jd), QDate(c.chart.year, c.chart.month, c.chart.day));
      // The dialog stores its value a hair (1e-7 day, under 10 ms) over the time shown.
      EXPECT_NEAR((jd + 0.5 - std::floor(jd + 0.5)) * 24.0, c.chart.hour + c.chart.minutes / 60.0, 1e-5);
    } else {
      EXPECT_EQ(accepted.count(), 0);
      EXPECT_TRUE(dlg.isVisible());
      ASSERT_EQ(RecordingMessageBoxService()->requests.size(), 1u);
      EXPECT_EQ(RecordingMessageBoxService()->requests[0].kind, TMessageKind::Error);
      const QString words = c.field == 3 ? FormatResText(QStringLiteral("typed_day"), QStringLiteral("29/02/2026"), 28)
                            : c.formatHour ? FormatResText(QStringLiteral("typed_hour12"), 13)
                                           : FormatResText(QStringLiteral("typed_hour"), 24);
      EXPECT_EQ(RecordingMessageBoxService()->requests[0].message, words);
      EXPECT_TRUE(dlg.DateControl1->Field(c.field)->hasFocus());
      EXPECT_EQ(CivilDate(dlg.DateControl1->Jjulien()), QDate(c.start.year, c.start.month, c.start.day));
      dlg.Button1->click();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothEditions, NewChartKeys, ::testing::Values(false, true));
