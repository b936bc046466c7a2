// The years of an order's chart: an order of a year the ephemeris does not cover, or of a day
// it cannot give, is refused with the value named, never made as a chart of zeros (every
// planet at 0° Aries in the picture and the document).
#include "ordertool/OrderChart.h"

#include "../shared/swetest_run.h"

#include "chart/AstroEvent.h"
#include "foundation/EphemerisRange.h"
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Variables.h"
#include "mainwindow/MainWindowServices.h"

#include <gtest/gtest.h>

#include <memory>

namespace order_year_test {

class OrderYearTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(InitDataPaths());
    ASSERT_TRUE(StartProgram(false, false));
    vars_ = std::make_unique<TVariables>(Vars);
    kept_ = InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
  }
  void TearDown() override {
    InstallMessageBoxService(std::move(kept_));
    Vars = *vars_;
  }
  static TCommande Order(int day, int month, int year) {
    TCommande o;
    o.ChartName = QStringLiteral("Essai");
    o.BirthDay = day;
    o.BirthMonth = month;
    o.BirthYear = year;
    o.BirthHour = 14;
    o.BirthMinute = 30;
    o.BirthCity = QStringLiteral("Paris");
    o.BirthCountry = 33;
    return o;
  }
  std::unique_ptr<TMessageBoxService> kept_;
  std::unique_ptr<TVariables> vars_;
};

TEST_F(OrderYearTest, YearsTheEphemerisDoesNotGiveAreRefusedAndNamed) {
  struct Case {
    int day, month, year;
    const char* named;
    bool yearRefused;  // refused by its year, before anything is computed
  };
  // 5400 is a year of the date controls, but the ephemeris files end with 31/12/5399.
  const Case cases[] = {{15, 5, 9851, "9851", true}, {1, 1, -6000, "-6000", true}, {1, 1, 5401, "5401", true},
                        {1, 6, 5400, "1/6/5400", false}, {1, 1, 2147483647, "2147483647", true},
                        {1, 1, -2147483647 - 1, "-2147483648", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    TAstroEvent ev;
    QString error;
    EXPECT_FALSE(ComputeOrderChart(ev, Order(c.day, c.month, c.year), &error));
    EXPECT_TRUE(error.contains(QLatin1String(c.named))) << error.toStdString();
    // The years' own message, naming the years taken: not a later failure of the day.
    if (c.yearRefused) EXPECT_EQ(error.toStdString(), EphemerisYearRefusal(c.year).toStdString());
  }
}

// A date within the years is made, its Sun where swetest puts it. Paris, 15 May 1985 14:30
// local time (CEST, UT+2): swetest 2.10.03 -b15.5.1985 -ut12:30 -p0 -fl; within 1e-4°.
TEST_F(OrderYearTest, AnOrderWithinTheYearsIsMadeAsSwetestComputesIt) {
  TAstroEvent ev;
  QString error;
  ASSERT_TRUE(ComputeOrderChart(ev, Order(15, 5, 1985), &error)) << error.toStdString();
  const QList<double> sun = SwetestNumbers({"-b15.5.1985", "-ut12:30", "-p0", "-fl"});
  ASSERT_EQ(sun.size(), 1);
  EXPECT_NEAR(ev.Chart.Points[0].Longitude, sun[0], 1e-4);
}

}  // namespace order_year_test
