// Each window under its own name, as a user meets them in both editions: a natal chart and
// the charts derived from it in tabs that tell them apart; a chart opened again brought
// forward under its own title; the astral geography's tab and its compass; the
// encyclopedia's strip; the menu items of the chart shown whatever was shown before.
#include "anne_window.h"
#include "atlas/gui/maps/AstroCarto.h"
#include "calculators/gui/DateNewThmDlg.h"
#include "calculators/gui/DirPrimDlg.h"
#include "chartfiles/gui/OptionsNewThmDlg.h"
#include "foundation/HelpTopics.h"
#include "tools/gui/TechniqueChoiceDialogs.h"
#include "chartfiles/gui/CompareManyDlg.h"
#include "chartfiles/gui/DlgOpenFilethm.h"
#include "printing/gui/HtmlPrinterObject.h"
#include "texts/gui/AboutBox.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/gui/UpDownEdit.h"
#include "foundation/ResTexts.h"
#include "platform/gui/BrowserPage.h"
#include "texts/gui/EncyclExplorer.h"
#include "when_modal.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>

namespace {

constexpr int kWait = 60000;

// Accepts the date dialog of a derived chart as it comes.
void AcceptTheDate(int triesLeft = 1000) {
  QTimer::singleShot(10, [triesLeft] {
    auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dlg && triesLeft > 0) return AcceptTheDate(triesLeft - 1);
    if (dlg) dlg->accept();
  });
}

class TabsAndHeadings : public TAnneWindowTest, public ::testing::WithParamInterface<bool> {
protected:
  void SetUp() override {
    english = GetParam();
    TAnneWindowTest::SetUp();
  }
  TBrowserPage* Page() { return window->CurrentBrowser()->Page(); }
  QAction* Item(const char* name) {
    QAction* a = window->findChild<QAction*>(QLatin1String(name));
    EXPECT_NE(a, nullptr) << name;
    return a;
  }
  // The names of the tab row of a page, in order, once it shows `count` of them.
  QStringList RowNames(TBrowserPage* page, int count) {
    const QString script = QStringLiteral(
        "JSON.stringify(Array.from(document.querySelectorAll('#tabbar span[id^=\"t\"]')).map(function(s){"
        "return s.textContent.trim();}))");
    QStringList names;
    (void)QTest::qWaitFor(
        [&] {
          names.clear();
          const QJsonArray a =
              QJsonDocument::fromJson(page->RunScriptAndWait(script).value_or(QVariant()).toString().toUtf8()).array();
          for (const auto& v : a) names << v.toString();
          return names.size() == count;
        },
        kWait);
    return names;
  }
  bool English() const { return GetParam(); }
};

// Anne, her solar and lunar returns and her secondary progressions: four tabs, four names.
// Each derived chart's tab says its kind and its date after Anne's name, so that the chart
// the next command runs on can be told from the others.
TEST_P(TabsAndHeadings, EachChartTabNamesItsChart) {
  struct TDerived {
    int kind;
    const char* french;
    const char* english;
  };
  const TDerived derived[] = {{156, "Révolution solaire", "Solar return"},
                              {157, "Révolution lunaire", "Lunar return"},
                              {153, "Progressions secondaires", "Secondary progressions"}};
  for (const TDerived& d : derived) {
    window->ActivateDocTab(0);
    AcceptTheDate();
    ASSERT_TRUE(window->OpenEventChart(d.kind)) << d.kind;
  }
  const QStringList names = RowNames(Page(), 4);
  ASSERT_EQ(names.size(), 4) << names.join(QStringLiteral(" | ")).toStdString();
  EXPECT_EQ(names[0], QStringLiteral("Anne"));
  const QRegularExpression date(QStringLiteral("\\b\\d\\d/\\d\\d/\\d{4}\\b"));
  for (int i = 1; i < 4; ++i) {
    const TDerived& d = derived[i - 1];
    const QString kind = QString::fromUtf8(English() ? d.english : d.french);
    SCOPED_TRACE(names[i].toStdString());
    EXPECT_TRUE(names[i].startsWith(QStringLiteral("Anne — ")));
    EXPECT_TRUE(names[i].contains(kind, Qt::CaseInsensitive)) << kind.toStdString();
    EXPECT_TRUE(date.match(names[i]).hasMatch());
  }
  EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 4) << "four charts, four names";
  // The row's names are not cut by its width either: the longest is seen whole.
  EXPECT_TRUE(PageSays(Page(), QStringLiteral("Array.from(document.querySelectorAll('#tabbar span[id^=\"t\"]'))"
                                              ".every(function(s){return s.scrollWidth<=s.clientWidth+1;})")))
      << Page()
             ->RunScriptAndWait(QStringLiteral("Array.from(document.querySelectorAll('#tabbar span[id^=\"t\"]'))"
                                               ".map(function(s){return s.scrollWidth+'/'+s.clientWidth;}).join(' ')"))
             .value_or(QVariant())
             .toString()
             .toStdString();
}

// Ctrl+O on a chart that is open brings its tab forward under its own title, whether
// another window or the chart itself was shown; the dialog starts in the charts folder.
TEST_P(TabsAndHeadings, OpeningAnOpenChartBringsItsTabForward) {
  // The charts folder of a first start, made as the installation makes it.
  ASSERT_TRUE(QDir().mkpath(ChartsFolder()));
  const QString anneFile = window->Windows().ChartWinAt(0)->Event->Chart.FileName;
  ASSERT_FALSE(anneFile.isEmpty());
  ASSERT_TRUE(window->OpenChartFile(SaveChart(QStringLiteral("Bernard"), kAnneJd + 400)));
  ASSERT_EQ(window->Windows().GetCurrentIndex(), 1);
  QString startFolder;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    WhenModal<TDlgOpenFilethm>([&](TDlgOpenFilethm* dlg) {
      if (startFolder.isEmpty()) startFolder = dlg->CurrentFolder();
      dlg->GoToFolder(QFileInfo(anneFile).absolutePath());
      ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->ListedNames().contains(QFileInfo(anneFile).fileName()); }, kWait));
      ASSERT_TRUE(dlg->SelectFile(QFileInfo(anneFile).fileName()));
      QTest::mouseClick(dlg->Button2, Qt::LeftButton);
    });
    Item("Ouvrirdanslerpertoirecourant1")->trigger();
    EXPECT_EQ(window->Windows().Count(), 2) << "not opened twice";
    EXPECT_EQ(window->Windows().GetCurrentIndex(), 0);
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("Anne"))) << window->windowTitle().toStdString();
    EXPECT_TRUE(PageSays(Page(), QStringLiteral("(function(){var a=document.querySelector('#tabbar .tabactive');"
                                                "return !!a&&a.textContent.trim()==='Anne';})()")));
  }
  EXPECT_EQ(QFileInfo(startFolder).canonicalFilePath(), QFileInfo(ChartsFolder()).canonicalFilePath())
      << startFolder.toStdString();
}

// The astral geography: its tab named as its menu item, and the compass in the page's frame
// (the frame shows the compass page, not the tab's own page again).
TEST_P(TabsAndHeadings, AstralGeographyShowsItsCompass) {
  Item("Gographieastrale1")->trigger();
  ASSERT_EQ(window->Windows().Record(window->Windows().GetCurrentIndex()).KindName, QStringLiteral("AstroGeo"));
  auto* carto = window->findChild<TAstroCarto*>();
  ASSERT_NE(carto, nullptr);
  TBrowserPage* page = carto->EmbeddedWB2->Page();
  const QString caption = QString::fromUtf8(English() ? "Astral geography" : "Géographie astrale");
  const QStringList names = RowNames(carto->EmbeddedWB1->Page(), 2);
  ASSERT_EQ(names.size(), 2);
  EXPECT_EQ(names[1], caption);
  // The frame's file is another than the page's own, and shows the compass.
  ASSERT_TRUE(PageSays(page, QStringLiteral("!!document.getElementById('localspacemap')")));
  const QString frame = page->RunScriptAndWait(QStringLiteral("document.getElementById('localspacemap').getAttribute('src')"))
                            .value_or(QVariant())
                            .toString();
  EXPECT_NE(QFileInfo(frame).fileName().toLower(), QFileInfo(carto->MapPage()).fileName().toLower());
  EXPECT_TRUE(PageSays(page, QStringLiteral("(function(){var f=document.getElementById('localspacemap');"
                                            "var d=f&&f.contentDocument;return !!d&&!!d.getElementById('compass')&&"
                                            "!d.getElementById('localspacemap');})()")));
}

// The encyclopedia's strip is headed with its own name, and its tab row shows its own tab
// with the others.
TEST_P(TabsAndHeadings, EncyclopediaUnderItsOwnHeading) {
  for (const char* name : {"Bernard", "Claire", "Denis", "Emma", "François"})
    ASSERT_TRUE(window->OpenChartFile(SaveChart(QString::fromUtf8(name), kAnneJd + 100 * std::strlen(name))));
  Item("Encyclopedie1")->trigger();
  auto* explorer = window->findChild<Tencyclexplorer*>();
  ASSERT_NE(explorer, nullptr);
  TBrowserPage* strip = explorer->EmbeddedWB2->Page();
  const QString heading = QString::fromUtf8(English() ? "Encyclopedia" : "Encyclopédie");
  EXPECT_TRUE(QTest::qWaitFor([&] { return PageText(strip, QStringLiteral("b")) == heading; }, kWait))
      << PageText(strip, QStringLiteral("b")).toStdString();
  const QStringList names = RowNames(strip, window->Windows().Count());
  ASSERT_EQ(names.size(), window->Windows().Count());
  // The shown window's tab (the encyclopedia's, the last) lies inside the row.
  EXPECT_TRUE(PageSays(strip, QStringLiteral("(function(){var bar=document.getElementById('tabbar');"
                                             "var a=bar.querySelector('.tabactive');if(!a)return false;"
                                             "var b=bar.getBoundingClientRect(),r=a.getBoundingClientRect();"
                                             "return r.width>0&&r.left>=b.left-1&&r.right<=b.right+1;})()")))
      << strip->RunScriptAndWait(QStringLiteral(
                 "(function(){var o=[];document.body.childNodes.forEach(function(c){if(!c.getBoundingClientRect)return;"
                 "var r=c.getBoundingClientRect();o.push((c.id||c.tagName)+' '+Math.round(r.left)+'..'+Math.round(r.right)+"
                 "' '+getComputedStyle(c).flex+' '+getComputedStyle(c).overflowX);});var bar=document.getElementById('tabbar');"
                 "var a=bar.querySelector('.tabactive');if(a){var q=a.getBoundingClientRect();o.push('active '+q.left+'..'+q.right);}"
                 "o.push('sw '+bar.scrollWidth+' cw '+bar.clientWidth+' sl '+bar.scrollLeft+' vw '+window.innerWidth);return o.join(' | ');})()"))
             .value_or(QVariant())
             .toString()
             .toStdString();
}

// The items whose state hangs on the chart are those of the chart shown when their menu
// opens, whatever menu was opened before and on whatever window: the fixed-star lists and
// the risings in "Tables et listes", the return's analyses in "Infos".
TEST_P(TabsAndHeadings, ChartItemsFollowTheWindowShown) {
  const char* items[] = {"Liste_des_etoiles_fixes1", "Liste_de_toutes_les_etoiles_fixes1", "Leverset1",
                         "Leveretcoucherdestoiles1", "Anlyserdelarvolution1", "Analysedelapriode1"};
  auto states = [&] {
    QStringList s;
    for (const char* name : items) s << QStringLiteral("%1=%2").arg(QLatin1String(name)).arg(Item(name)->isEnabled());
    return s.join(u' ');
  };
  auto open = [&](const char* menu) {
    auto* m = window->findChild<QMenu*>(QLatin1String(menu));
    ASSERT_NE(m, nullptr) << menu;
    emit m->aboutToShow();
  };
  // Anne's solar return (the return items on), then Anne again (off), then the return.
  AcceptTheDate();
  ASSERT_TRUE(window->OpenEventChart(156));
  QStringList seen;
  for (int w : {0, 1, 0, 1}) {
    SCOPED_TRACE(w);
    window->ActivateDocTab(w);
    QCoreApplication::processEvents();
    // The user opens "Tables et listes" first, then the menus of the calculations.
    open("Tablesetlistes1");
    const QString shown = states();
    for (const char* menu : {"Calculs2", "Infos1", "Informationsdiverses1"}) open(menu);
    EXPECT_EQ(shown.toStdString(), states().toStdString());
    seen << shown;
  }
  EXPECT_EQ(seen[0], seen[2]);
  EXPECT_EQ(seen[1], seen[3]);
  EXPECT_TRUE(seen[1].contains(QStringLiteral("Anlyserdelarvolution1=1"))) << "her return is one";
  EXPECT_TRUE(seen[0].contains(QStringLiteral("Anlyserdelarvolution1=0"))) << "Anne's natal chart is no return";
}

// The help buttons of the equal houses, the primary directions, the HTML chart and the
// new chart's options: available, each opening a page of its topic in the edition's help.
TEST_P(TabsAndHeadings, HelpButtonsOpenTheirPages) {
  QList<int> topics;
  InstallHelpTopicHandler([&topics](int topic) { topics << topic; });
  struct TCase {
    std::function<QDialog*()> make;
    std::function<QPushButton*(QDialog*)> help;
    const char* french;  // words of its page's title
    const char* english;
  };
  TEphem chart = window->Windows().ChartWinAt(0)->Event->Chart;
  const TCase cases[] = {
      {[&] { return new TDlgPlanesEgales(window.get()); },
       [](QDialog* d) { return static_cast<TDlgPlanesEgales*>(d)->HelpBtn; }, "Maisons égales", "Equal houses"},
      {[&] { return new TDlgDirPrim(window.get()); }, [](QDialog* d) { return static_cast<TDlgDirPrim*>(d)->HelpBtn; },
       "directions primaires", "Primary directions"},
      {[&] { return new TDlgOptionsCreationHTML(window.get()); },
       [](QDialog* d) { return static_cast<TDlgOptionsCreationHTML*>(d)->HelpBtn; }, "carte en HTML", "HTML chart"},
      {[&] { return new TDlgOptionsNewTHM(window.get(), chart); },
       [](QDialog* d) { return static_cast<TDlgOptionsNewTHM*>(d)->HelpBtn; }, "Créer un thème", "chart"},
  };
  for (const TCase& c : cases) {
    std::unique_ptr<QDialog> dlg(c.make());
    QPushButton* help = c.help(dlg.get());
    SCOPED_TRACE(dlg->objectName().toStdString());
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isEnabled());
    topics.clear();
    QTest::mouseClick(help, Qt::LeftButton);
    ASSERT_EQ(topics.size(), 1);
    const QString page = LoadFileToStr(LangResPath(QStringLiteral("help/%1.htm").arg(topics[0], 4, 10, QLatin1Char('0'))));
    EXPECT_TRUE(page.contains(QString::fromUtf8(English() ? c.english : c.french), Qt::CaseInsensitive))
        << topics[0] << " " << page.left(300).toStdString();
  }
  InstallHelpTopicHandler(nullptr);
}

// The about box is captioned after its menu item; the comparison list's buttons show their
// words whole; the shad bala document's title joins the name and the title by one dash.
TEST_P(TabsAndHeadings, CaptionsAndButtonsReadWhole) {
  QString about;
  WhenModal<TAboutBox>([&about](TAboutBox* d) {
    about = d->windowTitle();
    d->reject();
  });
  Item("Apropos1")->trigger();
  QString item = Item("Apropos1")->text().remove(u'&').trimmed();
  if (item.endsWith(QChar(0x2026))) item.chop(1);
  EXPECT_TRUE(about.startsWith(item.trimmed())) << about.toStdString() << " / " << item.toStdString();

  TRecherchesFichiers list(window.get(), window->Windows().ChartWinAt(0)->Event->Chart, {});
  int buttons = 0;
  for (QPushButton* b : list.findChildren<QPushButton*>()) {
    if (b->text().isEmpty() || !b->isVisibleTo(&list)) continue;
    ++buttons;
    EXPECT_GE(b->width(), QFontMetrics(b->font()).horizontalAdvance(b->text()) + 8) << b->text().toStdString();
    EXPECT_LE(b->geometry().right(), list.width()) << b->text().toStdString();
  }
  EXPECT_GE(buttons, 5);

  Item("ShadBalasForcesplantaires1")->trigger();
  ASSERT_EQ(window->Windows().Record(window->Windows().GetCurrentIndex()).KindName, QStringLiteral("ShadBalas"));
  const QString title = window->windowTitle();
  EXPECT_TRUE(title.startsWith(QString::fromUtf8("Anne — "))) << title.toStdString();
  EXPECT_FALSE(title.contains(QString::fromUtf8("; —"))) << title.toStdString();
}

// Without a printer, the classic chart is proposed as a PDF named after the chart in a
// folder that exists; its print window stands over the main window.
TEST_P(TabsAndHeadings, PdfOfAChartIsNamedAfterIt) {
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "a printer is installed";
  // The file dialogs this test meets, answered while it runs and no longer.
  QString folder, name;
  const QString pdf = dir.filePath(QStringLiteral("infos.pdf"));
  int dialogs = 0;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dlg) return;
    auto* edit = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (++dialogs == 1) {
      folder = dlg->directory().absolutePath();
      name = edit ? edit->text() : QString();
      dlg->reject();
    } else {
      TypePathAndAccept(dlg, pdf);
    }
  });
  watch.start(10);
  const size_t boxes = RecordingMessageBoxService()->requests.size();
  Item("PrintChart1")->trigger();
  EXPECT_EQ(RecordingMessageBoxService()->requests.size(), boxes);
  EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
  EXPECT_NE(QFileInfo(folder).canonicalFilePath(), QFileInfo(QDir::currentPath()).canonicalFilePath())
      << "not the program's working folder";
  EXPECT_TRUE(name.startsWith(QStringLiteral("Anne"))) << name.toStdString();
  EXPECT_TRUE(name.endsWith(QStringLiteral(".pdf"))) << name.toStdString();

  Item("Anaylsesdiverses1")->trigger();
  THtmlPrinterObject* printed = nullptr;
  ASSERT_TRUE(QTest::qWaitFor([&] { return (printed = window->findChild<THtmlPrinterObject*>()) != nullptr; }, kWait));
  EXPECT_LT((window->frameGeometry().center() - printed->frameGeometry().center()).manhattanLength(), 40)
      << printed->x() << "," << printed->y() << " main " << window->x() << "," << window->y() << " "
      << window->width() << "x" << window->height();
  // Its print ended (the second file dialog answered) before the window goes.
  (void)QTest::qWaitFor([&] { return QFileInfo(pdf).size() > 0; }, kWait);
  watch.stop();
  delete printed;
}

// Yearly secondary progressions ask a year alone, and their dialog says so and where the
// day is chosen; a return, which asks its year alone too, says nothing of a day.
TEST_P(TabsAndHeadings, TheDateDialogSaysWhatItAsks) {
  Vars.IsDailyDate = false;
  struct TCase {
    const char* item;
    const char* key;
  };
  for (const TCase& c : {TCase{"Progressionssecondaires1", "lab2ddprog"}, TCase{"Rvolutionsolaire3", "lab2ddyear"}}) {
    SCOPED_TRACE(c.item);
    window->ActivateDocTab(0);
    window->RefreshMenus(true);
    QString text;
    bool dayShown = true;
    WhenModal<TDlgDateNewThm1>([&](TDlgDateNewThm1* d) {
      text = d->Label2->text();
      dayShown = d->EJ->isVisible();
      d->reject();
    });
    Item(c.item)->trigger();
    EXPECT_FALSE(dayShown);
    EXPECT_EQ(text, GetResText(QLatin1String(c.key)));
    EXPECT_FALSE(text.isEmpty());
  }
}

INSTANTIATE_TEST_SUITE_P(BothEditions, TabsAndHeadings, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "English" : "French"; });

}  // namespace
