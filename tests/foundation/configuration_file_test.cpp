// Configuration files: every key read back as written, absent keys at their
// starting values, bad values refused whole, and the value forms of the file.
#include "foundation/ConfigurationFile.h"
#include "foundation/ConfigurationKeys.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "options_helpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <set>

namespace {

class ConfigurationFileTestBase : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    saved = Vars;
    savedKind = ChartsLayoutKind;
    ConfigurationEnvironment() = {};
    ConfigurationEnvironment().languageFolder = dir.path() + "/";
    // A fixed day makes the planetary-period window predictable.
    ConfigurationEnvironment().currentJulDay = [] { return 2461000.5; };
    WriteFileText(dir.filePath("AdjPlanes.txt"), "calme\r\ndur\r\ndoux\r\nmaraka\r\ngrand maraka\r\n");
  }
  void TearDown() override {
    Vars = saved;
    ChartsLayoutKind = savedKind;
    ConfigurationEnvironment() = {};
  }
  QString Write(const QString& name, const QStringList& lines) {
    const QString path = dir.filePath(name);
    QByteArray bytes;
    for (const QString& l : lines) bytes += l.toUtf8() + "\r\n";
    WriteFileText(path, bytes);
    return path;
  }
  QTemporaryDir dir;
  TVariables saved;
  int32_t savedKind = 0;
};
class ConfigurationFileTest : public ConfigurationFileTestBase {};

QStringList WithoutKeys(QStringList lines, const std::set<QString>& names) {
  lines.erase(std::remove_if(lines.begin(), lines.end(),
                             [&](const QString& l) { return names.count(l.section('=', 0, 0)) > 0; }),
              lines.end());
  return lines;
}

QStringList Replaced(QStringList lines, const QString& key, const QString& value) {
  for (QString& l : lines)
    if (l.section('=', 0, 0).compare(key, Qt::CaseInsensitive) == 0) l = key + "=" + value;
  return lines;
}

TEST_F(ConfigurationFileTest, EveryKeyAwayFromItsStartingValueReadsBackAsWritten) {
  TVariables v = DefaultVariables(Language());
  for (const TConfigKey& key : ConfigurationKeys()) SetAwayFromDefault(key, v);
  v.FondImageChart = "fond_6b.jpg";

  const QStringList lines = BuildConfigurationLines(v, v.Charts_kind);
  const QStringList defaults = DefaultConfigurationLines(Language());
  ASSERT_EQ(lines.size(), qsizetype(ConfigurationKeys().size()));
  // The catalogue's order, and every line moved away from the default file's.
  for (size_t i = 0; i < ConfigurationKeys().size(); ++i) {
    const TConfigKey& key = ConfigurationKeys()[i];
    EXPECT_EQ(lines[qsizetype(i)].section('=', 0, 0), QLatin1String(key.key));
    if (QLatin1String(key.key) != QLatin1String("UseParallaxInRL"))
      { EXPECT_NE(lines[qsizetype(i)], defaults[qsizetype(i)]) << key.key; }
  }

  const QString path = Write("Away.cfgo2", lines);
  Vars = DefaultVariables(Language());
  const TConfigReadResult r = ReadConfigurationText(path);
  ASSERT_TRUE(r.ok) << r.key.toStdString() << " " << r.reason.toStdString();

  const std::set<QString> derived = {"UseParallaxInRL", "FondImageChart", "Maitrises"};
  for (const TConfigKey& key : ConfigurationKeys()) {
    if (derived.count(QLatin1String(key.key))) continue;
    EXPECT_TRUE(FieldsEqual(key, v, Vars))
        << key.key << ": wrote " << FieldText(key, v).toStdString() << ", read "
        << FieldText(key, Vars).toStdString();
  }
  EXPECT_EQ(Vars.UseParallaxInRL, v.UseTopocentricsPositions);
  EXPECT_EQ(Vars.FondImageChart, dir.filePath("fond_6b.jpg"));
  // Rulers are written for points 0 to 31; point 32 keeps its starting value.
  for (size_t p = 0; p < 32; ++p) EXPECT_EQ(Vars.Maitrises[p], v.Maitrises[p]) << p;
  EXPECT_EQ(Vars.Maitrises[32], DefaultVariables(Language()).Maitrises[32]);
  EXPECT_EQ(Vars.PlanesOnAscWork, v.PlanesOnAsc);
  EXPECT_EQ(ChartsLayoutKind, v.Charts_kind);
}

TEST_F(ConfigurationFileTest, DefaultConfigurationHoldsEveryKeyAndReadsAsTheStartingRecord) {
  for (int language : {LangFrench, LangEnglish}) {
    SetLanguage(language);
    const QStringList lines = DefaultConfigurationLines(language);
    ASSERT_EQ(lines.size(), qsizetype(ConfigurationKeys().size()));
    for (size_t i = 0; i < ConfigurationKeys().size(); ++i)
      EXPECT_EQ(lines[qsizetype(i)].section('=', 0, 0), QLatin1String(ConfigurationKeys()[i].key));
    Vars = {};
    ASSERT_TRUE(ReadConfigurationText(Write("Defaults.cfgo2", lines)).ok);
    TVariables expected = DefaultVariables(language);
    // Empty adjective lists come from "AdjPlanes.txt" of the language folder.
    expected.AdjectifsPlanetes = {"calme", "dur", "doux", "maraka", "grand maraka"};
    for (const TConfigKey& key : ConfigurationKeys())
      EXPECT_TRUE(FieldsEqual(key, expected, Vars)) << language << " " << key.key;
  }
  SetLanguage(LangFrench);
}

TEST_F(ConfigurationFileTest, AbsentKeysTakeTheirStartingValuesAndTheRestIsRead) {
  TVariables v = DefaultVariables(Language());
  for (const TConfigKey& key : ConfigurationKeys()) SetAwayFromDefault(key, v);
  const std::set<QString> removed = {"UranusStyle", "AspectsUsed", "horaryDomification", "showDlgOptionsTransits",
                                     "RadixWithNavamsa", "DontUseDeclHorary", "LectureD11", "villePredefine.index",
                                     "OrbeCombustion", "Starsbkg", "UseFixedStars", "CabinetAstro"};
  const QString path = Write("Missing.cfgo2", WithoutKeys(BuildConfigurationLines(v, v.Charts_kind), removed));
  Vars = v;  // whatever was loaded before must not survive in the absent keys
  ASSERT_TRUE(ReadConfigurationText(path).ok);

  TVariables defaults = DefaultVariables(Language());
  for (const TConfigKey& key : ConfigurationKeys()) {
    const QString name = QLatin1String(key.key);
    if (removed.count(name))
      EXPECT_TRUE(FieldsEqual(key, defaults, Vars)) << key.key;
    else if (name != "Maitrises" && name != "UseParallaxInRL" && name != "FondImageChart" && name != "LectureHoras" && name != "LectureD3")
      { EXPECT_TRUE(FieldsEqual(key, v, Vars)) << key.key; }
  }
  EXPECT_EQ(Vars.horaryDomification, 6);
  EXPECT_TRUE(Vars.showDlgOptionsTransits);
  EXPECT_TRUE(Vars.RadixWithNavamsa);
  EXPECT_TRUE(Vars.DontUseDeclHorary);
  EXPECT_EQ(Vars.LectureD11, 0);
  EXPECT_EQ(Vars.VillePredefine.index, -1);
  EXPECT_TRUE(Vars.CabinetAstro.isEmpty());
}

TEST_F(ConfigurationFileTest, ABadOrCutFileChangesNothing) {
  const QStringList good = DefaultConfigurationLines(Language());
  QByteArray goodBytes;
  for (const QString& l : good) goodBytes += l.toUtf8() + "\r\n";
  struct Case {
    const char* what;
    QByteArray bytes;
    const char* key;  // the key named in the result, when the fault is in one value
  };
  const auto text = [](const QStringList& lines) {
    QByteArray b;
    for (const QString& l : lines) b += l.toUtf8() + "\r\n";
    return b;
  };
  const Case cases[] = {
      {"integer not a number", text(Replaced(good, "UranusStyle", "abc")), "UranusStyle"},
      {"integer empty", text(Replaced(good, "PlutonStyle", "")), "PlutonStyle"},
      {"byte out of range", text(Replaced(good, "originecarte", "300")), "originecarte"},
      {"short out of range", text(Replaced(good, "VertexStyle", "40000")), "VertexStyle"},
      {"word negative", text(Replaced(good, "indexdutheme", "-1")), "indexdutheme"},
      {"colour not hexadecimal", text(Replaced(good, "StarsFrg", "00GG0000")), "StarsFrg"},
      {"colour too long", text(Replaced(good, "PerigeeColor", "1FFFFFFFF")), "PerigeeColor"},
      {"cut in the middle of a line", goodBytes.left(goodBytes.size() / 2), ""},
      {"last line without its end", goodBytes.left(goodBytes.size() - 2), ""},
      {"no configuration key", QByteArray("hello\r\nworld=1\r\n"), ""},
      {"empty file", QByteArray(), ""},
  };
  for (const Case& c : cases) {
    TVariables before = DefaultVariables(Language());
    for (const TConfigKey& key : ConfigurationKeys()) SetAwayFromDefault(key, before);
    Vars = before;
    ChartsLayoutKind = 77;
    const QString path = dir.filePath("Bad.cfgo2");
    WriteFileText(path, c.bytes);
    const TConfigReadResult r = ReadConfigurationText(path);
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_EQ(r.key, QLatin1String(c.key)) << c.what;
    // Said in each edition's own words.
    const QString french = ConfigReadFailureText(r);
    SetLanguage(LangEnglish);
    const QString english = ConfigReadFailureText(r);
    SetLanguage(LangFrench);
    EXPECT_FALSE(french.isEmpty() || english.isEmpty() || french == english) << c.what;
    EXPECT_TRUE(Vars == before) << c.what;
    EXPECT_EQ(ChartsLayoutKind, 77) << c.what;
  }
  EXPECT_FALSE(ReadConfigurationText(dir.filePath("None.cfgo2")).ok);
}

TEST_F(ConfigurationFileTest, ListsSkipTheirBadItemsAndKeepTheRest) {
  const QStringList good = DefaultConfigurationLines(Language());
  QStringList lines = Replaced(good, "OrbeCombustion", "1, x ,3,,5,6,7,8,9,10");
  lines = Replaced(lines, "signeColor", "000000FF,ZZ,0000FF00");
  lines = Replaced(lines, "Array_DC_Gochar", "2,999,6");
  lines = Replaced(lines, "PlanesOnAsc", "1,2,oops,4");
  ASSERT_TRUE(ReadConfigurationText(Write("Lists.cfgo2", lines)).ok);
  const TVariables d = DefaultVariables(Language());
  const std::array<int32_t, 9> combustion = {1, d.OrbeCombustion[1], 3, d.OrbeCombustion[3], 5, 6, 7, 8, 9};
  EXPECT_EQ(Vars.OrbeCombustion, combustion);
  EXPECT_EQ(Vars.signeColor[0], 0x000000FFu);
  EXPECT_EQ(Vars.signeColor[1], d.signeColor[1]);
  EXPECT_EQ(Vars.signeColor[2], 0x0000FF00u);
  EXPECT_EQ(Vars.signeColor[3], d.signeColor[3]);
  EXPECT_EQ(Vars.Array_DC_Gochar[0], 2);
  EXPECT_EQ(Vars.Array_DC_Gochar[1], d.Array_DC_Gochar[1]);
  EXPECT_EQ(Vars.Array_DC_Gochar[2], 6);
  EXPECT_EQ(Vars.PlanesOnAsc[0][0], 1);
  EXPECT_EQ(Vars.PlanesOnAsc[0][2], 0);
  EXPECT_EQ(Vars.PlanesOnAsc[0][3], 4);
}

TEST_F(ConfigurationFileTest, ValueRulesOfSingleKeys) {
  const QStringList good = DefaultConfigurationLines(Language());
  struct Case {
    const char* key;
    const char* value;
    std::function<bool(const TVariables&)> check;
  };
  const double jan2011 = 2455562.5;  // 1 January 2011 0h UT
  static const QByteArray longFace(90, 'a');
  static const QByteArray planes40(40, '0');
  const Case cases[] = {
      {"aspectsused", "101", [](const TVariables& v) { return v.AspectsUsed[0] && !v.AspectsUsed[1] && v.AspectsUsed[2]; }},
      {"StarsOrbInMn", "75", [](const TVariables& v) { return v.StarsOrbInMn == 5; }},
      {"FormatCalendar", "2", [](const TVariables& v) { return v.FormatCalendar == 0; }},
      {"FormatHour", "7", [](const TVariables& v) { return v.FormatHour == 0; }},
      {"LectureHoras", "123", [](const TVariables& v) { return v.LectureHoras == 2; }},
      {"LectureD3", "x", [](const TVariables& v) { return v.LectureHoras == 2 && v.LectureD3 == 1 && v.LectureD11 == 1; }},
      {"StartPeriodesDate", "2433282.5",  // 1 January 1950
       [=](const TVariables& v) { return v.StartPeriodesDate == jan2011 && v.EndPeriodesDate == jan2011 + 365.25; }},
      {"EndPeriodesDate", "", [](const TVariables& v) { return v.EndPeriodesDate == 2461000.5 + 300; }},
      {"TextInterpOptions_fs", "0", [](const TVariables& v) { return v.TextInterpOptions_fs == 0; }},
      {"TextInterpOptions_tf", longFace.constData(),
       [](const TVariables& v) { return FaceNameText(v.TextInterpOptions_tf) == QString(75, 'a'); }},
      {"Print_Options", "Prt_Harmo,Prt_Chart",
       [](const TVariables& v) { return v.Print_Options.bits == ((1 << Prt_Chart) | (1 << Prt_Harmo)); }},
      {"arrayResizeCharts", "1,2,3,4,5,6,7,8,9,10,11,12", [](const TVariables& v) { return v.arrayResizeCharts[10] == 11; }},
      {"OptionsExport.Planes", planes40.constData(),
       [](const TVariables& v) { return !v.OptionsExport.Planes[0] && !v.OptionsExport.Planes[39]; }},
      {"VillePredefine.elev", "35.6", [](const TVariables& v) { return v.VillePredefine.elev == 36; }},
      {"valeursideral", "12,5", [](const TVariables& v) { return v.valeursideral == 0; }},
      {"UseTopocentricsPositions", "1", [](const TVariables& v) { return v.UseParallaxInRL; }},
      {"DrawAscOnChart", "true", [](const TVariables& v) { return !v.DrawAscOnChart; }},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(ReadConfigurationText(Write("One.cfgo2", Replaced(good, c.key, c.value))).ok) << c.key;
    EXPECT_TRUE(c.check(Vars)) << c.key << "=" << c.value;
  }
}

TEST_F(ConfigurationFileTest, SavingCorrectsTheRecordAndLeavesEmptyTextsOut) {
  TVariables v = DefaultVariables(Language());
  v.OrbeGenerale = 0;
  v.TextInterpOptions_fs = 0;
  v.FontSize = 0;
  v.StarsOrbInMn = 61;
  v.CabinetAstro.clear();
  v.AdjectifsPlanetes = {};
  const QStringList lines = BuildConfigurationLines(v, 3);
  EXPECT_TRUE(lines.contains("OrbeGenerale=0.00001"));
  EXPECT_EQ(v.OrbeGenerale, 0.00001);
  EXPECT_TRUE(lines.contains("TextInterpOptions_fs=10"));
  EXPECT_TRUE(lines.contains("FontSize=10"));
  EXPECT_TRUE(lines.contains("StarsOrbInMn=5"));
  EXPECT_TRUE(lines.contains("Charts_kind=3"));
  EXPECT_TRUE(lines.contains("AdjectifsPlanetes[MMP]=grand maraka"));
  for (const QString& l : lines) EXPECT_FALSE(l.startsWith("CabinetAstro")) << l.toStdString();
}

// A text typed over several lines once split its line: the next start misread or refused
// the file. Every text comes back as it was typed, and a line of an older file stays as it
// stands (Windows paths hold backslashes).
TEST_F(ConfigurationFileTest, TextsWithLineBreaksQuotesAndBackslashesReadBackAsTyped) {
  const QString texts[] = {"ligne 1\r\nligne 2",   "un\ndeux\rtrois\n", "C:\\new\\noir.jpg\nsuite",
                           "\"entre guillemets\"", "\"",                "fin \\",
                           "\\n tel quel",          "\n",               "a \"b\" c"};
  for (const QString& text : texts) {
    SCOPED_TRACE(text.toStdString());
    TVariables v = DefaultVariables(Language());
    v.CabinetAstro = text;
    v.DlgNomPrenomsText = text + text;
    v.AdjectifsPlanetes[2] = "x" + text;
    const QStringList lines = BuildConfigurationLines(v, v.Charts_kind);
    for (const QString& line : lines) {
      EXPECT_FALSE(line.contains(u'\n')) << line.toStdString();
      EXPECT_FALSE(line.contains(u'\r')) << line.toStdString();
    }
    Vars = DefaultVariables(Language());
    const TConfigReadResult r = ReadConfigurationText(Write("Texts.cfgo2", lines));
    ASSERT_TRUE(r.ok) << r.reason.toStdString();
    EXPECT_EQ(Vars.CabinetAstro, text);
    EXPECT_EQ(Vars.DlgNomPrenomsText, text + text);
    EXPECT_EQ(Vars.AdjectifsPlanetes[2], "x" + text);
  }
  // Lines of files written before: read as they stand.
  QStringList older = DefaultConfigurationLines(Language());
  older = Replaced(older, "CabinetAstro", "C:\\new\\noir \"2\"");
  older = Replaced(older, "DlgNomPrenomsText", "a\\nb");
  ASSERT_TRUE(ReadConfigurationText(Write("Older.cfgo2", older)).ok);
  EXPECT_EQ(Vars.CabinetAstro, "C:\\new\\noir \"2\"");
  EXPECT_EQ(Vars.DlgNomPrenomsText, "a\\nb");
}

TEST(ConfigurationValueForms, RealsAreWrittenInTheGeneralFormatWithAPoint) {
  // Fixed notation from 0.00001 up to 15 integer digits, at most 15 significant digits.
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {{0, "0"},          {1, "1"},           {-2.5, "-2.5"},       {0.00001, "0.00001"},
                        {1e-6, "1E-6"},    {1.5e-7, "1.5E-7"}, {365.25, "365.25"},   {2461000.123456789, "2461000.12345679"},
                        {1e15, "1E15"},    {123456789012345.0, "123456789012345"},   {0.1 + 0.2, "0.3"}};
  for (const Case& c : cases) EXPECT_EQ(FormatConfigReal(c.value), QLatin1String(c.text)) << c.text;
  EXPECT_EQ(ParseConfigReal("1E-6"), 1e-6);
  EXPECT_EQ(ParseConfigReal(" 2.5 "), 2.5);
  EXPECT_FALSE(ParseConfigReal("2,5"));
  EXPECT_FALSE(ParseConfigReal("nan"));
  EXPECT_FALSE(ParseConfigReal("1.2.3"));
}

TEST(ConfigurationValueForms, TextsOfOlderFilesAreDecoded) {
  EXPECT_EQ(DecodeSettingsText(QByteArray("\xEF\xBB\xBFnom=\xC3\xA9t\xC3\xA9")), QString("nom=été"));
  EXPECT_EQ(DecodeSettingsText(QByteArray("nom=\xE9t\xE9 \x80")), QString("nom=été €"));
  EXPECT_EQ(DecodeSettingsText(QByteArray("\xFF\xFEn\0=\0\xE9\0", 8)), QString("n=é"));
}


TEST_F(ConfigurationFileTest, TheInstalledDefaultConfigurationsHoldEveryKey) {
  const QString resources = qEnvironmentVariable("MYREL_BASE_DIR") + "/Ressources/";
  for (const char* file : {"FR/Defaut.cfgo2", "EN/Default.cfgo2"}) {
    const QString path = resources + file;
    const QString text = QString::fromUtf8(ReadFileBytes(path));
    ASSERT_FALSE(text.isEmpty()) << file;
    for (const TConfigKey& key : ConfigurationKeys())
      EXPECT_TRUE(text.contains("\r\n" + QLatin1String(key.key) + "=") || text.startsWith(QLatin1String(key.key) + "="))
          << file << " " << key.key;
    EXPECT_TRUE(ReadConfigurationText(path).ok) << file;
  }
}

// Every configuration the program ships, of each edition and each preset, holds every key
// whose absence the format calls an error: the restore refuses a configuration lacking one,
// and must take all of these.
TEST_F(ConfigurationFileTest, EveryShippedConfigurationHoldsTheKeysEveryConfigurationHolds) {
  const QString base = qEnvironmentVariable("MYREL_BASE_DIR") + "/";
  int files = 0;
  for (const char* folder : {"Ressources/FR/", "Ressources/EN/", "astro_datas/Restore/FR/", "astro_datas/Restore/EN/"})
    for (const QString& name : QDir(base + folder).entryList({"*.cfgo2"}, QDir::Files)) {
      const QString text = DecodeSettingsText(ReadFileBytes(base + folder + name));
      EXPECT_EQ(FirstAbsentKeyEveryConfigurationHolds(text).toStdString(), "") << folder << name.toStdString();
      ++files;
    }
  EXPECT_GE(files, 8);
  // The keys are those the catalogue reads as an error when absent: integers and single
  // colours without a value of their own.
  const QStringList& keys = KeysEveryConfigurationHolds();
  EXPECT_TRUE(keys.contains("UranusStyle"));
  EXPECT_TRUE(keys.contains("TextInterpOptions_fs"));
  EXPECT_FALSE(keys.contains("iPeriodes"));          // absent: 0
  EXPECT_FALSE(keys.contains("horaryDomification"));  // absent: 6
  EXPECT_FALSE(keys.contains("AspectsUsed"));         // a flag string
  EXPECT_EQ(FirstAbsentKeyEveryConfigurationHolds("LectureHoras=2\r\nX\r\n"), keys.first());
}

// Saving goes through the error box; the recording service keeps what was shown.
class ConfigurationSaveTest : public ConfigurationFileTestBase {
protected:
  void SetUp() override {
    ConfigurationFileTestBase::SetUp();
    previous = InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
  }
  void TearDown() override {
    SetConfigurationSaveHookForTest({});
    InstallMessageBoxService(std::move(previous));
    SetLanguage(LangFrench);
    ConfigurationFileTestBase::TearDown();
  }
  std::vector<TRecordingMessageBoxService::Request>& Shown() { return RecordingMessageBoxService()->requests; }
  std::unique_ptr<TMessageBoxService> previous;
};

TEST_F(ConfigurationSaveTest, TheDefaultConfigurationIsProtected) {
  struct Case {
    int language;
    const char* name;
    bool refused;
    const char* written;  // file expected when not refused
  };
  const Case cases[] = {
      {LangEnglish, "Default.cfgo2", true, ""},   {LangEnglish, "mydefault.cfgo2", true, ""},
      {LangEnglish, "Default", true, ""},         {LangFrench, "Défaut.xyz", true, ""},
      {LangFrench, "defaut", true, ""},           {LangEnglish, "Natal.xyz", false, "Natal.cfgo2"},
      {LangFrench, "Default.cfgo2", false, "Default.cfgo2"},  // the French edition's default is "Defaut"
  };
  for (const Case& c : cases) {
    SetLanguage(c.language);
    Shown().clear();
    const bool saved = SaveConfiguration(dir.filePath(QString::fromUtf8(c.name)));
    EXPECT_EQ(saved, !c.refused) << c.name;
    if (c.refused) {
      ASSERT_EQ(Shown().size(), 1u) << c.name;
      EXPECT_EQ(Shown()[0].kind, TMessageKind::Error);
      EXPECT_EQ(Shown()[0].message, GetResText("_2043"));
      EXPECT_FALSE(Shown()[0].message.isEmpty());
    } else {
      EXPECT_TRUE(Shown().empty()) << c.name;
      EXPECT_TRUE(QFile::exists(dir.filePath(c.written))) << c.name;
    }
  }
  EXPECT_EQ(QDir(dir.path()).entryList({"*efau*", "*éfau*"}, QDir::Files), QStringList{"Default.cfgo2"});
}

TEST_F(ConfigurationSaveTest, ASavedConfigurationReadsBackAndLeavesNoSafetyCopy) {
  for (const TConfigKey& key : ConfigurationKeys()) SetAwayFromDefault(key, Vars);
  // The layout kind of multiple charts is written from the program-wide value.
  ChartsLayoutKind = Vars.Charts_kind;
  const TVariables written = Vars;
  ASSERT_TRUE(SaveConfiguration("Mine"));  // a bare name goes to the language folder
  const QString path = dir.filePath("Mine.cfgo2");
  EXPECT_TRUE(QFile::exists(path));
  EXPECT_FALSE(QFile::exists(dir.filePath("Mine.bak")));
  const QByteArray bytes = ReadFileBytes(path);
  EXPECT_TRUE(bytes.endsWith("\r\n"));
  EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));

  Vars = DefaultVariables(Language());
  ASSERT_TRUE(ReadConfigurationText(path).ok);
  TVariables expected = written;
  for (const TConfigKey& key : ConfigurationKeys()) {
    const QString name = QLatin1String(key.key);
    if (name == "Maitrises" || name == "FondImageChart") continue;
    EXPECT_TRUE(FieldsEqual(key, expected, Vars)) << key.key;
  }
}

TEST_F(ConfigurationSaveTest, ASaveInterruptedBeforeTheReplaceLeavesTheOldConfigurationWhole) {
  Vars = DefaultVariables(Language());
  Vars.CabinetAstro = "Cabinet d'origine";
  ASSERT_TRUE(SaveConfiguration("Natal"));
  const QString path = dir.filePath("Natal.cfgo2");
  const QByteArray before = ReadFileBytes(path);

  for (const TConfigKey& key : ConfigurationKeys()) SetAwayFromDefault(key, Vars);
  Vars.CabinetAstro = "Nouveau cabinet";
  bool sawWindow = false;
  SetConfigurationSaveHookForTest([&](const QString& p) {
    // The new text is complete in its temporary file; the old one is still in place, and its copy too.
    sawWindow = true;
    EXPECT_EQ(p, path);
    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_EQ(ReadFileBytes(dir.filePath("Natal.bak")), before);
    return false;  // the program dies here
  });
  EXPECT_FALSE(SaveConfiguration("Natal"));
  SetConfigurationSaveHookForTest({});
  EXPECT_TRUE(sawWindow);
  EXPECT_EQ(ReadFileBytes(path), before);
  EXPECT_EQ(ReadFileBytes(dir.filePath("Natal.bak")), before);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_TRUE(Shown()[0].message.contains("Natal.cfgo2"));

  Vars = DefaultVariables(Language());
  ASSERT_TRUE(ReadConfigurationText(path).ok);
  EXPECT_EQ(Vars.CabinetAstro, "Cabinet d'origine");
}

TEST_F(ConfigurationSaveTest, AFolderThatCannotBeWrittenIsReportedWithThePath) {
  const QString path = dir.filePath("missing/sub/Natal.cfgo2");
  EXPECT_FALSE(SaveConfiguration(path));
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0].kind, TMessageKind::Error);
  EXPECT_TRUE(Shown()[0].message.contains("Natal.cfgo2"));
  EXPECT_FALSE(QFile::exists(path));
}

}  // namespace
