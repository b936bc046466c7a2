// The help window over a contents file of our own: which entry a number opens, the
// search in the titles and the walk through its results, the pages seen shared by
// the whole run, the refused folder address, the buttons' hints, the rows' colours,
// Escape, printing, the placement kept in app.ini and the message to the main window.
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/IniFile.h"
#include "foundation/Language.h"
#include "foundation/PagePrintMailService.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/gui/TabSheet.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "platform/gui/BrowserPage.h"
#include "texts/gui/HelpBrowser.h"

#include "../shared/test_charts.h"

#include <QFile>
#include <QRegularExpression>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Eleven entries, two lines that are none (a short one and one without its number),
// one entry two levels down.
const char* const kContents[] = {
    "0000Sommaire",
    "0010L'onglet du thème",
    "0191La liste des transits",
    "1130\tLes options des transits",
    "0186\tLes transits à court terme",
    "0187\tLe calendrier mensuel",
    "0431\tLes transits des trois mois",
    "12",
    "x012Pas une entrée",
    "0400L'astro-cartographie",
    "0067\tL'espace local",
    "0025\t\tLa carte du monde",
    "1335Bibliographie",
};

class HelpBrowserTest : public TPlacidusDatabaseTest {
protected:
  void SetUp() override {
    TPlacidusDatabaseTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    QStringList lines;
    for (const char* line : kContents) {
      const QString text = QString::fromUtf8(line);
      lines << text;
      if (text.size() < 5 || !text[0].isDigit()) continue;
      QString title = text.mid(4);
      title.remove(u'\t');
      SaveStrToFile(dir.filePath(text.left(4) + QStringLiteral(".htm")),
                    QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body><h2>%1</h2>"
                                   "<a id=\"next\" href=\"0191.htm\">x</a></body></html>")
                        .arg(title));
    }
    ASSERT_TRUE(SaveStrToFile(Contents(), lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    TBrowserPage::SetDefaultProgramFolders([this] { return QStringList{dir.path()}; });
    QFile ini(AppIniPath());
    if (ini.open(QIODevice::ReadOnly)) keptIni = ini.readAll();
  }
  void TearDown() override {
    TBrowserPage::SetDefaultProgramFolders(nullptr);
    QFile ini(AppIniPath());
    if (ini.open(QIODevice::WriteOnly)) ini.write(keptIni);
    SetLanguage(LangFrench);
    TPlacidusDatabaseTest::TearDown();
  }
  QString Contents() const { return dir.filePath(QStringLiteral("toc.txt")); }
  QString Page(int number) const { return dir.filePath(QStringLiteral("%1.htm").arg(number, 4, 10, QChar(u'0'))); }
  QString Heading(TqvHelpBrowser& help) {
    if (!help.EmbeddedWB1->Page()->WaitLoaded(60000)) return QString();
    const auto h = help.EmbeddedWB1->Page()->RunScriptAndWait(QStringLiteral("document.querySelector('h2').textContent"));
    return h ? h->toString() : QString();
  }
  QTemporaryDir dir;
  QByteArray keptIni;
};

TEST_F(HelpBrowserTest, ContentsSearchAndTopicSteps) {
  // An unknown number opens the eleventh entry; the lines that are no entry are skipped.
  TqvHelpBrowser help(nullptr, Contents(), 9999);
  ASSERT_EQ(help.EntryCount(), 11);
  EXPECT_EQ(help.CurrentIndex(), 10);
  EXPECT_EQ(help.EntryNumber(10), 1335);
  EXPECT_EQ(help.CurrentPageFile(), Page(1335));
  EXPECT_EQ(help.ListBox1->currentRow(), 10);
  EXPECT_EQ(Heading(help), QStringLiteral("Bibliographie"));
  // Three blanks a level in the contents.
  EXPECT_EQ(help.EntryRow(3), QStringLiteral("   Les options des transits"));
  EXPECT_EQ(help.EntryRow(9), QStringLiteral("      La carte du monde"));
  EXPECT_FALSE(help.Button1->isEnabled());
  EXPECT_FALSE(help.Button2->isEnabled());

  // One character: a beep and nothing else.
  QSignalSpy refused(&help, &TqvHelpBrowser::searchRefused);
  help.Edit1->setText(QStringLiteral("t"));
  EXPECT_TRUE(help.Button1->isEnabled());
  help.PageControl1->setCurrentWidget(help.TabSheet2);
  help.Button1->click();
  EXPECT_EQ(refused.count(), 1);
  EXPECT_EQ(help.EntryCount(), 11);
  EXPECT_EQ(help.CurrentIndex(), 10);
  EXPECT_EQ(help.PageControl1->currentWidget(), help.TabSheet2);

  // The titles holding "transit", whatever their case; four blanks a level in the results.
  help.Edit1->setText(QStringLiteral("TRANSIT"));
  help.Button1->click();
  ASSERT_EQ(help.EntryCount(), 4);
  EXPECT_EQ(help.PageControl1->currentWidget(), help.TabSheet1);
  EXPECT_TRUE(help.Button2->isEnabled());
  EXPECT_EQ(help.EntryRow(1), QStringLiteral("    Les options des transits"));

  struct Step {
    const char* what;
    std::function<void()> act;
    int number;  // the entry made current
  };
  const Step steps[] = {
      {"a number the results hold", [&] { help.OpenPage(186); }, 186},
      {"next topic", [&] { help.Button6->click(); }, 431},
      {"next topic at the end", [&] { help.Button6->click(); }, 431},
      {"previous topic", [&] { help.Button5->click(); }, 186},
      {"previous topic", [&] { help.Button5->click(); }, 1130},
      {"a number the four results lack: their first", [&] { help.OpenPage(187); }, 191},
      {"previous topic at the start", [&] { help.Button5->click(); }, 191},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act();
    EXPECT_EQ(help.EntryNumber(help.CurrentIndex()), s.number);
    EXPECT_EQ(help.ListBox1->currentRow(), help.CurrentIndex());
    EXPECT_EQ(help.CurrentPageFile(), Page(s.number));
  }

  // "Rétablir la table": the full contents again, three blanks a level.
  help.Button2->click();
  EXPECT_EQ(help.EntryCount(), 11);
  EXPECT_FALSE(help.Button2->isEnabled());
  EXPECT_EQ(help.EntryRow(3), QStringLiteral("   Les options des transits"));
  // Back to the full contents and its first page.
  help.Button9->click();
  EXPECT_EQ(help.CurrentIndex(), 0);
  EXPECT_EQ(Heading(help), QStringLiteral("Sommaire"));
  // A click on a row opens its page.
  QListWidgetItem* calendar = help.ListBox1->item(5);
  help.ListBox1->scrollToItem(calendar);
  help.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&help));
  QTest::mouseClick(help.ListBox1->viewport(), Qt::LeftButton, {}, help.ListBox1->visualItemRect(calendar).center());
  EXPECT_EQ(help.EntryNumber(help.CurrentIndex()), 187);
  EXPECT_EQ(Heading(help), QStringLiteral("Le calendrier mensuel"));
}

TEST_F(HelpBrowserTest, ShortContentsOpenTheirFirstEntry) {
  ASSERT_TRUE(SaveStrToFile(Contents(), QStringLiteral("0010L'onglet du thème\n0191La liste des transits\n")));
  TqvHelpBrowser help(nullptr, Contents(), 4242);
  EXPECT_EQ(help.EntryCount(), 2);
  EXPECT_EQ(help.CurrentIndex(), 0);
  EXPECT_EQ(Heading(help), QStringLiteral("L'onglet du thème"));
  help.OpenPage(4343);
  EXPECT_EQ(help.CurrentIndex(), 0);
}

TEST_F(HelpBrowserTest, PagesSeenAreSharedAndAFolderIsRefused) {
  TqvHelpBrowser help(nullptr, Contents(), 10);
  const int before = int(TqvHelpBrowser::PagesSeen().size());
  const QUrl a = QUrl::fromLocalFile(Page(10)), b = QUrl::fromLocalFile(Page(191));
  EXPECT_TRUE(help.Navigate(b));
  EXPECT_TRUE(help.Navigate(a));
  // A, B, then A again: the index goes back to A's row and no row is added.
  const QStringList& seen = TqvHelpBrowser::PagesSeen();
  const int rowA = int(seen.indexOf(QRegularExpression(QRegularExpression::escape(a.toString()),
                                                      QRegularExpression::CaseInsensitiveOption)));
  ASSERT_GE(rowA, 0);
  EXPECT_EQ(TqvHelpBrowser::PagesSeenIndex(), rowA);
  EXPECT_LE(seen.size(), before + 1);  // B at most is new: A was the page shown first
  EXPECT_EQ(help.Button7->isEnabled(), rowA > 0);
  EXPECT_TRUE(help.Button8->isEnabled());
  EXPECT_EQ(Heading(help), QStringLiteral("L'onglet du thème"));

  // Forward to B, back to A: pages loaded again from the addresses kept (their case kept).
  help.Button8->click();
  EXPECT_EQ(Heading(help), QStringLiteral("La liste des transits"));
  EXPECT_EQ(TqvHelpBrowser::PagesSeenIndex(), rowA + 1);
  EXPECT_TRUE(help.Button7->isEnabled());
  EXPECT_FALSE(help.Button8->isEnabled());
  help.Button7->click();
  EXPECT_EQ(Heading(help), QStringLiteral("L'onglet du thème"));
  EXPECT_EQ(TqvHelpBrowser::PagesSeenIndex(), rowA);

  // A second window shares the same list.
  {
    TqvHelpBrowser other(nullptr, Contents(), 191);
    EXPECT_EQ(TqvHelpBrowser::PagesSeenIndex(), rowA + 1);
  }

  // The bare folder (and the resource folders' names) are refused, the list stays.
  const int count = int(seen.size());
  const QString address = help.LastAddress();
  for (const QString& folder : {dir.path() + QStringLiteral("/"), dir.filePath(QStringLiteral("aides")),
                                dir.filePath(QStringLiteral("Ressources"))}) {
    EXPECT_FALSE(help.Navigate(QUrl::fromLocalFile(folder))) << folder.toStdString();
  }
  EXPECT_EQ(seen.size(), count);
  EXPECT_EQ(help.LastAddress(), address);

  // A link of the page goes through the same test and is recorded.
  help.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&help));
  help.EmbeddedWB1->Page()->RunScriptAndWait(QStringLiteral("document.getElementById('next').click(); true"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return help.LastAddress().endsWith(QStringLiteral("0191.htm")); }, 60000));
  EXPECT_EQ(Heading(help), QStringLiteral("La liste des transits"));
}

// What the window asks of the printing library.
class RecordingPrint : public TPagePrintMailService {
public:
  void PrintPageFile(QWidget*, const QString& pageFile, const QString& header, const QString& footer,
                     const QString& background) override {
    page = pageFile, this->header = header, this->footer = footer, this->background = background;
  }
  void MailPageFile(const QString&, const QString&, const QString&) override {}
  QString page, header, footer, background;
};

TEST_F(HelpBrowserTest, FormTextsColoursHintsEscapeAndPrinting) {
  for (int language : {LangFrench, LangEnglish}) {
    SCOPED_TRACE(language);
    SetLanguage(language);
    TqvHelpBrowser help(nullptr, Contents(), 187);
    const bool english = language == LangEnglish;
    EXPECT_EQ(help.windowTitle().trimmed(), english ? QStringLiteral("What would you like to know?")
                                                    : QStringLiteral("Vous désirez savoir quelque chose ?"));
    EXPECT_EQ(help.PageControl1->tabText(0), english ? QStringLiteral("Table of contents") : QStringLiteral("Table des matières"));
    EXPECT_EQ(help.PageControl1->tabText(1), english ? QStringLiteral("Find / restore") : QStringLiteral("Chercher/rétablir"));
    EXPECT_EQ(help.PageControl1->tabPosition(), QTabWidget::South);
    EXPECT_EQ(help.TabSheet1->Color(), QColor(0xCC, 0xE4, 0xEE));
    EXPECT_EQ(help.TabSheet2->Color(), QColor(0xCC, 0xE4, 0xEE));
    struct Hint {
      QPushButton* button;
      const char* key;
    };
    for (const Hint& h : {Hint{help.Button3, "_print"}, Hint{help.Button4, "hideToc"}, Hint{help.Button5, "help_1001"},
                          Hint{help.Button6, "help_1002"}, Hint{help.Button7, "help_1003"},
                          Hint{help.Button8, "help_1004"}, Hint{help.Button9, "help_1005"}}) {
      EXPECT_FALSE(h.button->toolTip().isEmpty()) << h.key;
      EXPECT_EQ(h.button->toolTip(), GetResText(QString::fromLatin1(h.key))) << h.key;
    }
    help.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&help));

    // The selected row in white bold on khaki.
    const QRect row = help.ListBox1->visualItemRect(help.ListBox1->item(5));
    const QImage rows = help.ListBox1->viewport()->grab().toImage();
    EXPECT_EQ(QColor(rows.pixel(row.right() - 2, row.center().y())), QColor(0xB4, 0xAF, 0x8D));
    // The toolbar stands from the splitter on.
    EXPECT_EQ(help.Button7->x(), std::max(help.PageControl1->width(), 78) + 2);
    EXPECT_EQ(help.Button5->x(), help.Button7->x() + 63);

    // The contents pane hidden and shown, its hint following.
    help.Button4->click();
    EXPECT_FALSE(help.PageControl1->isVisible());
    EXPECT_EQ(help.Button4->toolTip(), GetResText(QStringLiteral("showToc")));
    help.Button4->click();
    EXPECT_TRUE(help.PageControl1->isVisible());
    EXPECT_EQ(help.Button4->toolTip(), GetResText(QStringLiteral("hideToc")));

    // Printing: the selected row heads the sheets, the footer under them.
    RecordingPrint print;
    InstallPagePrintMailService(&print);
    ASSERT_FALSE(Heading(help).isEmpty());
    help.Button3->click();
    InstallPagePrintMailService(nullptr);
    EXPECT_EQ(print.page, Page(187));
    EXPECT_EQ(print.header, QStringLiteral("Le calendrier mensuel&b-&p-"));
    EXPECT_EQ(print.footer, GetResText(QStringLiteral("FooterH")) + QStringLiteral("&b&d"));
    EXPECT_EQ(print.background, QStringLiteral("yes"));

    // Escape closes (hides) the window, from the contents and from the page.
    help.ListBox1->setFocus();
    QTest::keyClick(help.ListBox1, Qt::Key_Escape);
    EXPECT_FALSE(help.isVisible());
    help.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&help));
    QWidget* page = help.EmbeddedWB1->focusProxy() ? help.EmbeddedWB1->focusProxy() : help.EmbeddedWB1;
    page->setFocus();
    QTest::keyClick(page, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !help.isVisible(); }, 60000));
  }
}

TEST_F(HelpBrowserTest, PlacementKeptAndClampedAndTheMainWindowTold) {
  std::vector<quint32> received;
  const TWindowId main = RegisterMessageWindow([&](const TMessage& m) -> qint64 {
    received.push_back(m.id);
    return 1;
  });
  const TWindowId keptMain = MainMessageWindow();
  SetMainMessageWindow(main);
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const QRect placed(area.left() + 40, area.top() + 30, 620, 410);
  {
    TqvHelpBrowser help(nullptr, Contents(), 10);
    help.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&help));
    help.move(placed.topLeft());
    help.resize(placed.size());
    ASSERT_TRUE(QTest::qWaitFor([&] { return help.Splitter1->width() == placed.width(); }, 60000));
    help.Splitter1->setSizes({180, placed.width() - 180 - help.Splitter1->handleWidth()});
    ASSERT_EQ(help.Splitter1->sizes().value(0), 180);
  }
  QCoreApplication::processEvents();
  EXPECT_EQ(std::count(received.begin(), received.end(), WM_HELPCLOSED), 1);
  const TIniFile ini(AppIniPath());
  EXPECT_EQ(ini.ReadInteger(QStringLiteral("CWin"), QStringLiteral("W"), 0), 620);
  EXPECT_EQ(ini.ReadInteger(QStringLiteral("CWin"), QStringLiteral("SplitterPosition"), 0), 180);
  {
    TqvHelpBrowser help(nullptr, Contents(), 10);
    EXPECT_EQ(help.pos(), placed.topLeft());
    EXPECT_EQ(help.size(), placed.size());
    help.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&help));
    EXPECT_EQ(help.Splitter1->sizes().value(0), 180);
    // Destroyed with the main window: no message.
    SetMainWindowClosing(true);
  }
  SetMainWindowClosing(false);
  QCoreApplication::processEvents();
  EXPECT_EQ(std::count(received.begin(), received.end(), WM_HELPCLOSED), 1);

  // A place on a screen that is gone: on the screen that is there.
  ASSERT_TRUE(WriteIniValue(AppIniPath(), QStringLiteral("CWin"), QStringLiteral("X"), QStringLiteral("-30000")));
  {
    TqvHelpBrowser help(nullptr, Contents(), 10);
    EXPECT_TRUE(area.intersects(help.geometry())) << help.x() << "," << help.y();
  }
  SetMainMessageWindow(keptMain);
  UnregisterMessageWindow(main);
}

}  // namespace
