#pragma once
// A copy of the program's database in a test's folder, with texts of the test's own added to
// table `Interpretations`, installed as the program's data module: the user's texts it lays
// over them live beside the copy, so that no other test sees what this one writes.
#include "foundation/DataModule.h"
#include "foundation/Folders.h"
#include "platform/SqlDatabase.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

struct TFixtureText {
  QString File{};
  int Counter = 0;
  QString I1{}, I2{}, I3{};
  QString TextM{}, TextF{}, TextME{}, TextFE{}, Comment{}, CommentE{};
};

// The path of the copy, or empty (with a test failure) when it could not be made.
inline QString InstallTextsCopy(const QString& folder, const std::vector<TFixtureText>& texts) {
  const QString copy = QDir(folder).filePath(QStringLiteral("myrel.db"));
  QFile::remove(copy);
  if (!QFile::copy(DatabasePath(), copy)) {
    ADD_FAILURE() << "cannot copy " << qPrintable(DatabasePath());
    return {};
  }
  QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
  {
    SqlDatabase db;
    EXPECT_TRUE(db.Open(copy, SqlDatabase::Mode::ReadWrite));
    SqlQuery insert(db);
    EXPECT_TRUE(insert.Prepare(QStringLiteral(
        "INSERT INTO Interpretations (filename, compteur, I1, I2, I3, TextM, TextF, TextME, TextFE, Comment, CommentE) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)")));
    for (const TFixtureText& t : texts) {
      const QVariantList values = {t.File,  t.Counter, t.I1,     t.I2,      t.I3,      t.TextM,
                                   t.TextF, t.TextME,  t.TextFE, t.Comment, t.CommentE};
      for (int i = 0; i < values.size(); ++i) insert.Bind(i + 1, values[i]);
      EXPECT_TRUE(insert.Exec()) << qPrintable(insert.LastError());
    }
  }
  auto module = std::make_unique<TDataModuleBase>();
  EXPECT_TRUE(module->OpenDatabase(copy)) << qPrintable(module->Connection().LastError());
  InstallDataModule(std::move(module));
  return copy;
}
