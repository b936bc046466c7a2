#pragma once
// The charts the tests compute again and again, and the options their worked examples
// stand on. Header-only: included by relative path from the test folders that link the
// chart library.
#include "chart/AstroEvent.h"
#include "chart/ChartSetup.h"
#include "chart/Dignities.h"
#include "foundation/DataModule.h"
#include "foundation/Folders.h"
#include "foundation/Variables.h"

#include <QString>
#include <gtest/gtest.h>
#include <swephexp.h>

#include <memory>

// A place of that name at a latitude and a longitude (degrees, north and east positive).
inline tcity TestPlace(const QString& name, double latitude, double longitude) {
  tcity place;
  place.CityName = name;
  place.Latitude = latitude;
  place.Longitude = longitude;
  return place;
}

// The chart of `kind` at the place for the moment `jd`, a Julian day in Universal Time,
// computed into `ev`. The date keeps the fixed zone `specialZone` (hours, negative east
// of Greenwich: the clock reads jd - specialZone / 24); 0 keeps the clock on UT.
inline void ComputeChartAt(TAstroEvent& ev, const tcity& place, double jd, int kind = 107, double specialZone = 0.0) {
  ev.SetDateAndPlace(place, jd - specialZone / 24.0, specialZone);
  ev.Chart.Date.SetJjulien(jd);
  ev.SetChartKind(kind);
  ev.Compute();
}

inline std::unique_ptr<TAstroEvent> NewChartAt(const tcity& place, double jd, int kind = 107,
                                               double specialZone = 0.0) {
  auto ev = std::make_unique<TAstroEvent>();
  ComputeChartAt(*ev, place, jd, kind, specialZone);
  return ev;
}

// A test over the standard options and orb set; the options are put back after it.
class TStandardChartTest : public ::testing::Test {
protected:
  void SetUp() override {
    keptVars = std::make_unique<TVariables>(Vars);
    SetUpStandardChartOptions();
    LoadStandardOrbs();
  }
  void TearDown() override { Vars = *keptVars; }
  std::unique_ptr<TVariables> keptVars;
};

// The standard options and orb set, with Placidus houses and the default rulerships,
// over the library's ephemeris files.
inline void SetUpPlacidusChartOptions() {
  swe_set_ephe_path(const_cast<char*>(MYREL_SWE_EPHE_DIR));
  SetUpStandardChartOptions();
  LoadStandardOrbs();
  Vars.UsedDomification = HouseCodeOfSweLetter('P');
  Vars.Maitrises = DefaultRulershipTable();
}

// The worked chart of several tests: 2000-01-01 12:00 UT at Paris (48.8566 N, 2.3522 E).
inline void ComputeParisChart2000(TAstroEvent& ev, int kind = 107) {
  ComputeChartAt(ev, TestPlace(QStringLiteral("Paris"), 48.8566, 2.3522), swe_julday(2000, 1, 1, 12.0, SE_GREG_CAL),
                 kind);
}

// A test over the Placidus options and the program's database (texts by key and
// interpretation texts), with the active point set of those options; the options and
// the point set are put back after it.
class TPlacidusDatabaseTest : public TStandardChartTest {
protected:
  void SetUp() override {
    ASSERT_TRUE(InitDataPaths());
    ASSERT_TRUE(DataModule().Connection().IsOpen());
    TStandardChartTest::SetUp();
    SetUpPlacidusChartOptions();
    keptPointSet = ActivePointSet();
    UpdateActivePointSet();
  }
  void TearDown() override {
    ActivePointSet() = keptPointSet;
    TStandardChartTest::TearDown();
  }
  TPointSet keptPointSet = 0;
};
