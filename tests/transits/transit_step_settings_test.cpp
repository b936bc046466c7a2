// The step settings files of animated transits: defaults of missing keys, the point set
// written as 26 characters, and what a saved file gives back.
#include "transit_fixture.h"

#include "transits/TransitStepSettings.h"

namespace {

class TransitStepFiles : public TTransitFolderTest {};

uint64_t Points(std::initializer_list<int> points) {
  uint64_t set = 0;
  for (int p : points) set |= 1ull << p;
  return set;
}

}  // namespace

TEST_F(TransitStepFiles, MissingKeysTakeTheirDefaults) {
  struct Case {
    const char* text;
    int delay, pas;
    bool direct;
    uint64_t points;
  };
  const uint64_t sunToSouthNodeAndTrueBlackMoon = Points({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13});
  const Case cases[] = {
      {"[TRANS]\r\n", 1000, 2, true, sunToSouthNodeAndTrueBlackMoon},
      {"[TRANS]\r\npas=5\r\ndirect=0\r\ndelayTrans=250\r\n", 250, 5, false, sunToSouthNodeAndTrueBlackMoon},
      {"[TRANS]\r\nUPlanes=10000000000000000000000001\r\n", 1000, 2, true, Points({0, 25})},
      // Characters past point 47 have no place in the set.
      {"[TRANS]\r\nUPlanes=0000000000000000000000000000000000000000000000011111\r\n", 1000, 2, true, Points({47})},
      {"[trans]\r\nPAS=x\r\n", 1000, 2, true, sunToSouthNodeAndTrueBlackMoon},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(WriteAll(Lang("Essai.trcfg"), c.text));
    TransitStepSettings s;
    s.active = true;
    EXPECT_TRUE(LoadTransitStepSettings(QStringLiteral("Essai.trcfg"), s));
    EXPECT_EQ(s.delay, c.delay);
    EXPECT_EQ(s.pas, c.pas);
    EXPECT_EQ(s.Direct, c.direct);
    EXPECT_FALSE(s.active);
    EXPECT_EQ(s.UPlanes, c.points);
  }
  TransitStepSettings missing;
  EXPECT_FALSE(LoadTransitStepSettings(QStringLiteral("Absent.trcfg"), missing));
  EXPECT_EQ(missing.UPlanes, sunToSouthNodeAndTrueBlackMoon);
  // The shipped file of each edition says what a missing one does.
  for (const char* lang : {"FR", "EN"}) {
    TransitStepSettings shipped;
    ASSERT_TRUE(LoadTransitStepSettingsFile(QString::fromLocal8Bit(keptBase_) + "/Ressources/" + lang + "/Default.trcfg", shipped))
        << lang;
    EXPECT_EQ(shipped, missing) << lang;
  }
}

TEST_F(TransitStepFiles, SavedSettingsReadBack) {
  TransitStepSettings s;
  s.delay = 300;
  s.pas = 7;
  s.Direct = false;
  s.UPlanes = Points({0, 1, 9, 25, 30});  // 30 lies past what the file holds
  ASSERT_TRUE(SaveTransitStepSettings(Lang("Retour.trcfg"), s));
  EXPECT_TRUE(ReadAll(Lang("Retour.trcfg")).contains("UPlanes=11000000010000000000000001\r\n"));
  TransitStepSettings back;
  ASSERT_TRUE(LoadTransitStepSettings(QStringLiteral("Retour.trcfg"), back));
  s.UPlanes &= ~Points({30});
  EXPECT_EQ(back, s);
  // A step back in time is subtracted: 183 days.
  EXPECT_DOUBLE_EQ(TransitStepDays(back), -183.0);
  back.pas = 12;
  EXPECT_EQ(TransitStepDays(back), 0.0);
}
