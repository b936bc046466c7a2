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
#include "anne_window.h"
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

// Anne's chart: the Sun in Pisces (swetest 2.10: 353.0087°), the Moon in Libra
// (swetest: 196.2741°).
class LuminaryPages : public TStartedWindowTest {
protected:
  QString PanelFile() {
    TRecTheme& rec = window->Windows().Record(window->Windows().GetCurrentIndex());
    return rec.Wheels[size_t(rec.ActiveWheel)].Files[0];
  }
};

}  // namespace

TEST_F(LuminaryPages, EachMessageShowsItsPageInThePanel) {
  // No chart open: nothing to show.
  EXPECT_EQ(SendWindowMessage(window->WindowId(), WM_LUMINARYINFO, 1), 0);
  ASSERT_NO_FATAL_FAILURE(OpenAnne());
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
    if (c.which == 1) { EXPECT_TRUE(page.contains(ZodiacSignName(12))) << page.toStdString(); }
    if (c.which == 0) { EXPECT_TRUE(page.contains(ZodiacSignName(7))) << page.toStdString(); }
  }
  EXPECT_EQ(SendWindowMessage(window->WindowId(), WM_LUMINARYINFO, 7), 0);
}
