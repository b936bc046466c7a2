// The luminary pages asked for by message, shown in the information panel of the
// real window (offscreen).
#include "chart/AstroEvent.h"
#include "chartfiles/ChartFile.h"
#include "foundation/Folders.h"
#include "foundation/JulianDate.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Variables.h"
#include "mainwindow/ChartWin.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/Shortcuts.h"
#include "mainwindow/ThemesList.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "platform/gui/BrowserPage.h"
#include "private_base.h"
#include "page_wait.h"
#include "foundation/TextCodec.h"
#include "foundation/Names.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Anne, 14 March 1971 06:00 UT: the Sun in Pisces (swetest 2.10: 353.0087°), the Moon
// in Libra (swetest: 196.2741°).
constexpr double kLuminaryJd = 2441024.75;

class LuminaryPages : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(InitDataPaths());
    ASSERT_TRUE(StartProgram(false, false));
    previous = InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
    Vars.ouvrirthmjour = false;
    Vars.ShowIntroChooseDlg = false;
    HistoryList().clear();
    window = std::make_unique<TMyrel_Astro_2>(QStringList{});
    InstallMainWindowServices(*window);
    QSignalSpy started(window.get(), &TMyrel_Astro_2::startupFinished);
    ASSERT_TRUE(started.wait(30000));
  }
  void TearDown() override {
    for (int i = window->Windows().Count() - 1; i >= 0; --i)
      if (T_chartWin_* w = window->Windows().ChartWinAt(i)) w->Event->Chart.Modified = false;
    RemoveMainWindowServices();
    window.reset();
    InstallMessageBoxService(std::move(previous));
    HistoryList().clear();
  }
  QString PanelFile() {
    TRecTheme& rec = window->Windows().Record(window->Windows().GetCurrentIndex());
    return rec.Wheels[size_t(rec.ActiveWheel)].Files[0];
  }

  PrivateBase base;
  QTemporaryDir dir;
  std::unique_ptr<TMessageBoxService> previous;
  std::unique_ptr<TMyrel_Astro_2> window;
};

}  // namespace

TEST_F(LuminaryPages, EachMessageShowsItsPageInThePanel) {
  // No chart open: nothing to show.
  EXPECT_EQ(SendWindowMessage(window->WindowId(), WM_LUMINARYINFO, 1), 0);
  TEphem chart;
  chart.Names[D_nom] = QStringLiteral("Anne");
  chart.Kind = 107;
  chart.Date.SetCity(ToCity(Vars.VillePredefine));
  chart.Date.SetJjulien(kLuminaryJd);
  chart.Date.SetTrueJulDay(kLuminaryJd);
  const QString file = dir.filePath(QStringLiteral("Anne.astro"));
  ASSERT_TRUE(SaveChartFile(file, chart, false));
  ASSERT_TRUE(window->OpenChartFile(file));
  struct Case {
    int which;
    const char* fileEnd;
    const char* heading;  // the luminary in its sign, in the edition's words
  };
  const Case cases[] = {{1, "SunSign.htm", "<h4>"}, {0, "MoonSign.htm", "<h4>"}, {2, "lunaison.htm", ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(SendWindowMessage(window->WindowId(), WM_LUMINARYINFO, c.which), 1) << c.which;
    const QString shown = FileUrlToPath(PanelFile());
    EXPECT_TRUE(shown.endsWith(QString::fromLatin1(c.fileEnd))) << shown.toStdString();
    const QString page = ReadTextFile(shown).value_or(QString());
    EXPECT_TRUE(page.contains(QString::fromLatin1(c.heading))) << c.which;
    if (c.which == 1) EXPECT_TRUE(page.contains(ZodiacSignName(12))) << page.toStdString();
    if (c.which == 0) EXPECT_TRUE(page.contains(ZodiacSignName(7))) << page.toStdString();
  }
  EXPECT_EQ(SendWindowMessage(window->WindowId(), WM_LUMINARYINFO, 7), 0);
}
