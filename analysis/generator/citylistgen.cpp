// Writes the default city list of the best-place searches ("Capitales.ListLocate" in the
// French language folder, "Capitals.ListLocate" in the English one): every
// capital of the atlas and every place of 500,000 people or more, read from the atlas
// database the build has just made (its city index carries the population of each place),
// country after country and by atlas index within a country.
//   citylistgen <atlas.db> <output file> [<output file> ...]
#include "analysis/CityList.h"

#include <QCoreApplication>
#include <QString>
#include <QRegularExpression>
#include <QStringList>
#include <cstdio>
#include <sqlite3.h>

namespace {

constexpr qint64 kLargeCity = 500000;

int Fail(const QString& why) {
  std::fprintf(stderr, "citylistgen: %s\n", why.toUtf8().constData());
  return 1;
}

QString Text(sqlite3_stmt* st, int column) {
  const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
  return t ? QString::fromUtf8(t) : QString();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 3) return Fail(QStringLiteral("usage: citylistgen <atlas.db> <output> [<output> ...]"));
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(args[1].toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    return Fail(QStringLiteral("cannot open ") + args[1]);
  struct Country {
    int number;
    QString table;
  };
  std::vector<Country> countries;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT IndexCountry, tablename FROM countries WHERE tablename <> '' ORDER BY IndexCountry",
                         -1, &st, nullptr) != SQLITE_OK)
    return Fail(QString::fromUtf8(sqlite3_errmsg(db)));
  while (sqlite3_step(st) == SQLITE_ROW) countries.push_back({sqlite3_column_int(st, 0), Text(st, 1)});
  sqlite3_finalize(st);

  QStringList lines;
  for (const Country& c : countries) {
    // Table names come from the atlas's own catalogue; they are still checked before they
    // enter a statement.
    if (c.table.contains(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]")))) continue;
    const QString sql = QStringLiteral(
                            "SELECT NameCity, indx FROM \"%1\" WHERE PPL = 'PPLC' OR indx IN "
                            "(SELECT indx FROM CityIndex WHERE tablename = ?1 AND Population >= ?2) ORDER BY indx")
                            .arg(c.table);
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) continue;
    const QByteArray table = c.table.toUtf8();
    sqlite3_bind_text(st, 1, table.constData(), int(table.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(st, 2, kLargeCity);
    while (sqlite3_step(st) == SQLITE_ROW) {
      QString name = Text(st, 0).trimmed();
      name.replace(u',', QChar(0x00B8));
      if (!name.isEmpty()) lines << CityLineText(name, sqlite3_column_int(st, 1), c.number);
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  if (lines.isEmpty()) return Fail(QStringLiteral("the atlas holds no capital"));
  for (int i = 2; i < args.size(); ++i) {
    QString error;
    if (!WriteCityListFile(args[i], lines, &error)) return Fail(args[i] + QStringLiteral(": ") + error);
  }
  std::printf("citylistgen: %lld places\n", static_cast<long long>(lines.size()));
  return 0;
}
