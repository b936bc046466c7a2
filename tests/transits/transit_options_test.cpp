// The transit settings record and its files: the legacy configuration converted, every
// file round-tripped in its byte layout, unexplained sizes refused, a lost default given
// back, the reserved names, and the files the program ships.
#include "transit_fixture.h"

#include "foundation/IniFile.h"
#include "transits/TransitOptions.h"

#include <QtEndian>
#include <cstring>

// The program's own copy of the default selections withdrawn and given back (outside
// any namespace, as the resource functions are global).
static void WithdrawTransitDefaults() { Q_CLEANUP_RESOURCE(transit_defaults); }
static void GiveBackTransitDefaults() { Q_INIT_RESOURCE(transit_defaults); }

namespace {

// A legacy configuration of 3944 bytes written field by field: 43 body records of 44
// bytes (5-byte point sets of the 40-point numbering, 32 aspect bytes, 2 house bytes),
// the 2050-byte parameter block, then Stations and Eclipses.
class TLegacyPtrWriter {
 public:
  TLegacyPtrWriter() : bytes_(3944, '\0') {}
  void NatalTarget(int record, int legacyPoint) { SetBit(record * 44, legacyPoint); }
  void MovingTarget(int record, int legacyPoint) { SetBit(record * 44 + 5, legacyPoint); }
  void Aspect(int record, int type) { SetBit(record * 44 + 10, type); }
  void House(int record, int house) { SetBit(record * 44 + 42, house); }
  // Parameter block, at 1892.
  void Param(int offset, uint8_t value) { bytes_[1892 + offset] = char(value); }
  void ParamInt(int offset, int32_t value) { qToLittleEndian<int32_t>(value, Data(1892 + offset)); }
  void ParamDouble(int offset, double value) { qToLittleEndian<double>(value, Data(1892 + offset)); }
  void ParamText(int offset, const char* text) { std::memcpy(Data(1892 + offset), text, std::strlen(text)); }
  void Sign(int legacyPoint, int sign) { SetBit(1892 + 674 + legacyPoint * 32, sign); }
  void Stations(uint8_t v) { bytes_[3942] = char(v); }
  void Eclipses(uint8_t v) { bytes_[3943] = char(v); }
  const QByteArray& Bytes() const { return bytes_; }

 private:
  uchar* Data(int at) { return reinterpret_cast<uchar*>(bytes_.data()) + at; }
  void SetBit(int at, int n) { bytes_[at + n / 8] = char(bytes_[at + n / 8] | (1 << (n % 8))); }
  QByteArray bytes_;
};

bool InSet(uint64_t set, int point) { return (set >> point) & 1u; }

class TransitOptionsTest : public TTransitFolderTest {
 protected:
  void UseConfig(const QString& name) {
    TIniFile ini(Lang("Transits.Ini"));
    ini.WriteString("Files", "PrefTransitantesFilename", name);
    ASSERT_TRUE(ini.UpdateFile());
  }
};

TEST_F(TransitOptionsTest, LegacyConfigurationConvertsAndSavesTheFullForm) {
  TLegacyPtrWriter w;
  // Legacy 12 (the one Black Moon), 13 (now 15), 21 (now 23), 22 (now 26) and 39 (now 43).
  struct Body { int legacy; int natal; int aspect; int house; int sign; };
  const Body bodies[] = {{0, 4, 1, 1, 1}, {12, 9, 2, 3, 4}, {13, 17, 3, 5, 6}, {21, 22, 5, 7, 8},
                         {22, 39, 7, 9, 10}, {39, 0, 8, 12, 12}};
  for (const Body& b : bodies) {
    w.NatalTarget(b.legacy, b.natal);
    w.MovingTarget(b.legacy, 1);
    w.Aspect(b.legacy, b.aspect);
    w.House(b.legacy, b.house);
    w.Sign(b.legacy, b.sign);
    w.Param(28 + b.legacy, 1);  // the switch of the moving body
  }
  w.Param(28 + 23, 1);  // legacy 23 is the Vertex (27): forced off on load
  w.Param(71, 1);
  w.ParamInt(72, 11);
  w.ParamInt(100, 88);
  w.ParamText(105, "first text");
  w.ParamText(361, "second text");
  w.Param(617, 1);
  w.Param(628, 1);
  w.Param(665, 7);
  w.ParamDouble(666, 2451545.0);
  w.Param(104, 3);        // a step code where the legacy block may keep one: not taken
  w.ParamInt(629, 1234);  // nor a Part-of-Fortune switch
  w.Stations(1);
  w.Eclipses(0);
  ASSERT_TRUE(WriteAll(Lang("ancien.ptr"), w.Bytes()));
  UseConfig("ancien.ptg");  // another extension reads as .ptr

  // The values the current-parameters file gives before the configuration is read.
  {
    TTransitSettings before;
    before.SetStepCode(2);
    before.SetMovingFortune(1);
    ASSERT_TRUE(WriteAll(Lang("defaut.ptg"), before.PtgFileBytes()));
  }
  TOptionsTransits o;
  ASSERT_TRUE(o.Loaded()) << o.LoadError().toStdString();
  EXPECT_EQ(o.ConfigFileName, "ancien.ptr");
  EXPECT_EQ(o.Stations, 1);
  EXPECT_EQ(o.Eclipses, 0);

  struct Expect { int body, natal, aspect, house, sign; };
  const Expect expected[] = {{0, 4, 1, 1, 1},     {12, 9, 2, 3, 4},    {13, 9, 2, 3, 4},    {14, 9, 2, 3, 4},
                             {15, 19, 3, 5, 6},   {23, 26, 5, 7, 8},   {24, 26, 5, 7, 8},   {25, 26, 5, 7, 8},
                             {26, 43, 7, 9, 10},  {43, 0, 8, 12, 12}};
  for (const Expect& e : expected) {
    SCOPED_TRACE(e.body);
    EXPECT_EQ(o.NatalTargets(e.body), uint64_t(1) << e.natal);
    EXPECT_EQ(o.TransitTargets(e.body), uint64_t(1) << 1);
    for (int a = 0; a < 51; ++a) EXPECT_EQ(o.Aspects(e.body, a), a == e.aspect) << a;
    for (int h = 1; h <= 12; ++h) EXPECT_EQ(o.Houses(e.body, h), h == e.house) << h;
    for (int s = 1; s <= 12; ++s) EXPECT_EQ(o.SignIngresses(e.body, s), s == e.sign) << s;
  }
  for (int p : {0, 12, 13, 14, 15, 23, 43}) EXPECT_EQ(o.MovingBodies(p), 1) << p;
  for (int p : {1, 24, 25, 26, 27, 28, 31}) EXPECT_EQ(o.MovingBodies(p), 0) << p;
  EXPECT_EQ(o.BodySource(), 1);
  EXPECT_EQ(o.Columns(0), 1);
  EXPECT_EQ(o.Columns(11), 1);
  EXPECT_EQ(o.Columns(5), 0);
  EXPECT_EQ(o.StartJulianDay(), JulDayOf(o.PeriodStart.Day, o.PeriodStart.Month, o.PeriodStart.Year) +
                                    (o.PeriodStart.Hours + o.PeriodStart.Minutes / 60.0) / 24.0);
  EXPECT_EQ(o.Params[TTransitSettings::kKeptIntegersAt], 11);
  EXPECT_EQ(o.Params[TTransitSettings::kKeptIntegersAt + 28], 88);
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(o.Params.data()) + TTransitSettings::kText1At), "first text");
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(o.Params.data()) + TTransitSettings::kText2At), "second text");
  EXPECT_EQ(o.Params[TTransitSettings::kKept666At], 7);
  EXPECT_EQ(o.StepCode(), 2) << "the legacy block's step code is not taken";
  EXPECT_EQ(o.MovingFortune(), 1) << "nor its Part-of-Fortune switch";

  ASSERT_TRUE(o.SaveTransitConfigFile());
  const QByteArray saved = ReadAll(Lang("ancien.ptr"));
  ASSERT_EQ(saved.size(), 8051);
  TTransitSettings again;
  ASSERT_TRUE(again.ReadPtrBytes(saved, false));
  EXPECT_EQ(again.BodyConfig, o.BodyConfig);
  EXPECT_EQ(again.Params, o.Params);
  EXPECT_EQ(again.Stations, o.Stations);
}

TEST_F(TransitOptionsTest, FilesRoundTripInTheirLayouts) {
  TTransitSettings s;
  for (int b = 0; b < TTransitSettings::kBodyCount; ++b) {
    s.SetNatalTargets(b, (uint64_t(0x9A5C3F1E7D2B) >> (b % 7)) & ((uint64_t(1) << 48) - 1));
    s.SetTransitTargets(b, uint64_t(1) << b);
    s.SetAspect(b, (b % 50) + 1, true);
    s.SetHouse(b, (b % 12) + 1, true);
    s.SetSignIngresses(b, 12 - b % 12, true);
    s.SetMovingBodies(b, uint8_t(b % 3 == 0));
  }
  for (int i = 0; i < TTransitSettings::kParamSize; ++i)
    if (i < TTransitSettings::kMovingBodiesAt || (i > TTransitSettings::kBodySourceAt && i < TTransitSettings::kSignIngressesAt))
      s.Params[i] = uint8_t(i * 7 + 3);
  s.SetStartJulianDay(2460000.25);
  s.Stations = 1;
  s.Eclipses = 1;

  const QByteArray ptr = s.PtrFileBytes();
  ASSERT_EQ(ptr.size(), 8051);
  TTransitSettings r;
  ASSERT_TRUE(r.ReadPtrBytes(ptr, false));
  EXPECT_EQ(r.BodyConfig, s.BodyConfig);
  EXPECT_EQ(r.Params, s.Params);
  EXPECT_EQ(r.StartJulianDay(), 2460000.25);
  EXPECT_EQ(r.Stations, 1);
  // The factory reading converts the legacy blocks first: the full blocks still win.
  TTransitSettings f;
  ASSERT_TRUE(f.ReadPtrBytes(ptr, true));
  EXPECT_EQ(f.BodyConfig, s.BodyConfig);
  EXPECT_EQ(f.Params, s.Params);

  // The current-parameters file: 3494 bytes written, its first 654 read back.
  const QByteArray ptg = s.PtgFileBytes();
  ASSERT_EQ(ptg.size(), 3494);
  EXPECT_EQ(ptg.mid(3450, 44), QByteArray(reinterpret_cast<const char*>(s.Params.data()) + 28, 44));
  EXPECT_EQ(ptg.mid(2042, 1408), QByteArray(reinterpret_cast<const char*>(s.Params.data()) + 675, 1408));
  TTransitSettings p;
  ASSERT_TRUE(p.ReadPtgBytes(ptg));
  for (int i = 0; i < TTransitSettings::kSignIngressesAt; ++i) {
    if (i >= TTransitSettings::kMovingBodiesAt && i < TTransitSettings::kBodySourceAt) continue;
    if (i >= TTransitSettings::kColumnsAt && i < TTransitSettings::kMovingFortuneAt) continue;
    if (i >= TTransitSettings::kStartJulianDayAt) continue;
    EXPECT_EQ(p.Params[i], s.Params[i]) << "byte " << i;
  }
  EXPECT_FALSE(p.ReadPtgBytes(ptg.left(653)));

  // common_transits.cfg: 56 bytes, or 52 without the symbolic kinds.
  TTransitSettings c;
  c.PeriodStart = {3, 4, 2027, 30, 12};
  c.PeriodEnd = {5, 6, 2028, 15, 8};
  c.ToNatalPass = 1;
  c.Technique = 4;
  c.DasaFilter = 1;
  c.VazKinds = {1, 0, 1, 0};
  const QByteArray common = c.CommonFileBytes();
  ASSERT_EQ(common.size(), 56);
  TTransitSettings d;
  ASSERT_TRUE(d.ReadCommonBytes(common));
  EXPECT_EQ(d.PeriodStart, c.PeriodStart);
  EXPECT_EQ(d.PeriodEnd, c.PeriodEnd);
  EXPECT_EQ(d.Technique, 4);
  EXPECT_EQ(d.DasaFilter, 1);
  EXPECT_EQ(d.VazKinds, c.VazKinds);
  d.VazKinds = {0, 0, 0, 0};
  ASSERT_TRUE(d.ReadCommonBytes(common.left(52)));
  EXPECT_EQ(d.VazKinds, (std::array<uint8_t, 4>{1, 1, 1, 1}));
  EXPECT_FALSE(d.ReadCommonBytes(common.left(50)));
}

// A file of a size that neither form explains is refused by name; the record stays.
TEST_F(TransitOptionsTest, UnexplainedSizesAreRefused) {
  ASSERT_TRUE(WriteAll(Lang("court.ptr"), ReadAll(Lang("defaut.ptr")).left(5000)));
  UseConfig("court.ptr");
  ASSERT_TRUE(QFile::remove(Lang("common_transits.cfg")));
  {
    TOptionsTransits o;
    EXPECT_FALSE(o.Loaded());
    EXPECT_TRUE(o.LoadError().contains("court.ptr")) << o.LoadError().toStdString();
    TTransitSettings blank;
    EXPECT_EQ(o.BodyConfig, blank.BodyConfig) << "the body records stay as they were";
  }
  EXPECT_FALSE(QFileInfo::exists(Lang("common_transits.cfg"))) << "a record that did not load writes nothing";
  EXPECT_EQ(ReadAll(Lang("court.ptr")).size(), 5000);

  // A damaged common file is reported, left as it is and not written over.
  UseConfig("defaut.ptr");
  ASSERT_TRUE(WriteAll(Lang("common_transits.cfg"), QByteArray(40, '\1')));
  {
    TOptionsTransits o;
    EXPECT_TRUE(o.Loaded());
    ASSERT_FALSE(Boxes().empty());
    EXPECT_TRUE(Boxes().back().message.contains("common_transits.cfg"));
  }
  EXPECT_EQ(ReadAll(Lang("common_transits.cfg")), QByteArray(40, '\1'));

  // A missing current-parameters file stops the loading.
  QFile::remove(Lang("defaut.ptg"));
  TOptionsTransits o;
  EXPECT_FALSE(o.Loaded());
  EXPECT_TRUE(o.LoadError().contains("defaut.ptg"));
}

// A configuration found nowhere falls back on the default; a default gone from the
// folder is written back from the program's own copy, with one message, and only a
// program without that copy refuses to load, naming the file.
TEST_F(TransitOptionsTest, MissingConfigurationFallsBackOnTheDefaultWhichIsGivenBack) {
  UseConfig("absent");
  {
    TOptionsTransits o;
    ASSERT_TRUE(o.Loaded());
    EXPECT_EQ(o.ConfigFileName, "defaut.ptr");
    o.ConfigFileName = "mine.ptr";
  }
  EXPECT_EQ(ReadIniValue(Lang("Transits.Ini"), "Files", "PrefTransitantesFilename"), QString("mine.ptr"));
  EXPECT_EQ(ReadIniValue(Lang("Transits.Ini"), "Files", "PrefViewListFilename"), QString("defaut.pvt"));
  EXPECT_TRUE(Boxes().empty());

  const QByteArray built = ReadAll(QString::fromLocal8Bit(keptBase_) + "/Ressources/FR/defaut.ptr");
  ASSERT_EQ(built.size(), TTransitSettings::kPtrSize);
  for (const char* named : {"mine.ptr", "defaut.ptr"}) {
    SCOPED_TRACE(named);
    UseConfig(named);
    ASSERT_TRUE(QFile::remove(Lang("defaut.ptr")));
    RecordingMessageBoxService()->requests.clear();
    {
      TOptionsTransits o;
      ASSERT_TRUE(o.Loaded()) << o.LoadError().toStdString();
      EXPECT_EQ(o.ConfigFileName, "defaut.ptr");
      TTransitSettings shipped;
      ASSERT_TRUE(shipped.ReadPtrBytes(built, false));
      EXPECT_EQ(o.BodyConfig, shipped.BodyConfig);
    }
    EXPECT_EQ(ReadAll(Lang("defaut.ptr")), built);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].kind, TMessageKind::Info);
    EXPECT_TRUE(Boxes()[0].message.contains(Lang("defaut.ptr"))) << Boxes()[0].message.toStdString();
    TOptionsTransits again;
    EXPECT_TRUE(again.Loaded());
    EXPECT_EQ(Boxes().size(), 1u) << "the default given back is read as it is";
  }

  // A program that carries no copy (its resource withdrawn) refuses, naming the file.
  ASSERT_TRUE(QFile::remove(Lang("defaut.ptr")));
  WithdrawTransitDefaults();
  {
    TOptionsTransits o;
    EXPECT_FALSE(o.Loaded());
    EXPECT_TRUE(o.LoadError().contains(Lang("defaut.ptr"))) << o.LoadError().toStdString();
  }
  GiveBackTransitDefaults();
  EXPECT_FALSE(QFileInfo::exists(Lang("defaut.ptr")));
}

// The names of the program's own files are refused alike in both editions; the transit
// files it installs come from the one table the generator writes them from.
TEST_F(TransitOptionsTest, ReservedConfigurationNames) {
  struct Case { const char* name; const char* extension; bool replaceable; };
  const Case cases[] = {
      {"Roue de 90", ".ptr", false},           {"natal", ".ptr", true},
      {"natal", ".cop", false},                {"Transits.ptg", ".ptg", false},
      {"transits", ".ptr", true},              {"lentes", ".PTG", false},
      {"Toutes les Planètes.ptr", ".ptr", false}, {"Defaut.orbv2", ".orbv2", false},
      {"default", ".ptr", false},              {"Default.ptr", ".cop", false},
      {"default", ".orbv2", false},            {"defaut", ".ptg", false},
      {"Transits Month calendar", ".ptr", false}, {"transits calendrier mensuel.ptr", ".PTR", false},
      {"Transits Month calendar", ".cop", true}, {"Transits calendrier mensuel", ".ptg", true},
      {"mes transits", ".ptr", true},          {"carte héliocentrique", ".cfgo2", false},
  };
  for (int lang : {LangFrench, LangEnglish}) {
    SetLanguage(lang);
    SCOPED_TRACE(lang == LangEnglish ? "English" : "French");
    for (const Case& c : cases) {
      const size_t before = Boxes().size();
      EXPECT_EQ(TOptionsTransits::CanReplaceConfig(QString::fromUtf8(c.name), c.extension), c.replaceable) << c.name;
      EXPECT_EQ(Boxes().size(), before + (c.replaceable ? 0 : 1)) << c.name;
    }
    EXPECT_TRUE(Boxes().back().message.contains(QString::fromUtf8("carte héliocentrique")));
    // Every file of the table is in its folder, written by the generator, and refused.
    for (const TShippedTransitFile& f : kShippedTransitFiles)
      for (const auto& [folder, name] : {std::pair{"FR", f.french}, std::pair{"EN", f.english}}) {
        const QString file = QString::fromUtf8(name);
        EXPECT_TRUE(QFileInfo::exists(dir_.path() + "/Ressources/" + folder + "/" + file)) << name;
        EXPECT_TRUE(TOptionsTransits::IsReservedConfig(file, "." + QFileInfo(file).suffix())) << name;
      }
  }
  SetLanguage(LangFrench);
  EXPECT_TRUE(Boxes().back().message.contains(QString::fromUtf8("configuration shipped with")));
}

// The files the program ships load, in both editions, and say what the table says.
TEST_F(TransitOptionsTest, ShippedFilesLoad) {
  for (int lang : {LangFrench, LangEnglish}) {
    SetLanguage(lang);
    const bool english = lang == LangEnglish;
    for (const char* calendar : {"Transits calendrier mensuel.ptr", "Transits Month calendar.ptr"}) {
      if (QString(calendar).contains("Month") != english) continue;
      const QString folder = dir_.path() + (english ? "/Ressources/EN/" : "/Ressources/FR/");
      EXPECT_EQ(ReadAll(folder + calendar).size(), 8051) << calendar;
      EXPECT_EQ(ReadAll(folder + (english ? "default.ptg" : "defaut.ptg")).size(), 3494);
      EXPECT_EQ(ReadAll(folder + "common_transits.cfg").size(), 56);
    }
    TOptionsTransits o;
    ASSERT_TRUE(o.Loaded()) << o.LoadError().toStdString();
    EXPECT_EQ(o.ConfigFileName, english ? "default.ptr" : "defaut.ptr");
    for (int p = 0; p <= 10; ++p) EXPECT_EQ(o.MovingBodies(p), 1) << p;
    EXPECT_EQ(o.MovingBodies(16), 0);
    for (int t : {0, 9, 10, 16, 17}) EXPECT_TRUE(InSet(o.NatalTargets(0), t)) << t;
    EXPECT_FALSE(InSet(o.NatalTargets(0), 11));
    EXPECT_EQ(o.TransitTargets(3), 0u);
    for (int a = 1; a <= 8; ++a) EXPECT_TRUE(o.Aspects(5, a)) << a;
    EXPECT_FALSE(o.Aspects(5, 9));
    EXPECT_TRUE(o.Houses(6, 1) && o.Houses(6, 12));
    EXPECT_TRUE(o.SignIngresses(1, 12));
    EXPECT_EQ(o.Stations, 1);
    EXPECT_EQ(o.Technique, 0);
    EXPECT_EQ(o.BodySource(), 1);
    ASSERT_TRUE(o.RestoreFactoryConfig()) << o.LoadError().toStdString();
    EXPECT_EQ(o.MovingBodies(18), 1) << "the factory selection moves Chiron";
    EXPECT_TRUE(o.Aspects(2, 31));
  }
  SetLanguage(LangFrench);
  EXPECT_EQ(ReadAll(Factory()).size(), 8051);
}

// The period filter reads the factory selection and keeps it as the current parameters.
TEST_F(TransitOptionsTest, PeriodFilterTakesTheFactorySelection) {
  TOptionsTransits o;
  ASSERT_TRUE(o.Loaded());
  o.DasaFilter = 0;
  EXPECT_TRUE(o.UpdateForPeriods());
  EXPECT_EQ(o.MovingBodies(18), 0) << "without the filter nothing changes";
  o.DasaFilter = 1;
  ASSERT_TRUE(o.UpdateForPeriods());
  EXPECT_EQ(o.MovingBodies(18), 1);
  EXPECT_FALSE(o.SaveTransitConfigFile()) << "the factory selection is never saved as the user's";
  TTransitSettings written;
  ASSERT_TRUE(written.ReadCommonBytes(ReadAll(Lang("common_transits.cfg"))));
  EXPECT_EQ(written.DasaFilter, 1);
  QFile::remove(Factory());
  EXPECT_FALSE(o.RestoreFactoryConfig());
  EXPECT_TRUE(o.LoadError().contains(QString::fromUtf8("toutes les planètes.ptr")));
}

}  // namespace
