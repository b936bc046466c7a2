// The commands that change how the charts are cast, on the real window (offscreen):
// divisions and harmonics from the Calculs menu, the zodiac switch, the correction of the
// birth data in place, the way back to the natal chart and the window list.
#include "when_modal.h"
#include "atlas/gui/CityPanel.h"
#include "calculators/PrimaryDirections.h"
#include "calculators/gui/DateNewThmDlg.h"
#include "calculators/gui/DirPrimDlg.h"
#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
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
#include "mainwindow/PageCommandCodes.h"
#include "mainwindow/Shortcuts.h"
#include "mainwindow/ThemesList.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "tools/gui/ReturnDialogs.h"
#include "../shared/swetest_run.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QListWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QCheckBox>
#include <QRadioButton>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <array>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

#include "anne_window.h"

namespace {

QString JdArg(double jd) { return QStringLiteral("-bj%1").arg(jd, 0, 'f', 10); }

// swetest's longitudes of the Sun to Pluto (its bodies 0-9, the chart's points 0-9).
QList<double> SwetestPlanets(double jdUt, int siderealMode = -1) {
  QStringList args{JdArg(jdUt), QStringLiteral("-ut"), QStringLiteral("-p0123456789"), QStringLiteral("-fl")};
  if (siderealMode >= 0) args << QStringLiteral("-sid%1").arg(siderealMode);
  return SwetestNumbers(args);
}

// swetest's Placidus cusps 1-12, then the Ascendant, the MC and the ARMC (lines 13-15), at
// a UT julian day and a place (east longitude, north latitude).
QList<double> SwetestHouses(double ut, double lon, double lat) {
  return SwetestNumbers({JdArg(ut), QStringLiteral("-ut"), QStringLiteral("-p"),
                         QStringLiteral("-house%1,%2,P").arg(lon, 0, 'f', 10).arg(lat, 0, 'f', 10), QStringLiteral("-fl")});
}

// swetest's houses of the sky whose ARMC is `armc` (degrees) at the place: those of the
// moment near `ut` at which the sidereal time reaches it (the obliquity of that moment).
QList<double> SwetestHousesAtArmc(double ut, double armc, double lon, double lat) {
  QList<double> h = SwetestHouses(ut, lon, lat);
  for (int i = 0; i < 4 && h.size() > 14; ++i) {
    double d = std::fmod(armc - h[14] + 720.0, 360.0);
    if (d > 180) d -= 360;
    ut += d / 360.98564736629;
    h = SwetestHouses(ut, lon, lat);
  }
  return h;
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
  // The date of the next derived chart accepted as its dialog offers it.
  void AcceptReturnDate() {
    WhenModal<TDlgDateNewThm1>([](TDlgDateNewThm1* dlg) { dlg->accept(); });
  }
  // A solar return of Anne, its date accepted as offered.
  void OpenReturn() {
    WhenModal<QDialog>([](QDialog* dlg) { dlg->accept(); });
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
  WhenModal<TDlgDateNewThm>([](TDlgDateNewThm* dlg) {
    EXPECT_EQ(dlg->windowTitle(), GetResTextNum(2250));
    dlg->DateControl1->Field(0)->setValue(23);
    dlg->Button1->click();
  });
  EXPECT_EQ(Key('M', ModCtrl), 1);
  EXPECT_EQ(natal.Chart.Points[16].Longitude, before);
  EXPECT_EQ(window->Windows().Count(), 1);

  WhenModal<TDlgDateNewThm>([](TDlgDateNewThm* dlg) {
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
  WhenModal<TDlgDateNewThm>([](TDlgDateNewThm* dlg) {
    EXPECT_TRUE(dlg->Horary());
    dlg->Ok->click();
  });
  Item("Modifier1")->trigger();
  EXPECT_EQ(natal.Chart.Kind, 109);
}

// "Transits avec domification" asks the place the transits' houses are cast for: the city
// panel of its chart-entry dialog shows, and with Marseille chosen the chart is cast there,
// its Ascendant swetest's Placidus one for its moment and Marseille (swetest 2.10.03, 1e-4°). "Transits avec
// domification natale" shows no panel and keeps the natal place.
TEST_F(ChartCast, TransitsWithHousesAskThePlaceOfTheirHouses) {
  Vars.UsedDomification = 6;
  Vars.NatalDomif = false;
  bool panel = false;
  WhenModal<TDlgDateNewThm>([&panel](TDlgDateNewThm* dlg) {
    panel = dlg->DBPanelCities1->isVisibleTo(dlg) && dlg->DBPanelCities1->isEnabled();
    TDBPanelCities* cities = dlg->DBPanelCities1;
    cities->Edit2->clear();
    QTest::keyClicks(cities->Edit2, QStringLiteral("marseille"));
    const auto items = cities->ListBox1->findItems(QStringLiteral("Marseille ("), Qt::MatchStartsWith);
    EXPECT_FALSE(items.isEmpty());
    if (!items.isEmpty()) cities->ListBox1->setCurrentItem(items.front());
    // 12:00:00 on the clock of the day proposed.
    for (int field = 0; field < 3; ++field) dlg->DateControl1->Field(field)->setValue(field == 0 ? 12 : 0);
    dlg->Ok->click();
  });
  Item("Thmenataldpendantdunatal1")->trigger();
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->Windows().Count() == 2; }, 60000));
  EXPECT_TRUE(panel);
  TAstroEvent& transits = ChartAt(1);
  EXPECT_EQ(transits.Chart.Kind, 105);
  const tcity& place = transits.Chart.Date.Place;
  EXPECT_TRUE(place.CityName.startsWith(QStringLiteral("Marseille"))) << qPrintable(place.CityName);
  // The chart's moment in universal time, as the chart keeps it; the computation adds its
  // own hair's breadth to the moment (under 2e-7 day): 1e-4°, where Paris's houses would
  // stand 3° away.
  const QList<double> sw = SwetestHouses(transits.Chart.Date.Jjulien(), place.Longitude, place.Latitude);
  ASSERT_GE(sw.size(), 13);
  EXPECT_LT(ArcBetween(transits.Chart.Points[16].Longitude, sw[12]), 1e-4);

  window->ActivateWindow(0);
  panel = true;
  WhenModal<TDlgDateNewThm>([&panel](TDlgDateNewThm* dlg) {
    panel = dlg->DBPanelCities1->isVisibleTo(dlg);
    dlg->Ok->click();
  });
  Item("Thmehorairedpendantdomnatale1")->trigger();
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->Windows().Count() == 3; }, 60000));
  EXPECT_FALSE(panel);
  EXPECT_TRUE(ChartAt(2).Chart.Date.Place.CityName.startsWith(QStringLiteral("Paris")));
}

// Ctrl+B from a solar return: the open natal window comes to the front; with none open the
// natal chart opens from its file; a changed natal record opens from a temporary file that
// is gone afterwards, the chart unsaved and no file added to the chart folder.
TEST_F(ChartCast, BackToTheNatalChart) {
  OpenReturn();
  ASSERT_EQ(window->Windows().GetCurrentIndex(), 1);
  // The natal window is shown once the command has returned (sub-code 31).
  EXPECT_EQ(Key('B', ModCtrl), 1);
  EXPECT_TRUE(QTest::qWaitFor([this] { return window->Windows().GetCurrentIndex() == 0; }, 60000));
  EXPECT_EQ(window->Windows().Count(), 2);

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
  // Written to a temporary file, opened from it once the command has returned (sub-code 32).
  Key('B', ModCtrl);
  ASSERT_TRUE(QTest::qWaitFor([this] { return window->Windows().Count() == 2; }, 60000));
  TAstroEvent& copy = ChartAt(window->Windows().GetCurrentIndex());
  EXPECT_EQ(copy.Chart.Names[D_nom], QStringLiteral("Anne bis"));
  EXPECT_TRUE(copy.Chart.Modified);
  EXPECT_TRUE(copy.Chart.FileName.isEmpty());
  EXPECT_EQ(QDir::temp().entryList({QStringLiteral("*.astro")}, QDir::Files), tempBefore);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), folderBefore);

  // On the natal chart itself the command does nothing.
  Key('B', ModCtrl);
  EXPECT_EQ(window->Windows().Count(), 2);

  // Sub-code 32 opens and deletes only the files the command wrote: a chart file of the
  // user's posted with it stays where it is, unopened.
  const QString own = SaveChart(QStringLiteral("Bruno"), kAnneJd + 1000.0);
  SendWindowMessage(window->WindowId(), WM_PAGECOMMAND, int(pcOpenTempChart), own);
  EXPECT_EQ(window->Windows().Count(), 2);
  EXPECT_TRUE(QFileInfo::exists(own));
}

// Ctrl+L lists every window, a chart window with the prefix "3"; the chosen one comes
// to the front.
TEST_F(ChartCast, WindowListBringsTheChosenWindow) {
  OpenReturn();
  ASSERT_EQ(window->Windows().GetCurrentIndex(), 1);
  QStringList shown;
  WhenModal<TTListThms>([&shown](TTListThms* dlg) {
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

// "Progressions en 24 heures" on a solar return: a chart of kind 212, its page posted
// "juldate" and the return's moment in the C locale (a French default locale set). 100
// days later it shows the sky 100/365.24219 days after the return, a day for a year
// (the mean tropical year, Laskar 1986, at J2000): swetest 2.10.03's Sun to Pluto at that
// UT within 1e-5°. The return itself is checked first: its Sun is swetest's natal Sun
// within 1e-5°. Paris, UT+1. On a horary chart: "ErrThmCompOrDaily" and no window.
TEST_F(ChartCast, TwentyFourHourProgressionsOfAReturn) {
  QString posted;
  SetMessageFilter([&posted](TWindowId, const TMessage& m) {
    if (m.id == WM_SETTRANSITDATE) posted = m.l.toString();
    return true;
  });
  OpenReturn();
  const double base = ChartAt(1).Chart.Date.Jjulien();
  const QList<double> natalSky = SwetestPlanets(ChartAt(0).Chart.Date.Jjulien()), returnSky = SwetestPlanets(base);
  ASSERT_EQ(natalSky.size(), 10);
  ASSERT_EQ(returnSky.size(), 10);
  EXPECT_LT(ArcBetween(natalSky[0], returnSky[0]), 1e-5);

  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  AcceptReturnDate();
  Item("Progressionsen24heures1")->trigger();
  QLocale::setDefault(QLocale::c());
  ASSERT_EQ(window->Windows().Count(), 3);
  const int index = window->Windows().GetCurrentIndex();
  TAstroEvent& hours = ChartAt(index);
  EXPECT_EQ(hours.Chart.Kind, 212);
  ASSERT_TRUE(QTest::qWaitFor([&posted] { return !posted.isEmpty(); }, 60000));
  QCoreApplication::processEvents();
  SetMessageFilter({});
  ASSERT_TRUE(posted.startsWith(QLatin1String("juldate"))) << posted.toStdString();
  bool number = false;
  const double jd = posted.mid(7).toDouble(&number);
  ASSERT_TRUE(number) << posted.toStdString();
  EXPECT_NEAR(jd, base, 1.2e-5);
  EXPECT_NEAR(hours.Chart.Date.Jjulien(), base, 1.2e-5);
  EXPECT_TRUE(window->Windows().Record(index).Title.contains(ChartKindName(212)));

  const double later = base + 100.0;
  SendWindowMessage(window->WindowId(), WM_SETTRANSITDATE, 0, QStringLiteral("juldate}") + QString::number(later, 'f', 8));
  const double ut = base + 100.0 / 365.24219;
  // The chart keeps its moment to the second; its sky is that of the exact moment.
  EXPECT_NEAR(hours.Chart.Date.Jjulien(), ut, 1.2e-5);
  const QList<double> sky = SwetestPlanets(ut);
  ASSERT_EQ(sky.size(), 10);
  for (int p = 0; p < 10; ++p)
    EXPECT_LT(ArcBetween(hours.Chart.Points[size_t(p)].Longitude, sky[p]), 1e-5) << "planet " << p;

  window->ActivateWindow(0);
  ChartAt(0).Chart.Kind = 109;
  Item("Progressionsen24heures1")->trigger();
  Item("Datesprogresses1")->trigger();
  EXPECT_EQ(Boxes(GetResTextKey(QStringLiteral("ErrThmCompOrDaily"))), 2u);
  EXPECT_EQ(window->Windows().Count(), 3);
  ChartAt(0).Chart.Kind = 107;
}

// "Dates progressées" on the natal chart: the solar return made a chart of kind 172 whose
// sky turns once a year from the return's. Its starting ARMC is swetest's at the return
// (-house, 1e-5°); 100 days on it is that plus 360° × 100/365.2422, and its Ascendant and
// MC are swetest's for that ARMC at the place (the moment of that sidereal time, within a
// day of the return). 1e-3°: the return itself is found to 0.2 s of sidereal time. Paris, UT+1.
TEST_F(ChartCast, ProgressedDatesTurnTheSkyOnceAYear) {
  AcceptReturnDate();
  Item("Datesprogresses1")->trigger();
  ASSERT_EQ(window->Windows().Count(), 2);
  const int index = window->Windows().GetCurrentIndex();
  TAstroEvent& dated = ChartAt(index);
  EXPECT_EQ(dated.Chart.Kind, 172);
  EXPECT_TRUE(window->Windows().Record(index).Title.contains(ChartKindName(172)));
  const double base = dated.Work.ReferenceJulDay;
  const double lon = dated.Chart.Date.Place.Longitude, lat = dated.Chart.Date.Place.Latitude;
  // The return's sky is that of its exact moment, which the chart's date keeps to the
  // second: the moment swetest's Sun reaches swetest's natal Sun.
  const double natalSun = SwetestPlanets(ChartAt(0).Chart.Date.Jjulien()).value(0);
  double exact = base;
  for (int i = 0; i < 3; ++i) {
    const double sun = SwetestPlanets(exact).value(0), next = SwetestPlanets(exact + 0.01).value(0);
    const double gap = std::fmod(natalSun - sun + 540.0, 360.0) - 180.0;
    exact += gap / ((next - sun) / 0.01);
  }
  ASSERT_LT(std::fabs(exact - base), 1.2e-5);
  const QList<double> start = SwetestHouses(exact, lon, lat);
  ASSERT_GE(start.size(), 15);
  // The return solver puts the Sun within 3e-6° of the natal Sun: 0.2 s of sidereal time.
  EXPECT_LT(ArcBetween(dated.ProgressionReferenceRamc * 180.0 / M_PI, start[14]), 1e-3);

  QCoreApplication::processEvents();
  SendWindowMessage(window->WindowId(), WM_SETTRANSITDATE, 0,
                    QStringLiteral("juldate}") + QString::number(base + 100.0, 'f', 8));
  const double armc = start[14] + 360.0 * 100.0 / 365.2422;
  const QList<double> sky = SwetestHousesAtArmc(base + 100.0, armc, lon, lat);
  ASSERT_GE(sky.size(), 15);
  ASSERT_LT(ArcBetween(sky[14], armc), 1e-7);
  EXPECT_LT(ArcBetween(dated.Chart.Points[16].Longitude, sky[12]), 1e-3);
  EXPECT_LT(ArcBetween(dated.Chart.Points[17].Longitude, sky[13]), 1e-3);
}

// "Directions primaires": the dialog shows the method in use; Cancel opens nothing; OK
// writes the chosen method and the latitude switch and opens kind 151. Worked by hand with
// the simplified method: the directed sky is the natal ARMC (swetest -house) turned by
// 360°/365.2422 for each whole year lived, its Ascendant and MC swetest's for that ARMC
// (1e-4°); each planet keeps its natal place within its house (swetest -fj, the Placidus
// house position) between the directed cusps: cusp + fraction × house width (1e-4°).
TEST_F(ChartCast, PrimaryDirectionsThroughTheirDialog) {
  const uint8_t keptMethod = PrimDirMethod;
  const bool keptLatitudes = Vars.UseCelestialLatitudes, keptDaily = Vars.IsDailyDate;
  // The directed chart shows its own houses.
  Vars.CanUseDomifNatal = false;
  PrimDirMethod = 1;
  Vars.UseCelestialLatitudes = true;
  Vars.IsDailyDate = false;
  WhenModal<TDlgDirPrim>([](TDlgDirPrim* dlg) {
    EXPECT_TRUE(dlg->RadioButton1->isChecked());
    EXPECT_TRUE(dlg->CheckBox1->isChecked());
    dlg->RadioButton3->setChecked(true);
    dlg->CancelBtn->click();
  });
  Item("Directionsprimaires1")->trigger();
  EXPECT_EQ(window->Windows().Count(), 1);
  EXPECT_EQ(PrimDirMethod, 1);

  WhenModal<TDlgDirPrim>([](TDlgDirPrim* dlg) {
    dlg->RadioButton3->setChecked(true);
    dlg->CheckBox1->setChecked(false);
    dlg->OKBtn->click();
  });
  AcceptReturnDate();
  Item("Directionsprimaires1")->trigger();
  EXPECT_EQ(PrimDirMethod, 2);
  EXPECT_FALSE(Vars.UseCelestialLatitudes);
  ASSERT_EQ(window->Windows().Count(), 2);
  TAstroEvent& directed = ChartAt(window->Windows().GetCurrentIndex());
  EXPECT_EQ(directed.Chart.Kind, 151);

  const TEphem& natal = ChartAt(0).Chart;
  const double birth = natal.Date.Jjulien();
  const double lon = natal.Date.Place.Longitude, lat = natal.Date.Place.Latitude;
  const double years = std::trunc((directed.Chart.Date.Jjulien() - birth) / 365.2422);
  ASSERT_GT(years, 1.0);
  const QList<double> natalSky = SwetestHouses(birth, lon, lat);
  ASSERT_GE(natalSky.size(), 15);
  const double armc = natalSky[14] + years * 360.0 / 365.2422;
  const QList<double> sky = SwetestHousesAtArmc(birth, armc, lon, lat);
  ASSERT_GE(sky.size(), 15);
  ASSERT_LT(ArcBetween(sky[14], armc), 1e-7);
  EXPECT_LT(ArcBetween(directed.Chart.Points[16].Longitude, sky[12]), 1e-4);
  EXPECT_LT(ArcBetween(directed.Chart.Points[17].Longitude, sky[13]), 1e-4);
  const QList<double> inHouse =
      SwetestNumbers({JdArg(birth), QStringLiteral("-ut"), QStringLiteral("-p0123456789"), QStringLiteral("-fj"),
                      QStringLiteral("-house%1,%2,P").arg(lon, 0, 'f', 10).arg(lat, 0, 'f', 10)});
  ASSERT_GE(inHouse.size(), 10);
  for (int p = 0; p < 10; ++p) {
    const int house = int(inHouse[p]);
    const double cusp = sky[house - 1], width = ArcBetween(sky[house % 12], cusp);
    const double expected = std::fmod(cusp + width * (inHouse[p] - house), 360.0);
    EXPECT_LT(ArcBetween(directed.Chart.Points[size_t(p)].Longitude, expected), 1e-4) << "planet " << p;
  }
  PrimDirMethod = keptMethod;
  Vars.UseCelestialLatitudes = keptLatitudes;
  Vars.IsDailyDate = keptDaily;
}

// "Rectifier par les périodes planétaires" opens its window on the natal chart; "Datations"
// asks for its technique (cancelled here: nothing opens). Before that each refuses what it
// cannot take with its own message: the rectification a combined chart, the dating a
// horary chart.
TEST_F(ChartCast, RectificationOpensAndDatingsAsk) {
  TEphem& natal = ChartAt(0).Chart;
  natal.Kind = 68;
  Item("Rectifierparlespriodesplantaires1")->trigger();
  EXPECT_EQ(Boxes(GetResTextKey(QStringLiteral("ErrRectif"))), 1u);
  natal.Kind = 109;
  Item("Datationdepriode1")->trigger();
  EXPECT_EQ(Boxes(GetResText(QStringLiteral("ErrDating"))), 1u);
  natal.Kind = 107;
  bool asked = false;
  WhenModal<TDlgChooseCalc>([&asked](TDlgChooseCalc* dlg) {
    asked = true;
    dlg->CancelBtn->click();
  });
  Item("Datationdepriode1")->trigger();
  EXPECT_TRUE(asked);
  EXPECT_EQ(window->Windows().Count(), 1);
  Item("Rectifierparlespriodesplantaires1")->trigger();
  EXPECT_EQ(window->Windows().Count(), 2);
  EXPECT_EQ(window->Windows().GetCurrentRecord().KindName, QStringLiteral("RectifPP"));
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
  EXPECT_EQ(Item("Progressionsen24heures1")->text(), QStringLiteral("24-hour progressions"));
  EXPECT_EQ(Item("Rectifierparlespriodesplantaires1")->text(), QStringLiteral("Rectify by the planetary periods"));
  EXPECT_EQ(Item("Datationdepriode1")->text(), QStringLiteral("Dating"));
  Key('Z', ModAlt);
  EXPECT_EQ(Item("Zodiaque1")->text(), QStringLiteral("Back to the tropical &zodiac"));
}
