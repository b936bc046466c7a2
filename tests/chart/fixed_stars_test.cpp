/*
 * Tests the star code in layers, from the catalogue file to computed positions and event times.
 * Catalogue lines, read from disk or written inline, go into a TLoadStars, which is then handed to
 * a TStarComputation that computes, sorts and answers by index. Positions and rise, set or transit
 * times are compared with the output of swetest, run as a separate program. The ephemeris path and
 * the current language are global state, set by the fixture before each test.
 */
#include "chart/FixedStars.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"

#include <gtest/gtest.h>
#include <memory>

#include <QFile>

#include <swephexp.h>

#include <cmath>

#include "../shared/swetest_run.h"

namespace {

// With MYREL_BASE_DIR unset, qEnvironmentVariable gives an empty string and the directory becomes
// /astro_datas, so the tests that load the catalogue depend on that variable.
QString CataloguePath() { return FixedStarCatalogPath(qEnvironmentVariable("MYREL_BASE_DIR") + "/astro_datas"); }

// An unreadable file gives an empty list, which the caller's size check then reports. Empty lines
// are dropped only at the end, so a final newline does not count as a star while a blank line in
// the middle still does.
QStringList ReadLines(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
  while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

class FixedStars : public ::testing::Test {
protected:
  void SetUp() override {
    swe_set_ephe_path(const_cast<char*>(MYREL_SWE_EPHE_DIR));
    SetLanguage(LangEnglish);
  }
  // French is set whatever the language was before, so later tests in the same process start from
  // French. The ephemeris path stays as SetUp left it.
  void TearDown() override { SetLanguage(LangFrench); }
};

TEST_F(FixedStars, CatalogueIsBuiltFromTheLibrarysCatalogue) {
  const QStringList lines = ReadLines(CataloguePath());
  // Fatal on mismatch, because lines[0] is read below and an unreadable file leaves the list
  // empty.
  ASSERT_EQ(lines.size(), TLoadStars::MaxStars) << CataloguePath().toStdString();
  // Every line keeps the library's layout after the name field: nomenclature,
  // equinox, right ascension, declination, motions, velocity, parallax,
  // magnitude, Durchmusterung zone and number.
  for (const QString& line : lines) {
    // Fifteen commas make sixteen fields: name, nomenclature, equinox, three each for right
    // ascension and declination, two motions, velocity, parallax, magnitude, zone and number.
    EXPECT_EQ(line.count(','), 15) << line.toStdString();
    // One bar closes the French name and one the English name. The closing bar matters: without it
    // the English name reads as empty, as the names table further down shows.
    EXPECT_EQ(StarNameField(line).count('|'), 2) << line.toStdString();
    EXPECT_TRUE(StarMagnitudeField(line).has_value()) << line.toStdString();
  }
  EXPECT_EQ(StarNameField(lines[0]), "Aldebaran|Aldebaran|");
  TLoadStars stars;
  ASSERT_TRUE(stars.Load(CataloguePath(), std::vector<uint8_t>(171, 1)));
  ASSERT_EQ(stars.Count(), 170);
  EXPECT_DOUBLE_EQ(stars.TTabStar[0].Magnitude, 0.86);  // sefstars.txt: Aldebaran V = 0.86
  bool bos = false, oculus = false, antares = false;
  // The flags accumulate with |=, so a match anywhere in the catalogue survives the stars that
  // follow it.
  for (const TFixedStars& s : stars.TTabStar) {
    bos |= s.Name == "Bos|Bos|";
    oculus |= s.Name == "Oculus|Oculus|";
    antares |= StarNameInLanguage(s.Name, LangFrench) == QString::fromUtf8("Antarès");
  }
  EXPECT_TRUE(bos && oculus && antares);
}

// Every star of the shipped catalogue is in the ephemeris; one the ephemeris
// cannot find is named in one warning, in the edition's language.
TEST_F(FixedStars, StarsTheEphemerisCannotFindAreReportedOnce) {
  SetLanguage(LangFrench);
  TLoadStars shipped;
  ASSERT_TRUE(shipped.Load(CataloguePath(), std::vector<uint8_t>(171, 1)));
  EXPECT_TRUE(StarsMissingFromEphemeris(shipped).isEmpty()) << StarsMissingFromEphemeris(shipped).join(", ").toStdString();

  TLoadStars odd;
  // The second star has a nomenclature the ephemeris lacks, and markup in its French name so that
  // the escaping in the box can be checked.
  odd.LoadLines({"Aldebaran|Aldebaran|,alTau,ICRS,04,35,55.2,+16,30,33.5,63.45,-188.94,54.26,48.94,0.86,16,629",
                 "Étoile <i>perdue</i>|Lost star|,zzNone,ICRS,01,00,00,+10,00,00,0,0,0,0,3.5,10,1"},
                {1, 1});
  EXPECT_EQ(StarsMissingFromEphemeris(odd), QStringList{"Étoile <i>perdue</i>"});
  auto previous = InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
  ReportStarsMissingFromEphemeris(odd);
  // The shipped catalogue has no missing star, so this call must open no box; the single request
  // counted below comes from the call before it.
  ReportStarsMissingFromEphemeris(shipped);
  const auto& requests = RecordingMessageBoxService()->requests;
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].kind, TMessageKind::Warning);
  // The box shows the name as text: it escapes it itself.
  EXPECT_TRUE(requests[0].message.contains("Étoile <i>perdue</i>")) << requests[0].message.toStdString();
  EXPECT_TRUE(requests[0].html.contains("Étoile &lt;i&gt;perdue&lt;/i&gt;")) << requests[0].html.toStdString();
  InstallMessageBoxService(std::move(previous));
}

TEST_F(FixedStars, CatalogueLinesNamesAndOrbs) {
  QStringList lines;
  // Two hundred lines are offered to show that loading stops at 170.
  for (int i = 0; i < 200; ++i) lines << QString("Star%1,x%1,ICRS,01,00,00,+10,00,00,0,0,0,0,3.5,10,1").arg(i);
  lines[1] = "Bad,x,ICRS,01,00,00,+10,00,00,0,0,0,0,abc,10,1";
  TLoadStars stars;
  // The selection list is shorter than the catalogue: stars beyond its end, such as number 5,
  // count as not selected.
  stars.LoadLines(lines, {1, 0, 1});
  EXPECT_EQ(stars.Count(), 170);
  EXPECT_EQ(stars.TTabStar[1].Magnitude, 0.0);
  EXPECT_EQ(stars.TTabStar[0].Selected, 1);
  EXPECT_EQ(stars.TTabStar[1].Selected, 0);
  EXPECT_EQ(stars.TTabStar[5].Selected, 0);
  EXPECT_EQ(TStarComputation::SelectedCount(stars, {1, 0, 1}), 2);

  struct Orb {
    double magnitude, conjunction, parallel;
  };
  // Three rows fit 1.25 - 0.2 x magnitude for conjunctions and 0.35 - 0.05 x magnitude for
  // parallels: -1.46 gives 1.542 and 0.423. At 6.5 those formulas would give -0.05 and 0.025, but
  // the expected orbs are 1.0 and 1/12, so faint stars keep a minimum orb.
  const Orb orbs[] = {{1.0, 1.05, 0.3}, {6.5, 1.0, 0.083333333333}, {0.0, 1.25, 0.35}, {-1.46, 1.542, 0.423}};
  for (const Orb& o : orbs) {
    EXPECT_NEAR(TStarComputation::ConjunctionOrbOfMagnitude(o.magnitude), o.conjunction, 1e-12) << o.magnitude;
    EXPECT_NEAR(TStarComputation::ParallelOrbOfMagnitude(o.magnitude), o.parallel, 1e-12) << o.magnitude;
  }
  struct Name {
    const char* field;
    const char* french;
    const char* english;
  };
  // A field without bars serves both languages.
  const Name names[] = {{"Epi|Spica|", "Epi", "Spica"}, {"Vega", "Vega", "Vega"}, {"Epi|Spica", "Epi", ""}};
  for (const Name& n : names) {
    EXPECT_EQ(StarNameInLanguage(n.field, LangFrench), n.french);
    EXPECT_EQ(StarNameInLanguage(n.field, LangEnglish), n.english);
  }
}

TEST_F(FixedStars, SortMarkedFirstAndPrimaryNames) {
  TStarComputation t;
  const double lons[] = {200, 10, 350, 100, 50};
  const bool marked[] = {true, false, true, false, true};
  for (int i = 0; i < 5; ++i) {
    TRecStar r;
    r.Longitude = lons[i];
    r.Marked = marked[i];
    r.Name = QString::fromUtf8("Étoile%1|Star%1|").arg(i);
    t.AddStar(r);
  }
  // The marked stars 200, 350 and 50 come first in rising order and alone make up the visible
  // count.
  t.SortByLongitude(-1);
  ASSERT_EQ(t.VisibleCount(), 3);
  EXPECT_EQ(t.GetLongitude(0), 50);
  EXPECT_EQ(t.GetLongitude(1), 200);
  EXPECT_EQ(t.GetLongitude(2), 350);
  EXPECT_EQ(t.GetLongitude(3), 10);  // unmarked stars follow, longitudes restored
  // Here marks no longer matter: all five stars end in the order 10, 50, 100, 200, 350.
  t.SortByLongitude(5);
  for (int i = 1; i < 5; ++i) EXPECT_LT(t.GetLongitude(i - 1), t.GetLongitude(i));
  // Star2, at 350, now stands last at index 4, which is inside a visible count of five but outside
  // the three of the first sort.
  t.SetVisibleCount(5);
  // The lookup ignores case, accepts the English name and a leading %20, and returns the French
  // one. An unknown name comes back in lower case.
  EXPECT_EQ(t.PrimaryNameOf("star2"), QString::fromUtf8("Étoile2"));
  EXPECT_EQ(t.PrimaryNameOf("%20Star4"), QString::fromUtf8("Étoile4"));
  EXPECT_EQ(t.PrimaryNameOf("Nowhere"), "nowhere");
  // Two stars in the wrong order are sorted too.
  TStarComputation two;
  TRecStar a, b;
  a.Longitude = 20;
  b.Longitude = 10;
  two.AddStar(a);
  two.AddStar(b);
  two.SortByLongitude(2);
  EXPECT_EQ(two.GetLongitude(0), 10);
}

TEST_F(FixedStars, PositionsAgreeWithSwetest) {
  TLoadStars stars;
  ASSERT_TRUE(stars.Load(CataloguePath(), std::vector<uint8_t>(171, 1)));
  const double jd = 2451545.0;  // 1 January 2000, 12h UT
  TStarComputation t;
  ASSERT_TRUE(t.ComputePositions(stars, jd, SEFLG_SWIEPH | SEFLG_SPEED));
  EXPECT_TRUE(t.Failures().isEmpty()) << t.Failures().join('\n').toStdString();
  EXPECT_EQ(t.StarCount(), 170);
  for (int i = 1; i < t.StarCount(); ++i) EXPECT_LE(t.GetLongitude(i - 1), t.GetLongitude(i));
  // False here means that nothing was recomputed, not that a star failed; failures are read from
  // Failures().
  EXPECT_FALSE(t.ComputePositions(stars, jd, SEFLG_SWIEPH | SEFLG_SPEED));  // same chart moment: kept
  // swetest 2.10.03: swetest -b1.1.2000 -ut12 -pf -xf,<star> -fPlbad; 1e-6 degree.
  for (const char* nomenclature : {"alTau", "alLeo", "alSco", "alPsA", "rhCap", "SgrA*"}) {
    // Five columns are requested, but swetest prints a star's name with a comma inside it.
    // Splitting therefore gives six parts, with the longitude at index 2.
    const QString out = SwetestOutput({"-b1.1.2000", "-ut12", "-pf", QString("-xf,") + nomenclature, "-fPlbad", "-g,"});
    const QStringList f = out.trimmed().split(',');
    ASSERT_GE(f.size(), 6) << out.toStdString();
    // The stars are now sorted by longitude, so the catalogue index is useless and the star is
    // found by SweName, whose leading comma makes the library search by nomenclature.
    int k = -1;
    for (int i = 0; i < t.StarCount(); ++i)
      if (t.Star(i).SweName == QByteArray(",") + nomenclature) k = i;
    ASSERT_GE(k, 0) << nomenclature;
    EXPECT_NEAR(t.GetLongitude(k), f[2].toDouble(), 1e-6) << nomenclature;
    EXPECT_NEAR(t.GetLatitude(k), f[3].toDouble(), 1e-6) << nomenclature;
    EXPECT_NEAR(t.GetRightAscension(k), f[4].toDouble(), 1e-6) << nomenclature;
    EXPECT_NEAR(t.GetDeclination(k), f[5].toDouble(), 1e-6) << nomenclature;
  }
}

TEST_F(FixedStars, RisingSettingAndCulminationAgreeWithSwetest) {
  // Longitude, latitude and height in metres, the order the library expects and the same place as
  // in -geopos.
  const double paris[3] = {2.35, 48.85, 35};
  const double start = swe_julday(1999, 12, 31, 12.0, SE_GREG_CAL);
  // swetest 2.10.03: swetest -b31.12.1999 -ut12 -pf -xf,<star> -rise|-metr
  // -geopos2.35,48.85,35 -at1000,14; times to 0.1 s, compared within 1 s.
  int total = 0;
  for (const char* nomenclature : {"alTau", "alVir", "rhCap"}) {
    for (const char* option : {"-rise", "-metr"}) {
      const QString out = SwetestOutput({"-b31.12.1999", "-ut12", "-pf", QString("-xf,") + nomenclature, option,
                                   "-geopos2.35,48.85,35", "-at1000,14"});
      int checked = 0;
      for (const TSwetestEvent& e : SwetestEvents(out)) {
        if (std::isnan(e.Ut)) continue;
        const QString& what = e.Kind;
        const int kind = what == "rise" ? SE_CALC_RISE
                         : what == "set" ? SE_CALC_SET
                         : what == "mtransit" ? SE_CALC_MTRANSIT
                                              : SE_CALC_ITRANSIT;
        const auto found = StarEventTime(QByteArray(",") + nomenclature, start, kind, paris, SEFLG_SWIEPH);
        ASSERT_TRUE(found.has_value()) << nomenclature << " " << what.toStdString();
        // Times are in days, so 1.0 / 86400 is one second.
        EXPECT_NEAR(*found, e.Ut, 1.0 / 86400) << nomenclature << " "
                                                                                        << what.toStdString();
        ++checked;
      }
      EXPECT_GE(checked, 1) << out.toStdString();  // swetest prints "-" for an event it skips
      total += checked;
    }
  }
  // Six runs with two events each would give twelve; nine leaves room for a few that swetest
  // skips.
  EXPECT_GE(total, 9);
}

TEST_F(FixedStars, RisingStarsListBosRatherThanOculus) {
  TLoadStars stars;
  ASSERT_TRUE(stars.Load(CataloguePath(), std::vector<uint8_t>(171, 1)));
  TStarComputation t;
  t.ComputePositions(stars, 2451545.0, SEFLG_SWIEPH);
  const double paris[3] = {2.35, 48.85, 35};
  const auto bosRise = StarEventTime(",rhCap", 2451545.0, SE_CALC_RISE, paris, SEFLG_SWIEPH);
  const auto oculusRise = StarEventTime(",piCap", 2451545.0, SE_CALC_RISE, paris, SEFLG_SWIEPH);
  ASSERT_TRUE(bosRise && oculusRise);
  // A precondition of the test: the choice between the two stars means something only if both rise
  // at nearly the same moment. The factor 1440 turns days into minutes.
  ASSERT_LT(std::abs(*bosRise - *oculusRise) * 1440, 4.0);  // they rise within minutes of each other
  // Both rising times are tried, so Bos must be listed even at the exact moment Oculus rises.
  for (double jd : {*bosRise, *oculusRise}) {
    t.FindRisingStars(jd, paris, 5, SEFLG_SWIEPH);
    EXPECT_TRUE(t.RisingNames().contains("Bos"));
    EXPECT_FALSE(t.RisingNames().contains("Oculus"));
  }
  // A star well away from the horizon and the meridian is not listed.
  t.FindRisingStars(*bosRise, paris, 5, SEFLG_SWIEPH);
  EXPECT_FALSE(t.RisingNames().contains("Aldebaran"));
}

}  // namespace
