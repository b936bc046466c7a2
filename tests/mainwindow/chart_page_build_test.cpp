// A chart page as the main window builds it, read back from its files: the saved
// page keeps none of its template's placeholders, each planet's hot spot lies where
// the wheel draws the planet, the graph hot spots lie over the drawn boxes (after a
// full build and after the active panel's strips are rewritten), and a chart of kind
// 122 shown side by side is laid out as one panel.
#include "calculators/CalcHoraire.h"
#include "chartfiles/ChartFile.h"
#include "chart/AstroEvent.h"
#include "drawing/DrawGraph.h"
#include "chart/ChartKindNames.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "mainwindow/ChartWin.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/ThemesList.h"
#include "printing/ChartImages.h"
#include "private_base.h"
#include "../shared/swetest_run.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace {

QJsonArray MapSpots(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(f.readAll()).object().value("position").toArray();
}

QRect SpotRect(const QJsonObject& o) {
  return QRect(o.value("left").toInt(), o.value("top").toInt(), o.value("width").toInt(), o.value("height").toInt());
}

bool Drawn(const QImage& image, int x, int y) {
  return image.valid(x, y) && qAlpha(image.pixel(x, y)) > 0;
}

// A strengths spot lies over its filled box: the four corners, one pixel in, are drawn.
// A dominants spot holds at least one drawn pixel.
void ExpectSpotsOverBoxes(const QString& picture, const QString& map, bool filled, const QString& linkPrefix) {
  const QImage image(picture);
  ASSERT_FALSE(image.isNull()) << picture.toStdString();
  const QJsonArray spots = MapSpots(map);
  ASSERT_GE(spots.size(), filled ? 7 : 8) << map.toStdString();
  for (const QJsonValue& v : spots) {
    const QJsonObject o = v.toObject();
    const QRect r = SpotRect(o);
    const std::string id = o.value("id").toString().toStdString();
    EXPECT_TRUE(o.value("link").toString().startsWith(linkPrefix)) << id;
    if (filled) {
      for (const QPoint p : {r.topLeft() + QPoint(1, 1), r.topRight() + QPoint(-1, 1), r.bottomLeft() + QPoint(1, -1),
                             r.bottomRight() + QPoint(-1, -1)})
        EXPECT_TRUE(Drawn(image, p.x(), p.y())) << id << " at " << p.x() << "," << p.y();
    } else {
      bool any = false;
      for (int y = r.top(); y <= r.bottom() && !any; ++y)
        for (int x = r.left(); x <= r.right() && !any; ++x) any = Drawn(image, x, y);
      EXPECT_TRUE(any) << id;
    }
  }
}

class ChartPageBuild : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(InitDataPaths());
    ASSERT_TRUE(StartProgram(false, false));
    Vars.ouvrirthmjour = true;
    Vars.OptionChartDrawDecl = true;
    window = std::make_unique<TMyrel_Astro_2>(QStringList{});
    InstallMainWindowServices(*window);
    QSignalSpy started(window.get(), &TMyrel_Astro_2::startupFinished);
    ASSERT_TRUE(started.wait(30000));
    ASSERT_EQ(window->Windows().Count(), 1);
    chart = window->Windows().ChartWinAt(0);
    ASSERT_NE(chart, nullptr);
    // A natal chart of 1 January 2000, 12:00 at the default city, read from its file so
    // that its houses are those of that moment (the page's rotation and the cusp labels,
    // which the planet glyphs make room for, would otherwise follow the clock).
    TAstroEvent& event = *chart->Event;
    TEphem natal;
    natal.Names[D_nom] = QStringLiteral("An 2000");
    natal.Kind = 107;
    natal.Date.SetCity(ToCity(Vars.VillePredefine));
    natal.Date.SetJjulien(2451545.0);
    natal.Date.SetTrueJulDay(2451545.0);
    const QString file = chartDir.filePath(QStringLiteral("an2000.astro"));
    ASSERT_TRUE(SaveChartFile(file, natal, false));
    ASSERT_TRUE(LoadAndComputeChart(file, event));
    event.Chart.Kind = 107;
    event.SetChartKind(107);
    event.CopyMainToSecond();
    chart->Recompute();
  }
  void TearDown() override {
    RemoveMainWindowServices();
    window.reset();
  }

  PrivateBase base;
  QTemporaryDir chartDir;
  std::unique_ptr<TMyrel_Astro_2> window;
  T_chartWin_* chart = nullptr;
};

TEST_F(ChartPageBuild, PageWheelAndGraphSpotsMatchWhatIsDrawn) {
  TAstroEvent& event = *chart->Event;
  TThemesList& windows = window->Windows();

  // The saved page: every placeholder of the template filled or emptied.
  QFile pageFile(chart->PageFile);
  ASSERT_TRUE(pageFile.open(QIODevice::ReadOnly));
  const QString page = QString::fromUtf8(pageFile.readAll());
  ASSERT_FALSE(page.isEmpty());
  const QRegularExpression placeholder(QStringLiteral(R"(/\*[A-Za-z_]+[0-9]?\*/|<!--(map|cddDivs)[0-9]-->|)"
                                                      R"(<!--remplacetabs-->|//rv//|§§§|<imagesbuttons>)"));
  const QRegularExpressionMatch left = placeholder.match(page);
  EXPECT_FALSE(left.hasMatch()) << left.captured().toStdString();

  // Each planet's spot lies at the angle of its longitude less the rotation, seen from
  // the wheel's centre, and on the wheel (tolerance: the glyphs are pushed apart by
  // at most a few degrees where they crowd).
  const QString key = ChartStateFileKey(0, 0, event, event.Chart.SelectedPoint, -1);
  const QJsonArray wheel = MapSpots(LangResPath(QStringLiteral("__tempfile__") + key + QStringLiteral(".json")));
  ASSERT_FALSE(wheel.isEmpty());
  Tgraph graph;
  graph.ResetScale();
  const double s = graph.GetScale() * event.Work.ImageSize / 100.0;
  const double cx = 280 * s - LastImageTrimLeft, cy = 280 * s - LastImageTrimTop;
  int planets = 0;
  for (int p = 0; p <= 9; ++p) {
    if (!IsActivePoint(p)) continue;
    const QString id = FoldLowerForSearch(PlanetName(p)) + QStringLiteral("_0");
    QJsonObject spot;
    for (const QJsonValue& v : wheel)
      if (v.toObject().value("id").toString() == id) spot = v.toObject();
    ASSERT_FALSE(spot.isEmpty()) << id.toStdString();
    const QRectF r = SpotRect(spot);
    const double x = r.center().x() - cx, y = cy - r.center().y();
    const double drawn = std::atan2(y, x) * 180 / M_PI;
    double diff = std::fmod(drawn - (event.GetLongitude(p) - LastRotation) + 720.0, 360.0);
    if (diff > 180) diff -= 360;
    EXPECT_LT(std::fabs(diff), 6.0) << id.toStdString() << " drawn " << drawn;
    const double radius = std::hypot(x, y);
    EXPECT_GT(radius, 100 * s) << id.toStdString();
    EXPECT_LT(radius, 280 * s) << id.toStdString();
    ++planets;
  }
  EXPECT_EQ(planets, 10);

  // The graphs of the full build and their maps.
  const QString k2 = ChartShortFileKey(0, 0, event);
  const QStringList parts = windows.Record(0).Wheels[0].Parts;
  ASSERT_EQ(parts.size(), 6);
  auto map = [&](const QString& name) { return LangResPath(QStringLiteral("__tempfile__") + name + k2 + QStringLiteral(".json")); };
  ExpectSpotsOverBoxes(parts.at(3), map(QStringLiteral("forces")), true, QStringLiteral("callInterp_vaskor="));
  ExpectSpotsOverBoxes(parts.at(4), map(QStringLiteral("dominantes")), false, QStringLiteral("Open"));

  // The active panel's rewrite: its own pictures take lines 0 to 4, the wheel stays
  // line 5, and its maps lie over its graphs too.
  RewriteActivePanelStrips(0);
  const QStringList rewritten = windows.Record(0).Wheels[0].Parts;
  ASSERT_EQ(rewritten.size(), 6);
  EXPECT_EQ(rewritten.at(5), parts.at(5));
  EXPECT_EQ(rewritten.at(0), parts.at(0));
  for (int k = 2; k <= 4; ++k) {
    EXPECT_NE(rewritten.at(k), parts.at(k)) << k;
    EXPECT_TRUE(QFile::exists(rewritten.at(k))) << rewritten.at(k).toStdString();
  }
  ExpectSpotsOverBoxes(rewritten.at(3), map(QStringLiteral("forces")), true, QStringLiteral("CallInterp_Vaskor="));
  ExpectSpotsOverBoxes(rewritten.at(4), map(QStringLiteral("dominantes")), false, QStringLiteral("Open"));
  // The files it wrote are the window's own, deleted with it.
  for (int k = 2; k <= 4; ++k) EXPECT_TRUE(windows.Record(0).Wheels[0].Files.contains(rewritten.at(k))) << k;
}

// The ruler strips beside the wheel are drawn along the graphs' length (both span 700
// units at about two thirds of the default scale), and every strip hot spot lies on ink.
TEST_F(ChartPageBuild, StripsSpanTheGraphsAndTheirSpotsLieOnInk) {
  TAstroEvent& event = *chart->Event;
  const QStringList parts = window->Windows().Record(0).Wheels[0].Parts;
  ASSERT_EQ(parts.size(), 6);
  const QImage graph(parts.at(3));
  ASSERT_FALSE(graph.isNull());
  struct Case {
    int line;
    const char* map;
    bool longKey;
  };
  const Case cases[] = {{0, "decl", false}, {1, "lat", false}, {2, "r30", true}};
  for (const Case& c : cases) {
    const QImage strip = QImage(parts.at(c.line)).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(strip.isNull()) << c.map;
    EXPECT_GT(strip.width(), graph.width() * 9 / 10) << c.map << " " << strip.width() << " against " << graph.width();
    const QString key = c.longKey ? ChartStateFileKey(0, 0, event, event.Chart.SelectedPoint, -1)
                                  : ChartShortFileKey(0, 0, event);
    const QJsonArray spots =
        MapSpots(LangResPath(QStringLiteral("__tempfile__") + QLatin1String(c.map) + key + QStringLiteral(".json")));
    ASSERT_GE(spots.size(), 8) << c.map;  // the points of zero latitude may share one spot
    const QRgb background = strip.pixel(0, 0);
    for (const QJsonValue& v : spots) {
      const QRect r = SpotRect(v.toObject()).intersected(strip.rect());
      bool ink = false;
      for (int y = r.top(); y <= r.bottom() && !ink; ++y)
        for (int x = r.left(); x <= r.right() && !ink; ++x) ink = strip.pixel(x, y) != background;
      EXPECT_TRUE(ink) << c.map << " " << v.toObject().value("id").toString().toStdString();
    }
  }
}

// A second panel writes its pictures under its own wheel's key, the key the page's
// script updates name it by: a later update finds the same files.
TEST_F(ChartPageBuild, SecondPanelFilesCarryTheSecondWheelKey) {
  chart->Event->Chart.Kind = 156;
  Vars.Charts_kind = 0;
  chart->BuildChartPage();
  TThemesList& windows = window->Windows();
  ASSERT_EQ(chart->LastPanelIndex(), 1);
  const QString second = windows.WheelStateKey(0, 1);
  ASSERT_FALSE(second.isEmpty());
  ASSERT_NE(second, windows.WheelStateKey(0, 0));
  const QStringList parts = windows.Record(0).Wheels[1].Parts;
  ASSERT_EQ(parts.size(), 6);
  EXPECT_EQ(parts.at(5), LangResPath(QStringLiteral("__tempfile__chart_") + second + QStringLiteral(".png")));
  EXPECT_FALSE(QImage(parts.at(5)).isNull());
  EXPECT_TRUE(QFile::exists(LangResPath(QStringLiteral("__tempfile__") + second + QStringLiteral(".json"))));
  EXPECT_NE(parts.at(5), windows.Record(0).Wheels[0].Parts.value(5));
}

// A new natal or horary chart in Indian mode opens with its navamsa in the second
// panel; a natal chart the user named as a trutine does not, whether the division is
// chosen for the new tab or for the tab at an index of the window list.
TEST_F(ChartPageBuild, DefaultNavamsaSparesTrutineCharts) {
  TAstroEvent& event = *chart->Event;
  const bool indianBefore = Vars.Opts[0];
  const QString nameBefore = event.Chart.Names[D_nom];
  struct Case {
    bool indian;
    int kind;
    const char* name;
    bool navamsa;
  };
  const Case cases[] = {{true, 107, "Marie", true},      {true, 107, "Trutine de Marie", false},
                        {true, 109, "Trutine", true},    {false, 107, "Marie", false},
                        {true, 156, "Marie", false}};
  const int active = std::clamp(window->Windows().GetActiveWheel(-1), 0, 4);
  for (const Case& c : cases) {
    Vars.Opts[0] = c.indian;
    event.Chart.Kind = uint8_t(c.kind);
    event.Chart.Names[D_nom] = QString::fromUtf8(c.name);
    chart->PanelDivision = {};
    chart->SetDefaultDivision();
    EXPECT_EQ(chart->PanelDivision[1], c.navamsa ? 8 : 0) << c.name << " " << c.kind;
    chart->PanelDivision = {};
    SetDefaultDivisionOfWindow(0);
    EXPECT_EQ(chart->PanelDivision[size_t(active)], c.navamsa ? 8 : 0) << c.name << " " << c.kind << " by index";
  }
  chart->PanelDivision = {};
  Vars.Opts[0] = indianBefore;
  event.Chart.Names[D_nom] = nameBefore;
  event.Chart.Kind = 107;
}

// A chart of kind 122 asked for side by side (layout 0) is drawn as one panel, as
// layout 3 draws it; the setting itself is left as it was.
// The chart picture of the interpretation pages and prints holds the whole wheel: its
// trimmed edges touch the outer circle at one point each, never cut through its rings.
TEST_F(ChartPageBuild, ExportedChartPictureHoldsTheWholeWheel) {
  const QString file = base.Path() + QStringLiteral("/wheel.png");
  ASSERT_TRUE(SaveChartImage(nullptr, *chart->Event, 0, 100, file, true));
  const QImage picture = QImage(file).convertToFormat(QImage::Format_ARGB32);
  ASSERT_FALSE(picture.isNull());
  auto inked = [&](int x, int y) { return qAlpha(picture.pixel(x, y)) > 0; };
  int left = 0, top = 0;
  for (int y = 0; y < picture.height(); ++y) left += inked(0, y);
  for (int x = 0; x < picture.width(); ++x) top += inked(x, 0);
  // A circle meets its bounding square along a short arc; a cut wheel fills a long chord.
  EXPECT_LT(left, picture.height() / 8) << picture.width() << "x" << picture.height();
  EXPECT_LT(top, picture.width() / 8) << picture.width() << "x" << picture.height();
}

TEST_F(ChartPageBuild, Kind122SideBySideIsLaidOutAsOnePanel) {
  struct Case {
    int kind;
    bool secondPanel;
  };
  const Case cases[] = {{122, false}, {156, true}};
  for (const Case& c : cases) {
    chart->Event->Chart.Kind = uint8_t(c.kind);
    Vars.Charts_kind = 0;
    chart->BuildChartPage();
    EXPECT_EQ(Vars.Charts_kind, 0) << c.kind;
    EXPECT_EQ(chart->PageText.contains(QStringLiteral("arrayCalculs[1]")), c.secondPanel) << c.kind;
    EXPECT_EQ(chart->PageText.contains(QStringLiteral("modelChart=1;")), c.secondPanel) << c.kind;
  }
}

// The 90-degree dial's pointer, stepped from the page: one degree of longitude is four
// degrees on the dial (a sign spans the whole circle), one minute a fifteenth of a degree;
// the pointer keeps its step through the rebuilt page, and step 0 lands it on a drawn point.
TEST_F(ChartPageBuild, DialPointerStepsAndKeepsItsPlace) {
  TAstroEventWorkRecord& work = chart->Event->Work;
  const double sun = chart->Event->GetLongitude(0);  // 280.37°, in mid Capricorn
  struct Case {
    int step;
    bool forward;
    double dialMove;  // degrees on the dial
  };
  const Case cases[] = {{1, true, 4.0}, {1, false, -4.0}, {2, true, 4.0 / 60}, {2, false, -4.0 / 60}};
  for (const Case& c : cases) {
    work.Dial90PointerLongitude = sun;
    chart->BuildChartPage();
    const double before = work.Dial90PointerPosition;
    chart->DialStep = c.step;
    c.forward ? chart->DialNext() : chart->DialPrevious();
    EXPECT_NEAR(work.Dial90PointerPosition, before + c.dialMove, 1e-9) << c.step << c.forward;
    EXPECT_EQ(Vars.Roue90_Optionsincrement, c.step);
  }
  chart->DialStep = 0;
  work.Dial90PointerIndex = 0;
  chart->DialNext();
  bool onAPoint = false;
  for (int p = 0; p < 30; ++p) onAPoint = onAPoint || std::abs(work.Dial90PointerLongitude - chart->Event->GetLongitude(p)) < 1e-9;
  EXPECT_TRUE(onAPoint) << work.Dial90PointerLongitude;
}

// The header files of a chart window, read back from the language folder: one wheel
// writes its four, every wheel of a three-panel tab twelve; each wheel's name block is
// its own chart's.
QStringList HeaderFilesWritten() {
  static const QRegularExpression header(QStringLiteral("^__tempfile__.*_(chart|reglette|ib1|ib2)\\.txt$"));
  QStringList names;
  for (const QString& name : QDir(LangResPath(QString())).entryList(QDir::Files))
    if (header.match(name).hasMatch()) names << name;
  return names;
}

void RemoveHeaderFiles() {
  for (const QString& name : HeaderFilesWritten()) QFile::remove(LangResPath(name));
}

QString ReadText(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The lines of one header file, without their spans.
QStringList HeaderFileLines(const QString& key, const QString& suffix) {
  QStringList lines;
  static const QRegularExpression span(QStringLiteral("<span class=\"padding-infos\"> ?(.*?)</span><br />"));
  const QString text = ReadText(LangResPath(QStringLiteral("__tempfile__") + key + suffix + QStringLiteral(".txt")));
  for (auto it = span.globalMatch(text); it.hasNext();) lines << it.next().captured(1);
  return lines;
}

TEST_F(ChartPageBuild, HeaderFilesOfOneWheelOrEvery) {
  TAstroEvent& event = *chart->Event;
  TThemesList& windows = window->Windows();
  event.Chart.Kind = 156;
  event.Chart.Names[D_nom] = QStringLiteral("Radix");
  event.Second.Names[D_nom] = QStringLiteral("Second");
  NewEphem(event.Wheel3);
  CopyEphem(&event.Chart, event.Wheel3);
  event.Wheel3->Names[D_nom] = QStringLiteral("Troisième");
  Vars.Charts_kind = 5;
  ASSERT_EQ(chart->LastPanelIndex(), 2);
  const QString names[] = {QStringLiteral("Radix"), QStringLiteral("Second"), QStringLiteral("Troisième")};
  struct Case {
    int wheel;
    int files;
  };
  const Case cases[] = {{-1, 12}, {1, 4}, {2, 4}, {0, 4}};
  for (const Case& c : cases) {
    RemoveHeaderFiles();
    windows.WriteWheelHeaderFiles(0, c.wheel);
    EXPECT_EQ(HeaderFilesWritten().size(), c.files) << c.wheel;
    for (int j = 0; j < 3; ++j) {
      if (c.wheel != -1 && j != c.wheel) continue;
      const QString key = windows.WheelStateKey(0, j);
      const QStringList ib1 = HeaderFileLines(key, QStringLiteral("_ib1"));
      ASSERT_EQ(ib1.size(), 4) << c.wheel << " wheel " << j;
      EXPECT_EQ(ib1.at(0), QStringLiteral("<span class=\"gras\">") + names[j] + QStringLiteral("</span>")) << j;
      EXPECT_EQ(HeaderFileLines(key, QStringLiteral("_ib2")).size(), 4) << j;
      EXPECT_TRUE(QFile::exists(LangResPath(QStringLiteral("__tempfile__") + windows.WheelShortKey(0, j) +
                                            QStringLiteral("_reglette.txt"))))
          << j;
    }
  }
  // The window's own chart is the one it had, whichever wheel was written.
  EXPECT_EQ(event.Chart.Names[D_nom], QStringLiteral("Radix"));
  EXPECT_EQ(Vars.Charts_kind, 5);
}

// Kinds 79, 80 and 144 pair two charts but show the chart's own date and the text of
// their kind in place of the place; other pair kinds show the kind's name.
TEST_F(ChartPageBuild, HeaderLinesOfPairKinds) {
  TAstroEvent& event = *chart->Event;
  TThemesList& windows = window->Windows();
  Vars.Charts_kind = 1;
  event.Chart.Names[D_nom] = QStringLiteral("Ève & \"Adam\"");
  struct Case {
    int kind;
    bool ownDate;
  };
  const Case cases[] = {{79, true}, {144, true}, {75, false}};
  for (const Case& c : cases) {
    event.Chart.Kind = uint8_t(c.kind);
    RemoveHeaderFiles();
    windows.WriteWheelHeaderFiles(0, 0);
    const QString key = windows.WheelStateKey(0, 0);
    const QStringList ib1 = HeaderFileLines(key, QStringLiteral("_ib1"));
    const QStringList ib2 = HeaderFileLines(key, QStringLiteral("_ib2"));
    ASSERT_EQ(ib1.size(), 4) << c.kind;
    ASSERT_EQ(ib2.size(), 4) << c.kind;
    // The name is text of the page, not markup.
    EXPECT_TRUE(ib1.at(0).contains(QStringLiteral("Ève &amp; &quot;Adam&quot;"))) << ib1.at(0).toStdString();
    if (c.ownDate) {
      EXPECT_TRUE(ib1.at(1).contains(QStringLiteral("2000"))) << c.kind << " " << ib1.at(1).toStdString();
      EXPECT_EQ(ib2.at(0), HtmlEscape(GetResTextNum(2349))) << c.kind;
    } else {
      EXPECT_EQ(ib1.at(1), HtmlEscape(ChartKindName(c.kind))) << c.kind;
    }
  }
}

// A date move of the date box: a horary chart stands at the clock time given, at Paris
// one hour ahead of UT in January (IANA Europe/Paris), with the Sun where swetest puts
// it then (within 0.01°); every move shows the division the chart showed, and the
// settings a move borrows are as they were.
TEST_F(ChartPageBuild, DateMovesKeepDivisionAndBorrowedSettings) {
  TAstroEvent& event = *chart->Event;
  TThemesList& windows = window->Windows();
  struct Case {
    int code;
    double jd;
    bool sunChecked;
  };
  const Case cases[] = {{109, 2451911.0, true},  // 1 January 2001, 12:00 at Paris
                        {178, 2451910.5, false},
                        {153, 2451910.5, false},
                        {154, 2451910.5, false}};
  for (const Case& c : cases) {
    HoraryChartAt(event, 2451545.0);
    event.CopyMainToSecond();
    event.Chart.Kind = uint8_t(c.code);
    event.Chart.DerivedJulDay = 2451545.0;
    event.Chart.VariantType = 9;
    Vars.ResetDCChart = false;
    Vars.PasTransits = 2;
    Vars.IsDailyDate = false;
    windows.ApplyJulianDate(c.code, c.jd);
    EXPECT_EQ(event.Chart.VariantType, 9) << c.code;
    EXPECT_EQ(Vars.PasTransits, 2) << c.code;
    EXPECT_FALSE(Vars.IsDailyDate) << c.code;
    if (!c.sunChecked) continue;
    // The step adds a tenth of a second.
    const double ut = c.jd - 1.0 / 24;
    EXPECT_NEAR(event.Chart.Date.TrueJulDay, c.jd, 1e-5);
    EXPECT_NEAR(event.Chart.Date.Jjulien(), ut, 1e-5);
    const QList<double> sun = SwetestNumbers({QStringLiteral("-bj") + QString::number(ut, 'f', 6),
                                              QStringLiteral("-ut"), QStringLiteral("-p0"), QStringLiteral("-fl")});
    ASSERT_EQ(sun.size(), 1);
    // The base chart's Sun: the division shown derives its own longitudes from it.
    const double computed = event.Chart.Points[0].Longitude;
    EXPECT_LT(ArcBetween(computed, sun.at(0)), 0.01) << computed << " " << sun.at(0);
  }
}

}  // namespace
