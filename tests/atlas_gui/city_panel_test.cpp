// The city panel and the city choice as a user meets them: typing the first letters of a
// town, picking it, reading its region, coordinates and offset from Greenwich.
#include "../shared/one_country_fixture.h"

#include "atlas/gui/CityPanel.h"
#include "atlas/gui/SelectCityDlg.h"
#include "foundation/Language.h"
#include "foundation/JulianDate.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace one_country;

namespace {

QStringList Listed(const TDBPanelCities& panel) {
  QStringList out;
  for (int k = 0; k < panel.ListBox1->count(); ++k) out << panel.ListBox1->item(k)->text();
  return out;
}

void TypeSearch(TDBPanelCities& panel, const QString& text) {
  panel.Edit2->clear();
  TypeInto(panel.Edit2, text);
}

class CityPanel : public OneCountryTest {};

}  // namespace

// The search form folds case, accents and hyphens; LIKE's wildcards typed by the user are
// plain characters.
TEST_F(CityPanel, SearchByFirstLetters) {
  TDBPanelCities panel;
  EXPECT_EQ(panel.ComboBox1->currentText(), QStringLiteral("France"));
  struct Case {
    const char* a;
    const char* b;
    int count;
  };
  const Case cases[] = {{"st-jean", "ST JEAN", 0}, {"saint-jean", "SAINT JEAN", 3}, {"saint-é", "SAINT E", 3},
                        {"villey s", "VILLEY-SAINT", 1}};
  for (const Case& c : cases) {
    TypeSearch(panel, QString::fromUtf8(c.a));
    const QStringList a = Listed(panel);
    TypeSearch(panel, QString::fromUtf8(c.b));
    EXPECT_EQ(a, Listed(panel)) << c.a;
    EXPECT_EQ(a.size(), c.count) << c.a;
  }
  TypeSearch(panel, QString::fromUtf8("saint-é"));
  EXPECT_TRUE(Listed(panel).contains(QString::fromUtf8("Saint-Étienne (Auvergne-Rhône-Alpes)"))) << Listed(panel).join('|').toStdString();
  // "%" and "_" match themselves: no town begins with "SAINT_" or "SAIN%".
  for (const char* wild : {"sain%", "saint_", "%", "_"}) {
    TypeSearch(panel, QString::fromLatin1(wild));
    EXPECT_EQ(panel.ListBox1->count(), 0) << wild;
  }
}

// Saint-Étienne chosen in the list: its region, coordinates and winter offset (CET, UT+1).
TEST_F(CityPanel, ChosenCityShowsRegionCoordinatesAndOffset) {
  TDBPanelCities panel;
  panel.SetDateJD(JulDayOf(15, 1, 2000));
  TypeSearch(panel, QString::fromUtf8("saint-é"));
  const auto items = panel.ListBox1->findItems(QString::fromUtf8("Saint-Étienne ("), Qt::MatchStartsWith);
  ASSERT_EQ(items.size(), 1);
  panel.ListBox1->setCurrentItem(items.front());
  EXPECT_EQ(panel.City().CityName, QString::fromUtf8("Saint-Étienne"));
  EXPECT_EQ(panel.Label2->text(), QString::fromUtf8("Saint-Étienne - Auvergne-Rhône-Alpes"));
  EXPECT_TRUE(panel.Label3->text().contains(QStringLiteral("45"))) << panel.Label3->text().toStdString();
  EXPECT_EQ(panel.Label1->text(), QStringLiteral("GMT : 01:00"));
  // Summer (CEST, UT+2).
  panel.SetDateJD(JulDayOf(15, 7, 2000));
  EXPECT_EQ(panel.Label1->text(), QStringLiteral("GMT : 02:00"));
}

// Typing the beginning of a country's name chooses it: Pune in India is five and a half
// hours ahead of UT (IANA Asia/Kolkata, IST).
TEST_F(CityPanel, CountryTypedAndHalfHourOffset) {
  TDBPanelCities panel;
  panel.SetDateJD(JulDayOf(1, 3, 2010));
  panel.ComboBox1->lineEdit()->clear();
  QTest::keyClicks(panel.ComboBox1->lineEdit(), QStringLiteral("ind"));
  EXPECT_EQ(panel.ComboBox1->currentText(), QStringLiteral("Inde"));
  TypeSearch(panel, QStringLiteral("pu"));
  ASSERT_EQ(panel.ListBox1->count(), 1);
  EXPECT_EQ(panel.City().CityName, QStringLiteral("Pune"));
  EXPECT_EQ(panel.Label1->text(), QStringLiteral("GMT : 05:30"));
}

// The minutes are rounded and carried: they never read 60. Local mean time of a place at
// 29.99925° west is 1.99995 h behind UT, shown east positive: -02:00.
TEST_F(CityPanel, OffsetRoundingCarriesTheMinutes) {
  const struct {
    double hours;
    const char* text;
  } cases[] = {{1.99995, "GMT : 02:00"}, {-5.5, "GMT : -05:30"}, {0, "GMT : 00:00"}, {-0.25, "GMT : -00:15"}};
  for (const auto& c : cases) EXPECT_EQ(GmtOffsetLabelText(c.hours), QString::fromLatin1(c.text)) << c.hours;
  // The English edition writes no space before the colon.
  SetLanguage(LangEnglish);
  EXPECT_EQ(GmtOffsetLabelText(-4.0), QStringLiteral("GMT: -04:00"));
  EXPECT_EQ(GmtOffsetLabelText(5.5), QStringLiteral("GMT: 05:30"));
  SetLanguage(LangFrench);

  TDataModule2& atlas = Atlas();
  atlas.SelectCountry(33);
  tcity west;
  west.CityName = QStringLiteral("Ouest Lointain");
  west.Latitude = 46;
  west.Longitude = -29.99925;
  west.Region = QStringLiteral("84");
  west.Elevation = 10;
  west.CountryNumber = 33;
  west.TimeZone = QStringLiteral("Europe/Paris");
  west.IndexCity = atlas.NextZoneIndex();  // a zone without changes: local mean time
  ASSERT_TRUE(atlas.InsertCity(west));
  TDBPanelCities panel;
  panel.SetDateJD(JulDayOf(1, 1, 1900));
  TypeSearch(panel, QStringLiteral("ouest l"));
  ASSERT_EQ(panel.ListBox1->count(), 1);
  EXPECT_EQ(panel.Label1->text(), QStringLiteral("GMT : -02:00"));
}

// Cancel of the city choice puts the atlas back on the city it was opened with, after
// browsing to another country.
TEST_F(CityPanel, SelectCityCancelRestoresTheAtlas) {
  TDataModule2& atlas = Atlas();
  ASSERT_TRUE(atlas.LocateCityInCountry(33, QStringLiteral("Lyon"), -1));
  const tcity lyon = atlas.GetCurrentCity();
  {
    TSelectCity dlg(nullptr, lyon);
    EXPECT_EQ(dlg.TDBPanelCities1->City().Indx, lyon.Indx);
    dlg.TDBPanelCities1->ComboBox1->lineEdit()->clear();
    QTest::keyClicks(dlg.TDBPanelCities1->ComboBox1->lineEdit(), QStringLiteral("Inde"));
    TypeSearch(*dlg.TDBPanelCities1, QStringLiteral("pune"));
    EXPECT_EQ(atlas.GetCurrentCity().CityName, QStringLiteral("Pune"));
    dlg.Button2->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
  }
  EXPECT_EQ(atlas.CurrentCountryIndex(), 33);
  EXPECT_EQ(atlas.GetCurrentCity().Indx, lyon.Indx);
  // OK gives the city chosen.
  tcity chosen = lyon;
  WhenShown<TSelectCity>([](TSelectCity* d) {
    TypeSearch(*d->TDBPanelCities1, QStringLiteral("marse"));
    d->Button1->click();
  });
  ASSERT_TRUE(ChooseCity(nullptr, chosen));
  EXPECT_EQ(chosen.CityName, QStringLiteral("Marseille"));
}

// "Delete" hides a generated town through the user's database: it stays hidden when the
// atlas is opened again.
TEST_F(CityPanel, DeleteHidesAGeneratedTown) {
  TDBPanelCities panel;
  panel.SetButtonsVisible(true);
  TypeSearch(panel, QStringLiteral("saint-jean-de-lu"));
  ASSERT_EQ(panel.ListBox1->count(), 1);
  Boxes().questionAnswer = mrNo;
  panel.SpeedButton2->click();
  TypeSearch(panel, QStringLiteral("saint-jean-de-lu"));
  EXPECT_EQ(panel.ListBox1->count(), 1);
  Boxes().questionAnswer = mrYes;
  panel.SpeedButton2->click();
  TypeSearch(panel, QStringLiteral("saint-jean-de-lu"));
  EXPECT_EQ(panel.ListBox1->count(), 0);
  QString error;
  ASSERT_TRUE(Atlas().Open(OneCountryAtlasFolder(), &error, UserFolder()));
  EXPECT_TRUE(Atlas().SearchCitiesByPrefix(QStringLiteral("SAINT JEAN DE LU")).empty());
  EXPECT_EQ(Atlas().SearchCitiesByPrefix(QStringLiteral("SAINT JEAN")).size(), 2u);
}
