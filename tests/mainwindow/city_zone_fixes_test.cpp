// The zone corrections an installation brings for Canadian places: a valid line
// changes the zone of the one place it names, a short line or an unknown number
// changes nothing, and the file is read once.
#include "atlas/DataModule.h"
#include "foundation/FileUtils.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "atlas/CityZoneFixes.h"

#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class CityZoneFixesTest : public ::testing::Test {
protected:
  void SetUp() override {
    previous_ = InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
    SetLanguage(LangFrench);
    ASSERT_TRUE(user_.isValid());
    QString error;
    // The user's changes go to a database of the test's own; the build's atlas stays as it is.
    ASSERT_TRUE(atlas().Open(qEnvironmentVariable("MYREL_BASE_DIR") + "/astro_datas/", &error, user_.path() + "/"))
        << error.toStdString();
    for (const TCountryRow& row : atlas().Countries())
      if (row.tablename == QLatin1String("CA")) canada_ = row.IndexCountry;
    ASSERT_NE(canada_, 0);
  }
  void TearDown() override { InstallMessageBoxService(std::move(previous_)); }

  static TDataModule2& atlas() { return DataModule2(); }
  // The number and zone of the first place of that name in Canada.
  std::pair<int, QString> Place(const QString& name) {
    atlas().SelectCountry(canada_);
    atlas().QueryCitiesByName(name);
    for (const TCityRow& row : atlas().CityRows())
      if (row.NameCity == name) return {row.indx, row.TimeZone};
    return {0, QString()};
  }
  QString ZoneOf(int indx) {
    atlas().SelectCountry(canada_);
    atlas().QueryCityByIndx(indx);
    atlas().LocateCityByIndx(indx);
    return atlas().HasCurrentCity() && atlas().GetCurrentCity().Indx == indx ? atlas().GetCurrentCity().TimeZone
                                                                             : QString();
  }
  // A line of the file: 18 fields and more, the zone 18th, the number last.
  static QString Line(const QString& zone, const QString& indx, int fields = 20) {
    QStringList f;
    for (int i = 0; i < fields; ++i) f << QStringLiteral("f%1").arg(i);
    if (fields > 17) f[17] = zone;
    f.last() = indx;
    return f.join(u'\t');
  }

  QTemporaryDir user_;
  QTemporaryDir folder_;
  int canada_ = 0;
  std::unique_ptr<TMessageBoxService> previous_;
};

TEST_F(CityZoneFixesTest, ValidLinesChangeTheirPlaceOnly) {
  const auto [toronto, torontoZone] = Place(QStringLiteral("Toronto"));
  const auto [vancouver, vancouverZone] = Place(QStringLiteral("Vancouver"));
  ASSERT_NE(toronto, 0);
  ASSERT_NE(vancouver, 0);
  ASSERT_NE(torontoZone, QStringLiteral("America/Regina"));
  const QString path = folder_.filePath(QStringLiteral("errorsCa.txt"));
  const QStringList lines = {
      Line(QStringLiteral("America/Halifax"), QString::number(vancouver), 17),  // too short: skipped
      Line(QStringLiteral("America/Halifax"), QStringLiteral("999999999")),     // no such place
      Line(QStringLiteral("America/Halifax"), QStringLiteral("abc")),           // not a number
      Line(QStringLiteral("America/Regina"), QStringLiteral(" %1 \r").arg(toronto)),
  };
  ASSERT_TRUE(SaveStrToFile(path, lines.join(u'\n')));
  Place(QStringLiteral("Vancouver"));  // the finder last listed another place
  EXPECT_EQ(ApplyCityZoneFixesFile(path, atlas()), 1);
  EXPECT_EQ(ZoneOf(toronto), QStringLiteral("America/Regina"));
  EXPECT_EQ(ZoneOf(vancouver), vancouverZone);
  EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(CityZoneFixesTest, EmptyOrMissingFile) {
  const QString path = folder_.filePath(QStringLiteral("errorsCa.txt"));
  EXPECT_EQ(ApplyCityZoneFixesFile(path, atlas()), 0);
  EXPECT_FALSE(QFileInfo::exists(path));  // none is made
  ASSERT_TRUE(SaveStrToFile(path, QString()));
  EXPECT_EQ(ApplyCityZoneFixesFile(path, atlas()), 0);
  EXPECT_FALSE(QFileInfo::exists(path));  // the empty file goes too
}

}  // namespace
