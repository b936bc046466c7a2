// The document tab as a user meets it, offscreen in the real main window: a page
// opens in a tab of its own with its inner page, the tool bar's links reach the
// document's controller, closing removes the tab's own copy only; and the
// interpretation menu opens the page of the chart in such a tab.
#include "chart/AstroEvent.h"
#include "chartfiles/ChartFile.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Names.h"
#include "foundation/Variables.h"
#include "texts/gui/DocumentHtml.h"
#include "texts/gui/FamousCharts.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/ThemesList.h"
#include "platform/gui/BrowserPage.h"
#include "texts/AngelsAndLuminaries.h"
#include "private_base.h"

#include "page_wait.h"

#include <QAction>
#include <QRegularExpression>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The main window started with the chart of the moment, in one edition.
class DocumentTabTest : public ::testing::Test {
protected:
  void Start(bool english) { StartOnTheChartOfTheMoment(window, english); }
  void TearDown() override {
    window.reset();
    SetLanguage(LangFrench);
  }
  TBrowserPage* Page() { return window->CurrentBrowser()->Page(); }
  void Click(const QString& id) {
    Page()->RunScriptAndWait(QStringLiteral("document.getElementById('%1').click(); true").arg(id));
  }

  PrivateBase base;
  std::unique_ptr<TMyrel_Astro_2> window;
};

TEST_F(DocumentTabTest, OpensInATabAnswersItsPageAndClosesItsOwnCopyOnly) {
  Start(false);
  TThemesList& list = window->Windows();
  const int tabs = window->TabCount();
  const QString content = LangResPath(QStringLiteral("zz_essai_document.htm"));
  ASSERT_TRUE(SaveStrToFile(content, QStringLiteral("<h2>Essai</h2><p id=\"para\">Texte du document</p>")));

  TDocumentHtml* first = TDocumentHtml::CreateFromBaseTemplate(nullptr, QStringLiteral("Essai"),
                                                               QStringLiteral("zz_essai_document.htm"),
                                                               QStringLiteral("Essai"), 45, 702);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(window->TabCount(), tabs + 1);
  ASSERT_EQ(list.Count(), 2);
  const TRecTheme rec = list.GetCurrentRecord();
  EXPECT_EQ(rec.KindName, QStringLiteral("FAQ"));
  // Without a chart the title describes the window and there is no chart data.
  EXPECT_EQ(rec.Description, QStringLiteral("Essai"));
  EXPECT_TRUE(rec.ChartData.isEmpty());
  EXPECT_EQ(list.GetChartEvent(-1), nullptr);
  const QString firstPage = first->PageFile;
  EXPECT_TRUE(QFileInfo(firstPage).fileName().startsWith(QLatin1String("__tempfile___Document_g_")));
  EXPECT_EQ(rec.PageUrl, PathToFileUrl(firstPage));
  // The inner page is loaded by the frame page's own script.
  EXPECT_TRUE(PageSays(Page(), QStringLiteral("!!document.getElementById('para')")));
  EXPECT_EQ(PageText(Page(), QStringLiteral("#para")), QStringLiteral("Texte du document"));
  EXPECT_EQ(PageText(Page(), QStringLiteral("#cmdclose")), QStringLiteral("Fermer"));
  EXPECT_TRUE(LoadFileToStr(firstPage).contains(QLatin1String("css/StyleZULInterp.css")));

  // The mail link of the tool bar: the inner page goes into the mail page.
  QFile::remove(LangResPath(QStringLiteral("__tempfile__mail.htm")));
  Click(QStringLiteral("cmdmail"));
  EXPECT_TRUE(QTest::qWaitFor([] { return QFileInfo::exists(LastMailPage()); }, 60000));
  const QString mail = LoadFileToStr(LastMailPage());
  EXPECT_TRUE(mail.contains(QLatin1String("<p id=\"para\">Texte du document</p>")));
  EXPECT_FALSE(mail.contains(QLatin1String("*tble*")));

  // A second document: the next number, and the table of symbols keeps its own styles.
  const int counter = DocumentPageCounter();
  TDocumentHtml* second = TDocumentHtml::CreateFromBaseTemplate(nullptr, QStringLiteral("Symboles"),
                                                                QStringLiteral("tableausymboles.htm"),
                                                                QStringLiteral("Symboles"), 7, 706);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(DocumentPageCounter(), counter + 1);
  EXPECT_NE(second->PageFile, firstPage);
  EXPECT_FALSE(LoadFileToStr(second->PageFile).contains(QLatin1String("StyleZULInterp.css"), Qt::CaseInsensitive));
  EXPECT_EQ(window->TabCount(), tabs + 2);
  const QString secondPage = second->PageFile;

  // Closing from the page: the tab and its copy go, the other document's files stay.
  Click(QStringLiteral("cmdclose"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return list.Count() == 2; }, 60000));
  EXPECT_EQ(window->TabCount(), tabs + 1);
  EXPECT_FALSE(QFileInfo::exists(secondPage));
  EXPECT_TRUE(QFileInfo::exists(firstPage));
  EXPECT_TRUE(QFileInfo::exists(content));

  // The page's navigations as the controller decides them.
  ASSERT_EQ(list.GetCurrentIndex(), 1);
  struct Case {
    QString url;
    bool cancelled;
    QString contentPage;  // after the command
  };
  const QString folder = PathToFileUrl(LanguageFolder());
  const Case cases[] = {
      {PathToFileUrl(content), false, QStringLiteral("zz_essai_document.htm")},  // a link to an existing page
      {folder, true, QStringLiteral("zz_essai_document.htm")},                   // the folder itself
      {folder + QStringLiteral("/nowhere.htm"), true, QStringLiteral("zz_essai_document.htm")},
      {folder + QStringLiteral("/famous_gen"), true, QStringLiteral("celebres.htm")},
      {folder + QStringLiteral("/famousSportifs.htm"), true, QStringLiteral("famoussportifs.htm")},
      // Two keywords: the first of the table decides, the window stays open.
      {folder + QStringLiteral("/call_help_close"), true, QStringLiteral("famoussportifs.htm")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url.toStdString());
    EXPECT_EQ(first->HandleCommand(c.url), c.cancelled);
    EXPECT_EQ(first->ContentPage, c.contentPage);
  }
  QTest::qWait(50);
  EXPECT_EQ(list.Count(), 2);

  // The last document closes: its copy goes too, the page it showed stays.
  Click(QStringLiteral("cmdclose"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return list.Count() == 1; }, 60000));
  EXPECT_FALSE(QFileInfo::exists(firstPage));
  EXPECT_TRUE(QFileInfo::exists(content));
  EXPECT_EQ(window->TabCount(), tabs);
}

TEST_F(DocumentTabTest, InterpretationMenuShowsThePageOfTheChartInADocumentTab) {
  InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
  Start(true);
  TThemesList& list = window->Windows();
  TAstroEvent& chart = *list.GetChartEvent(0);
  // Read as a birth chart, which the interpretations serve.
  chart.SetChartKind(107);
  const QString sunSign = ZodiacSignName(SignOfLongitude(chart.Chart.Points[0].Longitude));
  ASSERT_FALSE(sunSign.isEmpty());
  QAction* action = window->findChild<QAction*>(QStringLiteral("Signesmaaisonsetaspects1"));
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->text(), QStringLiteral("Planets in signs, houses and aspects"));
  const int tabs = window->TabCount();
  action->trigger();
  for (const auto& r : RecordingMessageBoxService()->requests) ADD_FAILURE() << r.message.toStdString();
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(window->TabCount(), tabs + 1);
  EXPECT_EQ(list.GetCurrentRecord().KindName, QStringLiteral("Interpretations"));
  TDocumentHtml* doc = dynamic_cast<TDocumentHtml*>(list.GetCurrentRecord().Object);
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(QFileInfo(doc->PageFile).fileName().startsWith(QLatin1String("baseInterp_")));
  // The document keeps a copy of the chart, not the chart itself.
  ASSERT_NE(doc->Chart(), nullptr);
  EXPECT_NE(doc->Chart(), &chart);
  EXPECT_EQ(doc->Chart()->Chart.Names[D_nom], chart.Chart.Names[D_nom]);
  // The page, read back: the text of the chart, the Sun in its sign.
  EXPECT_TRUE(PageSays(Page(), QStringLiteral("document.getElementById('content').innerText.length > 500")));
  const QString text = PageText(Page(), QStringLiteral("#content"));
  EXPECT_TRUE(text.contains(sunSign)) << qPrintable(sunSign) << qPrintable(text.left(800));
  EXPECT_TRUE(RecordingMessageBoxService()->requests.empty());
  InstallMessageBoxService(nullptr);
}

// The French reading of planets in signs, houses and aspects names itself in letters, not
// in entities ("Planètes", never "Plan&egrave;tes"): its tab, the window's title, the page's
// own title and its heading.
TEST_F(DocumentTabTest, FrenchReadingTitlesAreLettersNotEntities) {
  InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
  Start(false);
  TThemesList& list = window->Windows();
  list.GetChartEvent(0)->SetChartKind(107);
  QAction* action = window->findChild<QAction*>(QStringLiteral("Signesmaaisonsetaspects1"));
  ASSERT_NE(action, nullptr);
  action->trigger();
  ASSERT_EQ(list.GetCurrentRecord().KindName, QStringLiteral("Interpretations"));
  ASSERT_TRUE(PageSays(Page(), QStringLiteral("document.getElementById('content').innerText.length > 500")));
  static const QRegularExpression entity(QStringLiteral("&(#\\d+|#x[0-9a-f]+|[a-z]+);"), QRegularExpression::CaseInsensitiveOption);
  const QString heading = PageText(Page(), QStringLiteral("#content h1"));
  const auto pageTitle = Page()->RunScriptAndWait(QStringLiteral("document.title"));
  const QStringList shown = {list.GetCurrentRecord().Title, window->windowTitle(), heading,
                             pageTitle ? pageTitle->toString() : QString()};
  for (const QString& text : shown) EXPECT_FALSE(entity.match(text).hasMatch()) << qPrintable(text);
  EXPECT_TRUE(heading.contains(QString::fromUtf8("Planètes"))) << qPrintable(heading);
  EXPECT_TRUE(list.GetCurrentRecord().Title.contains(QString::fromUtf8("Planètes"))) << qPrintable(list.GetCurrentRecord().Title);
  InstallMessageBoxService(nullptr);
}

TEST_F(DocumentTabTest, AngelsMenuShowsTheChartsGuardianAngelsInADocumentTab) {
  InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
  Start(false);
  TThemesList& list = window->Windows();
  TAstroEvent& chart = *list.GetChartEvent(0);
  chart.SetChartKind(107);
  QAction* action = window->findChild<QAction*>(QStringLiteral("Anges1"));
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->text(), QStringLiteral("Anges"));
  const TGuardianAngels angels = GuardianAngelsOf(chart.Chart.Points[0].Longitude, chart.Chart.Date.GetTrueJulDay());
  ASSERT_TRUE(LocateAngel(angels.BySpan));
  const QString bodyAngel = AngelName();
  ASSERT_FALSE(bodyAngel.isEmpty());
  const int tabs = window->TabCount();
  action->trigger();
  for (const auto& r : RecordingMessageBoxService()->requests) ADD_FAILURE() << r.message.toStdString();
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(window->TabCount(), tabs + 1);
  const TRecTheme rec = list.GetCurrentRecord();
  EXPECT_EQ(rec.KindName, QStringLiteral("Angels"));
  EXPECT_TRUE(rec.Title.contains(QStringLiteral("Les anges gardiens"))) << qPrintable(rec.Title);
  auto* doc = dynamic_cast<TDocumentHtml*>(rec.Object);
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(doc->ContentPage.startsWith(QLatin1String("__TempFile__Angels")));
  // The page read back: the chart's name and the angel of the Sun's five degrees.
  EXPECT_TRUE(PageSays(Page(), QStringLiteral("document.getElementById('content').innerText.length > 200")));
  const QString text = PageText(Page(), QStringLiteral("#content"));
  EXPECT_TRUE(text.contains(bodyAngel)) << qPrintable(bodyAngel) << qPrintable(text.left(800));
  EXPECT_TRUE(text.contains(chart.Chart.Names[D_nom])) << qPrintable(text.left(400));

  // A tab that is not a chart: the command does nothing.
  const int count = list.Count();
  action->trigger();
  EXPECT_EQ(list.Count(), count);
  InstallMessageBoxService(nullptr);
}

}  // namespace

// The famous people: the general page links the two lists written with the program; a
// click shows a list with its sourced birth data, its own link comes back to the
// general page, in the same tab.
TEST_F(DocumentTabTest, TheFamousPeopleListsSwitchInTheirTab) {
  Start(false);
  TThemesList& list = window->Windows();
  auto* item = window->findChild<QAction*>(QStringLiteral("Personnages_celebres1"));
  ASSERT_NE(item, nullptr);
  item->trigger();
  ASSERT_EQ(list.Record(list.GetCurrentIndex()).KindName, QStringLiteral("Famous"));
  const int count = list.Count();
  auto clickLink = [&](const QString& href) {
    EXPECT_TRUE(PageSays(Page(), QStringLiteral("!!document.querySelector('#content a[href=\"%1\"]')").arg(href)));
    Page()->RunScriptAndWait(QStringLiteral("document.querySelector('#content a[href=\"%1\"]').click(); true").arg(href));
  };
  clickLink(QStringLiteral("famoussavants.htm"));
  EXPECT_TRUE(PageSays(Page(), QStringLiteral("document.getElementById('content').innerText.indexOf('Einstein') >= 0")));
  EXPECT_TRUE(PageSays(Page(), QStringLiteral("document.getElementById('content').innerText.indexOf('Ulm') >= 0")));
  clickLink(QStringLiteral("famous_gen.htm"));
  EXPECT_TRUE(PageSays(Page(), QStringLiteral("!!document.querySelector('#content .famouslists')")));
  clickLink(QStringLiteral("famousartistes.htm"));
  EXPECT_TRUE(PageSays(Page(), QStringLiteral("document.getElementById('content').innerText.indexOf('Mozart') >= 0")));
  EXPECT_EQ(list.Count(), count);
}

// A famous chart of the general page opens its file of the examples folder in a chart tab
// of its own, as the file menu would; a name that would leave that folder opens nothing.
TEST_F(DocumentTabTest, AFamousChartLinkOpensTheExamplesFileInAChartTab) {
  Start(false);
  TThemesList& list = window->Windows();
  // A chart of our own in the examples folder, under a name the chart of the moment never has.
  TEphem chart = list.GetChartEvent(0)->Chart;
  chart.Names[D_nom] = QStringLiteral("Zz Essai célèbre");
  ASSERT_TRUE(QDir().mkpath(ExamplesChartsFolder()));
  const QString file = ExamplesChartsFolder() + QStringLiteral("Zz Essai célèbre.astro");
  QString error;
  ASSERT_TRUE(SaveChartFile(file, chart, false, &error)) << qPrintable(error);
  // Beside it, outside the folder, a chart no link may reach.
  const QString outside = QFileInfo(ExamplesChartsFolder() + QStringLiteral("..")).absoluteFilePath() +
                          QStringLiteral("/Zz Dehors.astro");
  chart.Names[D_nom] = QStringLiteral("Zz Dehors");
  ASSERT_TRUE(SaveChartFile(outside, chart, false, &error)) << qPrintable(error);

  window->findChild<QAction*>(QStringLiteral("Personnages_celebres1"))->trigger();
  ASSERT_EQ(list.GetCurrentRecord().KindName, QStringLiteral("Famous"));
  auto* doc = dynamic_cast<TDocumentHtml*>(list.GetCurrentRecord().Object);
  ASSERT_NE(doc, nullptr);
  // The general page lists the file by the link its click navigates to.
  const QString selector = QStringLiteral("#content a[href^=\"famouschart:Zz\"]");
  ASSERT_TRUE(PageSays(Page(), QStringLiteral("!!document.querySelector('%1')").arg(selector)));
  const QString href =
      Page()
          ->RunScriptAndWait(QStringLiteral("document.querySelector('%1').getAttribute('href')").arg(selector))
          .value_or(QVariant())
          .toString();
  EXPECT_EQ(href, QStringLiteral("famouschart:Zz%20Essai%20c%C3%A9l%C3%A8bre.astro"));
  const int count = list.Count();

  // Names that leave the folder, or name no file: refused, nothing opens.
  for (const QString& bad : {QStringLiteral("famouschart:..%2FZz%20Dehors.astro"), QStringLiteral("famouschart:.."),
                             QStringLiteral("famouschart:..%5CZz%20Dehors.astro"), QStringLiteral("famouschart:")}) {
    EXPECT_TRUE(doc->HandleCommand(bad)) << qPrintable(bad);
    EXPECT_EQ(list.Count(), count) << qPrintable(bad);
  }

  EXPECT_TRUE(doc->HandleCommand(href));
  ASSERT_TRUE(QTest::qWaitFor([&] { return list.Count() == count + 1; }, 60000));
  EXPECT_TRUE(list.IsFormChart(-1));
  TAstroEvent* opened = list.GetChartEvent(-1);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->Chart.Names[D_nom], QStringLiteral("Zz Essai célèbre"));
  EXPECT_EQ(QFileInfo(opened->Chart.FileName).canonicalFilePath(), QFileInfo(file).canonicalFilePath());
}
