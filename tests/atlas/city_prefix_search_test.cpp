// The search over the whole atlas by the beginning of a name: every town is found by its whole
// name and by each beginning of it, whatever its last letter (a name ending in Z once found
// nothing) and whatever accents, hyphens and apostrophes it holds.
#include "atlas/CityNames.h"
#include "atlas/DataModule.h"
#include "foundation/Language.h"

#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

QString PrefixSearchDataFolder() { return qEnvironmentVariable("MYREL_BASE_DIR") + "/astro_datas/"; }

// SQLite's NOCASE folds the ASCII letters only; the reference count folds the same way.
std::string NoCaseFolded(const QString& s) {
  std::string b = s.toUtf8().toStdString();
  for (char& c : b)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return b;
}

struct SampledTown {
  QString name, table, maj;
  int indx = 0;
};

// The atlas read straight from its file: every search key, sorted, and a draw of towns.
class AtlasPrefixSearch : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    SetLanguage(LangFrench);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2((PrefixSearchDataFolder() + "atlas.db").toUtf8().constData(), &db, SQLITE_OPEN_READONLY,
                              nullptr),
              SQLITE_OK);
    std::vector<SampledTown> all;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT maj, tablename, indx FROM CityIndex", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
      SampledTown t;
      t.maj = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
      t.table = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
      t.indx = sqlite3_column_int(st, 2);
      keys_->push_back(NoCaseFolded(t.maj));
      all.push_back(t);
    }
    sqlite3_finalize(st);
    std::sort(keys_->begin(), keys_->end());

    // Every name, from the tables of the countries.
    QSet<QString> tables;
    for (const SampledTown& t : all) tables.insert(t.table);
    QHash<QString, QString> names;  // table + "." + indx -> NameCity
    for (const QString& table : tables) {
      sqlite3_stmt* q = nullptr;
      sqlite3_prepare_v2(db, QStringLiteral("SELECT indx, NameCity FROM %1").arg(table).toUtf8().constData(), -1, &q,
                         nullptr);
      while (q && sqlite3_step(q) == SQLITE_ROW)
        names.insert(table + u'.' + QString::number(sqlite3_column_int(q, 0)),
                     QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q, 1))));
      sqlite3_finalize(q);
    }
    for (SampledTown& t : all) t.name = names.value(t.table + u'.' + QString::number(t.indx));

    // A fixed draw: first up to 40 towns for every last letter A to Z, 300 names with an
    // accent, 200 with a hyphen and 150 with an apostrophe; then towns at random up to 2,000.
    std::mt19937 random(39);
    std::shuffle(all.begin(), all.end(), random);
    std::map<QChar, int> byLast;
    int accents = 0, hyphens = 0, apostrophes = 0;
    std::vector<bool> taken(all.size(), false);
    auto accented = [](const QString& n) {
      return std::any_of(n.begin(), n.end(), [](QChar c) { return c.unicode() >= 0xC0; });
    };
    auto take = [&](size_t k) {
      const SampledTown& t = all[k];
      const QChar last = t.maj.back();
      if (last >= u'A' && last <= u'Z') ++byLast[last];
      accents += accented(t.name);
      hyphens += t.name.contains(u'-');
      apostrophes += t.name.contains(u'\'');
      taken[k] = true;
      towns_->push_back(t);
    };
    for (size_t k = 0; k < all.size() && towns_->size() < 2000; ++k) {
      const SampledTown& t = all[k];
      if (t.maj.isEmpty() || t.name.isEmpty()) continue;
      const QChar last = t.maj.back();
      if ((last >= u'A' && last <= u'Z' && byLast[last] < 40) || (accented(t.name) && accents < 300) ||
          (t.name.contains(u'-') && hyphens < 200) || (t.name.contains(u'\'') && apostrophes < 150))
        take(k);
    }
    for (size_t k = 0; k < all.size() && towns_->size() < 2000; ++k)
      if (!taken[k] && !all[k].maj.isEmpty() && !all[k].name.isEmpty()) take(k);
    sqlite3_close(db);
    // The draw holds what it is meant to hold.
    EXPECT_EQ(towns_->size(), 2000u);
    for (char c = 'A'; c <= 'Z'; ++c) EXPECT_GT(byLast[QChar(c)], 0) << c;
    EXPECT_GE(accents, 100);
    EXPECT_GE(hyphens, 100);
    EXPECT_GE(apostrophes, 50);
  }

  // How many keys of the atlas begin with the folded text.
  static size_t Expected(const QString& folded) {
    const std::string p = NoCaseFolded(folded);
    const auto lo = std::lower_bound(keys_->begin(), keys_->end(), p);
    const auto hi = std::partition_point(lo, keys_->end(), [&](const std::string& k) { return k.rfind(p, 0) == 0; });
    return size_t(hi - lo);
  }

  static inline std::vector<std::string>* keys_ = new std::vector<std::string>;
  static inline std::vector<SampledTown>* towns_ = new std::vector<SampledTown>;
};

}  // namespace

// Each town by its whole name as the user writes it, and by every beginning of that name:
// the search lists as many places as the atlas holds under that beginning (up to its limit),
// all of them beginning with it, and the town itself whenever the list can hold them all.
TEST_F(AtlasPrefixSearch, EveryTownByItsWholeNameAndEachBeginning) {
  QTemporaryDir userFolder;  // a user database of the test's own, empty
  TDataModule2 atlas;
  QString error;
  ASSERT_TRUE(atlas.Open(PrefixSearchDataFolder(), &error, userFolder.path())) << error.toStdString();
  constexpr size_t kListed = 25;
  int searches = 0;
  QSet<QString> longLists;  // beginnings already counted that list more than kListed places
  for (const SampledTown& t : *towns_) {
    SCOPED_TRACE(t.name.toStdString());
    for (int n = t.name.size(); n >= 1; --n) {
      const QString typed = t.name.left(n);
      const QString folded = NormalizeCityName(typed);
      if (folded.isEmpty()) continue;
      const size_t expected = Expected(folded);
      if (expected > kListed && longLists.contains(folded)) continue;
      if (expected > kListed) longLists.insert(folded);
      ASSERT_GT(expected, 0u) << typed.toStdString();
      const size_t limit = expected <= kListed ? expected : 3;
      const auto hits = atlas.SearchCitiesByPrefix(typed, int(limit));
      ++searches;
      ASSERT_EQ(hits.size(), std::min(expected, limit)) << typed.toStdString();
      for (const TCityHit& h : hits) ASSERT_TRUE(NoCaseFolded(h.row.maj).rfind(NoCaseFolded(folded), 0) == 0);
      if (expected <= kListed) {
        ASSERT_TRUE(std::any_of(hits.begin(), hits.end(),
                                [&](const TCityHit& h) { return h.tablename == t.table && h.row.indx == t.indx; }))
            << typed.toStdString();
      }
    }
  }
  EXPECT_GT(searches, 4000);
}

// Names the user met finding nothing, each by its whole name as written (the atlas holds
// "Cadiz" without its accent).
TEST_F(AtlasPrefixSearch, TownsEndingInZ) {
  QTemporaryDir userFolder;
  TDataModule2 atlas;
  QString error;
  ASSERT_TRUE(atlas.Open(PrefixSearchDataFolder(), &error, userFolder.path())) << error.toStdString();
  for (const char* name : {"Metz", "Rodez", "Biarritz", "Graz", "La Paz", "Santa Cruz", "Cádiz", "Ciudad Juárez"}) {
    const auto hits = atlas.SearchCitiesByPrefix(QString::fromUtf8(name), 200);
    EXPECT_TRUE(std::any_of(hits.begin(), hits.end(),
                            [&](const TCityHit& h) { return h.row.maj == NormalizeCityName(QString::fromUtf8(name)); }))
        << name;
  }
}
