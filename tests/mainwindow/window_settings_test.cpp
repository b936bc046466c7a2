// The main window's own settings as the astrologer meets them: menu item sizes, the
// other edition's language, the chart pages following the window's size and monitor,
// and a named configuration opened for every open chart.
#include "anne_window.h"
#include "when_modal.h"

#include "atlas/DataModule.h"
#include "drawing/DrawGraph.h"
#include "foundation/AppSettings.h"
#include "foundation/ConfigurationFile.h"
#include "foundation/IniFile.h"
#include "foundation/Language.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "mainwindow/LanguageSwitch.h"
#include "foundation/HtmlUtils.h"
#include "mainwindow/OwnerDrawnMenus.h"
#include "mainwindow/WindowResize.h"
#include "platform/MessageQueue.h"
#include "platform/ProgramLaunch.h"
#include "platform/WindowMessages.h"
#include "settings/gui/ConfigurationCommands.h"
#include "transits/gui/ConfigFileDialogs.h"

#include <QAction>
#include <QFile>
#include <QImageReader>
#include <QScreen>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStyleOptionMenuItem>
#include <QTest>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

QStyleOptionMenuItem MenuItem(const QString& text, QStyleOptionMenuItem::MenuItemType type) {
  QStyleOptionMenuItem item;
  item.menuItemType = type;
  item.text = text;
  return item;
}

// A separator is 7 pixels high under both rules; the shortcut widens an ordinary item only;
// the menus marked as main take the main rule through the style.
TEST(MenuItemSizes, SeparatorsShortcutsAndTheMainRule) {
  QFont menuFont(QStringLiteral("DejaVu Sans"), 10);
  const QStyleOptionMenuItem separator = MenuItem(QStringLiteral("-"), QStyleOptionMenuItem::Separator);
  EXPECT_EQ(HeightMenuItem(separator, menuFont).height(), 7);
  EXPECT_EQ(HeightMenuItemMain(separator).height(), 7);

  const QStyleOptionMenuItem withKey = MenuItem(QStringLiteral("Transits\tCtrl+F7"), QStyleOptionMenuItem::Normal);
  const QStyleOptionMenuItem bare = MenuItem(QStringLiteral("Transits"), QStyleOptionMenuItem::Normal);
  EXPECT_GT(HeightMenuItem(withKey, menuFont).width(), HeightMenuItemMain(withKey).width());
  EXPECT_GT(HeightMenuItem(withKey, menuFont).width(), HeightMenuItem(bare, menuFont).width());
  EXPECT_EQ(HeightMenuItemMain(withKey).width(), HeightMenuItemMain(bare).width());
  // Ordinary: the menu font's letters plus 10; main: the item font's (smaller) plus 8.
  const int letters = QFontMetrics(menuFont).boundingRect(QStringLiteral("HJjyhlfkFL")).height();
  EXPECT_EQ(HeightMenuItem(bare, menuFont).height(), letters + 10);
  EXPECT_LT(HeightMenuItemMain(bare).height(), letters + 10);

  TStyledMenuStyle style;
  QMenu ordinary, main;
  ordinary.setFont(menuFont);
  MeasureAsMainMenu(&main);
  const QSize fromOrdinary = style.sizeFromContents(QStyle::CT_MenuItem, &withKey, QSize(10, 10), &ordinary);
  const QSize fromMain = style.sizeFromContents(QStyle::CT_MenuItem, &withKey, QSize(10, 10), &main);
  EXPECT_EQ(fromOrdinary.height(), letters + 10);
  EXPECT_EQ(fromMain.height(), HeightMenuItemMain(withKey).height());
  EXPECT_GT(fromOrdinary.width(), fromMain.width());
  EXPECT_EQ(style.sizeFromContents(QStyle::CT_MenuItem, &separator, QSize(40, 3), &ordinary), QSize(40, 7));
  EXPECT_EQ(style.sizeFromContents(QStyle::CT_MenuItem, &separator, QSize(40, 3), &main), QSize(40, 7));
}

// The zoom follows the monitor's width class; other zooms and 1100 pixels stay.
TEST(WindowResizeRules, ZoomChartSizeAndSplitters) {
  struct Case {
    int zoom, width, expected;
  };
  for (const Case& c : {Case{100, 1024, 120}, Case{120, 1920, 100}, Case{100, 1920, 100}, Case{120, 1024, 120},
                        Case{150, 1024, 150}, Case{150, 1920, 150}, Case{100, 1100, 100}, Case{120, 1100, 120},
                        Case{100, 1099, 120}, Case{120, 1101, 100}})
    EXPECT_EQ(ZoomForMonitorWidth(c.zoom, c.width), c.expected) << c.zoom << " on " << c.width;
  // Worked by hand: (800 − 35) / (1080 − 35) × 111 = 81.25… → 81; zoom 120 adds 20.
  EXPECT_EQ(ChartSizePercentFor(800, 1080, 35, 100), 81);
  EXPECT_EQ(ChartSizePercentFor(800, 1080, 35, 120), 101);
  // A client area lower than the band: 90, not a negative size.
  EXPECT_EQ(ChartSizePercentFor(10, 1080, 35, 100), 90);
  // 1920 × 560 / 800 = 1344, 1920 × 520 / 800 = 1248; 1024: 716.8 → 717 and 665.6 → 666.
  EXPECT_EQ(DefaultLeftSplitter(1920, 1920), 576);
  EXPECT_EQ(DefaultRightSplitter(1920), 1248);
  EXPECT_EQ(DefaultLeftSplitter(1920, 1024), 1203);
  EXPECT_EQ(DefaultRightSplitter(1024), 666);
}

class WindowSettingsTest : public TStartedWindowTest {
protected:
  TRecordingMessageBoxService& Boxes() { return *RecordingMessageBoxService(); }
  QAction* Item(const char* name) { return window->findChild<QAction*>(QLatin1String(name)); }
};

// Moved from a 1920-pixel monitor to a 1024-pixel one and back: 120 then 100; a zoom the
// user set to 150 stays.
TEST_F(WindowSettingsTest, MonitorChangesSwitchTheZoomOnlyBetween100And120) {
  const int kept = Vars.ZoomPosition;
  Vars.ZoomPosition = 100;
  window->MonitorChanged(1, 1920);
  EXPECT_EQ(Vars.ZoomPosition, 100);
  window->MonitorChanged(2, 1024);
  EXPECT_EQ(Vars.ZoomPosition, 120);
  window->MonitorChanged(1, 1920);
  EXPECT_EQ(Vars.ZoomPosition, 100);
  Vars.ZoomPosition = 150;
  window->MonitorChanged(2, 1024);
  EXPECT_EQ(Vars.ZoomPosition, 150);
  window->MonitorChanged(0, 1100);
  Vars.ZoomPosition = kept;
}

// Twenty resizes in a burst update the chart pages once, after the burst; the bounds are
// kept for the next start and the chart size follows the height.
TEST_F(WindowSettingsTest, ABurstOfResizesUpdatesThePagesOnce) {
  OpenAnne();
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 60000));
  // Whatever the start itself resized is over.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window->findChild<QTimer*>(QStringLiteral("TimerResize")) ||
                                           !window->findChild<QTimer*>(QStringLiteral("TimerResize"))->isActive(); },
                              60000));
  window->showNormal();
  const int before = window->ChartPageUpdatesAfterResize();
  for (int i = 0; i < 20; ++i) {
    window->resize(700 + 10 * i, 600 + 5 * i);
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(window->ChartPageUpdatesAfterResize(), before);
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->ChartPageUpdatesAfterResize() > before; }, 60000));
  QTest::qWait(600);  // no second update follows
  EXPECT_EQ(window->ChartPageUpdatesAfterResize(), before + 1);
  EXPECT_EQ(Vars.MainWindowRight - Vars.MainWindowLeft, window->geometry().width());
  EXPECT_EQ(Vars.MainWindowBottom - Vars.MainWindowTop, window->geometry().height());
  EXPECT_GE(window->ChartSizePercent(), 1);
  // The files the update wrote go with the chart.
  window->CloseWindow(0);
  const QStringList left =
      QDir(LanguageFolder()).entryList({QStringLiteral("__tempfile__*")}, QDir::Files).filter(QStringLiteral("anne"), Qt::CaseInsensitive);
  EXPECT_TRUE(left.isEmpty()) << left.join(u' ').toStdString();
}

// The wheel follows the window's height: after a resize its picture is drawn at the chart
// size round((client height − B) / (monitor height − B) × 111) + zoom − 100 percent of the
// layout's scale, B = 35 pixels of an 800-pixel design (worked here from the heights the
// window reports); a lower window draws a smaller wheel, and the zoom command adds its
// excess over 100 to the chart size.
TEST_F(WindowSettingsTest, TheWheelIsDrawnAtTheChartSizeOfTheWindowsHeight) {
  OpenAnne();
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 60000));
  auto resizeOver = [&] {
    const QTimer* t = window->findChild<QTimer*>(QStringLiteral("TimerResize"));
    return !t || !t->isActive();
  };
  ASSERT_TRUE(QTest::qWaitFor(resizeOver, 60000));
  window->showNormal();
  ASSERT_TRUE(QTest::qWaitFor(resizeOver, 60000));
  const QRect monitor = window->screen()->geometry();
  const double band = ReferenceScreenWidth() <= 900 ? 35.0 : std::lround(35.0 * ReferenceScreenWidth() / 800.0);
  struct Drawn {
    int percent = 0, imageSize = 0, pictureWidth = 0;
  };
  auto drawnAt = [&](int height) {
    const int before = window->ChartPageUpdatesAfterResize();
    window->resize(760, height);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->ChartPageUpdatesAfterResize() > before; }, 60000)) << height;
    const int client = window->centralWidget()->height();
    const int expected =
        int(std::lround((client - band) / (monitor.height() - band) * 111.0)) + Vars.ZoomPosition - 100;
    EXPECT_EQ(window->ChartSizePercent(), expected) << height;
    const T_chartWin_* w = window->Windows().ChartWinAt(0);
    return Drawn{window->ChartSizePercent(), w->Event->Work.ImageSize, QImageReader(w->ChartImageFile).size().width()};
  };
  const Drawn tall = drawnAt(monitor.height() - 40);
  const Drawn low = drawnAt(monitor.height() / 2);
  ASSERT_GT(tall.percent, low.percent + 20);
  // Image size = round(S × percent / 100) for the same layout scale S; the picture in proportion.
  const double scale = 100.0 * tall.imageSize / tall.percent;
  EXPECT_NEAR(low.imageSize, scale * low.percent / 100.0, 1.0);
  EXPECT_NEAR(double(low.pictureWidth) / tall.pictureWidth, double(low.imageSize) / tall.imageSize, 0.02);

  // The zoom command: 20 more percent, the wheel drawn again at once.
  const int kept = Vars.ZoomPosition;
  ASSERT_EQ(kept, 100);
  SendWindowMessage(window->WindowId(), WM_ZOOMPOSITION, 0, QStringLiteral("zoomposition=120"));
  EXPECT_EQ(window->ChartSizePercent(), low.percent + 20);
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return window->Windows().ChartWinAt(0)->Event->Work.ImageSize != low.imageSize; }, 60000));
  EXPECT_NEAR(window->Windows().ChartWinAt(0)->Event->Work.ImageSize, scale * (low.percent + 20) / 100.0, 1.0);
  Vars.ZoomPosition = kept;
}

// The language switch, with a launcher that records. The item shows only while the other
// edition's program is there (looked at when the Options menu opens). The same language
// does nothing; "no" changes nothing; a program that cannot be started is said so in the
// system's words and the window stays open as it was; a save question cancelled starts
// nothing; "yes" writes the language file and starts the other edition once the window has
// closed.
TEST_F(WindowSettingsTest, LanguageSwitchStartsTheOtherEditionAfterTheClose) {
  ASSERT_EQ(Language(), LangFrench);
  ASSERT_TRUE(Item("Anglais1"));
  ASSERT_TRUE(Item("Franais1"));
  QMenu* options = window->findChild<QMenu*>(QStringLiteral("Options1"));
  QMenu* language = window->findChild<QMenu*>(QStringLiteral("Langue1"));
  ASSERT_TRUE(options && language);
  const QString program = dir.filePath(QStringLiteral("myrelastro2e"));
  struct TForget {
    ~TForget() {
      SetOtherEditionProgramForTest(QString());
      SetLaunchProgramHookForTest(nullptr);
    }
  } forget;
  SetOtherEditionProgramForTest(program);
  emit options->aboutToShow();
  EXPECT_FALSE(language->menuAction()->isVisible());
  QFile file(program);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("#!/bin/sh\n");
  file.close();
  emit options->aboutToShow();
  EXPECT_TRUE(language->menuAction()->isVisible());

  QStringList launched;
  SetLaunchProgramHookForTest([&launched](const QString& program, const QStringList&) {
    launched << program;
    return true;
  });
  QFile::remove(LanguageFilePath());

  size_t asked = Boxes().requests.size();
  Item("Franais1")->trigger();
  EXPECT_EQ(Boxes().requests.size(), asked);

  Boxes().questionAnswers = {mrNo};
  Item("Anglais1")->trigger();
  EXPECT_EQ(Boxes().requests.size(), asked + 1);
  // Asked in the edition's language first, then in the chosen one.
  const QString french = GetResText(QStringLiteral("questLang"));
  SetLanguage(LangEnglish);
  const QString english = GetResText(QStringLiteral("questLang"));
  SetLanguage(LangFrench);
  const QString message = Boxes().requests.back().message;
  EXPECT_TRUE(message.startsWith(french + QStringLiteral("\n\n"))) << message.toStdString();
  EXPECT_TRUE(message.endsWith(english)) << message.toStdString();
  EXPECT_EQ(Language(), LangFrench);
  EXPECT_FALSE(QFile::exists(LanguageFilePath()));

  // The program is there but cannot be started (not executable): the system's reason,
  // under the words of a system error; nothing closes, nothing is written.
  Boxes().questionAnswers = {mrYes};
  asked = Boxes().requests.size();
  EXPECT_FALSE(window->Anglais1Click(Item("Anglais1")));
  ASSERT_EQ(Boxes().requests.size(), asked + 2);
  EXPECT_EQ(Boxes().requests.back().kind, TMessageKind::Error);
  EXPECT_TRUE(Boxes().requests.back().message.contains(GetResTextNum(20134)));
  EXPECT_TRUE(Boxes().requests.back().message.contains(QString::fromLocal8Bit(std::strerror(EACCES))));
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(Language(), LangFrench);
  EXPECT_FALSE(RestartRequested());
  EXPECT_FALSE(QFile::exists(LanguageFilePath()));
  ASSERT_TRUE(file.setPermissions(file.permissions() | QFileDevice::ExeOwner));

  // An unsaved chart whose save question is cancelled keeps the window and the language.
  OpenAnne();
  window->Windows().ChartWinAt(0)->Event->Chart.Modified = true;
  Boxes().questionAnswers = {mrYes, mrCancel};
  EXPECT_FALSE(window->Anglais1Click(Item("Anglais1")));
  EXPECT_EQ(Language(), LangFrench);
  EXPECT_FALSE(RestartRequested());
  EXPECT_FALSE(QFile::exists(LanguageFilePath()));
  EXPECT_EQ(window->Windows().Count(), 1);

  window->Windows().ChartWinAt(0)->Event->Chart.Modified = false;
  Boxes().questionAnswers = {mrYes};
  Item("Anglais1")->trigger();
  EXPECT_FALSE(window->isVisible());
  TIniFile ini(LanguageFilePath());
  EXPECT_EQ(ini.ReadInteger(QStringLiteral("General"), QStringLiteral("language"), -1), 1);
  EXPECT_TRUE(launched.isEmpty());  // not while the program runs
  RestartIfRequested();
  EXPECT_EQ(launched, QStringList{program});
  SetLanguage(LangFrench);
  DataModule2().ApplyLanguage();
}

TEST(LanguageSwitch, TheOtherEditionIsNamedBesideThisOne) {
  EXPECT_EQ(OtherEditionExecutable(QStringLiteral("/opt/myrel/myrelastro2"), false),
            QStringLiteral("/opt/myrel/myrelastro2e"));
  EXPECT_EQ(OtherEditionExecutable(QStringLiteral("/opt/myrel/myrelastro2e"), true),
            QStringLiteral("/opt/myrel/myrelastro2"));
  EXPECT_EQ(OtherEditionExecutable(QStringLiteral("/opt/my rel/MyrelAstro2E"), true),
            QStringLiteral("/opt/my rel/myrelastro2"));
}

// A configuration saved under another name, opened through the list dialog and by the
// second start's message: its settings for every chart, its name for the next start.
TEST_F(WindowSettingsTest, OpenConfigurationLoadsTheChosenFileForEveryChart) {
  OpenAnne();
  const QString firstWheel = window->Windows().ChartWinAt(0)->ChartImageFile;
  const QString keptName = AppSettings().ConfigFilename;
  const QString keptPractice = Vars.CabinetAstro;
  Vars.CabinetAstro = QStringLiteral("Cabinet Essai");
  ASSERT_TRUE(SaveConfiguration(QStringLiteral("Essai")));
  Vars.CabinetAstro = keptPractice;

  // Cancel changes nothing.
  WhenModal<TDlgLoadPreferencesListTransits>([](TDlgLoadPreferencesListTransits* dlg) { dlg->CancelBtn->click(); });
  EXPECT_FALSE(OpenNamedConfiguration());
  EXPECT_EQ(AppSettings().ConfigFilename, keptName);

  auto choose = [](TDlgLoadPreferencesListTransits* dlg) {
    const QList<QListWidgetItem*> found = dlg->ListBox1->findItems(QStringLiteral("Essai"), Qt::MatchFixedString);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(dlg->windowTitle(), GetResText(QStringLiteral("openGenConf")));
    dlg->ListBox1->setCurrentItem(found.first());
    dlg->s->click();
  };
  WhenModal<TDlgLoadPreferencesListTransits>(choose);
  Item("Ouvriruneconfiguration1")->trigger();
  EXPECT_EQ(AppSettings().ConfigFilename, QStringLiteral("Essai.cfgo2"));
  EXPECT_EQ(Vars.CabinetAstro, QStringLiteral("Cabinet Essai"));
  EXPECT_NE(window->Windows().ChartWinAt(0)->ChartImageFile, firstWheel);

  // The second start's message opens the same dialog.
  Vars.CabinetAstro = keptPractice;
  WhenModal<TDlgLoadPreferencesListTransits>(choose);
  SendWindowMessage(window->WindowId(), WM_OPENCONFIGURATION, 0, 0);
  EXPECT_EQ(Vars.CabinetAstro, QStringLiteral("Cabinet Essai"));
  Vars.CabinetAstro = keptPractice;
  AppSettings().ConfigFilename = keptName;
  QFile::remove(ConfigResPath(QStringLiteral("Essai.cfgo2")));
}

}  // namespace
