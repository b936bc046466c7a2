// Global settings file, dialog flags, window layout and the helpers of the settings.
#include "foundation/ConfigurationFile.h"
#include "foundation/GlobalSettings.h"
#include "foundation/IniFile.h"
#include "foundation/JulianDate.h"
#include "foundation/Language.h"
#include "options_helpers.h"

#include <QDate>
#include <QDir>
#include <QScopeGuard>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Vars, ChartsLayoutKind and ConfigurationEnvironment() are shared by the whole process, so each
// case runs between the copies taken in SetUp and their return in TearDown. The environment points
// into a fresh temporary folder, which keeps the files written here apart from real settings, and
// Vars starts from DefaultVariables so that later comparisons have a known base.
class GlobalSettingsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    saved = Vars;
    savedKind = ChartsLayoutKind;
    QDir(dir.path()).mkpath("Ressources/FR");
    // Emptied before the three paths are set, so that no other member keeps a value from an
    // earlier test.
    ConfigurationEnvironment() = {};
    ConfigurationEnvironment().languageFolder = dir.filePath("Ressources/FR/");
    ConfigurationEnvironment().resourcesFolder = dir.filePath("Ressources/");
    ConfigurationEnvironment().appIniPath = dir.filePath("Ressources/app.ini");
    Vars = DefaultVariables(Language());
  }
  void TearDown() override {
    Vars = saved;
    ChartsLayoutKind = savedKind;
    ConfigurationEnvironment() = {};
  }
  QString Gconf() const { return dir.filePath("Ressources/FR/global.GConf"); }
  // The [Global] lines of a written file.
  QStringList GlobalLines() const {
    // SkipEmptyParts keeps a closing line break from adding an empty last entry. With the header
    // removed, entry i of two saves can be compared by index.
    QStringList lines = QString::fromUtf8(ReadFileBytes(Gconf())).split("\r\n", Qt::SkipEmptyParts);
    lines.removeAll("[Global]");
    return lines;
  }
  void WriteGconf(const QStringList& lines) {
    WriteFileText(Gconf(), ("[Global]\r\n" + lines.join("\r\n") + "\r\n").toUtf8());
  }
  QTemporaryDir dir;
  TVariables saved;
  int32_t savedKind = 0;
};

TEST_F(GlobalSettingsTest, EveryKeyReadsBackAsWritten) {
  // The untouched defaults are saved first, as the base against which the moved values are
  // compared.
  ASSERT_TRUE(SaveGlobalIni());
  const QStringList defaults = GlobalLines();
  ASSERT_EQ(defaults.size(), GlobalSettingsKeyNames().size());
  EXPECT_EQ(GlobalSettingsPath(), Gconf());

  // The references point into Vars itself, so this changes the record in place. A key that the
  // loader overlooked would then come back as its default and differ in the last comparison.
  for (const TConfigFieldRef& f : GlobalSettingsFields(Vars)) MoveField(f, "global");
  Vars.FondImageChart = ConfigResPath("fond.jpg");  // a bare name would come back as a path
  Vars.HistoryListCount = 25;
  Vars.EventsYear = 2031;  // below 100 a year is replaced by the current one
  ChartsLayoutKind = 0;
  ASSERT_TRUE(SaveGlobalIni());
  const QStringList written = GlobalLines();
  ASSERT_EQ(written.size(), defaults.size());
  // Every key that is read back was moved away from the starting record.
  const QStringList writtenOnly = {"UsedChart", "TypeEcran", "OptionsHoraryTrucAstuces", "RecTransChart_active", "Language"};
  // section('=', 0, 0) cuts the key from its line: "FontSize=10" gives "FontSize". The five names
  // listed above are exempt from having to differ.
  for (qsizetype i = 0; i < written.size(); ++i)
    if (!writtenOnly.contains(written[i].section('=', 0, 0)))
      { EXPECT_NE(written[i], defaults[i]) << written[i].toStdString(); }

  // Vars goes back to the defaults before the load, so the moved values can only come from the
  // file. Saving once more and comparing the text covers every key without naming the fields one
  // by one.
  const TVariables moved = Vars;
  Vars = DefaultVariables(Language());
  LoadGlobalSettings(false);
  EXPECT_EQ(Vars.HistoryListCount, 25);
  EXPECT_EQ(ChartsLayoutKind, moved.Charts_kind);
  ASSERT_TRUE(SaveGlobalIni());
  const QStringList again = GlobalLines();
  ASSERT_EQ(again.size(), written.size());
  for (qsizetype i = 0; i < written.size(); ++i) EXPECT_EQ(again[i], written[i]);
}

TEST_F(GlobalSettingsTest, MissingValuesAndOlderForms) {
  // These values differ from what the file or the loader should give, so that a setting that is
  // kept (DefaultDomif, UseNutation) can be told from one that is replaced (EventsYear, jdTSV).
  Vars.EventsYear = 1999;
  Vars.DefaultDomif = 8;
  Vars.UseNutation = true;
  Vars.jdTSV = 5;
  Vars.VillePredefine.namecity = "Paris";
  Vars.VillePredefine.lat = 48.85341;
  WriteGconf({"EventsYear=0", "angleconfigurations=12,5", "OrbeConfigurations=oops", "ZodUsedRSRL=5",
              "DefaultDomif=x", "UseNutation=maybe", "PlaneteDerivee=300",
              // 39 points of the older numbering: "11" goes before the 21st character, then before the 12th.
              "ExportOptions_Planes=000000000001000000011111111111111111111",
              "PlanesAspected=1x1", "Print_Options=46x9", "FontSize=0", "LineCopyright="});
  LoadGlobalSettings(false);
  EXPECT_EQ(Vars.EventsYear, QDate::currentDate().year());
  // A decimal comma is read like a point: "12,5" gives 12.5.
  EXPECT_EQ(Vars.angleconfigurations, 12.5);
  // The real number written as "oops" ends as 0, whereas the malformed integer two lines below
  // leaves its setting alone.
  EXPECT_EQ(Vars.OrbeConfigurations, 0);
  EXPECT_EQ(Vars.ZodUsedRSRL, 2);
  EXPECT_EQ(Vars.DefaultDomif, 8);  // a malformed integer keeps the setting
  EXPECT_TRUE(Vars.UseNutation);
  EXPECT_EQ(Vars.PlaneteDerivee, DefaultVariables(Language()).PlaneteDerivee);  // out of its byte
  // The insertion at the 21st character has to come first, because one at the 12th would move it.
  // The 39 characters become 39 + 2 + 2 = 43: eleven zeros, three ones at 11 to 13, seven zeros,
  // then 22 ones.
  const QString widened = "0000000000011100000001111111111111111111111";
  for (int p = 0; p < 43; ++p) EXPECT_EQ(Vars.OptionsExport.Planes[size_t(p)], widened[p] == '1') << p;
  // The "x" in the middle of "1x1" neither stops the reading nor shifts the last "1" from place 2.
  EXPECT_TRUE(Vars.PlanesAspected[0]);
  EXPECT_TRUE(Vars.PlanesAspected[2]);
  // In "46x9" each digit is a bit number: the 4 gives the bit of Prt_Harmo and the 6 gives bit 6,
  // while the "x" and the 9 add nothing.
  EXPECT_EQ(Vars.Print_Options.bits, (1 << Prt_Harmo) | (1 << 6));
  EXPECT_EQ(Vars.FontSize, 10);
  EXPECT_EQ(Vars.LineCopyright, "&b&d");
  // Absent keys with their own values.
  EXPECT_EQ(Vars.VillePredefine.index, -1);
  // A file that names no default city keeps the configuration's (a first start has none).
  EXPECT_EQ(Vars.VillePredefine.namecity, "Paris");
  EXPECT_EQ(Vars.VillePredefine.lat, 48.85341);
  EXPECT_EQ(Vars.FontColorPrintTitle, 6261650u);
  EXPECT_EQ(Vars.RecTransitsChart.config, "Default.trcfg");
  EXPECT_EQ(Vars.jdTSV, 0);
  // An absent jdTSU takes the current moment. The tolerance of 0.01 day is 14.4 minutes, ample for
  // the time between the load and this line.
  EXPECT_NEAR(Vars.jdTSU, CurrentJulDay(), 0.01);
  EXPECT_EQ(Vars.TypeBkgChart, 0);
}

TEST_F(GlobalSettingsTest, TipsResetAndTheAnimationNeverRestarts) {
  Vars.RecTransChart.active = true;
  Vars.StartingTips = false;
  Vars.ShowSynastryTip = false;
  ASSERT_TRUE(SaveGlobalIni());
  // The record holds true, yet the line is written as 0.
  EXPECT_TRUE(GlobalLines().contains("RecTransChart_active=0"));
  LoadGlobalSettings(false);
  EXPECT_FALSE(Vars.RecTransChart.active);
  EXPECT_FALSE(Vars.StartingTips);
  // The same file is read again, so only the argument explains the change: true switches the tips
  // back on, whereas false kept the saved values.
  LoadGlobalSettings(true);
  EXPECT_TRUE(Vars.StartingTips);
  EXPECT_TRUE(Vars.ShowSynastryTip);
}

TEST_F(GlobalSettingsTest, DialogFlagsRoundTripThroughTheirFile) {
  // All twenty entries are cleared so that each byte checked in the file depends only on the
  // fields set below.
  for (int i = 0; i < 20; ++i) DialogFlagsBlock()[size_t(i)] = 0;
  Vars.ZsidTrucAstuces = true;
  Vars.InitIntro = false;
  Vars.DialogFlag13 = true;
  Vars.showDlgOptionsTransits = false;
  Vars.RSRLTrucAstuces = true;
  ASSERT_TRUE(WriteOptionsDlgCfg());
  const QByteArray bytes = ReadFileBytes(dir.filePath("Ressources/optionsdlg.cfg"));
  ASSERT_EQ(bytes.size(), 20);
  EXPECT_EQ(bytes[0], 1);
  EXPECT_EQ(bytes[13], 1);
  EXPECT_EQ(bytes[16], 1);
  EXPECT_EQ(bytes[19], 0);
  EXPECT_EQ(ReadIniValue(dir.filePath("Ressources/app.ini"), "ASTRO", "InitIntro"), QString("0"));

  const TVariables written = Vars;
  Vars = DefaultVariables(Language());
  // Set to the opposite of what was written, so that the checks pass only if the file is really
  // read.
  Vars.ZsidTrucAstuces = false;
  Vars.showDlgOptionsTransits = true;
  LoadDialogFlags();
  RestoreDialogTipFlags();
  EXPECT_TRUE(Vars.ZsidTrucAstuces);
  EXPECT_FALSE(Vars.InitIntro);
  EXPECT_TRUE(Vars.DialogFlag13);
  EXPECT_TRUE(Vars.RSRLTrucAstuces);
  EXPECT_FALSE(Vars.showDlgOptionsTransits);
  EXPECT_EQ(Vars.OptionsNameInterp, 4);  // OName_Int absent from app.ini

  // A file too short to be ours changes nothing.
  WriteFileText(dir.filePath("Ressources/optionsdlg.cfg"), QByteArray(5, '\0'));
  // Five zero bytes stand where twenty are expected. The flag restored from the good file has to
  // stay true.
  LoadDialogFlags();
  RestoreDialogTipFlags();
  EXPECT_TRUE(Vars.ZsidTrucAstuces);
}

TEST_F(GlobalSettingsTest, AppIniValuesKeepTheRestOfTheFile) {
  WriteFileText(dir.filePath("Ressources/app.ini"), "[paths]\r\nAppName=Zivo\r\n[ASTRO]\r\nMusic=1\r\n");
  Vars.UseSolarHoursChina = false;
  Vars.OptionsNameInterp = 2;
  ASSERT_TRUE(SaveSolarHoursChinaOption());
  ASSERT_TRUE(SaveInterpNameOption());
  // Both settings are changed in memory after the save, so the loads have to bring the saved
  // values back.
  Vars.UseSolarHoursChina = true;
  Vars.OptionsNameInterp = 0;
  LoadSolarHoursChinaOption();
  LoadInterpNameOption();
  EXPECT_FALSE(Vars.UseSolarHoursChina);
  EXPECT_EQ(Vars.OptionsNameInterp, 2);
  const TIniFile app(dir.filePath("Ressources/app.ini"));
  // The lookup uses another case than the file, which has [paths] and AppName: sections and keys
  // match whatever their case.
  EXPECT_EQ(app.ReadString("PATHS", "appname", ""), "Zivo");
  EXPECT_EQ(app.ReadInteger("astro", "music", 0), 1);
}

TEST_F(GlobalSettingsTest, ChartWindowLayoutFromItsFile) {
  WriteFileText(dir.filePath("Ressources/FR/PositionsCode.ini"),
                "[Pos]\r\nCrtx=10\r\nCrty=20\r\nCrtw=500\r\nCrth=400\r\nDecw=30\r\nInfy=100\r\nChart2h=250\r\n");
  ChartsLayoutKind = 1;
  struct Case {
    int monitorWidth;
    int infY;
  };
  // 83 pixels on a small monitor, scaled to 800 pixels of width otherwise (41.5 rounds to even).
  const Case cases[] = {{800, 183}, {900, 183}, {1600, 142}, {1920, 135}};
  // The offset is added to the file's Infy of 100. At 1600 it is 83 * 800 / 1600 = 41.5, rounded
  // to 42, hence 142; at 1920 it is 34.58, hence 135. A width of 900 still gets the whole 83, not
  // the 74 that scaling would give.
  for (const Case& c : cases) {
    TChartWindowLayout layout;
    LoadChartWindowLayout(layout, c.monitorWidth);
    EXPECT_EQ(layout.Crt, (TLayoutRect{10, 20, 500, 400}));
    EXPECT_EQ(layout.Inf.y, c.infY) << c.monitorWidth;
    // Once the layout matches the file, reading again changes nothing.
    const TChartWindowLayout before = layout;
    // The offset must not pile up on a second read: 183 would become 266.
    LoadChartWindowLayout(layout, c.monitorWidth);
    EXPECT_EQ(layout, before);
  }
  ChartsLayoutKind = 0;  // the side-by-side file, absent here: every value 0
  TChartWindowLayout layout;
  // A width other than 0 shows that an absent file overwrites the old value instead of leaving it.
  layout.Crt.w = 7;
  LoadChartWindowLayout(layout, 800);
  EXPECT_EQ(layout.Crt.w, 0);
  EXPECT_EQ(layout.Inf.y, 83);
}

TEST_F(GlobalSettingsTest, SmallHelpers) {
  struct Case {
    bool truePos, nutation, topo;
    int32_t flags;
  };
  // SEFLG_TRUEPOS 16, SEFLG_NONUT 64, SEFLG_TOPOCTR 32768 of swephexp.h.
  const Case cases[] = {{false, true, false, 0}, {true, true, false, 16}, {false, false, false, 64}, {true, false, true, 32848}};
  // UseNutation works the other way round: switching it off sets the flag. The last case adds up
  // to 16 + 64 + 32768 = 32848.
  for (const Case& c : cases) {
    Vars.TruePositions = c.truePos;
    Vars.UseNutation = c.nutation;
    Vars.UseTopocentricsPositions = c.topo;
    EXPECT_EQ(SweOptionFlags(), c.flags);
  }
  // AlignInfosRight selects which of two splitter positions is set or read, so storing 200 for one
  // side must leave the 300 of the other.
  Vars.AlignInfosRight = true;
  SetChartSplitterPos(300);
  Vars.AlignInfosRight = false;
  SetChartSplitterPos(200);
  EXPECT_EQ(GetChartSplitterPos(), 200);
  Vars.AlignInfosRight = true;
  EXPECT_EQ(GetChartSplitterPos(), 300);

  Vars.LineCopyright = "Cabinet &bAstro&d";
  // For printing, the codes &b and &d move behind the text, while FooterText keeps them where they
  // were typed.
  EXPECT_EQ(PrintFooterLine(), "Cabinet Astro&b&d");
  EXPECT_EQ(FooterText(), "Cabinet &bAstro&d");
  EXPECT_EQ(GetMyDocumentsFolder(), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
  {
    // A user's file is proposed in the documents folder, at home where it is missing; a
    // path given whole stays.
    const QByteArray home = qgetenv("HOME");
    // HOME belongs to the whole process. The guard puts it back even when a failed ASSERT leaves
    // the function early.
    const auto giveHomeBack = qScopeGuard([home] { qputenv("HOME", home); });
    const QString fakeHome = dir.filePath("maison");
    ASSERT_TRUE(QDir().mkpath(fakeHome));
    qputenv("HOME", fakeHome.toLocal8Bit());
    EXPECT_EQ(InDocumentsFolder(), fakeHome);
    EXPECT_EQ(InDocumentsFolder("Anne.pdf"), fakeHome + "/Anne.pdf");
    // The answer changes as soon as the folder exists, so the result of the earlier calls must not
    // be remembered.
    ASSERT_TRUE(QDir().mkpath(fakeHome + "/Documents"));
    EXPECT_EQ(InDocumentsFolder(), fakeHome + "/Documents");
    EXPECT_EQ(InDocumentsFolder("Anne.pdf"), fakeHome + "/Documents/Anne.pdf");
    EXPECT_EQ(InDocumentsFolder("/tmp/Anne.pdf"), "/tmp/Anne.pdf");
  }

  WriteFileText(dir.filePath("Ressources/FR/partsN.cnf"), "N");
  WriteFileText(dir.filePath("Ressources/FR/partsD.cnf"), "D");
  // Only the base name of the configuration counts: the folder /somewhere plays no part, and the
  // copies Natal_partsN.cnf and Natal_partsD.cnf go into the language folder.
  EnsurePartsConfigFiles("/somewhere/Natal.cfgo2");
  EXPECT_EQ(ReadFileBytes(dir.filePath("Ressources/FR/Natal_partsN.cnf")), "N");
  EXPECT_EQ(ReadFileBytes(dir.filePath("Ressources/FR/Natal_partsD.cnf")), "D");
  WriteFileText(dir.filePath("Ressources/FR/Natal_partsD.cnf"), "mine");
  EnsurePartsConfigFiles("Natal.cfgo2");  // the configuration has its files: they stay
  EXPECT_EQ(ReadFileBytes(dir.filePath("Ressources/FR/Natal_partsD.cnf")), "mine");
  // Without the shipped day file, the user's own one survives the copy of the night file.
  QFile::remove(dir.filePath("Ressources/FR/Natal_partsN.cnf"));
  QFile::remove(dir.filePath("Ressources/FR/partsD.cnf"));
  EnsurePartsConfigFiles("Natal.cfgo2");
  EXPECT_EQ(ReadFileBytes(dir.filePath("Ressources/FR/Natal_partsN.cnf")), "N");
  EXPECT_EQ(ReadFileBytes(dir.filePath("Ressources/FR/Natal_partsD.cnf")), "mine");
}

}  // namespace
