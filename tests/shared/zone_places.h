#pragma once
// The most populous place of each time zone in the atlas the build makes (its country
// number and record number, for TDataModule2::LocateCityInCountry), read from the atlas
// file itself. Header-only: included by relative path.
#include <QString>
#include <gtest/gtest.h>

#include <map>
#include <sqlite3.h>
#include <utility>
#include <vector>

inline std::map<QString, std::pair<int, int>> PlaceOfEachZone() {
  std::map<QString, std::pair<int, int>> places;
  sqlite3* db = nullptr;
  const QByteArray path = (qEnvironmentVariable("MYREL_BASE_DIR") + "/astro_datas/atlas.db").toUtf8();
  if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << "no atlas at " << path.constData();
    sqlite3_close(db);
    return places;
  }
  std::vector<QString> tables;
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT tablename FROM countries", -1, &st, nullptr);
  while (sqlite3_step(st) == SQLITE_ROW)
    tables.push_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
  sqlite3_finalize(st);
  std::map<QString, long long> population;
  for (const QString& table : tables) {
    const QByteArray sql = QStringLiteral("SELECT c.TimeZone, c.NumPays, c.indx, i.Population FROM \"%1\" c JOIN CityIndex i "
                                          "ON i.tablename = '%1' AND i.indx = c.indx")
                               .arg(table)
                               .toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) continue;
    while (sqlite3_step(st) == SQLITE_ROW) {
      const QString zone = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
      const long long people = sqlite3_column_int64(st, 3);
      if (!population.count(zone) || people > population[zone]) {
        population[zone] = people;
        places[zone] = {sqlite3_column_int(st, 1), sqlite3_column_int(st, 2)};
      }
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return places;
}
