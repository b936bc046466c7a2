// The program started with a user's texts file it cannot use (another program's database in
// its place): one question at the start names the file; "no" leaves it as it is and the
// program runs on the shipped texts; at the next start "yes" puts it aside, untouched, and
// the user's texts start afresh.
#include "foundation/DataModule.h"
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/UserTexts.h"
#include "mainwindow/MainWindow.h"
#include "platform/SqlDatabase.h"

#include "private_base.h"

#include "page_wait.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

class UserTextsAtStart : public ::testing::Test {
protected:
  void TearDown() override {
    window.reset();
    InstallMessageBoxService(nullptr);
    SetLanguage(LangFrench);
  }
  // Requests naming the file, in this run.
  int QuestionsNaming(const QString& path) {
    int n = 0;
    for (const auto& r : RecordingMessageBoxService()->requests) n += r.message.contains(QDir::toNativeSeparators(path));
    return n;
  }
  static QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  PrivateBase base;
  std::unique_ptr<TMyrel_Astro_2> window;
};

TEST_F(UserTextsAtStart, AForeignTextsFileIsSaidOnceAndPutAsideOnlyWhenTheUserAgrees) {
  ASSERT_TRUE(InitDataPaths());
  const QString path = UserDataFolder() + UserTextsFileName();
  QFile::remove(path);
  {
    SqlDatabase foreign;
    ASSERT_TRUE(foreign.Open(path, SqlDatabase::Mode::Create));
    ASSERT_TRUE(foreign.ExecScript("CREATE TABLE Photos (nom TEXT, image BLOB); INSERT INTO Photos VALUES ('chat', x'00');"));
  }
  const QByteArray foreignBytes = Bytes(path);

  auto boxes = std::make_unique<TRecordingMessageBoxService>();
  boxes->questionAnswer = mrNo;
  InstallMessageBoxService(std::move(boxes));
  StartOnTheChartOfTheMoment(window, false);
  EXPECT_EQ(QuestionsNaming(path), 1);
  EXPECT_TRUE(DataModule().UserTextsPath().isEmpty());
  EXPECT_EQ(Bytes(path), foreignBytes);
  window.reset();
  InstallDataModule(nullptr);

  auto again = std::make_unique<TRecordingMessageBoxService>();
  again->questionAnswer = mrYes;
  InstallMessageBoxService(std::move(again));
  StartOnTheChartOfTheMoment(window, false);
  EXPECT_EQ(QuestionsNaming(path), 1);
  const QStringList aside = QDir(UserDataFolder()).entryList({UserTextsFileName() + ".unusable-*"}, QDir::Files);
  ASSERT_EQ(aside.size(), 1);
  EXPECT_EQ(Bytes(UserDataFolder() + aside[0]), foreignBytes);
  EXPECT_EQ(DataModule().UserTextsPath(), path);
  EXPECT_TRUE(CheckUserTextsDatabase(path).Ok());
}

}  // namespace
