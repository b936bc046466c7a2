// The commands that change how the charts are cast, on the real window (offscreen):
// divisions and harmonics from the Calculs menu, the zodiac switch, the correction of the
// birth data in place, the way back to the natal chart and the window list.
#include "chart/AstroEvent.h"
#include "chartfiles/ChartFile.h"
#include "chartfiles/gui/ListThms.h"
#include "chartfiles/gui/NewChartDlg.h"
#include "foundation/JulianDate.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "foundation/gui/DateControl.h"
#include "foundation/gui/UpDownEdit.h"
#include "mainwindow/ChartWin.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/Shortcuts.h"
#include "mainwindow/ThemesList.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "../shared/swetest_run.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <array>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

#include "anne_window.h"

namespace {

// Runs `act` on the modal dialog of class D once it shows.
template <class D>
void OnModal(std::function<void(D*)> act, int triesLeft = 1000) {
  QTimer::singleShot(10, [act, triesLeft] {
    auto* dlg = qobject_cast<D*>(QApplication::activeModalWidget());
    if (!dlg && triesLeft > 0) return OnModal<D>(act, triesLeft - 1);
    ASSERT_NE(dlg, nullptr);
    act(dlg);
  });
}

QString JdArg(double jd) { return QStringLiteral("-bj%1").arg(jd, 0, 'f', 10); }

// swetest's longitudes of the Sun to Pluto (its bodies 0-9, the chart's points 0-9).
QList<double> SwetestPlanets(double jdUt, int siderealMode = -1) {
  QStringList args{JdArg(jdUt), QStringLiteral("-ut"), QStringLiteral("-p0123456789"), QStringLiteral("-fl")};
  if (siderealMode >= 0) args << QStringLiteral("-sid%1").arg(siderealMode);
  return SwetestNumbers(args);
}

class ChartCast : public TAnneWindowTest {
protected:
  void SetUp() override {
    TAnneWindowTest::SetUp();
    Vars.ZsidTrucAstuces = false;
    Vars.Opts[0] = false;
    Vars.SaveThmAfterCreate = false;
  }
  void TearDown() override {
    Vars.Opts[0] = false;
    TAnneWindowTest::TearDown();
  }
  TAstroEvent& ChartAt(int i) { return *window->Windows().ChartWinAt(i)->Event; }
  QAction* Item(const char* name) { return window->findChild<QAction*>(QLatin1String(name)); }
  qint64 Key(int key, int modifier) { return SendWindowMessage(window->WindowId(), WM_SHORTCUTKEY, key, modifier); }
  size_t Boxes(const QString& message) {
    size_t n = 0;
    for (const auto& r : RecordingMessageBoxService()->requests) n += r.message == message;
    return n;
  }
  // A solar return of Anne, its date accepted as offered.
  void OpenReturn() {
    OnModal<QDialog>([](QDialog* dlg) { dlg->accept(); });
    ASSERT_TRUE(window->OpenEventChart(156));
    ASSERT_EQ(ChartAt(window->Windows().GetCurrentIndex()).Chart.Kind, 156);
  }
};

}  // namespace

// D9 from the menu: each planet in the navamsa sign of the standard rule (nine parts of
// 3°20' from Aries, Capricorn, Libra or Cancer by the element of its sidereal sign),
// from swetest 2.10.03's sidereal longitude (-sid of the program's ayanamsa; a sign is
// exact away from the 3°20' borders, which this chart's planets keep clear of by 1e-4°).
// Harmonic 5: 5 × swetest's tropical longitude mod 360, within 1e-6°. Tag 0: the chart.
TEST_F(ChartCast, DivisionsAndHarmonicsFromTheMenu) {
  TAstroEvent& natal = ChartAt(0);
  const double ut = natal.Chart.Date.Jjulien();
  const QList<double> tropical = SwetestPlanets(ut);
  const QList<double> sidereal = SwetestPlanets(ut, Vars.SVPUsed);
  ASSERT_EQ(tropical.size(), 10);
  ASSERT_EQ(sidereal.size(), 10);
  std::array<double, 10> plain{};
  for (int p = 0; p < 10; ++p) plain[size_t(p)] = natal.GetLongitude(p);

  ASSERT_NE(Item("DcD9Navamsapartenaires2"), nullptr);
  Item("DcD9Navamsapartenaires2")->trigger();
  EXPECT_EQ(natal.Chart.VariantType, 8);
  static const int kFirstNavamsa[4] = {0, 9, 6, 3};  // fire, earth, air, water
  for (int p = 0; p < 10; ++p) {
    const double lon = std::fmod(sidereal[p] + Vars.DiffsvpAnayamsa + 360.0, 360.0);
    const int sign = int(lon / 30.0);
    const double inSign = lon - 30.0 * sign;
    const double part = inSign / (10.0 / 3.0);
    ASSERT_GT(std::fabs(part - std::round(part)), 1e-4 / (10.0 / 3.0)) << "planet " << p << " on a border";
    const int navamsa = (kFirstNavamsa[sign % 4] + int(part)) % 12;
    EXPECT_EQ(int(natal.GetLongitude(p) / 30.0), navamsa) << "planet " << p;
  }

  Item("Harmoniquede52")->trigger();
  EXPECT_EQ(natal.Chart.VariantType, 104);
  for (int p = 0; p < 10; ++p)
    EXPECT_LT(ArcBetween(natal.GetLongitude(p), std::fmod(5.0 * tropical[p], 360.0)), 1e-6) << "planet " << p;

  Item("Natal2")->trigger();
  EXPECT_EQ(natal.Chart.VariantType, 0);
  for (int p = 0; p < 10; ++p) EXPECT_EQ(natal.GetLongitude(p), plain[size_t(p)]);

  // Every item carries its caption and its tag; the pop-up's D9 goes the same way.
  EXPECT_EQ(Item("DcD60karmaviesantrieures2")->data().toInt(), 19);
  EXPECT_EQ(Item("Harmoniquede122")->data().toInt(), 111);
  EXPECT_EQ(Item("DcD9Navamsapartenaires2")->text(), QStringLiteral("Dc D9 (Navamsa, partenaires)"));
  Item("DcD9Navamsapartenaires3")->trigger();
  EXPECT_EQ(natal.Chart.VariantType, 8);
  // Ctrl+1 cancels the division.
  Key('1', ModCtrl);
  EXPECT_EQ(natal.Chart.VariantType, 0);
}

// Alt+Z: every open chart's planets move by swetest's ayanamsa (2.10.03, -sid of the
// program's mode, at each chart's own moment: swetest's tropical less its sidereal
// longitude; 1e-6°); the captions switch, and a second Alt+Z brings the same tropical
// longitudes and the first caption back. A divided chart warns once per switch.
TEST_F(ChartCast, ZodiacSwitchMovesEveryChart) {
  OpenReturn();
  const int count = window->Windows().Count();
  ASSERT_EQ(count, 2);
  std::vector<QList<double>> ayanamsa;
  std::vector<std::array<double, 10>> before(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const double ut = ChartAt(i).Chart.Date.Jjulien();
    const QList<double> tropical = SwetestPlanets(ut), sidereal = SwetestPlanets(ut, Vars.SVPUsed);
    ASSERT_EQ(tropical.size(), 10);
    ASSERT_EQ(sidereal.size(), 10);
    QList<double> shift;
    for (int p = 0; p < 10; ++p) shift << tropical[p] - sidereal[p] - Vars.DiffsvpAnayamsa;
    ayanamsa.push_back(shift);
    for (int p = 0; p < 10; ++p) before[size_t(i)][size_t(p)] = ChartAt(i).GetLongitude(p);
  }
  ASSERT_GT(ArcBetween(ayanamsa[0][0], 0), 20.0);
  const QString first = Item("Zodiaque1")->text();
  EXPECT_EQ(Key('Z', ModAlt), 1);
  EXPECT_TRUE(Vars.Opts[0]);
  EXPECT_EQ(Item("Zodiaque1")->text(), GetResText(QStringLiteral("switchtrop")));
  EXPECT_EQ(Item("Zodiaquetropiqueclassique1")->text(), GetResText(QStringLiteral("switchtrop")));
  for (int i = 0; i < count; ++i)
    for (int p = 0; p < 10; ++p)
      EXPECT_LT(ArcBetween(before[size_t(i)][size_t(p)] - ChartAt(i).GetLongitude(p), ayanamsa[size_t(i)][p]), 1e-6)
          << "chart " << i << " planet " << p;
  Key('Z', ModAlt);
  EXPECT_FALSE(Vars.Opts[0]);
  EXPECT_EQ(Item("Zodiaque1")->text(), GetResText(QStringLiteral("switchsid")));
  for (int i = 0; i < count; ++i)
    for (int p = 0; p < 10; ++p)
      EXPECT_LT(ArcBetween(ChartAt(i).GetLongitude(p), before[size_t(i)][size_t(p)]), 1e-9) << "chart " << i << " planet " << p;
  EXPECT_NE(first, Item("Zodiaque1")->text());

  const QString warning = GetResText(QStringLiteral("warn101"));
  ASSERT_FALSE(warning.isEmpty());
  EXPECT_EQ(Boxes(warning), 0u);
  Item("DcD9Navamsapartenaires2")->trigger();
  Item("Zodiaque1")->trigger();
  EXPECT_EQ(Boxes(warning), 1u);
  EXPECT_TRUE(Vars.Opts[0]);
}

// Ctrl+M: a new birth time, 10:30 in Paris on 14 March 1971 (UT+1, no summer time that
// year: IANA Europe/Paris), is 09:30 UT, and the chart's Ascendant is swetest's for its moment within 1e-6°; Cancel
// changes nothing; a horary chart stays horary and a natal one natal.
TEST_F(ChartCast, ModifyRecomputesInPlace) {
  TAstroEvent& natal = ChartAt(0);
  ASSERT_TRUE(natal.Chart.Date.Place.CityName.startsWith(QStringLiteral("Paris")));
  const double before = natal.Chart.Points[16].Longitude;
  OnModal<TDlgDateNewThm>([](TDlgDateNewThm* dlg) {
    EXPECT_EQ(dlg->windowTitle(), GetResTextNum(2250));
    dlg->DateControl1->Field(0)->setValue(23);
    dlg->Button1->click();
  });
  EXPECT_EQ(Key('M', ModCtrl), 1);
  EXPECT_EQ(natal.Chart.Points[16].Longitude, before);
  EXPECT_EQ(window->Windows().Count(), 1);

  OnModal<TDlgDateNewThm>([](TDlgDateNewThm* dlg) {
    dlg->DateControl1->Field(0)->setValue(10);
    dlg->DateControl1->Field(1)->setValue(30);
    dlg->Ok->click();
  });
  Item("Modifier1")->trigger();
  const double ut = 2441024.5 + 9.5 / 24.0;
  // The entry keeps the time to a hundredth of a second.
  EXPECT_NEAR(natal.Chart.Date.Jjulien(), ut, 2e-7);
  const double lat = natal.Chart.Date.Place.Latitude, lon = natal.Chart.Date.Place.Longitude;
  const QList<double> sw = SwetestNumbers({JdArg(natal.Chart.Date.Jjulien()), QStringLiteral("-ut"), QStringLiteral("-p"),
                                           QStringLiteral("-house%1,%2,P").arg(lon, 0, 'f', 10).arg(lat, 0, 'f', 10),
                                           QStringLiteral("-fl")});
  ASSERT_GE(sw.size(), 13);
  EXPECT_LT(ArcBetween(natal.Chart.Points[16].Longitude, sw[12]), 1e-6);
  EXPECT_EQ(natal.Chart.Kind, 107);
  EXPECT_TRUE(natal.Chart.Modified);
  EXPECT_EQ(window->Windows().Count(), 1);

  // A derived chart cannot be modified: the error of texts 2247 and 2248.
  OpenReturn();
  Item("Modifier1")->trigger();
  EXPECT_EQ(Boxes(GetResTextNum(2247) + QStringLiteral("\r\n") + GetResTextNum(2248)), 1u);

  window->ActivateWindow(0);
  natal.Chart.Kind = 109;
  OnModal<TDlgDateNewThm>([](TDlgDateNewThm* dlg) {
    EXPECT_TRUE(dlg->Horary());
    dlg->Ok->click();
  });
  Item("Modifier1")->trigger();
  EXPECT_EQ(natal.Chart.Kind, 109);
}

// Ctrl+B from a solar return: the open natal window comes to the front; with none open the
// natal chart opens from its file; a changed natal record opens from a temporary file that
// is gone afterwards, the chart unsaved and no file added to the chart folder.
TEST_F(ChartCast, BackToTheNatalChart) {
  OpenReturn();
  ASSERT_EQ(window->Windows().GetCurrentIndex(), 1);
  EXPECT_EQ(Key('B', ModCtrl), 1);
  EXPECT_EQ(window->Windows().Count(), 2);
  EXPECT_EQ(window->Windows().GetCurrentIndex(), 0);

  window->CloseWindow(0);
  ASSERT_EQ(window->Windows().Count(), 1);
  window->ActivateWindow(0);
  Key('B', ModCtrl);
  ASSERT_EQ(window->Windows().Count(), 2);
  TAstroEvent& reopened = ChartAt(window->Windows().GetCurrentIndex());
  EXPECT_EQ(reopened.Chart.Kind, 107);
  EXPECT_EQ(reopened.Chart.Names[D_nom], QStringLiteral("Anne"));
  EXPECT_FALSE(reopened.Chart.Modified);

  window->CloseWindow(window->Windows().GetCurrentIndex());
  window->ActivateWindow(0);
  TAstroEvent& solarReturn = ChartAt(0);
  ASSERT_EQ(solarReturn.Chart.Kind, 156);
  solarReturn.Second.Modified = true;
  solarReturn.Second.Names[D_nom] = QStringLiteral("Anne bis");
  const QStringList tempBefore = QDir::temp().entryList({QStringLiteral("*.astro")}, QDir::Files);
  const QStringList folderBefore = QDir(dir.path()).entryList(QDir::Files);
  Key('B', ModCtrl);
  ASSERT_EQ(window->Windows().Count(), 2);
  TAstroEvent& copy = ChartAt(window->Windows().GetCurrentIndex());
  EXPECT_EQ(copy.Chart.Names[D_nom], QStringLiteral("Anne bis"));
  EXPECT_TRUE(copy.Chart.Modified);
  EXPECT_TRUE(copy.Chart.FileName.isEmpty());
  EXPECT_EQ(QDir::temp().entryList({QStringLiteral("*.astro")}, QDir::Files), tempBefore);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), folderBefore);

  // On the natal chart itself the command does nothing.
  Key('B', ModCtrl);
  EXPECT_EQ(window->Windows().Count(), 2);
}

// Ctrl+L lists every window, a chart window with the prefix "3"; the chosen one comes
// to the front.
TEST_F(ChartCast, WindowListBringsTheChosenWindow) {
  OpenReturn();
  ASSERT_EQ(window->Windows().GetCurrentIndex(), 1);
  QStringList shown;
  OnModal<TTListThms>([&shown](TTListThms* dlg) {
    for (int r = 0; r < dlg->ListBox1->count(); ++r) shown << dlg->ListBox1->item(r)->text();
    dlg->ListBox1->setCurrentRow(0);
    dlg->OkBtn->click();
  });
  EXPECT_EQ(Key('L', ModCtrl), 1);
  ASSERT_EQ(shown.size(), 2);
  for (const QString& line : shown) EXPECT_TRUE(line.startsWith(QLatin1Char('3'))) << line.toStdString();
  EXPECT_EQ(window->Windows().GetCurrentIndex(), 0);
}

// Shift+D: a solar return takes the natal chart's houses (its first cusp is the natal
// Ascendant) and its own again on the second press; the item's mark follows the setting.
TEST_F(ChartCast, NatalHousesForDerivedCharts) {
  Vars.CanUseDomifNatal = false;
  OpenReturn();
  TAstroEvent& solarReturn = ChartAt(1);
  const double own = solarReturn.GetCuspLongitude(1), natal = ChartAt(0).GetCuspLongitude(1);
  ASSERT_GT(ArcBetween(own, natal), 1.0);
  EXPECT_EQ(Key('D', ModShift), 1);
  EXPECT_TRUE(Vars.CanUseDomifNatal);
  EXPECT_TRUE(Item("Domificationduthmenatal1")->isChecked());
  EXPECT_LT(ArcBetween(solarReturn.GetCuspLongitude(1), natal), 1e-9);
  Key('D', ModShift);
  EXPECT_FALSE(Vars.CanUseDomifNatal);
  EXPECT_FALSE(Item("Domificationduthmenatal1")->isChecked());
  EXPECT_LT(ArcBetween(solarReturn.GetCuspLongitude(1), own), 1e-9);
}

namespace {
class ChartCastEnglish : public ChartCast {
protected:
  void SetUp() override {
    english = true;
    ChartCast::SetUp();
  }
};
}  // namespace

// The English edition: the items' captions and the zodiac item's switched caption.
TEST_F(ChartCastEnglish, CaptionsInEnglish) {
  EXPECT_EQ(Item("DcD9Navamsapartenaires2")->text(), QStringLiteral("D9 (Navamsa, partners)"));
  EXPECT_EQ(Item("Harmoniquede52")->text(), QStringLiteral("Harmonic of 5"));
  EXPECT_EQ(Item("Modifier1")->text(), QStringLiteral("&Modify"));
  Key('Z', ModAlt);
  EXPECT_EQ(Item("Zodiaque1")->text(), QStringLiteral("Back to the tropical &zodiac"));
}
