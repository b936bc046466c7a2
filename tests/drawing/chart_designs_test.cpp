// The names of the chart designs: from the database's design table, in the
// edition's language and table order, each name once.
#include "drawing/ChartDesigns.h"
#include "foundation/DataModule.h"
#include "foundation/Language.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A database of its own with `sql` run in it, made the program's data module.
void UseDatabase(const QTemporaryDir& dir, const QString& sql) {
  const QString path = dir.filePath("designs.db");
  {
    SqlDatabase db;
    ASSERT_TRUE(db.Open(path, SqlDatabase::Mode::Create));
    ASSERT_TRUE(db.ExecScript(sql)) << db.LastError().toStdString();
  }
  auto module = std::make_unique<TDataModuleBase>();
  ASSERT_TRUE(module->OpenDatabase(path));
  InstallDataModule(std::move(module));
}

class ChartDesigns : public ::testing::Test {
protected:
  void TearDown() override {
    InstallDataModule(nullptr);  // the next use opens the program's database again
    SetLanguage(LangFrench);
  }
};

TEST_F(ChartDesigns, NamesOfTheProgramsDesigns) {
  SetLanguage(LangFrench);
  TChartsdatas store;
  ASSERT_TRUE(store.LoadDesignNames());
  ASSERT_EQ(store.Names.size(), 15);
  EXPECT_EQ(store.Names.at(0), QStringLiteral("Carte Traditionnelle"));
  EXPECT_EQ(store.Names.at(6), QStringLiteral("Carte du Nord de l'Inde"));
  EXPECT_EQ(store.Names.at(14), QStringLiteral("Carte super sans mais"));
  SetLanguage(LangEnglish);
  EXPECT_EQ(ChartDesignNameField(), QStringLiteral("EnName"));
  ASSERT_TRUE(store.LoadDesignNames());
  ASSERT_EQ(store.Names.size(), 15);
  EXPECT_EQ(store.Names.at(0), QStringLiteral("Traditional chart"));
  EXPECT_EQ(store.Names.at(10), QStringLiteral("Transits in the short term"));
}

// Two designs of one name (in any case) are listed once, the first one kept.
TEST_F(ChartDesigns, SameNameListedOnce) {
  QTemporaryDir dir;
  UseDatabase(dir,
              "CREATE TABLE chartsDesign (indx INTEGER PRIMARY KEY, Name TEXT, EnName TEXT, Portugais TEXT, Bitmap BLOB);"
              "INSERT INTO chartsDesign VALUES (0, 'Roue', 'Wheel', '', NULL);"
              "INSERT INTO chartsDesign VALUES (1, 'ROUE', 'Wheel two', '', NULL);"
              "INSERT INTO chartsDesign VALUES (2, 'Dc', 'Dc', '', NULL);");
  TChartsdatas store;
  SetLanguage(LangFrench);
  ASSERT_TRUE(store.LoadDesignNames());
  EXPECT_EQ(store.Names, QStringList({"Roue", "Dc"}));
  SetLanguage(LangEnglish);
  ASSERT_TRUE(store.LoadDesignNames());
  EXPECT_EQ(store.Names, QStringList({"Wheel", "Wheel two", "Dc"}));
}

// A database without the design table: the names already read stay.
TEST_F(ChartDesigns, UnreadableTableKeepsTheNames) {
  QTemporaryDir dir;
  UseDatabase(dir, "CREATE TABLE other (x INTEGER);");
  TChartsdatas store;
  store.Names << QStringLiteral("Carte Traditionnelle");
  EXPECT_FALSE(store.LoadDesignNames());
  EXPECT_EQ(store.Names, QStringList({"Carte Traditionnelle"}));
}

}  // namespace
