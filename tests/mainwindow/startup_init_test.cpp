// The start-up initialisation on a base folder of its own: app.ini, then the
// configuration it names, then the global settings (the last file read wins), the
// chart designs, the ephemeris files, the star catalogue, the orb configuration and
// the first-use defaults; and the files written back at exit.
#include "chart/AstroEvent.h"
#include "chart/FixedStars.h"
#include "chart/OrbSets.h"
#include "drawing/ChartDesigns.h"
#include "foundation/AppSettings.h"
#include "foundation/ConfigurationFile.h"
#include "foundation/DataModule.h"
#include "foundation/EphemerisAccess.h"
#include "foundation/Folders.h"
#include "foundation/GlobalSettings.h"
#include "foundation/IniFile.h"
#include "foundation/InterpretationFont.h"
#include "foundation/JulianDate.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Names.h"
#include "foundation/Variables.h"
#include "foundation/gui/FormTranslation.h"
#include "mainwindow/StartupInit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The base folder of the build tree, which the copies are made from.
QString BuildBase() { return qEnvironmentVariable("MYREL_BASE_DIR"); }

bool CopyFile(const QString& from, const QString& to) {
  QFile::remove(to);
  return QFile::copy(from, to);
}

class StartupInitTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    SetLanguage(LangFrench);
    base = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(base->isValid());
    const QString source = BuildBase();
    QDir(base->path()).mkpath("astro_datas");
    QDir(base->path()).mkpath("Ressources/FR");
    for (const char* f : {"myrel.db", "fixstars.cat"})
      ASSERT_TRUE(CopyFile(source + "/astro_datas/" + f, base->filePath(QString("astro_datas/") + f))) << f;
    const QDir fr(source + "/Ressources/FR");
    for (const QString& f : fr.entryList(QDir::Files)) {
      if (f.startsWith("__tempfile__")) continue;
      // Window tests running beside this one write and sweep their temporary pages in the
      // same folder: a page gone between the listing and the copy was never the program's.
      if (!CopyFile(fr.filePath(f), base->filePath("Ressources/FR/" + f)))
        { ASSERT_FALSE(QFile::exists(fr.filePath(f))) << f.toStdString(); }
    }
    qputenv("MYREL_BASE_DIR", base->path().toUtf8());
    ResetDataPaths();
    ASSERT_TRUE(InitDataPaths());
    auto module = std::make_unique<TDataModuleBase>();
    ASSERT_TRUE(module->OpenDatabase());
    InstallDataModule(std::move(module));
  }
  static void TearDownTestSuite() {
    qputenv("MYREL_BASE_DIR", BuildBase().toUtf8());
    base.reset();
  }
  void SetUp() override {
    saved = std::make_unique<TVariables>(Vars);
    ConfigurationEnvironment() = {};
    AppSettings() = TAppSettings();
    for (const char* f : {"Ressources/app.ini", "Ressources/optionsdlg.cfg", "Ressources/FR/global.GConf",
                          "Ressources/FR/Mine.cfgo2"})
      QFile::remove(base->filePath(f));
    InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
  }
  void TearDown() override {
    Vars = *saved;
    SetUseMeeusDeltaT(false);
  }
  static QString Path(const QString& relative) { return base->filePath(relative); }
  static void WriteText(const QString& relative, const QString& text) {
    QFile f(Path(relative));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
  }
  // The default configuration with some keys changed, as "Mine.cfgo2".
  static void WriteConfiguration(const QMap<QString, QString>& values) {
    QStringList lines = LoadTextFile(Path("Ressources/FR/Defaut.cfgo2")).split("\r\n", Qt::SkipEmptyParts);
    for (QString& line : lines) {
      const QString key = line.section('=', 0, 0);
      if (values.contains(key)) line = key + '=' + values[key];
    }
    WriteText("Ressources/FR/Mine.cfgo2", lines.join("\r\n") + "\r\n");
  }
  // The name in the first slot of an orb configuration file.
  static QString FirstSlotName(const QString& file) {
    QFile f(Path("Ressources/FR/" + file));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QString::fromLatin1(f.read(TOrbes::kSlotNameSize).constData());
  }
  static int BoxCount() {
    const TRecordingMessageBoxService* boxes = RecordingMessageBoxService();
    return boxes ? int(boxes->requests.size()) : -1;
  }

  static inline std::unique_ptr<QTemporaryDir> base;
  std::unique_ptr<TVariables> saved;
};

TEST_F(StartupInitTest, FirstStartLoadsEverythingInOrderThenKeepsItsSettings) {
  WriteText("Ressources/app.ini",
            "[paths]\r\nAppName=Cabinet d'essai\r\n"
            "[ASTRO]\r\nConfigFilename=mine.cfgo2\r\nMeeus=1\r\nBkFormColor=255\r\nFontSize=14\r\n");
  // The configuration is spelt "Mine.cfgo2": the name in app.ini differs in case only.
  WriteConfiguration({{"FontSize", "11"}, {"UsedDomification", "8"}, {"EventsYear", "0"},
                      {"fontchart", "DejaVu Serif"}, {"LilithAnalysed", "14"}, {"ChartType", "4"}});
  // The orb configuration in use is one of the global settings (read after the configuration).
  WriteText("Ressources/FR/global.GConf", "[Global]\r\nFilenameConfigOrbes=traditionnelle.ocnf\r\n");
  StartupInit();

  const TAppSettings& a = AppSettings();
  EXPECT_EQ(a.ConfigFilename, "Mine.cfgo2");
  // app.ini is read first, the configuration after it: the configuration's font size wins.
  EXPECT_EQ(Vars.FontSize, 11);
  EXPECT_EQ(Vars.EventsYear, CurrentYear());
  EXPECT_TRUE(UseMeeusDeltaT());
  EXPECT_EQ(DialogColor(), QColor(255, 0, 0));
  // First use: the default house system, step, chart layout; the flag is cleared.
  EXPECT_FALSE(a.IsUsed);
  EXPECT_EQ(Vars.UsedDomification, 6);
  EXPECT_EQ(ResolvedHouseSystem(), 6);
  EXPECT_EQ(Vars.PasTransits, 0);
  EXPECT_EQ(Vars.Charts_kind, 2);

  // The ephemeris files of the library are still found after the data folder: Chiron
  // needs its own file. swetest 2.10.03: swetest -b1.1.2000 -ut12 -pD0 -fPl -head; 1e-7 deg.
  EXPECT_EQ(EphemerisPath(), StartupEphemerisPath());
  EXPECT_TRUE(EphemerisPath().startsWith(QDir(DataFolder()).absolutePath() + ':'));
  const double jd = JulDayOfDateTime(1, 1, 2000, 12, 0, 0);
  TPointEntry chiron, sun;
  ASSERT_TRUE(CalcBody(15, jd + GetDeltaT(jd), chiron));
  ASSERT_TRUE(CalcBody(0, jd + GetDeltaT(jd), sun));
  EXPECT_NEAR(chiron.RawLongitude, 251.6176213, 1e-7);
  EXPECT_NEAR(sun.RawLongitude, 280.3689187, 1e-7);

  ASSERT_NE(LoadedStars(), nullptr);
  EXPECT_EQ(LoadedStars()->Count(), TLoadStars::MaxStars);
  EXPECT_EQ(Orbes().SlotName(0), FirstSlotName("Traditionnelle.ocnf"));
  EXPECT_EQ(Orbes().CurrentSlot, 0);
  ASSERT_EQ(Chartsdatas().Names.size(), 15);
  EXPECT_EQ(Chartsdatas().Names.first(), QStringLiteral("Carte Traditionnelle"));
  EXPECT_EQ(Chartsdatas().Names.at(4), QStringLiteral("Roue de 90"));

  EXPECT_EQ(InterpretationFontFamily(), "DejaVu Serif");
  EXPECT_EQ(InterpretationFontSizeMode(), 2);
  EXPECT_TRUE(Vars.UseCelestialLatitudes);
  EXPECT_EQ(Vars.PrimaryDirectionMethod, 0);
  EXPECT_EQ(Vars.TypeEcran, 1);
  EXPECT_FALSE(Vars.ChoudhryMode);
  // Design 4 (the 90° dial) is not the main page's design.
  EXPECT_EQ(StartupValues().ChartTypeInUse, 4);
  EXPECT_EQ(StartupValues().MainPageChartType, 0);
  EXPECT_EQ(Vars.UsedChart, 4);
  EXPECT_EQ(StartupValues().ChartFileExtension, ".astro");
  EXPECT_EQ(StartupValues().RedrawAspectsCaption, QStringLiteral("Redessiner tous les aspects"));
  EXPECT_TRUE(StartupValues().ChangeChartLinkHtml.contains("href=\"MSG CHANGEDC 0\""));
  EXPECT_TRUE(StartupValues().ChangeChartLinkHtml.contains(QStringLiteral("Retour au thème natal (D1)")));
  TPointSet analysed = PointBit(14);
  for (int n = 0; n <= 11; ++n) analysed |= PointBit(n);
  EXPECT_EQ(AnalysisPointSet(), analysed);
  EXPECT_EQ(BoxCount(), 0);

  // At exit: app.ini keeps its other section and says the installation was used.
  ASSERT_TRUE(WriteSettingsAtExit());
  EXPECT_EQ(ReadIniValue(Path("Ressources/app.ini"), "paths", "AppName"), QString("Cabinet d'essai"));
  EXPECT_EQ(ReadIniValue(Path("Ressources/app.ini"), "ASTRO", "IsUsed"), QString("0"));
  EXPECT_EQ(ReadIniValue(Path("Ressources/app.ini"), "ASTRO", "ConfigFilename"), QString("Mine.cfgo2"));
  EXPECT_TRUE(QFileInfo::exists(Path("Ressources/FR/global.GConf")));
  EXPECT_TRUE(QFileInfo::exists(Path("Ressources/optionsdlg.cfg")));

  // The next start: no first-use defaults; the global settings, read after the
  // configuration, keep the house system the user chose.
  ASSERT_TRUE(WriteIniValue(Path("Ressources/FR/global.GConf"), "Global", "UsedDomification", "3"));
  Vars = TVariables();
  StartupInit();
  EXPECT_FALSE(AppSettings().IsUsed);
  EXPECT_EQ(Vars.UsedDomification, 3);
  EXPECT_EQ(ResolvedHouseSystem(), 3);
  EXPECT_EQ(Vars.FontSize, 11);
  EXPECT_EQ(BoxCount(), 0);
}

// A configuration or an orb configuration that is gone: the edition's default
// configuration and "Vaskor.ocnf" are used, without a word to the user, and the setting
// names the orb configuration in use.
TEST_F(StartupInitTest, MissingFilesFallBackToTheDefaults) {
  WriteText("Ressources/app.ini", "[ASTRO]\r\nConfigFilename=Disparue.cfgo2\r\nIsUsed=0\r\n");
  WriteText("Ressources/FR/global.GConf", "[Global]\r\nFilenameConfigOrbes=/ailleurs/Absente.ocnf\r\nEventsYear=1987\r\n"
                                          "UsedDomification=14\r\nDefaultDomif=8\r\n");
  StartupInit();
  EXPECT_EQ(AppSettings().ConfigFilename, "Defaut.cfgo2");
  EXPECT_EQ(Vars.FilenameConfigOrbes, "Vaskor.ocnf");
  EXPECT_EQ(Orbes().SlotName(0), FirstSlotName("Vaskor.ocnf"));
  EXPECT_EQ(Vars.EventsYear, 1987);
  // Not a first use: the lunar houses chosen stay, computed with the default system.
  EXPECT_EQ(Vars.UsedDomification, 14);
  EXPECT_EQ(ResolvedHouseSystem(), 8);
  EXPECT_EQ(BoxCount(), 0);
}

}  // namespace
