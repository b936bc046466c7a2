// The program as an astrologer meets it in the first hour, in the real window: the panel
// and its print of the chart of the tab shown; a horary question cast at the place's
// moment whatever the computer's zone; an option kept over a restart without a name
// asked; the declination graph's marks and windows; the date dialogs named after their
// commands in both editions.
#include "anne_window.h"
#include "calculators/gui/DateNewThmDlg.h"
#include "chart/AstroEvent.h"
#include "chartfiles/gui/ListThms.h"
#include "chartfiles/gui/DlgOpenFilethm.h"
#include "drawing/ChartDesigns.h"
#include "chart/ChartRulers.h"
#include "foundation/ConfigurationFile.h"
#include "foundation/AppSettings.h"
#include "foundation/BodyGlyphs.h"
#include "foundation/DatedPlace.h"
#include "foundation/JulianDate.h"
#include "foundation/Language.h"
#include "foundation/Names.h"
#include "foundation/ScriptBridge.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/ResTexts.h"
#include "foundation/TextCodec.h"
#include "mainwindow/ChartWin.h"
#include "printing/gui/HtmlPrinterObject.h"
#include "settings/gui/OptionsDlg.h"
#include "settings/gui/OrbsEditor.h"
#include "texts/gui/EncyclExplorer.h"
#include "texts/gui/HelpBrowser.h"
#include "foundation/ChartsHistory.h"
#include "foundation/HelpTopics.h"
#include <QScreen>
#include <cstring>
#include <iostream>
#include "settings/gui/SavePreferences.h"
#include "techniques/AstroHoraire.h"
#include "techniques/gui/DlgAstroHoraire.h"
#include "techniques/gui/DlgDecl.h"
#include "techniques/gui/FormTabDeclin.h"
#include "texts/gui/DlgHtmlInfos.h"
#include "when_modal.h"

#include "../shared/swetest_run.h"

#include <QAction>
#include <QDateTime>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QCheckBox>
#include <QTableWidget>
#include <QTreeView>
#include <QItemSelectionModel>
#include <QFontMetrics>
#include <QJsonArray>
#include <QSet>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTimeZone>
#include <QTimer>
#include <QUrl>

#include <cstdlib>
#include <ctime>

namespace {

constexpr int kWait = 60000;

// A Julian day (UT) of a UTC date-time.
double JulDayUt(const QDateTime& utc) { return utc.toMSecsSinceEpoch() / 86400000.0 + 2440587.5; }

// The ink of a glyph as a mask: the pixels whose strength (0..1 of the strongest in the
// picture) passes half.
using TInk = std::vector<QPoint>;
TInk InkOf(const QImage& strength) {
  int strongest = 0;
  for (int y = 0; y < strength.height(); ++y)
    for (int x = 0; x < strength.width(); ++x) strongest = std::max(strongest, qGray(strength.pixel(x, y)));
  TInk ink;
  if (strongest == 0) return ink;
  for (int y = 0; y < strength.height(); ++y)
    for (int x = 0; x < strength.width(); ++x)
      if (qGray(strength.pixel(x, y)) * 2 > strongest) ink.emplace_back(x, y);
  return ink;
}

// How two glyph masks cover each other: their shared pixels over their union, the second
// moved so that the centres of their boxes meet (and two pixels around, for the rounding
// and the hinting of two renderers).
double Overlap(const TInk& a, const TInk& b) {
  if (a.empty() || b.empty()) return 0;
  auto box = [](const TInk& ink) {
    QRect r(ink.front(), QSize(1, 1));
    for (const QPoint& p : ink) r = r.united(QRect(p, QSize(1, 1)));
    return r;
  };
  auto key = [](const QPoint& p) { return quint64(quint32(p.x() + 1000)) << 32 | quint32(p.y() + 1000); };
  QSet<quint64> first;
  for (const QPoint& p : a) first.insert(key(p));
  const QPoint shift = box(a).center() - box(b).center();
  double best = 0;
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      int shared = 0;
      for (const QPoint& p : b) shared += first.contains(key(p + shift + QPoint(dx, dy))) ? 1 : 0;
      best = std::max(best, double(shared) / double(a.size() + b.size() - size_t(shared)));
    }
  return best;
}

// The mask of a character drawn by Qt in the glyph font at a pixel size.
TInk DrawnGlyph(const QString& text, int pixels) {
  QImage image(pixels * 3, pixels * 3, QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter painter(&image);
  QFont font;
  font.setFamilies(AstroFontFamilies());
  font.setPixelSize(pixels);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(image.rect(), Qt::AlignCenter, text);
  painter.end();
  return InkOf(image);
}

class FirstHourWindow : public TStartedWindowTest {
protected:
  TBrowserPage* Page() { return window->CurrentBrowser()->Page(); }
  const TRecTheme& Current() { return window->Windows().Record(window->Windows().GetCurrentIndex()); }
  QAction* Item(const char* name) {
    QAction* a = window->findChild<QAction*>(QLatin1String(name));
    EXPECT_NE(a, nullptr) << name;
    return a;
  }
  // A natal chart saved to a file: `clock` the birth on the place's clock (its zone's rules).
  QString SaveChartAt(const QString& name, const tcity& place, int y, int m, int d, double hours) {
    TEphem chart;
    chart.Names[D_nom] = name;
    chart.Kind = 107;
    chart.Date.SetCity(place);
    const double clock = JulDayOfDateTime(d, m, y, int(hours), int(std::lround((hours - int(hours)) * 60)), 0);
    chart.Date.SetTrueJulDay(clock);
    chart.Date.SetJjulien(clock);
    chart.Date.SetJjulien(GetLocalJulDay(chart.Date));
    const QString file = dir.filePath(name + QStringLiteral(".astro"));
    EXPECT_TRUE(SaveChartFile(file, chart, false));
    return file;
  }
  QString PanelText() { return PageText(Page(), QStringLiteral("#contenuInfos")); }
};

// Paris 1990 with its Chinese pillars in the panel, then Badajoz 1975 opened: Badajoz's
// panel never shows Paris's page, and "Imprimer › Fenêtre d'informations" on the Badajoz
// tab prints Badajoz's pillars under Badajoz's name. The year signs are those of the
// Chinese calendar's tables: 1990 the Horse, 1975 the Rabbit (both births in July, after
// the new year).
TEST_F(FirstHourWindow, PanelAndItsPrintAreOfTheChartOfTheirTab) {
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "a printer is installed: its dialog is the system's";
  const tcity paris = ToCity(Vars.VillePredefine);
  tcity badajoz = paris;
  badajoz.CityName = QStringLiteral("Badajoz");
  badajoz.Latitude = 38.8794;
  badajoz.Longitude = -6.9707;
  badajoz.TimeZone = QStringLiteral("Europe/Madrid");
  badajoz.CountryNumber = 34;
  ASSERT_TRUE(window->OpenChartFile(SaveChartAt(QStringLiteral("Paris 1990"), paris, 1990, 7, 14, 8.5)));
  window->ShowInfoPanel(44);
  const QString horse = FormatResTextNum(2498, GetResTextNum(58006));
  const QString rabbit = FormatResTextNum(2498, GetResTextNum(58003));
  ASSERT_TRUE(QTest::qWaitFor([&] { return PanelText().contains(horse); }, kWait)) << PanelText().toStdString();

  ASSERT_TRUE(window->OpenChartFile(SaveChartAt(QStringLiteral("Badajoz 1975"), badajoz, 1975, 7, 20, 8.5)));
  ASSERT_EQ(window->Windows().Count(), 2);
  ASSERT_EQ(window->Windows().GetCurrentIndex(), 1);
  // What the new tab's panel shows from the moment it is there until it shows its own page.
  QStringList seen;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        seen << PanelText();
        return seen.last().contains(rabbit);
      },
      kWait))
      << seen.last().toStdString();
  for (const QString& shown : seen) EXPECT_FALSE(shown.contains(horse)) << "Paris's pillars under Badajoz";
  // The wheel's head names the chart, its place and its houses (the edition's own, Placidus).
  const QString head = PageText(Page(), QStringLiteral("#label0"));
  for (const char* part : {"Badajoz 1975", "Badajoz, ", "Placidus"})
    EXPECT_TRUE(head.contains(QLatin1String(part))) << part << " in " << head.toStdString();
  EXPECT_FALSE(head.contains(QLatin1String("Paris"))) << head.toStdString();

  // Back to Paris and again to Badajoz, as the user switches tabs; then the print.
  window->ActivateDocTab(0);
  window->ActivateDocTab(1);
  const QString pdf = dir.filePath(QStringLiteral("infos.pdf"));
  WhenModal<QFileDialog>([pdf](QFileDialog* dlg) {
    TypePathAndAccept(dlg, pdf);
  });
  Item("Anaylsesdiverses1")->trigger();
  THtmlPrinterObject* printed = nullptr;
  ASSERT_TRUE(QTest::qWaitFor([&] { return (printed = window->findChild<THtmlPrinterObject*>()) != nullptr; }, kWait));
  TBrowserPage* sheet = printed->Browser()->Page();
  EXPECT_TRUE(PageSays(sheet, QStringLiteral("document.body.innerText.indexOf(%1) >= 0").arg(JsStringLiteral(rabbit))));
  EXPECT_TRUE(PageSays(sheet, QStringLiteral("document.body.innerText.indexOf('Badajoz 1975') >= 0")))
      << "the printed page names its chart";
  EXPECT_FALSE(sheet->RunScriptAndWait(QStringLiteral("document.body.innerText.indexOf(%1) >= 0").arg(JsStringLiteral(horse)))
                   .value_or(true)
                   .toBool());
  EXPECT_FALSE(sheet->RunScriptAndWait(QStringLiteral("document.body.innerText.indexOf('Paris 1990') >= 0"))
                   .value_or(true)
                   .toBool());
  delete printed;
}

// "Interroger les astres" on a computer whose clock is on UTC: the question is cast at
// this moment on Paris's clock. Its Universal Time is the computer's, its clock time
// Paris's by the IANA rules (Qt's zone data), and its Ascendant swetest's for that UT at
// Paris (0.02°: the seconds between the two readings of the clock).
TEST_F(FirstHourWindow, HoraryQuestionIsCastAtThePlacesMoment) {
  const QByteArray zone = qgetenv("TZ");
  qputenv("TZ", "UTC");
  tzset();
  struct TGiveZoneBack {
    QByteArray zone;
    ~TGiveZoneBack() {
      if (zone.isEmpty())
        qunsetenv("TZ");
      else
        qputenv("TZ", zone);
      tzset();
    }
  } giveBack{zone};
  const tcity paris = ToCity(Vars.VillePredefine);
  ASSERT_EQ(paris.TimeZone, QStringLiteral("Europe/Paris"));
  WhenModal<TDlgAstroHoraire>([](TDlgAstroHoraire* dlg) {
    dlg->ListBox1->setCurrentRow(0);
    dlg->Button1->click();
  });
  const double before = JulDayUt(QDateTime::currentDateTimeUtc());
  Item("Astrologiehoraire1")->trigger();
  const double after = JulDayUt(QDateTime::currentDateTimeUtc());
  ASSERT_EQ(Current().KindName, QStringLiteral("Horary"));
  auto* horary = dynamic_cast<TAstroHoraire*>(Current().Object);
  ASSERT_NE(horary, nullptr);
  const TEphem& chart = horary->Event.Chart;
  const double ut = chart.Date.Jjulien();
  EXPECT_GE(ut, before - 1.0 / 1440);
  EXPECT_LE(ut, after + 1.0 / 1440);
  const QDateTime instant = QDateTime::fromMSecsSinceEpoch(qint64((ut - 2440587.5) * 86400000.0), QTimeZone::utc());
  const double offsetHours = QTimeZone("Europe/Paris").offsetFromUtc(instant) / 3600.0;
  EXPECT_NEAR((chart.Date.TrueJulDay - ut) * 24.0, offsetHours, 1.0 / 60) << "the clock of the question is Paris's";
  const double asc = SwetestAscendant(ut, paris.Longitude, paris.Latitude);
  ASSERT_GE(asc, 0) << "swetest gave nothing";
  EXPECT_LT(ArcBetween(chart.Points[16].Longitude, asc), 0.02) << chart.Points[16].Longitude << " " << asc;
}

// The horary wheels of both editions draw their house cusps: the design they use has its
// house ring.
TEST(HoraryWheelDesign, BothEditionsDrawTheHouses) {
  for (bool english : {false, true}) {
    SCOPED_TRACE(english ? "English" : "French");
    PrivateBase base;
    ASSERT_TRUE(InitDataPaths());
    ASSERT_TRUE(StartProgram(english, false));
    Vars = DefaultVariables(english ? LangEnglish : LangFrench);
    ASSERT_GE(Vars.HoraryChartDesign, 0);
    TArrayChart elements;
    ASSERT_TRUE(Chartsdatas().LoadDesignFromTable(elements, QStringLiteral("charts"), Vars.HoraryChartDesign));
    bool houses = false;
    for (const TRecChart& e : elements) houses = houses || e.Figure == 8 || e.Figure == 14;
    EXPECT_TRUE(houses) << "design " << Vars.HoraryChartDesign;
  }
}

// Chiron ticked in "Astres utilisés", OK: no name is asked and no box shows; the program
// started again keeps Chiron. "Enregistrer sous" offers a name that it accepts.
TEST_F(FirstHourWindow, OptionChangedIsKeptOverARestartWithoutANameAsked) {
  ASSERT_FALSE(IsPointActive(18)) << "the shipped configuration leaves Chiron out";
  bool nameAsked = false;
  WhenModal<TOptionsDlg>([&nameAsked](TOptionsDlg* d) {
    auto* used = d->findChild<QListWidget*>(QStringLiteral("CheckListBoxUsedPlanes"));
    ASSERT_NE(used, nullptr);
    ASSERT_EQ(used->item(18)->text(), PlanetName(18));
    used->item(18)->setCheckState(Qt::Checked);
    // A name dialog would be answered (and counted) rather than left to block the test.
    QTimer* watch = new QTimer(d);
    QObject::connect(watch, &QTimer::timeout, [&nameAsked] {
      if (auto* s = qobject_cast<TDlgSavePreferences*>(QApplication::activeModalWidget())) {
        nameAsked = true;
        s->reject();
      }
    });
    watch->start(5);
    d->Button7->click();
  });
  window->OpenOptionsPage(4);
  EXPECT_FALSE(nameAsked);
  EXPECT_TRUE(RecordingMessageBoxService()->requests.empty());
  EXPECT_TRUE(IsPointActive(18));

  // The program closed and started again, its settings read from its files.
  RemoveMainWindowServices();
  window.reset();
  Vars = DefaultVariables(LangFrench);
  UpdateActivePointSet();
  ASSERT_FALSE(IsPointActive(18));
  ASSERT_TRUE(StartProgram(false, false));
  Vars.ouvrirthmjour = false;
  Vars.ShowIntroChooseDlg = false;
  window = std::make_unique<TMyrel_Astro_2>(QStringList{});
  InstallMainWindowServices(*window);
  QSignalSpy started(window.get(), &TMyrel_Astro_2::startupFinished);
  ASSERT_TRUE(started.wait(30000));
  EXPECT_TRUE(Vars.CorpsRecherches1[18]) << "Chiron kept";
  EXPECT_FALSE(IsProtectedDefaultConfiguration(AppSettings().ConfigFilename));
  // A chart opened now has Chiron among its points.
  OpenAnne();
  EXPECT_TRUE(IsPointActive(18));
  EXPECT_GT(window->Windows().GetChartEvent(-1)->Chart.Points[18].Longitude, 0.0);

  // "Enregistrer sous": the name offered is accepted as it stands.
  QString offered;
  WhenModal<TOptionsDlg>([&offered](TOptionsDlg* d) {
    WhenModal<TDlgSavePreferences>([&offered](TDlgSavePreferences* s) {
      offered = s->Edit1->text();
      s->Button1->click();
      EXPECT_FALSE(s->isVisible()) << "the name offered was refused";
      if (s->isVisible()) s->reject();
    });
    d->ListBox2Click(17);
    d->Button8->click();
  });
  window->OpenOptionsPage(4);
  EXPECT_FALSE(offered.isEmpty());
  EXPECT_NE(offered.toLower(), QStringLiteral("defaut"));
  EXPECT_TRUE(RecordingMessageBoxService()->requests.empty());
}

// The orbs editor as the options open it: it shows the configuration in use, names every
// aspect row of the pair's grid, and keeps a pair's orbs the same both ways unless the
// user unticks "Aspects solidaires".
TEST_F(FirstHourWindow, OrbsEditorNamesItsRowsAndKeepsAPairsOrbsBothWays) {
  bool seen = false;
  WhenModal<TOptionsDlg>([&seen](TOptionsDlg* options) {
    auto* configs = options->findChild<QListWidget*>(QStringLiteral("ListBox3"));
    ASSERT_NE(configs, nullptr);
    // Another configuration chosen in the options: the editor opens on it.
    const QList<QListWidgetItem*> vaskor = configs->findItems(QStringLiteral("Vaskor"), Qt::MatchFixedString);
    ASSERT_FALSE(vaskor.isEmpty());
    configs->setCurrentItem(vaskor.first());
    emit configs->itemClicked(vaskor.first());
    WhenModal<TDlgModifOrbesMyrel>([&seen](TDlgModifOrbesMyrel* editor) {
      ASSERT_NE(editor->ListBox2->currentItem(), nullptr);
      // Shown under its name, the item keeping its file's.
      EXPECT_EQ(editor->ListBox2->currentItem()->text(), QStringLiteral("Vaskor"));
      EXPECT_EQ(editor->ListBox2->currentItem()->data(Qt::UserRole).toString().toLower(), QStringLiteral("vaskor.ocnf"));
      for (int r = 0; r < editor->Grid->rowCount(); ++r)
        EXPECT_FALSE(editor->Grid->item(r, 0)->text().trimmed().isEmpty()) << "row " << r;
      // The Sun-Mars trine (row 5) and a minor row (8) set, then another pair shown.
      EXPECT_TRUE(editor->Solidary->isChecked());
      editor->SelectPair(0, 4);
      for (const auto& [row, degrees] : {std::pair{5, 7}, std::pair{8, 2}}) {
        editor->Grid->item(row, 1)->setText(QString::number(degrees));
        editor->Grid->item(row, 3)->setText(QStringLiteral("30"));
      }
      editor->SelectPair(1, 2);
      for (int t = 0; t <= 50; ++t) EXPECT_EQ(editor->Orbs.At(4, t, 0), editor->Orbs.At(0, t, 4)) << "aspect row " << t;
      EXPECT_EQ(editor->Orbs.At(4, 5, 0), 7 * 60 + 30);
      EXPECT_EQ(editor->Orbs.At(4, 13, 0), 2 * 60 + 30);
      // Unticked: the pair alone changes.
      editor->Solidary->setChecked(false);
      editor->SelectPair(0, 4);
      editor->Grid->item(5, 1)->setText(QStringLiteral("9"));
      editor->SelectPair(1, 2);
      EXPECT_EQ(editor->Orbs.At(0, 5, 4), 9 * 60 + 30);
      EXPECT_EQ(editor->Orbs.At(4, 5, 0), 7 * 60 + 30);
      seen = true;
      editor->reject();
    });
    options->findChild<QPushButton*>(QStringLiteral("ButtonChOrbs"))->click();
    options->reject();
  });
  window->OpenOptionsPage(15);
  EXPECT_TRUE(seen);
}

// The progressed declinations of Anne from 1990 for 30 years: the dialog's date label says
// what its one field asks; every mark on the graph is a symbol of the glyph font (no
// Latin letter); "Légende", "Liste des événements" and a mark open windows that show
// their text.
TEST_F(FirstHourWindow, DeclinationGraphDrawsItsMarksAndFillsItsWindows) {
  OpenAnne();
  WhenModal<TDlgDecl>([](TDlgDecl* dlg) {
    EXPECT_FALSE(dlg->Edit1->isVisible());
    EXPECT_EQ(dlg->Label3->text(), GetResText(QStringLiteral("ddeci6y"))) << "a year field under a year label";
    dlg->Edit3->setValue(1990);
    dlg->SpinEdit1->setValue(30);
    dlg->OKBtn->click();
  });
  Item("Declinaisonsdiverses1")->trigger();
  ASSERT_EQ(Current().KindName, QStringLiteral("DeclProg"));
  auto* decl = dynamic_cast<TFormTabDeclin*>(Current().Object);
  ASSERT_NE(decl, nullptr);
  ASSERT_TRUE(PageSays(Page(), QStringLiteral("document.querySelectorAll('.declmark').length > 0")));
  // Each mark's first sign, as the page shows it, and the font it is shown in.
  const QString marks =
      Page()
          ->RunScriptAndWait(QStringLiteral(
              "Array.prototype.map.call(document.querySelectorAll('.declmark > span:first-child'), function(s){"
              "return s.innerText + '|' + getComputedStyle(s).fontFamily;}).join('\\n')"))
          .value_or(QVariant())
          .toString();
  const QStringList rows = marks.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(rows.size(), int(decl->Hints.size()));
  const QString symbols = QStringLiteral("\u2225\u22D5\u2227\u2296");
  for (const QString& row : rows) {
    const QString glyph = row.section(u'|', 0, 0).trimmed();
    EXPECT_EQ(glyph.size(), 1) << row.toStdString();
    EXPECT_TRUE(symbols.contains(glyph)) << row.toStdString();
    EXPECT_FALSE(glyph.contains(QRegularExpression(QStringLiteral("[A-Za-z\u00C0-\u024F\u2020\u2021\u2030]"))));
    EXPECT_TRUE(row.section(u'|', 1).contains(QStringLiteral("DejaVu Sans"))) << row.toStdString();
  }

  // The picture as the user sees it: each mark in the view, its ink the difference between
  // the page with its signs and without them, is the shape of its symbol in the glyph font
  // and of no letter (the letters the marks once showed among them).
  const QJsonArray boxes =
      QJsonDocument::fromJson(
          Page()
              ->RunScriptAndWait(QStringLiteral(
                  "JSON.stringify(Array.prototype.map.call(document.querySelectorAll('.declmark > span:first-child'),"
                  "function(s){var r=s.getBoundingClientRect();return {t:s.innerText.trim(),l:r.left,r:r.right,y:r.top,"
                  "b:r.bottom,px:parseFloat(getComputedStyle(s).fontSize),"
                  "in:r.left>=0&&r.top>=0&&r.right<=window.innerWidth-20&&r.bottom<=window.innerHeight-20};}))"))
              .value_or(QVariant())
              .toString()
              .toUtf8())
          .array();
  const double viewWidth = Page()->RunScriptAndWait(QStringLiteral("window.innerWidth")).value_or(QVariant()).toDouble();
  ASSERT_GT(viewWidth, 0);
  // Each picture taken once the page has painted its state: a square in the corner of the
  // view, green with the signs shown, red with them hidden, says which state it shows.
  Page()->RunScriptAndWait(QStringLiteral(
      "var q=document.createElement('div');q.id='shotstate';"
      "q.style.cssText='position:fixed;right:0;bottom:0;width:12px;height:12px;z-index:99;background:#00ff00';"
      "document.body.appendChild(q);"
      "var h=document.createElement('style');h.id='nosigns';document.head.appendChild(h);true"));
  // The corner of the view (scroll bars left out), where the square stands.
  const QPointF corner(
      Page()->RunScriptAndWait(QStringLiteral("document.documentElement.clientWidth - 6")).value_or(QVariant()).toDouble(),
      Page()->RunScriptAndWait(QStringLiteral("document.documentElement.clientHeight - 6")).value_or(QVariant()).toDouble());
  const auto grabState = [this, &viewWidth, corner](bool shown) {
    QImage now;
    (void)QTest::qWaitFor(
        [&] {
          now = window->CurrentBrowser()->grab().toImage();
          if (now.isNull()) return false;
          const QPoint at = (corner * (now.width() / viewWidth)).toPoint();
          if (!now.rect().contains(at)) return false;
          const QRgb c = now.pixel(at);
          return shown ? qGreen(c) > 200 && qRed(c) < 60 : qRed(c) > 200 && qGreen(c) < 60;
        },
        kWait);
    return now;
  };
  const auto setShown = [this](bool shown) {
    Page()->RunScriptAndWait(
        QStringLiteral("document.getElementById('nosigns').textContent='%1';"
                       "document.getElementById('shotstate').style.background='%2';true")
            .arg(shown ? QString() : QStringLiteral(".declmark > span:first-child{visibility:hidden}"),
                 shown ? QStringLiteral("#00ff00") : QStringLiteral("#ff0000")));
  };
  setShown(true);
  const QImage withSigns = grabState(true);
  setShown(false);
  const QImage without = grabState(false);
  setShown(true);
  ASSERT_FALSE(withSigns.isNull());
  ASSERT_EQ(without.size(), withSigns.size());
  ASSERT_NE(without, withSigns) << "the signs are seen in the picture";
  if (const QString keep = qEnvironmentVariable("MYREL_TEST_PICTURES"); !keep.isEmpty()) {
    withSigns.save(keep + QStringLiteral("/declination_marks.png"));
    without.save(keep + QStringLiteral("/declination_nomarks.png"));
  }
  const double ratio = withSigns.width() / viewWidth;
  // The characters the marks once showed, the glyph font not being used.
  const QString letters = QStringLiteral("\u00C8\u2021\u02C6\u2030\u0160\u2020%");
  int compared = 0;
  QSet<QString> kinds;
  for (qsizetype i = 0; i < boxes.size(); ++i) {
    const QJsonObject b = boxes.at(i).toObject();
    if (!b.value("in").toBool()) continue;
    // A mark alone: no other mark's sign over any part of it.
    const QRectF mine(QPointF(b.value("l").toDouble(), b.value("y").toDouble()),
                     QPointF(b.value("r").toDouble(), b.value("b").toDouble()));
    bool alone = true;
    for (qsizetype j = 0; j < boxes.size(); ++j) {
      const QJsonObject o = boxes.at(j).toObject();
      const QRectF other(QPointF(o.value("l").toDouble(), o.value("y").toDouble()),
                         QPointF(o.value("r").toDouble(), o.value("b").toDouble()));
      if (j != i && other.adjusted(-2, -2, 2, 2).intersects(mine)) alone = false;
    }
    if (!alone) continue;
    const QRect area = QRectF(QPointF(b.value("l").toDouble() - 1, b.value("y").toDouble() - 1) * ratio,
                              QPointF(b.value("r").toDouble() + 1, b.value("b").toDouble() + 1) * ratio)
                           .toRect()
                           .intersected(withSigns.rect());
    QImage strength(area.size(), QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y)
      for (int x = 0; x < area.width(); ++x) {
        const QRgb p = withSigns.pixel(area.left() + x, area.top() + y), q = without.pixel(area.left() + x, area.top() + y);
        const int d = std::min(255, (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                                     std::abs(qBlue(p) - qBlue(q))) / 2);
        strength.setPixel(x, y, qRgb(d, d, d));
      }
    const TInk seen = InkOf(strength);
    const QString glyph = b.value("t").toString();
    SCOPED_TRACE(glyph.toStdString());
    EXPECT_GE(seen.size(), 4u) << "a mark drawn at " << area.x() << "," << area.y();
    if (seen.size() < 4) continue;
    const int pixels = int(std::lround(b.value("px").toDouble() * ratio));
    const double own = Overlap(seen, DrawnGlyph(glyph, pixels));
    for (const QChar other : letters) {
      const double letter = Overlap(seen, DrawnGlyph(QString(other), pixels));
      EXPECT_GT(own, letter) << "the mark looks like " << QString(other).toStdString() << " (" << letter << " against "
                             << own << ")";
    }
    ++compared;
    kinds.insert(glyph);
  }
  EXPECT_GE(compared, 3) << "marks in the view";
  EXPECT_GE(kinds.size(), 2) << "kinds of marks in the view";

  // The three windows, read back as they show: not white.
  struct Case {
    const char* what;
    QString click;
    QString shows;
  };
  int firstShown = -1;
  for (size_t i = 0; i < decl->Hints.size() && firstShown < 0; ++i) {
    const TDeclEvent& e = decl->Search.Events[size_t(decl->Hints[i].EventIndex)];
    if (e.Declination > -30 && e.Declination < 30) firstShown = int(i);
  }
  ASSERT_GE(firstShown, 0);
  const Case cases[] = {
      {"legend", QStringLiteral("document.getElementById('cmdlegend').click(); true"),
       GetResText(QStringLiteral("dclw_leg3"))},
      {"list", QStringLiteral("document.getElementById('cmdlist').click(); true"), decl->PeriodTitle},
      {"mark", QStringLiteral("document.getElementById('rectid_%1').click(); true").arg(firstShown),
       decl->PeriodTitle.left(12)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QString shown;
    bool done = false;
    WhenModal<TDlgHtmlInfos>([&shown, &done](TDlgHtmlInfos* dlg) {
      TBrowserPage* page = dlg->Browser()->Page();
      (void)QTest::qWaitFor([&] {
        // Read once the page has loaded whole: its toolbar comes before the scripts it waits on.
        shown = page->RunScriptAndWait(QStringLiteral("document.readyState == 'complete' && document.body ? "
                                                      "document.body.innerText : ''"),
                                       2000)
                    .value_or(QVariant())
                    .toString();
        return shown.trimmed().size() > 20;
      }, kWait);
      done = true;
      dlg->reject();
    });
    Page()->RunScriptAndWait(c.click);
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, kWait));
    EXPECT_TRUE(shown.simplified().contains(c.shows.simplified())) << shown.left(300).toStdString();
  }
  // The legend's signs are the graph's.
  const QString legend = ReadTextFile(LangResPath(QStringLiteral("LegDecl.htm"))).value_or(QString());
  for (const QChar c : symbols) EXPECT_TRUE(legend.contains(QStringLiteral("&#%1;").arg(c.unicode()))) << int(c.unicode());
}

// A solar return stepped to the next year: its button in the tab row, the window's title
// and the panel's head follow the new moment and name the return's place.
TEST_F(FirstHourWindow, SteppedReturnTabFollowsItsDate) {
  OpenAnne();
  WhenModal<QDialog>([](QDialog* dlg) { dlg->accept(); });
  ASSERT_TRUE(window->OpenEventChart(156));
  const int index = window->Windows().GetCurrentIndex();
  TAstroEvent& chart = *window->Windows().ChartWinAt(index)->Event;
  const auto button = [&] {
    return Page()
        ->RunScriptAndWait(QStringLiteral("(function(){var b=document.querySelector('#tabbar #t%1');"
                                          "return b ? b.innerText + '|' + b.title : '';})()")
                               .arg(index))
        .value_or(QVariant())
        .toString();
  };
  const double first = chart.Chart.Date.Jjulien();
  const int firstYear = JulDayYear(chart.Chart.Date.TrueJulDay);
  ASSERT_TRUE(QTest::qWaitFor([&] { return button().contains(QString::number(firstYear)); }, kWait)) << button().toStdString();
  EXPECT_TRUE(window->DispatchNavigation(QUrl::fromLocalFile(LangResPath(QStringLiteral("btn_inc_step"))).toString()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return chart.Chart.Date.Jjulien() != first; }, kWait));
  const QString year = QString::number(JulDayYear(chart.Chart.Date.TrueJulDay));
  ASSERT_EQ(year, QString::number(firstYear + 1));
  EXPECT_TRUE(QTest::qWaitFor([&] { return button().contains(year); }, kWait)) << button().toStdString();
  EXPECT_TRUE(window->windowTitle().contains(year)) << window->windowTitle().toStdString();
  const QString city = chart.Chart.Date.Place.CityName;
  EXPECT_TRUE(window->windowTitle().contains(city)) << window->windowTitle().toStdString();
  EXPECT_TRUE(PageText(Page(), QStringLiteral("#label0")).contains(city));
}

// The chart of the moment is named by its moment: stepped, its tab's name follows.
TEST_F(FirstHourWindow, SteppedChartOfTheMomentTakesTheNameOfItsMoment) {
  ASSERT_TRUE(window->OpenChartOfNow());
  const int index = window->Windows().GetCurrentIndex();
  TEphem& chart = window->Windows().ChartWinAt(index)->Event->Chart;
  const auto name = [&] { return PageText(Page(), QStringLiteral("#tabbar #t%1").arg(index)).trimmed(); };
  const QString before = FormatResTextNum(2634, FormatJulDayText(1, chart.Date.TrueJulDay));
  ASSERT_TRUE(QTest::qWaitFor([&] { return name() == before; }, kWait)) << name().toStdString();
  const double first = chart.Date.TrueJulDay;
  EXPECT_TRUE(window->DispatchNavigation(QUrl::fromLocalFile(LangResPath(QStringLiteral("btn_inc_step"))).toString()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return chart.Date.TrueJulDay != first; }, kWait));
  const QString after = FormatResTextNum(2634, FormatJulDayText(1, chart.Date.TrueJulDay));
  ASSERT_NE(after, before);
  EXPECT_TRUE(QTest::qWaitFor([&] { return name() == after; }, kWait)) << name().toStdString();
  EXPECT_EQ(chart.Names[D_nom], after);
}

// The small faults a user meets: the open dialog on a folder of one chart opens it on OK;
// the options' page list and the two-chart chooser show their texts whole (the chooser
// with the country); the short-term timeline's title says its name once.
TEST_F(FirstHourWindow, SmallFaultsOfTheFirstHour) {
  // One chart in the folder, nothing selected, OK.
  QTemporaryDir one;
  const QString only = QDir(one.path()).filePath(QStringLiteral("Seule.astro"));
  ASSERT_TRUE(QFile::copy(SaveChart(QStringLiteral("Seule"), kAnneJd), only));
  WhenModal<TDlgOpenFilethm>([&one](TDlgOpenFilethm* dlg) {
    dlg->GoToFolder(one.path());
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->ListedNames().contains(QStringLiteral("Seule.astro")); }, kWait));
    dlg->ShellList->selectionModel()->clearSelection();
    QTest::mouseClick(dlg->Button2, Qt::LeftButton);
  });
  Item("Ouvrirdanslerpertoirecourant1")->trigger();
  ASSERT_EQ(window->Windows().Count(), 1);
  EXPECT_EQ(window->Windows().ChartWinAt(0)->Event->Chart.Names[D_nom], QStringLiteral("Seule"));
  EXPECT_TRUE(RecordingMessageBoxService()->requests.empty()) << "no \"select a chart\" box";

  // The page list of the options, its selected (bold) row included.
  WhenModal<TOptionsDlg>([](TOptionsDlg* d) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
    QFont bold = d->ListBox2->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    for (int r = 0; r < d->ListBox2->count(); ++r)
      EXPECT_LE(metrics.horizontalAdvance(d->ListBox2->item(r)->text()) + 8, d->ListBox2->viewport()->width())
          << d->ListBox2->item(r)->text().toStdString();
    d->Button8->click();
  });
  window->OpenOptionsPage(2);

  // The chooser of two charts, with a long name.
  ASSERT_TRUE(window->OpenChartFile(SaveChart(QStringLiteral("Marie-Bénédicte de La Tour d'Auvergne-Lauraguais"), kAnneJd + 500)));
  bool chooser = false;
  WhenModal<TListWindows>([&chooser](TListWindows* dlg) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg));
    QTableWidget* grid = dlg->StringGrid1;
    const QFontMetrics metrics(grid->font());
    for (int r = 0; r < grid->rowCount(); ++r) {
      ASSERT_NE(grid->item(r, 4), nullptr);
      EXPECT_EQ(grid->item(r, 4)->text(), QStringLiteral("France"));
      for (int c = 0; c < grid->columnCount(); ++c)
        if (QTableWidgetItem* item = grid->item(r, c)) {
          EXPECT_LE(metrics.horizontalAdvance(item->text()), grid->columnWidth(c)) << item->text().toStdString();
        }
    }
    int width = 0;
    for (int c = 0; c < grid->columnCount(); ++c) width += grid->columnWidth(c);
    EXPECT_LE(width, grid->viewport()->width());
    chooser = true;
    dlg->reject();
  });
  Item("Tableaudecomparaison1")->trigger();
  EXPECT_TRUE(chooser);

  // The timeline's title: its name once.
  Vars.showDlgOptionsTransits = false;
  window->ActivateDocTab(0);
  Item("Transitsanims1")->trigger();
  ASSERT_EQ(Current().KindName, QStringLiteral("TransCourtTerme"));
  const QString name = GetResText(QStringLiteral("_2258"));
  EXPECT_EQ(window->windowTitle().count(name), 1) << window->windowTitle().toStdString();
}

// Geometry as a desktop shows it: run by under_window_manager.sh on an X server of
// 1600x1000 with a window manager (skipped elsewhere).
class UnderWindowManager : public FirstHourWindow {
protected:
  void SetUp() override {
    if (qEnvironmentVariable("MYREL_UNDER_WINDOW_MANAGER").isEmpty())
      GTEST_SKIP() << "runs under a window manager (tests/mainwindow/under_window_manager.sh)";
    FirstHourWindow::SetUp();
    if (HasFatalFailure()) return;
    // Maximized, as a first start leaves it; then as the manager leaves it: its size the
    // same twice in a row.
    const QRect area = window->screen()->availableGeometry();
    QSize last;
    for (int attempt = 0; attempt < 3 && window->width() < area.width(); ++attempt) {
      // The state asked again, from a normal window, until the manager has given it.
      window->showNormal();
      QTest::qWait(300);
      window->showMaximized();
      ASSERT_TRUE(QTest::qWaitFor(
          [&] {
            const QSize now = window->size();
            const bool still = window->isVisible() && now == last && now.width() >= area.width();
            last = now;
            return still;
          },
          30000) ||
          attempt < 2);
    }
  }
};

// The main window filling a 1600x1000 screen (1600x979 inside its frame): Anne's wheel is
// seen whole, its bottom above the bottom of the page.
TEST_F(UnderWindowManager, TheWheelFitsTheWindow) {
  std::cerr << "main window " << window->width() << "x" << window->height() << "\n";
  EXPECT_EQ(window->width(), 1600);
  EXPECT_GE(window->height(), 960);
  OpenAnne();
  const QString fits = QStringLiteral(
      "(function(){var i=document.getElementById('imgChart0');if(!i||!i.complete||!i.naturalWidth)return false;"
      "var r=i.getBoundingClientRect(),z=document.getElementById('chartzone').getBoundingClientRect();"
      "return r.height>300&&r.top>=0&&r.bottom<=Math.min(window.innerHeight,z.bottom)+1&&r.right<=window.innerWidth+1;})()");
  EXPECT_TRUE(PageSays(Page(), fits, kWait))
      << Page()
             ->RunScriptAndWait(QStringLiteral(
                 "(function(){var i=document.getElementById('imgChart0'),r=i.getBoundingClientRect(),"
                 "z=document.getElementById('chartzone').getBoundingClientRect();return 'wheel '+r.top+'..'+r.bottom+"
                 "' zone '+z.top+'..'+z.bottom+' page '+window.innerWidth+'x'+window.innerHeight+' '+"
                 "document.getElementById('wheel0').style.transform+' '+i.complete+' '+i.naturalWidth+' '+i.src+"
                 "' '+location.href;})()"))
             .value_or(QVariant())
             .toString()
             .toStdString();
}

// The help window opens at a size to read a page beside the contents, inside the screen,
// under its own title bar.
TEST_F(UnderWindowManager, TheHelpWindowOpensReadable) {
  // Its first opening: no place kept by a help window of another test (on a smaller screen).
  {
    QFile ini(AppIniPath());
    if (ini.open(QIODevice::ReadOnly | QIODevice::Text)) {
      QStringList kept;
      bool inPlacement = false;
      for (const QString& line : QString::fromUtf8(ini.readAll()).split(u'\n')) {
        const QString t = line.trimmed();
        if (t.startsWith(u'[')) inPlacement = t.compare(QLatin1String("[CWin]"), Qt::CaseInsensitive) == 0;
        if (!inPlacement) kept << line;
      }
      ini.close();
      ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
      ini.write(kept.join(u'\n').toUtf8());
    }
  }
  window->ShowHelp(HelpTopic::Contents);
  TqvHelpBrowser* help = window->HelpWindow();
  ASSERT_NE(help, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
  QTest::qWait(500);
  const QRect area = help->screen()->availableGeometry();
  const QRect frame = help->frameGeometry();
  std::cerr << "help " << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height() << "\n";
  EXPECT_TRUE(area.contains(frame)) << "inside the screen";
  EXPECT_GT(help->geometry().top(), frame.top()) << "its title bar above it";
  EXPECT_GE(help->width(), 900);
  EXPECT_GE(help->height(), 600);
}

// With the information panel open, the chart page stays where it belongs after each
// command that draws a page: a new chart, a return, a house system changed; its tab row
// at the top of the page, nothing scrolled, no scroll bar. Several times each: the fault
// came one time in two.
TEST_F(UnderWindowManager, TheChartPageStaysInPlace) {
  OpenAnne();
  // Position of the tab row, the page's scroll and how far it overflows, once the wheel
  // and the panel are shown.
  const QString where = QStringLiteral(
      "(function(){var i=document.getElementById('imgChart0'),b=document.getElementById('tabbar'),"
      "p=document.getElementById('contenuInfos');"
      "if(!i||!i.complete||!i.naturalWidth||!b||!b.querySelector('.tabactive')||!p||!p.textContent.trim())return 'loading';"
      "var e=document.scrollingElement;return JSON.stringify([Math.round(b.getBoundingClientRect().top),"
      "Math.round(window.scrollX),Math.round(window.scrollY),e.scrollWidth-e.clientWidth,e.scrollHeight-e.clientHeight]);})()");
  auto expectInPlace = [&](const std::string& what) {
    QString got;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          got = Page()->RunScriptAndWait(where).value_or(QVariant()).toString();
          return !got.isEmpty() && got != QLatin1String("loading");
        },
        kWait))
        << what;
    EXPECT_EQ(got.toStdString(), "[0,0,0,0,0]")
        << what << " (row top, scroll x, y, overflow x, y) "
        << Page()
               ->RunScriptAndWait(QStringLiteral(
                   "(function(){var o=[];for(var c=document.body.firstElementChild;c;c=c.nextElementSibling){"
                   "var r=c.getBoundingClientRect();o.push(c.tagName+'#'+c.id+'.'+c.className+' '+Math.round(r.top)+'..'+"
                   "Math.round(r.bottom)+' '+getComputedStyle(c).position+' mt '+c.style.marginTop);}"
                   "var h=getComputedStyle(document.documentElement),b=getComputedStyle(document.body);"
                   "o.push('html pad '+h.paddingTop+' mar '+h.marginTop+' body pad '+b.paddingTop+' mar '+b.marginTop+' h '+b.height);"
                   "document.querySelectorAll('style').forEach(function(st){o.push('STYLE['+(st.parentNode.id||st.parentNode.tagName)+'] '+st.textContent.slice(0,160));});"
                   "return o.join(' | ')+' vh '+window.innerHeight;})()"))
               .value_or(QVariant())
               .toString()
               .toStdString();
  };
  // The panel of the aspects, of the positions, of the periods and the page guide.
  const int kinds[] = {3, 1, 0, 57};
  for (int round = 0; round < 8; ++round) {
    const std::string n = std::to_string(round) + " panel " + std::to_string(kinds[round % 4]);
    window->ShowInfoPanel(kinds[round % 4]);
    ASSERT_TRUE(window->OpenChartFile(SaveChart(QStringLiteral("Essai %1").arg(round), kAnneJd + 1000 * (round + 1))));
    expectInPlace("new chart " + n);
    AcceptNextModal();
    ASSERT_TRUE(window->OpenEventChart(156));
    expectInPlace("return " + n);
    Item("Koch1")->trigger();
    expectInPlace("Koch houses " + n);
    Item("Placidus1")->trigger();
    expectInPlace("Placidus houses " + n);
  }
}

// Every document the menus open on Anne's chart (Bob's open beside it for the two-chart
// documents), each of its own kind, keeps its tab row where the chart pages keep theirs:
// at the top of the page, nothing scrolled, no horizontal scroll bar; the documents
// framed as a row, tools and a text box (the synastry's analysis, the comparison, the
// readings) do not scroll as a whole either. Measured as the chart pages' test measures.
TEST_F(UnderWindowManager, EveryDocumentKeepsItsRowInPlace) {
  OpenAnne();
  ASSERT_TRUE(window->OpenChartFile(SaveChart(QStringLiteral("Bob"), kAnneJd + 400)));
  struct Document {
    const char* item;
    const char* kind;
    bool framed;  // row, tools and a box that scrolls: the page itself never does
  };
  const Document documents[] = {
      {"Analysedelasynastrie1", "AnaSyn", true},     {"Tableaudecomparaison1", "TabCompare", true},
      {"ransitspour3mois1", "3Months", true},        {"Rectifierparlespriodesplantaires1", "RectifPP", true},
      {"Declinaisonsdiverses1", "DeclProg", true},   {"Datationdepriode1", "Datations", true},
      {"ShadBalasForcesplantaires1", "ShadBalas", true},
      {"TransitsListedaspects1", "Aspectarian", false}, {"Calcendrier1", "CalendarMonth", false},
      {"Transitsanims1", "TransCourtTerme", false},  {"Ephmridescompltes1", "CompleteFM", false},
      {"Gnrerdesphmrides1", "BookEphem", false},     {"Declinaisons2", "AstronomicalFM", false},
      {"EclipsesdeSoleiletdeLune1", "Eclipses", false},
      {"Cycledelalunaison1", "PhaseLunaison", false}, {"Techniquescompares1", "TechComp", false},
      {"IndicecycliquedeGouchon1", "IndiceGouchon", false}, {"TrutinedHerms1", "Trutine", false},
      {"Biorythmes1", "Bio", false},                 {"Interaspectscomplets1", "TabInterAspects", false},
      {"Tableaudesaspects1", "TabAspects", false},   {"Tableaudemipoints1", "TabMidPoints", false},
      {"Tableaudesdistances1", "TabDistance", false}, {"Arbredemipoints1", "MidPointsTree", false},
      {"Leverset1", "RisePlanes", false},            {"Crerlalistedesdegrssymboliquesduthme1", "SymbolicDg", false},
      {"Chanesplantaires1", "Rulers", false},        {"Heuresplantaires1", "PlanetaryHours", false},
      {"Ephemridesgraphiques1", "EpheGraph", false},
  };
  // Row top, page scroll x and y, how far the page overflows sideways and downwards.
  const QString where = QStringLiteral(
      "(function(){var b=document.getElementById('tabbar');if(!b||!b.querySelector('.tabactive')||"
      "document.readyState!=='complete')return 'loading';"
      "var e=document.scrollingElement;return JSON.stringify([Math.round(b.getBoundingClientRect().top),"
      "Math.round(window.scrollX),Math.round(window.scrollY),e.scrollWidth-e.clientWidth,e.scrollHeight-e.clientHeight]);})()");
  // Whatever the command asks first is answered as it stands; the two-chart choosers take
  // Anne, then Bob.
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [] {
    auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dlg) return;
    if (auto* list = qobject_cast<TListWindows*>(dlg)) {
      list->StringGrid1->setCurrentCell(0, 0);
      QMetaObject::invokeMethod(list->Button1, "click", Qt::QueuedConnection);
      return;
    }
    for (QPushButton* b : dlg->findChildren<QPushButton*>())
      if (b->isDefault() && b->isEnabled()) return (void)QMetaObject::invokeMethod(b, "click", Qt::QueuedConnection);
    QMetaObject::invokeMethod(dlg, "accept", Qt::QueuedConnection);
  });
  answer.start(30);
  Vars.showDlgOptionsTransits = false;
  TThemesList& list = window->Windows();
  for (const Document& d : documents) {
    SCOPED_TRACE(d.item);
    for (int i = list.Count() - 1; i >= 2; --i) window->CloseWindow(i);
    ASSERT_EQ(list.Count(), 2);
    window->ActivateDocTab(0);
    window->RefreshMenus(true);
    QAction* item = Item(d.item);
    ASSERT_NE(item, nullptr);
    item->setEnabled(true);
    item->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.Count() == 3 && Current().KindName == QLatin1String(d.kind); }, kWait))
        << "opened " << Current().KindName.toStdString();
    QString got;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          got = Page()->RunScriptAndWait(where, 2000).value_or(QVariant()).toString();
          return !got.isEmpty() && got != QLatin1String("loading");
        },
        kWait));
    // Once its text and style sheets are in.
    QTest::qWait(1500);
    got = Page()->RunScriptAndWait(where, 2000).value_or(QVariant()).toString();
    const QJsonArray at = QJsonDocument::fromJson(got.toUtf8()).array();
    ASSERT_EQ(at.size(), 5) << got.toStdString();
    EXPECT_EQ(at[0].toInt(), 0) << "row top " << got.toStdString();
    EXPECT_EQ(at[1].toInt(), 0) << "scrolled sideways " << got.toStdString();
    EXPECT_EQ(at[2].toInt(), 0) << "scrolled down " << got.toStdString();
    EXPECT_LE(at[3].toInt(), 0) << "a horizontal scroll bar " << got.toStdString();
    if (d.framed)
      { EXPECT_LE(at[4].toInt(), 0) << "the page scrolls under its row " << got.toStdString() << " "
                                  << Page()
                                         ->RunScriptAndWait(QStringLiteral(
                                             "(function(){var o=[];for(var c=document.body.firstElementChild;c;c=c.nextElementSibling){"
                                             "var r=c.getBoundingClientRect(),cs=getComputedStyle(c);o.push(c.tagName+'#'+c.id+' '+Math.round(r.top)+'..'+"
                                             "Math.round(r.bottom)+' mh '+cs.maxHeight+' pad '+cs.paddingTop+'/'+cs.paddingBottom+' m '+cs.marginTop+'/'+cs.marginBottom);}"
                                             "var b=getComputedStyle(document.body),h=getComputedStyle(document.documentElement);"
                                             "o.push('body m '+b.marginTop+'/'+b.marginBottom+' p '+b.paddingTop+'/'+b.paddingBottom+' h '+b.height+' disp '+b.display);"
                                             "o.push('html h '+h.height+' vh '+window.innerHeight);return o.join(' | ');})()"))
                                         .value_or(QVariant())
                                         .toString()
                                         .toStdString(); }
  }
  answer.stop();
}

// The encyclopedia among six charts on a desktop's screen: its strip shows every window's
// tab whole, its own among them; the information print's window opens over the main
// window, not in a corner of the screen.
TEST_F(UnderWindowManager, EncyclopediaRowAndPrintWindowInPlace) {
  // Names as long as a user's: the row needs more than half the strip.
  for (int n = 0; n < 6; ++n)
    ASSERT_TRUE(window->OpenChartFile(SaveChart(QStringLiteral("Essai Badajoz 197%1").arg(n), kAnneJd + 100 * n)));
  Item("Encyclopedie1")->trigger();
  auto* explorer = window->findChild<Tencyclexplorer*>();
  ASSERT_NE(explorer, nullptr);
  TBrowserPage* strip = explorer->EmbeddedWB2->Page();
  const int count = window->Windows().Count();
  EXPECT_TRUE(PageSays(strip, QStringLiteral("(function(){var bar=document.getElementById('tabbar');if(!bar)return false;"
                                             "var b=bar.getBoundingClientRect(),s=bar.querySelectorAll('span[id^=\"t\"]');"
                                             "if(s.length!==%1)return false;for(var i=0;i<s.length;i++){var r=s[i].getBoundingClientRect();"
                                             "if(r.width<=0||r.left<b.left-1||r.right>b.right+1||s[i].scrollWidth>s[i].clientWidth+1)"
                                             "return false;}return !!bar.querySelector('.tabactive');})()")
                                  .arg(count)))
      << strip->RunScriptAndWait(QStringLiteral("(function(){var bar=document.getElementById('tabbar');var b=bar.getBoundingClientRect();"
                                                "return b.left+'..'+b.right+' '+Array.from(bar.querySelectorAll('span[id^=\"t\"]'))"
                                                ".map(function(s){var r=s.getBoundingClientRect();return s.textContent.trim()+' '+"
                                                "Math.round(r.left)+'..'+Math.round(r.right);}).join(' | ');})()"))
             .value_or(QVariant())
             .toString()
             .toStdString();

  if (!QPrinterInfo::availablePrinterNames().isEmpty()) return;
  window->ActivateDocTab(0);
  const QString pdf = dir.filePath(QStringLiteral("panel.pdf"));
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [pdf] {
    auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dlg) return;
    TypePathAndAccept(dlg, pdf);
  });
  watch.start(10);
  Item("Anaylsesdiverses1")->trigger();
  THtmlPrinterObject* printed = nullptr;
  ASSERT_TRUE(QTest::qWaitFor([&] { return (printed = window->findChild<THtmlPrinterObject*>()) != nullptr; }, kWait));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(printed));
  const QPoint away = window->frameGeometry().center() - printed->frameGeometry().center();
  EXPECT_LT(away.manhattanLength(), 80) << "print window at " << printed->x() << "," << printed->y();
  (void)QTest::qWaitFor([&] { return QFileInfo(pdf).size() > 0; }, kWait);
  watch.stop();
  delete printed;
}

// The windows of the program on the screen, bottom first, as the window manager stacks them.
QList<WId> StackingOrder() {
  QProcess xprop;
  xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
  xprop.waitForFinished(10000);
  QList<WId> order;
  static const QRegularExpression id(QStringLiteral("0x[0-9a-fA-F]+"));
  for (auto m = id.globalMatch(QString::fromLatin1(xprop.readAllStandardOutput())); m.hasNext();)
    order << WId(m.next().captured().toULongLong(nullptr, 16));
  return order;
}

// The help asked from a dialog's "Aide" (the equal houses', the primary directions', the new
// chart's) opens above the dialog and the main window, active, and stays above the main
// window, active, once the dialog is closed.
TEST_F(UnderWindowManager, HelpFromADialogComesOnTop) {
  OpenAnne();
  auto onTop = [&](QWidget* help, QWidget* under) {
    const QList<WId> order = StackingOrder();
    const qsizetype h = order.indexOf(help->winId()), u = order.indexOf(under->window()->winId());
    return h >= 0 && u >= 0 && h > u;
  };
  auto helpActive = [&] {
    TqvHelpBrowser* help = window->HelpWindow();
    return help && help->isVisible() && QApplication::activeWindow() == help && onTop(help, window.get());
  };
  struct Case {
    const char* item;
    std::function<QPushButton*(QDialog*)> help;
  };
  const Case cases[] = {
      {"Egales1", [](QDialog* d) { return d->findChild<QPushButton*>(QStringLiteral("HelpBtn")); }},
      {"Directionsprimaires1", [](QDialog* d) { return d->findChild<QPushButton*>(QStringLiteral("HelpBtn")); }},
      {"Nouveau1", [](QDialog* d) { return d->findChild<QPushButton*>(QStringLiteral("ButtonHelp")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    // The help left behind the main window by the case before, as the user leaves it.
    if (window->HelpWindow()) window->HelpWindow()->hide();
    window->activateWindow();
    window->raise();
    QTest::qWait(300);
    bool aboveTheDialog = false;
    WhenModal<QDialog>([&](QDialog* dlg) {
      QPushButton* button = c.help(dlg);
      ASSERT_NE(button, nullptr);
      ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg));
      button->click();
      aboveTheDialog = QTest::qWaitFor(
          [&] {
            TqvHelpBrowser* help = window->HelpWindow();
            return help && help->isVisible() && QApplication::activeWindow() == help && onTop(help, dlg) &&
                   onTop(help, window.get());
          },
          20000);
      dlg->reject();
    });
    window->ActivateDocTab(0);
    Item(c.item)->trigger();
    EXPECT_TRUE(aboveTheDialog) << "the help under the dialog or not active";
    EXPECT_TRUE(QTest::qWaitFor(helpActive, 20000)) << "the help under the main window once the dialog closed";
    // Still there a moment later: nothing brings the main window back over it.
    QTest::qWait(1000);
    EXPECT_TRUE(helpActive());
  }
}

// A recent chart's hint stands beside the menu: it covers none of its items.
TEST_F(UnderWindowManager, RecentChartHintsStandBesideTheMenu) {
  for (const char* name : {"Anne", "Bernard", "Claire"}) {
    ASSERT_TRUE(window->OpenChartFile(SaveChart(QLatin1String(name), kAnneJd + 100 * std::strlen(name))));
  }
  HistoryChanged() = true;
  window->RebuildRecentMenu();
  QMenu* menu = window->RecentMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_GE(menu->actions().size(), 3);
  // At the right of the screen, where a hint placed right of the menu has no room.
  const QRect area = window->screen()->availableGeometry();
  menu->popup(QPoint(area.right() - menu->sizeHint().width() - 4, area.top() + 300));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
  for (QAction* a : menu->actions()) {
    SCOPED_TRACE(a->text().toStdString());
    menu->setActiveAction(a);
    QWidget* tip = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("QTipLabel") && w->isVisible()) tip = w;
          return tip != nullptr;
        },
        10000));
    EXPECT_FALSE(tip->geometry().intersects(menu->geometry()))
        << "tip " << tip->geometry().x() << "," << tip->geometry().y() << " menu " << menu->geometry().x() << ","
        << menu->geometry().y() << " " << menu->width() << "x" << menu->height();
  }
  menu->close();
}

// Every date dialog of the derived-chart commands is captioned with its command's name, in
// both editions: the return, progression, direction, transit and lunation items.
class CommandCaptions : public TAnneWindowTest, public ::testing::WithParamInterface<bool> {
protected:
  void SetUp() override {
    english = GetParam();
    TAnneWindowTest::SetUp();
  }
};

TEST_P(CommandCaptions, DateDialogsNameTheirCommand) {
  const char* items[] = {"Rvolutionsolaire3", "Rvolutionlunaire1", "Demirvolutionsolaire1", "Demirvolution1",
                         "QuartRevSol2", "DernierQuartierdeRevSol", "QuartdcroissantdeRevLune",
                         "DernierQuartierdeRevLune", "Rvolutionsolilunaire1", "SoleilsurlaLunenatale1",
                         "SoleilopposlaLunenatale1", "SoleilsurAsc1", "LunesurAsc1", "RvolutiondeFagen1",
                         "Rvolutionsolaireprogresse1", "Anlunar1", "Progressionssecondaires1",
                         "Progressionsconverses1", "Progressionstertaires1", "Demiprogressionstertiaires1",
                         "Progressionsprnatales1", "ProgressionsNaibod1", "Progressionssymboliquesprimaires1",
                         "ProgressionsSymboliques1", "Progressionssymboliquesconverses1", "Progressionsdiverses1",
                         "Progressionsavecunpaschoisi1", "Profections1", "Thmenataldpendantdunatal1",
                         "Thmehorairedpendantdomnatale1", "PhasesdelaLune1", "NouvelleLune1", "Ingrssolaires1",
                         "Ingrslunaires1", "Progressionsdejuction1", "Progressionsen24heures1", "Datesprogresses1",
                         "Progressionssolaires1"};
  int dialogs = 0;
  for (const char* name : items) {
    SCOPED_TRACE(name);
    QAction* item = window->findChild<QAction*>(QLatin1String(name));
    ASSERT_NE(item, nullptr);
    window->ActivateDocTab(0);
    window->RefreshMenus(true);
    QString expected = item->text();
    expected.remove(u'&');
    expected = expected.trimmed();
    if (expected.endsWith(QChar(0x2026))) expected.chop(1);
    QStringList captions;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&captions] {
      if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        captions << d->windowTitle();
        d->reject();
      }
    });
    watch.start(5);
    const int count = window->Windows().Count();
    item->trigger();
    watch.stop();
    for (const QString& caption : captions) EXPECT_EQ(caption, expected.trimmed());
    dialogs += int(captions.size());
    // A chart the command opened without asking anything closes again.
    while (window->Windows().Count() > count) window->CloseWindow(window->Windows().Count() - 1);
  }
  EXPECT_GE(dialogs, int(std::size(items)) - 4) << "most commands ask their date";
}

INSTANTIATE_TEST_SUITE_P(BothEditions, CommandCaptions, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "English" : "French"; });

}  // namespace
