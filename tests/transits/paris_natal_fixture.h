#pragma once
// The transit tests' natal chart: born in Paris on 15 June 1975 at 08:30 UT, the place
// kept on UT, with the standard options, orbs and calculators.
#include "transit_fixture.h"

#include "calculators/AstroCalculs.h"
#include "chart/AstroEvent.h"
#include "chart/ChartSetup.h"
#include "chart/DerivedChartService.h"
#include "chart/OrbSets.h"
#include "foundation/JulianDate.h"

class TParisNatalTest : public TTransitFolderTest {
 protected:
  void SetUp() override {
    TTransitFolderTest::SetUp();
    SetUpStandardChartOptions();
    ASSERT_TRUE(LoadStandardOrbs());
    InstallCalculators();
    tcity place;
    place.CityName = "test";
    place.Latitude = 48.8566;
    place.Longitude = 2.3522;
    const double jd = JulDayOfDateTime(15, 6, 1975, 8, 30, 0);
    chart_.SetDateAndPlace(place, jd, 0.0);
    chart_.Chart.Date.SetJjulien(jd);
    chart_.SetChartKind(107);
    chart_.Compute();
    chart_.CopyMainToSecond();
  }
  void TearDown() override {
    InstallDerivedChartService(nullptr);
    TTransitFolderTest::TearDown();
  }
  TAstroEvent chart_;
};
