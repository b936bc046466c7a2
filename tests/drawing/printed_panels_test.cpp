// The panels of printed chart pages, read back from a drawing context that records
// the texts and glyphs it is asked to draw (device units: world units times the scale
// in force, so that glyphs drawn shrunk land where they are seen).
#include "drawing_fixture.h"

#include "chart/AlmutenTables.h"
#include "chart/AspectTypes.h"
#include "chart/IndianPeriods.h"
#include "chart/PlanetaryHours.h"
#include "chart/TimeLords.h"
#include "drawing/GlyphCodes.h"
#include "foundation/JulianDate.h"
#include "foundation/KeptValue.h"

#include <swephexp.h>

namespace {

class TPanelRecorder : public Tgraph {
public:
  struct Item {
    float X = 0, Y = 0;
    QString Text;
    int Code = -1;  // DrawGlyph's point code; -1 for a text
    int Font = 0;
    TColor Colour = 0;
  };
  void OutTextAt(const QString& text, float x, float y) override {
    texts.push_back({x * Scale, y * Scale, text, -1, FontNumber, PenColor});
    Tgraph::OutTextAt(text, x, y);
  }
  void DrawGlyph(int code, float x, float y) override {
    glyphs.push_back({x * Scale, y * Scale, {}, code, FontNumber, PenColor});
    Tgraph::DrawGlyph(code, x, y);
  }
  // The point glyphs drawn at (x, y), within half a unit.
  std::vector<int> GlyphsAt(float x, float y) const {
    std::vector<int> out;
    for (const Item& g : glyphs)
      if (std::fabs(g.X - x) < 0.5f && std::fabs(g.Y - y) < 0.5f) out.push_back(g.Code);
    return out;
  }
  const Item* TextAt(float x, float y) const {
    for (const Item& t : texts)
      if (std::fabs(t.X - x) < 0.5f && std::fabs(t.Y - y) < 0.5f) return &t;
    return nullptr;
  }
  std::vector<Item> texts, glyphs;
};

// The renderer of a chart drawing through a recorder on a large white image.
struct TPanelDrawing {
  explicit TPanelDrawing(TAstroEvent& ev) : image(1400, 1400, QImage::Format_ARGB32) {
    image.fill(Qt::white);
    chart = std::make_unique<TDrawChart>(&spots, nullptr, nullptr, &ev);
    auto recorder = std::make_unique<TPanelRecorder>();
    rec = recorder.get();
    chart->Graph = std::move(recorder);
    chart->Graph->SetBitmap(&image);
    chart->Graph->SetScale(1.0f);
  }
  QImage image;
  TListPlanesPos spots;
  std::unique_ptr<TDrawChart> chart;
  TPanelRecorder* rec = nullptr;
};

const tcity kParis = TestPlace(QStringLiteral("Paris"), 48.8566, 2.3522);

// A chart of Paris at a moment (Universal Time) with its aspect list computed afresh.
std::unique_ptr<TAstroEvent> ParisChartWithAspects(int year, int month, int day, double hourUt) {
  auto ev = NewChartAt(kParis, swe_julday(year, month, day, hourUt, SE_GREG_CAL));
  ev->Work.AspectRefresh = -1;
  ev->ComputeAspects();
  return ev;
}

// Chaldean decans from 0° Aries: Mars, Sun, Venus, Mercury, Moon, Saturn, Jupiter, and again.
int FaceRuler(double longitude) {
  static const int order[7] = {4, 0, 3, 2, 1, 6, 5};
  return order[int(longitude / 10.0) % 7];
}
// Domicile and exaltation rulers of signs 1..12 (31 none), the traditional ones.
const int kDomicile[13] = {31, 4, 3, 2, 1, 0, 2, 3, 4, 5, 6, 6, 5};
const int kExaltation[13] = {31, 0, 1, 31, 5, 31, 2, 6, 31, 31, 4, 31, 3};
// Egyptian terms: (last degree, ruler) x 5 per sign (Ptolemy's Tetrabiblos I.20, "the
// Egyptian terms"), the terms of the program's default tables.
const int kTerms[12][5][2] = {
    {{6, 5}, {12, 3}, {20, 2}, {25, 4}, {30, 6}}, {{8, 3}, {14, 2}, {22, 5}, {27, 6}, {30, 4}},
    {{6, 2}, {12, 5}, {17, 3}, {24, 4}, {30, 6}}, {{7, 4}, {13, 3}, {19, 2}, {26, 5}, {30, 6}},
    {{6, 5}, {11, 3}, {18, 6}, {24, 2}, {30, 4}}, {{7, 2}, {17, 3}, {21, 5}, {28, 4}, {30, 6}},
    {{6, 6}, {14, 2}, {21, 5}, {28, 3}, {30, 4}}, {{7, 4}, {11, 3}, {19, 2}, {24, 5}, {30, 6}},
    {{12, 5}, {17, 3}, {21, 2}, {26, 6}, {30, 4}}, {{7, 2}, {14, 5}, {22, 3}, {26, 6}, {30, 4}},
    {{7, 2}, {13, 3}, {20, 5}, {25, 4}, {30, 6}}, {{12, 3}, {16, 5}, {19, 2}, {28, 4}, {30, 6}}};
int TermRuler(double longitude) {
  const int sign = int(longitude / 30.0);
  const double d = longitude - 30.0 * sign;
  for (const auto& t : kTerms[sign])
    if (d < t[0]) return t[1];
  return 31;
}

// The page metrics the tables read are globals of the printing: put back after each test.
class PrintedPanels : public TDrawingTest {
protected:
  void TearDown() override {
    PrintJob.LineHeight = kept[0];
    PrintJob.FooterBaseline = kept[1];
    PrintJob.PrintableBottom = kept[2];
    TDrawingTest::TearDown();
  }
  int kept[3] = {PrintJob.LineHeight, PrintJob.FooterBaseline, PrintJob.PrintableBottom};
};

}  // namespace

// Paris 2000 with Chiron and the four asteroids active: the grid's points are 0..18
// without 12..17 that are not active, never Ceres to Vesta; each cell holds the glyph of
// an aspect the chart's own list holds for that pair, and a pair without aspect is empty.
TEST_F(PrintedPanels, AspectGridHoldsTheChartsAspectsOfEachPair) {
  for (int p = 18; p <= 22; ++p) ActivePointSet() |= PointBit(p);
  auto ev = ParisChartWithAspects(2000, 1, 1, 12.0);
  TPanelDrawing d(*ev);
  const int left = 20, top = 30;
  d.chart->DrawAspectGrid(left, top);
  std::vector<int> header;
  for (const auto& g : d.rec->glyphs)
    if (std::fabs(g.Y - (top + 2)) < 0.5f) header.push_back(g.Code);
  ASSERT_GE(header.size(), 12u);
  EXPECT_NE(std::find(header.begin(), header.end(), 18), header.end()) << "Chiron has its column";
  for (int p = 19; p <= 22; ++p) EXPECT_EQ(std::find(header.begin(), header.end(), p), header.end()) << p;
  const int n = int(header.size());
  // Row labels under their header.
  for (int r = 1; r < n; ++r)
    EXPECT_EQ(d.rec->GlyphsAt(left + 22 * (r - 1) + 2, top + 22 * r + 2), std::vector<int>{header[size_t(r - 1)]}) << r;
  // The aspect glyphs, by cell (an aspect glyph stands centred 8 right and 2 up of its corner).
  std::map<std::pair<int, int>, std::vector<int>> cells;
  for (const auto& t : d.rec->texts) {
    const char16_t c = t.Text.isEmpty() ? 0 : t.Text.at(0).unicode();
    if (c < GlyphCode::AspectFirst || c > GlyphCode::AspectFirst + 26) continue;
    const int col = int(std::floor((t.X - 11 - left) / 22.0)) + 1, row = int(std::floor((t.Y - 1 - top) / 22.0));
    ASSERT_TRUE(col >= 1 && col <= n && row >= 1 && row < col) << col << " " << row;
    cells[{col, row}].push_back(c - GlyphCode::AspectFirst);
  }
  int found = 0;
  for (int r = 1; r < n; ++r)
    for (int c = r + 1; c <= n; ++c) {
      const int a = header[size_t(r - 1)], b = header[size_t(c - 1)];
      std::set<int> families;
      for (const TAsp& x : ev->AspectList())
        if (x.PairKind == 0 && ((x.Point1 == a && x.Point2 == b) || (x.Point1 == b && x.Point2 == a)))
          families.insert(AspectFamily(x.AspectType));
      const auto it = cells.find({c, r});
      if (families.empty()) {
        EXPECT_EQ(it, cells.end()) << a << "-" << b << " has no aspect in the chart's list";
        continue;
      }
      ASSERT_NE(it, cells.end()) << a << "-" << b;
      ASSERT_EQ(it->second.size(), 1u) << a << "-" << b;
      EXPECT_TRUE(families.count(it->second[0])) << a << "-" << b << " family " << it->second[0];
      ++found;
    }
  EXPECT_GT(found, 10);
}

// 20 March 2001 14:30 UT at Paris, a Tuesday: day ruler Mars; 1 March 2001 a Thursday:
// Jupiter; 1 January 2001 a Monday: the Moon (weekday of Trunc((JD + 1.5) mod 7), Meeus).
// swetest -rise: sunrise 05:53:39.6 UT, sunset 18:03:18.6 UT, so 14:30 is in the ninth
// day hour (8.49 hours of 60.8 minutes): from Mars in Chaldean order the Sun. The Sun,
// in Aries since 13:31 UT and in house 9, is the hyleg. Cusp rulers: domicile,
// exaltation and Chaldean faces, the Egyptian terms and the day triplicities by hand.
TEST_F(PrintedPanels, AlmutenPanelShowsTheRulersOfCuspsAndOfTheMoment) {
  Vars.DignitiesMethod = 0;
  auto ev = ParisChartWithAspects(2001, 3, 20, 14.5);
  TPanelDrawing d(*ev);
  const int left = 10, top = 20;
  d.chart->DrawAlmutenPanel(left, top);
  const TPanelRecorder& r = *d.rec;
  // Day triplicities (Dorothean): fire Sun, earth Venus, air Saturn, water Venus.
  static const int kDayTriplicity[4] = {0, 3, 6, 3};
  for (int k = 0; k < 12; ++k) {
    const double x = ev->GetLongitude(32 + k);
    const int sign = int(x / 30.0) + 1;
    const int y = top + 66 + 22 * k;
    const int expected[5] = {kDomicile[sign], kExaltation[sign], kDayTriplicity[(sign - 1) % 4], TermRuler(x),
                             FaceRuler(x)};
    for (int j = 0; j < 5; ++j)
      EXPECT_EQ(r.GlyphsAt(left + 33 + 25 * j, y), std::vector<int>{expected[j]})
          << "cusp " << k + 1 << " at " << x << " column " << j;
    EXPECT_EQ(r.GlyphsAt(left, y - 11), std::vector<int>{32 + k});
  }
  const int X = left + 450, Y = top + 66;
  EXPECT_EQ(r.GlyphsAt(X + 120, Y + 44), std::vector<int>{4}) << "day";
  EXPECT_EQ(r.GlyphsAt(X + 120, Y + 66), std::vector<int>{5}) << "month";
  EXPECT_EQ(r.GlyphsAt(X + 120, Y + 88), std::vector<int>{1}) << "year";
  EXPECT_EQ(r.GlyphsAt(X + 120, Y + 110), std::vector<int>{0}) << "hour";
  EXPECT_EQ(r.GlyphsAt(X + 120, Y + 132), std::vector<int>{0}) << "hyleg";
  EXPECT_EQ(r.GlyphsAt(X + 120, Y + 154).size(), 1u) << "alcocoden";
  ASSERT_NE(r.TextAt(X, Y + 66), nullptr);
  EXPECT_FALSE(r.TextAt(X, Y + 66)->Text.contains(QStringLiteral("%s")));
  EXPECT_EQ(r.TextAt(X, Y + 132)->Text, QStringLiteral("Hyleg"));
  ASSERT_NE(r.TextAt(left + 33 + 1, top + 66 - 22), nullptr);
  EXPECT_EQ(r.TextAt(left + 33 + 1, top + 66 - 22)->Text,
            Language() == LangEnglish ? QStringLiteral("R") : QStringLiteral("M"));
  // The Sun's row of the point table: its own domicile-less Aries degree is exalted.
  EXPECT_EQ(r.GlyphsAt(left + 228 + 25 + 25, top + 66), std::vector<int>{0});
}

// The rulers of the moment of the panel follow the planetary day, which begins at the
// local sunrise, and not the UT date. New York (UT - 5 h), Sunday 14 January 2024 at 21:00,
// Monday 02:00 in UT. swetest 2.10.03 -rise -p0 -at1000,14: sunset 14 January 21:51:41
// UT, sunrise 15 January 12:18:09: Sunday's day still (the Sun), 248.3 minutes into a
// night of 72.2-minute hours, its 16th hour: Venus; the 1st of January 2024 was a Monday
// (the Moon for the month and the year). At Tromsø on 21 June the Sun does not set: the
// hour's place says so in words.
TEST_F(PrintedPanels, AlmutenPanelRulersOfTheMomentFromTheLocalSunrise) {
  const int left = 10, top = 20, X = left + 450, Y = top + 66;
  {
    auto ev = NewChartAt(TestPlace(QStringLiteral("New York"), 40.7128, -74.006), swe_julday(2024, 1, 15, 2.0, SE_GREG_CAL),
                         107, 5.0);
    TPanelDrawing d(*ev);
    d.chart->DrawAlmutenPanel(left, top);
    EXPECT_EQ(d.rec->GlyphsAt(X + 120, Y + 44), std::vector<int>{0}) << "day";
    EXPECT_EQ(d.rec->GlyphsAt(X + 120, Y + 66), std::vector<int>{1}) << "month";
    EXPECT_EQ(d.rec->GlyphsAt(X + 120, Y + 88), std::vector<int>{1}) << "year";
    EXPECT_EQ(d.rec->GlyphsAt(X + 120, Y + 110), std::vector<int>{3}) << "hour";
  }
  {
    auto ev = NewChartAt(TestPlace(QString::fromUtf8("Tromsø"), 69.6492, 18.9553), swe_julday(2024, 6, 21, 10.0, SE_GREG_CAL),
                         107, -2.0);
    TPanelDrawing d(*ev);
    d.chart->DrawAlmutenPanel(left, top);
    EXPECT_TRUE(d.rec->GlyphsAt(X + 120, Y + 110).empty());
    const auto* hour = d.rec->TextAt(X + 120, Y + 110);
    ASSERT_NE(hour, nullptr);
    EXPECT_EQ(hour->Text, SunDayText(TSunDay::NoSunset, true));
    EXPECT_EQ(d.rec->GlyphsAt(X + 120, Y + 44), std::vector<int>{3}) << "a Friday: Venus";
  }
}

// The separating aspects under the first title, the applying ones under the second,
// each major aspect of the chart once (Paris 2000 has 120, more than the 72 that list
// every type), and the chart's aspect list as it was.
TEST_F(PrintedPanels, PastAndFutureAspectsFallInTheirTwoGroupsOnce) {
  auto ev = ParisChartWithAspects(2000, 1, 1, 12.0);
  const std::vector<TAsp> before = ev->AspectList();
  // Above 72 aspects only the major types 1..10 are listed.
  ASSERT_GT(before.size(), 72u);
  TPanelDrawing d(*ev);
  d.chart->DrawPastFutureAspects(20, 40);
  const TPanelRecorder& r = *d.rec;
  float futureY = -1;
  for (const auto& t : r.texts)
    if (t.Text == QStringLiteral("Aspects futurs") || t.Text == QStringLiteral("Future aspects")) futureY = t.Y;
  ASSERT_GT(futureY, 40);
  std::multiset<std::pair<int, int>> past, future, drawnPast, drawnFuture;
  for (const TAsp& a : before)
    if (a.AspectType >= 1 && a.AspectType <= 10) (a.Applying ? future : past).insert({a.Point1, a.Point2});
  ASSERT_EQ(r.glyphs.size() % 2, 0u);
  for (size_t i = 0; i + 1 < r.glyphs.size(); i += 2) {
    const auto& g = r.glyphs[i];
    (g.Y < futureY ? drawnPast : drawnFuture).insert({g.Code, r.glyphs[i + 1].Code});
  }
  EXPECT_EQ(drawnPast, past);
  EXPECT_EQ(drawnFuture, future);
  EXPECT_FALSE(past.empty());
  EXPECT_FALSE(future.empty());
  ASSERT_EQ(ev->AspectList().size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(ev->AspectList()[i].Point1, before[i].Point1);
    EXPECT_EQ(ev->AspectList()[i].Point2, before[i].Point2);
    EXPECT_EQ(ev->AspectList()[i].AspectType, before[i].AspectType);
  }
}

// Nakshatra (27 of 13°20') and pada (4 of 3°20') of each point from its Lahiri longitude
// (swetest 2.10.03 -sid1, 2000-01-01 12:00 UT; no point within 0.05° of a pada limit).
TEST_F(PrintedPanels, PositionTableGivesTheNakshatraAndPadaOfEachPoint) {
  Vars.SVPUsed = 1;
  Vars.RoundNakshatras = false;
  auto ev = NewChartAt(kParis, swe_julday(2000, 1, 1, 12.0, SE_GREG_CAL));
  struct Case {
    int point;
    double sidereal;
  };
  const Case cases[] = {{0, 256.5156962}, {1, 199.4705287}, {2, 248.0360545}, {4, 304.1100801}};
  PrintJob.PrintableBottom = 100000;
  PrintJob.FooterBaseline = 100000;
  TPanelDrawing d(*ev);
  const int X = 30, Y = 40;
  d.chart->DrawPositionTable(X, Y);
  std::vector<int> rows;
  for (int p = 0; p <= 29; ++p)
    if (IsActivePoint(p)) rows.push_back(p);
  for (const Case& c : cases) {
    const auto at = std::find(rows.begin(), rows.end(), c.point);
    ASSERT_NE(at, rows.end());
    const int y = Y + 16 * int(at - rows.begin());
    EXPECT_EQ(d.rec->GlyphsAt(X, y).size(), 1u);
    const int nakshatra = int(c.sidereal / (40.0 / 3)) + 1;
    const int pada = int((c.sidereal - (nakshatra - 1) * 40.0 / 3) / (10.0 / 3)) + 1;
    const auto* number = d.rec->TextAt(X + 194, y + 2);
    const auto* name = d.rec->TextAt(X + 225, y + 2);
    ASSERT_TRUE(number && name) << c.point;
    EXPECT_EQ(number->Text.trimmed().toInt(), nakshatra) << c.point;
    EXPECT_TRUE(name->Text.endsWith(QStringLiteral(" %1").arg(pada))) << c.point << " " << name->Text.toStdString();
  }
}

// In Indian order the Ascendant comes first; a page with room for five rows puts the
// sixth row at the top of a second column 190 units right, with only glyph and longitude
// when PrintDrawTable is 1.
TEST_F(PrintedPanels, PositionColumnsFollowTheIndianOrderAndContinueInASecondColumn) {
  Vars.OrderToHindu = true;
  Vars.PrintDrawTable = 1;
  Vars.AlignHeaderToTop = false;
  auto ev = NewChartAt(kParis, swe_julday(2000, 1, 1, 12.0, SE_GREG_CAL));
  const int X = 30, Y = 40;
  PrintJob.LineHeight = 10;
  PrintJob.PrintableBottom = Y + 16 * 5 + 5;  // PrintAreaBottom: Y + 80
  TPanelDrawing d(*ev);
  d.chart->DrawPositionColumns(X, Y);
  std::vector<int> order;
  for (int p : {16, 0, 1, 4, 2, 5, 3, 6, 10, 11, 7, 8, 9, 17, 15, 12, 13, 14, 18, 19, 21, 20, 22})
    if (IsActivePoint(p)) order.push_back(p);
  // Rows fit while their top is above the limit less 7: Y .. Y + 64, five rows.
  std::vector<int> drawn;
  for (const auto& g : d.rec->glyphs) drawn.push_back(g.Code);
  ASSERT_EQ(drawn.size(), order.size());
  EXPECT_EQ(drawn, order);
  EXPECT_FLOAT_EQ(d.rec->glyphs[0].X, X);
  const auto& sixth = d.rec->glyphs[5];
  EXPECT_NEAR(sixth.X, X + 190, 0.5);
  // PrintDrawTable 1 with 23 rows against 5: the start does not move (|N - d| >= 3).
  EXPECT_NEAR(sixth.Y, Y + 1, 0.5);
  // No declination or score after the break.
  EXPECT_NE(d.rec->TextAt(X + 91, Y + 2), nullptr);
  EXPECT_EQ(d.rec->TextAt(X + 190 + 91, Y + 2), nullptr);
}

// A horary chart read by the horary rules scores its seven planets in points (the totals
// of the almuten table over the chart's points, checked by hand in the chart tests) where
// other charts show the state mark and score; the rows after Saturn end at the
// declination. The same chart as a natal chart keeps its state marks.
TEST_F(PrintedPanels, PositionColumnsOfAHoraryChartScoreTheSevenPlanets) {
  TKeptValue<bool> tropical(Vars.HoraryTropical), infos(Vars.HoraryInfos);
  TKeptValue<bool> hindu(Vars.OrderToHindu);
  Vars.HoraryTropical = true;
  Vars.HoraryInfos = true;
  Vars.OrderToHindu = false;
  auto ev = NewChartAt(kParis, swe_julday(2000, 1, 1, 12.0, SE_GREG_CAL));
  PrintJob.PrintableBottom = 100000;
  const int X = 30, Y = 40;
  for (const int kind : {109, 107}) {
    SCOPED_TRACE(kind);
    ev->Chart.Kind = kind;
    TAlmutenAllPoints table;
    AlmutenAllPoints(*ev, table);
    TPanelDrawing d(*ev);
    d.chart->DrawPositionColumns(X, Y);
    int row = 0;
    for (int p : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16, 17, 15, 12, 13, 14, 18, 19, 21, 20, 22}) {
      if (!IsActivePoint(p)) continue;
      const float y = float(Y + 16 * row++);
      const auto* score = d.rec->TextAt(X + 156, y + 2);
      EXPECT_NE(d.rec->TextAt(X + 91, y + 2), nullptr) << p;
      if (kind == 109 && p < 7) {
        ASSERT_NE(score, nullptr) << p;
        EXPECT_EQ(score->Text, QString::asprintf("%.2d pt", int(table[32][size_t(p)]))) << p;
      } else {
        EXPECT_EQ(score, nullptr) << p;
      }
      // The state score of the other charts.
      EXPECT_EQ(d.rec->TextAt(X + 157, y) != nullptr, kind != 109) << p;
    }
  }
}

// The columns of the seven planets add up, over the twelve houses, to their published
// Ashtakavarga totals whatever the chart: Sun 48, Moon 49, Mars 39, Mercury 54, Jupiter 56,
// Venus 52, Saturn 39, 337 in all; a planet's cell in the row of its own sign is highlighted.
TEST_F(PrintedPanels, AshtakavargaColumnsAddUpToThePublishedTotals) {
  Vars.UseRahuInAshta = false;
  Vars.UseAscInAshta = false;
  Vars.OrderToHindu = false;
  const std::map<int, int> published = {{0, 48}, {1, 49}, {4, 39}, {2, 54}, {5, 56}, {3, 52}, {6, 39}};
  for (const double jd : {swe_julday(2000, 1, 1, 12.0, SE_GREG_CAL), swe_julday(1975, 6, 14, 3.25, SE_GREG_CAL),
                          swe_julday(1942, 11, 30, 22.0, SE_GREG_CAL)}) {
    auto ev = NewChartAt(kParis, jd);
    TPanelDrawing d(*ev);
    const int X = 20, Y = 30;
    d.chart->DrawAshtakavargaTable(X, Y);
    std::vector<int> header;
    for (const auto& g : d.rec->glyphs)
      if (std::fabs(g.Y - (Y + 1)) < 0.5f) header.push_back(g.Code);
    ASSERT_EQ(header, (std::vector<int>{0, 1, 2, 3, 4, 5, 6})) << jd;
    int all = 0, totals = 0, highlighted = 0;
    for (int c = 0; c < 7; ++c) {
      int sum = 0;
      for (int h = 1; h <= 12; ++h) {
        const auto* t = d.rec->TextAt(X + 28 * c + 10, Y + 14 * h);
        ASSERT_NE(t, nullptr) << c << " " << h;
        sum += t->Text.toInt();
        if (t->Colour == RGBColor(51, 102, 255)) ++highlighted;
      }
      EXPECT_EQ(sum, published.at(header[size_t(c)])) << "point " << header[size_t(c)] << " jd " << jd;
      all += sum;
    }
    for (int h = 1; h <= 12; ++h) totals += d.rec->TextAt(X + 28 * 7 + 10, Y + 14 * h)->Text.toInt();
    EXPECT_EQ(all, 337);
    EXPECT_EQ(totals, 337);
    EXPECT_EQ(highlighted, 7) << "each planet stands in one house's sign";
  }
}

namespace {

struct TDasaRow {
  int age = 0;
  int lord = -1;
  QString date;
};

std::vector<TDasaRow> DasaRows(const TPanelRecorder& r, int X) {
  std::vector<TDasaRow> rows;
  for (const auto& t : r.texts) {
    if (std::fabs(t.X - X) < 0.5f && t.Font == 2) rows.push_back({t.Text.toInt(), -1, {}});
    if (std::fabs(t.X - (X + 45)) < 0.5f && !rows.empty()) rows.back().date = t.Text;
  }
  size_t i = 0;
  for (const auto& g : r.glyphs)
    if (std::fabs(g.X - (X + 15)) < 0.5f && i < rows.size()) rows[i++].lord = g.Code;
  return rows;
}

}  // namespace

// Vimshottari main periods of Paris 2000: the first lord is that of the Moon's nakshatra
// (Lahiri Moon 199.4705°, swetest -sid1: Swati, lord Rahu), the lords follow the cycle and
// each full period lasts its published years (Ketu 7, Venus 20, Sun 6, Moon 10, Mars 7,
// Rahu 18, Jupiter 16, Saturn 19, Mercury 17); the dates are those of chart/'s periods.
TEST_F(PrintedPanels, DasaTableListsTheVimshottariPeriods) {
  Vars.SVPUsed = 1;
  Vars.iPeriodes = 0;
  Vars.CyclesHindousAfficher = 0;
  Vars.ShowRadixDashas = false;
  Vars.UsePeriodesOnDate = false;
  Vars.AlignHeaderToTop = false;
  PrintJob.FooterBaseline = 100000;
  auto ev = NewChartAt(kParis, swe_julday(2000, 1, 1, 12.0, SE_GREG_CAL));
  TPanelDrawing d(*ev);
  const int X = 20, Y = 30;
  d.chart->DrawDasaTable(X, Y);
  ASSERT_NE(d.rec->TextAt(X, Y), nullptr);
  EXPECT_EQ(d.rec->TextAt(X, Y)->Text, QStringLiteral("Vimshottari dasas"));
  const std::vector<TDasaRow> rows = DasaRows(*d.rec, X);
  ASSERT_GE(rows.size(), 9u);
  static const int cycle[9] = {P_SouthNode, P_Venus, P_Sun, P_Moon, P_Mars, P_NorthNode, P_Jupiter, P_Saturn, P_Mercury};
  static const int years[9] = {7, 20, 6, 10, 7, 18, 16, 19, 17};
  EXPECT_EQ(rows[0].lord, P_NorthNode);
  // The first entry of the list (the lords in force at the birth) and the main periods.
  std::vector<double> starts;
  const auto& periods = ev->Cycles->Expert()->Periods();
  for (size_t i = 0; i < periods.size(); ++i)
    if ((periods[i].Level == 0 || i == 0) && periods[i].Start > ev->Chart.Date.Jjulien() - 2)
      starts.push_back(periods[i].Start);
  ASSERT_EQ(starts.size(), rows.size());
  const double year = CycleYearLength(ev->Chart.Date.Jjulien());
  for (size_t i = 0; i < rows.size(); ++i) {
    const int place = int((5 + i) % 9);
    EXPECT_EQ(rows[i].lord, cycle[place]) << i;
    EXPECT_EQ(rows[i].date, FormatJulDay(false, starts[i])) << i;
    if (i > 0 && i + 1 < rows.size()) { EXPECT_NEAR((starts[i + 1] - starts[i]) / year, years[place], 1e-6) << i; }
  }
}

// Born in 1850: with UsePeriodesOnDate the list moves by one whole cycle of 120 years so
// that it holds today, and the ages grow by 120; without it the list ends 120 years on.
TEST_F(PrintedPanels, DasaTableMovesToTodaysCycleWithUsePeriodesOnDate) {
  Vars.SVPUsed = 1;
  Vars.iPeriodes = 0;
  Vars.CyclesHindousAfficher = 0;
  Vars.ShowRadixDashas = false;
  Vars.AlignHeaderToTop = false;
  PrintJob.FooterBaseline = 100000;
  auto ev = NewChartAt(kParis, swe_julday(1850, 6, 1, 10.0, SE_GREG_CAL));
  for (const bool onDate : {false, true}) {
    Vars.UsePeriodesOnDate = onDate;
    TPanelDrawing d(*ev);
    d.chart->DrawDasaTable(20, 30);
    const std::vector<TDasaRow> rows = DasaRows(*d.rec, 20);
    ASSERT_GE(rows.size(), 9u);
    for (const TDasaRow& r : rows) {
      EXPECT_GE(r.age, onDate ? 120 : 0) << r.date.toStdString();
      EXPECT_LE(r.age, onDate ? 240 : 120) << r.date.toStdString();
    }
    const int todayYear = RevJulYear(CurrentJulDay());
    EXPECT_EQ(rows.front().age <= todayYear - 1850 && rows.back().age >= todayYear - 1850 - 20, onDate);
  }
}

// A long list stops at the page: no row starts lower than the page bottom less two
// printed lines, and the rows written are the first ones.
TEST_F(PrintedPanels, DasaTableStopsAtThePageBottom) {
  Vars.SVPUsed = 1;
  Vars.iPeriodes = 0;
  Vars.CyclesHindousAfficher = 1;
  Vars.ShowRadixDashas = false;
  Vars.UsePeriodesOnDate = false;
  Vars.AlignHeaderToTop = false;
  auto ev = NewChartAt(kParis, swe_julday(2000, 1, 1, 12.0, SE_GREG_CAL));
  const int X = 20, Y = 30;
  PrintJob.LineHeight = 10;
  PrintJob.FooterBaseline = 100000;
  std::vector<TDasaRow> all;
  {
    TPanelDrawing d(*ev);
    d.chart->DrawDasaTable(X, Y);
    all = DasaRows(*d.rec, X);
  }
  ASSERT_GT(all.size(), 20u);
  // Rows start at Y + 19 every 18 units: ten rows fit above a bottom of Y + 19 + 9 x 18 + 20.
  PrintJob.FooterBaseline = Y + 19 + 9 * 18 + 20;
  TPanelDrawing d(*ev);
  d.chart->DrawDasaTable(X, Y);
  const std::vector<TDasaRow> cut = DasaRows(*d.rec, X);
  ASSERT_EQ(cut.size(), 10u);
  for (size_t i = 0; i < cut.size(); ++i) EXPECT_EQ(cut[i].date, all[i].date) << i;
}
