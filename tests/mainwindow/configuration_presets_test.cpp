// The ready-made configurations of the schools, on the real window over a base folder of
// the test's own: for each preset and answer the files copied where its steps say, the
// configuration it names, the tip choices kept, Cancel changing nothing, and the charts
// computed again under the new settings (the Indian Sun against swetest -sid1).
#include "../shared/swetest_run.h"
#include "anne_window.h"
#include "when_modal.h"

#include "chart/Dignities.h"
#include "ephemerides/gui/TabAspects.h"
#include "foundation/AppSettings.h"
#include "foundation/ConfigurationFile.h"
#include "foundation/ConfigurationPresets.h"
#include "foundation/GlobalSettings.h"
#include "foundation/IniFile.h"
#include "foundation/Language.h"
#include "foundation/ResTexts.h"
#include "settings/gui/ConfigurationCommands.h"
#include "settings/gui/ConfigurationPresetDialog.h"
#include "platform/ProgramLaunch.h"
#include "platform/gui/BrowserPage.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QTest>
#include <map>
#include <tuple>
#include <gtest/gtest.h>

namespace {

QByteArray FileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString AnyCaseIn(const QString& folder, const QString& name) {
  const QDir dir(folder);
  for (const QString& f : dir.entryList(QDir::Files))
    if (f.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(f);
  return QString();
}

// Every file of the language folder and its content's hash (temporary pages left out).
QMap<QString, QByteArray> FolderState() {
  QMap<QString, QByteArray> state;
  QDirIterator it(LanguageFolder(), QDir::Files);
  while (it.hasNext()) {
    const QString f = it.next();
    if (QFileInfo(f).fileName().contains(QLatin1String("tempfile"), Qt::CaseInsensitive)) continue;
    if (QFileInfo(f).fileName().startsWith(QLatin1String("html_"))) continue;
    state[QFileInfo(f).fileName()] = QCryptographicHash::hash(FileBytes(f), QCryptographicHash::Md5);
  }
  return state;
}

// The restore folders of both editions hold every file the presets copy, and the names the
// catalogue uses are the texts the Part's keys give.
TEST(PresetFiles, EveryFileThePresetsCopyIsInTheRestoreFolder) {
  ASSERT_TRUE(InitDataPaths());
  for (int language : {LangFrench, LangEnglish}) {
    const QString folder = PresetRestoreFolder(DataFolder(), language);
    const QStringList files = PresetSourceFiles(language);
    EXPECT_GT(files.size(), 20);
    for (const QString& name : files) EXPECT_FALSE(AnyCaseIn(folder, name).isEmpty()) << qPrintable(folder + name);
    // The Indian configurations are sidereal with the Lahiri ayanamsa.
    const QString text = QString::fromUtf8(FileBytes(AnyCaseIn(folder, PresetIndianConfiguration(language, true) + QStringLiteral(".cfgo2"))));
    EXPECT_TRUE(text.contains(QLatin1String("\nOpts=100"))) << language;
    EXPECT_TRUE(text.contains(QLatin1String("\nSVPUsed=1"))) << language;
    const int kept = Language();
    SetLanguage(language);
    EXPECT_EQ(GetResText(QStringLiteral("filehum")), PresetHumanistName(language));
    EXPECT_EQ(GetResText(QStringLiteral("chartType1")), PresetIndianConfiguration(language, true));
    EXPECT_EQ(GetResText(QStringLiteral("chartType2")), PresetIndianConfiguration(language, false));
    SetLanguage(kept);
  }
}

// What each school's configuration sets, read from the restore folder as the program reads
// a configuration: the houses (6 Placidus, 8 Regiomontanus, 11 whole signs, 2 equal from the
// Ascendant), the zodiac and its ayanamsa (1 Lahiri, 5 Krishnamurti, swetest's -sid numbers),
// the wheel design (0 standard, 1 Anglo-Saxon, 3 humanist, 6 North and 7 South Indian),
// Scorpio's ruler (Pluto in the modern table, Mars in the classical one), whether Uranus is
// computed and the Part of Fortune, and the orb list.
TEST(PresetFiles, EachSchoolsConfigurationSetsWhatItsAstrologersExpect) {
  ASSERT_TRUE(InitDataPaths());
  struct Case {
    int language;
    const char* file;
    int houses;
    bool sidereal;
    int ayanamsa;  // -1: tropical, not looked at
    int design;
    int scorpioRuler;
    bool uranus, fortune;
    const char* orbs;
  };
  const Case cases[] = {
      {LangFrench, "defaut.cfgo2", 6, false, -1, 0, P_Pluto, true, false, "defaut.ocnf"},
      {LangFrench, "vaskor.cfgo2", 6, false, -1, 0, P_Pluto, true, false, "Vaskor.ocnf"},
      {LangFrench, "humaniste.cfgo2", 6, false, -1, 3, P_Pluto, true, false, "humaniste.ocnf"},
      {LangFrench, "traditionfrance.cfgo2", 8, false, -1, 0, P_Mars, false, true, "Traditionnelle.ocnf"},
      {LangFrench, "indienne du nord.cfgo2", 11, true, 1, 6, P_Mars, false, false, "Indienne.ocnf"},
      {LangFrench, "indienne du sud.cfgo2", 11, true, 1, 7, P_Mars, false, false, "Indienne.ocnf"},
      {LangFrench, "choudhry.cfgo2", 2, true, 5, 6, P_Mars, false, false, "Indienne.ocnf"},
      {LangEnglish, "default.cfgo2", 6, false, -1, 0, P_Pluto, true, false, "default.ocnf"},
      {LangEnglish, "humanist.cfgo2", 6, false, -1, 3, P_Pluto, true, false, "humanist.ocnf"},
      {LangEnglish, "AngloSaxon.cfgo2", 8, false, -1, 1, P_Mars, false, true, "Traditionnelle.ocnf"},
      {LangEnglish, "North India.cfgo2", 11, true, 1, 6, P_Mars, false, false, "indian.ocnf"},
      {LangEnglish, "South India.cfgo2", 11, true, 1, 7, P_Mars, false, false, "indian.ocnf"},
      {LangEnglish, "choudhry.cfgo2", 2, true, 5, 6, P_Mars, false, false, "indian.ocnf"},
  };
  const int kept = Language();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    SetLanguage(c.language);
    const QString path = AnyCaseIn(PresetRestoreFolder(DataFolder(), c.language), QLatin1String(c.file));
    ASSERT_FALSE(path.isEmpty());
    TVariables v = DefaultVariables(c.language);
    int32_t layout = 0;
    ASSERT_TRUE(ParseConfigurationText(QString::fromUtf8(FileBytes(path)), v, &layout).ok);
    EXPECT_EQ(v.UsedDomification, c.houses);
    EXPECT_EQ(v.DefaultDomif, c.houses);
    EXPECT_EQ(bool(v.Opts[0]), c.sidereal);
    if (c.ayanamsa >= 0) { EXPECT_EQ(v.SVPUsed, c.ayanamsa); }
    EXPECT_EQ(v.ChartType, c.design);
    const RulershipTable& rulers = v.Maitrises;
    const double scorpio = 225.0;
    const int ruler = DomicileRulerOf(scorpio, rulers) != NoPoint ? DomicileRulerOf(scorpio, rulers)
                                                                  : SecondDomicileRulerOf(scorpio, rulers);
    EXPECT_EQ(ruler, c.scorpioRuler);
    // Every school keeps the seven planets, the nodes and the angles.
    for (int p : {P_Sun, P_Moon, P_Mercury, P_Venus, P_Mars, P_Jupiter, P_Saturn, P_NorthNode, P_Ascendant})
      EXPECT_TRUE(v.CorpsRecherches1[size_t(p)]) << p;
    EXPECT_EQ(v.CorpsRecherches1[P_Uranus], c.uranus);
    EXPECT_EQ(v.CorpsRecherches1[P_PartOfFortune], c.fortune);
    EXPECT_EQ(v.FilenameConfigOrbes, QLatin1String(c.orbs));
  }
  SetLanguage(kept);
}

class PresetsTest : public TAnneWindowTest {
protected:
  TRecordingMessageBoxService& Boxes() { return *RecordingMessageBoxService(); }
  // Answers the choice dialog by clicking the page's link `link`.
  void AnswerDialog(const QString& link) {
    WhenModal<TDlgConf>([link](TDlgConf* dlg) {
      ASSERT_TRUE(dlg->WaitLoaded(60000));
      dlg->EmbeddedWB1->Page()->RunScript(QStringLiteral("document.getElementById('%1').click();").arg(link));
    });
  }
};

TEST_F(PresetsTest, EachPresetCopiesItsFilesNamesItsConfigurationAndKeepsTheTips) {
  const QString appIni = ConfigAppIniPath();
  int n = 0;
  for (const TConfigurationPreset& p : ConfigurationPresets(Language(), true)) {
    for (const char* link : {"active", "restore"}) {
      SCOPED_TRACE(std::string(p.item) + " " + link);
      // Tip choices of the user, every other one on.
      for (size_t i = 0; i < DialogFlagsBlock().size(); ++i) DialogFlagsBlock()[i] = uint8_t((i + n) % 2);
      RestoreDialogTipFlags();
      SaveDialogTipFlags();
      const TDialogFlagsBlock tips = DialogFlagsBlock();
      ++n;
      const QString firstWheel = window->Windows().ChartWinAt(0)->ChartImageFile;
      // The Indian style question (yes: North) and the restart question (no).
      Boxes().questionAnswers = p.indian ? std::vector<int>{mrYes, mrNo} : std::vector<int>{mrNo};
      AnswerDialog(QLatin1String(link));
      const int choice = RunConfigurationPreset(QLatin1String(p.item));
      ASSERT_EQ(choice, QLatin1String(link) == QLatin1String("active") ? 0 : 1);
      const std::vector<TPresetStep>& steps = choice == 0 ? p.activate : p.restore;
      QString named;
      bool written = false;
      for (const TPresetStep& s : steps) {
        if (s.kind == TPresetStepKind::Load || s.kind == TPresetStepKind::Name) named = s.a;
        if (s.kind == TPresetStepKind::IndianName) named = PresetIndianConfiguration(Language(), true) + ".cfgo2";
        if (s.kind == TPresetStepKind::Write) written = true;
      }
      // The last copy of each target is what the target holds.
      QMap<QString, QString> lastSource;
      for (const TPresetStep& s : steps)
        if (s.kind == TPresetStepKind::Copy) lastSource[s.b.toLower()] = s.a;
      for (auto it = lastSource.cbegin(); it != lastSource.cend(); ++it) {
        const QString source = AnyCaseIn(PresetRestoreFolder(DataFolder(), Language()), it.value());
        const QString target = it.key() == QLatin1String("global.ini") ? GlobalSettingsPath()
                                                                        : AnyCaseIn(LanguageFolder(), it.key());
        ASSERT_FALSE(target.isEmpty()) << qPrintable(it.key());
        EXPECT_EQ(FileBytes(target), FileBytes(source)) << qPrintable(it.key());
      }
      EXPECT_EQ(AppSettings().ConfigFilename.toLower(), named.toLower());
      if (written) {
        TIniFile ini(appIni);
        EXPECT_EQ(ini.ReadString(QStringLiteral("ASTRO"), QStringLiteral("ConfigFilename"), QString()).toLower(),
                  named.toLower());
      }
      SaveDialogTipFlags();
      EXPECT_EQ(DialogFlagsBlock(), tips);
      // "No" to the restart: the chart drawn again under the new settings.
      EXPECT_TRUE(Boxes().requests.back().message.endsWith(GetResTextNum(2071)));
      EXPECT_NE(window->Windows().ChartWinAt(0)->ChartImageFile, firstWheel);
      EXPECT_FALSE(RestartRequested());
    }
  }
}

TEST_F(PresetsTest, CancelChangesNoFileAndTheIndianStyleCancelAsksNothingMore) {
  const QMap<QString, QByteArray> before = FolderState();
  const QString name = AppSettings().ConfigFilename;
  AnswerDialog(QStringLiteral("close"));
  EXPECT_EQ(RunConfigurationPreset(QStringLiteral("ParamtrageEcoletraditionnelle1")), -1);
  EXPECT_EQ(FolderState(), before);
  EXPECT_EQ(AppSettings().ConfigFilename, name);

  const size_t asked = Boxes().requests.size();
  Boxes().questionAnswers = {mrCancel};
  EXPECT_EQ(RunConfigurationPreset(QStringLiteral("Paramtrageindienpardfaut1")), -1);
  EXPECT_EQ(Boxes().requests.size(), asked + 1);
  // The chart style is asked in the question box: a heading and the three answers.
  EXPECT_EQ(Boxes().requests.back().kind, TMessageKind::HtmlMessage);
  EXPECT_EQ(Boxes().requests.back().caption, GetResText(QStringLiteral("selIndia1")));
  EXPECT_EQ(Boxes().requests.back().message.count(QChar(0xA6)), 3);
  EXPECT_TRUE(Boxes().requests.back().message.endsWith(GetResText(QStringLiteral("selIndia6"))));
  EXPECT_EQ(FolderState(), before);

  // With no chart open the presets kept for natal charts do nothing.
  window->CloseWindow(0);
  const QMap<QString, QByteArray> closed = FolderState();
  EXPECT_EQ(RunConfigurationPreset(QStringLiteral("Paramtragepardfaut1")), -1);
  EXPECT_EQ(FolderState(), closed);
}

// "No" to the restart: an aspect table open beside the chart is found again under the
// preset's orbs. The traditional school's moieties are wider than the default natal orbs
// for every planet (Sun 15 against 10, Saturn 9 against 8), so each aspect the table had
// is still there, nearer its exact strength of 100 than before; the table's tab shows the
// new grid.
TEST_F(PresetsTest, AnOpenAspectTableFollowsThePresetsOrbs) {
  QAction* item = window->findChild<QAction*>(QStringLiteral("Tableaudesaspects1"));
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return item->isEnabled(); }, 60000));
  item->trigger();
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->Windows().Count() == 2; }, 60000));
  auto* table = dynamic_cast<TTabAspects*>(window->Windows().Record(1).Object);
  ASSERT_NE(table, nullptr);
  // Strength of each aspect of the seven planets, by its two points and type.
  auto strengths = [table] {
    std::map<std::tuple<int, int, int>, int> s;
    for (const TTabAspectEntry& e : table->Grid.Found)
      if (e.Point1 <= P_Saturn && e.Point2 <= P_Saturn) s[{e.Point1, e.Point2, e.AspectType}] = e.Percent;
    return s;
  };
  const auto before = strengths();
  ASSERT_FALSE(before.empty());
  const QString pageBefore = table->PageFile;
  window->ActivateWindow(0);
  Boxes().questionAnswers = {mrNo};
  AnswerDialog(QStringLiteral("active"));
  ASSERT_EQ(RunConfigurationPreset(QStringLiteral("ParamtrageEcoletraditionnelle1")), 0);
  // "Activate" on a first installation: the school's configuration is found and in force.
  EXPECT_EQ(Vars.UsedDomification, 8);
  EXPECT_EQ(Vars.FilenameConfigOrbes, QStringLiteral("Traditionnelle.ocnf"));
  const auto after = strengths();
  for (const auto& [aspect, percent] : before) {
    const auto it = after.find(aspect);
    ASSERT_NE(it, after.end()) << std::get<0>(aspect) << "-" << std::get<1>(aspect) << " type " << std::get<2>(aspect);
    EXPECT_GT(it->second, percent) << std::get<0>(aspect) << "-" << std::get<1>(aspect);
  }
  EXPECT_NE(table->PageFile, pageBefore);
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return window->Windows().Record(1).PageUrl == PathToFileUrl(table->PageFile); }, 60000));
  // The chart's tab is in front again.
  EXPECT_EQ(window->Windows().GetCurrentIndex(), 0);
}

// The Indian preset, North chart: Anne's Sun where swetest -sid1 puts it (1e-5 degree).
TEST_F(PresetsTest, IndianPresetComputesTheSiderealSun) {
  Boxes().questionAnswers = {mrYes, mrNo};
  AnswerDialog(QStringLiteral("restore"));
  ASSERT_EQ(RunConfigurationPreset(QStringLiteral("Paramtrageindienpardfaut1")), 1);
  EXPECT_TRUE(Vars.Opts[0]);
  EXPECT_EQ(Vars.SVPUsed, 1);
  EXPECT_EQ(Vars.ChartType, 6);
  TAstroEvent& event = *window->Windows().ChartWinAt(0)->Event;
  const TEphem& c = event.Chart;
  const QList<double> sw = SwetestNumbers({QStringLiteral("-bj%1").arg(c.Date.Jjulien(), 0, 'f', 10),
                                           QStringLiteral("-ut"), QStringLiteral("-p0"), QStringLiteral("-fl"),
                                           QStringLiteral("-sid1")});
  ASSERT_FALSE(sw.isEmpty());
  const std::optional<double> sun = event.LongitudeOf(P_Sun);
  ASSERT_TRUE(sun.has_value());
  EXPECT_LT(ArcBetween(*sun, sw[0]), 1e-5);
  // Back to the default settings for the tests that follow in this process.
  Boxes().questionAnswers = {mrNo};
  AnswerDialog(QStringLiteral("restore"));
  EXPECT_EQ(RunConfigurationPreset(QStringLiteral("Paramtragepardfaut1")), 1);
  EXPECT_FALSE(Vars.Opts[0]);
}

// The choice dialog takes the page's size plus 18 pixels, centred on the main window.
TEST_F(PresetsTest, ChoiceDialogTakesThePageSize) {
  TDlgConf dlg(window.get(), QStringLiteral("Essai"));
  dlg.SetHostRect(QRect(100, 50, 1000, 800));
  EXPECT_TRUE(dlg.HandleAddress(QUrl::fromLocalFile(LanguageFolder() + QStringLiteral("scroll_300\u00a7400"))));
  EXPECT_EQ(dlg.size(), QSize(418, 318));
  EXPECT_EQ(dlg.pos(), QPoint(100 + (1000 - 418) / 2, 50 + (800 - 318) / 2));
  EXPECT_EQ(dlg.Choice, -1);
  ASSERT_TRUE(dlg.WaitLoaded(60000));
  EXPECT_EQ(PageText(dlg.EmbeddedWB1->Page(), QStringLiteral("#question")).trimmed(), QStringLiteral("Essai"));
}

}  // namespace
