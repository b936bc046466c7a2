// The data module around the atlas: one module for texts and places, the change events of the
// current country and city with the fields they read, the region names, the texts of
// zone-change rows and of chart dates.
#include "atlas/DataModule.h"
#include "foundation/DatedPlace.h"
#include "foundation/Language.h"
#include "foundation/ResTexts.h"
#include "foundation/TrueDateFormat.h"
#include "foundation/Variables.h"

#include "../shared/test_atlas.h"

#include <gtest/gtest.h>
#include <swephexp.h>

// The atlas is the program's data module: the texts by key come from the same object.
TEST(DataModule, OneModuleForTextsAndAtlas) {
  TDataModule2& a = BuildTreeAtlas();
  EXPECT_EQ(&DataModule(), static_cast<TDataModuleBase*>(&a));
  EXPECT_EQ(&DataModule2(), &a);
  EXPECT_EQ(AtlasService(), static_cast<TAtlasService*>(&a));
  EXPECT_FALSE(GetResTextKey("nord").isEmpty());
}

// What the handlers see when they run: the new country, the new city with its calculated
// fields and its region. References: GeoNames (London 51.50853 N, 0.12574 W, region ENG
// "England"; Paris 48.85341 N, 2.3488 E, region 11 "Île-de-France").
TEST(DataModule, CountryAndCityChangeEventsSeeTheNewRow) {
  TDataModule2& a = BuildTreeAtlas();
  ASSERT_TRUE(a.LocateCityInCountry(33, "Paris", -1));
  struct Seen {
    int country = 0;
    QString countryName, city, strLat, strLong, region;
    void* data = nullptr;
  };
  std::vector<Seen> countries, cities;
  int marker = 0;
  a.OnCountryChange = [&] { countries.push_back({a.CurrentCountryIndex(), a.CurrentCountryName()}); };
  a.OnCityChange = [&](void* data) {
    Seen s;
    if (a.HasCurrentCity()) {
      const TCityRow& r = a.CityRows()[size_t(a.CityPosition())];
      s = {r.NumPays, a.CurrentCountryName(), r.NameCity, r.StrLat, r.StrLongMin, a.CurrentRegionName(), data};
    }
    s.data = data;
    cities.push_back(s);
  };
  a.OnCityChangeData = &marker;

  ASSERT_TRUE(a.LocateCityInCountry(44, "London", -1));
  ASSERT_FALSE(countries.empty());
  EXPECT_EQ(countries.back().country, 44);
  EXPECT_EQ(countries.back().countryName, "Royaume-Uni");
  ASSERT_FALSE(cities.empty());
  const Seen& london = cities.back();
  EXPECT_EQ(london.data, &marker);
  EXPECT_EQ(london.city, "London");
  EXPECT_EQ(london.country, 44);
  EXPECT_EQ(london.strLat, LatitudeText(51.50853));
  EXPECT_TRUE(london.strLat.contains(QString::fromUtf8("51° N 30’"))) << london.strLat.toStdString();
  EXPECT_EQ(london.strLong, LongitudeText(-0.12574));
  EXPECT_EQ(london.region, "England");
  EXPECT_EQ(a.RegionLabelOfCurrentCity(), "ENG");

  // The longitude as time: the rows are recalculated at once.
  a.SetLongitudeInHours(true);
  EXPECT_EQ(a.CityRows()[size_t(a.CityPosition())].StrLongMin, LongitudeHoursText(-0.12574));
  EXPECT_EQ(LongitudeHoursText(-0.12574), " 0hW 0m30s ");
  a.SetLongitudeInHours(false);
  EXPECT_EQ(a.CityRows()[size_t(a.CityPosition())].StrLongMin, LongitudeText(-0.12574));

  cities.clear();
  countries.clear();
  ASSERT_TRUE(a.LocateCityInCountry(33, "Paris", -1));
  ASSERT_FALSE(countries.empty());
  EXPECT_EQ(countries.back().country, 33);
  ASSERT_FALSE(cities.empty());
  EXPECT_EQ(cities.back().city, "Paris");
  EXPECT_EQ(cities.back().region, QString::fromUtf8("Île-de-France"));
  EXPECT_EQ(cities.back().strLong, LongitudeText(2.3488));
  // A place the atlas is already on moves nothing.
  const size_t seen = cities.size();
  ASSERT_TRUE(a.LocateCityInCountry(33, "Paris", -1));
  EXPECT_EQ(cities.size(), seen);

  a.OnCountryChange = nullptr;
  a.OnCityChange = nullptr;
  a.OnCityChangeData = nullptr;
}

// Region codes and names of known places against GeoNames (admin1CodesASCII.txt and the
// admin1 codes of its current extract).
TEST(DataModule, RegionCodesAndNamesOfKnownPlaces) {
  TDataModule2& a = BuildTreeAtlas();
  struct Case {
    int country;
    const char* city;
    const char* code;
    const char* name;
  };
  const Case cases[] = {
      {33, "Paris", "11", "Île-de-France"},
      {33, "Marseille", "93", "Provence-Alpes-Côte d'Azur"},
      {33, "Lyon", "84", "Auvergne-Rhône-Alpes"},
      {44, "London", "ENG", "England"},
      {49, "München", "02", "Bavaria"},
      {2, "Toronto", "08", "Ontario"},
      {2033, "New York City", "NY", "New York"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(a.LocateCityInCountry(c.country, QString::fromUtf8(c.city), -1)) << c.city;
    EXPECT_EQ(a.GetCurrentCity().Region, c.code) << c.city;
    EXPECT_EQ(a.CurrentRegionName(), QString::fromUtf8(c.name)) << c.city;
    EXPECT_EQ(a.RegionName(a.CurrentCountryTableName(), c.code), QString::fromUtf8(c.name)) << c.city;
  }
  EXPECT_EQ(a.RegionName("FR", "A8"), "");  // the former code of Île-de-France is gone
}

// Decal in 4-second units: -7200 is -8 h, -450 half an hour (no sign on a zero hour).
TEST(DataModule, ZoneChangeRowTexts) {
  // Stored west positive (900 a hour), shown east positive: -7200 is UT+8, -450 UT+0:30,
  // 900 UT-1 (the sign of less than an hour kept).
  EXPECT_EQ(TDataModule2::fsStrDecGetText({0, 1, 0, -7200}), "08:00");
  EXPECT_EQ(TDataModule2::fsStrDecGetText({0, 1, 0, -450}), "00:30");
  EXPECT_EQ(TDataModule2::fsStrDecGetText({0, 1, 0, 450}), "-00:30");
  EXPECT_EQ(TDataModule2::fsStrDecGetText({0, 1, 0, 900}), "-01:00");
  Vars.FormatCalendar = 0;
  Vars.FormatHour = 0;
  EXPECT_EQ(TDataModule2::fsDateJMAGetText({0, 1, swe_julday(1911, 3, 11, 0, SE_GREG_CAL), 0}), "11/03/1911 00:00");
}

TEST(DataModule, ColumnsByLanguage) {
  SetLanguage(LangEnglish);
  EXPECT_EQ(TDataModule2::InterpretationTextField(0), "TextFE");
  EXPECT_EQ(TDataModule2::InterpretationTextField(1), "TextME");
  EXPECT_EQ(TDataModule2::ChartsDesignCarteGetText("Roue", "Wheel", "Roda"), "Wheel");
  SetLanguage(LangFrench);
  EXPECT_EQ(TDataModule2::InterpretationTextField(0), "TextF");
  EXPECT_EQ(TDataModule2::InterpretationTextField(1), "TextM");
  EXPECT_EQ(TDataModule2::ChartsDesignCarteGetText("Roue", "Wheel", "Roda"), "Roue");
}

// A chart date's texts of the UT of its place: Paris, 15 July 1943 at 14:30 local time was
// 12:30 UT (German summer time, IANA tzdata).
TEST(DataModule, DateTextsOfThePlacesUniversalTime) {
  TDataModule2& a = BuildTreeAtlas();
  Vars.FormatCalendar = 0;
  Vars.FormatHour = 0;
  ASSERT_TRUE(a.LocateCityInCountry(33, "Paris", -1));
  TTrueDate date;
  date.SetCity(a.GetCurrentCity());
  date.TrueJulDay = swe_julday(1943, 7, 15, 14.5, SE_GREG_CAL);
  date.SetJjulien(swe_julday(2000, 1, 1, 0, SE_GREG_CAL));
  EXPECT_EQ(FormatIn(date, 0, 2), "15/07/1943 14:30:00");
  EXPECT_EQ(FormatIn(date, 1, 2), "15/07/1943 12:30:00");
  EXPECT_EQ(date.LocalDateTimeText(), "15/07/1943 12:30:00");
  EXPECT_EQ(date.TrueDateTimeText(), "15/07/1943 14:30:00");
  EXPECT_NEAR(date.GetJjulien(), swe_julday(2000, 1, 1, 0, SE_GREG_CAL), 1e-9);
}
