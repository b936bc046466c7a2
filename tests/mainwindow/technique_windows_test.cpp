// The declinations and Arabic parts windows as the user meets them: opened from their
// menu commands on Anne's chart, their pages read back, their page commands clicked,
// closed again with the settings as they were.
#include "anne_window.h"
#include "when_modal.h"

#include "drawing/DrawGraph.h"
#include "chart/OrbSets.h"
#include "foundation/HtmlUtils.h"
#include "foundation/ResTexts.h"
#include "foundation/TextCodec.h"
#include "texts/HtmlFragments.h"
#include "printing/gui/HtmlPrinterObject.h"
#include "platform/WindowMessages.h"
#include "mainwindow/MenuItems.h"
#include "techniques/gui/DlgDecl.h"
#include "techniques/gui/FormTabDeclin.h"
#include "techniques/gui/PartsArabes.h"
#include "texts/gui/DlgHtmlInfos.h"
#include "tools/ArabicParts.h"

#include "../shared/pdf_text.h"
#include "../shared/swetest_run.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QSignalSpy>
#include <QFile>
#include <QFileInfo>
#include <QSpinBox>
#include <QRegularExpression>
#include <QTest>

#include <cmath>

namespace {

// Anne's moment in UT: 14 March 1971 06:00 at Paris (UT+1 that day, IANA rules).
constexpr double kAnneUtMoment = kAnneJd - 1.0 / 24;

class TechniqueWindows : public TAnneWindowTest {
protected:
  void Run(const char* name) {
    QAction* a = window->findChild<QAction*>(QLatin1String(name));
    ASSERT_NE(a, nullptr) << name;
    ASSERT_TRUE(a->isEnabled()) << name;
    a->trigger();
  }
  int Count() { return window->Windows().Count(); }
  TRecTheme& Current() { return window->Windows().Record(window->Windows().GetCurrentIndex()); }
  TBrowserPage* Page() { return window->CurrentBrowser()->Page(); }
  // A command of the current tab's page, as a click on its link sends it.
  void Click(const QString& script) { Page()->RunScriptAndWait(script, 20000); }
  std::vector<TRecordingMessageBoxService::Request>& Boxes() { return RecordingMessageBoxService()->requests; }
};

// Progressed declinations of Anne from 1990 for 30 years: the page shows the picture and
// its markers; the list, the legend and an event's meaning open; the zoom draws again;
// closing the tab leaves the settings as they were.
TEST_F(TechniqueWindows, DeclinationsFromTheMenuWithTheirPageCommands) {
  const bool stars = Vars.CalcStarsRisingCulminating;
  const int before = Count();
  bool asked = false;
  WhenModal<TDlgDecl>([&asked](TDlgDecl* dlg) {
    asked = true;
    // Opened for a chart counted in years: the year layout, at most 120 steps.
    EXPECT_FALSE(dlg->Edit1->isVisible());
    EXPECT_EQ(dlg->SpinEdit1->maximum(), 120);
    EXPECT_EQ(dlg->Edit3->value(), 1971);
    dlg->Edit3->setValue(1990);
    dlg->SpinEdit1->setValue(30);
    dlg->OKBtn->click();
  });
  Run("Declinaisonsdiverses1");
  ASSERT_TRUE(asked);
  ASSERT_EQ(Count(), before + 1);
  EXPECT_EQ(Current().KindName, QStringLiteral("DeclProg"));
  auto* decl = dynamic_cast<TFormTabDeclin*>(Current().Object);
  ASSERT_NE(decl, nullptr);
  EXPECT_EQ(decl->Period.YearOffset, 19);
  EXPECT_EQ(decl->Period.DayCount, 30);
  EXPECT_FALSE(decl->Search.Events.empty());
  ASSERT_TRUE(PageSays(Page(), QStringLiteral("document.querySelectorAll('.declmark').length > 0")));
  EXPECT_TRUE(PageSays(Page(), QStringLiteral("(function(){var i=document.getElementById('graphimg');"
                                              "return !!i && i.complete && i.naturalWidth > 500;})()")));
  EXPECT_EQ(Vars.CalcStarsRisingCulminating, stars);
  // MYREL_TEST_PICTURES=<folder> keeps a picture of the tab for looking at it.
  if (const QString keep = qEnvironmentVariable("MYREL_TEST_PICTURES"); !keep.isEmpty())
    window->CurrentBrowser()->grab().save(keep + QStringLiteral("/declinations_tab.png"));

  // The list of the events, in date order.
  QString listPage;
  WhenModal<TDlgHtmlInfos>([&listPage](TDlgHtmlInfos* dlg) {
    listPage = dlg->PagePath();
    dlg->reject();
  });
  Click(QStringLiteral("document.getElementById('cmdlist').click(); true"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !listPage.isEmpty(); }, 60000));
  const QString list = ReadTextFile(listPage).value_or(QString());
  EXPECT_EQ(list.count(QStringLiteral(" <tr>")), int(decl->Search.Events.size()));
  EXPECT_TRUE(list.contains(decl->PeriodTitle.toHtmlEscaped()) || list.contains(decl->PeriodTitle));
  // Each declination to the minute with two-digit degrees and minutes ("-01° 04’"), rounded
  // by hand here from the events found.
  QStringList shownDeclinations, expectedDeclinations;
  static const QRegularExpression declCell(QStringLiteral("nowrap;\">([^<]*)</td>"));
  for (auto m = declCell.globalMatch(list); m.hasNext();) shownDeclinations << m.next().captured(1);
  for (const TDeclEvent& e : decl->Search.Events) {
    const long minutes = std::lround(std::fabs(e.Declination) * 60);
    expectedDeclinations << QString::asprintf("%s%02ld\u00B0 %02ld\u2019", e.Declination < 0 && minutes > 0 ? "-" : "",
                                              minutes / 60, minutes % 60);
  }
  shownDeclinations.sort();
  expectedDeclinations.sort();
  EXPECT_EQ(shownDeclinations, expectedDeclinations);

  // A marker's meaning: the page of that event.
  const int firstShown = [&] {
    for (size_t i = 0; i < decl->Hints.size(); ++i) {
      const TDeclEvent& e = decl->Search.Events[size_t(decl->Hints[i].EventIndex)];
      if (e.Declination > -30 && e.Declination < 30) return int(i);
    }
    return -1;
  }();
  ASSERT_GE(firstShown, 0);
  QString meaning;
  WhenModal<TDlgHtmlInfos>([&meaning](TDlgHtmlInfos* dlg) {
    meaning = ReadTextFile(dlg->PagePath()).value_or(QStringLiteral("?"));
    dlg->reject();
  });
  Click(QStringLiteral("document.getElementById('rectid_%1').click(); true").arg(firstShown));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !meaning.isEmpty(); }, 60000));
  EXPECT_TRUE(meaning.contains(decl->PeriodTitle.left(12))) << qPrintable(meaning.left(400));

  // The legend.
  QString legend;
  WhenModal<TDlgHtmlInfos>([&legend](TDlgHtmlInfos* dlg) {
    legend = dlg->PagePath();
    dlg->reject();
  });
  Click(QStringLiteral("document.getElementById('cmdlegend').click(); true"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !legend.isEmpty(); }, 60000));
  // A copy of the installed legend (the information window writes into the page it shows).
  EXPECT_TRUE(HtmlToAccents(ReadTextFile(legend).value_or(QString())).contains(GetResText(QStringLiteral("dclw_leg5"))))
      << qPrintable(legend);
  EXPECT_FALSE(legend.endsWith(QStringLiteral("LegDecl.htm"))) << "the installed legend is shown through a copy";

  // Printing: the graph on landscape pages (a PDF where the machine has no printer), the
  // first headed by the window's title line.
  const QString pdf = dir.filePath(QStringLiteral("declinations.pdf"));
  AnswerPdfDialog(pdf);
  Click(QStringLiteral("document.getElementById('cmdprint').click(); true"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(pdf).size() > 0 && !PrintJob.Open; }, 60000));
  const QStringList sheets = PdfPages(pdf);
  if (!sheets.isEmpty()) {
    EXPECT_EQ(sheets.size(), 1);
    EXPECT_TRUE(sheets[0].simplified().contains(decl->PeriodTitle.simplified())) << qPrintable(sheets[0].left(400));
  }

  // The zoom draws a new picture at twice the scale.
  const QString firstImage = decl->ImageName;
  const int firstWidth = decl->ImageWidth;
  Click(QStringLiteral("zoomChanged(20); true"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return decl->ImageName != firstImage; }, 60000));
  EXPECT_DOUBLE_EQ(decl->Zoom, 2.0);
  EXPECT_GE(decl->ImageWidth, firstWidth);
  EXPECT_TRUE(PageSays(Page(), QStringLiteral("document.getElementById('zoom').value == '20'")));

  // Closing the tab frees the window.
  const TWindowId id = Current().Id;
  PostWindowMessage(window->WindowId(), WM_CLOSEDOCTAB, QVariant::fromValue(id), QVariant::fromValue(id));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Count() == before; }, 60000));
  EXPECT_EQ(Vars.CalcStarsRisingCulminating, stars);
  for (const auto& box : Boxes()) ADD_FAILURE() << box.message.toStdString();
}

// The parts of the configuration's file on Anne's chart: the Part of Fortune is the
// Ascendant + Moon - Sun of swetest 2.10.03 (Placidus Ascendant at the chart's place,
// 0.001°), a line that cannot be read shows its message in its row beside the others,
// and a second command brings the open window back.
TEST_F(TechniqueWindows, ArabicPartsTabWithABadLine) {
  {
    TCalcParts install(*window->Windows().GetChartEvent(-1));  // makes the configuration's files
  }
  const QString bar(QChar(0x00A6));
  const QString formulas = QStringLiteral("Part de Fortune") + bar + "fortune" + bar + "P16+P1-P0\r\n" +
                           QStringLiteral("Cassée") + bar + "x" + bar + "P1++P0\r\n" + QStringLiteral("Part de l'Esprit") +
                           bar + "esprit" + bar + "P16+P0-P1\r\n";
  ASSERT_TRUE(WriteTextFile(TCalcParts::PartsFileName(true), formulas));
  ASSERT_TRUE(WriteTextFile(TCalcParts::PartsFileName(false), formulas));
  const int before = Count();
  Run("Partsarabes2");
  ASSERT_EQ(Count(), before + 1);
  EXPECT_EQ(Current().KindName, QStringLiteral("Arab"));
  auto* parts = dynamic_cast<TParts_arabes*>(Current().Object);
  ASSERT_NE(parts, nullptr);
  ASSERT_EQ(parts->Calc->Parts.size(), size_t(3));

  tcity place;
  parts->Event->Chart.Date.GetCity(place);
  const double asc = SwetestAscendant(kAnneUtMoment, place.Longitude, place.Latitude);
  const QList<double> sunMoon = SwetestNumbers({QStringLiteral("-bj%1").arg(kAnneUtMoment, 0, 'f', 8),
                                                QStringLiteral("-ut"), QStringLiteral("-p01"), QStringLiteral("-fl")});
  ASSERT_EQ(sunMoon.size(), 2);
  const double fortune = std::fmod(asc + sunMoon[1] - sunMoon[0] + 720.0, 360.0);
  EXPECT_LT(ArcBetween(parts->Calc->Parts[0].Longitude, fortune), 0.001);
  EXPECT_LT(ArcBetween(parts->Calc->Parts[2].Longitude, std::fmod(asc + sunMoon[0] - sunMoon[1] + 720.0, 360.0)), 0.001);

  // A part standing on Mars aspects Mars; the orb table and the point set lent to the part
  // come back as they were.
  const TPointSet points = ActivePointSet();
  const int16_t orb = Orbes().Table[4][1][31];
  const QString onMars = parts->PartAspects(parts->Event->GetLongitude(4));
  EXPECT_TRUE(onMars.contains(CachedPointGlyphHtml(4))) << qPrintable(onMars);
  EXPECT_EQ(ActivePointSet(), points);
  EXPECT_EQ(Orbes().Table[4][1][31], orb);

  ASSERT_TRUE(PageSays(Page(), QStringLiteral("document.querySelectorAll('#parts tr').length == 4")));
  const QString table = PageText(Page(), QStringLiteral("#parts"));
  EXPECT_TRUE(table.contains(QStringLiteral("Part de Fortune")));
  EXPECT_TRUE(table.contains(QStringLiteral("Part de l'Esprit")));
  EXPECT_TRUE(table.contains(QStringLiteral("P1++P0"))) << qPrintable(table);
  // Fortune's place as the row shows it: whole degrees in the sign, minutes.
  const int deg = int(std::fmod(fortune, 30.0));
  const int min = int((fortune - std::floor(fortune)) * 60.0);
  EXPECT_TRUE(table.contains(QStringLiteral("%1°").arg(deg, 2, 10, QLatin1Char('0')))) << qPrintable(table);
  EXPECT_TRUE(table.contains(QStringLiteral("%1’").arg(min, 2, 10, QLatin1Char('0'))) ||
              table.contains(QStringLiteral("%1’").arg((min + 1) % 60, 2, 10, QLatin1Char('0'))))
      << qPrintable(table);

  // The print link prints the table (a PDF where the machine has no printer).
  if (QPrinterInfo::availablePrinterNames().isEmpty()) {
    const QString pdf = dir.filePath(QStringLiteral("parts.pdf"));
    WhenModal<QFileDialog>([pdf](QFileDialog* dlg) {
      TypePathAndAccept(dlg, pdf);
    });
    Click(QStringLiteral("document.getElementById('cmdprint').click(); true"));
    THtmlPrinterObject* w = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (w = window->findChild<THtmlPrinterObject*>()) != nullptr; }, 60000));
    QSignalSpy printed(w, &THtmlPrinterObject::printed);
    ASSERT_TRUE(printed.wait(60000));
    EXPECT_TRUE(printed.at(0).at(0).toBool());
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    const auto text = w->Browser()->Page()->RunScriptAndWait(QStringLiteral("document.body.innerText"));
    ASSERT_TRUE(text.has_value());
    EXPECT_TRUE(text->toString().contains(QStringLiteral("Part de l'Esprit"))) << qPrintable(text->toString());
    EXPECT_TRUE(text->toString().contains(QStringLiteral("P1++P0")));
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // One window per chart: the command again from Anne's tab brings this one back.
  window->ActivateDocTab(0);
  window->Windows().SetCurrentIndex(0);
  Run("Partsarabes2");
  EXPECT_EQ(Count(), before + 1);
  EXPECT_EQ(Current().KindName, QStringLiteral("Arab"));

  // The page's close link closes the tab.
  Click(QStringLiteral("document.getElementById('cmdclose').click(); true"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Count() == before; }, 60000));
}

}  // namespace

namespace {

class TechniqueWindowsEnglish : public TechniqueWindows {
protected:
  TechniqueWindowsEnglish() { english = true; }
};

// The English edition: the dialog, the declinations page and the parts table speak English.
TEST_F(TechniqueWindowsEnglish, PagesAndDialogInEnglish) {
  QString caption, kinds;
  WhenModal<TDlgDecl>([&](TDlgDecl* dlg) {
    caption = dlg->windowTitle();
    kinds = dlg->ComboBox1->itemText(0);
    dlg->SpinEdit1->setValue(5);
    dlg->OKBtn->click();
  });
  Run("Declinaisonsdiverses1");
  EXPECT_EQ(caption, QStringLiteral("Declinations table"));
  EXPECT_EQ(kinds, QStringLiteral("Progressed declinations"));
  ASSERT_EQ(Current().KindName, QStringLiteral("DeclProg"));
  EXPECT_EQ(PageText(Page(), QStringLiteral("#cmdlist")), QStringLiteral("List of events"));
  window->ActivateDocTab(0);
  window->Windows().SetCurrentIndex(0);
  Run("Partsarabes2");
  ASSERT_EQ(Current().KindName, QStringLiteral("Arab"));
  ASSERT_TRUE(PageSays(Page(), QStringLiteral("document.querySelectorAll('#parts tr').length > 1")));
  const QString table = PageText(Page(), QStringLiteral("#parts"));
  EXPECT_TRUE(table.contains(QStringLiteral("Formula"))) << qPrintable(table.left(300));
  EXPECT_TRUE(table.contains(QStringLiteral("Fortune"))) << qPrintable(table.left(300));
}

}  // namespace
