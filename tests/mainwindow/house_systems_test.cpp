// The house-system switch of the open charts, the numbered messages of the main
// window and its shortcut keys, on the real window (offscreen).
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
#include "../shared/swetest_run.h"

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

#include "anne_window.h"

namespace {

// Accepts the next modal dialog (the moment a derived chart asks for).
void AcceptNextDialog(int triesLeft = 1000) {
  QTimer::singleShot(10, [triesLeft] {
    auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dlg && triesLeft > 0) return AcceptNextDialog(triesLeft - 1);
    if (dlg) dlg->accept();
  });
}

class HouseSwitch : public TAnneWindowTest {
protected:
  TAstroEvent& Natal() { return *window->Windows().ChartWinAt(0)->Event; }
  size_t ErrorPagesShown(const QString& file) {
    size_t n = 0;
    for (const auto& r : RecordingMessageBoxService()->requests) n += r.textFile == file;
    return n;
  }
};

}  // namespace

// Every code of the house-system menu gives the natal chart swetest's cusps of that
// system; the primary directions keep theirs, with one error page a switch; the
// natal wheel is drawn again.
TEST_F(HouseSwitch, NatalTakesEachSystemDirectionsKeepTheirs) {
  AcceptNextDialog();
  ASSERT_TRUE(window->OpenEventChart(151));
  ASSERT_EQ(window->Windows().Count(), 2);
  TAstroEvent& directions = *window->Windows().ChartWinAt(1)->Event;
  ASSERT_EQ(directions.Chart.Kind, 151);
  const auto directionCusps = directions.Chart.Cusps;
  const double lat = Natal().Chart.Date.Place.Latitude, lon = Natal().Chart.Date.Place.Longitude;
  // The moment in UT the chart file's clock time and zone give.
  const double ut = Natal().Chart.Date.Jjulien();

  // swetest 2.10.03: swetest -bj<ut> -ut -house<lon>,<lat>,<letter> -fl; 1e-6 deg.
  // The letters as chartdump --house maps them to the program's codes.
  // Zodiacal houses (11) keep equal cusps from the Ascendant and start each house on
  // its sign boundary: their cusps are swetest's 'E', their house starts its 'W'.
  struct Case {
    int code;
    char letter;
    char startsLetter;  // swetest's cusps that are the program's house starts; 0 the same
  };
  const Case cases[] = {{6, 'P', 0}, {3, 'K', 0}, {8, 'R', 0}, {1, 'C', 0}, {7, 'O', 0},
                        {4, 'X', 0}, {12, 'T', 0}, {5, 'E', 0}, {11, 'E', 'W'}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.letter);
    QFile::remove(window->Windows().ChartWinAt(0)->ChartImageFile);
    const size_t before = ErrorPagesShown(QStringLiteral("ErrorDP.htm"));
    window->SetHouseSystem(c.code, true);
    EXPECT_EQ(Vars.UsedDomification, c.code);
    EXPECT_DOUBLE_EQ(Natal().Chart.Date.Jjulien(), ut);
    const QList<double> sw = SwetestNumbers(
        {QStringLiteral("-bj%1").arg(ut, 0, 'f', 10), QStringLiteral("-ut"), QStringLiteral("-p"),
         QStringLiteral("-house%1,%2,%3").arg(lon, 0, 'f', 10).arg(lat, 0, 'f', 10).arg(QChar(c.letter)), QStringLiteral("-fl")});
    ASSERT_GE(sw.size(), 12);
    for (int i = 0; i < 12; ++i) EXPECT_LT(ArcBetween(Natal().Chart.Cusps[size_t(i)], sw[i]), 1e-6) << "cusp " << i + 1;
    if (c.startsLetter) {
      const QList<double> starts = SwetestNumbers(
          {QStringLiteral("-bj%1").arg(ut, 0, 'f', 10), QStringLiteral("-ut"), QStringLiteral("-p"),
           QStringLiteral("-house%1,%2,%3").arg(lon, 0, 'f', 10).arg(lat, 0, 'f', 10).arg(QChar(c.startsLetter)),
           QStringLiteral("-fl")});
      ASSERT_GE(starts.size(), 12);
      for (int i = 0; i < 12; ++i)
        EXPECT_LT(ArcBetween(Natal().Chart.HouseStarts[size_t(i)], starts[i]), 1e-6) << "house start " << i + 1;
    }
    EXPECT_EQ(directions.Chart.Cusps, directionCusps);
    EXPECT_EQ(ErrorPagesShown(QStringLiteral("ErrorDP.htm")), before + 1);
    // The natal tab's wheel was drawn again for its new houses.
    EXPECT_TRUE(QFile::exists(window->Windows().ChartWinAt(0)->ChartImageFile));
    const QAction* checked = nullptr;
    for (const char* item : {"Placidus1", "Koch1", "Regiomontanus1", "Campanus1", "Porphyre1", "Mridienne1",
                             "Hindoueclassique1", "Topocentrique1", "Antique1"})
      if (QAction* a = window->findChild<QAction*>(QLatin1String(item)); a && a->isChecked()) checked = a;
    ASSERT_NE(checked, nullptr);
  }
}

// A message for a window closed meanwhile, or one whose window is not yet part of the
// program, is taken without effect; the acknowledgements answer 1.
TEST_F(HouseSwitch, MessagesForClosedWindowsAndWaitingHandlers) {
  const TWindowId id = window->Windows().Record(0).Id;
  window->CloseWindow(0);
  ASSERT_EQ(window->Windows().Count(), 0);
  EXPECT_EQ(SendWindowMessage(window->WindowId(), WM_REDRAWWINDOW, 0, QVariant::fromValue(id)), 0);
  EXPECT_EQ(SendWindowMessage(window->WindowId(), WM_CLOSEWINDOW, QVariant::fromValue(id)), 0);
  EXPECT_EQ(SendWindowMessage(window->WindowId(), WM_OPENPAGEINTAB, QVariant::fromValue(id), QStringLiteral("openfname:x.htm")), 0);
  for (quint32 ack : {WM_STATUSTEXT, WM_ACK_5E0F, WM_ACK_5E2B, WM_HELPCLOSED})
    EXPECT_EQ(SendWindowMessage(window->WindowId(), ack, 0, QStringLiteral("texte")), 1) << ack;
  for (quint32 waiting : MainWindowWaitingMessages())
    EXPECT_EQ(SendWindowMessage(window->WindowId(), waiting, 0, QString()), 0) << waiting;
  EXPECT_EQ(window->Windows().Count(), 0);
}

// The shortcut table runs its row's command; a key without a row, or a modifier its
// row does not list, does nothing; the menus show the keys.
TEST_F(HouseSwitch, ShortcutKeysRunTheirCommands) {
  struct Case {
    int key, modifier;
    const char* item;  // the item whose command runs, nullptr for none
  };
  const Case cases[] = {
      {'1', ModAlt, "Placidus1"},  {'3', ModAlt, "Koch1"},       {'8', ModAlt, "Topocentrique1"},
      {'N', ModShift, nullptr},    {'9', ModAlt, nullptr},       {109, ModNone, nullptr},
      {'A', ModAlt, nullptr},      {'1', ModShift, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    int runs = 0;
    QStringList ran;
    for (QAction* a : window->findChildren<QAction*>())
      QObject::connect(a, &QAction::triggered, window.get(), [&ran, a] { ran << a->objectName(); });
    const qint64 result = SendWindowMessage(window->WindowId(), WM_SHORTCUTKEY, c.key, c.modifier);
    runs = int(ran.size());
    if (c.item) {
      EXPECT_EQ(result, 1);
      EXPECT_EQ(ran, QStringList{QLatin1String(c.item)});
    } else {
      EXPECT_EQ(result, 0);
      EXPECT_EQ(runs, 0);
    }
    for (QAction* a : window->findChildren<QAction*>()) QObject::disconnect(a, &QAction::triggered, window.get(), nullptr);
  }
  // The menu shows the key its item answers to.
  EXPECT_EQ(window->findChild<QAction*>(QStringLiteral("Koch1"))->shortcut(), QKeySequence(Qt::ALT | Qt::Key_3));
  EXPECT_EQ(window->findChild<QAction*>(QStringLiteral("Nouveau1"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
}
