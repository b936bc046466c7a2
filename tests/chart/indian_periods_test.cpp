// The Indian period systems (Vimsottari, Yogini, Ashtottari, Kalachakra) against
// their published schemes, and the chart's period computation.

#include "chart/AstroEvent.h"
#include "chart/ChartRulers.h"
#include "chart/ChartSetup.h"
#include "chart/Dignities.h"
#include "chart/IndianPeriods.h"
#include "chart/Nakshatras.h"
#include "chart/TimeLords.h"
#include "foundation/Variables.h"

#include "../shared/test_charts.h"

#include <gtest/gtest.h>

#include <swephexp.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>

namespace {

// Indian-order lords.
enum { Sun = 0, Moon, Mars, Mercury, Jupiter, Venus, Saturn, Rahu, Ketu };

// Parashara (Brihat Parashara Hora Shastra, ch. 46): the Vimsottari order from the
// lord of Krittika and the years of each lord, 120 in all.
const std::map<int, double> kVimsottariYears = {{Ketu, 7},     {Venus, 20},  {Sun, 6},
                                                {Moon, 10},    {Mars, 7},    {Rahu, 18},
                                                {Jupiter, 16}, {Saturn, 19}, {Mercury, 17}};
const int kVimsottariOrder[9] = {Ketu, Venus, Sun, Moon, Mars, Rahu, Jupiter, Saturn, Mercury};
// Yogini: Mangala (Moon) 1, Pingala (Sun) 2, Dhanya (Jupiter) 3, Bhramari (Mars) 4,
// Bhadrika (Mercury) 5, Ulka (Saturn) 6, Siddha (Venus) 7, Sankata (Rahu) 8: 36 years.
const std::map<int, double> kYoginiYears = {{Moon, 1},    {Sun, 2},    {Jupiter, 3}, {Mars, 4},
                                            {Mercury, 5}, {Saturn, 6}, {Venus, 7},   {Rahu, 8}};
const int kYoginiOrder[8] = {Moon, Sun, Jupiter, Mars, Mercury, Saturn, Venus, Rahu};
// Ashtottari (ch. 46 as well): Sun 6, Moon 15, Mars 8, Mercury 17, Saturn 10,
// Jupiter 19, Rahu 12, Venus 21: 108 years.
const std::map<int, double> kAshtottariYears = {{Sun, 6},     {Moon, 15},    {Mars, 8}, {Mercury, 17},
                                                {Saturn, 10}, {Jupiter, 19}, {Rahu, 12}, {Venus, 21}};
const int kAshtottariOrder[8] = {Sun, Moon, Mars, Mercury, Saturn, Jupiter, Rahu, Venus};

class IndianPeriods : public ::testing::Test {
protected:
  void SetUp() override {
    keptVars = std::make_unique<TVariables>(Vars);
    swe_set_ephe_path(const_cast<char*>(MYREL_SWE_EPHE_DIR));
    SetUpStandardChartOptions();
    Vars.SVPUsed = 1;  // Lahiri
    Vars.DureeAnneeCycleIndien = 365.25;
    Vars.iNakshatraPortionMode = false;
  }
  void TearDown() override { Vars = *keptVars; }

  // A chart object whose birth Moon stands at a given sidereal longitude.
  std::unique_ptr<TAstroEvent> WithMoon(double sidereal, double jd = 2451545.0) {
    auto ev = std::make_unique<TAstroEvent>();
    ev->Second.Date.SetJjulien(jd);
    ev->Chart.Date.SetJjulien(jd);
    const double c = *AyanamsaOf(jd) + Vars.DiffsvpAnayamsa;
    ev->Second.Points[1].Longitude = Mod360(sidereal - c);
    return ev;
  }
  template <typename Expert>
  std::unique_ptr<Expert> Build(TAstroEvent& ev) {
    auto e = std::make_unique<Expert>(ev, true);
    e->ComputePeriods();
    return e;
  }

  std::unique_ptr<TVariables> keptVars;
};

std::vector<const TKPEvent*> MainPeriods(const std::vector<TKPEvent>& list) {
  std::vector<const TKPEvent*> mains;
  for (size_t i = 0; i < list.size(); ++i)
    if (i == 0 || list[i].Level == 0) mains.push_back(&list[i]);
  return mains;
}

// Every change of lords at each level: the length of the period of that level up to
// the next change at the same or a higher level is the main lord's years times the
// share of each sub-lord (its years over the cycle), and each sub-lord follows the
// one before in the system's order, from the lord of the period above.
void CheckNesting(const std::vector<TKPEvent>& list, const std::map<int, double>& years, const int* order, int count,
                  double cycleYears, double yearDays) {
  auto next = [&](int lord) {
    for (int i = 0; i < count; ++i)
      if (order[i] == lord) return order[(i + 1) % count];
    return -1;
  };
  for (int level = 0; level <= 3; ++level) {
    std::vector<size_t> changes;
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i].Level <= level) changes.push_back(i);
    for (size_t k = 1; k + 1 < changes.size(); ++k) {
      const TKPEvent& a = list[changes[k]];
      const TKPEvent& b = list[changes[k + 1]];
      double expected = yearDays * years.at(a.Lords[0]);
      for (int l = 1; l <= level; ++l) expected *= years.at(a.Lords[l]) / cycleYears;
      ASSERT_NEAR(b.Start - a.Start, expected, 1e-6) << "level " << level << " at " << changes[k];
      const bool sameParent = level > 0 && std::equal(a.Lords.begin(), a.Lords.begin() + level, b.Lords.begin());
      if (sameParent) {
        EXPECT_EQ(b.Lords[level], next(a.Lords[level])) << "level " << level << " at " << changes[k];
      } else if (level > 0) {
        EXPECT_EQ(b.Lords[level], b.Lords[level - 1]) << "level " << level << " at " << changes[k];
      }
    }
  }
}

void CheckListShape(const std::vector<TKPEvent>& list, double birth) {
  ASSERT_FALSE(list.empty());
  EXPECT_DOUBLE_EQ(list.front().Start, birth);
  std::set<double> starts;
  for (size_t i = 0; i < list.size(); ++i) {
    EXPECT_TRUE(starts.insert(list[i].Start).second) << "two periods start at " << list[i].Start;
    if (i > 0) { EXPECT_GT(list[i].Start, list[i - 1].Start); }
  }
}

TEST_F(IndianPeriods, LordNumbering) {
  const int points[10] = {0, 1, 4, 2, 5, 3, 6, 10, 11, 16};
  for (int l = 0; l < 10; ++l) EXPECT_EQ(IndianLordToPoint(l), points[l]);
  EXPECT_EQ(IndianLordToPoint(10), 31);
  for (int l = 0; l < 9; ++l) EXPECT_EQ(PointToIndianLord(IndianLordToPoint(l)), l);
  EXPECT_EQ(PointToIndianLord(16), 16);
}

TEST_F(IndianPeriods, VimsottariFollowsThePublishedScheme) {
  auto ev = WithMoon(1e-9);  // 0° Ashwini: Ketu's seven years are all to come
  auto vim = Build<TVimsottariDasaExpert>(*ev);
  const auto& list = vim->Periods();
  const double birth = ev->Second.Date.Jjulien();
  const double year = CycleYearLength(birth);
  CheckListShape(list, birth);
  const auto mains = MainPeriods(list);
  ASSERT_GE(mains.size(), 10u);
  double total = 0;
  for (int k = 0; k < 10; ++k) {
    EXPECT_EQ(mains[k]->Lords[0], kVimsottariOrder[k % 9]) << k;
    if (k > 0) { EXPECT_NEAR(mains[k]->Start - mains[k - 1]->Start, year * kVimsottariYears.at(kVimsottariOrder[k - 1]), 1e-5); }
    if (k < 9) total += kVimsottariYears.at(kVimsottariOrder[k]);
  }
  EXPECT_EQ(total, 120);
  EXPECT_NEAR(mains[9]->Start - birth, 120 * year, 1e-4);
  // The list ends with the first period starting after 120 years.
  EXPECT_GT(list.back().Start, birth + 43831.2);
  EXPECT_LE(list[list.size() - 2].Start, birth + 43831.2);
  CheckNesting(list, kVimsottariYears, kVimsottariOrder, 9, 120, year);
  QString name;
  vim->GetSystemName(name);
  EXPECT_EQ(name, "Vimsottari");
}

TEST_F(IndianPeriods, VimsottariSubPeriodsOfThePublishedTables) {
  // Bhuktis of the Venus dasa as the tables give them (years, months, days of 12
  // months of 30 days): Venus 3y4m, Sun 1y, Moon 1y8m, Mars 1y2m, Rahu 3y, Jupiter
  // 2y8m, Saturn 3y2m, Mercury 2y10m, Ketu 1y2m.
  struct Bhukti {
    int lord, y, m, d;
  };
  const Bhukti venus[9] = {{Venus, 3, 4, 0},   {Sun, 1, 0, 0},    {Moon, 1, 8, 0},
                           {Mars, 1, 2, 0},    {Rahu, 3, 0, 0},   {Jupiter, 2, 8, 0},
                           {Saturn, 3, 2, 0},  {Mercury, 2, 10, 0}, {Ketu, 1, 2, 0}};
  auto ev = WithMoon(1e-9);
  auto vim = Build<TVimsottariDasaExpert>(*ev);
  const auto& list = vim->Periods();
  const double year = CycleYearLength(ev->Second.Date.Jjulien());
  std::vector<const TKPEvent*> bhuktis;
  for (const TKPEvent& e : list)
    if (e.Lords[0] == Venus && e.Level <= 1) bhuktis.push_back(&e);
  ASSERT_EQ(bhuktis.size(), 9u);
  for (int k = 0; k < 9; ++k) {
    EXPECT_EQ(bhuktis[k]->Lords[1], venus[k].lord);
    const double end = k < 8 ? bhuktis[k + 1]->Start : bhuktis[0]->Start + 20 * year;
    EXPECT_NEAR((end - bhuktis[k]->Start) / year, venus[k].y + venus[k].m / 12.0 + venus[k].d / 360.0, 1e-9) << k;
  }
  // Antara of Venus/Venus/Venus: 6 months 20 days.
  ASSERT_EQ(list[0].Lords[0], Ketu);
  auto it = std::find_if(list.begin(), list.end(), [](const TKPEvent& e) {
    return e.Lords[0] == Venus && e.Lords[1] == Venus && e.Lords[2] == Venus && e.Level <= 2;
  });
  auto next = std::find_if(it + 1, list.end(), [](const TKPEvent& e) { return e.Level <= 2; });
  ASSERT_NE(next, list.end());
  EXPECT_NEAR((next->Start - it->Start) / year, 0.5 + 20.0 / 360.0, 1e-9);
}

TEST_F(IndianPeriods, VimsottariBalanceAtBirth) {
  struct Case {
    double moon;
    int firstLord;
    double balance;
  };
  // The balance is the first lord's years times the share of the nakshatra still
  // to run: 10° in Ashwini (Ketu) leaves a quarter of 7 years; 100° is the middle of
  // Pushya (Saturn); 266°40' begins Uttarashadha (the Sun).
  const Case cases[] = {{10.0, Ketu, 1.75}, {100.0, Saturn, 9.5}, {266.6666666667 + 1e-7, Sun, 6.0},
                        {359.0, Mercury, 17.0 * 1.0 / 13.333333333333}};
  for (const Case& c : cases) {
    auto ev = WithMoon(c.moon);
    auto vim = Build<TVimsottariDasaExpert>(*ev);
    int nakshatra = -1;
    EXPECT_NEAR(vim->GetBirthBalance(nakshatra), c.balance, 1e-6) << c.moon;
    EXPECT_EQ(nakshatra, int(c.moon / (40.0 / 3.0)));
    const auto mains = MainPeriods(vim->Periods());
    EXPECT_EQ(mains[0]->Lords[0], c.firstLord) << c.moon;
    EXPECT_NEAR(mains[1]->Start - ev->Second.Date.Jjulien(), c.balance * CycleYearLength(ev->Second.Date.Jjulien()),
                1e-4)
        << c.moon;
  }
}

TEST_F(IndianPeriods, SubLordsAgreeWithTheKrishnamurtiTable) {
  auto ev = WithMoon(10.0);
  TVimsottariDasaExpert vim(*ev, true);
  for (double x = 0.05; x < 360.0; x += 0.37) {
    int main = -1, sub = -1;
    vim.LocatePada(main, sub, x);
    EXPECT_EQ(IndianLordToPoint(main), NakshatraRulerOfLongitude(x)) << x;
    EXPECT_EQ(IndianLordToPoint(sub), SubLordOf(x)) << x;
  }
  vim.BuildSubLordTable(0.0, 360.0, 0);
  const auto& table = vim.SubLordTable();
  ASSERT_GE(table.size(), 27u * 9u);
  for (size_t i = 0; i + 1 < table.size() && table[i + 1].Start < 360.0; ++i) {
    const double mid = (table[i].Start + table[i + 1].Start) / 2;
    EXPECT_EQ(IndianLordToPoint(table[i].Point), SubLordOf(mid)) << mid;
  }
}

TEST_F(IndianPeriods, YoginiRepeatsItsCycleOfThirtySixYears) {
  for (const auto& [moon, first, name] : {std::tuple{5.0, Mars, " Bhramari "}, std::tuple{70.0, Moon, " Mangala "}}) {
    auto ev = WithMoon(moon);
    auto yog = Build<TYoginiDasaExpert>(*ev);
    const auto& list = yog->Periods();
    const double birth = ev->Second.Date.Jjulien();
    const double year = CycleYearLength(birth);
    CheckListShape(list, birth);
    const auto mains = MainPeriods(list);
    EXPECT_EQ(mains[0]->Lords[0], first);
    const auto own = std::find_if(list.begin(), list.end(), [&](const TKPEvent& e) { return e.Level == 0 && e.Lords[0] == first; });
    ASSERT_NE(own, list.end());
    EXPECT_EQ(own->LordName, QString::fromLatin1(name));
    // The cycle after the one running at birth, then three more.
    ASSERT_EQ(mains.size(), 1u + 8u * 4u);
    for (size_t k = 1; k < mains.size(); ++k) {
      EXPECT_EQ(mains[k]->Lords[0], kYoginiOrder[(std::find(kYoginiOrder, kYoginiOrder + 8, first) - kYoginiOrder + k) % 8]);
      if (k > 1) { EXPECT_NEAR(mains[k]->Start - mains[k - 1]->Start, year * kYoginiYears.at(mains[k - 1]->Lords[0]), 1e-5); }
    }
    CheckNesting(list, kYoginiYears, kYoginiOrder, 8, 36, year);
    for (size_t i = 1; i < list.size(); ++i) EXPECT_FALSE(list[i].StartText().isEmpty());
  }
}

TEST_F(IndianPeriods, AshtottariFromArdraWithAbhijit) {
  // The lords of the 28 nakshatras counted from Ardra: Sun for Ardra to Ashlesha,
  // Moon for Magha to Uttaraphalguni, Mars for Hasta to Vishakha, Mercury for
  // Anuradha to Mula, Saturn for Purvashadha to Shravana (Abhijit
  // among them), Jupiter for Dhanishtha to Purvabhadrapada, Rahu for
  // Uttarabhadrapada to Bharani, Venus for Krittika to Mrigashira.
  struct Case {
    double moon;
    int lord;
  };
  const Case cases[] = {{70.0, Sun},     {125.0, Moon},  {165.0, Mars},   {215.0, Mercury}, {250.0, Mercury}, {260.0, Saturn},
                        {278.0, Saturn}, {290.0, Saturn}, {300.0, Jupiter}, {350.0, Rahu},   {15.0, Rahu},
                        {30.0, Venus},   {60.0, Venus}};
  for (const Case& c : cases) {
    auto ev = WithMoon(c.moon);
    auto ash = Build<TAshtottariDasaExpert>(*ev);
    const auto mains = MainPeriods(ash->Periods());
    ASSERT_FALSE(mains.empty());
    EXPECT_EQ(mains[0]->Lords[0], c.lord) << c.moon;
  }
  // Moon at the start of Ardra: the Sun's whole 6 years, then the published order.
  auto ev = WithMoon(66.6666666667 + 1e-7);
  auto ash = Build<TAshtottariDasaExpert>(*ev);
  const double birth = ev->Second.Date.Jjulien();
  const double year = CycleYearLength(birth);
  const auto& list = ash->Periods();
  CheckListShape(list, birth);
  const auto mains = MainPeriods(list);
  ASSERT_EQ(mains.size(), 9u);
  double total = 0;
  for (int k = 0; k < 9; ++k) {
    EXPECT_EQ(mains[k]->Lords[0], kAshtottariOrder[k % 8]);
    if (k < 8) total += kAshtottariYears.at(kAshtottariOrder[k]);
  }
  EXPECT_EQ(total, 108);
  EXPECT_NEAR(mains[8]->Start - birth, 108 * year, 1e-4);
  // Antardashas run in the order of the dashas from the dasha's own lord.
  CheckNesting(list, kAshtottariYears, kAshtottariOrder, 8, 108, year);
}

TEST_F(IndianPeriods, KalachakraSequencesAndParamayus) {
  // The Savya nakshatras (Ashwini, Bharani, Krittika, Punarvasu, Pushya, Ashlesha,
  // Hasta, Chitra, Swati, Mula, Purvashadha, Uttarashadha, Purvabhadrapada,
  // Uttarabhadrapada, Revati) and the Apsavya ones (the twelve others).
  const std::set<int> savya = {0, 1, 2, 6, 7, 8, 12, 13, 14, 18, 19, 20, 24, 25, 26};
  for (int n = 0; n < 27; ++n)
    EXPECT_EQ(TKalachakraDasaExpert::GroupOfNakshatra(n) < 2, savya.count(n) == 1) << n;
  // Years of the signs (those of their rulers) and the paramayus of each pada: the
  // sum of the years of its nine signs.
  const int signYears[12] = {7, 16, 9, 21, 5, 9, 16, 7, 10, 4, 4, 10};
  for (int s = 0; s < 12; ++s) EXPECT_EQ(TKalachakraDasaExpert::SignYears(s), signYears[s]);
  for (int g = 0; g < 4; ++g)
    for (int p = 0; p < 4; ++p) {
      int sum = 0;
      for (int sign : TKalachakraDasaExpert::Sequence(g, p)) sum += signYears[sign];
      EXPECT_EQ(sum, TKalachakraDasaExpert::Paramayus(g, p)) << g << " " << p;
    }
  const int paramayus[4] = {100, 85, 83, 86};
  for (int p = 0; p < 4; ++p) EXPECT_EQ(TKalachakraDasaExpert::Paramayus(0, p), paramayus[p]);
}

TEST_F(IndianPeriods, KalachakraPeriodsOfAnAshwiniBirth) {
  // Half of Ashwini's first pada run: 50 of its 100 years, so Aries 7, Taurus 16 and
  // Gemini 9 are past and Cancer has 3 of its 21 years left.
  auto ev = WithMoon(PadaSpan / 2);
  auto kal = Build<TKalachakraDasaExpert>(*ev);
  const double birth = ev->Second.Date.Jjulien();
  const double year = CycleYearLength(birth);
  const auto& list = kal->Periods();
  CheckListShape(list, birth);
  const auto mains = MainPeriods(list);
  const int expected[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 7};  // Cancer .. Sagittarius, then the second pada
  ASSERT_GE(mains.size(), 7u);
  for (size_t k = 0; k < mains.size() && k < 10; ++k) EXPECT_EQ(mains[k]->Lords[0], expected[k]) << k;
  EXPECT_NEAR(mains[1]->Start - birth, 3 * year, 1e-4);
  EXPECT_EQ(kal->Deha(), 9);  // the sequence of the second pada by the end of the list
  // The summary line opens each pada's sequence; its paramayus and direction are the birth's.
  ASSERT_EQ(mains[6]->Lords[0], 9);
  EXPECT_TRUE(mains[6]->LordName.startsWith("Paramayus 100 years")) << mains[6]->LordName.toStdString();
  EXPECT_TRUE(mains[6]->LordName.endsWith(" Savya "));
  // Sub-periods: the signs of the sequence from the period's own place, in
  // proportion to their years over the paramayus.
  for (size_t i = 1; i + 1 < list.size(); ++i) {
    const TKPEvent& a = list[i];
    if (a.Level != 1) continue;
    const TKPEvent& b = list[i + 1];
    if (b.Level > 1) continue;
    const auto& seq = TKalachakraDasaExpert::Sequence(a.Group, a.Pada);
    EXPECT_NEAR(b.Start - a.Start,
                year * TKalachakraDasaExpert::SignYears(a.Lords[0]) * TKalachakraDasaExpert::SignYears(a.Lords[1]) /
                    TKalachakraDasaExpert::Paramayus(a.Group, a.Pada),
                1e-6);
    if (b.Level == 1) { EXPECT_EQ(b.Lords[1], seq[(a.Lords[4] + 1) % 9]); }
  }
  // A Kalachakra period stands for the ruler of its sign.
  EXPECT_EQ(kal->LordPoint(3), 1);   // Cancer: the Moon
  EXPECT_EQ(kal->LordPoint(10), 6);  // Aquarius: Saturn
}

TEST_F(IndianPeriods, StartsShownAtTheBirthPlaceClockTime) {
  auto utc = WithMoon(100.0);
  auto paris = WithMoon(100.0);
  paris->Second.Date.Place.CityName = QStringLiteral("Paris");
  paris->Second.Date.SpecialZone = -2.0;  // clock two hours ahead of UT
  auto a = Build<TVimsottariDasaExpert>(*utc);
  auto b = Build<TVimsottariDasaExpert>(*paris);
  ASSERT_EQ(a->Periods().size(), b->Periods().size());
  for (size_t i = 0; i < a->Periods().size(); ++i)
    EXPECT_NEAR(b->Periods()[i].Start - a->Periods()[i].Start, 2.0 / 24.0, 1e-9) << i;
}

TEST_F(IndianPeriods, PortionOfTheNakshatraByTime) {
  // With the portion taken by time, the Moon's moments at the nakshatra's edges are
  // searched; the share of time differs from the share of arc only by the Moon's
  // change of speed.
  const double jd = 2451545.0;
  auto ev = WithMoon(100.0, jd);
  Vars.iNakshatraPortionMode = true;
  auto vim = Build<TVimsottariDasaExpert>(*ev);
  int n;
  const double balance = vim->GetBirthBalance(n);
  EXPECT_NEAR(balance, 9.5, 19 * 0.03);
  EXPECT_NE(balance, 9.5);
  // The moment found for the start of Pushya, against the library's sidereal Moon.
  Vars.Opts[0] = true;
  TJulianDate d;
  d.SetJjulien(jd);
  const double t = FindMoonLongitudeTime(d, 93.3333333333);
  double x[6];
  char err[AS_MAXCH];
  swe_set_sid_mode(SE_SIDM_LAHIRI, 0, 0);
  // swe_calc_ut 2.10.03 with SEFLG_SIDEREAL, Lahiri: 1e-6 deg.
  swe_calc_ut(t, SE_MOON, SEFLG_SWIEPH | SEFLG_SIDEREAL, x, err);
  EXPECT_NEAR(x[0], 93.3333333333, 1e-6);
  EXPECT_LT(t, jd);
}

TEST_F(IndianPeriods, ChartOwnsItsPeriodsAndAnswersTheLordsOfADate) {
  LoadStandardOrbs();
  auto ev = std::make_unique<TAstroEvent>();
  ASSERT_NE(ev->Cycles, nullptr);
  EXPECT_EQ(ev->Cycles->PeriodCount(), 0);
  const double jd = swe_julday(1970, 6, 1, 10.0, SE_GREG_CAL);
  Vars.iPeriodes = 0;
  ComputeChartAt(*ev, TestPlace(QStringLiteral("test"), 19.07, 72.88), jd);
  ASSERT_NE(ev->Cycles->Expert(), nullptr) << "the periods are built when first asked for";
  EXPECT_GT(ev->Cycles->PeriodCount(), 6000);
  TSiderealSwitch sidereal(true);
  EXPECT_NEAR(ev->Cycles->Expert()->MoonLongitude(), ev->GetLongitude2(1), 1e-9);

  const auto& list = ev->Cycles->Expert()->Periods();
  // A date inside a Mars sub-period of a Jupiter period gives Jupiter and Mars.
  auto it = std::find_if(list.begin(), list.end(),
                         [](const TKPEvent& e) { return e.Lords[0] == Jupiter && e.Lords[1] == Mars; });
  ASSERT_NE(it, list.end());
  TPointSet set = 0;
  ev->Cycles->LordsSetAt(set, it->Start + 1.0);
  EXPECT_TRUE(PointInSet(set, 5));
  EXPECT_TRUE(PointInSet(set, 4));
  std::array<int, 4> lords{};
  ev->Cycles->GetLordsAt(lords, it->Start + 1.0);
  EXPECT_EQ(lords[0], Jupiter);
  EXPECT_EQ(lords[1], Mars);
  // Before the birth nothing is in force; past the 120 years the cycle begins again.
  EXPECT_EQ(ev->Cycles->PeriodIndexAt(jd - 1), -1);
  ev->Cycles->LordsSetAt(set, jd - 1);
  EXPECT_EQ(set, 0u);
  const double cycle = 120 * CycleYearLength(jd);
  for (double d : {3.0, 400.0, 9000.0, 30000.0})
    EXPECT_EQ(ev->Cycles->PeriodIndexAt(jd + cycle + d), ev->Cycles->PeriodIndexAt(jd + d)) << d;
  EXPECT_EQ(ev->Cycles->PeriodIndexAt(list[5].Start + 1e-3), 5);

  // Computed again, the chart takes its states from the cache; its periods still
  // follow the system chosen since.
  Vars.iPeriodes = 2;
  ev->Compute();
  EXPECT_NE(dynamic_cast<TYoginiDasaExpert*>(ev->Cycles->Expert()), nullptr);
  Vars.iPeriodes = 0;
  ev->Compute();
  EXPECT_NE(dynamic_cast<TVimsottariDasaExpert*>(ev->Cycles->Expert()), nullptr);

  // The system follows the option; an unknown one leaves none.
  Vars.iPeriodes = 2;
  ev->Cycles->CreateDasaExpert();
  EXPECT_NE(dynamic_cast<TYoginiDasaExpert*>(ev->Cycles->Expert()), nullptr);
  Vars.iPeriodes = 3;
  ev->Cycles->CreateDasaExpert();
  EXPECT_NE(dynamic_cast<TAshtottariDasaExpert*>(ev->Cycles->Expert()), nullptr);
  Vars.iPeriodes = 1;
  ev->Cycles->CreateDasaExpert();
  EXPECT_NE(dynamic_cast<TKalachakraDasaExpert*>(ev->Cycles->Expert()), nullptr);
  Vars.iPeriodes = 4;
  ev->Cycles->CreateDasaExpert();
  EXPECT_EQ(ev->Cycles->Expert(), nullptr);
  EXPECT_EQ(ev->Cycles->PeriodCount(), 0);
  EXPECT_EQ(ev->Cycles->PeriodIndexAt(jd + 100), -1);
}

// Periods are built when first asked for after each computation: a list a page trimmed
// comes back whole (the states then come from the cache), and the object computed for
// another birth gives that birth's list.
TEST_F(IndianPeriods, EachComputationGivesThePeriodsOfItsOwnBirth) {
  LoadStandardOrbs();
  Vars.iPeriodes = 0;
  const tcity place = TestPlace(QStringLiteral("test"), 19.07, 72.88);
  const double jd1 = swe_julday(1970, 6, 1, 10.0, SE_GREG_CAL), jd2 = swe_julday(1984, 11, 20, 3.5, SE_GREG_CAL);
  auto ev = std::make_unique<TAstroEvent>();
  ComputeChartAt(*ev, place, jd1);
  ASSERT_NE(ev->Cycles->Expert(), nullptr);
  const size_t whole = ev->Cycles->Expert()->Periods().size();
  ev->Cycles->Expert()->DeletePeriodsAfter(366);
  ASSERT_LT(ev->Cycles->Expert()->Periods().size(), whole);
  ComputeChartAt(*ev, place, jd1);
  EXPECT_EQ(ev->Cycles->PeriodCount(), int(whole));

  // The second record cleared, the next computation makes the chart its own reference.
  ev->Second.Date.SetJjulien(0);
  ComputeChartAt(*ev, place, jd2);
  auto fresh = std::make_unique<TAstroEvent>();
  ComputeChartAt(*fresh, place, jd2);
  const auto& reused = ev->Cycles->Expert()->Periods();
  const auto& own = fresh->Cycles->Expert()->Periods();
  ASSERT_EQ(reused.size(), own.size());
  for (size_t i = 0; i < own.size(); i += 97) {
    EXPECT_DOUBLE_EQ(reused[i].Start, own[i].Start) << i;
    EXPECT_EQ(reused[i].Lords, own[i].Lords) << i;
  }
  EXPECT_NEAR(ev->Cycles->Expert()->GetBirthJulianDay(), fresh->Second.Date.Jjulien(), 1e-9);
}

TEST_F(IndianPeriods, DeletePeriodsAfter) {
  auto ev = WithMoon(42.0);
  auto vim = Build<TVimsottariDasaExpert>(*ev);
  vim->DeletePeriodsAfter(366);
  ASSERT_FALSE(vim->Periods().empty());
  for (const TKPEvent& e : vim->Periods()) EXPECT_LE(e.Start, ev->Second.Date.Jjulien() + 366);
  EXPECT_GT(vim->Periods().size(), 3u);
}

}  // namespace
