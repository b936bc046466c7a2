// Texts of a chart date in the program's modes: the civil moment, the local
// moment of the zone and the computed moment, with the date order of the options.
#include <gtest/gtest.h>

#include "foundation/DataModule.h"
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/TrueDateFormat.h"
#include "foundation/Variables.h"

void PrintTo(const QString& s, std::ostream* os);  // defined once for the folder

namespace {

TEST(TrueDateFormat, ModesOfTheThreeMoments) {
  ASSERT_TRUE(InitDataPaths());
  ASSERT_TRUE(DataModule().Connection().IsOpen());
  const TVariables kept = Vars;
  Vars.FormatCalendar = 0;
  Vars.FormatHour = 0;
  TTrueDate date;
  // Civil time Thursday 14 March 1985, 21:05:30 (JD 2446139.37882 after noon);
  // a fixed zone 2 hours behind UT, so the local moment is 23:05:30.
  date.TrueJulDay = 2446139.0 + (9.0 * 3600 + 5 * 60 + 30) / 86400.0;
  date.SpecialZone = 2.0;
  date.SetJjulien(2451545.0);
  SetLanguage(LangEnglish);
  struct Case { int which, mode; const char* text; };
  const Case cases[] = {
      {0, 0, "14/03/1985"},
      {0, 3, "Thursday 14/03/1985"},
      {0, 1, "14/03/1985 21:05"},
      {0, 4, "Thursday 14/03/1985 21:05"},
      {0, 2, "14/03/1985 21:05:30"},
      {0, 5, "Thursday 14/03/1985 21:05:30"},
      {0, 6, "21:05"},
      {0, 8, "21:05:30"},
      {0, 7, "14/03/1985 at 21:05:30"},
      {0, 9, ""},
      {1, 2, "14/03/1985 23:05:30"},
      {2, 2, "01/01/2000 12:00:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatIn(date, c.which, c.mode), QString(c.text)) << c.which << " " << c.mode;
  EXPECT_EQ(date.Jjulien(), 2451545.0) << "the computed moment is put back";
  Vars.FormatCalendar = 1;
  SetLanguage(LangFrench);
  EXPECT_EQ(FormatIn(date, 0, 7), QString::fromUtf8("03/14/1985 à 21:05:30"));
  EXPECT_EQ(FormatTrueDateJulDay(date, 3, 2451545.0), "Samedi 01/01/2000");
  Vars = kept;
}

}  // namespace
