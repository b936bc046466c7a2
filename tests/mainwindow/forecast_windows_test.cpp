// The planetary hours, biorhythm, cyclic index, symbolic degree and compared technique
// windows as the user meets them: opened from their menu commands on Anne's chart
// (14 March 1971 06:00, Paris), their pages read back, their page commands clicked,
// printed to PDF and closed, with the settings as they were.
#include "anne_window.h"
#include "city_dialog.h"
#include "when_modal.h"

#include "foundation/FileUtils.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/ResTexts.h"
#include "foundation/TextCodec.h"
#include "mainwindow/MenuItems.h"
#include "platform/WindowMessages.h"
#include "drawing/DrawGraph.h"
#include "printing/gui/HtmlPrinterObject.h"
#include "foundation/gui/DateDialogs.h"
#include "foundation/gui/UpDownEdit.h"
#include "techniques/gui/CyclesIndices.h"
#include "chart/ChartRulers.h"
#include "techniques/gui/DegSymb.h"
#include "techniques/gui/DlgDateBio1.h"
#include "techniques/gui/DlgDegrees.h"
#include "texts/SymbolicDegrees.h"
#include "techniques/gui/FormBioRythm.h"
#include "techniques/gui/PlanetaryHour.h"
#include "atlas/CityNames.h"
#include "atlas/DataModule.h"
#include "chart/PlanetaryHours.h"
#include "chartfiles/ChartFile.h"
#include "techniques/gui/TechCompare.h"
#include "texts/gui/DlgHtmlInfos.h"
#include "tools/gui/ReturnDialogs.h"

#include "../shared/pdf_text.h"
#include "../shared/swetest_run.h"

#include <QAction>
#include <QDateTime>
#include <QFileDialog>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

#include <cmath>

namespace {

class ForecastWindows : public TAnneWindowTest {
protected:
  void Run(const char* name) {
    QAction* a = window->findChild<QAction*>(QLatin1String(name));
    ASSERT_NE(a, nullptr) << name;
    // The menus follow the tab shown once the main window has taken its messages.
    ASSERT_TRUE(QTest::qWaitFor([a] { return a->isEnabled(); }, 60000)) << name;
    a->trigger();
  }
  int Count() { return window->Windows().Count(); }
  TRecTheme& Current() { return window->Windows().Record(window->Windows().GetCurrentIndex()); }
  TBrowserPage* Page() { return window->CurrentBrowser()->Page(); }
  void Click(const QString& id) {
    Page()->RunScriptAndWait(QStringLiteral("document.getElementById('%1').click(); true").arg(id), 20000);
  }
  // Prints through the page's print link (a PDF where the machine has no printer) and
  // gives the printed page's text; empty when the machine has a printer.
  QString PrintedText(const QString& linkId, const QString& pdfName) {
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) return {};
    const QString pdf = dir.filePath(pdfName);
    WhenModal<QFileDialog>([pdf](QFileDialog* dlg) {
      TypePathAndAccept(dlg, pdf);
    });
    Click(linkId);
    THtmlPrinterObject* w = nullptr;
    if (!QTest::qWaitFor([&] { return (w = window->findChild<THtmlPrinterObject*>()) != nullptr; }, 60000)) return {};
    QSignalSpy printed(w, &THtmlPrinterObject::printed);
    if (!printed.wait(60000)) return {};
    EXPECT_TRUE(printed.at(0).at(0).toBool());
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    const auto text = w->Browser()->Page()->RunScriptAndWait(QStringLiteral("document.body.innerText"));
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return text ? text->toString() : QString();
  }
  void CloseCurrent(int expectedCount) {
    Click(QStringLiteral("cmdclose"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Count() == expectedCount; }, 60000));
  }
  std::vector<TRecordingMessageBoxService::Request>& Boxes() { return RecordingMessageBoxService()->requests; }
};

// ---- Planetary hours ----

// The Chaldean order, slowest first: Saturn, Jupiter, Mars, Sun, Venus, Mercury, Moon.
constexpr int kChaldean[7] = {6, 5, 4, 0, 3, 2, 1};
// The weekday rulers from Sunday: Sun, Moon, Mars, Mercury, Jupiter, Venus, Saturn.
constexpr int kWeekdayRuler[7] = {0, 1, 4, 2, 5, 3, 6};

int WeekdayOf(double jd) { return int(std::floor(std::fmod(jd + 1.5, 7.0))); }

// The clock time of a UT julian day in a zone (Qt's IANA data), and in UT.
QString ClockText(double utJulDay, const QTimeZone& zone) {
  const qint64 ms = qint64(std::llround((utJulDay - 2440587.5) * 86400.0)) * 1000;
  return QDateTime::fromMSecsSinceEpoch(ms, zone).toString(QStringLiteral("HH:mm"));
}
QString ParisClock(double utJulDay) { return ClockText(utJulDay, QTimeZone("Europe/Paris")); }
QString UtClock(double utJulDay) { return ClockText(utJulDay, QTimeZone::utc()); }

// Anne's day (a Sunday): the Sun rules the day, the first hour and page 3001; the hours
// follow the Chaldean order from the weekday's ruler; sunrise and sunset agree with
// swetest 2.10.03 -rise (-at1000,14) within a minute; the times shown are the clock at Paris (UT + 1 h
// in January and March, UT + 2 h in July, IANA rules); the previous day is a Saturday of
// Saturn and page 3007; the table prints and the tab closes with nothing changed.
TEST_F(ForecastWindows, PlanetaryHoursOfAnnesDay) {
  const int chartsKind = Vars.Charts_kind;
  const int before = Count();
  Run("Heuresplantaires1");
  ASSERT_EQ(Count(), before + 1);
  EXPECT_EQ(Current().KindName, QStringLiteral("PlanetaryHours"));
  auto* hours = dynamic_cast<TPlanetaryHour*>(Current().Object);
  ASSERT_NE(hours, nullptr);
  EXPECT_EQ(hours->DayRuler(), 0);
  EXPECT_EQ(window->windowTitle(), hours->TitleText);
  EXPECT_TRUE(hours->TitleText.contains(QStringLiteral("dimanche 14/03/1971"))) << qPrintable(hours->TitleText);
  ASSERT_TRUE(PageSays(Page(), QStringLiteral("document.querySelectorAll('#hptable td').length == 24")));
  ASSERT_TRUE(PageSays(Page(), QStringLiteral("document.getElementById('helptext').innerText.indexOf('maître du jour') >= 0")));
  EXPECT_TRUE(PageText(Page(), QStringLiteral("#helptext")).contains(QStringLiteral("Le Soleil")));
  EXPECT_TRUE(PageText(Page(), QStringLiteral("#infos")).contains(QStringLiteral("Anne")));
  // The heading names the chart at its own time (06:00), not at the midnight of the table.
  EXPECT_TRUE(PageText(Page(), QStringLiteral("#infos")).contains(QStringLiteral("06:00:00")));

  struct Day {
    int day, month, year;
    int zoneHours;  // Paris, IANA rules
  };
  // Cases: 14 March 1971 (no summer time in France that year), 15 January 2021, 15 July 2021.
  const Day days[] = {{14, 3, 1971, 1}, {15, 1, 2021, 1}, {15, 7, 2021, 2}};
  for (const Day& d : days) {
    const double start = JulDayOf(d.day, d.month, d.year);
    if (d.day != 14) hours->BuildTable(false, start);
    const tcity& place = hours->Event->Chart.Date.City();
    const auto& h = hours->Event->Chart.PlanetaryHours;
    ASSERT_GE(h.size(), size_t(24));
    const QList<double> sw = SwetestSunEvents(start, place.Longitude, place.Latitude, 1);
    ASSERT_EQ(sw.size(), 2) << d.day << "/" << d.month;
    EXPECT_NEAR(h[0].JulDay, sw[0], 1.0 / 1440) << d.day << "/" << d.month;
    EXPECT_NEAR(h[12].JulDay, sw[1], 1.0 / 1440) << d.day << "/" << d.month;
    const int ruler = kWeekdayRuler[WeekdayOf(start)];
    EXPECT_EQ(hours->DayRuler(), ruler);
    const int first = int(std::find(std::begin(kChaldean), std::end(kChaldean), ruler) - std::begin(kChaldean));
    for (int k = 0; k < 24; ++k) EXPECT_EQ(h[size_t(k)].Planet, kChaldean[(first + k) % 7]) << k;
    // The table shows the clock at Paris: UT plus the zone's hours.
    const QString table = ReadTextFile(hours->TableFile).value_or(QString());
    for (int k : {0, 12, 23}) {
      EXPECT_EQ(hours->LocalTimeText(h[size_t(k)].JulDay), ParisClock(h[size_t(k)].JulDay)) << k;
      EXPECT_EQ(ParisClock(h[size_t(k)].JulDay), UtClock(h[size_t(k)].JulDay + d.zoneHours / 24.0)) << k;
      EXPECT_TRUE(table.contains(QStringLiteral("&nbsp;") + ParisClock(h[size_t(k)].JulDay))) << k;
    }
  }

  // Another place, the same day (15 July 2021): the hours of Marseille, against swetest.
  ChooseTown(QStringLiteral("Marseille"));
  Click(QStringLiteral("cmdcity"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return hours->Event->Chart.Date.City().CityName == QLatin1String("Marseille"); },
                              60000));
  {
    const tcity& place = hours->Event->Chart.Date.City();
    const QList<double> sw = SwetestSunEvents(JulDayOf(15, 7, 2021), place.Longitude, place.Latitude, 1);
    ASSERT_EQ(sw.size(), 2);
    EXPECT_NEAR(hours->Event->Chart.PlanetaryHours[0].JulDay, sw[0], 1.0 / 1440);
    EXPECT_NEAR(hours->Event->Chart.PlanetaryHours[12].JulDay, sw[1], 1.0 / 1440);
    EXPECT_TRUE(hours->TitleText.contains(QStringLiteral("15/07/2021"))) << qPrintable(hours->TitleText);
  }

  // A date picked in the date dialog (2 February 2022, a Wednesday: Mercury).
  WhenModal<TDlgDate>([](TDlgDate* dlg) {
    dlg->Edit1->setValue(2);
    dlg->Edit2->setValue(2);
    dlg->Edit3->setValue(2022);
    dlg->OKBtn->click();
  });
  Click(QStringLiteral("cmddate"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return hours->TitleText.contains(QStringLiteral("02/02/2022")); }, 60000));
  EXPECT_EQ(hours->DayRuler(), 2);

  // The previous day of 1 January is 31 December; a Saturday shows Saturn and page 3007.
  hours->BuildTable(false, JulDayOf(1, 1, 2022));  // a Saturday
  Click(QStringLiteral("cmdprev"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return hours->TitleText.contains(QStringLiteral("31/12/2021")); }, 60000));
  EXPECT_EQ(hours->DayRuler(), 3);  // Friday 31 December 2021: Venus
  Click(QStringLiteral("cmdnext"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return hours->TitleText.contains(QStringLiteral("01/01/2022")); }, 60000));
  EXPECT_EQ(hours->DayRuler(), 6);
  ASSERT_TRUE(PageSays(Page(), QStringLiteral("document.getElementById('helptext').innerText.indexOf('Saturne') >= 0")));
  ASSERT_TRUE(PageSays(Page(), QStringLiteral("document.getElementById('daytitle').innerText.indexOf('01/01/2022') >= 0")));

  const QString printed = PrintedText(QStringLiteral("cmdprint"), QStringLiteral("hours.pdf"));
  if (!printed.isEmpty()) {
    EXPECT_TRUE(printed.contains(QStringLiteral("01/01/2022"))) << qPrintable(printed.left(400));
    EXPECT_TRUE(printed.contains(QStringLiteral("Anne")));
  }

  // One window per chart: the command from Anne's tab brings this one back.
  window->ActivateDocTab(0);
  window->Windows().SetCurrentIndex(0);
  Run("Heuresplantaires1");
  EXPECT_EQ(Count(), before + 1);
  EXPECT_EQ(Current().KindName, QStringLiteral("PlanetaryHours"));
  CloseCurrent(before);
  EXPECT_EQ(Vars.Charts_kind, chartsKind);
  for (const auto& box : Boxes()) ADD_FAILURE() << box.message.toStdString();
}

// The place of the atlas of that name in that country's city table.
tcity AtlasTown(const char* name, const char* table) {
  TDataModule2& atlas = DataModule2();
  const QString key = NormalizeCityName(QString::fromUtf8(name));
  for (const TCityHit& hit : atlas.SearchCitiesByPrefix(key, 100000)) {
    if (hit.tablename != QLatin1String(table) || hit.row.maj.compare(key, Qt::CaseInsensitive) != 0) continue;
    EXPECT_TRUE(atlas.LocateCityInCountry(hit.row.NumPays, hit.row.NameCity, hit.row.indx)) << name;
    return atlas.GetCurrentCity();
  }
  ADD_FAILURE() << "no " << name << " in " << table;
  return {};
}

// The UT julian day of a clock time in a zone (Qt's IANA data).
double UtOfClock(int y, int m, int d, int hour, const QTimeZone& zone) {
  const QDateTime t(QDate(y, m, d), QTime(hour, 0), zone);
  return double(t.toMSecsSinceEpoch()) / 86400000.0 + 2440587.5;
}

// The planetary hours of a civil day where the sunrise or the sunset falls on another UT
// date (Tokyo, New York in summer, Sydney), and of a polar day and a polar night (Tromsø),
// for noon charts of those places opened as the user opens them. The sunrise, sunset and
// next sunrise come from swetest 2.10.03 -rise (-at1000,14, the atlas's elevation) run
// from the local midnight of the IANA zone; the hours between are laid out by hand; the
// table shows them on the place's clock (Qt's IANA zones), in order; the heading names
// the chart at its own time; where the Sun does not rise or set, the window and its
// printed page say so and show no hour.
TEST_F(ForecastWindows, PlanetaryHoursOfTheLocalDayAroundTheWorld) {
  struct Case {
    const char* town;
    const char* table;
    int y, m, d;
    TSunDay status;
  };
  const Case cases[] = {
      {"Tokyo", "JP", 2024, 10, 14, TSunDay::Hours},
      {"New York City", "USNY", 2024, 6, 21, TSunDay::Hours},
      {"Sydney", "AU", 2024, 1, 15, TSunDay::Hours},
      {"Tromsø", "NOR", 2024, 6, 21, TSunDay::NoSunset},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.town);
    const tcity town = AtlasTown(c.town, c.table);
    ASSERT_FALSE(town.TimeZone.isEmpty());
    const QTimeZone zone(town.TimeZone.toUtf8());
    ASSERT_TRUE(zone.isValid());
    // A noon chart of the place, saved and opened.
    TEphem chart;
    chart.Names[D_nom] = QStringLiteral("Midi ") + QString::fromUtf8(c.town);
    chart.Kind = 107;
    chart.Date.SetCity(town);
    const double civilNoon = JulDayOfDateTime(c.d, c.m, c.y, 12, 0, 0);
    chart.Date.SetJjulien(civilNoon);
    chart.Date.SetTrueJulDay(civilNoon);
    const QString file = dir.filePath(QStringLiteral("midi-%1.astro").arg(c.table));
    ASSERT_TRUE(SaveChartFile(file, chart, false));
    const int before = Count();
    ASSERT_TRUE(window->OpenChartFile(file));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Count() == before + 1; }, 60000));
    const int charts = Count();
    Run("Heuresplantaires1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Current().KindName == QLatin1String("PlanetaryHours"); }, 60000));
    auto* hours = dynamic_cast<TPlanetaryHour*>(Current().Object);
    ASSERT_NE(hours, nullptr);
    ASSERT_TRUE(PageSays(Page(), QStringLiteral("document.getElementById('hptable') != null")));
    // The heading names the chart at noon, its own time.
    EXPECT_TRUE(PageText(Page(), QStringLiteral("#infos")).contains(QStringLiteral("12:00:00")))
        << qPrintable(PageText(Page(), QStringLiteral("#infos")));
    EXPECT_TRUE(hours->TitleText.contains(QStringLiteral("%1/%2/%3").arg(c.d, 2, 10, QChar('0')).arg(c.m, 2, 10, QChar('0')).arg(c.y)))
        << qPrintable(hours->TitleText);
    const int weekdayRuler = kWeekdayRuler[WeekdayOf(JulDayOf(c.d, c.m, c.y))];
    EXPECT_EQ(hours->DayRuler(), weekdayRuler);
    const QList<double> sw =
        SwetestSunEvents(UtOfClock(c.y, c.m, c.d, 0, zone), town.Longitude, town.Latitude, 2, town.Elevation);
    const QString table = ReadTextFile(hours->TableFile).value_or(QString());
    EXPECT_EQ(hours->ShownStatus, c.status);
    if (c.status != TSunDay::Hours) {
      EXPECT_TRUE(sw.isEmpty());
      EXPECT_TRUE(PageSays(Page(), QStringLiteral("document.querySelectorAll('#hptable td').length == 1")));
      EXPECT_TRUE(PageText(Page(), QStringLiteral("#hours")).contains(SunDayText(c.status)));
      EXPECT_FALSE(table.contains(QStringLiteral("&nbsp;")));
      const QString printed = PrintedText(QStringLiteral("cmdprint"), QStringLiteral("polar.pdf"));
      if (!printed.isEmpty()) { EXPECT_TRUE(printed.simplified().contains(SunDayText(c.status).simplified())); }
      // Half a year later, the polar night.
      hours->BuildTable(false, JulDayOf(21, 12, 2024));
      EXPECT_EQ(hours->ShownStatus, TSunDay::NoSunrise);
      ASSERT_TRUE(QTest::qWaitFor([&] { return PageText(Page(), QStringLiteral("#hours")).contains(SunDayText(TSunDay::NoSunrise)); }, 60000));
    } else {
      ASSERT_GE(sw.size(), 3);
      ASSERT_TRUE(PageSays(Page(), QStringLiteral("document.querySelectorAll('#hptable td').length == 24")));
      const auto& h = hours->Event->Chart.PlanetaryHours;
      const int first = int(std::find(std::begin(kChaldean), std::end(kChaldean), weekdayRuler) - std::begin(kChaldean));
      for (int k = 0; k < 24; ++k) {
        const double start = k < 12 ? sw[0] + k * (sw[1] - sw[0]) / 12 : sw[1] + (k - 12) * (sw[2] - sw[1]) / 12;
        EXPECT_NEAR(h[size_t(k)].JulDay, start, 2.0 / 86400) << k;
        EXPECT_EQ(h[size_t(k)].Planet, kChaldean[(first + k) % 7]) << k;
        if (k > 0) { EXPECT_GT(h[size_t(k)].JulDay, h[size_t(k - 1)].JulDay) << k; }
        EXPECT_TRUE(table.contains(QStringLiteral("&nbsp;") + ClockText(h[size_t(k)].JulDay, zone))) << k;
      }
      // The first hour on the civil date itself, the last night hour before the next sunrise.
      EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(qint64((h[0].JulDay - 2440587.5) * 86400000.0), zone).date(),
                QDate(c.y, c.m, c.d));
    }
    CloseCurrent(charts);
  }
  for (const auto& box : Boxes()) ADD_FAILURE() << box.message.toStdString();
}

// ---- Biorhythms ----

// Anne's curves from March 1971 for one month: the period starts before the birth, so
// "previous" does nothing and "next" goes to a month after the birth; the first month is
// chosen in the page, the corrected cycles switched on and kept for the next window, the
// picture printed, the tab closed.
TEST_F(ForecastWindows, BiorhythmsOfAnne) {
  const bool corrected = Vars.UseCorrectedBioR;
  Vars.UseCorrectedBioR = false;
  const int before = Count();
  bool asked = false;
  WhenModal<TDlgDateBio1>([&asked](TDlgDateBio1* dlg) {
    asked = true;
    EXPECT_EQ(dlg->Edit4->value(), 2);
    EXPECT_EQ(dlg->Edit4->maximum(), 4);
    dlg->Edit2->setValue(3);
    dlg->Edit3->setValue(1971);
    dlg->Edit4->setValue(1);
    dlg->OKBtn->click();
  });
  Run("Biorythmes1");
  ASSERT_TRUE(asked);
  ASSERT_EQ(Count(), before + 1);
  EXPECT_EQ(Current().KindName, QStringLiteral("Bio"));
  auto* bio = dynamic_cast<TFormBioRythm*>(Current().Object);
  ASSERT_NE(bio, nullptr);
  EXPECT_EQ(bio->Months, 1);
  EXPECT_EQ(bio->StartJD, JulDayOf(1, 3, 1971));
  EXPECT_NEAR(bio->BirthJD, kAnneJd - 1.0 / 24, 1e-6);  // 05:00 UT
  EXPECT_TRUE(bio->Name.contains(QStringLiteral("Anne"))) << qPrintable(bio->Name);
  const QString picture = QStringLiteral("(function(){var i=document.getElementById('bioimg');"
                                         "return !!i && i.complete && i.naturalWidth > 900 && i.src.indexOf('%1') >= 0;})()");
  ASSERT_TRUE(PageSays(Page(), picture.arg(QFileInfo(bio->ImageFile).fileName())));
  EXPECT_TRUE(PageSays(Page(), QStringLiteral("document.getElementById('month').value == '3' && "
                                              "document.getElementById('year').value == '1971' && "
                                              "!document.getElementById('cb1').checked")));

  // Before the birth there is no previous period; the next one starts a month after it.
  Click(QStringLiteral("cmdpred"));
  Click(QStringLiteral("cmdsucc"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return bio->StartJD != JulDayOf(1, 3, 1971); }, 60000));
  EXPECT_EQ(bio->StartJD, JulDayOf(14, 4, 1971));
  Click(QStringLiteral("cmdpred"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return bio->StartJD == JulDayOf(14, 3, 1971); }, 60000));
  ASSERT_TRUE(PageSays(Page(), picture.arg(QFileInfo(bio->ImageFile).fileName())));

  // The first month chosen in the page.
  Page()->RunScriptAndWait(QStringLiteral("document.getElementById('month').value = '6'; "
                                          "document.getElementById('year').value = '1980'; changeDate(); true"),
                           20000);
  ASSERT_TRUE(QTest::qWaitFor([&] { return bio->StartJD == JulDayOf(1, 6, 1980); }, 60000));
  // The corrected cycles: kept in the settings for the next window.
  Click(QStringLiteral("cb1"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Vars.UseCorrectedBioR; }, 60000));
  ASSERT_TRUE(PageSays(Page(), picture.arg(QFileInfo(bio->ImageFile).fileName())));

  const QString printed = PrintedText(QStringLiteral("cmdprint"), QStringLiteral("bio.pdf"));
  if (!printed.isEmpty()) { EXPECT_TRUE(printed.contains(QStringLiteral("Biorythmes"))) << qPrintable(printed.left(400)); }

  const QString image = bio->ImageFile;
  CloseCurrent(before);
  EXPECT_FALSE(QFileInfo::exists(image));
  Vars.UseCorrectedBioR = corrected;
  for (const auto& box : Boxes()) ADD_FAILURE() << box.message.toStdString();
}

// ---- Cyclic index ----

// The sum of the ten separations between Jupiter, Saturn, Uranus, Neptune and Pluto at a
// UT julian day, from swetest 2.10.03's longitudes; -1 when swetest gave nothing.
double SwetestCyclicIndex(double jd) {
  const QList<double> l = SwetestNumbers({QStringLiteral("-bj%1").arg(jd, 0, 'f', 6), QStringLiteral("-ut"),
                                          QStringLiteral("-p56789"), QStringLiteral("-fl")});
  if (l.size() != 5) return -1;
  double sum = 0;
  for (int a = 0; a < 5; ++a)
    for (int b = a + 1; b < 5; ++b) sum += ArcBetween(l[a], l[b]);
  return sum;
}

// The window of the 21st century: its values at the sampled epochs (JD 2415020.5 +
// 36525 n + 365.25 k) against swetest within a degree (the values are rounded); "pred"
// shows the 20th century, the list of the page the 16th; the graph prints; the tab closes.
TEST_F(ForecastWindows, CyclicIndexAgainstSwetest) {
  const int before = Count();
  Run("IndicecycliquedeGouchon1");
  ASSERT_EQ(Count(), before + 1);
  EXPECT_EQ(Current().KindName, QStringLiteral("IndiceGouchon"));
  auto* index = dynamic_cast<TCyclesIndices*>(Current().Object);
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(index->Century, 1);
  EXPECT_EQ(index->Margin, 2);
  EXPECT_EQ(index->TitleText, QStringLiteral("XXIe siècle"));
  const QString picture = QStringLiteral("(function(){var i=document.getElementById('gouchonimg');"
                                         "return !!i && i.complete && i.naturalWidth > 300 && i.src.indexOf('%1') >= 0;})()");
  ASSERT_TRUE(PageSays(Page(), picture.arg(QFileInfo(index->PictureFile).fileName())));
  EXPECT_TRUE(PageSays(Page(), QStringLiteral("document.getElementById('century').value == '10' && "
                                              "document.getElementById('centurytitle').innerText == 'XXIe siècle'")));
  for (int k : {0, 37, 100}) {
    const double sw = SwetestCyclicIndex(2415020.5 + 36525.0 + 365.25 * k);
    ASSERT_GE(sw, 0);
    EXPECT_NEAR(index->Values[size_t(k)], sw, 1.0) << k;
  }
  // The first year is 1 January 2000, drawn where a value puts it.
  EXPECT_NEAR(index->Values[0], SwetestCyclicIndex(2451545.5), 1.0);
  EXPECT_EQ(CyclicIndexPoint(2, 0, 1000).y, 90);
  EXPECT_EQ(CyclicIndexPoint(2, 0, 1100).y, 60);
  EXPECT_EQ(CyclicIndexPoint(2, 0, 300).y, 300);
  EXPECT_EQ(CyclicIndexPoint(2, 100, 500).x, 612);

  Click(QStringLiteral("cmdpred"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return index->Century == 0; }, 60000));
  EXPECT_EQ(index->TitleText, QStringLiteral("XXe siècle"));
  EXPECT_NEAR(index->Values[50], SwetestCyclicIndex(2415020.5 + 365.25 * 50), 1.0);
  ASSERT_TRUE(PageSays(Page(), picture.arg(QFileInfo(index->PictureFile).fileName())));
  Page()->RunScriptAndWait(QStringLiteral("chooseCentury(4); true"), 20000);
  ASSERT_TRUE(QTest::qWaitFor([&] { return index->Century == -5; }, 60000));
  EXPECT_EQ(index->TitleText, QStringLiteral("XVe siècle"));
  EXPECT_NEAR(index->Values[20], SwetestCyclicIndex(2415020.5 - 5 * 36525.0 + 365.25 * 20), 1.0);

  if (QPrinterInfo::availablePrinterNames().isEmpty()) {
    const QString pdf = dir.filePath(QStringLiteral("cyclic.pdf"));
    WhenModal<QFileDialog>([pdf](QFileDialog* dlg) {
      TypePathAndAccept(dlg, pdf);
    });
    Click(QStringLiteral("cmdprint"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(pdf).size() > 0 && !PrintJob.Open; }, 60000));
    const QString text = PdfText(pdf);
    if (!text.isEmpty()) {
      EXPECT_TRUE(text.contains(QStringLiteral("XVe siècle"))) << qPrintable(text.left(400));
      EXPECT_TRUE(text.contains(QStringLiteral("1400"))) << qPrintable(text.left(400));
    }
    EXPECT_EQ(index->Margin, 2);
  }
  CloseCurrent(before);
  for (const auto& box : Boxes()) ADD_FAILURE() << box.message.toStdString();
}

// ---- Symbolic degrees ----

// The whole tropical degree of each of the Sun, the Moon and Mars at a UT julian day
// (swetest 2.10.03).
std::array<int, 3> SwetestDegrees(double jd) {
  const QList<double> l = SwetestNumbers({QStringLiteral("-bj%1").arg(jd, 0, 'f', 6), QStringLiteral("-ut"),
                                          QStringLiteral("-p014"), QStringLiteral("-fl")});
  if (l.size() != 3) return {-1, -1, -1};
  return {int(std::floor(l[0])), int(std::floor(l[1])), int(std::floor(l[2]))};
}

// Two windows on two charts list their own degrees (swetest's whole degrees); the
// degree system saved from the options dialog is six bytes, read back, and with the
// rulerships on Mars also stands in the signs it rules and is exalted in, marked; the
// all-degrees page lists every entry; the page prints; the tabs close.
TEST_F(ForecastWindows, SymbolicDegreesOfTwoCharts) {
  const QString ini = LangResPath(QStringLiteral("IniDeg.ini"));
  const std::optional<QString> keptIni = ReadTextFile(ini);
  const TDegreeSystemFlags keptFlags = DegreeSystemFlags();
  const double brunoJd = kAnneJd + 3000.37;
  ASSERT_TRUE(window->OpenChartFile(SaveChart(QStringLiteral("Bruno"), brunoJd)));
  const int before = Count();
  window->ActivateDocTab(0);
  window->Windows().SetCurrentIndex(0);
  Run("Crerlalistedesdegrssymboliquesduthme1");
  ASSERT_EQ(Count(), before + 1);
  EXPECT_EQ(Current().KindName, QStringLiteral("SymbolicDg"));
  auto* anne = dynamic_cast<TDegSymb*>(Current().Object);
  ASSERT_NE(anne, nullptr);
  window->ActivateDocTab(1);
  window->Windows().SetCurrentIndex(1);
  Run("Crerlalistedesdegrssymboliquesduthme1");
  ASSERT_EQ(Count(), before + 2);
  auto* bruno = dynamic_cast<TDegSymb*>(Current().Object);
  ASSERT_NE(bruno, nullptr);
  ASSERT_NE(anne, bruno);

  // Each window its own degrees: the Sun, the Moon and Mars of its chart.
  const auto degreeOf = [](TDegSymb* w, int point) {
    for (const TDegreeEntry& e : w->Entries)
      if (e.Point == point && e.Mark == TDegreeEntry::None) return e.Degree;
    return -1;
  };
  const std::array<int, 3> anneSw = SwetestDegrees(kAnneJd - 1.0 / 24);
  const std::array<int, 3> brunoSw = SwetestDegrees(brunoJd - 1.0 / 24);
  const int points[3] = {0, 1, 4};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(degreeOf(anne, points[i]), anneSw[size_t(i)]) << points[i];
    EXPECT_EQ(degreeOf(bruno, points[i]), brunoSw[size_t(i)]) << points[i];
  }
  ASSERT_TRUE(PageSays(Page(), QStringLiteral("document.querySelectorAll('#listdeg option').length == %1")
                                   .arg(bruno->Entries.size())));
  ASSERT_TRUE(PageSays(Page(), QStringLiteral("document.getElementById('content').innerText.indexOf('%1') >= 0")
                                   .arg(DegreeLabel(bruno->Entries[0].Degree))));

  // The step buttons: "prev" at the first entry does nothing; "next" shows the second.
  Click(QStringLiteral("b11"));
  Click(QStringLiteral("b12"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return bruno->CurrentIndex == 1; }, 60000));
  ASSERT_TRUE(PageSays(Page(), QStringLiteral("document.getElementById('content').innerText.indexOf('%1') >= 0")
                                   .arg(DegreeLabel(bruno->Entries[1].Degree))));

  // The options dialog: the rulerships switched on and saved under a new name, six bytes.
  const QString saved = LangResPath(QStringLiteral("test_rulers.degree"));
  QFile::remove(saved);
  bool answered = false;
  WhenModal<TDlgConfigDegrees>([&](TDlgConfigDegrees* dlg) {
    for (int i = 0; i < 6; ++i) dlg->Checks[size_t(i)]->setChecked(i == 0 || i == 5);
    dlg->Modified = true;
    WhenModal<QFileDialog>([saved](QFileDialog* files) {
      TypePathAndAccept(files, saved);
    });
    dlg->Button1Click();
    EXPECT_FALSE(dlg->Modified);
    EXPECT_EQ(dlg->SystemFile, saved);
    EXPECT_FALSE(dlg->ListBox1->findItems(QStringLiteral("test_rulers.degree"), Qt::MatchExactly).isEmpty());
    answered = true;
    dlg->OKBtnClick();
  });
  Click(QStringLiteral("cmdoptions"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 60000));
  QFile file(saved);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("\1\0\0\0\0\1", 6));
  file.close();
  EXPECT_EQ(LoadDegreeSystem(), saved);
  ASSERT_TRUE(QTest::qWaitFor([&] { return bruno->Entries.size() > 12; }, 60000));
  // Mars: its own degree, then the same degree in Aries, Scorpio and Capricorn when the
  // table makes it ruler, second ruler and exalted there.
  if (IsInDomicile(4, 0) && IsInSecondDomicile(4, 210) && IsExalted(4, 270)) {
    const int d = brunoSw[2] % 30;
    std::vector<TDegreeEntry> mars;
    for (const TDegreeEntry& e : bruno->Entries)
      if (e.Point == 4) mars.push_back(e);
    ASSERT_EQ(mars.size(), size_t(4));
    EXPECT_EQ(mars[1].Degree, d);
    EXPECT_EQ(mars[1].Mark, TDegreeEntry::Domicile);
    EXPECT_EQ(mars[2].Degree, d + 210);
    EXPECT_EQ(mars[2].Mark, TDegreeEntry::SecondDomicile);
    EXPECT_EQ(mars[3].Degree, d + 270);
    EXPECT_EQ(mars[3].Mark, TDegreeEntry::Exaltation);
    EXPECT_TRUE(DegreeEntryLabel(mars[3]).endsWith(GetResText(QStringLiteral("deg_symb_3"))));
  }
  ASSERT_TRUE(PageSays(Page(), QStringLiteral("document.querySelectorAll('#listdeg option').length == %1")
                                   .arg(bruno->Entries.size())));
  // Anne's window keeps its own list.
  EXPECT_EQ(degreeOf(anne, 0), anneSw[0]);

  // All the degrees at once, the last entry included.
  Click(QStringLiteral("cb"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return bruno->AllMode; }, 60000));
  ASSERT_TRUE(PageSays(Page(), QStringLiteral("document.getElementById('content').innerText.indexOf('%1') >= 0")
                                   .arg(DegreeEntryLabel(bruno->Entries.back()))));
  const QString printed = PrintedText(QStringLiteral("cmdprint"), QStringLiteral("degrees.pdf"));
  if (!printed.isEmpty()) { EXPECT_TRUE(printed.contains(QStringLiteral("Bruno"))) << qPrintable(printed.left(400)); }

  CloseCurrent(before + 1);
  for (int i = 0; i < Count(); ++i)
    if (window->Windows().Record(i).Object == anne) {
      window->ActivateDocTab(i);
      window->Windows().SetCurrentIndex(i);
    }
  ASSERT_EQ(Current().Object, anne);
  CloseCurrent(before);
  QFile::remove(saved);
  if (keptIni)
    SaveStrToFile(ini, *keptIni);
  else
    QFile::remove(ini);
  DegreeSystemFlags() = keptFlags;
  for (const auto& box : Boxes()) ADD_FAILURE() << box.message.toStdString();
}

// ---- Compared techniques ----

// The command asks the year (2020), opens the tab on Anne's chart; the choice dialog keeps
// transits, the solar return, the secondary progressions and the lunar return, the
// progressions' date moved by a double click, and stores them in the global settings;
// row links do nothing before "calculate"; the table then shows four rows whose charts
// stand where swetest 2.10.03 puts them (the solar return's Sun on the natal Sun within
// 0.001°); a row's sign occupation opens in the information box, its chart in a chart
// tab; the table prints; on close the returns' zodiac and the daily dates come back.
TEST_F(ForecastWindows, ComparedTechniquesOfAnne) {
  Vars.ZodUsedRSRL = 2;
  Vars.IsDailyDate = true;
  const int before = Count();
  WhenModal<TDlgSaisieAnnee>([](TDlgSaisieAnnee* dlg) {
    dlg->Edit1->setValue(2020);
    dlg->OKBtn->click();
  });
  Run("Techniquescompares1");
  ASSERT_TRUE(QTest::qWaitFor([&] { return Count() == before + 1; }, 60000));
  EXPECT_EQ(Vars.EventsYear, 2020);
  EXPECT_EQ(Current().KindName, QStringLiteral("TechComp"));
  auto* compare = dynamic_cast<TTechCompare*>(Current().Object);
  ASSERT_NE(compare, nullptr);
  EXPECT_TRUE(Current().Title.startsWith(QStringLiteral("Anne - "))) << qPrintable(Current().Title);
  ASSERT_TRUE(PageSays(Page(), QStringLiteral("!!document.getElementById('cmdcalc')")));

  bool chosen = false;
  WhenModal<TDlgToolTechComp>([&](TDlgToolTechComp* dlg) {
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Techniques et dates"));
    EXPECT_EQ(dlg->CheckListBox1->count(), kTechniqueCount);
    ASSERT_EQ(dlg->ListBox1->count(), kTechniqueCount);
    // Today for the transits, Anne's birthday of 2020 for the others.
    EXPECT_TRUE(dlg->ListBox1->item(0)->text().startsWith(TechDateText(CurrentJulDay())));
    EXPECT_TRUE(dlg->ListBox1->item(1)->text().startsWith(QStringLiteral("14/03/2020 ")));
    for (int n = 0; n < kTechniqueCount; ++n)
      dlg->CheckListBox1->item(n)->setCheckState(n == 0 || n == 1 || n == 2 || n == 6 ? Qt::Checked : Qt::Unchecked);
    WhenModal<TDlgDate>([](TDlgDate* date) {
      date->Edit1->setValue(1);
      date->Edit2->setValue(7);
      date->OKBtnClick();
    });
    dlg->EditDate(2);
    EXPECT_TRUE(dlg->ListBox1->item(2)->text().startsWith(QStringLiteral("01/07/2020 ")));
    chosen = true;
    dlg->OKBtn->click();
  });
  Click(QStringLiteral("cmdchoose"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return chosen && compare->Rows.size() == 4; }, 60000));
  EXPECT_EQ(ReadTechChoices(), QStringLiteral("111000100000"));
  EXPECT_EQ(ReadTechDates()[2], JulDayOf(1, 7, 2020));
  EXPECT_FALSE(Vars.IsDailyDate);  // the progressions take the chosen date
  int boxes = 0;
  compare->ShowInfoBox = [&boxes](const QString&, const QString&) { ++boxes; };
  compare->ShowRowPage(6, 0);
  EXPECT_EQ(boxes, 0);

  Click(QStringLiteral("cmdcalc"));
  ASSERT_TRUE(PageSays(Page(), QStringLiteral("document.querySelectorAll('#content td.tdblueR').length == 4")));
  ASSERT_TRUE(compare->Computed);
  for (const TTechRow& row : compare->Rows) EXPECT_TRUE(row.Computed) << row.Kind;
  // The transits of today's date in 2020: 0 h on the clock of Paris (IANA rules).
  const QDate today = QDate::currentDate();
  const QDateTime midnight(QDate(2020, today.month(), today.month() == 2 && today.day() == 29 ? 29 : today.day()),
                           QTime(0, 0), QTimeZone("Europe/Paris"));
  EXPECT_NEAR(compare->Rows[0].Record.Date.Jjulien(), midnight.toMSecsSinceEpoch() / 86400000.0 + 2440587.5, 1e-6);
  const QList<double> natalSun = SwetestNumbers({QStringLiteral("-bj%1").arg(kAnneJd - 1.0 / 24, 0, 'f', 9),
                                                 QStringLiteral("-ut"), QStringLiteral("-p0"), QStringLiteral("-fl")});
  ASSERT_EQ(natalSun.size(), 1);
  EXPECT_NEAR(ArcBetween(compare->Rows[1].Record.Points[0].Longitude, natalSun[0]), 0, 0.001);
  const QString pageText = PageText(Page(), QStringLiteral("#content"));
  for (const TTechRow& row : compare->Rows) EXPECT_TRUE(pageText.contains(row.Name)) << qPrintable(row.Name);

  // The sign occupation of the solar return, in the information box.
  compare->ShowInfoBox = nullptr;
  QString shown;
  WhenModal<TDlgHtmlInfos>([&shown](TDlgHtmlInfos* dlg) {
    shown = dlg->PagePath();
    dlg->reject();
  });
  Click(QStringLiteral("signes_2"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty(); }, 60000));
  EXPECT_TRUE(ReadTextFile(compare->RowPageFile()).value_or(QString()).contains(AccentsToHtml(compare->Rows[1].Name)));

  // The chart of the transits row in a chart tab, then back to the table.
  Click(QStringLiteral("carte_1"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Count() == before + 2; }, 60000));
  TAstroEvent* opened = window->Windows().GetChartEvent(-1);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->Chart.Kind, compare->Rows[0].Record.Kind);
  EXPECT_NEAR(opened->Chart.Points[0].Longitude, compare->Rows[0].Record.Points[0].Longitude, 1e-6);
  for (int i = 0; i < Count(); ++i)
    if (window->Windows().Record(i).Object == compare) {
      window->ActivateDocTab(i);
      window->Windows().SetCurrentIndex(i);
    }
  ASSERT_EQ(Current().Object, compare);
  ASSERT_TRUE(PageSays(Page(), QStringLiteral("!!document.getElementById('cmdprint')")));

  const QString printed = PrintedText(QStringLiteral("cmdprint"), QStringLiteral("techniques.pdf"));
  if (!printed.isEmpty()) { EXPECT_TRUE(printed.contains(compare->Rows[3].Name)) << qPrintable(printed.left(400)); }
  CloseCurrent(before + 1);
  EXPECT_EQ(Vars.ZodUsedRSRL, 2);
  EXPECT_TRUE(Vars.IsDailyDate);
  for (const auto& box : Boxes()) ADD_FAILURE() << box.message.toStdString();
}

class ForecastWindowsEnglish : public ForecastWindows {
protected:
  ForecastWindowsEnglish() { english = true; }
};

// The English edition: century titles with their ordinal suffixes (11th, 12th, 13th,
// 21st), the planetary hours titled in English.
TEST_F(ForecastWindowsEnglish, TitlesInEnglish) {
  const struct {
    int century;
    const char* title;
  } cases[] = {{-9, "11th century"}, {-8, "12th century"}, {-7, "13th century"}, {1, "21st century"}, {2, "22nd century"},
               {3, "23rd century"}, {0, "20th century"}};
  for (const auto& c : cases) EXPECT_EQ(CyclicCenturyTitle(c.century), QLatin1String(c.title));
  const int before = Count();
  Run("Heuresplantaires1");
  ASSERT_EQ(Count(), before + 1);
  auto* hours = dynamic_cast<TPlanetaryHour*>(Current().Object);
  ASSERT_NE(hours, nullptr);
  EXPECT_TRUE(hours->TitleText.startsWith(QStringLiteral("Planetary hours of Sunday"))) << qPrintable(hours->TitleText);
  ASSERT_TRUE(PageSays(Page(), QStringLiteral("document.getElementById('helptext').innerText.indexOf('ruler of the day') >= 0")));
  CloseCurrent(before);
}

}  // namespace
