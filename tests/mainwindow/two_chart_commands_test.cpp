// The two-chart commands, the technique windows and the reference documents as a user
// meets them: the real main window offscreen with two natal charts open (Paris, not UT),
// the chart lists answered row by row, the charts read back against swetest.
#include "anne_window.h"
#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "chart/ChartSetup.h"
#include "chart/CombinedCharts.h"
#include "chartfiles/gui/ListThms.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/Variables.h"
#include "mainwindow/ChartWin.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MenuItems.h"
#include "mainwindow/Shortcuts.h"
#include "mainwindow/ThemesList.h"
#include "platform/WindowMessages.h"
#include "platform/gui/BrowserPage.h"
#include "techniques/gui/DlgAstroHoraire.h"
#include "techniques/gui/TwoChartCommands.h"
#include "texts/ConstructInfos.h"
#include "texts/InfoPageKinds.h"
#include "texts/gui/DlgHtmlInfos.h"

#include "../shared/swetest_run.h"
#include "when_modal.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QMenu>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>

#include <cmath>

namespace {

// Bruno, 2 July 1985 at 14:30 on the clock of the edition's default place.
constexpr double kBrunoJd = 2446249.1041666665;
// The moments in UT at Paris (IANA rules, Europe/Paris): 14 March 1971 05:00 (UT+1) and
// 2 July 1985 12:30 (summer time, UT+2).
constexpr double kAnneUt = kAnneJd - 1.0 / 24;
constexpr double kBrunoUt = kBrunoJd - 2.0 / 24;

// Answers the chart lists in turn: the row whose name is given, or Cancel for an empty name.
class TChartListAnswers {
public:
  explicit TChartListAnswers(QStringList names) : m_names(std::move(names)) {
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
    m_timer.start(30);
  }
  QStringList captions;

private:
  void Poll() {
    auto* list = qobject_cast<TListWindows*>(QApplication::activeModalWidget());
    if (!list || list->property("answered").toBool() || m_names.isEmpty()) return;
    list->setProperty("answered", true);
    captions << list->windowTitle();
    const QString name = m_names.takeFirst();
    for (int row = 0; !name.isEmpty() && row < list->StringGrid1->rowCount(); ++row) {
      const QTableWidgetItem* cell = list->StringGrid1->item(row, 0);
      if (cell && cell->text() == name) {
        list->StringGrid1->setCurrentCell(row, 0);
        list->Button1->click();
        return;
      }
    }
    list->reject();
  }
  QStringList m_names;
  QTimer m_timer;
};

// Sun to Pluto of swetest at a UT julian day (tropical, geocentric).
QList<double> SwetestPlanets(double ut) {
  return SwetestNumbers({QStringLiteral("-bj%1").arg(ut, 0, 'f', 8), QStringLiteral("-ut"), QStringLiteral("-p0123456789"),
                         QStringLiteral("-fl")});
}

// The midpoint of two longitudes on the shorter arc.
double ShorterArcMidpoint(double a, double b) {
  double d = std::fmod(b - a + 540.0, 360.0) - 180.0;
  return std::fmod(a + d / 2 + 360.0, 360.0);
}

class TwoChartCommands : public TStartedWindowTest {
protected:
  void SetUp() override {
    TStartedWindowTest::SetUp();
    if (HasFatalFailure()) return;
    Vars.ShowSynastryTip = false;
    Vars.showDlgOptionsTransits = false;
    Vars.MidPointsMinDistance = true;
    Vars.UsedDomification = HouseCodeOfSweLetter('P');
    OpenAnne();
    ASSERT_TRUE(window->OpenChartFile(SaveChart(QStringLiteral("Bruno"), kBrunoJd)));
    ASSERT_EQ(window->Windows().Count(), 2);
    // The moments in UT of the French edition's default place, Paris.
    if (english) return;
    ASSERT_NEAR(ChartAt(0).Date.Jjulien(), kAnneUt, 1.0 / 86400);
    ASSERT_NEAR(ChartAt(1).Date.Jjulien(), kBrunoUt, 1.0 / 86400);
  }
  void TearDown() override {
    SetTwoChartCombiner(nullptr);
    TStartedWindowTest::TearDown();
  }
  QAction* Item(const char* name) {
    auto* a = window->findChild<QAction*>(QLatin1String(name));
    EXPECT_NE(a, nullptr) << name;
    return a;
  }
  // The menu item triggered once it is enabled; the charts chosen in the lists by name.
  void Run(const char* item, const QStringList& names) {
    QAction* a = Item(item);
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return a->isEnabled(); }, 60000)) << item;
    TChartListAnswers answers(names);
    a->trigger();
    QCoreApplication::processEvents();
  }
  TEphem& ChartAt(int index) { return window->Windows().ChartWinAt(index)->Event->Chart; }
  std::vector<TRecordingMessageBoxService::Request>& Boxes() { return RecordingMessageBoxService()->requests; }
};

TEST_F(TwoChartCommands, CompositeIsTheShorterArcMidpointOfBothCharts) {
  // Reference: swetest 2.10.03 (-fl), Sun to Pluto of each birth; tolerance 0.001°.
  const QList<double> anne = SwetestPlanets(kAnneUt), bruno = SwetestPlanets(kBrunoUt);
  ASSERT_EQ(anne.size(), 10);
  ASSERT_EQ(bruno.size(), 10);
  TEphem a = ChartAt(0), b = ChartAt(1);
  // The aspects in the panel: the planetary periods would be refused for a composite, with a word.
  Vars.Infos_En_Cours = 3;
  Run("Cartecomposite1", {QStringLiteral("Anne"), QStringLiteral("Bruno")});
  TThemesList& list = window->Windows();
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.GetCurrentIndex(), 2);
  EXPECT_EQ(window->FindDocTab(2), window->TabCount() - 1);
  const TEphem& composite = ChartAt(2);
  EXPECT_EQ(composite.Kind, 136);
  for (int p = 0; p < 10; ++p)
    EXPECT_LT(ArcBetween(composite.Points[size_t(p)].Longitude, ShorterArcMidpoint(anne[p], bruno[p])), 1e-3) << p;
  // The cusps are those of the composite routine for the same pair.
  TAstroEvent reference;
  CompositeChart(reference, GetResTextNum(174), a, b);
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(composite.Cusps[size_t(i)], reference.Chart.Cusps[size_t(i)], 1e-9) << i;
  // Both lists were asked, first and second, and nothing was said.
  for (const auto& box : Boxes()) ADD_FAILURE() << box.message.toStdString();
}

TEST_F(TwoChartCommands, MidSpaceMidTimeIsTheSkyOfTheMeanMomentAndPlace) {
  const double mean = (kAnneUt + kBrunoUt) / 2;
  // Reference: swetest 2.10.03 at the mean UT: the Sun (-p0) and the Placidus Ascendant
  // at the mean place (both charts at the default place); tolerance 1e-4°.
  const QList<double> sun = SwetestNumbers({QStringLiteral("-bj%1").arg(mean, 0, 'f', 8), QStringLiteral("-ut"),
                                            QStringLiteral("-p0"), QStringLiteral("-fl")});
  ASSERT_EQ(sun.size(), 1);
  const tcity place = ChartAt(0).Date.Place;
  const double asc = SwetestAscendant(mean, place.Longitude, place.Latitude);
  Run("Miespacemitemps1", {QStringLiteral("Anne"), QStringLiteral("Bruno")});
  ASSERT_EQ(window->Windows().Count(), 3);
  const TEphem& middle = ChartAt(2);
  EXPECT_EQ(middle.Kind, 144);
  EXPECT_NEAR(middle.Date.Jjulien(), mean, 1.0 / 86400);
  EXPECT_LT(ArcBetween(middle.Points[0].Longitude, sun[0]), 1e-4);
  EXPECT_LT(ArcBetween(middle.Points[16].Longitude, asc), 1e-4);
}

TEST_F(TwoChartCommands, PlanetsInTheOtherHousesOpenBothWays) {
  Run("Plantesdexdanslesmaisonsdey1", {QStringLiteral("Anne"), QStringLiteral("Bruno")});
  ASSERT_EQ(window->Windows().Count(), 4);
  EXPECT_EQ(ChartAt(2).Kind, 143);
  EXPECT_EQ(ChartAt(3).Kind, 166);
  // Anne's planets in the first, Bruno's in the second.
  EXPECT_NEAR(ChartAt(2).Points[0].Longitude, ChartAt(0).Points[0].Longitude, 1e-9);
  EXPECT_NEAR(ChartAt(3).Points[0].Longitude, ChartAt(1).Points[0].Longitude, 1e-9);
  EXPECT_EQ(window->Windows().GetCurrentIndex(), 3);
}

TEST_F(TwoChartCommands, AFailedCombinationOpensNoTabAndSaysWhy) {
  struct Case {
    const char* item;
    int failingMode, kind;
  };
  // Each code, one of its combinations made to fail (code 0's and 4's second one).
  const Case cases[] = {{"Miespacemitemps1", 3, 144},           {"Cartecomposite1", 0, 136},
                        {"Cequelunapportelautre1", 2, 138},     {"Plantesdexdanslesmaisonsdey1", 5, 166},
                        {"Cartededeuxthmesdistincts1", 14, 68}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    const int mode = c.failingMode;
    SetTwoChartCombiner([mode](TAstroEvent& t, const TEphem& a, const TEphem& b, int m) {
      return m != mode && CombineTwoCharts(t, a, b, m);
    });
    const int tabs = window->TabCount();
    const size_t asked = Boxes().size();
    window->Windows().SetCurrentIndex(0);
    Run(c.item, {QStringLiteral("Anne"), QStringLiteral("Bruno")});
    EXPECT_EQ(window->Windows().Count(), 2);
    EXPECT_EQ(window->TabCount(), tabs);
    ASSERT_EQ(Boxes().size(), asked + 1);
    EXPECT_EQ(Boxes().back().kind, TMessageKind::Error);
    EXPECT_TRUE(Boxes().back().message.contains(ChartKindName(c.kind))) << Boxes().back().message.toStdString();
  }
  SetTwoChartCombiner(nullptr);
  // Both charts on one wheel, once the combination succeeds.
  Run("Cartededeuxthmesdistincts1", {QStringLiteral("Anne"), QStringLiteral("Bruno")});
  ASSERT_EQ(window->Windows().Count(), 3);
  EXPECT_EQ(ChartAt(2).Kind, 68);
}

TEST_F(TwoChartCommands, OneChartOrTheSameChartTwiceOpensNothing) {
  // The same chart in both lists: nothing opens, nothing is said.
  const QString anne = dir.filePath(QStringLiteral("Anne.astro"));
  ASSERT_TRUE(window->OpenChartFile(anne));
  ASSERT_EQ(window->Windows().Count(), 3);
  Run("Cartecomposite1", {QStringLiteral("Anne"), QStringLiteral("Anne")});
  EXPECT_EQ(window->Windows().Count(), 3);
  EXPECT_TRUE(Boxes().empty());
  // A cancelled second list: nothing either.
  Run("Cartecomposite1", {QStringLiteral("Anne"), QString()});
  EXPECT_EQ(window->Windows().Count(), 3);

  // One chart left: the warning, and no list.
  while (window->Windows().Count() > 1) window->CloseWindow(window->Windows().Count() - 1);
  window->ActivateDocTab(0);
  Run("Cartecomposite1", {});
  EXPECT_EQ(window->Windows().Count(), 1);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes().back().message, GetResTextNum(6257));
}

// A return named like its natal chart: the composite tells them apart by the return's
// title (cut before its last slash) and the initials; the natal chart keeps its name.
TEST_F(TwoChartCommands, ChartsNamedAlikeAreToldApart) {
  window->ActivateDocTab(0);
  // The return's date accepted as the dialog offers it.
  QTimer accept;
  QObject::connect(&accept, &QTimer::timeout, [] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->accept();
  });
  accept.start(50);
  ASSERT_TRUE(window->OpenEventChart(156));
  accept.stop();
  TThemesList& list = window->Windows();
  ASSERT_EQ(list.Count(), 3);
  const QString returnTitle = TextBeforeLastSlash(ChartAt(2).Label);
  ASSERT_FALSE(returnTitle.isEmpty());
  Run("Cartecomposite1", {QStringLiteral("Anne"), QStringLiteral("Anne")});
  ASSERT_EQ(list.Count(), 4);
  EXPECT_EQ(ChartAt(3).Kind, 136);
  // The composite is named "second/first", each name shortened: the return's part is its title.
  const QString name = ChartAt(3).Names[D_nom];
  EXPECT_TRUE(name.startsWith(returnTitle.left(5)) && name.endsWith(QStringLiteral("/Anne"))) << name.toStdString();
  // The charts of the open windows keep their names.
  EXPECT_EQ(ChartAt(0).Names[D_nom], QStringLiteral("Anne"));
  EXPECT_EQ(ChartAt(2).Names[D_nom], QStringLiteral("Anne"));
}

// Each technique window, document and awaited item asked twice, with Anne's chart in front.
TEST_F(TwoChartCommands, TechniqueWindowsAndDocumentsComeToTheFrontWhenAskedAgain) {
  TThemesList& list = window->Windows();
  struct Window {
    const char* item;
    const char* kindName;
  };
  const Window windows[] = {{"TransitsListedaspects1", "Aspectarian"},
                            {"Transitsanims1", "TransCourtTerme"},
                            {"Coursdastrologie1", "Course"},
                            {"Tableaudessymboles1", "TabSymb"},
                            {"Personnages_celebres1", "Famous"},
                            {"Didacticiel1", "Didact"},
                            {"Problmesastrologiquesettechniques1", "QHelp"}};
  for (const Window& w : windows) {
    SCOPED_TRACE(w.item);
    window->ActivateDocTab(0);
    const int before = list.Count();
    Run(w.item, {});
    ASSERT_EQ(list.Count(), before + 1);
    const int opened = list.GetCurrentIndex();
    EXPECT_EQ(list.Record(opened).KindName, QLatin1String(w.kindName));
    window->ActivateDocTab(0);
    ASSERT_EQ(list.GetCurrentIndex(), 0);
    Run(w.item, {});
    EXPECT_EQ(list.Count(), before + 1);
    EXPECT_EQ(list.GetCurrentIndex(), opened);
    EXPECT_EQ(window->FindDocTab(opened) >= 0 ? window->Tab(window->FindDocTab(opened)).Sheet : nullptr,
              window->PageControl()->currentWidget());
  }
  // The documents show their text; the famous charts say that none is shipped.
  for (int i = 0; i < list.Count(); ++i) {
    const QString kind = list.Record(i).KindName;
    if (kind != QLatin1String("Course") && kind != QLatin1String("Famous") && kind != QLatin1String("Didact")) continue;
    SCOPED_TRACE(kind.toStdString());
    window->ActivateDocTab(i);
    TBrowserPage* page = window->CurrentBrowser()->Page();
    const QString probe = kind == QLatin1String("Famous") ? QStringLiteral("!!document.querySelector('#content .nofamous')")
                                                          : QStringLiteral("document.querySelectorAll('h3').length >= 4");
    EXPECT_TRUE(PageSays(page, probe));
  }
  EXPECT_TRUE(Boxes().empty());
}

// The panel items of "Représentations" show their own kind, on a natal chart.
TEST_F(TwoChartCommands, PanelItemsShowTheirKind) {
  const struct {
    const char* item;
    int kind;
  } items[] = {{"Dessinsplantaires1", 30}, {"Ephemeridesdescorpsparticuliers1", 31}, {"Valorisations1", 33},
               {"Dominantes_Volguine2", 29}, {"DominantesNicolas1", 28},  {"DominantesQVVaskor1", 36},
               {"Ashtakavarga_gochar", 39}, {"VimsopakaBala1", 70},      {"Chemindevie1", 42}};
  std::vector<int> registered;
  for (const auto& i : items)
    if (!HasInfoPageBuilder(i.kind)) {
      registered.push_back(i.kind);
      RegisterInfoPageBuilder({i.kind}, [](TConstructInfos& infos, int kind, int) {
        infos.Builder.AddLine(QStringLiteral("<p id=\"panelkind\">panel %1</p>").arg(kind));
        return infos.FinishPage();
      });
    }
  window->ActivateDocTab(0);
  const int tab = window->FindDocTab(0);
  ASSERT_GE(tab, 0);
  TBrowserPage* page = window->Tab(tab).Browser->Page();
  for (const auto& i : items) {
    SCOPED_TRACE(i.item);
    Run(i.item, {});
    EXPECT_EQ(Vars.Infos_En_Cours, i.kind);
    if (std::find(registered.begin(), registered.end(), i.kind) != registered.end())
      { EXPECT_TRUE(PageSays(page, QStringLiteral("(function(){var e=document.getElementById('panelkind');"
                                                "return !!e && e.textContent === 'panel %1';})()")
                                     .arg(i.kind))); }
  }
  for (int kind : registered) UnregisterInfoPageBuilder(kind);
  // A page nobody writes yet says so; the return analysis refuses a natal chart.
  const size_t asked = Boxes().size();
  const int before = Vars.Infos_En_Cours;
  Run("Dessinsplantaires1", {});
  if (!HasInfoPageBuilder(30)) {
    ASSERT_EQ(Boxes().size(), asked + 1);
    EXPECT_EQ(Vars.Infos_En_Cours, before);
  }
  const size_t later = Boxes().size();
  Run("Anlyserdelarvolution1", {});
  ASSERT_EQ(Boxes().size(), later + 1);
  EXPECT_EQ(Boxes().back().message, GetResText(QStringLiteral("Errnotcalc")));
}

// The messages that ask for documents: the tutorial by message, a page in a dialog-less
// panel, the horary question still to come.
TEST_F(TwoChartCommands, DocumentMessagesAreAnswered) {
  TThemesList& list = window->Windows();
  window->ActivateDocTab(0);
  SendToMain(WM_SHOWTUTORIAL, 0, 0);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Record(list.GetCurrentIndex()).KindName, QLatin1String("Didact"));
  SendToMain(WM_SHOWTUTORIAL, 0, 0);
  EXPECT_EQ(list.Count(), 3);
  for (quint32 id : {WM_SHOWDOCUMENT, WM_OPENINTERPFILE, WM_SHOWTUTORIAL, WM_HORARYCHART}) {
    const auto& waiting = MainWindowWaitingMessages();
    EXPECT_EQ(std::find(waiting.begin(), waiting.end(), id), waiting.end()) << id;
  }
  // The horary question: its dialog, closed here without a question.
  bool horaryAsked = false;
  WhenModal<TDlgAstroHoraire>([&horaryAsked](TDlgAstroHoraire* dlg) {
    horaryAsked = true;
    dlg->reject();
  });
  SendToMain(WM_HORARYCHART, 0, 0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return horaryAsked; }, 60000));

  // A page of the language folder in a reading tab of its own, under its title.
  const QString file = LangResPath(QStringLiteral("coursastro.htm"));
  const int before = list.Count();
  SendToMain(WM_OPENINTERPFILE, QStringLiteral("Cours"), PathToFileUrl(file));
  ASSERT_TRUE(QTest::qWaitFor([&] { return list.Count() == before + 1; }, 60000));
  EXPECT_EQ(list.Record(list.GetCurrentIndex()).KindName, QLatin1String("Interpretations"));
  EXPECT_EQ(list.Record(list.GetCurrentIndex()).Title, QStringLiteral("Cours"));

  // A page in the chart's information panel, when no dialog is asked for.
  window->ActivateDocTab(0);
  const int tab = window->FindDocTab(0);
  ASSERT_GE(tab, 0);
  const QString page = LangResPath(QStringLiteral("__tempfile__showdocument.htm"));
  ASSERT_TRUE(SaveStrToFile(page, QStringLiteral("<p id=\"shown\">document shown</p>")));
  SendToMain(WM_SHOWDOCUMENT, 0, page);
  EXPECT_TRUE(PageSays(window->Tab(tab).Browser->Page(),
                       QStringLiteral("(function(){var e=document.getElementById('shown');"
                                      "return !!e && e.textContent === 'document shown';})()")));
}

// The English edition: the documents in English, and the course's headings.
class TwoChartCommandsEnglish : public TStartedWindowTest {
protected:
  void SetUp() override {
    english = true;
    TStartedWindowTest::SetUp();
  }
};

TEST_F(TwoChartCommandsEnglish, DocumentsAreWrittenInEnglish) {
  struct Doc {
    const char* item;
    const char* text;
  };
  const Doc docs[] = {{"Coursdastrologie1", "The houses"},
                      {"Problmesastrologiquesettechniques1", "Why does my Ascendant differ"},
                      {"Tableaudessymboles1", "Sesquiquadrate"},
                      {"Didacticiel1", "A first tour of the main window"},
                      {"Personnages_celebres1", "No chart is shipped"}};
  for (const Doc& d : docs) {
    SCOPED_TRACE(d.item);
    auto* item = window->findChild<QAction*>(QLatin1String(d.item));
    ASSERT_NE(item, nullptr);
    EXPECT_NE(item->text(), QLatin1String(d.item));
    item->trigger();
    TBrowserPage* page = window->CurrentBrowser()->Page();
    EXPECT_TRUE(PageSays(page, QStringLiteral("document.body.innerText.toLowerCase().indexOf(%1) >= 0")
                                   .arg(QStringLiteral("'") + QString::fromLatin1(d.text).toLower() +
                                        QStringLiteral("'"))));
  }
  EXPECT_EQ(window->Windows().Count(), 5);
}


// The synastry documents in both editions, Anne against a chart under a hostile name:
// the report, the quick comparison and the two synastry pages in document tabs, every
// text in place, the name shown as text.
class SynastryDocuments : public TwoChartCommands, public ::testing::WithParamInterface<bool> {
protected:
  void SetUp() override {
    english = GetParam();
    TwoChartCommands::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(window->OpenChartFile(SaveChart(kHostile, kBrunoJd)));
  }
  void TearDown() override {
    Vars.Opts[0] = false;
    TwoChartCommands::TearDown();
  }
  // Runs the item on Anne and the hostile chart and waits for its document tab.
  TBrowserPage* Document(const char* item) {
    const int before = window->Windows().Count();
    // From Anne's chart tab: the chart commands act on a chart window.
    window->ActivateDocTab(0);
    window->Windows().SetCurrentIndex(0);
    Run(item, {QStringLiteral("Anne"), kHostile});
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->Windows().Count() == before + 1; }, 60000)) << item;
    return window->CurrentBrowser()->Page();
  }
  // The document's content holds each text; the name is text, no element, no key left.
  void ExpectContent(TBrowserPage* page, const QStringList& texts) {
    for (const QString& t : texts) {
      ASSERT_FALSE(t.trimmed().isEmpty());
      EXPECT_TRUE(PageSays(page, QStringLiteral("(function(){var e=document.getElementById('content');"
                                                "return !!e && e.innerText.indexOf(%1) >= 0;})()")
                                     .arg(JsStringLiteral(t))))
          << qPrintable(t);
    }
    EXPECT_TRUE(PageSays(page, QStringLiteral("(function(){var e=document.getElementById('content');"
                                              "return e.innerText.indexOf(%1) >= 0 && e.querySelectorAll('img[src=\"x\"]').length === 0"
                                              " && !/%[sd]|\\{\\{|<qtitle>|<icon/i.test(e.innerHTML);})()")
                                   .arg(JsStringLiteral(kHostile))));
  }
  static inline const QString kHostile = QStringLiteral("Zoe <img src=x onerror=alert(1)>");
};

TEST_P(SynastryDocuments, ReportTableAndPagesOfTwoCharts) {
  for (const auto& box : Boxes()) ADD_FAILURE() << box.message.toStdString();
  TBrowserPage* page = Document("Tableaudescompatibilites1");
  ExpectContent(page, {GetResText(QStringLiteral("anplansyn")), GetResText(QStringLiteral("titleAspects")),
                       GetResText(QStringLiteral("tmoonnak")), GetResText(QStringLiteral("resana"))});
  page = Document("Tableaudecomparaison1");
  ExpectContent(page, {GetResTextNum(1043), GetResTextNum(1053), GetResText(QStringLiteral("caption"))});
  EXPECT_TRUE(PageSays(page, QStringLiteral("document.querySelectorAll('#content img').length === 17")));
  Vars.Opts[0] = false;
  page = Document("Analysedelasynastrie1");
  ExpectContent(page, {GetResTextNum(2521), GetResTextNum(2522), GetResTextNum(2918), DivChartAbbrev(8)});
  Vars.Opts[0] = true;
  page = Document("Analysedelasynastrie1");
  ExpectContent(page, {GetResTextNum(2514)});
  // No document said anything, and each tab is a document of the pair.
  for (const auto& box : Boxes()) ADD_FAILURE() << box.message.toStdString();
  EXPECT_EQ(window->Windows().Count(), 7);
}

INSTANTIATE_TEST_SUITE_P(BothEditions, SynastryDocuments, ::testing::Values(false, true));

// The synastry report's heading and tab name each chart so that it can be told: a name of up
// to 30 characters whole (cut to its first word, "Thème..." told no chart from another),
// a longer one cut before the word that reaches the 30th character.
TEST_F(TwoChartCommands, SynastryReportHeadingNamesEachChart) {
  const QString moment = QStringLiteral("Thème du moment 17-12-2026");
  const QString longName = QStringLiteral("Consultation de Madame Aubert à Lyon");
  ASSERT_TRUE(window->OpenChartFile(SaveChart(moment, kBrunoJd)));
  ASSERT_TRUE(window->OpenChartFile(SaveChart(longName, kBrunoJd)));
  const struct {
    QString second, shown;
  } cases[] = {{moment, moment}, {longName, QStringLiteral("Consultation de Madame...")}};
  for (const auto& c : cases) {
    const int before = window->Windows().Count();
    window->ActivateDocTab(0);
    window->Windows().SetCurrentIndex(0);
    Run("Tableaudescompatibilites1", {QStringLiteral("Anne"), c.second});
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Windows().Count() == before + 1; }, 60000)) << qPrintable(c.second);
    const QString heading = FormatResText(QStringLiteral("ssyn"), QStringLiteral("Anne"), c.shown);
    EXPECT_TRUE(PageSays(window->CurrentBrowser()->Page(),
                         QStringLiteral("document.querySelector('h1').innerText.trim() === %1").arg(JsStringLiteral(heading))))
        << qPrintable(heading);
    const QString title = HtmlToAccents(window->Windows().GetCurrentTitle());
    EXPECT_TRUE(title.contains(QStringLiteral("Anne")) && title.contains(c.shown)) << qPrintable(title);
  }
}

// With one chart open the synastry documents and the two-chart charts say that two are
// needed, all with one box: the same warning in the same words.
TEST_F(TwoChartCommandsEnglish, SynastryDocumentsNeedTwoCharts) {
  OpenAnne();
  Vars.ShowSynastryTip = false;
  for (const char* name : {"Tableaudescompatibilites1", "Tableaudecomparaison1", "Analysedelasynastrie1",
                           "Cartecomposite1", "Miespacemitemps1", "Cartededeuxthmesdistincts1"}) {
    SCOPED_TRACE(name);
    auto* item = window->findChild<QAction*>(QLatin1String(name));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return item->isEnabled(); }, 60000)) << name;
    const size_t asked = RecordingMessageBoxService()->requests.size();
    item->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return RecordingMessageBoxService()->requests.size() == asked + 1; }, 60000));
    EXPECT_EQ(RecordingMessageBoxService()->requests.back().message, GetResTextNum(6257));
    EXPECT_EQ(RecordingMessageBoxService()->requests.back().kind, TMessageKind::Warning);
  }
  EXPECT_EQ(window->Windows().Count(), 1);
}

}  // namespace
