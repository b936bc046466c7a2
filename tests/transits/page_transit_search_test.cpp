// The transit search of the information pages (the traditional page's transit division,
// the sky around a chart's date): it runs under the calendar's configuration held in
// memory, and leaves the user's Transits.Ini, settings files and options as they were,
// also when the search cannot start.
#include "transits/AspectsOfDay.h"

#include "foundation/JulianDate.h"

#include "paris_natal_fixture.h"

#include <QDir>

namespace {

class PageTransitSearch : public TParisNatalTest {
 protected:
  // Every file of the French folder with its bytes.
  std::map<QString, QByteArray> FolderFiles() const {
    std::map<QString, QByteArray> files;
    for (const QFileInfo& fi : QDir(Lang(QString())).entryInfoList(QDir::Files)) files[fi.fileName()] = ReadAll(fi.absoluteFilePath());
    return files;
  }
  void ExpectOptionsAsBefore(const TVariables& before) {
    EXPECT_EQ(Vars.IsDailyDate, before.IsDailyDate);
    EXPECT_EQ(Vars.CalcStarsRisingCulminating, before.CalcStarsRisingCulminating);
    EXPECT_EQ(Vars.Opts, before.Opts);
  }
};

}  // namespace

TEST_F(PageTransitSearch, TransitsIniIsNeverRewritten) {
  // The user's file as the user left it, a note and an order of keys of his own: a file
  // written again, even with the same values, would not read the same.
  ASSERT_TRUE(WriteAll(Lang("Transits.Ini"), QString::fromUtf8("; my own settings\r\n[Files]\r\n"
                                                               "CalendarConfiguration=Transits calendrier mensuel.ptr\r\n"
                                                               "PrefViewListFilename=mine.pvt\r\n"
                                                               "PrefTransitantesFilename=defaut.ptr\r\n")
                                                     .toUtf8()));
  ASSERT_TRUE(QFileInfo::exists(Lang(QString::fromUtf8("Transits calendrier mensuel.ptr"))));
  const std::map<QString, QByteArray> before = FolderFiles();
  const TVariables options = Vars;
  const TPointSet points = ActivePointSet();
  const double sun = chart_.Chart.Points[0].Longitude;
  // The chart's day and two days on each side: the Moon alone makes aspects every day.
  const QString html = TransitAspectsAroundHtml(chart_, chart_.Chart.Date.Jjulien());
  EXPECT_GE(html.count(QStringLiteral("<h3>")), 4) << html.toStdString();
  EXPECT_TRUE(FolderFiles() == before);
  ExpectOptionsAsBefore(options);
  EXPECT_EQ(ActivePointSet(), points);
  EXPECT_EQ(chart_.Chart.Points[0].Longitude, sun);
  EXPECT_TRUE(Boxes().empty());

  // The settings file gone: the search cannot start; it says so and still writes nothing.
  ASSERT_TRUE(QFile::remove(Lang("defaut.ptg")));
  const std::map<QString, QByteArray> broken = FolderFiles();
  const QString none = TransitAspectsAroundHtml(chart_, chart_.Chart.Date.Jjulien());
  EXPECT_EQ(none.count(QStringLiteral("<h3>")), 0);
  EXPECT_FALSE(Boxes().empty());
  EXPECT_TRUE(FolderFiles() == broken);
  ExpectOptionsAsBefore(options);
  EXPECT_EQ(ActivePointSet(), points);
}

// The English edition ships no Transits.Ini: the search runs under the edition's own
// default selection, the folder as it was, no message.
TEST_F(PageTransitSearch, EnglishEditionWithoutTransitsIni) {
  SetLanguage(LangEnglish);
  const QString folder = dir_.path() + "/Ressources/EN/";
  ASSERT_FALSE(QFileInfo::exists(folder + "Transits.Ini"));
  const QStringList before = QDir(folder).entryList(QDir::Files);
  const QString html = TransitAspectsAroundHtml(chart_, chart_.Chart.Date.Jjulien());
  EXPECT_GE(html.count(QStringLiteral("<h3>")), 4) << html.toStdString();
  EXPECT_TRUE(Boxes().empty()) << Boxes().front().message.toStdString();
  EXPECT_EQ(QDir(folder).entryList(QDir::Files), before);
  SetLanguage(LangFrench);
}
