// Chart files: the round trip of every field, the older forms of the earlier version, the
// names given to chart files, and damaged files (random mutations) that must give a chart
// or a clear error.
#include "chartfiles/ChartFile.h"
#include "chartfiles/Statistics.h"

#include "foundation/FileUtils.h"
#include "foundation/IniFile.h"
#include "foundation/JulianDate.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/TextCodec.h"
#include "foundation/Variables.h"

#include "../shared/kill_moments.h"
#include "../shared/swetest_run.h"
#include "../shared/test_atlas.h"
#include "../shared/test_charts.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <swephexp.h>

namespace {

QString Fixture(const QString& name) { return QStringLiteral(MYREL_TEST_DATA_DIR "/") + name; }

// A copy of a fixture in `dir`, since reading may rewrite it.
QString CopyFixture(const QTemporaryDir& dir, const QString& name) {
  const QString target = dir.filePath(name);
  QFile::remove(target);
  EXPECT_TRUE(QFile::copy(Fixture(name), target));
  QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
  return target;
}

QByteArray ReadBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

struct TRoundTripCase {
  const char* name;
  const char* comment;
  const char* city;
  int country;
  double latitude, longitude;
  int year, month, day;
  double hour;
  double specialZone;
  int sex, kind;
  bool eastFlag, otherFlag;
};

// Names and comments beyond Latin-1, south and west coordinates, a year before our era, the
// special zones, both sexes, three kinds and both carried flags.
const TRoundTripCase kRoundTrip[] = {
    {"Łódź Wiśniewska", "Zoë\nligne deux\nHloc=1", "Łódź", 48, 51.7592485, 19.4559833, 1987, 6, 3, 14.5, -24.0, 1,
     107, true, false},
    {"Zoë \"Buenos\" Aires", "  commence par des blancs\\n pas une ligne  ", "Buenos Aires", 54, -34.6131516,
     -58.3772316, 1960, 11, 30, 23.999, -12.0, 0, 109, false, true},
    {"Jules César", "", "Rome", 39, 41.8919300, 12.5113300, -44, 3, 15, 11.25, 5.5, 0, 122, true, true},
    {"\"Cité\"", "'entre apostrophes'", "Saint-Étienne", 33, 45.4333, 4.4, 2024, 2, 29, 0.0, -24.0, 1, 107,
     false, false},
};

double TrueJulDayOf(const TRoundTripCase& c) {
  const int flag = (c.year < 1582 || (c.year == 1582 && c.month < 10)) ? JulianCalendarFlag : GregorianCalendarFlag;
  return JulDay(c.month, c.day, c.year, flag, c.hour);
}

TEphem ChartOf(const TRoundTripCase& c) {
  TEphem e;
  e.Names[D_nom] = QString::fromUtf8(c.name);
  e.Names[d_commentaire] = QString::fromUtf8(c.comment);
  tcity p;
  p.CityName = QString::fromUtf8(c.city);
  p.CountryNumber = int16_t(c.country);
  p.Latitude = c.latitude;
  p.Longitude = c.longitude;
  p.Elevation = 123;
  p.Indx = -1;
  e.Date.SetCity(p);
  e.Date.SetTrueJulDay(TrueJulDayOf(c));
  e.Date.SpecialZone = c.specialZone;
  e.Sex = uint8_t(c.sex);
  e.Kind = uint8_t(c.kind);
  e.EastOfGreenwich = c.eastFlag;
  e.OtherLongitude = c.otherFlag;
  e.Modified = true;
  return e;
}

class ChartFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    BuildTreeAtlas();
    previous = InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
    keptVars = std::make_unique<TVariables>(Vars);
    ASSERT_TRUE(dir.isValid());
  }
  void TearDown() override {
    InstallMessageBoxService(std::move(previous));
    InstallChartCityChooser({});
    Vars = *keptVars;
  }
  std::unique_ptr<TMessageBoxService> previous;
  std::unique_ptr<TVariables> keptVars;
  QTemporaryDir dir;
};

TEST_F(ChartFileTest, EveryFieldComesBackAsWritten) {
  for (const TRoundTripCase& c : kRoundTrip) {
    SCOPED_TRACE(c.name);
    TEphem written = ChartOf(c);
    const QString path = dir.filePath(QStringLiteral("chart.astro"));
    QFile::remove(path);
    QString error;
    ASSERT_TRUE(SaveChartFile(path, written, false, &error)) << error.toStdString();
    EXPECT_FALSE(written.Modified);

    TEphem read;
    QString reason;
    ASSERT_TRUE(LoadChartFile(path, read, &reason)) << reason.toStdString();
    EXPECT_EQ(read.Names[D_nom], written.Names[D_nom]);
    EXPECT_EQ(read.Names[d_commentaire], written.Names[d_commentaire]);
    EXPECT_EQ(read.Date.TrueJulDay, written.Date.TrueJulDay);  // exactly: shortest round-trip text
    EXPECT_EQ(read.Date.Place.Latitude, c.latitude);
    EXPECT_EQ(read.Date.Place.Longitude, c.longitude);
    EXPECT_EQ(read.Date.PlaceLatitude, c.latitude);
    EXPECT_EQ(read.Date.Place.CityName, written.Date.Place.CityName);
    EXPECT_EQ(read.Date.Place.CountryNumber, c.country);
    EXPECT_EQ(read.Date.Place.Elevation, 123);
    EXPECT_EQ(read.Date.SpecialZone, c.specialZone);
    EXPECT_EQ(read.Sex, c.sex);
    EXPECT_EQ(read.Kind, c.kind);
    EXPECT_EQ(read.EastOfGreenwich, c.eastFlag);
    EXPECT_EQ(read.OtherLongitude, c.otherFlag);
    EXPECT_EQ(read.FileName, path);
    EXPECT_FALSE(read.Modified);
    // The comment is one line of the file: its "Hloc=1" line is no key.
    EXPECT_EQ(TIniFile(path).ReadFloat(QStringLiteral("CHART"), QStringLiteral("Hloc"), 0), written.Date.TrueJulDay);
  }
}

TEST_F(ChartFileTest, NewFileHoldsTheKeysInTheirOrder) {
  // Writing a chart at 48.8566 N, 2.3522 E and at 33.8688 S gives truncated arc minutes.
  TEphem e = ChartOf(kRoundTrip[0]);
  e.Date.Place.Latitude = 48.8566;
  e.Date.Place.Longitude = 2.3522;
  const QString path = dir.filePath(QStringLiteral("Nouveau"));
  ASSERT_TRUE(SaveChartFile(path, e, false));
  const QString text = QString::fromUtf8(ReadBytes(path + ".astro"));
  QStringList keys;
  for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
    keys << line.section(QLatin1Char('='), 0, 0);
  const QStringList expected = {"[CHART]", "Version", "nom", "commentaire", "Calc", "City", "lat", "long", "elev",
                                "indexcity", "pays", "indx", "SpecialTimeZone", "Hloc", "DateCreationThm",
                                "sestdegreenwich", "sAutreLongitude", "sexe", "Filename", "nomdufichierthemes",
                                "[CHART2]", "lat", "long"};
  EXPECT_EQ(keys, expected);
  const TIniFile ini(path + ".astro");
  EXPECT_EQ(ini.ReadString("CHART", "lat", ""), "2931");
  EXPECT_EQ(ini.ReadString("CHART", "long", ""), "141");
  EXPECT_EQ(ini.ReadString("CHART2", "lat", ""), "48.8566");
  EXPECT_EQ(ini.ReadString("CHART", "DateCreationThm", ""), QDate::currentDate().toString("dd/MM/yyyy"));
  e.Date.Place.Latitude = -33.8688;
  ASSERT_TRUE(SaveChartFile(path, e, false));
  EXPECT_EQ(TIniFile(path + ".astro").ReadString("CHART", "lat", ""), "-2032");
}

TEST_F(ChartFileTest, OlderFormsOfTheWindowsProgramOpen) {
  // Oldest form: arc minutes, longitude west positive; read as 48.85 N 2.3333 E and rewritten.
  const QString oldest = CopyFixture(dir, "oldest.astro");
  TEphem e;
  ASSERT_TRUE(LoadChartFile(oldest, e));
  EXPECT_DOUBLE_EQ(e.Date.Place.Latitude, 2931 / 60.0);
  EXPECT_DOUBLE_EQ(e.Date.Place.Longitude, 140 / 60.0);
  EXPECT_EQ(e.Kind, 107);  // Calc 0
  EXPECT_EQ(e.Date.SpecialZone, -24.0);
  EXPECT_EQ(e.Date.TrueJulDay, 2448251.88194444);  // no margin added
  const TIniFile rewritten(oldest);
  EXPECT_TRUE(rewritten.ValueExists("CHART2", "lat"));
  EXPECT_DOUBLE_EQ(rewritten.ReadFloat("CHART2", "long", 0), 140 / 60.0);
  // The rewrite keeps the file's own place, with the atlas's number for Paris.
  EXPECT_EQ(rewritten.ReadString("CHART", "City", ""), "Paris");
  EXPECT_EQ(rewritten.ReadInteger("CHART", "indx", 0), e.Date.Place.Indx);
  EXPECT_GT(e.Date.Place.Indx, 0);  // Paris of the atlas lies within 10 km
  EXPECT_EQ(e.Date.Place.TimeZone, "Europe/Paris");

  // Intermediate form: degrees in CHART; Calc 10 is natal; creation date written with dots.
  TEphem m;
  ASSERT_TRUE(LoadChartFile(CopyFixture(dir, "intermediate.astro"), m));
  EXPECT_DOUBLE_EQ(m.Date.Place.Latitude, 48.85);
  EXPECT_DOUBLE_EQ(m.Date.Place.Longitude, 2.35);
  EXPECT_EQ(m.Kind, 107);
  EXPECT_EQ(m.Date.Place.Elevation, 35);
  EXPECT_EQ(QDate(1899, 12, 30).addDays(qint64(m.CreationDate)), QDate(2011, 5, 12));

  // No indx and no elev: -1 then the atlas's number, the atlas's elevation; pays 243 is 242; Calc 109
  // (a kind past the older files' 0 to 10) stays.
  const QString noIndx = CopyFixture(dir, "noindx.astro");
  TEphem n;
  ASSERT_TRUE(LoadChartFile(noIndx, n));
  EXPECT_EQ(n.Kind, 109);
  EXPECT_EQ(n.Date.Place.CountryNumber, 242);
  EXPECT_EQ(n.Date.Place.Latitude, 45.75);
  EXPECT_GT(n.Date.Place.Elevation, -9000);
  EXPECT_EQ(TIniFile(noIndx).ReadInteger("CHART", "pays", 0), 242);  // brought to the current form
}

TEST_F(ChartFileTest, WindowsFileKeepsItsAccentsAndUnknownKeys) {
  const QString path = CopyFixture(dir, "windows1252.astro");
  TEphem e;
  ASSERT_TRUE(LoadChartFile(path, e));
  EXPECT_EQ(e.Names[D_nom], QStringLiteral("Hélène Müller"));
  EXPECT_EQ(e.Names[d_commentaire], QStringLiteral("née à l'aube"));
  EXPECT_EQ(e.Date.Place.CityName, QStringLiteral("Besançon"));
  EXPECT_EQ(e.Date.Place.Elevation, 250);
  EXPECT_EQ(e.Sex, 1);
  EXPECT_EQ(e.FileName, path);  // the file read, not the path written inside it
  EXPECT_EQ(Vars.nomdufichierthemes, path);
  ASSERT_TRUE(SaveChartFile(path, e, false));
  const QByteArray bytes = ReadBytes(path);
  EXPECT_EQ(DecodeTextBytes(bytes), QString::fromUtf8(bytes));  // written UTF-8
  const TIniFile ini(path);
  EXPECT_EQ(ini.ReadString("CHART", "CouleurFond", ""), "12345");
  EXPECT_EQ(ini.ReadString("Notes", "Relu", ""), "oui");
  EXPECT_EQ(ini.ReadString("CHART", "nom", ""), QStringLiteral("Hélène Müller"));
}

TEST_F(ChartFileTest, UnreadableFilesAreRefusedWhole) {
  struct Case {
    const char* text;
    const char* reasonKey;
  };
  const Case cases[] = {
      {"[CHART]\nnom=   \nHloc=2451545\n[CHART2]\nlat=1\nlong=2\n", "cferr_name"},
      {"[CHART]\nnom=A\nHloc=midi\npays=33\n[CHART2]\nlat=1\nlong=2\n", "cferr_date"},
      {"[CHART]\nnom=A\npays=33\n[CHART2]\nlat=1\nlong=2\n", "cferr_date"},
      {"[CHART]\nnom=A\nHloc=2451545\n[CHART2]\nlat=nord\nlong=2\n", "cferr_place"},
      {"[CHART]\nnom=A\nHloc=2451545\n[CHART2]\nlat=95\nlong=2\n", "cferr_place"},
      {"[CHART]\nnom=A\nHloc=2451545\nlat=12x4\nlong=100\n", "cferr_place"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const QString path = dir.filePath(QStringLiteral("bad.astro"));
    WriteBytes(path, c.text);
    TEphem e;
    e.Names[D_nom] = QStringLiteral("avant");
    QString reason;
    EXPECT_FALSE(LoadChartFile(path, e, &reason));
    EXPECT_EQ(reason, FormatResText(QLatin1String(c.reasonKey), path));
    EXPECT_EQ(e.Names[D_nom], QStringLiteral("avant"));
    EXPECT_EQ(ReadBytes(path), QByteArray(c.text));  // never rewritten
  }
  TEphem e;
  QString reason;
  EXPECT_FALSE(LoadChartFile(dir.filePath("absent.astro"), e, &reason));
  EXPECT_FALSE(reason.isEmpty());
}

namespace {
// The chart kinds a file may hold, as the table of chart kinds lists them.
bool KindOfTheTable(int k) {
  const std::pair<int, int> ranges[] = {{68, 83},   {91, 95},   {102, 102}, {105, 110}, {119, 119}, {122, 122}, {124, 124},
                                        {129, 148}, {151, 174}, {177, 178}, {180, 180}, {182, 182}, {186, 187}, {190, 190},
                                        {192, 192}, {195, 196}, {200, 200}, {203, 214}, {240, 240}};
  for (const auto& [from, to] : ranges)
    if (k >= from && k <= to) return true;
  return false;
}
}  // namespace

// Every kind number a byte holds, 0 to 255, written into a chart file, and numbers no byte
// holds: the kinds of the program's chart computation (68-83, 91-95, 102, 105-107, 109, 110,
// 122, 124, 130-148, 151-174, 177, 178, 180, 182, 186, 187, 190, 192, 195, 196, 200,
// 203-212 and 214) and those of its named kinds outside it (108, 119, 129, 213, 240) open
// as themselves; 0 to 10, and a file without the key, as a birth chart, as the files of
// older versions mean them; every other number is refused, the message naming the file
// and the number as written, the file and the chart left as they were.
TEST_F(ChartFileTest, KindsTheProgramDoesNotKnowAreRefusedByName) {
  const QByteArray body = "nom=Kind\nHloc=2451545\npays=33\nCity=Paris\n[CHART2]\nlat=48.85\nlong=2.35\n";
  auto check = [&](const QString& written, int expected) {
    SCOPED_TRACE(written.toStdString());
    const QString path = dir.filePath(QStringLiteral("kind.astro"));
    const QByteArray text = "[CHART]\n" + (written.isNull() ? QByteArray() : "Calc=" + written.toUtf8() + "\n") + body;
    WriteBytes(path, text);
    TEphem e;
    e.Kind = 1;
    e.Names[D_nom] = QStringLiteral("avant");
    QString reason;
    const bool read = LoadChartFile(path, e, &reason);
    if (expected > 0) {
      EXPECT_TRUE(read) << reason.toStdString();
      EXPECT_EQ(int(e.Kind), expected);
    } else {
      EXPECT_FALSE(read);
      EXPECT_EQ(reason, FormatResText(QStringLiteral("cferr_kind"), QDir::toNativeSeparators(path), written.trimmed()));
      EXPECT_EQ(int(e.Kind), 1);
      EXPECT_EQ(e.Names[D_nom], QStringLiteral("avant"));
      EXPECT_EQ(ReadBytes(path), text);
    }
    return read;
  };
  int opened = 0, refused = 0;
  for (int k = 0; k <= 255; ++k) {
    const int expected = k <= 10 ? 107 : KindOfTheTable(k) ? k : 0;
    (check(QString::number(k), expected) ? opened : refused) += 1;
  }
  EXPECT_EQ(opened, 11 + 99);
  EXPECT_EQ(refused, 256 - 11 - 99);
  check(QString(), 107);  // no key at all
  // Numbers no byte holds, whatever their low byte says (999 ends in 231, 363 in 107, 256 in 0).
  for (const char* n : {"999", "363", "256", "-1", "-149", "2147483648", " 999 ", "abc", "107abc", "1e2"})
    check(QString::fromLatin1(n), 0);
}

// A day the ephemeris files do not cover is refused, the message naming it and the first
// and last moments they give: read, such a chart would show every point at 0° Aries. The
// installed files give the planets and the Moon (swetest -p0129 -ut) from 30 December -5401
// 05:30 (Julian calendar; not at 05:00) to 31 December 5399 13:20 (not at 13:45). A chart at the first and
// at the last moment is read and computed, its Sun that of swetest (1e-6 deg); a chart an
// hour past either end, or on 1 June 5400, is not. A clock time within the range whose UT
// is past its end (a clock ten hours behind UT) is refused as well, by its UT.
TEST_F(ChartFileTest, DaysOutsideTheEphemerisFilesAreRefusedAndNamed) {
  SetUpStandardChartOptions();
  struct Case {
    double jd;
    double zone;        // the file's own zone, hours west positive; -24 none
    bool read;
    const char* named;  // what the message shows of the value
  };
  const Case cases[] = {
      {swe_julday(9851, 6, 1, 12.0, SE_GREG_CAL), -24, false, "9851"},
      {swe_julday(-6000, 1, 1, 0.0, SE_JUL_CAL), -24, false, "-6000"},
      {1e300, -24, false, "1e+300"},
      {-1e300, -24, false, "-1e+300"},
      {swe_julday(-5401, 12, 30, 4.5, SE_JUL_CAL), -24, false, "-5401"},
      {swe_julday(5399, 12, 31, 14.5, SE_GREG_CAL), -24, false, "5399"},
      {swe_julday(5400, 6, 1, 12.0, SE_GREG_CAL), -24, false, "5400"},
      {swe_julday(5399, 12, 31, 10.0, SE_GREG_CAL), 10, false, "5399"},
      {swe_julday(-5401, 12, 30, 6.0, SE_JUL_CAL), -24, true, ""},
      {swe_julday(5399, 12, 31, 13.0, SE_GREG_CAL), -24, true, ""},
      {2451545.0, -24, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QString::number(c.jd, 'g', 17).toStdString());
    const QString path = dir.filePath(QStringLiteral("range.astro"));
    const QByteArray text = "[CHART]\nnom=A\nHloc=" + QByteArray::number(c.jd, 'g', 17) + "\nSpecialTimeZone=" +
                            QByteArray::number(c.zone) + "\npays=33\n[CHART2]\nlat=1\nlong=2\n";
    WriteBytes(path, text);
    TEphem e;
    e.Names[D_nom] = QStringLiteral("avant");
    QString reason;
    EXPECT_EQ(LoadChartFile(path, e, &reason), c.read) << reason.toStdString();
    if (c.read) {
      TAstroEvent chart;
      ASSERT_TRUE(LoadAndComputeChart(path, chart, &reason)) << reason.toStdString();
      const QList<double> sun = SwetestNumbers({QStringLiteral("-bj%1").arg(c.jd, 0, 'f', 8), QStringLiteral("-ut"),
                                                QStringLiteral("-p0"), QStringLiteral("-fl")});
      ASSERT_EQ(sun.size(), 1);
      EXPECT_NEAR(chart.Chart.Points[0].Longitude, sun[0], 1e-6);
      continue;
    }
    EXPECT_EQ(e.Names[D_nom], QStringLiteral("avant"));
    EXPECT_TRUE(reason.contains(QLatin1String(c.named))) << reason.toStdString();
    EXPECT_TRUE(reason.contains(QLatin1String("-5401")) && reason.contains(QLatin1String("5399"))) << reason.toStdString();
    if (c.zone == -24) { EXPECT_EQ(ChartFileJulDay(path), 0.0); }
    TAstroEvent chart;
    EXPECT_FALSE(LoadAndComputeChart(path, chart));
  }
}

// A chart file of a kind that takes its houses from a second chart, read alone, is computed
// as its one-chart kind: transits over the natal houses (106) as transits with their own
// houses (105), the fifteen-month chart (186) as a natal chart; its angles and cusps are
// numbers (the Placidus Ascendant of swetest, 1e-6 deg). A chart record the ephemeris cannot
// give is refused, named.
TEST_F(ChartFileTest, KindsOfTwoChartsReadAloneAndChartsWithoutPositions) {
  SetUpStandardChartOptions();
  LoadStandardOrbs();
  Vars.UsedDomification = HouseCodeOfSweLetter('P');
  // 15 January 1990 11:00 UT at Paris, 12:00 on its clock (the file's zone, one hour).
  const double ut = swe_julday(1990, 1, 15, 11.0, SE_GREG_CAL);
  struct Case {
    int kind;
    bool natalHouses;  // the option that gives derived charts the natal houses
    int computedAs;
  };
  for (const Case& c : {Case{106, false, 105}, Case{186, false, 107}, Case{187, true, 107}, Case{156, true, 156}}) {
    SCOPED_TRACE(c.kind);
    Vars.NatalDomif = c.natalHouses;
    TEphem file;
    file.Names[D_nom] = QStringLiteral("Deux");
    file.Kind = uint8_t(c.kind);
    tcity paris = TestPlace(QStringLiteral("Paris"), 48.8566, 2.3522);
    paris.CountryNumber = 33;
    file.Date.PutCityRecord(paris);
    file.Date.SpecialZone = -1;
    file.Date.TrueJulDay = ut + 1.0 / 24;
    const QString path = dir.filePath(QStringLiteral("deux.astro"));
    ASSERT_TRUE(SaveChartFile(path, file, false));
    TAstroEvent chart;
    QString reason;
    ASSERT_TRUE(LoadAndComputeChart(path, chart, &reason)) << reason.toStdString();
    EXPECT_EQ(chart.Chart.Kind, c.computedAs);
    // At the place the atlas gave the file's city.
    const double ascendant = SwetestAscendant(ut, chart.Chart.Date.PlaceLongitude, chart.Chart.Date.PlaceLatitude);
    ASSERT_GE(ascendant, 0);
    EXPECT_NEAR(chart.Chart.Points[16].Longitude, ascendant, 1e-6);
    for (int p = 32; p <= 43; ++p) EXPECT_TRUE(std::isfinite(chart.Chart.Points[size_t(p)].Longitude)) << p;
    EXPECT_EQ(Vars.NatalDomif, c.natalHouses);
  }
  // A record past the files' end: refused by the computation, named with the points it lacks.
  TEphem late;
  late.Names[D_nom] = QStringLiteral("Tard");
  late.Kind = 107;
  late.Date.PutCityRecord(TestPlace(QStringLiteral("Paris"), 48.8566, 2.3522));
  late.Date.SpecialZone = -1;
  late.Date.TrueJulDay = swe_julday(5400, 6, 1, 12.0, SE_GREG_CAL);
  late.Date.SetJjulien(late.Date.TrueJulDay + 1.0 / 24);
  TAstroEvent chart;
  QString reason;
  EXPECT_FALSE(ComputeStatRecord(late, chart, &reason, QStringLiteral("tard.astro")));
  EXPECT_TRUE(reason.contains(QLatin1String("tard.astro")) && reason.contains(PlanetName(0)) &&
              reason.contains(QLatin1String("5399")))
      << reason.toStdString();
  EXPECT_TRUE(RecordingMessageBoxService()->requests.empty());
}

TEST_F(ChartFileTest, UnknownCountryAsksForTheCity) {
  const QString path = dir.filePath(QStringLiteral("pays0.astro"));
  WriteBytes(path, "[CHART]\nnom=Sans Pays\nCity=Nulle Part\nindx=-1\nelev=10\npays=0\nHloc=2451545\n"
                   "[CHART2]\nlat=10\nlong=20\n");
  QString askedFor;
  InstallChartCityChooser([&](tcity& place, const QString& chartName) {
    askedFor = chartName;
    EXPECT_EQ(place.CityName, QStringLiteral("Nulle Part"));
    place = BuildTreeAtlas().LocateCityRecord(QStringLiteral("Lyon"), -1, 33);
    return true;
  });
  TEphem e;
  ASSERT_TRUE(LoadChartFile(path, e));
  EXPECT_EQ(askedFor, QStringLiteral("Sans Pays"));
  ASSERT_EQ(RecordingMessageBoxService()->requests.size(), 1u);
  EXPECT_TRUE(RecordingMessageBoxService()->requests[0].message.contains(QStringLiteral("Nulle Part")));
  EXPECT_EQ(e.Date.Place.CityName, QStringLiteral("Lyon"));
  EXPECT_EQ(TIniFile(path).ReadInteger("CHART", "pays", 0), 33);  // the chosen city is written back
}

TEST_F(ChartFileTest, PlaceStaysTheFilesUnlessTheAtlasCityMatches) {
  struct Case {
    const char* city;
    double latitude, longitude;
    bool matched;
  };
  // Paris of the atlas lies at 48.85341 N 2.3488 E (GeoNames 2988507).
  const Case cases[] = {
      {"Paris", 48.86, 2.35, true},           // same name, 1 km
      {"PARIS", 48.90, 2.40, true},           // same search form, 6 km
      {"Paris", 49.05, 2.35, false},          // same name, 22 km: not that city
      {"Parisot", 48.8534, 2.3488, false},    // another name at the same point
      {"Lieu-dit des Forges", 45.0, 1.5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.city);
    tcity p;
    p.CityName = QString::fromLatin1(c.city);
    p.CountryNumber = 33;
    p.Latitude = c.latitude;
    p.Longitude = c.longitude;
    p.Elevation = 100;
    p.Indx = 123;  // another atlas's number
    EXPECT_EQ(SettlePlaceInAtlas(p), c.matched);
    EXPECT_EQ(p.CityName, QString::fromLatin1(c.city));
    EXPECT_EQ(p.Latitude, c.latitude);
    EXPECT_EQ(p.Longitude, c.longitude);
    EXPECT_EQ(p.Indx > 0, c.matched);
    EXPECT_EQ(p.TimeZone, "Europe/Paris");  // the zone of the nearest French place
  }
}

// The time of a name is the local clock of the place, said so ("HL"); a name that already
// carries a date keeps it as it is.
TEST_F(ChartFileTest, ChartFilesAreNamedAfterNameAndDate) {
  TEphem e;
  e.Date.SetTrueJulDay(JulDay(12, 25, 1990, GregorianCalendarFlag, 21 + 10 / 60.0));
  struct Case {
    int formatCalendar, formatHour;
    const char* given;
    const char* expected;
  };
  const Case cases[] = {
      {0, 0, "/c/Event-one", "/c/Event-one 25-12-1990 21h10m00 HL.astro"},
      {1, 0, "/c/Event-one", "/c/Event-one 12-25-1990 21h10m00 HL.astro"},
      {0, 1, "/c/Event-one.astro", "/c/Event-one 25-12-1990 09h10m00-PM HL.astro"},
      {1, 1, "/c/J.-P. Nicola", "/c/J.-P. Nicola 12-25-1990 09h10m00-PM HL.astro"},
      {0, 0, "/c/Event 25-12-1990 09h10m00", "/c/Event 25-12-1990 09h10m00.astro"},
      {0, 0, "/c/A<b>?", "/c/A_b__ 25-12-1990 21h10m00 HL.astro"},
  };
  for (const Case& c : cases) {
    Vars.FormatCalendar = uint8_t(c.formatCalendar);
    Vars.FormatHour = uint8_t(c.formatHour);
    EXPECT_EQ(DefaultChartFileName(QString::fromLatin1(c.given), e), QString::fromLatin1(c.expected)) << c.given;
  }
}

TEST_F(ChartFileTest, UndatedFilesGetADatedNameWithoutReplacingAnother) {
  Vars.FormatCalendar = 0;
  Vars.FormatHour = 0;
  TEphem e = ChartOf(kRoundTrip[0]);
  const QString undated = dir.filePath(QStringLiteral("Sans date.astro"));
  ASSERT_TRUE(SaveChartFile(undated, e, false));
  const QString target = dir.filePath(QStringLiteral("Sans date 03-06-1987 14h30m00 HL.astro"));
  WriteBytes(target, "autre");
  EXPECT_EQ(MakeChartFileName(undated), undated);  // the dated name is taken: nothing moves
  EXPECT_EQ(ReadBytes(target), QByteArray("autre"));
  QFile::remove(target);
  EXPECT_EQ(MakeChartFileName(undated), target);
  EXPECT_TRUE(QFile::exists(target));
  EXPECT_FALSE(QFile::exists(undated));
  EXPECT_EQ(MakeChartFileName(target), target);  // already dated
}

TEST_F(ChartFileTest, SummaryAndHistory) {
  Vars.FormatCalendar = 0;
  Vars.FormatHour = 0;
  TEphem e;
  e.Names[D_nom] = QStringLiteral("Name");
  e.Date.SetCity(BuildTreeAtlas().LocateCityRecord(QStringLiteral("Paris"), -1, 33));
  e.Date.SetTrueJulDay(JulDay(12, 25, 1990, GregorianCalendarFlag, 9 + 10 / 60.0));
  const QString path = DefaultChartFileName(dir.filePath(QStringLiteral("Name")), e);
  Vars.nomdufichierthemes = path;
  HistoryList() = QStringList{QStringLiteral("/autre.astro")};
  HistoryChanged() = false;
  ASSERT_TRUE(SaveChartFile(path, e, true));
  EXPECT_EQ(HistoryList().first(), path);
  EXPECT_TRUE(HistoryChanged());
  QString name, summary;
  ASSERT_TRUE(ChartFileSummary(path, name, summary));
  EXPECT_EQ(name, QStringLiteral("Name"));
  EXPECT_EQ(summary, QStringLiteral("Name - 25/12/1990 09:10:00 (Paris, France)"));
  QString keptName = "x", keptSummary = "y";
  EXPECT_FALSE(ChartFileSummary(dir.filePath("absent.astro"), keptName, keptSummary));
  EXPECT_EQ(keptName + keptSummary, "xy");
  PutFirstInHistory(QStringLiteral("/AUTRE.astro"));
  EXPECT_EQ(HistoryList(), (QStringList{QStringLiteral("/autre.astro"), path}));
}

// The earlier product's binary chart file, built from its byte table.
QByteArray LegacyChartBytes(const QByteArray& name, double trueJulDay, int16_t latMinutes, int16_t lonMinutesWest,
                            int16_t country, uint8_t sex, double specialZone, const QByteArray& comment,
                            uint8_t kind) {
  QByteArray b("Kestarine 5.00 - Files", 22);
  QByteArray r(900, '\0');
  auto put = [&](int at, const void* v, int size) { std::memcpy(r.data() + at, v, size_t(size)); };
  r[0] = char(name.size());
  put(1, name.constData(), int(name.size()));
  put(51, &trueJulDay, 8);
  put(67, "Paris", 5);
  put(91, &latMinutes, 2);
  put(93, &lonMinutesWest, 2);
  put(97, &country, 2);
  r[100] = char(sex);
  const int32_t one = 1;
  put(104, &one, 4);
  put(116, &specialZone, 8);
  put(124, comment.constData(), int(comment.size()));
  r[891] = char(kind);
  const double created = 40675.0;  // 12 May 2011
  put(892, &created, 8);
  return b + r;
}

TEST_F(ChartFileTest, LegacyBinaryChartsOfTheEarlierProduct) {
  const QString path = dir.filePath(QStringLiteral("ancien.astrothm"));
  WriteBytes(path, LegacyChartBytes("H\xe9l\xe8ne", 2448251.75, 2931, -140, 33, 1, -1.0, "n\xe9" "e", 0));
  TEphem e;
  ChartsNotImported().clear();
  ASSERT_TRUE(LoadLegacyChartFile(path, e));
  EXPECT_EQ(e.Names[D_nom], QStringLiteral("Hélène"));
  EXPECT_EQ(e.Names[d_commentaire], QStringLiteral("née"));
  EXPECT_EQ(e.Date.TrueJulDay, 2448251.75);
  EXPECT_DOUBLE_EQ(e.Date.Place.Latitude, 48.85);
  EXPECT_DOUBLE_EQ(e.Date.Place.Longitude, 140 / 60.0);
  EXPECT_EQ(e.Date.SpecialZone, -1.0);
  EXPECT_EQ(e.Sex, 1);
  EXPECT_EQ(e.Kind, 107);
  EXPECT_TRUE(e.EastOfGreenwich);
  EXPECT_FALSE(e.OtherLongitude);
  EXPECT_EQ(QDate(1899, 12, 30).addDays(qint64(e.CreationDate)), QDate(2011, 5, 12));

  WriteBytes(path, LegacyChartBytes("Sans pays", 2448251.75, 2931, -140, 0, 0, -24, "", 107));
  EXPECT_FALSE(LoadLegacyChartFile(path, e));
  EXPECT_EQ(ChartsNotImported(), QStringList{path});
  QByteArray wrong = LegacyChartBytes("X", 2448251.75, 0, 0, 33, 0, -24, "", 107);
  wrong[3] = 'X';
  WriteBytes(path, wrong);
  EXPECT_FALSE(LoadLegacyChartFile(path, e));
}

// The binary files of the earlier product carry the kind in one byte: judged as the kinds of
// the text files, an unknown one refused by its number.
TEST_F(ChartFileTest, LegacyKindsTheProgramDoesNotKnowAreRefused) {
  const QString legacy = dir.filePath(QStringLiteral("kind.astrothm"));
  for (int k = 0; k <= 255; ++k) {
    SCOPED_TRACE(k);
    WriteBytes(legacy, LegacyChartBytes("Kind", 2448251.75, 2931, -140, 33, 1, -1.0, "", k));
    TEphem e;
    QString reason;
    const bool read = LoadLegacyChartFile(legacy, e, &reason);
    if (k <= 10 || KindOfTheTable(k)) {
      EXPECT_TRUE(read) << reason.toStdString();
      EXPECT_EQ(int(e.Kind), k <= 10 ? 107 : k);
    } else {
      EXPECT_FALSE(read);
      EXPECT_EQ(reason, FormatResText(QStringLiteral("cferr_kind"), QDir::toNativeSeparators(legacy), QString::number(k)));
    }
  }
}

// Byte flips, cuts and insertions of small fixtures: a chart or a clear error, never a
// crash, a hang or a half-read chart.
TEST_F(ChartFileTest, DamagedFilesGiveAChartOrAClearError) {
  std::mt19937 random(20240521u);
  // Rewritten files are synced to disk: memory keeps the test to a few seconds.
  QTemporaryDir shm(QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm/chartfiles-XXXXXX") : QString());
  const QTemporaryDir& dir = shm.isValid() ? shm : this->dir;
  struct Source {
    QByteArray bytes;
    bool legacy;
  };
  TEphem luxembourg;
  luxembourg.Names[D_nom] = QStringLiteral("Mutée");
  luxembourg.Names[d_commentaire] = QStringLiteral("une\ndeux");
  tcity p;
  p.CityName = QStringLiteral("Luxembourg");
  p.CountryNumber = 352;
  p.Latitude = 49.61167;
  p.Longitude = 6.13;
  p.Indx = -1;
  luxembourg.Date.SetCity(p);
  luxembourg.Date.SetTrueJulDay(2451545.25);
  const QString base = dir.filePath(QStringLiteral("base.astro"));
  ASSERT_TRUE(SaveChartFile(base, luxembourg, false));
  const std::vector<Source> sources = {
      {ReadBytes(base), false},
      {ReadBytes(Fixture("oldest.astro")).replace("pays=33", "pays=352").replace("City=Paris", "City=Luxembourg"),
       false},
      {LegacyChartBytes("Ancien", 2448251.75, 2977, -368, 352, 1, -24, "c", 107), true}};
  const QString path = dir.filePath(QStringLiteral("mutant.astro"));
  int opened = 0, refused = 0;
  for (const Source& s : sources) {
    for (int round = 0; round < 600; ++round) {
      QByteArray b = s.bytes;
      const int kind = int(random() % 3);
      const int at = int(random() % uint32_t(b.size()));
      if (kind == 0) {
        for (int k = 0; k < 1 + int(random() % 4); ++k) b[int(random() % uint32_t(b.size()))] = char(random() & 0xFF);
      } else if (kind == 1) {
        b.truncate(at);
      } else {
        QByteArray extra;
        for (int k = 0; k < 1 + int(random() % 12); ++k) extra += char(random() & 0xFF);
        b.insert(at, extra);
      }
      WriteBytes(path, b);
      TEphem e;
      QString reason;
      const bool ok = s.legacy ? LoadLegacyChartFile(path, e, &reason) : LoadChartFile(path, e, &reason);
      if (ok) {
        ++opened;
        EXPECT_FALSE(e.Names[D_nom].trimmed().isEmpty());
        EXPECT_TRUE(std::isfinite(e.Date.TrueJulDay));
        EXPECT_LE(std::fabs(e.Date.Place.Latitude), 90.0);
        EXPECT_LE(std::fabs(e.Date.Place.Longitude), 180.0);
      } else {
        ++refused;
        EXPECT_TRUE(reason.contains(QDir::toNativeSeparators(path))) << reason.toStdString();
      }
      QString name, summary;
      ChartFileSummary(path, name, summary);
    }
  }
  EXPECT_GT(opened, 100);
  EXPECT_GT(refused, 100);
}

// A chart saved over and over by a process killed at moments of its own save (Ctrl+S on a
// chart, the machine stopped): the file always opens as the chart of before or the new one,
// byte for byte, never a part of one.
TEST_F(ChartFileTest, ASaveKilledAtAnyMomentLeavesTheOldChartOrTheNewWhole) {
  const QString path = dir.filePath(QStringLiteral("Zoë tuée.astro"));
  TEphem charts[2] = {ChartOf(kRoundTrip[0]), ChartOf(kRoundTrip[1])};
  // A long comment, so that the file takes more than one write.
  charts[1].Names[d_commentaire] = QString(QStringLiteral("Ligne de commentaire assez longue.\n")).repeated(2000);
  QByteArray bytes[2];
  for (int v : {1, 0}) {
    ASSERT_TRUE(SaveChartFile(path, charts[v], false));
    bytes[v] = ReadBytes(path);
  }
  ASSERT_NE(bytes[0], bytes[1]);
  const auto saved = [](int n) { return n < 0 || n % 2 == 1 ? 0 : 1; };
  kill_moments::TKilledWriter writer([&](int n) { SaveChartFile(path, charts[saved(n)], false); });
  writer.SetPrepare([&] { WriteBytes(path, bytes[0]); });
  writer.SetWatchedFolder(dir.path());
  kill_moments::KillAndCheck(writer, kill_moments::KillAttempts(100), saved, [&] {
    const QByteArray now = ReadBytes(path);
    TEphem read;
    if (!LoadChartFile(path, read)) return -1;
    return now == bytes[0] ? 0 : now == bytes[1] ? 1 : -1;
  });
}

}  // namespace
