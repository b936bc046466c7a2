// The import of other programs' charts (text lists, Solar Fire, Astrolog, Win*Star quick
// charts, the earlier versions' chart lists) and the export to a text table. The binary
// fixtures are built here from the byte tables of those formats; the text fixtures follow
// the column descriptions of their programs.
#include "chart/AstroEvent.h"
#include "chartfiles/ChartExport.h"
#include "chartfiles/ChartFile.h"
#include "chartfiles/ForeignChartFiles.h"
#include "chartfiles/QuickCharts.h"
#include "chartfiles/TextImport.h"
#include "chartfiles/gui/ImportDlg.h"

#include "foundation/IniFile.h"
#include "foundation/JulianDate.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"

#include "../shared/box_probe.h"
#include "../shared/fuzz_mutator.h"
#include "../shared/swetest_run.h"
#include "../shared/test_atlas.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// Answers yes, gives its folder, records the errors.
class TScriptedHost : public TImportHost {
public:
  QString folder;
  QStringList errors;
  bool AskYes(const QString&) override { return true; }
  QString ChooseFolder(const QString&) override { return folder; }
  void ShowError(const QString& text) override { errors << text; }
  void ShowInfo(const QString&) override {}
  void SetProgress(int, int) override {}
  void SetProgressText(const QString&) override {}
};

void WriteImportBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// Little-endian writes into a record.
struct TBytes {
  QByteArray b;
  explicit TBytes(int size) : b(size, '\0') {}
  void text(int at, const char* s) { std::memcpy(b.data() + at, s, std::strlen(s)); }
  void u8(int at, int v) { b[at] = char(v); }
  void i16(int at, int v) {
    b[at] = char(v & 0xFF);
    b[at + 1] = char((v >> 8) & 0xFF);
  }
  void f32(int at, float v) { std::memcpy(b.data() + at, &v, 4); }
  void f64(int at, double v) { std::memcpy(b.data() + at, &v, 8); }
  // An 80-bit extended real: sign, 15-bit exponent, 64-bit mantissa with its integer bit.
  void f80(int at, double v) {
    int e = 0;
    const double m = std::frexp(std::fabs(v), &e);  // v = m * 2^e, m in [0.5, 1)
    const uint64_t mantissa = v == 0 ? 0 : uint64_t(std::ldexp(m, 64));
    const int exponent = v == 0 ? 0 : e - 1 + 16383;
    for (int i = 0; i < 8; ++i) b[at + i] = char((mantissa >> (8 * i)) & 0xFF);
    b[at + 8] = char(exponent & 0xFF);
    b[at + 9] = char(((exponent >> 8) & 0x7F) | (v < 0 ? 0x80 : 0));
  }
};

QString Key(const QString& file, const char* section, const char* key) {
  return TIniFile(file).ReadString(QString::fromLatin1(section), QString::fromLatin1(key), QString());
}
double Real(const QString& file, const char* section, const char* key) { return Key(file, section, key).toDouble(); }

// Paris as the atlas holds it.
tcity SettledParis() {
  tcity paris;
  paris.CityName = QStringLiteral("Paris");
  paris.CountryNumber = 33;
  paris.Latitude = 48.85341;
  paris.Longitude = 2.3488;
  paris.Elevation = -9999;
  SettleImportedPlace(paris);
  return paris;
}

class ImportTest : public ::testing::Test {
protected:
  void SetUp() override {
    BuildTreeAtlas();
    previous = InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
    keptVars = std::make_unique<TVariables>(Vars);
    ASSERT_TRUE(dir.isValid());
    host.folder = dir.filePath(QStringLiteral("out"));
    QDir().mkpath(host.folder);
  }
  void TearDown() override {
    InstallMessageBoxService(std::move(previous));
    Vars = *keptVars;
  }
  QStringList OutFiles() const {
    return QDir(host.folder).entryList({QStringLiteral("*")}, QDir::Files, QDir::Name);
  }
  QString Out(const QString& name) const { return QDir(host.folder).filePath(name); }
  QString Label(int kind) const { return GetResText(QStringLiteral("it%1").arg(kind)); }

  std::unique_ptr<TMessageBoxService> previous;
  std::unique_ptr<TVariables> keptVars;
  QTemporaryDir dir;
  TScriptedHost host;
};

TEST(ImportTexts, AnglesZonesAndCountryCodes) {
  BuildTreeAtlas();
  struct Case {
    const char* text;
    bool letters;  // ddNmm read with ParseDegLetterMin, else ParseDegMinSec
    QChar l1, l2, l3;
    bool negate;
    double expected;
  };
  // Latitude letters (south, north); longitude letters (east, west, W) negated, as the
  // kinds of latitude and longitude read them.
  const Case cases[] = {
      {"48N52", true, u'S', u'N', u'?', false, 48.866667},  {"33S30", true, u'S', u'N', u'?', false, -33.5},
      {"2W20", true, u'E', u'O', u'W', true, -2.333333},     {"2E20", true, u'E', u'O', u'W', true, 2.333333},
      {"48:52:30", false, u'S', u'N', u'?', false, 48.875},  {"2:20h", false, u'E', u'O', u'W', true, -35.0},
  };
  for (const Case& c : cases) {
    double v = 0;
    const bool ok = c.letters ? ParseDegLetterMin(QString::fromLatin1(c.text), u':', c.l1, c.l2, c.l3, v, c.negate)
                              : ParseDegMinSec(QString::fromLatin1(c.text), u':', c.l1, c.l2, c.l3, v, c.negate);
    EXPECT_TRUE(ok) << c.text;
    EXPECT_NEAR(v, c.expected, 1e-4) << c.text;
  }
  double v = 0;
  EXPECT_FALSE(ParseDegLetterMin(QStringLiteral("4852"), u':', u'S', u'N', u'?', v, false));
  EXPECT_DOUBLE_EQ(ZoneHoursOfAbbrev(QStringLiteral(" cet ")), -1.0);
  EXPECT_DOUBLE_EQ(ZoneHoursOfAbbrev(QStringLiteral("LMT")), 0.0);  // not among the Solar Fire rows
  EXPECT_EQ(ZoneHoursOfAbbreviation(QStringLiteral("LMT"), false), 24.0);
  EXPECT_EQ(LandCodeOfName(QStringLiteral("TX")), 2045);
  EXPECT_EQ(LandCodeOfName(QStringLiteral("France")), 33);
  EXPECT_EQ(LandCodeOfName(QStringLiteral("Great Britain")), 44);
  EXPECT_EQ(LandCodeOfName(QStringLiteral("Atlantis")), -1);
  // 1.0, -2.0 and 14.5 as the earlier versions stored them.
  const unsigned char one[10] = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F};
  const unsigned char minusTwo[10] = {0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xC0};
  const unsigned char fourteenAndHalf[10] = {0, 0, 0, 0, 0, 0, 0, 0xE8, 0x02, 0x40};
  EXPECT_DOUBLE_EQ(ExtendedToDouble(one), 1.0);
  EXPECT_DOUBLE_EQ(ExtendedToDouble(minusTwo), -2.0);
  EXPECT_DOUBLE_EQ(ExtendedToDouble(fourteenAndHalf), 14.5);
}

TEST_F(ImportTest, TextListsWithAndWithoutHeading) {
  // The same two charts as a tab list with a heading and trailing empty fields, and as a
  // comma list without heading whose lines end with a comma.
  const QString tab = dir.filePath(QStringLiteral("list.txt"));
  WriteImportBytes(tab,
             "Nom\tPrenom\tDate\tHeure\tLat\tLong\tSigne\t\n"
             "Dupont\tJean\t25/12/1990\t09:10\t48.85341\t2.3488\t1\t\t\n"
             "\n"
             "Martin\tZo\xC3\xAB\t01/02/1850\t23:59\t-33.5\t2.5\t-1\t\n");
  const QString comma = dir.filePath(QStringLiteral("list.csv"));
  WriteImportBytes(comma,
             "Dupont,Jean,25/12/1990,09:10,48.85341,2.3488,1,\n"
             "Martin,Zo\xC3\xAB,01/02/1850,23:59,-33.5,2.5,-1,\n");
  for (const QString& file : {tab, comma}) {
    SCOPED_TRACE(file.toStdString());
    QDir(host.folder).removeRecursively();
    TChartImport import(host);
    import.SourceFile = file;
    import.HeadingLine = file == tab;
    const int kinds[] = {5, 6, 18, 17, 34, 43, 44};
    import.Kinds.clear();
    for (int i = 0; i < 7; ++i) {
      import.IncludeField(QStringLiteral("c%1").arg(i), i);
      import.Kinds << Label(kinds[i]);
    }
    EXPECT_EQ(import.ImportRecords(host.folder), 2);
    EXPECT_TRUE(host.errors.isEmpty()) << host.errors.join('\n').toStdString();
    const QStringList files = OutFiles();
    ASSERT_EQ(files.size(), 2);
    const QString dupont = Out(QStringLiteral("Jean Dupont 25-12-1990 09h10m00 HL.astro"));
    ASSERT_TRUE(QFile::exists(dupont)) << files.join('|').toStdString();
    EXPECT_EQ(Key(dupont, "CHART", "nom"), QStringLiteral("Jean Dupont"));
    EXPECT_DOUBLE_EQ(Real(dupont, "CHART", "Hloc"), JulDayOfDateTime(25, 12, 1990, 9, 10, 0));
    EXPECT_NEAR(Real(dupont, "CHART2", "lat"), 48.85341, 1e-9);
    EXPECT_NEAR(Real(dupont, "CHART2", "long"), 2.3488, 1e-9);
    // A sign column of -1 makes the longitude west.
    const QString martin = Out(QStringLiteral("Zoë Martin 01-02-1850 23h59m00 HL.astro"));
    ASSERT_TRUE(QFile::exists(martin)) << files.join('|').toStdString();
    EXPECT_NEAR(Real(martin, "CHART2", "long"), -2.5, 1e-9);
    EXPECT_NEAR(Real(martin, "CHART2", "lat"), -33.5, 1e-9);
  }
}

TEST_F(ImportTest, EachRecordStartsWithoutThePreviousZoneAndBadValuesStopTheImport) {
  const QString file = dir.filePath(QStringLiteral("zones.txt"));
  // The first record carries a zone of its own (3 h east, where the atlas says 1); the
  // second none; the third repeats the second; the fourth has month 13.
  WriteImportBytes(file,
             "A\t10/03/1975\t12:00\t48.85341\t2.3488\t-3:00\n"
             "B\t10/03/1975\t12:00\t48.85341\t2.3488\t\n"
             "B\t10/03/1975\t12:00\t48.85341\t2.3488\t\n"
             "C\t10/13/1975\t12:00\t48.85341\t2.3488\t\n"
             "D\t10/03/1975\t12:00\t48.85341\t2.3488\t\n");
  TChartImport import(host);
  import.SourceFile = file;
  import.HeadingLine = false;
  const int kinds[] = {5, 18, 17, 34, 43, 54};
  import.Kinds.clear();
  for (int i = 0; i < 6; ++i) {
    import.IncludeField(QStringLiteral("c%1").arg(i), i);
    import.Kinds << Label(kinds[i]);
  }
  EXPECT_EQ(import.ImportRecords(host.folder), 3);
  const QString a = Out(QStringLiteral("A 10-03-1975 12h00m00 HL.astro"));
  const QString b = Out(QStringLiteral("B 10-03-1975 12h00m00 HL.astro"));
  const QString b0 = Out(QStringLiteral("B0 10-03-1975 12h00m00 HL.astro"));
  ASSERT_TRUE(QFile::exists(a) && QFile::exists(b) && QFile::exists(b0)) << OutFiles().join('|').toStdString();
  EXPECT_DOUBLE_EQ(Real(a, "CHART", "SpecialTimeZone"), -3.0);
  EXPECT_DOUBLE_EQ(Real(b, "CHART", "SpecialTimeZone"), -24.0);
  // Month 13 is refused with its line and field; the charts written before stay.
  ASSERT_EQ(host.errors.size(), 1);
  EXPECT_TRUE(host.errors[0].contains(QStringLiteral("4"))) << host.errors[0].toStdString();
  EXPECT_TRUE(host.errors[0].contains(Label(18))) << host.errors[0].toStdString();
  EXPECT_FALSE(QFile::exists(Out(QStringLiteral("D 10-03-1975 12h00m00 HL.astro"))));
}

TEST_F(ImportTest, ConfigurationSavedAndLoadedGivesTheSameLists) {
  TChartImport a(host);
  a.Kinds = {Label(5), Label(18), QStringLiteral("-"), Label(34)};
  a.IncludeField(QStringLiteral("Latitude"), 7);
  a.IncludeField(QStringLiteral("Nom (complet)"), 0);
  a.IncludeField(QStringLiteral("Date"), 3);
  a.IncludeField(QStringLiteral("Vide"), 5);
  EXPECT_EQ(a.UsedFields.first(), QStringLiteral("Nom (complet) (0)"));
  ASSERT_TRUE(a.SaveConfiguration(QStringLiteral("essai.imp"), dir.path()));
  EXPECT_FALSE(a.ConfigurationModified);
  TChartImport b(host);
  ASSERT_TRUE(b.LoadConfiguration(dir.filePath(QStringLiteral("essai.filter"))));
  EXPECT_EQ(b.UsedFields, a.UsedFields);
  EXPECT_EQ(b.Kinds, a.Kinds);
  EXPECT_EQ(b.Used, a.Used);
  // The file holds the lines substituted, not as they read.
  QFile f(dir.filePath(QStringLiteral("essai.filter")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_FALSE(QString::fromUtf8(f.readAll()).contains(QStringLiteral("Latitude")));
  // Every kind of the edition's list is a kind the import knows.
  const QStringList offered = TChartImport::KindListOfEdition();
  EXPECT_EQ(offered.size(), 64);
  for (const QString& label : offered)
    if (label != QLatin1String("-")) {
      EXPECT_GT(FieldKindOfLabel(label), 0) << label.toStdString();
    }
}

QByteArray SolarFireRecord(int size, const char* name, const char* city, const char* country, float westLongitude,
                           float latitude, int year, int month, int day, int hour, int minutes, const char* zone,
                           int sex) {
  TBytes r(size);
  r.text(0, name);
  r.text(50, city);
  r.text(70, country);
  r.f32(90, westLongitude);
  r.f32(94, latitude);
  r.i16(98, year);
  r.u8(100, month);
  r.u8(101, day);
  r.u8(102, hour);
  r.u8(103, minutes);
  r.u8(104, 0);
  r.text(109, zone);
  r.u8(115, sex);
  r.text(118, "commentaire");
  return r.b;
}

TEST_F(ImportTest, SolarFireFilesOfBothLayouts) {
  // .sfcht: an 88-byte header and records of 300 bytes; a place the atlas does not hold
  // (Paris moved 2.35 degrees west) keeps its coordinates and zone; "Austin TX" without
  // country is found in Texas.
  const QString sf = dir.filePath(QStringLiteral("charts.sfcht"));
  WriteImportBytes(sf, QByteArray(88, '\0') +
                     SolarFireRecord(300, "Ouest", "Nulle part", "France", 2.35f, 48.85f, 1990, 12, 25, 9, 10, "CET", 2) +
                     SolarFireRecord(300, "Texan", "Austin TX", "", 97.74306f, 30.26715f, 1970, 7, 4, 18, 0, "CST", 1));
  TChartImport import(host);
  ASSERT_TRUE(import.ImportSfchtFile(sf));
  ASSERT_EQ(import.Written.size(), 2) << host.errors.join('\n').toStdString();
  const QString west = import.Written[0];
  EXPECT_NEAR(Real(west, "CHART2", "long"), -2.35, 1e-6);
  EXPECT_DOUBLE_EQ(Real(west, "CHART", "SpecialTimeZone"), -1.0);
  EXPECT_EQ(Key(west, "CHART", "sexe"), QStringLiteral("1"));
  EXPECT_EQ(Key(west, "CHART", "pays"), QStringLiteral("33"));
  const QString texan = import.Written[1];
  EXPECT_EQ(Key(texan, "CHART", "pays"), QStringLiteral("2045"));
  EXPECT_EQ(Key(texan, "CHART", "City"), QStringLiteral("Austin"));
  EXPECT_EQ(Key(texan, "CHART", "sexe"), QStringLiteral("0"));

  // The early .cht layout: 110-byte records from byte 115; latitude direction 0 is south.
  TBytes early(115 + 110);
  early.text(115, "Sydney");
  early.text(145, "Sydney");
  early.text(165, "Australia");
  early.f32(185, -10.0f);
  early.u8(194, 5);
  early.u8(195, 3);
  early.i16(196, 1980);
  early.u8(198, 6);
  early.u8(199, 30);
  early.u8(201, 1);
  early.u8(202, 151);
  early.u8(203, 12);
  early.u8(205, 0);
  early.u8(206, 33);
  early.u8(207, 30);
  const QString cht = dir.filePath(QStringLiteral("early.cht"));
  WriteImportBytes(cht, early.b);
  host.folder = dir.filePath(QStringLiteral("early"));
  ASSERT_TRUE(import.ImportChtFile(cht));
  ASSERT_EQ(import.Written.size(), 1);
  EXPECT_NEAR(Real(import.Written[0], "CHART2", "lat"), -33.5, 1e-9);
  EXPECT_NEAR(Real(import.Written[0], "CHART2", "long"), 151.2, 1e-9);

  // A .cht whose first name field is empty has the later layout (294 + 292 bytes).
  const QString later = dir.filePath(QStringLiteral("later.cht"));
  WriteImportBytes(later, QByteArray(294, '\0') +
                        SolarFireRecord(292, "Tardif", "Nulle part", "France", 2.35f, 48.85f, 2001, 1, 2, 3, 4, "CET", 2));
  host.folder = dir.filePath(QStringLiteral("later"));
  ASSERT_TRUE(import.ImportChtFile(later));
  ASSERT_EQ(import.Written.size(), 1);
  EXPECT_EQ(Key(import.Written[0], "CHART", "nom"), QStringLiteral("Tardif"));
  EXPECT_EQ(Key(import.Written[0], "CHART", "sexe"), QStringLiteral("1"));
}

TEST_F(ImportTest, ChartListsAndAstrologFiles) {
  // .ths: a 48-byte header, records of 253 bytes; the hour is an 80-bit real; a zone below
  // -12 says a special zone follows. Two records of the same name and date.
  auto record = [](double hour, double zone, double special) {
    TBytes r(253);
    r.u8(0, 4);
    r.text(1, "Paul");
    r.u8(51, 3);
    r.text(52, "abc");
    r.i16(102, 14);
    r.i16(104, 7);
    r.i16(106, 1789);
    r.text(134, "Paris");
    r.i16(158, 2931);
    r.i16(160, -141);
    r.i16(164, 33);
    r.u8(167, 1);
    r.f80(169, hour);
    r.f80(179, zone);
    r.f64(194, special);
    return r.b;
  };
  const QString ths = dir.filePath(QStringLiteral("anciens.ths"));
  WriteImportBytes(ths, QByteArray(48, 'x') + record(14.5, -13.0, 0.5) + record(14.5, 0.0, 0.0));
  TChartImport import(host);
  QString destination;
  ASSERT_TRUE(import.ImportThsFiles(ths, destination));
  const QString first = QDir(host.folder).filePath(QStringLiteral("anciens/Paul 14-07-1789 14h30m00 HL.astro"));
  const QString second = QDir(host.folder).filePath(QStringLiteral("anciens/Paul 14-07-1789 14h30m00 HL(2).astro"));
  ASSERT_TRUE(QFile::exists(first) && QFile::exists(second)) << import.Written.join('|').toStdString();
  EXPECT_NEAR(Real(first, "CHART", "Hloc"), JulDayOfDateTime(14, 7, 1789, 14, 30, 0), 1e-9);
  EXPECT_DOUBLE_EQ(Real(first, "CHART", "SpecialTimeZone"), 0.5);
  EXPECT_DOUBLE_EQ(Real(second, "CHART", "SpecialTimeZone"), -24.0);
  EXPECT_EQ(Key(first, "CHART", "commentaire"), QStringLiteral("abc"));

  // Astrolog32: 0°30' west, a zone of one hour east; the place is in no atlas.
  const QString astrolog = dir.filePath(QStringLiteral("astrolog/chart.dat"));
  QDir().mkpath(QFileInfo(astrolog).absolutePath());
  WriteImportBytes(astrolog,
             "@AO  ; Astrolog32 chart info.\n"
             "/qb 12 25 1990 9:10:00 ST -1:00 0:30:00W 48:52:00N\n"
             "/zi \"Jean Test\" \"Lieu-dit inconnu, France\"\n");
  WriteImportBytes(dir.filePath(QStringLiteral("astrolog/other.dat")), "not a chart\n");
  host.folder = dir.filePath(QStringLiteral("fromastrolog"));
  ASSERT_TRUE(import.ImportAstrologFolder(astrolog));
  ASSERT_EQ(import.Written.size(), 1);
  const QString a = import.Written[0];
  EXPECT_EQ(Key(a, "CHART", "nom"), QStringLiteral("Jean Test"));
  EXPECT_NEAR(Real(a, "CHART2", "long"), -0.5, 1e-9);
  EXPECT_NEAR(Real(a, "CHART2", "lat"), 48.866667, 1e-6);
  EXPECT_DOUBLE_EQ(Real(a, "CHART", "SpecialTimeZone"), -1.0);
}

TEST_F(ImportTest, QuickChartLinesBothWays) {
  struct Case {
    const char* line;
    int hour, minutes, year;
    double zone, latitude, longitude;
    const char* city;
    const char* country;
  };
  const Case cases[] = {
      {"Dec 25, 199012:30:00 AM CET-01:00002E20'00\"48N52'00\"Paris,FR", 0, 30, 1990, -1.0, 48.866667, 2.333333,
       "Paris", "FR"},
      {"Jan 01,-004412:30:00 PM LMT+00:09002W30'00\"33S30'00\"A, B,FR", 12, 30, -44, 0.15, -33.5, -2.5, "A, B",
       "FR"},
      {"Mar 03, 200007:05:09 AM INT-03:30080E00'00\"13N00'00\"Madras,IN", 7, 5, 2000, -3.5, 13.0, 80.0, "Madras",
       "IN"},
  };
  for (const Case& c : cases) {
    TQuickChartLine q;
    int column = 0;
    // Columns 1-23 hold the name.
    const QString line = QStringLiteral("Nom").leftJustified(23) + QString::fromLatin1(c.line);
    ASSERT_TRUE(ParseQuickChartLine(line, q, column)) << c.line << " column " << column;
    EXPECT_EQ(q.hour, c.hour) << c.line;
    EXPECT_EQ(q.minutes, c.minutes) << c.line;
    EXPECT_EQ(q.year, c.year) << c.line;
    EXPECT_NEAR(q.zoneHours, c.zone, 1e-9) << c.line;
    EXPECT_NEAR(q.latitude, c.latitude, 1e-6) << c.line;
    EXPECT_NEAR(q.longitude, c.longitude, 1e-6) << c.line;
    EXPECT_EQ(q.city, QString::fromLatin1(c.city));
    EXPECT_EQ(q.countryAbbreviation, QString::fromLatin1(c.country));
  }
  TQuickChartLine q;
  int column = 0;
  EXPECT_FALSE(ParseQuickChartLine(QStringLiteral("Jour 32").leftJustified(23) + QStringLiteral("Dec 32, 1990"), q, column));
  EXPECT_EQ(column, 28);

  // A chart appended and imported again: name (23 characters), date, place and zone.
  TEphem chart;
  chart.Names[D_nom] = QStringLiteral("Jean-Baptiste Poquelin dit Molière");
  tcity paris = SettledParis();
  ASSERT_GE(paris.Indx, 0);
  chart.Date.SetCity(paris);
  chart.Date.TrueJulDay = JulDayOfDateTime(15, 1, 1622, 0, 30, 0);
  const QString qck = dir.filePath(QStringLiteral("missing/quick.qck"));
  QDir().mkpath(QFileInfo(qck).absolutePath());
  ASSERT_TRUE(AppendQuickChart(chart, qck));
  chart.Date.TrueJulDay = JulDayOfDateTime(1, 7, 1990, 12, 30, 15);
  ASSERT_TRUE(AppendQuickChart(chart, qck));
  QFile f(qck);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[1].mid(23, 33), QStringLiteral("Jul 01, 199012:30:15 PM EET-02:00"));
  EXPECT_EQ(lines[1].size(), 100);
  TChartImport import(host);
  ASSERT_TRUE(import.ImportQuickChartFile(qck));
  ASSERT_EQ(import.Written.size(), 2);
  const QString back = import.Written[1];
  EXPECT_EQ(Key(back, "CHART", "nom"), QStringLiteral("Jean-Baptiste Poquelin"));
  EXPECT_DOUBLE_EQ(Real(back, "CHART", "Hloc"), JulDayOfDateTime(1, 7, 1990, 12, 30, 15));
  EXPECT_NEAR(Real(back, "CHART2", "lat"), 48.85341, 1.0 / 3600);
  EXPECT_NEAR(Real(back, "CHART2", "long"), 2.3488, 1.0 / 3600);
  EXPECT_EQ(Key(back, "CHART", "City"), QStringLiteral("Paris"));
  EXPECT_DOUBLE_EQ(Real(back, "CHART", "SpecialTimeZone"), -24.0);
  EXPECT_DOUBLE_EQ(Real(import.Written[0], "CHART", "Hloc"), JulDayOfDateTime(15, 1, 1622, 0, 30, 0));
}

TEST_F(ImportTest, ExportTableOfTheTickedColumns) {
  TEphem e;
  e.Names[D_nom] = QStringLiteral("Export");
  e.Names[d_commentaire] = QStringLiteral("deux\nlignes");
  tcity paris = SettledParis();
  ASSERT_GE(paris.Indx, 0);
  e.Date.SetCity(paris);
  e.Date.TrueJulDay = JulDayOfDateTime(25, 12, 1990, 23, 30, 0);
  e.Kind = 107;
  const QString file = dir.filePath(QStringLiteral("Export 25-12-1990 23h30m00.astro"));
  ASSERT_TRUE(SaveChartFile(file, e, false));
  const QString gone = dir.filePath(QStringLiteral("gone.astro"));

  struct Case {
    std::vector<int> columns;
    int cells;         // cells of a line
    bool leadingTab;   // the name is not exported
    int hourCell;      // the cell of the hour, -1 when none
  };
  const Case cases[] = {{{ecName}, 1, false, -1},
                        {{ecDate}, 7, true, 4},
                        {{ecName, ecComment, ecDate, ecSex, ecPlace, ecZone, ecJulDay, ecSidereal, ecSiderealTime}, 19,
                         false, 5}};
  for (const Case& c : cases) {
    TOptionsExport o{};
    for (int column : c.columns) SetExportColumnTicked(o, column, true);
    const QString out = dir.filePath(QStringLiteral("export.txt"));
    int rows = 0;
    ASSERT_TRUE(ExportCharts({file, gone}, out, o, {}, &rows));
    EXPECT_EQ(rows, 1);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
    const QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    for (const QString& line : lines) {
      EXPECT_EQ(line.split(QLatin1Char('\t')).size(), c.cells) << line.toStdString();
      EXPECT_EQ(line.startsWith(QLatin1Char('\t')), c.leadingTab);
    }
    if (c.columns == std::vector<int>{ecName}) {
      EXPECT_EQ(lines[0], GetResText(QStringLiteral("st_3")));
    }
    if (c.hourCell >= 0) {
      const QStringList cells = lines[1].split(QLatin1Char('\t'));
      EXPECT_EQ(cells[c.hourCell], QStringLiteral("23"));
      EXPECT_EQ(cells[c.hourCell + 1], QStringLiteral("30"));
    }
  }
  // The sidereal time cell against swetest's ARMC / 15 for that moment and place (UT 22:30),
  // within 1e-4 h.
  TOptionsExport o{};
  o.ts = true;
  TAstroEvent chart;
  ASSERT_TRUE(LoadAndComputeChart(file, chart));
  const QString cell = ExportRowLine(chart, o).mid(1);
  double armc = 0;
  for (const QString& line : SwetestOutput({QStringLiteral("-b25.12.1990"), QStringLiteral("-ut22:30"),
                                            QStringLiteral("-house2.3488,48.85341,P"), QStringLiteral("-p"),
                                            QStringLiteral("-fPl")})
                                 .split('\n'))
    if (line.startsWith(QLatin1String("ARMC"))) armc = line.mid(4).trimmed().toDouble();
  ASSERT_GT(armc, 0);
  EXPECT_NEAR(cell.toDouble(), armc / 15.0, 1e-4);
}

TEST_F(ImportTest, DamagedFilesGiveChartsOrAClearError) {
  // Seeds of every reader; each mutation must end in charts written into the chosen folder
  // or a clear error, never a crash or a hang.
  const QByteArray sfcht = QByteArray(88, '\0') +
                           SolarFireRecord(300, "Ouest", "Paris", "France", -2.35f, 48.85f, 1990, 12, 25, 9, 10, "CET", 2);
  TBytes ths(48 + 253);
  ths.u8(48, 4);
  ths.text(49, "Paul");
  ths.i16(48 + 102, 14);
  ths.i16(48 + 104, 7);
  ths.i16(48 + 106, 1789);
  ths.f80(48 + 169, 14.5);
  struct Seed {
    const char* name;
    QByteArray bytes;
  };
  const Seed seeds[] = {
      {"seed.sfcht", sfcht},
      {"seed.ths", ths.b},
      {"seed.qck", "Minuit et demie        Dec 25, 199012:30:00 AM CET-01:00002E20'00\"48N52'00\"Paris,FR\r\n"},
      {"seed.dat", "Astrolog32 chart info\n/qb 12 25 1990 9:10:00 ST -1:00 0:30:00W 48:52:00N\n/zi \"J\" \"P, F\"\n"},
      {"seed.txt", "Dupont\t25/12/1990\t09:10\t48N52\t2E20\t-01:00\n"},
  };
  TFuzzMutator mutator(20240611);
  for (const Seed& s : seeds) {
    for (int round = 0; round < 100; ++round) {
      QTemporaryDir work;
      const QString file = work.filePath(QString::fromLatin1(s.name));
      WriteImportBytes(file, mutator.Mutate(s.bytes));
      host.folder = work.filePath(QStringLiteral("out"));
      host.errors.clear();
      TChartImport import(host);
      import.HeadingLine = false;
      if (QByteArray(s.name).endsWith(".txt")) {
        import.SourceFile = file;
        const int kinds[] = {5, 18, 17, 33, 42, 54};
        import.Kinds.clear();
        for (int i = 0; i < 6; ++i) {
          import.IncludeField(QStringLiteral("c%1").arg(i), i);
          import.Kinds << Label(kinds[i]);
        }
        import.ImportRecords(host.folder);
      } else {
        import.ImportFile(file, 1, true, true);
      }
      // Nothing is written outside the chosen folder.
      const QStringList here = QDir(work.path()).entryList(QDir::Files);
      EXPECT_EQ(here, QStringList{QString::fromLatin1(s.name)}) << s.name;
      for (const QString& w : import.Written) {
        EXPECT_TRUE(w.startsWith(host.folder)) << w.toStdString();
        TEphem back;
        EXPECT_TRUE(LoadChartFile(w, back)) << w.toStdString();
      }
    }
  }
}

// A file of other programs that can hold no chart (empty, zeros, cut inside its header, or
// read to its end without a chart) says so in one message naming the file, asks nothing,
// and writes nothing; the dialog stays open for another choice.
TEST_F(ImportTest, FilesWithoutAChartSaySoAndWriteNothing) {
  struct Case {
    const char* name;
    QByteArray bytes;
    QString reason;
  };
  const QByteArray words = QByteArray("Ceci n'est pas un theme. ").repeated(4);  // 100 bytes of text
  const Case cases[] = {
      {"vide.sfcht", QByteArray(), GetResText("impo_empty")},
      {"zeros.sfcht", QByteArray(50, '\0'), FormatResText("impo_cut", 50)},
      {"coupe.sfcht", QByteArray(87, 'h'), FormatResText("impo_cut", 87)},
      {"vide.cht", QByteArray(), GetResText("impo_empty")},
      {"zeros.cht", QByteArray(50, '\0'), FormatResText("impo_cut", 50)},
      {"coupe.cht", words, FormatResText("impo_cut", 100)},
      // An empty first name says the later layout, whose header this file does not hold.
      {"tardif.cht", QByteArray(200, '\0'), FormatResText("impo_cut", 200)},
      {"vide.ths", QByteArray(), GetResText("impo_empty")},
      {"zeros.ths", QByteArray(50, '\0'), GetResText("impo_none")},
      {"coupe.ths", QByteArray(47, 'h'), FormatResText("impo_cut", 47)},
      {"sansnom.ths", QByteArray(48 + 253 * 2, '\0'), GetResText("impo_none")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(host.folder).removeRecursively();
    QDir().mkpath(host.folder);
    const QString file = dir.filePath(QString::fromLatin1(c.name));
    WriteImportBytes(file, c.bytes);
    auto* rec = RecordingMessageBoxService();
    ASSERT_NE(rec, nullptr);
    rec->requests.clear();
    TDlgImportTxtThms dialog;
    dialog.PresetFolder = host.folder;
    dialog.PresetAnswers = true;
    dialog.show();
    dialog.HandleFiles({file}, 5);
    ASSERT_EQ(rec->requests.size(), 1u);
    EXPECT_EQ(rec->requests[0].kind, TMessageKind::Error);
    EXPECT_TRUE(rec->requests[0].message.contains(QDir::toNativeSeparators(file))) << rec->requests[0].message.toStdString();
    EXPECT_TRUE(rec->requests[0].message.contains(c.reason)) << rec->requests[0].message.toStdString();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_TRUE(dialog.Import().Written.isEmpty());
    EXPECT_TRUE(QDir(host.folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
  }
  // The English edition says it in English.
  SetLanguage(LangEnglish);
  const QString file = dir.filePath(QStringLiteral("zeros.sfcht"));
  TChartImport import(host);
  host.errors.clear();
  EXPECT_FALSE(import.ImportFile(file, 1, true, true));
  ASSERT_EQ(host.errors.size(), 1);
  EXPECT_TRUE(host.errors[0].contains(QStringLiteral("ends at byte 50"))) << host.errors[0].toStdString();
  SetLanguage(LangFrench);
}

// A line of a text list without its date or its place is refused with its line number
// (blank lines counted): no chart at 0°N 0°E on 1 January 2000.
TEST_F(ImportTest, TextListLinesWithoutDateOrPlaceAreRefusedByLine) {
  struct Case {
    const char* text;
    const char* key;
    int line;
    int written;
  };
  const Case cases[] = {
      {"A\t25/12/1990\t09:10\t48.85341\t2.3488\n\nB\t\t09:10\t48.85341\t2.3488\n", "impo_nodate", 3, 1},
      {"C\t25/12/1990\t09:10\t\t\n", "impo_noplace", 1, 0},
      {"D\t25/12/1990\t09:10\t48.85341\t\n", "impo_noplace", 1, 0},
      {"\n\n", "impo_none", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    QDir(host.folder).removeRecursively();
    host.errors.clear();
    const QString file = dir.filePath(QStringLiteral("liste.txt"));
    WriteImportBytes(file, c.text);
    TChartImport import(host);
    import.SourceFile = file;
    import.HeadingLine = false;
    const int kinds[] = {5, 18, 17, 34, 43};
    import.Kinds.clear();
    for (int i = 0; i < 5; ++i) {
      import.IncludeField(QStringLiteral("c%1").arg(i), i);
      import.Kinds << Label(kinds[i]);
    }
    EXPECT_EQ(import.ImportRecords(host.folder), c.written);
    ASSERT_EQ(host.errors.size(), 1);
    const QString expected = c.line > 0 ? FormatResText(QString::fromLatin1(c.key), c.line) : GetResText(c.key);
    EXPECT_TRUE(host.errors[0].contains(expected)) << host.errors[0].toStdString();
    EXPECT_EQ(OutFiles().size(), c.written);
    for (const QString& f : OutFiles()) EXPECT_NE(Real(Out(f), "CHART2", "lat"), 0.0);
  }
}

// Values and file names that look like markup reach the import's boxes as text: each
// message, shown in the real box, shows them as typed, makes no element, runs nothing,
// and the box waits for its answer.
TEST_F(ImportTest, HostileValuesAndFileNamesShowAsTypedInTheBoxes) {
  for (const QString& name : HostileNames()) {
    SCOPED_TRACE(name.toStdString());
    QStringList messages;
    // A field value that is not a number.
    const QString list = dir.filePath(QStringLiteral("hostile.txt"));
    WriteImportBytes(list, ("A\t25/12/1990\t" + name + "\t48.85341\t2.3488\n").toUtf8());
    TChartImport import(host);
    import.SourceFile = list;
    import.HeadingLine = false;
    const int kinds[] = {5, 18, 15, 34, 43};
    import.Kinds.clear();
    for (int i = 0; i < 5; ++i) {
      import.IncludeField(QStringLiteral("c%1").arg(i), i);
      import.Kinds << Label(kinds[i]);
    }
    host.errors.clear();
    import.ImportRecords(host.folder);
    ASSERT_EQ(host.errors.size(), 1);
    messages << host.errors[0];
    // A file the reader cannot open, named so (its "/" make folders of it).
    host.errors.clear();
    import.ImportFile(dir.filePath(name + QStringLiteral(".sfcht")), 1, true, true);
    ASSERT_EQ(host.errors.size(), 1);
    messages << host.errors[0];
    for (const QString& message : messages) {
      const TBoxShown shown = ShowInRealBox(TMessageKind::Error, message);
      EXPECT_TRUE(shown.text.contains(name)) << shown.text.toStdString();
      EXPECT_EQ(shown.injected, 0);
      EXPECT_FALSE(shown.pwned);
      EXPECT_EQ(shown.answer, mrOk);
    }
    // The question before reading a real file of that name ("/" cannot be in a file name).
    QString fileName = name;
    fileName.replace(u'/', u' ');
    const QString real = dir.filePath(fileName + QStringLiteral(".sfcht"));
    WriteImportBytes(real, QByteArray(88, '\0') + SolarFireRecord(300, "Ouest", "Nulle part", "France", 2.35f, 48.85f,
                                                                  1990, 12, 25, 9, 10, "CET", 2));
    class TAskingHost : public TScriptedHost {
    public:
      QStringList questions;
      bool AskYes(const QString& text) override {
        questions << text;
        return false;
      }
    } asking;
    TChartImport asked(asking);
    asked.ImportFile(real, 1, true, true);
    ASSERT_EQ(asking.questions.size(), 1);
    const TBoxShown shown = ShowInRealBox(TMessageKind::AskYesNo, asking.questions[0]);
    EXPECT_TRUE(shown.text.contains(fileName)) << shown.text.toStdString();
    EXPECT_EQ(shown.injected, 0);
    EXPECT_FALSE(shown.pwned);
    EXPECT_EQ(shown.answer, mrNo);
    QFile::remove(real);
  }
}

}  // namespace
