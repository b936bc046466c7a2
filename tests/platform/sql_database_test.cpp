#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/SqlDatabase.h"

namespace {

class SqlDatabaseTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(db.Open(dir.filePath("t.db"), SqlDatabase::Mode::Create)) << db.LastError().toStdString();
    ASSERT_TRUE(db.ExecScript("CREATE TABLE towns (Name TEXT, Country INTEGER, Lat REAL);"));
  }
  QTemporaryDir dir;
  SqlDatabase db;
};

TEST_F(SqlDatabaseTest, BoundValuesAreStoredAsTheyStand) {
  SqlTable towns(db, "towns");
  ASSERT_TRUE(towns.IsValid());
  // Quotes, semicolons and SQL keywords in a value must never reach the statement text.
  const QString hostile = "O'Brien\"; DROP TABLE towns; --\t\n\\";
  ASSERT_GT(towns.Insert({{"Name", hostile}, {"Country", 3}, {"Lat", 48.85}}), 0);
  ASSERT_TRUE(towns.Locate({"Name"}, {hostile}));
  EXPECT_EQ(towns.Field("name").toString(), hostile);
  EXPECT_EQ(towns.Field("Country").toLongLong(), 3);
  EXPECT_DOUBLE_EQ(towns.Field("LAT").toDouble(), 48.85);
  EXPECT_TRUE(db.HasTable("towns"));
}

TEST_F(SqlDatabaseTest, QueryStepsThroughRowsByPositionAndName) {
  SqlQuery ins(db);
  ASSERT_TRUE(ins.Prepare("INSERT INTO towns (Name, Country, Lat) VALUES (:name, ?2, ?3)"));
  const char* names[] = {"Paris", "Lyon", "Nice"};
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(ins.Bind(":name", names[i]));
    ASSERT_TRUE(ins.Bind(2, i));
    ASSERT_TRUE(ins.Bind(3, QVariant()));
    ASSERT_TRUE(ins.Exec()) << ins.LastError().toStdString();
  }
  SqlQuery q(db);
  ASSERT_TRUE(q.Prepare("SELECT Name, Country, Lat FROM towns WHERE Country >= ?1 ORDER BY Country"));
  q.Bind(1, 1);
  ASSERT_TRUE(q.Open());
  QStringList seen;
  for (; !q.Eof(); q.Next()) {
    seen << q.FieldText(0) + q.Field("country").toString();
    EXPECT_TRUE(q.FieldIsNull(2));
  }
  EXPECT_EQ(seen, (QStringList{"Lyon1", "Nice2"}));
  EXPECT_FALSE(q.Field(0).isValid()) << "no current row past the end";
  EXPECT_EQ(q.FieldIndex("nosuch"), -1);
}

TEST_F(SqlDatabaseTest, TransactionRollsBackUnlessCommitted) {
  SqlTable towns(db, "towns");
  {
    SqlTransaction t(db);
    ASSERT_TRUE(t.Started());
    towns.Insert({{"Name", "Lost"}});
  }
  EXPECT_FALSE(towns.Locate({"Name"}, {"Lost"}));
  {
    SqlTransaction t(db);
    towns.Insert({{"Name", "Kept"}, {"Country", 1}});
    EXPECT_EQ(towns.Update({"Name"}, {"Kept"}, {{"Country", 7}}), 1);
    EXPECT_TRUE(t.Commit());
  }
  ASSERT_TRUE(towns.Locate({"Name"}, {"KEPT"}, true));
  EXPECT_EQ(towns.Field("Country").toInt(), 7);
  EXPECT_FALSE(towns.Locate({"Name"}, {"KEPT"}, false));
}

// A commit that cannot take the file while another program reads it gives up and rolls
// back: left open, its transaction would keep every other program out of the file.
TEST_F(SqlDatabaseTest, AFailedCommitLeavesNoLockBehind) {
  SqlTable towns(db, "towns");
  towns.Insert({{"Name", "Paris"}});
  towns.Insert({{"Name", "Lyon"}});
  SqlDatabase reader;
  ASSERT_TRUE(reader.Open(dir.filePath("t.db")));
  SqlQuery reading(reader);
  ASSERT_TRUE(reading.Prepare("SELECT Name FROM towns"));
  ASSERT_TRUE(reading.Open());  // kept on its first row: the file stays read
  ASSERT_FALSE(reading.Eof());
  db.SetBusyTimeout(50);
  {
    SqlTransaction t(db);
    ASSERT_TRUE(t.Started());
    ASSERT_GT(towns.Insert({{"Name", "Lost"}}), 0);
    EXPECT_FALSE(t.Commit());
  }
  EXPECT_FALSE(db.InTransaction());
  EXPECT_FALSE(db.LastError().isEmpty());
  reading.Close();
  SqlDatabase other;
  ASSERT_TRUE(other.Open(dir.filePath("t.db"), SqlDatabase::Mode::ReadWrite));
  other.SetBusyTimeout(50);
  SqlTransaction t(other);
  ASSERT_TRUE(t.Started()) << other.LastError().toStdString();
  EXPECT_TRUE(t.Commit());
  EXPECT_FALSE(towns.Locate({"Name"}, {"Lost"}));
  SqlTransaction again(db);
  EXPECT_TRUE(again.Started());
}

TEST_F(SqlDatabaseTest, UnknownNamesAreRefused) {
  SqlTable none(db, "nosuch");
  EXPECT_FALSE(none.IsValid());
  SqlTable towns(db, "towns");
  EXPECT_LT(towns.Insert({{"Name\" TEXT); --", "x"}}), 0);
  EXPECT_FALSE(towns.Locate({"Bad"}, {1}));
  EXPECT_FALSE(towns.Open("Nope"));
  SqlQuery q(db);
  EXPECT_FALSE(q.Prepare("SELEC nothing"));
  EXPECT_FALSE(q.LastError().isEmpty());
}

TEST(SqlDatabaseOpen, NotADatabaseFails) {
  QTemporaryDir dir;
  QFile f(dir.filePath("junk.db"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray(4096, 'x'));
  f.close();
  SqlDatabase db;
  EXPECT_FALSE(db.Open(dir.filePath("junk.db"), SqlDatabase::Mode::ReadOnly));
  EXPECT_FALSE(db.Open(dir.filePath("missing.db"), SqlDatabase::Mode::ReadOnly));
}

TEST(SqlKeyForm, LowerCasesFullyAndTrims) {
  EXPECT_EQ(SqlKeyForm(" \tErrComp\r\n"), "errcomp");
  EXPECT_EQ(SqlKeyForm("ÉTÉ"), "été");
}

}  // namespace
