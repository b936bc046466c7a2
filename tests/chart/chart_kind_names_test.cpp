// Names and titles of chart kinds, the descriptions of a chart in windows and
// lists, eclipse texts, midpoint aspects and the enclosures of chart points.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "chart/ChartSetup.h"
#include "foundation/AtlasService.h"
#include "foundation/DataModule.h"
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"

#include "fixed_atlas.h"

// This declaration must come before the assertions so that GoogleTest uses the shared printer for
// QString here as well. A second definition would clash when the tests are linked together.
void PrintTo(const QString& s, std::ostream* os);  // defined once for the folder

namespace {

// These tests need dates, names and longitudes placed by hand, so the fixture opens the data and
// fixes the settings but does not compute the chart. SetUp chooses no language: a test that
// compares text has to call SetLanguage first.
class ChartKindNamesTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(InitDataPaths());
    ASSERT_TRUE(DataModule().Connection().IsOpen());
    kept = std::make_unique<TVariables>(Vars);
    keptAtlas = AtlasService();
    InstallAtlasService(&atlas);
    Vars.FormatCalendar = 0;
    Vars.FormatHour = 0;
    // With 0 the returns start without a forced precession note; the test of that note sets the
    // other values itself.
    Vars.ZodUsedRSRL = 0;
    // Saturday 1 January 2000, 12:00 at Paris (11:00 UT).
    tcity paris;
    paris.CityName = "paris";
    paris.CountryNumber = 1;
    paris.Latitude = 48.8534;
    paris.Longitude = 2.3488;
    paris.TimeZone = "Europe/Paris";
    ev.SetDateAndPlace(paris, 2451545.0, -24.0);
    ev.Chart.Date.SetJjulien(2451545.0 - 1.0 / 24.0);
    ev.Chart.Names[D_nom] = "Jean";
    // The second record gets a name and nothing else, which is enough for the texts that join two
    // people.
    ev.Second.Names[D_nom] = "Marie";
    ev.Chart.Kind = 107;
  }
  // The former service is put back while the fixture's atlas still exists, so the global pointer
  // does not outlive it.
  void TearDown() override {
    Vars = *kept;
    InstallAtlasService(keptAtlas);
    SetLanguage(LangFrench);
  }
  std::unique_ptr<TVariables> kept;
  TAtlasService* keptAtlas = nullptr;
  TFixedFranceAtlas atlas;
  TAstroEvent ev;
};

TEST_F(ChartKindNamesTest, KindNamesInBothEditions) {
  // Kinds 166 and 250 share one text number, which is why their names are compared with each other
  // further down.
  EXPECT_EQ(ChartKindTextNumber(166), 8647);
  EXPECT_EQ(ChartKindTextNumber(250), 8647);
  EXPECT_EQ(ChartKindTextNumber(131), 9999);
  EXPECT_EQ(ChartKindTextNumber(107), 6);
  SetLanguage(LangFrench);
  EXPECT_EQ(ChartKindName(107), QString::fromUtf8("Thème natal"));
  EXPECT_EQ(ChartKindName(143), QString::fromUtf8("Planètes de X dans les maisons de Y"));
  EXPECT_EQ(ChartKindName(137), "Mi-points miroir");
  EXPECT_EQ(ChartKindName(93), QString::fromUtf8("Thème TSU"));
  EXPECT_EQ(ChartKindName(166), ChartKindName(250));
  SetLanguage(LangEnglish);
  EXPECT_EQ(ChartKindName(143), GetResTextNum(8646));
  EXPECT_EQ(ChartKindName(138), "Midpoints Mirror");
  EXPECT_EQ(ChartKindName(68), GetResText("visavis"));
  EXPECT_EQ(ChartKindName(156), "Solar return");
  EXPECT_EQ(ChartKindName(93), QString::fromUtf8("Thème TSU")) << "the same literal in both editions";
  for (int lang : {LangFrench, LangEnglish}) {
    SetLanguage(lang);
    // The loop takes in all values of a byte, 0 to 255, so a kind without a text of its own must
    // still get some name in both languages.
    for (int kind = 0; kind < 256; ++kind) EXPECT_FALSE(ChartKindName(kind).isEmpty()) << kind;
    EXPECT_FALSE(GetResTextKey("IsPrecess").isEmpty());
  }
}

TEST_F(ChartKindNamesTest, PrecessionNoteOfReturns) {
  SetLanguage(LangEnglish);
  TEphem e;
  e.Kind = 75;
  Vars.ZodUsedRSRL = 1;
  EXPECT_EQ(ChartTitle(e), "Solar return over the natal chart (corrected for precession)");
  e.Kind = 79;
  EXPECT_EQ(ChartTitle(e), "Solar return and natal chart") << "kind 79 never takes the note";
  e.Kind = 75;
  // Value 2 lets the note follow the zodiac: absent while Opts[0] is false, present once it is
  // true.
  Vars.ZodUsedRSRL = 2;
  Vars.Opts[0] = false;
  EXPECT_EQ(ChartTitle(e), "Solar return over the natal chart");
  Vars.Opts[0] = true;
  EXPECT_TRUE(ChartTitle(e).endsWith("(corrected for precession)"));
  // ChartTitle changes the global setting here: 5 is treated as 2 and stored as 2. The note
  // appears because Opts[0] is still true from above.
  Vars.ZodUsedRSRL = 5;
  EXPECT_TRUE(ChartTitle(e).endsWith("(corrected for precession)"));
  EXPECT_EQ(Vars.ZodUsedRSRL, 2) << "a value above 2 is written back as 2";
  // Kind 170 takes its title from the label, without the note, although the settings would still
  // add it to kind 75.
  e.Kind = 170;
  e.Label = "Total solar eclipse";
  EXPECT_EQ(ChartTitle(e), "Total solar eclipse");
}

// The description says the local clock of the place: 12:00 in Paris is 11:00 UT.
TEST_F(ChartKindNamesTest, DescriptionsOfAKnownChart) {
  SetLanguage(LangFrench);
  TEphem& c = ev.Chart;
  // A null chart gives an empty text.
  EXPECT_EQ(ChartDescription(nullptr), "");
  EXPECT_EQ(ChartDescription(&c), QString::fromUtf8("Jean — Samedi 01/01/2000 12:00:00 heure locale — Thème natal"));
  c.PlanetChains = true;
  EXPECT_EQ(ChartDescription(&c),
            QString::fromUtf8("Jean (chaînes planétaires) — Samedi 01/01/2000 12:00:00 heure locale — Thème natal"));
  c.PlanetChains = false;
  // The caption leaves out the kind name for a natal chart, whereas kind 153 below has its name
  // between the person and the date.
  EXPECT_EQ(ChartCaptionLine(c), QString::fromUtf8("Jean; 01/01/2000 à 12:00:00"));
  EXPECT_EQ(ChartSummaryText(c), QString::fromUtf8("Jean; Thème natal; 01/01/2000 à 12:00:00 Paris, France"));
  EXPECT_EQ(ChartDatePlaceText(c), "01/01/2000 12:00:00 Paris, France");
  // List entries separate their columns with a broken bar and put town and country in columns of
  // their own, unlike the comma in the summary.
  EXPECT_EQ(ChartListEntryText(ev), QString::fromUtf8("Jean¦Thème natal¦01/01/2000 12:00:00¦Paris¦France"));
  EXPECT_EQ(ev.Chart.Date.Jjulien(), 2451545.0 - 1.0 / 24.0) << "the computed moment is left as it was";
  SetLanguage(LangEnglish);
  // The first of January reads 01/01 with day or month first, so the expected texts below differ
  // from the French ones in words and not in figures.
  Vars.FormatCalendar = 1;
  c.Kind = 153;
  EXPECT_EQ(ChartCaptionLine(c), "Jean; Secondary progressions; 01/01/2000 at 12:00:00");
  EXPECT_EQ(ChartEventSummaryText(ev), "Jean; Secondary progressions; 01/01/2000 at 12:00:00 Paris, France");
  EXPECT_EQ(ChartDescription(&c), QString::fromUtf8("Jean — Saturday 01/01/2000 12:00:00 local time — Secondary progressions"));

  // For two people the date and place drop out. The description uses the label, while the list
  // entry and the summary join the names of both records.
  c.Kind = 68;
  c.Label = "Jean / Marie";
  EXPECT_EQ(ChartDescription(&c), QString::fromUtf8("Jean / Marie — comparison"));
  EXPECT_EQ(ChartListEntryText(ev), QString::fromUtf8("Jean and Marie¦Side by side (comparison)"));
  EXPECT_EQ(ChartEventSummaryText(ev), QString::fromUtf8("Jean and Marie; Side by side; (comparison)"));
  c.Kind = 137;
  c.PairLabel = "Mirror of Jean and Marie";
  EXPECT_EQ(ChartDescription(&c), QString::fromUtf8("Jean — Mirror of Jean and Marie — chart of two people"));
  c.Kind = 143;
  c.Label = "Planets of Jean in the houses of Marie";
  EXPECT_EQ(ChartDescription(&c), QString::fromUtf8("Jean — Planets of Jean in the houses of Marie"));
}

TEST_F(ChartKindNamesTest, HouseSystemNoteAndSmallHelpers) {
  TEphem e;
  SetHoraryNoteSwitch(true);
  e.Kind = 156;
  EXPECT_TRUE(ShowHouseSystemNote(e));
  e.Kind = 107;
  EXPECT_FALSE(ShowHouseSystemNote(e));
  e.Kind = 109;
  EXPECT_FALSE(ShowHouseSystemNote(e));
  SetHoraryNoteSwitch(false);
  // The same kind showed the note above, so the switch alone accounts for the change.
  e.Kind = 156;
  EXPECT_FALSE(ShowHouseSystemNote(e));

  SetLanguage(LangEnglish);
  QString text = "unchanged";
  // A code with no text leaves the argument untouched. That is why the loop below clears the
  // string before each call; otherwise an old text would pass the check.
  EclipseTypeText(7, text);
  EXPECT_EQ(text, "unchanged");
  EclipseTypeText(33, text);
  EXPECT_EQ(text, "Annular-total (hybrid)");
  for (int code : {4, 5, 6, 8, 9, 10, 16, 18, 64}) {
    text.clear();
    EclipseTypeText(code, text);
    EXPECT_FALSE(text.isEmpty()) << code;
  }

  EXPECT_DOUBLE_EQ(TropicalYearLengthFor(nullptr, 2415020.0), 365.242198781);
  EXPECT_NEAR(NormalizeRadians(-0.5), 2 * M_PI - 0.5, 1e-12);
  EXPECT_NEAR(PolarAngle(1, 1), M_PI / 4, 1e-12);
  // PolarAngle is not confined to one turn: (-1, 0) gives 3π/2 plus a full turn, about 10.996,
  // while (1, 1) stays at π/4. A caller that compares angles has to allow for this.
  EXPECT_NEAR(PolarAngle(-1, 0), 3 * M_PI / 2 + 2 * M_PI, 1e-12);
}

TEST_F(ChartKindNamesTest, HardAspectsToAMidpoint) {
  Vars.OrbeConfigurations = 1.5;
  // With this setting the midpoint is taken on the shorter arc. For 350 and 30 it is 10, not the
  // plain mean 190, so a point at 10.5 is half a degree from it and in conjunction.
  Vars.MidPointsMinDistance = true;
  struct Case { double p, a, b; bool hard; int code; };
  // Aspect types: 1 conjunction, 2 opposition, 3 square, 11 semi-square, 13 sesquiquadrate, 31 semi-sextile.
  const Case cases[] = {
      {10, 10, 100, true, 3},     // p equal to a: p against b alone (90 degrees)
      {10, 10, 55.5, true, 11},   // 45.5 degrees
      {10, 10, 40, false, 31},
      {210, 10, 50, true, 2},     // midpoint 30
      {120.8, 10, 50, true, 3},
      {165, 10, 50, true, 13},
      {100, 10, 50, false, 51},   // 70 degrees: no aspect within 1.5
      {10.5, 350, 30, true, 1},   // the midpoint on the short arc, across 0 Aries
  };
  for (const Case& c : cases) {
    // The code starts at -1 to show that it is written even when no aspect is found, as with 51.
    // The return value is a separate answer: the semi-sextile has code 31 but does not count as
    // hard.
    int code = -1;
    EXPECT_EQ(MidpointAspect(code, c.p, c.a, c.b), c.hard) << c.p;
    EXPECT_EQ(code, c.code) << c.p;
  }
}

// Enclosures on a small hand-made sky.
TEST_F(ChartKindNamesTest, EnclosuresOfChartPoints) {
  // The set of active points is global and the fixture does not keep it, so the test saves it here
  // and restores it on its last line. A fatal assertion in between would skip that.
  const TPointSet keptSet = ActivePointSet();
  struct Placed { int point; double longitude; };
  const Placed sky[] = {{0, 10}, {1, 20}, {12, 30}, {18, 40}, {2, 50}};
  // Starting from an empty set makes the listed points the only active ones. Longitudes from an
  // earlier call stay in the chart, but their points no longer take part.
  auto place = [&](std::initializer_list<Placed> points) {
    ActivePointSet() = 0;
    for (const Placed& p : points) {
      ActivePointSet() |= PointBit(p.point);
      ev.Chart.Points[p.point].Longitude = p.longitude;
      ev.Chart.Points[p.point].Computed = true;
    }
  };
  place({sky[0], sky[1], sky[2], sky[3], sky[4]});
  TEnclosures e;
  e[5].Point = 99;  // an inactive point's record is not touched
  ComputeEnclosures(ev, e);
  struct Want { int point, before, after, pp, pb, pa, tp, tb, ta; };
  // The neighbours follow the circle, so the Sun at 10 has Mercury at 50 before it. The other two
  // triples are filled when a direct neighbour does not qualify: from Mercury backwards the walk
  // passes 18 and 12 and stops at the Moon. Otherwise they hold 31.
  const Want wants[] = {
      {0, 2, 1, 31, 31, 31, 31, 31, 31},   // both neighbours frame and are traditional
      {1, 0, 12, 1, 0, 2, 1, 0, 2},        // Black Moon and Chiron skipped to Mercury
      {12, 1, 18, 12, 1, 2, 12, 1, 2},
      {18, 12, 2, 18, 1, 2, 18, 1, 2},
      {2, 18, 0, 2, 1, 0, 2, 1, 0},
  };
  for (const Want& w : wants) {
    // Records are indexed by point number, not by their order in longitude.
    const TEnclosure& r = e[size_t(w.point)];
    EXPECT_EQ(r.Tag, 6);
    EXPECT_EQ(r.Point, w.point);
    EXPECT_EQ(r.Before, w.before) << w.point;
    EXPECT_EQ(r.After, w.after) << w.point;
    EXPECT_EQ(r.PlanetPoint, w.pp) << w.point;
    EXPECT_EQ(r.PlanetBefore, w.pb) << w.point;
    EXPECT_EQ(r.PlanetAfter, w.pa) << w.point;
    EXPECT_EQ(r.TraditionalPoint, w.tp) << w.point;
    EXPECT_EQ(r.TraditionalBefore, w.tb) << w.point;
    EXPECT_EQ(r.TraditionalAfter, w.ta) << w.point;
  }
  EXPECT_EQ(e[5].Point, 99);

  // A single active point frames itself; a lone Black Moon finds no framing point and the walk stops.
  place({{12, 30}});
  // A new set is used so that no result from the five-point sky can be mistaken for one of this
  // call.
  TEnclosures lone;
  ComputeEnclosures(ev, lone);
  EXPECT_EQ(lone[12].Before, 12);
  EXPECT_EQ(lone[12].After, 12);
  EXPECT_EQ(lone[12].PlanetPoint, 31);
  EXPECT_EQ(lone[12].TraditionalBefore, 31);
  ActivePointSet() = keptSet;
}

}  // namespace
