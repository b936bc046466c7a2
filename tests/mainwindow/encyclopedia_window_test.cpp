// The encyclopedia as a user meets it, offscreen, in both editions: "Encyclopédie" opens
// the course tab on its opening document; a link of the page, the toolbar and the history
// move through the course; a bookmark survives closing and reopening; printing the
// chapter writes a PDF of the page holding every title of the chapter (no printer here); after
// closing, the installed files of the documents folder are all there, unchanged.
#include "anne_window.h"
#include "when_modal.h"
#include "../shared/pdf_text.h"

#include "foundation/Folders.h"
#include "foundation/ResTexts.h"
#include "printing/gui/HtmlPrinterObject.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "platform/gui/BrowserPage.h"
#include "texts/gui/EncyclExplorer.h"
#include "texts/gui/Fontlist.h"

#include <QAction>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTreeWidget>
#include <QPrinterInfo>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <map>

namespace {

constexpr int kWait = 60000;

// Every file of a folder (its subfolders too) with the hash of its bytes.
std::map<QString, QByteArray> FolderHashes(const QString& folder) {
  std::map<QString, QByteArray> out;
  QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = it.next();
    QFile f(file);
    if (f.open(QIODevice::ReadOnly))
      out[QDir(folder).relativeFilePath(file)] = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
  }
  return out;
}

class EncyclopediaWindow : public TStartedWindowTest, public ::testing::WithParamInterface<bool> {
protected:
  void SetUp() override {
    english = GetParam();
    TStartedWindowTest::SetUp();
  }
  Tencyclexplorer* Open() {
    QAction* item = window->findChild<QAction*>(QStringLiteral("Encyclopedie1"));
    EXPECT_NE(item, nullptr);
    if (!item) return nullptr;
    EXPECT_TRUE(item->isEnabled());
    item->trigger();
    return window->findChild<Tencyclexplorer*>();
  }
  // Waits until the page browser shows the page of `fileName`'s record: its heading.
  static bool Shows(Tencyclexplorer* e, const QString& title) {
    return PageSays(e->WebBrowser2->Page(),
                    QStringLiteral("document.querySelector('h1') && document.querySelector('h1').innerText.trim() == ") +
                        u'"' + title + u'"');
  }
  QString Caption(const char* chapter, const char* title) const {
    return FormatResText(QStringLiteral("enc_caption"), QString::fromUtf8(chapter), QString::fromUtf8(title));
  }
  void CloseEncyclopedia() {
    for (int i = window->Windows().Count() - 1; i >= 0; --i)
      if (window->Windows().Record(i).KindName == QLatin1String("Encyclo")) window->CloseWindow(i);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->findChild<Tencyclexplorer*>() == nullptr; }, kWait));
  }
  const char* T(const char* fr, const char* en) const { return english ? en : fr; }
};

}  // namespace

TEST_P(EncyclopediaWindow, ReadsLinksMovesBookmarksPrintsAndLeavesTheFolderAsInstalled) {
  const QString folder = EncyclopediaDocumentsFolder();
  const auto installed = FolderHashes(folder);
  ASSERT_TRUE(installed.count(QStringLiteral("t1_conseils.htm")));
  ASSERT_TRUE(installed.count(QStringLiteral("TocCours.txt")));
  // Bookmarks left by an earlier run: a line that is no row goes.
  {
    QFile marks(folder + QStringLiteral("signets.txt"));
    ASSERT_TRUE(marks.open(QIODevice::WriteOnly));
    marks.write("not a row\n(3) x\n");
  }

  Tencyclexplorer* e = Open();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Bookmarks(), QStringList({QStringLiteral("(3) x")}));
  EXPECT_EQ(window->Windows().Record(window->Windows().GetCurrentIndex()).KindName, QStringLiteral("Encyclo"));
  // The opening document, with its caption.
  EXPECT_EQ(e->ShownFile(), QStringLiteral("t1_conseils.htm"));
  ASSERT_TRUE(Shows(e, QString::fromUtf8(T("Conseils pour débuter", "Advice for beginners"))));
  EXPECT_EQ(e->Caption(), Caption("Introduction", T("Conseils pour débuter", "Advice for beginners")));
  EXPECT_TRUE(window->windowTitle().contains(e->Caption())) << qPrintable(window->windowTitle());
  // One tab, reused.
  const int tabs = window->Windows().Count();
  window->findChild<QAction*>(QStringLiteral("Encyclopedie1"))->trigger();
  EXPECT_EQ(window->Windows().Count(), tabs);
  EXPECT_EQ(window->findChildren<Tencyclexplorer*>().size(), 1);

  // A click on the link to the houses shows that document.
  ASSERT_TRUE(e->WebBrowser2->Page()
                  ->RunScriptAndWait(QStringLiteral("document.querySelector('a[href=\"maisons.htm\"]').click(); 1"))
                  .has_value());
  ASSERT_TRUE(Shows(e, QString::fromUtf8(T("Les maisons", "The houses"))));
  EXPECT_EQ(e->Caption(), Caption(T("Les signes et les maisons", "Signs and houses"), T("Les maisons", "The houses")));
  // The caption follows the document shown, in the tab row and in the frame.
  EXPECT_EQ(window->Windows().Record(window->Windows().GetCurrentIndex()).Title, e->Caption());
  EXPECT_TRUE(window->windowTitle().contains(e->Caption())) << qPrintable(window->windowTitle());
  // Its picture was taken out of table Images beside the page.
  EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("images/maisons.svg")));

  // Previous, next, chapter start and end, as a reader expects.
  e->findChild<QToolButton*>(QStringLiteral("Button11"))->click();
  EXPECT_EQ(e->ShownFile(), QStringLiteral("elements.htm"));
  e->findChild<QToolButton*>(QStringLiteral("Button10"))->click();
  EXPECT_EQ(e->ShownFile(), QStringLiteral("signes.htm"));
  e->findChild<QToolButton*>(QStringLiteral("Button15"))->click();
  EXPECT_EQ(e->ShownFile(), QStringLiteral("maisons.htm"));
  e->findChild<QToolButton*>(QStringLiteral("Button14"))->click();
  EXPECT_EQ(e->ShownFile(), QStringLiteral("aspects.htm"));
  ASSERT_TRUE(Shows(e, QString::fromUtf8(T("Les aspects majeurs", "The major aspects"))));
  // History: back twice, forward once.
  const QStringList history = e->History();
  ASSERT_GE(history.size(), 5);
  e->findChild<QToolButton*>(QStringLiteral("Button12"))->click();
  EXPECT_EQ(e->ShownFile(), QStringLiteral("signes.htm"));  // aspects came after maisons, elements, signes
  e->findChild<QToolButton*>(QStringLiteral("Button12"))->click();
  EXPECT_EQ(e->ShownFile(), QStringLiteral("elements.htm"));
  e->findChild<QToolButton*>(QStringLiteral("Button13"))->click();
  EXPECT_EQ(e->ShownFile(), QStringLiteral("signes.htm"));
  // A contents entry naming no record: a short page says so.
  e->ShowFileName(QStringLiteral("absent.htm"));
  ASSERT_TRUE(Shows(e, GetResText(QStringLiteral("enc_absent_title"))));
  // A search row whose number does not read shows nothing and raises nothing.
  EXPECT_FALSE(e->ShowRow(QStringLiteral("(x) Rien")));

  // Search: "Noeud" typed reads "nœud" and finds the nodes (in English, "Node").
  e->Edit1->setText(english ? QStringLiteral("Node") : QStringLiteral("Noeud"));
  QTest::keyClick(e->Edit1, Qt::Key_Return);
  EXPECT_EQ(e->Edit1->text(), english ? QStringLiteral("node") : QStringLiteral("nœud"));
  ASSERT_EQ(e->ListBox2->count(), 1);
  EXPECT_TRUE(e->ListBox2->item(0)->text().startsWith(QStringLiteral("(6) ")));

  // The orbs chosen in the contents, and a bookmark on them, kept to the next opening.
  const auto entries =
      e->TreeView1->findItems(QString::fromUtf8(T("Les orbes", "Orbs")), Qt::MatchExactly | Qt::MatchRecursive);
  ASSERT_EQ(entries.size(), 1);
  e->TreeView1->setCurrentItem(entries.first());
  EXPECT_EQ(e->ShownFile(), QStringLiteral("orbes.htm"));
  ASSERT_TRUE(Shows(e, QString::fromUtf8(T("Les orbes", "Orbs"))));
  e->findChild<QToolButton*>(QStringLiteral("Button3"))->click();
  ASSERT_EQ(e->Bookmarks().size(), 2);

  // Printing the chapter of the aspects: a PDF holding both its titles.
  if (QPrinterInfo::availablePrinterNames().isEmpty()) {
    const QString pdf = dir.filePath(QStringLiteral("chapitre.pdf"));
    WhenModal<QFileDialog>([pdf](QFileDialog* dlg) {
      TypePathAndAccept(dlg, pdf);
    });
    e->findChild<QAction*>(QStringLiteral("Imprimertoutlechapitre1"))->trigger();
    THtmlPrinterObject* w = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (w = window->findChild<THtmlPrinterObject*>()) != nullptr; }, kWait));
    QSignalSpy printed(w, &THtmlPrinterObject::printed);
    ASSERT_TRUE(printed.wait(kWait));
    ASSERT_TRUE(printed.at(0).at(0).toBool());
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5).startsWith("%PDF-"));
    // The sheets are pictures of the page: its text is read from the page printed, the
    // chapter's name from the sheet's header.
    EXPECT_TRUE(PdfText(pdf).isEmpty() ||
                PdfText(pdf).contains(QString::fromUtf8(T("Les aspects", "The aspects"))));
    const auto v = w->Browser()->Page()->RunScriptAndWait(QStringLiteral("document.body.innerText"));
    const QString text = v ? v->toString().simplified() : QString();
    EXPECT_TRUE(text.contains(QString::fromUtf8(T("Les aspects majeurs", "The major aspects")))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QString::fromUtf8(T("Les orbes", "Orbs")))) << qPrintable(text);
    EXPECT_FALSE(text.contains(QString::fromUtf8(T("Les maisons", "The houses"))));
    w->close();
  }

  CloseEncyclopedia();
  // Every installed file is there, byte for byte; the pages written are gone.
  const auto after = FolderHashes(folder);
  for (const auto& [file, hash] : installed) {
    ASSERT_TRUE(after.count(file)) << qPrintable(file);
    EXPECT_EQ(after.at(file), hash) << qPrintable(file);
  }
  for (const auto& [file, hash] : after)
    EXPECT_FALSE(file.startsWith(QLatin1String("__tempfile__")) || file == QLatin1String("chapter.htm") ||
                 file.startsWith(QLatin1String("images/")))
        << qPrintable(file);

  // Reopened on the last document, with its bookmark.
  e = Open();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->ShownFile(), QStringLiteral("orbes.htm"));
  ASSERT_EQ(e->Bookmarks().size(), 2);
  EXPECT_TRUE(e->Bookmarks().last().startsWith(QStringLiteral("(11) ")));
  CloseEncyclopedia();
}

// The keys of the explorer, with the focus in it: Ctrl+H the history, Ctrl+T the contents,
// Ctrl+O hides and shows the tools, Ctrl+S places a bookmark, F1 shows how to read the course.
TEST_P(EncyclopediaWindow, KeysActInTheExplorer) {
  Tencyclexplorer* e = Open();
  ASSERT_NE(e, nullptr);
  window->show();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  e->TreeView1->setFocus();
  QWidget* at = e->TreeView1;
  QTest::keyClick(at, Qt::Key_H, Qt::ControlModifier);
  EXPECT_EQ(e->PageControl1->currentIndex(), 1);
  QTest::keyClick(at, Qt::Key_T, Qt::ControlModifier);
  EXPECT_EQ(e->PageControl1->currentIndex(), 0);
  QTest::keyClick(at, Qt::Key_O, Qt::ControlModifier);
  EXPECT_FALSE(e->PageControl1->isVisibleTo(e));
  QTest::keyClick(e->Button5, Qt::Key_O, Qt::ControlModifier);
  EXPECT_TRUE(e->PageControl1->isVisibleTo(e));
  const qsizetype marks = e->Bookmarks().size();
  QTest::keyClick(at, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(e->Bookmarks().size(), marks + 1);
  QTest::keyClick(at, Qt::Key_F1);
  EXPECT_EQ(e->ShownFile(), QStringLiteral("Viewer.htm"));
  // The same document shown again is neither rendered nor loaded again.
  const QString page = e->ShownPage();
  e->ShowFileName(QStringLiteral("viewer.htm"));
  EXPECT_EQ(e->ShownPage(), page);
  CloseEncyclopedia();
}

// The font button: the family chosen goes into both style sheets of the documents folder
// and the document shown is rendered again with it; the next opening keeps it.
TEST_P(EncyclopediaWindow, FontChosenRewritesTheSheetsAndTheShownPage) {
  Tencyclexplorer* e = Open();
  ASSERT_NE(e, nullptr);
  const QString before = e->ShownPage();
  bool asked = false;
  WhenModal<TDlgFontList>([&](TDlgFontList* dlg) {
    asked = true;
    EXPECT_FALSE(dlg->ButtonColors->isVisible());  // no colour for the course
    EXPECT_TRUE(dlg->SelectFont(QStringLiteral("DejaVu Serif")));
    dlg->Button1->click();
  });
  e->findChild<QToolButton*>(QStringLiteral("Button9"))->click();
  ASSERT_TRUE(asked);
  const QString folder = EncyclopediaDocumentsFolder();
  for (const char* sheet : {"stylezulinterp.css", "stylezulinterpdeg.css"}) {
    QFile f(folder + QLatin1String(sheet));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QStringLiteral("font-family: DejaVu Serif;"))) << sheet;
  }
  EXPECT_EQ(e->ShownFile(), QStringLiteral("t1_conseils.htm"));
  EXPECT_NE(e->ShownPage(), before);
  ASSERT_TRUE(PageSays(e->WebBrowser2->Page(),
                       QStringLiteral("getComputedStyle(document.body).fontFamily.indexOf('DejaVu Serif') >= 0")));
  CloseEncyclopedia();
  QSettings state(folder + QStringLiteral("brs.ini"), QSettings::IniFormat);
  EXPECT_EQ(state.value(QStringLiteral("FONTES/fnt")).toString(), QStringLiteral("DejaVu Serif"));
}

// The command page beside the course speaks for the main window: an open-window command
// navigated to there reaches the main window as WM_RUNPAGECOMMAND with its address.
TEST_P(EncyclopediaWindow, CommandPageHandsItsCommandsToTheMainWindow) {
  Tencyclexplorer* e = Open();
  ASSERT_NE(e, nullptr);
  ASSERT_TRUE(e->EmbeddedWB2->Page()->WaitLoaded(kWait));
  QString command;
  SetMessageFilter([&command](TWindowId, const TMessage& m) {
    if (m.id != WM_RUNPAGECOMMAND) return true;
    command = m.l.toString();
    return false;  // seen here only: nothing is opened
  });
  e->EmbeddedWB2->Page()->RunScript(QStringLiteral("location.href = './openfname:/tmp/absent.astro';"));
  const bool posted = QTest::qWaitFor([&] { return !command.isEmpty(); }, kWait);
  SetMessageFilter({});
  ASSERT_TRUE(posted);
  EXPECT_TRUE(command.contains(QLatin1String("openfname:"))) << qPrintable(command);
  CloseEncyclopedia();
}

// The encyclopedia leaves the window usable: its strip (the tab row of the open windows,
// the close and help links) shows above the course at the full height of its page, within
// the tab and over nothing else; its links are inside the strip's view; with the focus in
// the course Ctrl+L is the main window's list of windows, Ctrl+G the bookmarks; the strip's
// close link closes the tab.
TEST_P(EncyclopediaWindow, StripAndTabRowStayInReach) {
  OpenAnne();
  Tencyclexplorer* e = Open();
  ASSERT_NE(e, nullptr);
  window->resize(1200, 800);
  window->show();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  QCoreApplication::processEvents();
  TBrowserView* strip = e->EmbeddedWB2;
  ASSERT_TRUE(strip->isVisible());
  const QRect stripBox(strip->mapTo(window.get(), QPoint(0, 0)), strip->size());
  const QRect courseBox(e->WebBrowser2->mapTo(window.get(), QPoint(0, 0)), e->WebBrowser2->size());
  const QRect tabBox(window->centralWidget()->mapTo(window.get(), QPoint(0, 0)), window->centralWidget()->size());
  EXPECT_EQ(strip->height(), Tencyclexplorer::kStripHeight);
  EXPECT_EQ(stripBox.top(), QRect(e->mapTo(window.get(), QPoint(0, 0)), e->size()).top());
  EXPECT_GE(stripBox.width(), tabBox.width() - 2);
  EXPECT_TRUE(tabBox.contains(stripBox)) << "the strip leaves its tab";
  EXPECT_TRUE(tabBox.contains(QRect(e->mapTo(window.get(), QPoint(0, 0)), e->size())));
  EXPECT_FALSE(stripBox.intersects(courseBox)) << "the course covers the strip";
  EXPECT_GT(courseBox.height(), 300);
  // The links lie inside the strip's view, each with a size; the place of the tab row too.
  ASSERT_TRUE(strip->Page()->WaitLoaded(kWait));
  for (const char* selector : {"#tabbar", "a[href='closewin']", "a[href='call_help']"}) {
    const bool sized = QByteArray(selector) != "#tabbar";
    EXPECT_TRUE(PageSays(strip->Page(),
                         QStringLiteral("(function(){var e=document.querySelector(\"%1\");if(!e)return false;"
                                        "var r=e.getBoundingClientRect();return (%2||r.height>0)&&r.top>=0&&"
                                        "r.bottom<=window.innerHeight&&r.left>=0&&r.right<=window.innerWidth;})()")
                             .arg(QLatin1String(selector), sized ? QStringLiteral("false") : QStringLiteral("true"))))
        << selector;
  }
  // The keys with the focus in the course.
  e->TreeView1->setFocus();
  QTest::keyClick(e->TreeView1, Qt::Key_S, Qt::ControlModifier);  // a bookmark, so that their tab opens
  QTest::keyClick(e->TreeView1, Qt::Key_G, Qt::ControlModifier);
  EXPECT_EQ(e->PageControl1->currentIndex(), 3);
  bool listed = false;
  WhenModal<QDialog>([&listed](QDialog* d) {
    listed = d->objectName() == QLatin1String("TListThms");
    d->reject();
  });
  QTest::keyClick(e->TreeView1, Qt::Key_L, Qt::ControlModifier);
  EXPECT_TRUE(QTest::qWaitFor([&] { return listed; }, kWait)) << "Ctrl+L is the list of windows";
  // The strip's help link shows how to read the course; its close link closes the tab.
  strip->Page()->RunScript(QStringLiteral("document.querySelector(\"a[href='call_help']\").click();"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return e->ShownFile() == QStringLiteral("Viewer.htm"); }, kWait));
  const int count = window->Windows().Count();
  strip->Page()->RunScript(QStringLiteral("document.querySelector(\"a[href='closewin']\").click();"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return window->Windows().Count() == count - 1; }, kWait));
  for (int i = 0; i < window->Windows().Count(); ++i)
    EXPECT_NE(window->Windows().Record(i).KindName, QStringLiteral("Encyclo"));
}

INSTANTIATE_TEST_SUITE_P(Editions, EncyclopediaWindow, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("English") : std::string("French"); });
