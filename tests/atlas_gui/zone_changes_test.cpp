// The history of a zone edited in the user's database: filled, corrected, cancelled.
#include "../shared/one_country_fixture.h"

#include "atlas/gui/ZoneChangeDlgs.h"
#include "foundation/JulianDate.h"
#include "foundation/ResTexts.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <sqlite3.h>

using namespace one_country;

namespace {

class ZoneChanges : public OneCountryTest {
protected:
  tcity Lyon() {
    Atlas().LocateCityInCountry(33, QStringLiteral("Lyon"), -1);
    return Atlas().GetCurrentCity();
  }
  // The rows of the user's database, read by another connection.
  int UserZoneRows() {
    sqlite3* db = nullptr;
    sqlite3_open_v2((UserFolder() + "/usercities.db").toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM UserZoneChanges", -1, &st, nullptr);
    const int n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
    sqlite3_finalize(st);
    sqlite3_close(db);
    return n;
  }
};

}  // namespace

// Last Sundays of April and October, references `cal 4 1990` … `cal 10 1992`: 29 April and
// 28 October 1990, 28 April and 27 October 1991, 26 April and 25 October 1992.
TEST_F(ZoneChanges, FillingSummerTimeRows) {
  TZoneFill fill;
  fill.FirstYear = 1990;
  fill.Count = 3;
  const auto rows = ZoneFillRows(fill);
  ASSERT_EQ(rows.size(), 6u);
  const struct {
    int day, month, year, hour, decal;
  } expected[] = {{29, 4, 1990, 2, -1800}, {28, 10, 1990, 3, -900}, {28, 4, 1991, 2, -1800},
                  {27, 10, 1991, 3, -900}, {26, 4, 1992, 2, -1800}, {25, 10, 1992, 3, -900}};
  for (size_t k = 0; k < rows.size(); ++k) {
    EXPECT_NEAR(rows[k].FromDate, JulDayOfDateTime(expected[k].day, expected[k].month, expected[k].year, expected[k].hour, 0, 0), 1e-9) << k;
    EXPECT_EQ(rows[k].decal, expected[k].decal) << k;
  }
  // Southern summer: from October to March, the end in the next year (`cal 3 1991`: last Sunday 31).
  fill.StartMonth = 10;
  fill.EndMonth = 3;
  fill.Count = 1;
  EXPECT_NEAR(ZoneFillRows(fill)[1].FromDate, JulDayOfDateTime(31, 3, 1991, 3, 0, 0), 1e-9);
  EXPECT_EQ(ParseSignedHms(QStringLiteral("-00:30:00")).value_or(0) * 900, -450);
  EXPECT_FALSE(ParseSignedHms(QStringLiteral("+01:75:00")).has_value());
}

// The dialog fills the six rows after the year-0 row of a new zone; the year-0 row is not
// edited; "Fermer" keeps the rows, Cancel keeps nothing.
TEST_F(ZoneChanges, DialogEditsInOneTransaction) {
  tcity city = Lyon();
  Atlas().SelectCountry(33);
  city.IndexCity = Atlas().NextZoneIndex();  // a zone without rows
  const int before = UserZoneRows();
  {
    TDlgCreateFus dlg(nullptr, city);
    ASSERT_EQ(dlg.Rows().size(), 1u);
    EXPECT_EQ(dlg.Rows().front().FromDate, 1721057.5);
    EXPECT_EQ(dlg.Rows().front().decal, 900);
    WhenShown<TDlgInsertFus>([](TDlgInsertFus* f) {
      f->UpDown2->setValue(1990);
      f->UpDown1->setValue(3);
      f->Button1->click();
    });
    dlg.Button6->click();
    ASSERT_EQ(dlg.Rows().size(), 7u);
    EXPECT_NEAR(dlg.Rows()[1].FromDate, JulDayOfDateTime(29, 4, 1990, 2, 0, 0), 1e-4);
    EXPECT_EQ(dlg.Rows()[1].decal, -1800);
    dlg.DBGrid1EditButtonClick(0);
    EXPECT_EQ(Boxes().requests.back().message, GetResTextKey(QStringLiteral("ErrDB002")));
    // The offset of the second row becomes UT+00:30, typed east positive as it is shown
    // (the atlas keeps it west positive: -450).
    WhenShown<TDlgDateHm_tz>([](TDlgDateHm_tz* d) {
      d->MaskEdit1->setText(QStringLiteral("00:30:00"));
      d->OKBtn->click();
    });
    dlg.DBGrid1EditButtonClick(1);
    EXPECT_EQ(dlg.Rows()[1].decal, -450);
    QTest::keyClick(&dlg, Qt::Key_Escape);
  }
  EXPECT_EQ(UserZoneRows(), before);
  {
    TDlgCreateFus dlg(nullptr, city);
    WhenShown<TDlgInsertFus>([](TDlgInsertFus* f) {
      f->UpDown2->setValue(1990);
      f->UpDown1->setValue(3);
      f->Button1->click();
    });
    dlg.Button6->click();
    Boxes().questionAnswer = mrYes;
    dlg.okbtn->click();
  }
  EXPECT_EQ(UserZoneRows(), before + 7);
  // The place now follows its zone: UT+2 in summer 1991, UT+1 in winter.
  city.CountryNumber = 33;
  EXPECT_DOUBLE_EQ(Atlas().ZoneOffsetOfCity(city, nullptr, -24, JulDayOf(1, 7, 1991)), -2.0);
}

// Editing a generated zone copies it into the user's database: cancelled, nothing stays.
TEST_F(ZoneChanges, GeneratedZoneCopiedOnlyWhenKept) {
  const tcity lyon = Lyon();
  Atlas().SelectCountry(33);
  const size_t generated = Atlas().ZoneHistory(lyon.IndexCity).size();
  ASSERT_GT(generated, 2u);
  {
    TDlgCreateFus dlg(nullptr, lyon);
    EXPECT_EQ(dlg.Rows().size(), generated);
    EXPECT_GT(UserZoneRows(), -1);
  }
  EXPECT_EQ(UserZoneRows(), 0);
  EXPECT_EQ(Atlas().ZoneHistory(lyon.IndexCity).size(), generated);
}
