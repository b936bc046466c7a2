// Another place for the chart shown, as the user asks it from the chart page: the city
// link relocates the birth chart, the return page's city button computes the return
// again at the place chosen. The houses are checked against swetest.
#include "chart/AstroEvent.h"
#include "foundation/JulianDate.h"
#include "mainwindow/ChartWin.h"
#include "../shared/swetest_run.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <functional>

#include "anne_window.h"
#include "city_dialog.h"

namespace {

class ChartPlace : public TAnneWindowTest {
protected:
  T_chartWin_* Current() { return window->Windows().ChartWinAt(-1); }
  TEphem& Chart() { return Current()->Event->Chart; }
  // The page's link, as its script navigates to it.
  void PageCommand(const QString& command) {
    EXPECT_TRUE(window->DispatchNavigation(QUrl::fromLocalFile(LangResPath(command)).toString()))
        << command.toStdString();
  }
};

}  // namespace

// The birth chart moved to Marseille: the same instant, the clock time of Marseille, the
// Ascendant of swetest there (1e-6 degree), both records moved and unsaved, the wheel and
// its page drawn again. Cancel changes nothing.
TEST_F(ChartPlace, CityLinkRelocatesTheBirthChart) {
  const TEphem before = Chart();
  CancelCityDialog();
  PageCommand(QStringLiteral("changecity"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !QApplication::activeModalWidget(); }, 60000));
  QCoreApplication::processEvents();
  EXPECT_EQ(Chart().Date.City(), before.Date.City());
  EXPECT_EQ(Chart().Cusps, before.Cusps);
  EXPECT_FALSE(Chart().Modified);

  const QImage wheelBefore(Current()->ChartImageFile);
  ASSERT_FALSE(wheelBefore.isNull());
  QFile::remove(Current()->ChartImageFile);
  ChooseTown(QStringLiteral("Marseille"));
  PageCommand(QStringLiteral("changecity"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Chart().Date.City().CityName == QStringLiteral("Marseille"); }, 60000));
  const TEphem& c = Chart();
  const double lat = c.Date.PlaceLatitude, lon = c.Date.PlaceLongitude;
  EXPECT_NEAR(lat, 43.3, 0.1);
  EXPECT_NEAR(lon, 5.4, 0.1);
  // The same instant; 1971 had no summer time in France and Marseille keeps Paris's
  // clock, one hour ahead of UT (IANA Europe/Paris).
  EXPECT_NEAR(c.Date.Jjulien(), before.Date.Jjulien(), 1e-9);
  EXPECT_NEAR(c.Date.TrueJulDay, c.Date.Jjulien() + 1.0 / 24, 1e-9);
  const double asc = SwetestAscendant(c.Date.Jjulien(), lon, lat);
  ASSERT_GE(asc, 0.0);
  EXPECT_LT(ArcBetween(c.Cusps[0], asc), 1e-6);
  EXPECT_GT(ArcBetween(c.Cusps[0], before.Cusps[0]), 1.0);
  EXPECT_TRUE(c.Modified);
  EXPECT_EQ(Current()->Event->Second.Date.City().CityName, QStringLiteral("Marseille"));
  EXPECT_EQ(Current()->Event->Second.Cusps, c.Cusps);
  EXPECT_TRUE(Current()->Event->Second.Modified);
  EXPECT_TRUE(QFile::exists(Current()->ChartImageFile));
  // The wheel drawn again turned with its Ascendant.
  const QImage after(Current()->ChartImageFile);
  ASSERT_FALSE(after.isNull());
  EXPECT_EQ(after.size(), wheelBefore.size());
  EXPECT_NE(after, wheelBefore);
}

// The solar return's city button: the return of the same year computed again at Marseille.
// The Sun's return falls at the same instant wherever one is (within the return search's
// precision of a second or two); the houses are Marseille's at that instant.
TEST_F(ChartPlace, ReturnCityButtonComputesTheReturnThere) {
  AcceptNextModal();
  ASSERT_TRUE(window->OpenEventChart(156));
  ASSERT_EQ(Chart().Kind, 156);
  const TEphem before = Chart();
  ChooseTown(QStringLiteral("Marseille"));
  PageCommand(QStringLiteral("_calc_changecityrs"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Chart().Date.City().CityName == QStringLiteral("Marseille"); }, 60000));
  const TEphem& c = Chart();
  EXPECT_EQ(c.Kind, 156);
  EXPECT_NEAR(c.Date.Jjulien(), before.Date.Jjulien(), 2.0 / 86400);
  EXPECT_NEAR(c.Points[P_Sun].Longitude, before.Points[P_Sun].Longitude, 3e-5);
  const double asc = SwetestAscendant(c.Date.Jjulien(), c.Date.PlaceLongitude, c.Date.PlaceLatitude);
  ASSERT_GE(asc, 0.0);
  EXPECT_LT(ArcBetween(c.Cusps[0], asc), 1e-6);
  EXPECT_GT(ArcBetween(c.Cusps[0], before.Cusps[0]), 1.0);
  // The natal chart under the return keeps its place.
  EXPECT_EQ(Current()->Event->Second.Date.City().CityName, QStringLiteral("Paris"));
}

// The return page's "change the return's cities" button: the same dialog, the return
// computed again at Marseille, houses of swetest there (1e-6 degree); Cancel changes nothing.
TEST_F(ChartPlace, ReturnCitiesButtonMovesTheReturn) {
  AcceptNextModal();
  ASSERT_TRUE(window->OpenEventChart(156));
  const TEphem before = Chart();
  CancelCityDialog();
  PageCommand(QStringLiteral("change_rs_cities"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !QApplication::activeModalWidget(); }, 60000));
  QCoreApplication::processEvents();
  EXPECT_EQ(Chart().Date.City(), before.Date.City());
  EXPECT_EQ(Chart().Cusps, before.Cusps);

  ChooseTown(QStringLiteral("Marseille"));
  PageCommand(QStringLiteral("change_rs_cities"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Chart().Date.City().CityName == QStringLiteral("Marseille"); }, 60000));
  const TEphem& c = Chart();
  EXPECT_EQ(c.Kind, 156);
  const double asc = SwetestAscendant(c.Date.Jjulien(), c.Date.PlaceLongitude, c.Date.PlaceLatitude);
  ASSERT_GE(asc, 0.0);
  EXPECT_LT(ArcBetween(c.Cusps[0], asc), 1e-6);
}

// The return page's precession button: the return computed again for the Sun's return to
// its sidereal birth longitude (swetest -sid<mode>: the sidereal Sun of the new moment equals
// the sidereal Sun at birth within 1e-5 degree), and back to the tropical return; a return
// zodiac of 2 (the chart's own) is left alone.
TEST_F(ChartPlace, PrecessionButtonSwitchesTheReturnZodiac) {
  Vars.PrecessionrsTrucAstuces = false;
  Vars.ZodUsedRSRL = 0;
  AcceptNextModal();
  ASSERT_TRUE(window->OpenEventChart(156));
  const double tropical = Chart().Date.Jjulien();
  const double birth = Current()->Event->Second.Date.Jjulien();
  auto sun = [](double ut, bool sidereal) {
    QStringList args{QStringLiteral("-bj%1").arg(ut, 0, 'f', 10), QStringLiteral("-ut"), QStringLiteral("-p0"),
                     QStringLiteral("-fl")};
    if (sidereal) args << QStringLiteral("-sid%1").arg(Vars.SVPUsed);
    const QList<double> sw = SwetestNumbers(args);
    return sw.isEmpty() ? -1.0 : sw[0];
  };
  auto siderealSun = [&sun](double ut) { return sun(ut, true); };
  PageCommand(QStringLiteral("btn_prec"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Vars.ZodUsedRSRL == 1; }, 60000));
  const double sidereal = Chart().Date.Jjulien();
  EXPECT_GT(sidereal - tropical, 0.1);  // about a day later for each 70 years of age
  const double natalSun = siderealSun(birth), returnSun = siderealSun(sidereal);
  ASSERT_GE(natalSun, 0.0);
  EXPECT_LT(ArcBetween(natalSun, returnSun), 1e-5);

  PageCommand(QStringLiteral("btn_prec"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Vars.ZodUsedRSRL == 0; }, 60000));
  // The tropical return again, within the return search's second or so.
  const double back = Chart().Date.Jjulien();
  EXPECT_NEAR(back, tropical, 2.0 / 86400);
  EXPECT_LT(ArcBetween(sun(back, false), sun(birth, false)), 1e-5);

  Vars.ZodUsedRSRL = 2;
  PageCommand(QStringLiteral("btn_prec"));
  QCoreApplication::processEvents();
  EXPECT_EQ(Vars.ZodUsedRSRL, 2);
  EXPECT_EQ(Chart().Date.Jjulien(), back);
  Vars.ZodUsedRSRL = 0;
}
