// The general options dialog from the real window (offscreen): OK with another house
// system or orb configuration computes the open chart again (cusps against swetest);
// Cancel leaves it; a start-up setting accepted starts the program once after the
// window has closed.
#include "chart/AstroEvent.h"
#include "foundation/ChartsHistory.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Variables.h"
#include "mainwindow/ChartWin.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ThemesList.h"
#include "platform/ProgramLaunch.h"
#include "settings/gui/OptionsDlg.h"
#include "settings/gui/SavePreferences.h"
#include "../shared/swetest_run.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include "anne_window.h"
#include "when_modal.h"

namespace {

class OptionsWindow : public TAnneWindowTest {
protected:
  TAstroEvent& Natal() { return *window->Windows().ChartWinAt(0)->Event; }
  // The options dialog on `page`: `act` sets its controls, then OK (no name asked) or Cancel.
  void RunOptions(int page, std::function<void(TOptionsDlg*)> act, bool ok) {
    WhenModal<TOptionsDlg>([act, ok](TOptionsDlg* d) {
      act(d);
      if (!ok) return d->Button8->click();
      d->Button7->click();
    });
    window->OpenOptionsPage(page);
  }
  QList<double> SwetestCusps(char letter) {
    const double ut = Natal().Chart.Date.Jjulien();
    return SwetestNumbers({QStringLiteral("-bj%1").arg(ut, 0, 'f', 10), QStringLiteral("-ut"), QStringLiteral("-p"),
                           QStringLiteral("-house%1,%2,%3")
                               .arg(Natal().Chart.Date.Place.Longitude, 0, 'f', 10)
                               .arg(Natal().Chart.Date.Place.Latitude, 0, 'f', 10)
                               .arg(QChar(letter)),
                           QStringLiteral("-fl")});
  }
};

}  // namespace

// swetest 2.10.03 -house<lon>,<lat>,K -fl: Koch cusps of Anne's chart, 1e-6 degree.
TEST_F(OptionsWindow, HouseSystemChangedRecomputesTheOpenChartCancelLeavesIt) {
  const auto cusps = Natal().Chart.Cusps;
  const int before = Vars.UsedDomification;
  ASSERT_NE(before, 3);
  RunOptions(13, [](TOptionsDlg* d) { d->findChild<QRadioButton*>("RadioGroup2_2")->click(); }, false);
  EXPECT_EQ(Vars.UsedDomification, before);
  EXPECT_EQ(Natal().Chart.Cusps, cusps);

  RunOptions(13, [](TOptionsDlg* d) { d->findChild<QRadioButton*>("RadioGroup2_2")->click(); }, true);
  EXPECT_EQ(Vars.UsedDomification, 3);
  const QList<double> sw = SwetestCusps('K');
  ASSERT_GE(sw.size(), 12);
  for (int i = 0; i < 12; ++i) EXPECT_LT(ArcBetween(Natal().Chart.Cusps[size_t(i)], sw[i]), 1e-6) << "cusp " << i + 1;
}

// Another orb configuration chosen on the aspects page is the one in use after OK.
TEST_F(OptionsWindow, OrbConfigurationChosenIsInUseAfterOk) {
  QString chosen;
  RunOptions(15, [&chosen](TOptionsDlg* d) {
    auto* list = d->findChild<QListWidget*>("ListBox3");
    ASSERT_GE(list->count(), 2);
    const int row = list->currentRow() == 0 ? 1 : 0;
    chosen = list->item(row)->text() + ".ocnf";
    list->setCurrentRow(row);
    emit list->itemClicked(list->item(row));
  }, true);
  EXPECT_EQ(Vars.FilenameConfigOrbes, chosen);
}

// The recent charts kept to the length chosen on the miscellaneous page.
TEST_F(OptionsWindow, HistoryTrimmedToTheLengthChosen) {
  QStringList charts;
  for (const char* name : {"a", "b", "c", "d"}) {
    charts << dir.filePath(QLatin1String(name) + QStringLiteral(".astro"));
    ASSERT_TRUE(QFile::copy(Natal().Chart.FileName, charts.last()));
  }
  HistoryList() = charts;
  RunOptions(11, [](TOptionsDlg* d) { d->findChild<QSpinBox*>("UpDown12")->setValue(2); }, true);
  EXPECT_EQ(HistoryList(), charts.mid(0, 2));
}

// A change of the zodiac asks for a restart: yes closes the window and starts the
// program once it has ended.
TEST_F(OptionsWindow, StartupSettingAcceptedStartsTheProgramOnceAfterClose) {
  QStringList launched;
  SetLaunchProgramHookForTest([&launched](const QString& program, const QStringList&) {
    launched << program;
    return true;
  });
  Natal().Chart.Modified = false;
  RecordingMessageBoxService()->questionAnswers = {mrYes};
  RunOptions(3, [](TOptionsDlg* d) {
    d->findChild<QComboBox*>("ComboBoxZodiaque")->setCurrentIndex(Vars.SVPUsed == 1 ? 2 : 1);
  }, true);
  EXPECT_TRUE(RestartRequested());
  EXPECT_TRUE(launched.isEmpty());
  RestartIfRequested();
  RestartIfRequested();
  EXPECT_EQ(launched, QStringList{QCoreApplication::applicationFilePath()});
  SetLaunchProgramHookForTest(nullptr);
}
