// The new-chart dialog as a user meets it: a name, a sex, a date, a town found by its first
// letters; OK hands the chart over, Cancel gives back the one loaded.
#include "../shared/one_country_fixture.h"

#include "atlas/gui/CityPanel.h"
#include "chartfiles/gui/JulianCalendar.h"
#include "chartfiles/gui/NewChartDlg.h"
#include "chartfiles/gui/OptionsNewThmDlg.h"
#include "foundation/JulianDate.h"
#include "foundation/ResTexts.h"
#include "foundation/gui/DateControl.h"
#include "foundation/gui/UpDownEdit.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace one_country;

namespace {

class NewChartDialog : public OneCountryTest {
protected:
  TEphem Loaded() {
    TEphem chart;
    chart.Names[D_nom] = QStringLiteral("Marie");
    chart.Names[d_commentaire] = QStringLiteral("Née à Lyon");
    chart.Sex = 1;
    chart.Kind = 107;
    Atlas().LocateCityInCountry(33, QStringLiteral("Lyon"), -1);
    chart.Date.SetCity(Atlas().GetCurrentCity());
    chart.Date.SetJjulien(JulDayOfDateTime(12, 12, 1961, 8, 15, 0));
    chart.Date.SetTrueJulDay(chart.Date.Jjulien());
    return chart;
  }
  void Type(QWidget* w, const QString& text) { TypeInto(w, text); }
};

}  // namespace

// The sex is checked before the name; the first letter of the name is upper-cased; the town
// typed in the panel, with its offset at the date, goes with the chart.
TEST_F(NewChartDialog, EnteringAChart) {
  TDlgDateNewThm dlg;
  dlg.LoadChart(TEphem{}, true);
  EXPECT_EQ(FormatJulDayText(1, dlg.DateControl1->Jjulien()), FormatJulDayText(1, JulDayOf(1, 1, 1950)));
  // A blank form ticks no sex: OK stops on it, before the (empty) name.
  EXPECT_FALSE(dlg.SexeM->isChecked());
  EXPECT_FALSE(dlg.SexeF->isChecked());
  dlg.Ok->click();
  ASSERT_EQ(Boxes().requests.size(), 1u);
  EXPECT_EQ(Boxes().requests.back().message, GetResTextKey(QStringLiteral("ErrorSexe")));
  QTest::mouseClick(dlg.SexeF, Qt::LeftButton);
  QTest::mouseClick(dlg.SexeM, Qt::LeftButton);
  EXPECT_FALSE(dlg.SexeF->isChecked());
  dlg.Ok->click();
  EXPECT_EQ(Boxes().requests.back().message, GetResTextKey(QStringLiteral("ErrorNom")));
  EXPECT_NE(dlg.result(), QDialog::Accepted);

  Type(dlg.Edit1, QString::fromUtf8("étienne"));
  // 14 January 1980, 10:30, in Saint-Étienne: in winter one hour ahead of UT (IANA Europe/Paris).
  dlg.JulianCalendar1->SetJulDay(JulDayOf(1, 1, 1980));
  dlg.JulianCalendar1->SetDay(14);
  EXPECT_EQ(FormatJulDayText(0, dlg.DateControl1->Jjulien()), FormatJulDayText(0, JulDayOf(14, 1, 1980)));
  dlg.DateControl1->Field(0)->setValue(10);
  dlg.DateControl1->Field(1)->setValue(30);
  dlg.DBPanelCities1->Edit2->clear();
  Type(dlg.DBPanelCities1->Edit2, QString::fromUtf8("saint-é"));
  const auto items = dlg.DBPanelCities1->ListBox1->findItems(QString::fromUtf8("Saint-Étienne ("), Qt::MatchStartsWith);
  ASSERT_EQ(items.size(), 1);
  dlg.DBPanelCities1->ListBox1->setCurrentItem(items.front());
  EXPECT_EQ(dlg.DBPanelCities1->Label1->text(), QStringLiteral("GMT : 01:00"));  // CET, UT+1
  dlg.Ok->click();
  ASSERT_EQ(dlg.result(), QDialog::Accepted);
  const TEphem& c = dlg.Chart();
  EXPECT_EQ(c.Names[D_nom], QString::fromUtf8("Étienne"));
  EXPECT_EQ(c.Sex, 0);
  EXPECT_EQ(c.Date.Place.CityName, QString::fromUtf8("Saint-Étienne"));
  EXPECT_NEAR(c.Date.Jjulien(), JulDayOfDateTime(14, 1, 1980, 10, 30, 0), 1e-6);
  EXPECT_EQ(c.Date.TrueJulDay, c.Date.Jjulien());
  EXPECT_EQ(c.Date.SpecialZone, -23.0);  // no custom offset
  EXPECT_TRUE(c.Modified);
  EXPECT_EQ(c.WeekdayName, GetResTextNum(16516));  // a Monday

  // The next blank form, after a man's chart, and the one after a woman's, tick none either:
  // the sex is chosen for each chart.
  for (bool woman : {false, true}) {
    SCOPED_TRACE(woman);
    TDlgDateNewThm next;
    next.LoadChart(TEphem{}, true);
    EXPECT_FALSE(next.SexeM->isChecked());
    EXPECT_FALSE(next.SexeF->isChecked());
    Type(next.Edit1, QStringLiteral("Marie"));
    const size_t boxes = Boxes().requests.size();
    next.Ok->click();
    ASSERT_EQ(Boxes().requests.size(), boxes + 1);
    EXPECT_EQ(Boxes().requests.back().message, GetResTextKey(QStringLiteral("ErrorSexe")));
    EXPECT_NE(next.result(), QDialog::Accepted);
    QTest::mouseClick(woman ? next.SexeF : next.SexeM, Qt::LeftButton);
    next.Ok->click();
    ASSERT_EQ(next.result(), QDialog::Accepted);
    EXPECT_EQ(next.Chart().Sex, woman ? 1 : 0);
  }
}

// Cancel gives back the chart loaded, whatever was edited; a horary chart stays horary.
TEST_F(NewChartDialog, CancelAndHoraryKind) {
  const TEphem loaded = Loaded();
  {
    TDlgDateNewThm dlg;
    dlg.LoadChart(loaded, false);
    EXPECT_EQ(dlg.Edit1->text(), QStringLiteral("Marie"));
    EXPECT_TRUE(dlg.SexeF->isChecked());
    EXPECT_EQ(dlg.DBPanelCities1->City().CityName, QStringLiteral("Lyon"));
    dlg.Edit1->setText(QStringLiteral("Autre"));
    dlg.JulianCalendar1->SetDay(3);
    dlg.DBPanelCities1->Edit2->setText(QStringLiteral("Pa"));
    QTest::keyClick(dlg.Edit1, Qt::Key_Escape);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(dlg.Chart().Names[D_nom], loaded.Names[D_nom]);
    EXPECT_EQ(dlg.Chart().Date.Jjulien(), loaded.Date.Jjulien());
    EXPECT_EQ(dlg.Chart().Date.Place, loaded.Date.Place);
    EXPECT_EQ(Atlas().GetCurrentCity().CityName, QStringLiteral("Lyon"));
  }
  TEphem horary = loaded;
  horary.Kind = 109;
  TDlgDateNewThm dlg;
  dlg.LoadChart(horary, false);
  EXPECT_TRUE(dlg.Horary());
  QTest::keyClick(dlg.Edit1, Qt::Key_Return);
  ASSERT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.Chart().Kind, 109);
  EXPECT_EQ(dlg.Chart().Date.Place.CityName, QStringLiteral("Lyon"));
}

// A town the atlas does not know keeps the dialog open with hdnt_2; without the city choice
// the chart keeps its place and the panel is hidden.
TEST_F(NewChartDialog, UnknownTownAndNoCityChoice) {
  {
    TDlgDateNewThm dlg;
    dlg.LoadChart(Loaded(), false);
    dlg.DBPanelCities1->Edit2->setText(QStringLiteral("Nullepart"));
    dlg.Ok->click();
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    ASSERT_FALSE(Boxes().requests.empty());
    EXPECT_EQ(Boxes().requests.back().message, FormatResText(QStringLiteral("hdnt_2"), QStringLiteral("Nullepart")));
    EXPECT_TRUE(NewChartDialogOpen);
  }
  EXPECT_FALSE(NewChartDialogOpen);
  CityChoiceAllowed = false;
  TEphem chart = Loaded();
  tcity far;
  far.CityName = QStringLiteral("Ailleurs");
  far.CountryNumber = 33;
  far.Latitude = 10;
  chart.Date.SetCity(far);
  TDlgDateNewThm dlg;
  dlg.LoadChart(chart, false);
  EXPECT_TRUE(dlg.DBPanelCities1->isHidden());
  dlg.Ok->click();
  ASSERT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.Chart().Date.Place.CityName, QStringLiteral("Ailleurs"));
}

// A custom offset chosen in the options goes with the chart; the entry point of the main
// window gives the chart and the two options.
TEST_F(NewChartDialog, CustomOffsetAndEntryPoint) {
  WhenShown<TDlgDateNewThm>([](TDlgDateNewThm* dlg) {
    WhenShown<TDlgOptionsNewTHM>([](TDlgOptionsNewTHM* o) {
      o->SetChecked(1, true);
      o->SetChecked(3, true);
      o->ListBox1->setCurrentRow(49);  // IST, -05:30
      o->OKBtn->click();
    });
    dlg->PDJButton7->click();
    EXPECT_DOUBLE_EQ(dlg->RememberedOffset(), -5.5);
    dlg->Ok->click();
  });
  bool clear = true, save = false;
  const std::optional<TEphem> chart = AskNewChart(nullptr, Loaded(), false, QString(), &clear, &save);
  ASSERT_TRUE(chart.has_value());
  EXPECT_EQ(chart->Date.SpecialZone, -5.5);
  EXPECT_FALSE(clear);
  EXPECT_TRUE(save);
  EXPECT_EQ(chart->Names[D_nom], QStringLiteral("Marie"));
}

namespace {

// Dark pixels (text) within a rectangle of a picture.
int InkIn(const QImage& picture, const QRect& area) {
  int ink = 0;
  const QRect r = area.intersected(picture.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) ink += qGray(picture.pixel(x, y)) < 110;
  return ink;
}

}  // namespace

// The month calendar of the dialog, in both editions, read from its picture: the month and
// year it shows above the grid, and seven columns, Monday to Sunday, each letter and the days
// of the last column drawn inside the grid. December 1961 (`cal 12 1961`): the 1st a Friday,
// the 31st a Sunday.
TEST_F(NewChartDialog, CalendarShowsItsMonthAndSevenColumnsWithSunday) {
  for (bool english : {false, true}) {
    SCOPED_TRACE(english ? "English" : "French");
    SetLanguage(english ? LangEnglish : LangFrench);
    TDlgDateNewThm dlg;
    dlg.LoadChart(Loaded(), false);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    TJulianCalendar* c = dlg.JulianCalendar1;
    EXPECT_EQ(dlg.CalendarMonth->text(), english ? QStringLiteral("December 1961") : QString::fromUtf8("Décembre 1961"));
    const QImage picture = dlg.grab().toImage();
    if (!qEnvironmentVariableIsEmpty("MYREL_CALENDAR_PICTURE")) picture.save(qEnvironmentVariable("MYREL_CALENDAR_PICTURE"));
    EXPECT_TRUE(dlg.CalendarMonth->isVisible());
    EXPECT_LE(dlg.CalendarMonth->geometry().bottom(), c->geometry().top());
    EXPECT_GT(InkIn(picture, dlg.CalendarMonth->geometry()), 20) << "the caption is drawn";
    QString letters;
    const QPoint origin = c->viewport()->mapTo(&dlg, QPoint(0, 0));
    for (int col = 0; col < 7; ++col) {
      letters += c->item(0, col)->text();
      for (int row : {0, 5}) {
        const QRect cell = c->visualItemRect(c->item(row, col));
        EXPECT_TRUE(c->viewport()->rect().contains(cell))
            << "column " << col << " row " << row << ": " << cell.left() << ".." << cell.right() << " in "
            << c->viewport()->width();
        if (c->item(row, col)->text().isEmpty()) continue;
        EXPECT_GT(InkIn(picture, cell.translated(origin).adjusted(1, 1, -1, -1)), 3) << "column " << col << " row " << row;
      }
    }
    EXPECT_EQ(letters, english ? QStringLiteral("MTWTFSS") : QStringLiteral("LMMJVSD"));
    EXPECT_EQ(c->DayOfCell(4, 1), 1);
    EXPECT_EQ(c->DayOfCell(6, 5), 31);
    // The caption follows the month chosen, through the date fields as through the grid.
    c->SetJulDay(JulDayOf(15, 10, 1582));
    EXPECT_EQ(dlg.CalendarMonth->text(), english ? QStringLiteral("October 1582") : QStringLiteral("Octobre 1582"));
    dlg.close();
  }
  SetLanguage(LangFrench);
}
