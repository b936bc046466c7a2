// The settings of app.ini (section "ASTRO"), section "VAZ" of transits.ini, the
// database version text and the names of the temporary interpretation page and of
// a chart's picture.
#include "foundation/AppSettings.h"
#include "foundation/ChartRecordsUnit.h"
#include "foundation/ConfigurationFile.h"
#include "foundation/EphemerisAccess.h"
#include "foundation/IniFile.h"
#include "foundation/JulianDate.h"
#include "foundation/Language.h"
#include "options_helpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>

namespace {

class AppSettingsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    savedVars = Vars;
    savedApp = AppSettings();
    savedVaz = VazSettings();
    savedMeeus = UseMeeusDeltaT();
    savedLanguage = Language();
    QDir(dir.path()).mkpath("Ressources/FR");
    ConfigurationEnvironment() = {};
    ConfigurationEnvironment().languageFolder = dir.filePath("Ressources/FR/");
    ConfigurationEnvironment().resourcesFolder = dir.filePath("Ressources/");
    ConfigurationEnvironment().appIniPath = AppIni();
    AppSettings() = TAppSettings();
    SetLanguage(LangFrench);
  }
  void TearDown() override {
    Vars = savedVars;
    AppSettings() = savedApp;
    VazSettings() = savedVaz;
    SetUseMeeusDeltaT(savedMeeus);
    SetLanguage(savedLanguage);
    ConfigurationEnvironment() = {};
  }
  QString AppIni() const { return dir.filePath("Ressources/app.ini"); }
  QString LangFile(const QString& name) const { return dir.filePath("Ressources/FR/" + name); }
  void WriteAppIni(const QString& text) { WriteFileText(AppIni(), text.toUtf8()); }
  // The keys of section ASTRO in the order of the file.
  QStringList AstroKeys() const {
    QStringList keys;
    bool inAstro = false;
    for (const QString& line : QString::fromUtf8(ReadFileBytes(AppIni())).split("\r\n", Qt::SkipEmptyParts)) {
      if (line.startsWith('[')) {
        inAstro = line == "[ASTRO]";
        continue;
      }
      if (inAstro) keys << line.section('=', 0, 0);
    }
    return keys;
  }

  QTemporaryDir dir;
  TVariables savedVars;
  TAppSettings savedApp;
  TVazSettings savedVaz;
  bool savedMeeus = false;
  int savedLanguage = 0;
};

TEST_F(AppSettingsTest, MissingFileGivesEveryDefault) {
  Vars.PasTransits = 0;
  Vars.FontSize = 33;
  Vars.InitIntro = false;
  Vars.BOOLarray[3] = true;  // a return search in progress
  Vars.RecTransChart.active = true;
  SetUseMeeusDeltaT(true);
  AppSettings().SortType = 3;
  ReadAppSettings();
  ReadSortType();
  const TAppSettings& a = AppSettings();
  EXPECT_EQ(a.ConfigFilename, "Defaut.cfgo2");
  EXPECT_EQ(a.FolderTrans, "defaut.ptg");
  EXPECT_TRUE(a.IsUsed);
  EXPECT_TRUE(a.ActiveSound);
  EXPECT_EQ(a.Title, "QVVWebAstro");
  EXPECT_EQ(a.Bkhtml, "#045167");
  EXPECT_EQ(a.FormColor, 6770948u);
  EXPECT_EQ(a.DialogFormColor, 6770948u);
  EXPECT_EQ(a.SelBkColorMenu, 16573883u);
  EXPECT_EQ(a.WidthLineAspect, 1.0);
  EXPECT_EQ(a.SaveAnneeAnlunar, CurrentYear());
  EXPECT_FALSE(a.SymboleNeptune);  // French edition
  EXPECT_TRUE(a.AstroGeoClassical);
  EXPECT_EQ(a.SavedDay, 1);
  EXPECT_EQ(a.SavedMonth, 1);
  EXPECT_EQ(a.SavedYear, 2005);
  EXPECT_EQ(a.HtmlCells, "#9999FF");
  EXPECT_EQ(a.LinkHtmlColor, "#003388");
  EXPECT_TRUE(a.DatabaseVersion.isEmpty());
  EXPECT_TRUE(a.UsedPrinter.isEmpty());
  EXPECT_EQ(a.SortType, 3);  // no app.ini: the sort order is left alone
  EXPECT_EQ(Vars.PasTransits, 2);
  EXPECT_EQ(Vars.FontSize, 10);
  EXPECT_EQ(Vars.CyclesHindousAfficher, 1);
  EXPECT_TRUE(Vars.InitIntro);
  EXPECT_TRUE(Vars.MusicIntro);
  EXPECT_FALSE(Vars.BOOLarray[3]);
  EXPECT_FALSE(Vars.RecTransChart.active);
  EXPECT_FALSE(UseMeeusDeltaT());
  EXPECT_FALSE(QFileInfo::exists(AppIni()));  // reading never creates the file
}

// Every key written comes back as written; the other sections and keys of the file stay,
// and the keys are written in their fixed order.
TEST_F(AppSettingsTest, WrittenSettingsReadBack) {
  WriteAppIni("[paths]\r\nAppName=Mon Cabinet\r\n[ASTRO]\r\nHistoryListCount=25\r\nHtmlCells=#AABBCC\r\n"
              "Lang=1\r\nTitle=Cabinet\r\nBkFormColor=255\r\n");
  TAppSettings& a = AppSettings();
  a.ActiveSound = false;
  a.SoundCard = false;
  a.FolderTrans = "Transits du cabinet.ptg";
  a.ConfigFilename = "Cabinet.cfgo2";
  a.ModifySizeFonts = true;
  a.IsUsed = false;
  a.WidthLineAspect = 2.25;
  a.GenerateEphemKind = 3;
  a.DrawFaster = true;
  a.PathDocuments = "/home/astro/Thèmes";
  a.SaveAnneeAnlunar = 1999;
  a.FilesAreConverted = true;
  a.UseHouseShifted = true;
  a.UsedPrinter = "Imprimante du bureau";
  a.AstroGeoClassical = false;
  a.SymboleNeptune = true;
  a.SymbolePluton = true;
  a.SavedDay = 24;
  a.SavedMonth = 12;
  a.SavedYear = -44;
  a.SortType = 2;
  Vars.nomdufichierthemes = "Jeanne d'Arc.astro";
  Vars.PasTransits = 1;
  Vars.CyclesHindousAfficher = 3;
  Vars.RegletteDeclLatDegUsed = 2;
  Vars.FontSize = 14;
  Vars.TypeBkgChart = 1;
  Vars.TextureChart = "text_0002.jpg";
  Vars.FondImageChart = "/fonds/ciel.jpg";
  Vars.ShowBtnPrecess = true;
  Vars.MusicIntro = false;
  Vars.UseCorrectedBioR = true;
  SetUseMeeusDeltaT(true);
  ASSERT_TRUE(WriteAppSettings());
  ASSERT_TRUE(WriteSortType());

  const QStringList written = {"HistoryListCount", "HtmlCells", "Lang", "Title", "BkFormColor",
      "ActiveSound", "SoundCard", "FolderTrans", "ConfigFilename", "SFontsM", "IsUsed", "ModifySizeFonts",
      "ChartFilename", "StepTransit", "PeriodeShowType", "Reglette", "FontSize", "TypeChart", "TextureChart",
      "FondImageChart", "WidthLineAspect", "generateEphemKind", "DrawFaster", "PathDocuments",
      "Save_Annee_Anlunar", "ShowBtnPrecess", "FilesAreConverted", "MusicIntro", "UseCorrectedBioR",
      "UseHouseShifted", "Meeus", "usedPrinter", "AstroGeoClassical", "SymboleNeptune", "SymbolePluton", "Jl",
      "Ml", "Al", "SortType"};
  EXPECT_EQ(AstroKeys(), written);
  EXPECT_EQ(ReadIniValue(AppIni(), "paths", "AppName"), QString("Mon Cabinet"));
  EXPECT_EQ(ReadIniValue(AppIni(), "ASTRO", "StepTransit"), QString("1"));
  EXPECT_EQ(ReadIniValue(AppIni(), "ASTRO", "TypeChart"), QString("1"));

  const TAppSettings before = a;
  const TVariables varsBefore = Vars;
  AppSettings() = TAppSettings();
  Vars = TVariables();
  SetUseMeeusDeltaT(false);
  ReadAppSettings();
  ReadSortType();
  EXPECT_EQ(a.ActiveSound, before.ActiveSound);
  EXPECT_EQ(a.SoundCard, before.SoundCard);
  EXPECT_EQ(a.FolderTrans, before.FolderTrans);
  EXPECT_EQ(a.ConfigFilename, before.ConfigFilename);
  EXPECT_EQ(a.ModifySizeFonts, before.ModifySizeFonts);
  EXPECT_EQ(a.IsUsed, before.IsUsed);
  EXPECT_EQ(a.WidthLineAspect, before.WidthLineAspect);
  EXPECT_EQ(a.GenerateEphemKind, before.GenerateEphemKind);
  EXPECT_EQ(a.DrawFaster, before.DrawFaster);
  EXPECT_EQ(a.PathDocuments, before.PathDocuments);
  EXPECT_EQ(a.SaveAnneeAnlunar, before.SaveAnneeAnlunar);
  EXPECT_EQ(a.FilesAreConverted, before.FilesAreConverted);
  EXPECT_EQ(a.UseHouseShifted, before.UseHouseShifted);
  EXPECT_EQ(a.UsedPrinter, before.UsedPrinter);
  EXPECT_EQ(a.AstroGeoClassical, before.AstroGeoClassical);
  EXPECT_EQ(a.SymboleNeptune, before.SymboleNeptune);
  EXPECT_EQ(a.SymbolePluton, before.SymbolePluton);
  EXPECT_EQ(a.SavedDay, before.SavedDay);
  EXPECT_EQ(a.SavedMonth, before.SavedMonth);
  EXPECT_EQ(a.SavedYear, before.SavedYear);
  EXPECT_EQ(a.SortType, before.SortType);
  EXPECT_EQ(Vars.nomdufichierthemes, varsBefore.nomdufichierthemes);
  EXPECT_EQ(Vars.CyclesHindousAfficher, varsBefore.CyclesHindousAfficher);
  EXPECT_EQ(Vars.RegletteDeclLatDegUsed, varsBefore.RegletteDeclLatDegUsed);
  EXPECT_EQ(Vars.FontSize, varsBefore.FontSize);
  EXPECT_EQ(Vars.ShowBtnPrecess, varsBefore.ShowBtnPrecess);
  EXPECT_EQ(Vars.MusicIntro, varsBefore.MusicIntro);
  EXPECT_EQ(Vars.UseCorrectedBioR, varsBefore.UseCorrectedBioR);
  EXPECT_TRUE(UseMeeusDeltaT());
  // Read from the keys the program never writes.
  EXPECT_EQ(a.HtmlCells, "#AABBCC");
  EXPECT_EQ(a.Lang, 1);
  EXPECT_EQ(a.Title, "Cabinet");
  EXPECT_EQ(a.DialogFormColor, 255u);
  // The step comes back from the key it is saved under.
  EXPECT_EQ(Vars.PasTransits, 1);
}

// A file that holds the step only under "PasTransit" (as installations shipped it)
// still gives it; "StepTransit", once saved, wins.
TEST_F(AppSettingsTest, TransitStepFromEitherKey) {
  struct Case {
    const char* lines;
    int step;
  };
  const Case cases[] = {{"PasTransit=0\n", 0}, {"StepTransit=1\n", 1}, {"PasTransit=0\nStepTransit=1\n", 1},
                        {"", 2}};
  for (const Case& c : cases) {
    WriteAppIni(QStringLiteral("[ASTRO]\n") + QString::fromLatin1(c.lines));
    Vars.PasTransits = 7;
    ReadAppSettings();
    EXPECT_EQ(Vars.PasTransits, c.step) << c.lines;
  }
}

TEST_F(AppSettingsTest, EditionDefaultsAndFixedValues) {
  struct Case {
    const char* stored;
    double read;
  };
  // Older pen widths read as the nearest width that draws well; others as stored.
  const Case widths[] = {{"0.5", 1.0}, {"0.4", 0.6}, {"0,4", 0.6}, {"0.45", 0.45}, {"2", 2.0}, {"large", 1.0}};
  for (const Case& c : widths) {
    WriteAppIni(QString("[ASTRO]\r\nWidthLineAspect=%1\r\n").arg(c.stored));
    ReadAppSettings();
    EXPECT_DOUBLE_EQ(AppSettings().WidthLineAspect, c.read) << c.stored;
  }

  // The English edition never runs on the French default files; its glyph variants
  // default to the English ones.
  WriteAppIni("[ASTRO]\r\nConfigFilename=Defaut.cfgo2\r\nFolderTrans=Defaut.ptg\r\n");
  SetLanguage(LangEnglish);
  ReadAppSettings();
  EXPECT_EQ(AppSettings().ConfigFilename, "default.cfgo2");
  EXPECT_EQ(AppSettings().FolderTrans, "default.ptg");
  EXPECT_TRUE(AppSettings().SymboleNeptune);
  EXPECT_TRUE(AppSettings().SymbolePluton);
  SetLanguage(LangFrench);
  ReadAppSettings();
  EXPECT_EQ(AppSettings().ConfigFilename, "Defaut.cfgo2");
  EXPECT_FALSE(AppSettings().SymboleNeptune);

  // No printer chosen: the key is not written.
  AppSettings().UsedPrinter.clear();
  ASSERT_TRUE(WriteAppSettings());
  EXPECT_FALSE(ReadIniValue(AppIni(), "ASTRO", "usedPrinter").has_value());
}

TEST_F(AppSettingsTest, VersionAndVazSettings) {
  ReadAppSettings();
  const TVazSettings& v = VazSettings();
  EXPECT_DOUBLE_EQ(ValueTSV, 24.0);
  EXPECT_DOUBLE_EQ(v.ValueTSCVrai, 0.000178876738047);
  EXPECT_DOUBLE_EQ(ValueTSU, 0.0044444444444444);
  EXPECT_DOUBLE_EQ(ValueTSG, 584.25);
  EXPECT_EQ(v.VazStart, 0);
  EXPECT_EQ(v.VazEnd, 120);
  EXPECT_EQ(v.DaysByYear, 1);
  // 1 January 2009 at 0h: JD 2454832.5 (Meeus, Astronomical Algorithms, ch. 7).
  EXPECT_DOUBLE_EQ(v.JdStart, 2454832.5);
  EXPECT_DOUBLE_EQ(v.JdEnd, 2454832.5);

  WriteFileText(LangFile("transits.ini"),
                "[VAZ]\r\nValueTSV=23.9344696\r\nValueTSCVrai=0.0002\r\nValueTSU=0.005\r\nValueTSG=583.9\r\n"
                "VAZ_Start=10\r\nVAZ_End=90\r\nvaz_DaysByYear=2\r\nvaz_jdstart=2451545\r\nvaz_jdend=2460000.5\r\n");
  WriteFileText(LangFile("VersionDb.txt"), "2026.3");
  ReadAppSettings();
  EXPECT_DOUBLE_EQ(ValueTSV, 23.9344696);
  EXPECT_DOUBLE_EQ(v.ValueTSCVrai, 0.0002);
  EXPECT_DOUBLE_EQ(ValueTSU, 0.005);
  EXPECT_DOUBLE_EQ(ValueTSG, 583.9);
  EXPECT_EQ(v.VazStart, 10);
  EXPECT_EQ(v.VazEnd, 90);
  EXPECT_EQ(v.DaysByYear, 2);
  EXPECT_EQ(VazDaysByYear, 2);
  EXPECT_DOUBLE_EQ(v.JdStart, 2451545.0);
  EXPECT_DOUBLE_EQ(v.JdEnd, 2460000.5);
  EXPECT_EQ(AppSettings().DatabaseVersion, "2026.3");
  ValueTSV = 24.0;
  ValueTSU = 4.0 / 900.0;
  ValueTSG = 584.25;
  VazDaysByYear = 1;
}

// One page name per slice of 72 seconds of the day, numbered 0 to 9999.
TEST_F(AppSettingsTest, FileToSendNameBySliceOfTheDay) {
  std::set<int> numbers;
  for (int slice = 0; slice <= 1200; ++slice) {
    const double start = (slice - 0.49) / 1200.0;
    const double end = (slice + 0.49) / 1200.0;
    const int n = FileToSendNumber(start);
    EXPECT_EQ(FileToSendNumber(end), n) << slice;
    EXPECT_GE(n, 0);
    EXPECT_LE(n, 9999);
    numbers.insert(n);
  }
  EXPECT_GT(numbers.size(), 1000u);
  NewFileToSendName();
  const QString name = QFileInfo(FileToSendName()).fileName();
  EXPECT_TRUE(QRegularExpression("^\\d{5}filetosend\\.htm$").match(name).hasMatch()) << name.toStdString();
  EXPECT_EQ(QFileInfo(FileToSendName()).absolutePath(), QFileInfo(LangFile("x")).absolutePath());
  // Pages built one after the other, within the same slice, never share a name.
  std::set<QString> pages;
  for (int i = 0; i < 3; ++i) {
    NewFileToSendName();
    const QString page = FileToSendName();
    EXPECT_TRUE(pages.insert(page).second) << page.toStdString();
    WriteFileText(page, "<html></html>");
  }
}

TEST_F(AppSettingsTest, ChartPictureNameTakesTheSubjectsLettersAndASafePlace) {
  TEphem chart;
  chart.Names[D_nom] = QStringLiteral("Émile Zola-Dupré (2)");
  chart.Date.SetJjulien(JulDayOfDateTime(2, 4, 1840, 7, 5, 0));
  chart.Date.Place.CityName = QStringLiteral("Paris/../Tours");
  chart.Date.Place.CountryNumber = 33;
  EXPECT_EQ(QFileInfo(ChartPictureFileName(chart)).fileName(),
            QStringLiteral("__tempfile__EMILEZOLADUPRE_02-04-1840_07-05_Paris_.._Tours_33.png"));
  EXPECT_EQ(QFileInfo(ChartPictureFileName(chart)).absolutePath(), QFileInfo(LangFile("x")).absolutePath());
}

TEST_F(AppSettingsTest, ExistingPathAnyCaseFindsTheFileAsSpelt) {
  WriteFileText(LangFile("Vaskor.ocnf"), "x");
  EXPECT_EQ(ExistingPathAnyCase(LangFile("vaskor.OCNF")), LangFile("Vaskor.ocnf"));
  EXPECT_EQ(ExistingPathAnyCase(LangFile("Vaskor.ocnf")), LangFile("Vaskor.ocnf"));
  EXPECT_EQ(ExistingPathAnyCase(LangFile("absent.ocnf")), LangFile("absent.ocnf"));
}

}  // namespace
