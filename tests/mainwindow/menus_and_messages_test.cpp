// The drawn menu items (read back from the pixels they paint) and the main window's answers
// to a second start and to the page-script messages, over a recording host.
#include "chartfiles/ChartFile.h"
#include "foundation/Folders.h"
#include "foundation/GlobalSettings.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "mainwindow/OwnerDrawnMenus.h"
#include "mainwindow/SecondInstance.h"
#include "platform/WindowMessages.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStandardPaths>
#include <QStyleOptionMenuItem>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// One item drawn on a white 200 × 24 picture.
QImage DrawItem(TStyledMenuStyle& style, QStyleOptionMenuItem option, QWidget* widget,
                QStyle::ControlElement element = QStyle::CE_MenuItem) {
  QImage img(200, 24, QImage::Format_ARGB32);
  // A QImage made from a size alone starts with undefined pixels, so the white fill gives every
  // pixel the style leaves untouched a known value.
  img.fill(Qt::white);
  option.rect = QRect(0, 0, 200, 24);
  // The flag is added, not assigned, so a State_Selected set by the caller survives. The option
  // came in by value, so the caller's copy keeps its own state, rectangle and palette.
  option.state |= QStyle::State_Enabled;
  option.palette = QApplication::palette();
  QPainter p(&img);
  style.drawControl(element, &option, &p, widget);
  return img;
}

// Counts exact matches only, so the blended edge pixels of smoothed text are left out.
// QRect::right() and bottom() are the last column and row inside the area: QRect(0, 0, 20, 24)
// covers columns 0 to 19.
int CountColor(const QImage& img, const QRect& area, const QColor& c) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (img.pixelColor(x, y) == c) ++n;
  return n;
}

// The leftmost column holding a dark pixel (text), or -1.
int FirstDarkColumn(const QImage& img, const QRect& area) {
  // Columns form the outer loop, so the first hit is the leftmost one. With qGray's weights pure
  // red gives 87 and counts as dark too, so a picture in the area would be found like text.
  for (int x = area.left(); x <= area.right(); ++x)
    for (int y = area.top(); y <= area.bottom(); ++y)
      if (qGray(img.pixel(x, y)) < 100) return x;
  return -1;
}

// One option is reused and altered from drawing to drawing, so each step has to undo what the step
// before set (checked, state) or the next picture would mix two cases.
TEST(StyledMenus, GutterCheckMarkBarItemsAndSeparators) {
  TStyledMenuStyle style;
  QMenu menu;
  QPixmap red(16, 16);
  red.fill(Qt::red);
  QStyleOptionMenuItem item;
  item.menuItemType = QStyleOptionMenuItem::Normal;
  item.text = "Ouvrir\tCtrl+O";
  item.icon = QIcon(red);

  // The picture stands in the 20-pixel gutter.
  QImage plain = DrawItem(style, item, &menu);
  // The red picture has 16 × 16 = 256 pixels. Asking for more than 100 tolerates some scaling or
  // clipping but not a missing or misplaced picture.
  EXPECT_GT(CountColor(plain, QRect(0, 0, 20, 24), Qt::red), 100);
  EXPECT_EQ(plain.pixelColor(150, 1), TStyledMenuStyle::ItemBackground());
  // A checked item with a picture shows the check mark and not the picture.
  item.checked = true;
  // Setting checked alone is not enough: the option's default checkType is NotCheckable.
  item.checkType = QStyleOptionMenuItem::NonExclusive;
  QImage checked = DrawItem(style, item, &menu);
  EXPECT_EQ(CountColor(checked, QRect(0, 0, 20, 24), Qt::red), 0);
  // Red would also pass as dark here. The count of zero just above is what shows that the dark
  // pixel belongs to the check mark.
  EXPECT_GT(FirstDarkColumn(checked, QRect(0, 0, 20, 24)), -1);
  // Selected: the selection colour and the selected text colour.
  item.checked = false;
  item.state = QStyle::State_Selected;
  QImage selected = DrawItem(style, item, &menu);
  EXPECT_EQ(selected.pixelColor(150, 12), style.SelectionColor);
  // The area starts at column 20, past the gutter, so only the caption and the shortcut can supply
  // the selected text colour.
  EXPECT_GT(CountColor(selected, QRect(20, 0, 180, 24), TStyledMenuStyle::SelectedTextColor()), 0);
  // Right to left: the gutter moves to the right edge.
  item.state = {};
  // In a 200-pixel item the mirrored gutter covers columns 180 to 199. The empty left gutter
  // checked afterwards shows that the picture moved and was not drawn twice.
  item.direction = Qt::RightToLeft;
  QImage rtl = DrawItem(style, item, &menu);
  EXPECT_GT(CountColor(rtl, QRect(180, 0, 20, 24), Qt::red), 100);
  EXPECT_EQ(CountColor(rtl, QRect(0, 0, 20, 24), Qt::red), 0);

  // A top-level item of the menu bar without picture: the caption from the left edge.
  QMenuBar bar;
  QStyleOptionMenuItem top;
  top.menuItemType = QStyleOptionMenuItem::Normal;
  top.text = "Thèmes";
  QImage barItem = DrawItem(style, top, &bar, QStyle::CE_MenuBarItem);
  const int firstText = FirstDarkColumn(barItem, barItem.rect());
  // Needed beside the next check: a caption that was not drawn gives -1, which would pass as less
  // than 20.
  EXPECT_GE(firstText, 0);
  EXPECT_LT(firstText, 20);
  EXPECT_EQ(barItem.pixelColor(199, 1), style.BarColor);

  // A separator is one line, whatever its caption.
  QStyleOptionMenuItem sep;
  sep.menuItemType = QStyleOptionMenuItem::Separator;
  sep.text = "ignoré";
  // This colour has a grey value of 108, above the limit of 100 in FirstDarkColumn, so the line
  // itself is not taken for text when the caption is checked below.
  style.SeparatorColor = QColor(10, 200, 30);
  QImage line = DrawItem(style, sep, &menu);
  int rows = 0;
  for (int y = 0; y < 24; ++y)
    if (line.pixelColor(100, y) == style.SeparatorColor) ++rows;
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(FirstDarkColumn(line, line.rect()), -1);
}

// A real menu is shown here because actionGeometry needs a laid-out menu. The style is declared
// before the menu and so outlives it, which matters because setStyle does not take ownership.
TEST(StyledMenus, HighlightedItemsTakeTheSecondTint) {
  TStyledMenuStyle style;
  QMenu menu;
  QAction* plain = menu.addAction("Ouvrir");
  QAction* marked = menu.addAction("Nouveau thème");
  style.SetHighlightedItems({marked});
  menu.setStyle(&style);
  menu.popup(QPoint(0, 0));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
  const QImage shot = menu.grab().toImage();
  const QRect markedRect = menu.actionGeometry(marked), plainRect = menu.actionGeometry(plain);
  // Samples four pixels inside the right edge, at mid-height, to stay clear of the caption, which
  // starts at the left.
  EXPECT_EQ(shot.pixelColor(markedRect.right() - 4, markedRect.center().y()), TStyledMenuStyle::HighlightedBackground());
  EXPECT_EQ(shot.pixelColor(plainRect.right() - 4, plainRect.center().y()), TStyledMenuStyle::ItemBackground());
  menu.close();
}

// A host that records what the handlers ask of the main window.
class TRecordingHost : public TMainWindowHost {
public:
  QMainWindow window;
  // opened logs the requests to open, while openFiles is what the host reports as open.
  // OpenChartFile adds to both, so a later message finds the file already open.
  QStringList opened, scripts, tabs, openFiles;
  QStringList calls;
  TEphem ephem;
  bool chartTab = true;
  QRect designRect;
  // The starting values -1 here and -9 below differ from what the tests expect (0 and 1), so a
  // call that never came cannot pass for a correct one.
  int tabDivision = -1;
  int lastPanel = -9;
  bool baseItems = false;

  QWidget* MainWidget() override { return &window; }
  bool OpenChartFile(const QString& path) override {
    opened << path;
    openFiles << path;
    return true;
  }
  QStringList OpenChartFileNames() override { return openFiles; }
  void ActivateChartFile(const QString& path) override { calls << "activate " + path; }
  void ClearOpenChartFlag() override { calls << "clearflag"; }
  void RunPageScript(const QString& script) override { scripts << script; }
  void ShowPageInNewTab(const QString& url) override { tabs << url; }
  void SyncTabButtons() override { calls << "sync"; }
  bool CurrentIsChartTab() override { return chartTab; }
  // Hands out the host's own object, so a division written by a handler can be read back from
  // ephem.VariantType.
  TEphem* CurrentChartEphem() override { return chartTab ? &ephem : nullptr; }
  int ActiveWheel() override { return 0; }
  void SetTabWheelDivision(int, int division) override { tabDivision = division; }
  void UpdateChartPageScript(int page, int flag, bool transits, int panel) override {
    lastPanel = panel;
    calls << QString("update %1 %2 %3 %4").arg(page).arg(flag).arg(transits).arg(panel);
  }
  void EnableBaseChartItems(bool enabled) override { baseItems = enabled; }
  void SetChartDesignRect(const QRect& rect) override { designRect = rect; }
  void OpenConfiguration() override { calls << "configuration"; }
  void OpenOptionsPage(int page) override { calls << QString("options %1").arg(page); }
  void PrintBlankChart(const QString& file) override { calls << "print " + file; }
};

class MainWindowMessagesTest : public ::testing::Test {
protected:
  void SetUp() override {
    previous = InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
    // Vars is shared by the whole program and the tests change it, so a full copy is kept here and
    // put back in TearDown.
    keptVars = std::make_unique<TVariables>(Vars);
    // Stands in for the main message window and keeps the status texts sent to it. The function
    // captures this fixture, so it must be unregistered before the fixture is destroyed.
    status = RegisterMessageWindow([this](const TMessage& m) {
      if (m.id == WM_STATUSTEXT) statusTexts << m.l.toString();
      return qint64(1);
    });
    SetMainMessageWindow(status);
  }
  void TearDown() override {
    // The main window id is cleared before the window behind it is unregistered, so it does not go
    // on naming a window that is gone.
    SetMainMessageWindow(0);
    UnregisterMessageWindow(status);
    InstallMessageBoxService(std::move(previous));
    Vars = *keptVars;
  }
  // Calls the handler directly, without the event loop, so its effects on the host can be checked
  // on the next line. The result tells whether the message was recognised, not whether anything
  // was done: an empty script also gives true.
  bool Send(quint32 id, const QVariant& w = {}, const QVariant& l = {}) {
    return HandleMainWindowMessage(host, TMessage{id, w, l});
  }
  std::unique_ptr<TMessageBoxService> previous;
  std::unique_ptr<TVariables> keptVars;
  TRecordingHost host;
  TWindowId status = 0;
  QStringList statusTexts;
};

TEST_F(MainWindowMessagesTest, SecondStartOpensTheFileOrRestoresTheWindow) {
  EXPECT_TRUE(Send(WM_OPENFILEATOM, {}, "/home/a/Anne 01-01-2000 12h00m00.astro"));
  EXPECT_EQ(host.opened, QStringList{"/home/a/Anne 01-01-2000 12h00m00.astro"});
  host.window.showMinimized();
  // Kept to check that bringing the window to the front leaves its flags unchanged.
  const Qt::WindowFlags flags = host.window.windowFlags();
  EXPECT_TRUE(Send(WM_BRINGTOFRONT));
  EXPECT_FALSE(host.window.isMinimized());
  EXPECT_TRUE(host.window.isVisible());
  EXPECT_EQ(host.window.windowFlags(), flags);
  EXPECT_TRUE(Send(WM_IGNORED_5E41));
  // The contrast with the line above matters: a message ignored on purpose counts as handled,
  // whereas a status text is not one this handler answers.
  EXPECT_FALSE(Send(WM_STATUSTEXT));
}

TEST_F(MainWindowMessagesTest, OpenChartByNameOpensOnceAndMovesItFirst) {
  QTemporaryDir home;
  const QByteArray keptHome = qgetenv("HOME");
  // HOME is changed before the documents folder is asked for, so the order of these lines matters.
  // The old value is put back at the end of the test.
  qputenv("HOME", home.path().toUtf8());
  QStandardPaths::setTestModeEnabled(false);
  const QString docs = GetMyDocumentsFolder();
  const QString folder = QDir(docs).filePath(GetResTextNum(2562));
  QDir().mkpath(folder);
  const QString path = QDir(folder).filePath("Marie Curie.astro");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  // The wanted file stands second, so finding it first afterwards proves that the handler moved
  // it.
  HistoryList() = QStringList{"/x/autre.astro", path};
  // A text without "@": the name runs from the start to the text numbered 2067.
  EXPECT_TRUE(Send(WM_OPENCHARTBYNAME, {}, "Marie Curie " + GetResTextNum(2067)));
  EXPECT_EQ(host.opened, QStringList{path});
  EXPECT_EQ(HistoryList().first(), path);
  // Already open: no second window, the window is made current.
  HistoryList().swapItemsAt(0, 1);
  // With an "@" the name starts just after it, so "voir " before it and " ici" after the closing
  // text are dropped and "Marie Curie" remains.
  EXPECT_TRUE(Send(WM_OPENCHARTBYNAME, {}, "voir @Marie Curie" + GetResTextNum(2067) + " ici"));
  EXPECT_EQ(host.opened.size(), 1);
  EXPECT_EQ(HistoryList().first(), path);
  EXPECT_TRUE(host.calls.contains("activate " + path));
  // A missing file, a name that is a path, and an empty text do nothing.
  EXPECT_TRUE(Send(WM_OPENCHARTBYNAME, {}, "@Inconnu" + GetResTextNum(2067)));
  EXPECT_TRUE(Send(WM_OPENCHARTBYNAME, {}, "@../../etc/passwd" + GetResTextNum(2067)));
  EXPECT_TRUE(Send(WM_OPENCHARTBYNAME, {}, ""));
  EXPECT_EQ(host.opened.size(), 1);
  qputenv("HOME", keptHome);
}

TEST_F(MainWindowMessagesTest, PageScriptsFramesAndPages) {
  EXPECT_TRUE(Send(WM_RUNSCRIPT, {}, ""));
  EXPECT_TRUE(host.scripts.isEmpty());
  EXPECT_TRUE(Send(WM_RUNSCRIPT, {}, "actualize()"));
  EXPECT_EQ(host.scripts, QStringList{"actualize()"});
  EXPECT_TRUE(Send(WM_CHANGEIFRAME, {}, LanguageFolder() + "pages/carte du ciel.htm"));
  // The language folder is cut from the front of the path and the spaces are percent-encoded:
  // "carte du ciel.htm" becomes "carte%20du%20ciel.htm".
  EXPECT_EQ(host.scripts.last(), "changeIFrame(\"pages/carte%20du%20ciel.htm\")");

  const QString page = LanguageFolder() + "__tempfile__page_test.htm";
  QFile f(page);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  // The first argument carries the script to run and the second the page, given here as a file URL
  // and further down as a plain path.
  EXPECT_TRUE(Send(WM_SHOWHTMLFILE, "init()", PathToFileUrl(page)));
  EXPECT_EQ(host.tabs, QStringList{PathToFileUrl(page)});
  EXPECT_EQ(host.scripts.last(), "init()");
  EXPECT_TRUE(host.calls.contains("sync"));
  QFile::remove(page);
  EXPECT_TRUE(Send(WM_SHOWHTMLFILE, {}, page));
  // An ASSERT, because the next line reads requests[0], which must exist.
  ASSERT_EQ(RecordingMessageBoxService()->requests.size(), 1u);
  EXPECT_EQ(RecordingMessageBoxService()->requests[0].message, FormatResTextKey("6122", page));
}

TEST_F(MainWindowMessagesTest, DivisionsAndDesignChanges) {
  host.ephem.VariantType = 9;
  EXPECT_TRUE(Send(WM_CHANGEDIVISION, 9));
  EXPECT_TRUE(statusTexts.isEmpty());  // the division already shown: nothing
  EXPECT_TRUE(Send(WM_CHANGEDIVISION, 3));
  EXPECT_EQ(host.ephem.VariantType, 3);
  EXPECT_EQ(statusTexts, QStringList{DivChartName2(3)});
  EXPECT_TRUE(host.baseItems);
  Vars.UsedDomification = 15;
  EXPECT_TRUE(Send(WM_CHANGEDIVISION, 2));
  // With UsedDomification at 15 the change to division 2 is refused: the division stays at 3 and
  // one message box is requested, though the message still counts as handled.
  EXPECT_EQ(host.ephem.VariantType, 3);
  EXPECT_EQ(RecordingMessageBoxService()->requests.size(), 1u);
  // Put back to 1 so that the refusal does not carry over into the messages that follow.
  Vars.UsedDomification = 1;

  EXPECT_TRUE(Send(WM_SETWHEELDIVISION, 2, 0));
  // The second argument is the division: 0 reaches both the tab and the chart, and the base chart
  // items, enabled at division 3, are disabled again.
  EXPECT_EQ(host.tabDivision, 0);
  EXPECT_EQ(host.ephem.VariantType, 0);
  EXPECT_FALSE(host.baseItems);
  EXPECT_EQ(host.lastPanel, 1);

  // The zoom the main window sets at start (3) does not hide the designer's changes.
  Vars.ZoomWB = 3;
  EXPECT_TRUE(Send(WM_CHARTMODELSCHANGED, {}, QRect(1, 2, 3, 4)));
  EXPECT_EQ(host.designRect, QRect(1, 2, 3, 4));
  // The recorded text reads page -2, flag 1, transits false, panel 0, in the order of
  // UpdateChartPageScript's parameters.
  EXPECT_TRUE(host.calls.contains("update -2 1 0 0"));

  EXPECT_TRUE(Send(WM_OPENCONFIGURATION));
  EXPECT_TRUE(Send(WM_OPENOPTIONSPAGE12));
  EXPECT_TRUE(Send(WM_PRINTCALENDARCHART, {}, "/tmp/carte.pdf"));
  EXPECT_TRUE(host.calls.contains("configuration"));
  EXPECT_TRUE(host.calls.contains("options 12"));
  EXPECT_TRUE(host.calls.contains("print /tmp/carte.pdf"));
}

}  // namespace
