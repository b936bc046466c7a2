// The user's places live in a database of their own: a rebuild of the generated atlas keeps
// them, with their zone, and the finders see them like every other place.
#include "../shared/small_atlas.h"
#include "atlas/DataModule.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <vector>
#include <sqlite3.h>
#include <swephexp.h>

namespace {

QString BuildDataFolder() { return qEnvironmentVariable("MYREL_BASE_DIR") + "/astro_datas/"; }

int ZoneNumber(const QString& atlasDb, const char* fsTable, const char* zone) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(atlasDb.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT IndexFus FROM ZoneIndex WHERE fstable=? AND ZoneName=?", -1, &st, nullptr);
  sqlite3_bind_text(st, 1, fsTable, -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 2, zone, -1, SQLITE_TRANSIENT);
  const int n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
  sqlite3_finalize(st);
  sqlite3_close(db);
  return n;
}

class UserCities : public ::testing::Test {
protected:
  void SetUp() override {
    previous_ = InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
    SetLanguage(LangFrench);
  }
  void TearDown() override { InstallMessageBoxService(std::move(previous_)); }
  std::unique_ptr<TMessageBoxService> previous_;
};

}  // namespace

// Places added and changed in a copy of the whole atlas, then the atlas rebuilt from a few
// places only (so that El Paso's zone, America/Denver, changes its number in the Texas table):
// the user's places are found again by name, by prefix, by coordinates, with their zone.
// Reference for the offset: IANA tzdata, America/Denver (El Paso) in 1930 is MST, UT-7.
TEST_F(UserCities, SurviveARebuildAndAreFoundLikeTheOthers) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString folder = dir.path();
  ASSERT_TRUE(QFile::copy(BuildDataFolder() + "atlas.db", folder + "/atlas.db"));
  const int denverBefore = ZoneNumber(folder + "/atlas.db", "fsUSTX", "America/Denver");
  ASSERT_GT(denverBefore, 0);

  int hamletIndx = 0, ranchIndx = 0;
  {
    TDataModule2 atlas;
    QString error;
    ASSERT_TRUE(atlas.Open(folder, &error)) << error.toStdString();
    ASSERT_TRUE(atlas.LocateCityInCountry(33, "Lyon", -1));
    tcity lyon = atlas.GetCurrentCity();
    lyon.Elevation = 999;
    ASSERT_TRUE(atlas.UpdateCity(lyon));

    tcity hamlet = lyon;
    hamlet.CityName = QString::fromUtf8("Le Hameau d'Été");
    hamlet.Latitude = 45.0;
    hamlet.Longitude = 3.0;
    hamlet.Elevation = 800;
    atlas.SelectCountry(33);
    hamletIndx = atlas.NextCityIndx();
    EXPECT_GE(hamletIndx, TDataModule2::kFirstUserCityIndx);
    ASSERT_TRUE(atlas.InsertCity(hamlet));
    // A second new place takes the next number.
    EXPECT_EQ(atlas.NextCityIndx(), hamletIndx + 1);

    ASSERT_TRUE(atlas.LocateCityInCountry(2045, "El Paso", -1));
    tcity ranch = atlas.GetCurrentCity();
    EXPECT_EQ(ranch.IndexCity, denverBefore);
    ranch.CityName = QString::fromUtf8("Rancho López");  // a name ending in Z
    ranch.Latitude = 31.9;
    ranch.Longitude = -106.5;
    atlas.SelectCountry(2045);
    ranchIndx = atlas.NextCityIndx();
    ASSERT_TRUE(atlas.InsertCity(ranch));
    EXPECT_TRUE(RecordingMessageBoxService()->requests.empty());
  }

  // Lyon, Paris, Marseille and El Paso only: Texas keeps one zone, which becomes number 1.
  BuildSmallAtlas(folder, {"2996944", "2988507", "2995469", "5520993"});
  const int denverAfter = ZoneNumber(folder + "/atlas.db", "fsUSTX", "America/Denver");
  ASSERT_GT(denverAfter, 0);
  ASSERT_NE(denverAfter, denverBefore);

  TDataModule2 atlas;
  QString error;
  ASSERT_TRUE(atlas.Open(folder, &error)) << error.toStdString();
  // By name in its country, and by the beginning of its name over the whole atlas.
  ASSERT_TRUE(atlas.LocateCityInCountry(33, "le hameau d ete", -1));
  EXPECT_EQ(atlas.GetCurrentCity().Indx, hamletIndx);
  EXPECT_EQ(atlas.GetCurrentCity().Elevation, 800);
  const auto hits = atlas.SearchCitiesByPrefix("LE HAMEAU");
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits.front().tablename, "FR");
  EXPECT_EQ(hits.front().row.indx, hamletIndx);
  // By coordinates: the nearest place of the country, and the places around a point.
  atlas.SelectCountry(33);
  EXPECT_EQ(atlas.NearestCityIndx(3.01, 45.01), hamletIndx);
  const auto near = atlas.CitiesNearCoordinates(45.0, 3.0, 5);
  ASSERT_EQ(near.size(), 1u);
  EXPECT_EQ(near.front().indx, hamletIndx);
  tcity imported;
  imported.CityName = "Le Hameau";
  imported.CountryNumber = 33;
  ASSERT_TRUE(atlas.FindCityForImport(imported, 3.0, 45.0));
  EXPECT_EQ(imported.Indx, hamletIndx);
  // The changed place keeps its change, and is still found once.
  ASSERT_TRUE(atlas.LocateCityInCountry(33, "Lyon", -1));
  EXPECT_EQ(atlas.GetCurrentCity().Elevation, 999);
  EXPECT_EQ(atlas.CityRows().size(), 1u);
  EXPECT_EQ(atlas.SearchCitiesByPrefix("LYON").size(), 1u);
  // The Texas place has its zone under the new number, and the zone's history.
  ASSERT_TRUE(atlas.LocateCityInCountry(2045, QString::fromUtf8("Rancho López"), -1));
  const tcity ranch = atlas.GetCurrentCity();
  EXPECT_EQ(ranch.Indx, ranchIndx);
  EXPECT_EQ(ranch.IndexCity, denverAfter);
  // Found over the whole atlas by its whole name, its last letter Z.
  const auto lopez = atlas.SearchCitiesByPrefix(QString::fromUtf8("Rancho López"));
  ASSERT_EQ(lopez.size(), 1u);
  EXPECT_EQ(lopez.front().row.indx, ranchIndx);
  EXPECT_NEAR(atlas.ZoneOffsetOfCity(ranch, nullptr, -24.0, swe_julday(1930, 7, 1, 12, SE_GREG_CAL)), 7.0, 1e-9);
  EXPECT_TRUE(RecordingMessageBoxService()->requests.empty());
}

// A place the user saved in Lyon's zone before a rebuild takes, after it, the national mean time
// the rebuilt atlas records (Paris mean time, 0:09:21 ahead of UT, 1891-1911: IANA tzdata,
// zdump -v Europe/Paris; within the 4-second unit of the atlas); a zone whose history the user
// rewrote keeps the user's rows. The copy of the atlas first loses its mean-time rows, as an
// atlas built before they were recorded.
TEST_F(UserCities, ARebuildBringsTheNationalMeanTimesButKeepsTheUsersZones) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString folder = dir.path();
  const QString db = folder + "/atlas.db";
  ASSERT_TRUE(QFile::copy(BuildDataFolder() + "atlas.db", db));
  QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
  {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(db.toUtf8().constData(), &raw), SQLITE_OK);
    // Every row between the year-0 row and the zone's first change of offset (1911, 1893).
    const QString sql = QString("DELETE FROM fsFR WHERE IndexFus=%1 AND FromDate>1721057.5 AND FromDate<2419106;"
                                "DELETE FROM fsIT WHERE IndexFus=%2 AND FromDate>1721057.5 AND FromDate<2412768;")
                            .arg(ZoneNumber(db, "fsFR", "Europe/Paris"))
                            .arg(ZoneNumber(db, "fsIT", "Europe/Rome"));
    EXPECT_EQ(sqlite3_exec(raw, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
  }
  const double in1890 = swe_julday(1890, 6, 1, 12, SE_GREG_CAL);
  const double in1900 = swe_julday(1900, 6, 1, 12, SE_GREG_CAL);
  {
    TDataModule2 atlas;
    QString error;
    ASSERT_TRUE(atlas.Open(folder, &error)) << error.toStdString();
    ASSERT_TRUE(atlas.LocateCityInCountry(33, "Lyon", -1));
    tcity hamlet = atlas.GetCurrentCity();
    hamlet.CityName = QString::fromUtf8("Le Hameau d'Été");
    hamlet.Latitude = 45.0;
    hamlet.Longitude = 3.0;
    atlas.SelectCountry(33);
    ASSERT_TRUE(atlas.InsertCity(hamlet));
    // Before the rebuild: its own local mean time, 0:12:00 ahead of UT.
    EXPECT_NEAR(atlas.ZoneOffsetOfCity(hamlet, nullptr, -24.0, in1900), -0.2, 1e-9);
    // The user opens Rome's zone for editing: its rows become the user's.
    ASSERT_TRUE(atlas.LocateCityInCountry(39, "Turin", -1));
    ASSERT_FALSE(atlas.EditableZoneRows(atlas.GetCurrentCity().IndexCity).empty());
  }

  BuildSmallAtlas(folder, {"2996944", "2988507", "2995469", "3165524"});  // Lyon, Paris, Marseille, Turin

  TDataModule2 atlas;
  QString error;
  ASSERT_TRUE(atlas.Open(folder, &error)) << error.toStdString();
  ASSERT_TRUE(atlas.LocateCityInCountry(33, "le hameau d ete", -1));
  const tcity hamlet = atlas.GetCurrentCity();
  EXPECT_NEAR(atlas.ZoneOffsetOfCity(hamlet, nullptr, -24.0, in1900), -(9 * 60 + 21) / 3600.0, 4.0 / 3600);
  ASSERT_TRUE(atlas.LocateCityInCountry(33, "Lyon", -1));
  EXPECT_NEAR(atlas.ZoneOffsetOfCity(atlas.GetCurrentCity(), nullptr, -24.0, in1900), -(9 * 60 + 21) / 3600.0,
              4.0 / 3600);
  // Rome's zone as the user left it: Turin keeps its own local mean time in 1890 (7.68682° east).
  ASSERT_TRUE(atlas.LocateCityInCountry(39, "Turin", -1));
  const tcity turin = atlas.GetCurrentCity();
  EXPECT_NEAR(atlas.ZoneOffsetOfCity(turin, nullptr, -24.0, in1890), -turin.Longitude / 15.0, 1e-9);
  EXPECT_NEAR(turin.Longitude, 7.68682, 1e-5);
  EXPECT_TRUE(RecordingMessageBoxService()->requests.empty());
}

// The generated atlas is never written: a place's change, a new place, a zone change and the
// countries chosen for searches all go to the user's database.
TEST_F(UserCities, TheGeneratedAtlasIsOnlyRead) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString folder = dir.path();
  ASSERT_TRUE(QFile::copy(BuildDataFolder() + "atlas.db", folder + "/atlas.db"));
  QFile::setPermissions(folder + "/atlas.db", QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
  QFile before(folder + "/atlas.db");
  ASSERT_TRUE(before.open(QIODevice::ReadOnly));
  const QByteArray original = before.readAll();
  before.close();

  QTemporaryDir userDir;
  TDataModule2 atlas;
  QString error;
  ASSERT_TRUE(atlas.Open(folder, &error, userDir.path())) << error.toStdString();
  EXPECT_EQ(atlas.UserDatabasePath(), userDir.path() + "/usercities.db");
  ASSERT_TRUE(atlas.LocateCityInCountry(33, "Paris", -1));
  tcity paris = atlas.GetCurrentCity();
  paris.Elevation = 50;
  EXPECT_TRUE(atlas.UpdateCity(paris));
  paris.CityName = "Paris Nouveau";
  EXPECT_TRUE(atlas.InsertCity(paris));
  const int zone = atlas.NextZoneIndex();
  EXPECT_GE(zone, TDataModule2::kFirstUserZoneIndex);
  EXPECT_TRUE(atlas.InsertZoneChange(33, zone, 900, 1721057.5));
  EXPECT_EQ(atlas.NextZoneIndex(), zone + 1);
  ASSERT_EQ(atlas.ZoneHistory(zone).size(), 1u);
  atlas.LoadCountriesArray();
  ASSERT_FALSE(atlas.TArrayCountries.empty());
  atlas.TArrayCountries.front().usedInRS = true;
  const int chosen = atlas.TArrayCountries.front().IndexCountry;
  atlas.SaveCountriesUsedInRs();
  atlas.DataModuleDestroy();

  QFile after(folder + "/atlas.db");
  ASSERT_TRUE(after.open(QIODevice::ReadOnly));
  EXPECT_TRUE(after.readAll() == original);
  // Everything is there again at the next start.
  TDataModule2 again;
  ASSERT_TRUE(again.Open(folder, &error, userDir.path())) << error.toStdString();
  ASSERT_TRUE(again.LocateCityInCountry(33, "Paris Nouveau", -1));
  ASSERT_TRUE(again.LocateCityInCountry(33, "Paris", 2988507));
  EXPECT_EQ(again.GetCurrentCity().Elevation, 50);
  again.SelectCountry(33);
  EXPECT_EQ(again.ZoneHistory(zone).size(), 1u);
  again.LoadCountriesArray();
  const auto rec = std::find_if(again.TArrayCountries.begin(), again.TArrayCountries.end(),
                                [&](const TRecCountries& r) { return r.IndexCountry == chosen; });
  ASSERT_NE(rec, again.TArrayCountries.end());
  EXPECT_TRUE(rec->usedInRS);
}

// Three programs of the user add places to the same country at the same moment:
// every place is added or refused with a message, and none is refused for a
// number another one took.
TEST_F(UserCities, PlacesAddedAtOnceByThreeProgramsNeverClash) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString folder = dir.path();
  ASSERT_TRUE(QFile::copy(BuildDataFolder() + "atlas.db", folder + "/atlas.db"));
  constexpr int kEach = 40;
  std::vector<std::unique_ptr<QProcess>> programs;
  for (const char* tag : {"Un", "Deux", "Trois"}) {
    auto p = std::make_unique<QProcess>();
    p->start(QStringLiteral(CITYINSERTER), {folder, QString::number(kEach), QString::fromLatin1(tag)});
    programs.push_back(std::move(p));
  }
  for (auto& p : programs) {
    QByteArray out;
    while (!out.contains("ready") && p->waitForReadyRead(-1)) out += p->readAllStandardOutput();
    ASSERT_TRUE(out.contains("ready")) << out.toStdString() << p->readAllStandardError().toStdString();
  }
  QFile go(folder + "/go");
  ASSERT_TRUE(go.open(QIODevice::WriteOnly));
  go.close();
  int added = 0;
  for (auto& p : programs) {
    ASSERT_TRUE(p->waitForFinished(-1));
    EXPECT_EQ(p->exitCode(), 0);
    const QList<QByteArray> lines = p->readAllStandardOutput().trimmed().split('\n');
    ASSERT_EQ(lines.size(), kEach);
    for (const QByteArray& line : lines) {
      if (line == "ok") {
        ++added;
        continue;
      }
      ASSERT_TRUE(line.startsWith("refused ")) << line.toStdString();
      EXPECT_GT(line.size(), 10) << "a refusal says why";
      EXPECT_FALSE(line.contains("UNIQUE")) << line.toStdString();
    }
  }
  TDataModule2 atlas;
  QString error;
  ASSERT_TRUE(atlas.Open(folder, &error)) << error.toStdString();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2((folder + "/usercities.db").toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr),
            SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT count(*), count(DISTINCT indx) FROM UserCities", -1, &st, nullptr);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(st, 0), added);
  EXPECT_EQ(sqlite3_column_int(st, 1), added);
  sqlite3_finalize(st);
  sqlite3_close(db);
  // Over a short busy wait nothing needs refusing: all three programs' places are there.
  EXPECT_EQ(added, 3 * kEach);
}

// A zone's history is read from the zone-change tables once, then kept: a thousand charts of
// 1900 to 1939 at Paris and at New York (years the tables answer), each offset asked at its
// clock time and at its UT moment, read two histories. A change recorded in a history is seen
// at the next offset, whether this program records it or another copy of it, on the same
// user's database. Paris on 1 July 1930: summer time, UT+1 (IANA tzdata, zdump -v Europe/Paris).
TEST_F(UserCities, AZoneHistoryIsReadOnceAndAgainWhenItChanges) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(QFile::copy(BuildDataFolder() + "atlas.db", dir.path() + "/atlas.db"));
  TDataModule2 atlas;
  QString error;
  ASSERT_TRUE(atlas.Open(dir.path(), &error)) << error.toStdString();
  ASSERT_TRUE(atlas.LocateCityInCountry(2033, "New York City", -1));
  const tcity newYork = atlas.GetCurrentCity();
  ASSERT_TRUE(atlas.LocateCityInCountry(33, "Paris", -1));
  const tcity paris = atlas.GetCurrentCity();
  const int before = atlas.ZoneHistoryReads();
  for (int i = 0; i < 1000; ++i) {
    const tcity& place = i % 2 ? paris : newYork;
    const double jd = swe_julday(1900 + i % 40, 1 + i % 12, 1 + i % 28, (i * 7) % 24 + 0.25, SE_GREG_CAL);
    atlas.ZoneOffsetOfCity(place, nullptr, -24.0, jd);
    atlas.ZoneOffsetOfCityAtUt(place, nullptr, -24.0, jd);
  }
  EXPECT_EQ(atlas.ZoneHistoryReads() - before, 2);

  // The row in force on 1 July 1930, given another offset by the program (two hours ahead
  // of UT), then by another copy of it (three hours).
  const double noon = swe_julday(1930, 7, 1, 12.0, SE_GREG_CAL);
  EXPECT_NEAR(atlas.ZoneOffsetOfCity(paris, nullptr, -24.0, noon), -1.0, 1e-9);
  EXPECT_NEAR(atlas.ZoneOffsetOfCityAtUt(paris, nullptr, -24.0, noon - 1.0 / 24), -1.0, 1e-9);
  const auto rewrite = [&](TDataModule2& a, int was, int decal) {
    ASSERT_TRUE(a.BeginUserTransaction());
    a.SelectCountry(33);
    const std::vector<TZoneEditRow> rows = a.EditableZoneRows(paris.IndexCity);
    const auto inForce = std::find_if(rows.rbegin(), rows.rend(), [&](const TZoneEditRow& r) { return r.FromDate <= noon; });
    ASSERT_NE(inForce, rows.rend());
    EXPECT_EQ(inForce->decal, was);
    ASSERT_TRUE(a.UpdateZoneRow(inForce->rowid, inForce->FromDate, decal));
    ASSERT_TRUE(a.CommitUserTransaction());
  };
  rewrite(atlas, -900, -1800);
  EXPECT_NEAR(atlas.ZoneOffsetOfCity(paris, nullptr, -24.0, noon), -2.0, 1e-9);
  EXPECT_NEAR(atlas.ZoneOffsetOfCityAtUt(paris, nullptr, -24.0, noon - 2.0 / 24), -2.0, 1e-9);
  // A change read within a transaction that is then given up is forgotten with it.
  {
    ASSERT_TRUE(atlas.BeginUserTransaction());
    const std::vector<TZoneEditRow> rows = atlas.EditableZoneRows(paris.IndexCity);
    const auto inForce = std::find_if(rows.rbegin(), rows.rend(), [&](const TZoneEditRow& r) { return r.FromDate <= noon; });
    ASSERT_NE(inForce, rows.rend());
    ASSERT_TRUE(atlas.UpdateZoneRow(inForce->rowid, inForce->FromDate, -3600));
    EXPECT_NEAR(atlas.ZoneOffsetOfCity(paris, nullptr, -24.0, noon + 0.5 / 24), -4.0, 1e-9);
    ASSERT_TRUE(atlas.RollbackUserTransaction());
    EXPECT_NEAR(atlas.ZoneOffsetOfCity(paris, nullptr, -24.0, noon + 0.75 / 24), -2.0, 1e-9);
  }
  {
    TDataModule2 other;
    ASSERT_TRUE(other.Open(dir.path(), &error)) << error.toStdString();
    ASSERT_TRUE(other.LocateCityInCountry(33, "Paris", -1));
    rewrite(other, -1800, -2700);
  }
  // As the dated place asks: the place first, then its offset.
  ASSERT_TRUE(atlas.LocateTCity(paris));
  EXPECT_NEAR(atlas.ZoneOffsetOfCity(paris, nullptr, -24.0, noon + 1.0 / 24), -3.0, 1e-9);
  ASSERT_TRUE(atlas.LocateTCity(paris));
  EXPECT_NEAR(atlas.ZoneOffsetOfCityAtUt(paris, nullptr, -24.0, noon - 4.0 / 24), -3.0, 1e-9);
  EXPECT_TRUE(RecordingMessageBoxService()->requests.empty());
}

// "_" and "%" in a place's name are letters when the atlas looks for the name.
TEST_F(UserCities, WildcardsInANameAreLetters) {
  QTemporaryDir dir;
  ASSERT_TRUE(QFile::copy(BuildDataFolder() + "atlas.db", dir.path() + "/atlas.db"));
  TDataModule2 atlas;
  QString error;
  ASSERT_TRUE(atlas.Open(dir.path(), &error)) << error.toStdString();
  ASSERT_TRUE(atlas.LocateCityInCountry(33, "Lyon", -1));
  tcity lyon = atlas.GetCurrentCity();
  EXPECT_TRUE(atlas.CityNameRegionExists(33, lyon));
  struct Case {
    const char* name;
    bool exists;
  };
  const Case cases[] = {{"Ly_n", false}, {"L%", false}, {"%", false}, {"_yon", false}};
  for (const Case& c : cases) {
    tcity probe = lyon;
    probe.CityName = c.name;
    EXPECT_EQ(atlas.CityNameRegionExists(33, probe), c.exists) << c.name;
  }
  tcity odd = lyon;
  odd.CityName = "Ly_n 100%";
  atlas.SelectCountry(33);
  ASSERT_TRUE(atlas.InsertCity(odd));
  EXPECT_TRUE(atlas.CityNameRegionExists(33, odd));
  odd.CityName = "LyXn 1000";
  EXPECT_FALSE(atlas.CityNameRegionExists(33, odd));
}
