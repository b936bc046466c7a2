// Charts whose names and places hold path characters, run past what a file name allows or
// are made of dots only: each opens in the real window with its wheel and its information
// panel, and charts that differ only far into their names keep pages of their own.
#include "anne_window.h"

#include "foundation/Folders.h"
#include "foundation/Variables.h"
#include "platform/gui/BrowserPage.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

class ChartNameFiles : public TStartedWindowTest {
protected:
  // The chart of Anne's moment under this name and place name, opened as the user opens one.
  T_chartWin_* OpenNamed(const QString& name, const QString& city) {
    TEphem chart;
    chart.Names[D_nom] = name;
    chart.Kind = 107;
    tcity place = ToCity(Vars.VillePredefine);
    place.CityName = city;
    chart.Date.SetCity(place);
    chart.Date.SetJjulien(kAnneJd);
    chart.Date.SetTrueJulDay(kAnneJd);
    const QString file = dir.filePath(QStringLiteral("chart%1.astro").arg(++opened));
    if (!SaveChartFile(file, chart, false) || !window->OpenChartFile(file)) return nullptr;
    return window->Windows().ChartWinAt(window->Windows().GetCurrentIndex());
  }
  int opened = 0;
};

TEST_F(ChartNameFiles, EveryNameAndPlaceGivesItsWheelAndPanel) {
  struct Case {
    const char* what;
    QString name, city;
  };
  const Case cases[] = {
      {"slashes", QStringLiteral("Anne/Marie"), QStringLiteral("Bolzano/Bozen")},
      {"backslashes", QStringLiteral("Anne\\Marie"), QStringLiteral("C:\\Villes\\Bozen")},
      {"300 characters", QString(300, u'n'), QString(300, u'c')},
      {"dots only", QStringLiteral("...."), QStringLiteral("...")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingMessageBoxService()->requests.clear();
    T_chartWin_* w = OpenNamed(c.name, c.city);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Event->Chart.Names[D_nom], c.name);
    for (const auto& r : RecordingMessageBoxService()->requests) ADD_FAILURE() << r.message.toStdString();
    // The page file lies in the language folder under one name that the file system takes.
    const QFileInfo page(w->PageFile);
    EXPECT_TRUE(page.exists()) << w->PageFile.toStdString();
    EXPECT_EQ(page.absoluteDir(), QDir(LanguageFolder()));
    EXPECT_LE(page.fileName().toUtf8().size(), 255);
    TBrowserPage* shown = window->CurrentBrowser()->Page();
    EXPECT_TRUE(PageSays(shown, QStringLiteral("(function(){var i=document.getElementById('imgChart0');"
                                               "return !!i && i.complete && i.naturalWidth > 100;})()")));
    EXPECT_TRUE(PageSays(shown, QStringLiteral("(function(){var p=document.getElementById('contenuInfos');"
                                               "return !!p && p.innerText.trim().length > 20;})()")));
  }
}

TEST_F(ChartNameFiles, NamesDifferingAfterTheCutKeepTheirOwnPages) {
  const QString stem(250, u'x');
  T_chartWin_* first = OpenNamed(stem + QStringLiteral("1"), QStringLiteral("Paris"));
  ASSERT_NE(first, nullptr);
  const QString firstPage = first->PageFile;
  T_chartWin_* second = OpenNamed(stem + QStringLiteral("2"), QStringLiteral("Paris"));
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second->PageFile, firstPage);
  EXPECT_TRUE(QFileInfo::exists(firstPage));
  EXPECT_TRUE(QFileInfo::exists(second->PageFile));
  EXPECT_LE(QFileInfo(firstPage).fileName().toUtf8().size(), 255);
}

}  // namespace
