// Conversion of configurations of the earlier version, on fixtures written field
// by field at the offsets of their record layout.
#include "foundation/ConfigurationFile.h"
#include "foundation/Language.h"
#include "foundation/LegacyConfiguration.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "legacy_fixture_helpers.h"
#include "options_helpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>

namespace {

// Gives each test a language folder FR and a folder old for its binary files. LoadConfiguration
// works on the global Vars and reports through the message service, so both are replaced here and
// put back in TearDown, along with ChartsLayoutKind. The recording service lets a test count the
// messages shown and read them.
class LegacyConfigurationTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    saved = Vars;
    savedKind = ChartsLayoutKind;
    ConfigurationEnvironment() = {};
    // Converted configurations are saved in this folder, so a test can look there for the text
    // file that a load made, or check that none appeared.
    ConfigurationEnvironment().languageFolder = dir.filePath("FR/");
    QDir(dir.path()).mkpath("FR");
    QDir(dir.path()).mkpath("old");
    previous = InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
    SetLanguage(LangFrench);
    Vars = DefaultVariables(LangFrench);
  }
  void TearDown() override {
    // Hands ownership of the former service back. The recording one goes out of use here, so the
    // reference from Shown() is only good within a test.
    InstallMessageBoxService(std::move(previous));
    Vars = saved;
    ChartsLayoutKind = savedKind;
    ConfigurationEnvironment() = {};
  }
  // Files go into old, outside the language folder, so that a converted copy cannot be mistaken
  // for its source.
  QString WriteOld(const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath("old/" + name);
    WriteFileText(path, bytes);
    return path;
  }
  // Returns the live list and not a copy, so clearing it here empties the service's own record.
  std::vector<TRecordingMessageBoxService::Request>& Shown() { return RecordingMessageBoxService()->requests; }

  // The tests use two sizes: 7652 bytes for the fixed part alone and 8889 for a file with the
  // extension block and the last parts.
  static TLegacyFixture Typical(qsizetype size) { return TypicalLegacyFixture(size); }

  QTemporaryDir dir;
  TVariables saved;
  int32_t savedKind = 0;
  std::unique_ptr<TMessageBoxService> previous;
};

TEST_F(LegacyConfigurationTest, AFixedPartOnlyFileIsConvertedAndSavedAsText) {
  // Set away from its usual value before the load. The check further down expects the same 2,
  // since the conversion must leave this option alone.
  Vars.RegletteDeclLatDegUsed = 2;
  const QString path = WriteOld("Ancienne.cfg", Typical(7652).bytes);
  ASSERT_TRUE(LoadConfiguration(path));
  EXPECT_TRUE(Shown().empty());

  EXPECT_EQ(Vars.fontchart, "Arial");
  EXPECT_EQ(Vars.signeColor[3], 0x00112233u);
  // Old point 12 becomes points 12, 13 and 14; old 23 points 24 and 25; old 39 point 43.
  EXPECT_EQ(Vars.PlanesColors[12], 0xAAu);
  EXPECT_EQ(Vars.PlanesColors[13], 0xAAu);
  EXPECT_EQ(Vars.PlanesColors[14], 0xAAu);
  EXPECT_EQ(Vars.PlanesColors[24], 0xBBu);
  EXPECT_EQ(Vars.PlanesColors[25], 0xBBu);
  EXPECT_EQ(Vars.PlanesColors[43], 0xCCu);
  EXPECT_TRUE(Vars.AspectsCarte[12] && Vars.AspectsCarte[13] && Vars.AspectsCarte[14]);
  EXPECT_TRUE(Vars.CorpsRecherches1[24] && Vars.CorpsRecherches1[25]);
  // Old point 23 moves on to 24 and 25, so its flag must not stay behind at 23 as well.
  EXPECT_FALSE(Vars.CorpsRecherches1[23]);
  EXPECT_EQ(Vars.PlanesOnAsc[2][13], 3);
  EXPECT_EQ(Vars.PlanesOnAsc[11][43], 4);
  EXPECT_EQ(Vars.PlanesOnAsc[0][12], 0);  // rows are the earlier version's rows, not shifted
  EXPECT_EQ(FaceNameText(Vars.TextInterpOptions_tf), "Times New Roman");
  EXPECT_EQ(Vars.TextInterpOptions_fs, 10);
  EXPECT_EQ(Vars.FontSize, 10);
  EXPECT_TRUE(Vars.TruePositions);
  EXPECT_EQ(Vars.UranusStyle, -2);
  EXPECT_EQ(Vars.nomdutheme, "Jeanne Dupré");
  EXPECT_TRUE(Vars.nomdufichierthemes.isEmpty());
  EXPECT_EQ(Vars.CabinetAstro, "Cabinet Lune");
  EXPECT_EQ(Vars.valeursideral, 24.1);
  EXPECT_EQ(Vars.OrbeGenerale, 0.00001);
  EXPECT_EQ(Vars.VillePredefine.namecity, "Lyon");
  EXPECT_EQ(Vars.VillePredefine.pays, 33);
  EXPECT_EQ(Vars.VillePredefine.index, -1);
  EXPECT_EQ(Vars.DiffsvpAnayamsa, -0.75);
  EXPECT_EQ(Vars.DureeAnneeCycleIndien, 365.2422);
  EXPECT_FALSE(Vars.UsesEPoint);
  EXPECT_TRUE(Vars.UseParallaxInRL);
  EXPECT_EQ(Vars.SVPUsed, 1);
  EXPECT_EQ(Vars.Harmonic, 1);
  EXPECT_EQ(Vars.Print_Options.bits, (1 << Prt_Chart) | (1 << Prt_Harmo));
  EXPECT_TRUE(Vars.AspectsUsed[5]);
  EXPECT_TRUE(Vars.AspectsUsed[48]);
  EXPECT_EQ(Vars.StarsOrbInMn, 5);
  // The layout kind is a global outside Vars, so comparing Vars alone would not notice it.
  EXPECT_EQ(ChartsLayoutKind, 0);
  EXPECT_TRUE(Vars.OptionsExport.maisons[1]);
  EXPECT_TRUE(Vars.OptionsExport.Planes[43]);
  EXPECT_TRUE(Vars.OptionsExport.date);
  EXPECT_EQ(Vars.DefaultDomif, 8);
  EXPECT_TRUE(Vars.NoUseExils);
  EXPECT_EQ(Vars.RegletteDeclLatDegUsed, 2);
  // The optional parts are absent: their own values.
  const std::array<uint8_t, 7> gochar = {DefaultVariables(LangFrench).Array_DC_Gochar[0], 4, 5, 8, 9, 11, 14};
  // Entry 0 keeps the value of the default record, while the other six get fixed numbers.
  EXPECT_EQ(Vars.Array_DC_Gochar, gochar);
  EXPECT_EQ(Vars.LilithAnalysed, 13);
  EXPECT_EQ(Vars.FontColorPrintTitle, 6261650u);
  // Without the extension block the rulers stay as they were.
  EXPECT_EQ(Vars.Maitrises, DefaultVariables(LangFrench).Maitrises);
  // Options the earlier version did not have.
  EXPECT_EQ(Vars.horaryDomification, 6);
  EXPECT_TRUE(Vars.HoraryTropical);
  EXPECT_TRUE(Vars.HoraryInfos);
  // The traditional design (0), which draws the houses a horary chart is read by.
  EXPECT_EQ(Vars.HoraryChartDesign, 0);
  EXPECT_EQ(Vars.arrayResizeCharts[0], 72);
  EXPECT_EQ(Vars.arrayResizeCharts[6], 60);
  EXPECT_TRUE(Vars.ShowSynastryTip);

  // Saved at once as a text configuration of the same base name in the language folder.
  const QString text = dir.filePath("FR/Ancienne.cfgo2");
  ASSERT_TRUE(QFile::exists(text));
  // The converted record is kept, and Vars goes back to the defaults before the text file is read.
  // Equal values afterwards can then only come from that file, which shows that the widened tables
  // survive being saved as text.
  const TVariables converted = Vars;
  Vars = DefaultVariables(LangFrench);
  ASSERT_TRUE(LoadConfiguration(text));
  EXPECT_EQ(Vars.nomdutheme, converted.nomdutheme);
  EXPECT_EQ(Vars.PlanesOnAsc, converted.PlanesOnAsc);
  EXPECT_EQ(Vars.PlanesColors, converted.PlanesColors);
}

TEST_F(LegacyConfigurationTest, TheExtensionBlockAndTheLastPartsAreRead) {
  TLegacyFixture f = Typical(8889);
  // Seven consecutive bytes, 20 to 26, fill the seven entries in order. Distinct values would
  // reveal a shift by even one place.
  for (int i = 0; i < 7; ++i) f.U8(7652 + i, uint8_t(20 + i));
  f.U8(7659, 1);                          // CanUseDomifNatal
  f.U8(7660, 12);                         // LilithAnalysed, replaced by the second one
  f.U8(7661 + 30, 1);                     // AspectsCarte point 30
  f.U8(7696 + 43, 1);                     // CorpsRecherches1 point 43
  // The offsets join up from here. A row takes 44 bytes, so row 6 starts at 8136 + 220 = 8356, and
  // twelve rows end at 8664. There 44 colours of four bytes begin, followed at 8840 by 44 flags up
  // to 8883, one byte at 8884, and a last colour that ends the file at 8889.
  f.U8(8136 + 44 * 5 + 40, 2);            // PlanesOnAsc row 6 point 40
  f.U32(8664 + 4 * 43, 0x00ABCDEF);       // PlanesColors point 43
  f.U8(8664 + 176 + 42, 1);               // PlanesAspected point 42
  f.U8(8884, 14);                         // LilithAnalysed
  f.U32(8885, 0x00102030);                // FontColorPrintTitle
  ASSERT_TRUE(LoadConfiguration(WriteOld("Complete.dat", f.bytes)));
  EXPECT_EQ(Vars.Array_DC_Gochar[0], 20);
  EXPECT_EQ(Vars.Array_DC_Gochar[6], 26);
  EXPECT_TRUE(Vars.CanUseDomifNatal);
  EXPECT_TRUE(Vars.AspectsCarte[30]);
  EXPECT_FALSE(Vars.AspectsCarte[12]);  // the block replaces the widened 43 points
  EXPECT_TRUE(Vars.CorpsRecherches1[43]);
  EXPECT_EQ(Vars.PlanesOnAsc[5][40], 2);
  // The fixed part gave this cell a 3 in the test above. The extension block holds 0 there, and
  // the block wins even when its value is 0.
  EXPECT_EQ(Vars.PlanesOnAsc[2][13], 0);
  EXPECT_EQ(Vars.PlanesColors[43], 0x00ABCDEFu);
  EXPECT_TRUE(Vars.PlanesAspected[42]);
  // Two places hold this value, 12 at 7660 and 14 at 8884, and the later one counts.
  EXPECT_EQ(Vars.LilithAnalysed, 14);
  EXPECT_EQ(Vars.FontColorPrintTitle, 0x00102030u);
  // Rulers of old point 12 go to points 12, 13 and 14; point 32 has none.
  const std::array<uint8_t, 3> rulers = {5, 6, 7};
  EXPECT_EQ(Vars.Maitrises[12], rulers);
  EXPECT_EQ(Vars.Maitrises[14], rulers);
  EXPECT_EQ(Vars.Maitrises[32], (std::array<uint8_t, 3>{0, 0, 0}));
}

TEST_F(LegacyConfigurationTest, FilesThatCannotBeOursChangeNothing) {
  struct Case {
    const char* what;
    QByteArray bytes;
  };
  TLegacyFixture nanReal = Typical(7652);
  // These ten bytes are the extended real read into DiffsvpAnayamsa. With all bits of the exponent
  // and the fraction set, they form a NaN.
  nanReal.bytes.replace(4738, 10, QByteArray("\xff\xff\xff\xff\xff\xff\xff\xff\xff\x7f", 10));
  TLegacyFixture badNature = Typical(7652);
  // The byte lies in the first row of PlanesOnAsc, which starts at 5421. Codes such as 2, 3 and 4
  // are accepted elsewhere in these tests, while 9 is not.
  badNature.U8(5421 + 7, 9);
  TLegacyFixture badRuler = Typical(7652);
  // A ruler is the number of a sign, and 13 is one past the twelfth.
  badRuler.I32(4889, 13);
  TLegacyFixture badName = Typical(7652);
  // The name at 1144 starts with its length, and 255 claims more characters than the slot holds.
  badName.U8(1144, 255);
  const Case cases[] = {
      {"cut in the fixed part", Typical(7652).bytes.left(5000)},
      {"cut inside the extension block", Typical(8889).bytes.left(8000)},
      {"longer than any such file", Typical(8889).bytes + QByteArray(100, '\0')},
      {"an extended real that is not a number", nanReal.bytes},
      {"a functional nature out of its codes", badNature.bytes},
      {"a ruler that is no sign", badRuler.bytes},
      {"a chart name longer than its slot", badName.bytes},
  };
  for (const Case& c : cases) {
    // Emptied for each case, so that the single message expected below belongs to this file.
    Shown().clear();
    TVariables before = DefaultVariables(LangFrench);
    // Every key is moved off its default first. A failed load that had written a few fields, or
    // had reset the record to its defaults, would then differ from the copy.
    for (const TConfigKey& key : ConfigurationKeys()) SetAwayFromDefault(key, before);
    Vars = before;
    EXPECT_FALSE(LoadConfiguration(WriteOld("Bad.cfg", c.bytes))) << c.what;
    // The whole record is compared, so a conversion may only touch Vars once the entire file has
    // been accepted.
    EXPECT_TRUE(Vars == before) << c.what;
    ASSERT_EQ(Shown().size(), 1u) << c.what;
    // The message names the file without its folder.
    EXPECT_EQ(Shown()[0].message, FormatResText("errcfgc", QString("Bad.cfg"))) << c.what;
    // A refused file must not leave a text configuration behind, which would otherwise look like a
    // successful conversion.
    EXPECT_FALSE(QFile::exists(dir.filePath("FR/Bad.cfgo2"))) << c.what;
  }
  Shown().clear();
  // A file that does not exist is refused like a damaged one, with exactly one message.
  EXPECT_FALSE(LoadConfiguration(dir.filePath("old/Missing.cfg")));
  EXPECT_EQ(Shown().size(), 1u);
}

// Every field the conversion reads, probed one at a time: a file of zeros with only
// that field set must give the field its value, and the file of zeros must not. A field
// read from the wrong offset or with the wrong width or sign fails here. The offsets,
// widths and signs are those of the record layout of the earlier version; where the
// layout reads a field twice, the later offset is the one that counts.
enum ProbeKind { kText, kCounted, kU8, kU16, kI16, kI32, kU32, kFlag, kFlag4, kF64, kF80 };
// One row of the table below. The kind decides how the value is chosen, written and compared, the
// offset says where it goes in the file, and the function fetches the converted field as a
// QVariant. The function is a plain pointer, which works because the lambdas that fill it capture
// nothing.
struct Probe {
  ProbeKind kind;
  qsizetype at;
  const char* field;
  QVariant (*get)(const TVariables&);
};
// The expression is used twice: as code that reads the field and, through #expr, as its name. That
// name appears in failure messages, and ProbeValue also picks its special cases by it, so renaming
// SVPUsed or StarsOrbInMn in the table without changing it there would silently give the probe
// another value.
#define P(kind, at, expr) Probe{kind, at, #expr, [](const TVariables& v) { return QVariant::fromValue(v.expr); }}
const Probe kProbes[] = {
    P(kText, 0, fontchart),
    P(kU32, 256, signeColor[0]),
    P(kU32, 304, signeColor[12]),
    P(kFlag, 504, UseFixedStars[0]),
    P(kFlag, 539, UseFixedStars[35]),
    P(kFlag, 540, UseBlackPoints[0]),
    P(kFlag, 549, UseBlackPoints[9]),
    P(kFlag, 550, UseUranians[0]),
    P(kFlag, 557, UseUranians[7]),
    P(kFlag, 558, UseNodesPlanes[0]),
    P(kFlag, 567, UseNodesPlanes[9]),
    P(kU32, 568, UranianColors[0]),
    P(kU32, 596, UranianColors[7]),
    P(kU32, 600, PlanesColors[0]),
    P(kFlag, 772, TextInterpOptions_sz),
    P(kI32, 849, TextInterpOptions_fs),
    P(kU16, 853, OpenThmColumns[0]),
    P(kU16, 863, OpenThmColumns[5]),
    P(kFlag, 1038, ComparisonPriorities[0]),
    P(kFlag, 1048, ComparisonPriorities[10]),
    P(kFlag, 1049, BOOLarray[0]),
    P(kFlag, 1056, BOOLarray[7]),
    P(kFlag4, 1069, considereDeclInCombustion),
    P(kFlag4, 1073, AcceptDeclAspects),
    P(kFlag4, 1077, MusicIntro),
    P(kFlag4, 1081, TruePositions),
    P(kFlag4, 1085, PhaseLune),
    P(kFlag4, 1089, OptionChartDrawSigns),
    P(kFlag4, 1093, OptionChartDrawHouses),
    P(kFlag4, 1097, OptionChartDrawPositionBar),
    P(kFlag, 1101, DegresDessines),
    P(kFlag, 1102, exitapplication),
    P(kFlag, 1104, exterieurcarte),
    P(kFlag, 1105, timer),
    P(kI16, 1138, UranusStyle),
    P(kI16, 1140, PlutonStyle),
    P(kI16, 1142, PlaneScale),
    P(kCounted, 1144, nomdutheme),
    P(kText, 1654, pathsave),
    P(kText, 2057, FilenameConfigOrbes),
    P(kText, 2057, StrOrbeNormale),
    P(kText, 2313, CabinetAstro),
    P(kText, 2519, AdjectifsPlanetes[0]),
    P(kText, 2775, AdjectifsPlanetes[1]),
    P(kText, 3031, AdjectifsPlanetes[2]),
    P(kText, 3287, AdjectifsPlanetes[3]),
    P(kText, 3543, AdjectifsPlanetes[4]),
    P(kText, 4055, LastPathComparaisons),
    P(kText, 4311, LastPathStat),
    P(kFlag, 4567, AspectsCarte[0]),
    P(kFlag, 4610, CorpsRecherches1[0]),
    P(kI16, 4653, VertexStyle),
    P(kU16, 4655, indexdutheme),
    P(kU8, 4657, originecarte),
    P(kF64, 4659, valeursideral),
    P(kI16, 4667, Nodeg),
    P(kU8, 4676, OptionInfosCharts),
    P(kI16, 4686, colorfond),
    P(kU8, 4688, OptionsOrbes),
    P(kF80, 4692, OrbeGenerale),
    P(kFlag4, 4702, utiliservillepredefinie),
    P(kText, 4706, VillePredefine.namecity),
    P(kI16, 4736, VillePredefine.pays),
    P(kF80, 4738, DiffsvpAnayamsa),
    P(kI32, 4748, CyclesHindousAfficher),
    P(kFlag4, 4756, OrderToHindu),
    P(kFlag4, 4760, usepf1),
    P(kFlag4, 4773, usemc1),
    P(kFlag4, 4781, OptionChartDrawDecl),
    P(kI32, 4785, OrbeCombustion[0]),
    P(kI32, 4817, OrbeCombustion[8]),
    P(kFlag4, 4821, NotifiervaleurNodes),
    P(kF80, 4825, DureeAnneeCycleIndien),
    P(kFlag4, 4855, MaitreSousPeriodePredomine),
    P(kI32, 4875, MaxCombust),
    P(kF80, 4879, ValueOrbeDecl),
    P(kFlag, 5237, StarsUsed[0]),
    P(kFlag, 5407, StarsUsed[170]),
    P(kFlag4, 5409, AnalysewithAshtakaverga),
    P(kFlag4, 5413, StarsAspectsWithOpps),
    P(kFlag4, 5417, ShowStarsAspectsDecl),
    P(kU8, 5421, PlanesOnAsc[0][0]),
    P(kI32, 5937, Dashas__Correction),
    P(kU8, 5941, Orientersur),
    P(kFlag, 5943, SA_AbsoluteWeakness),
    P(kFlag, 5944, UseAscInAshta),
    P(kFlag, 5946, PosCroix),
    P(kFlag, 5947, WriteTitleInterp),
    P(kFlag, 5948, AspectsPrioritaires),
    P(kU8, 5949, LinesAspFromPlanes),
    P(kFlag, 5950, ShowPlanesStrongs),
    P(kFlag, 5952, TraceAspectsNatals),
    P(kFlag, 5953, CalcNightFortuna),
    P(kU32, 5954, Starsbkg),
    P(kU32, 5958, StarsFrg),
    P(kU32, 5962, NodesPlanesColor),
    P(kU32, 5966, PerigeeColor),
    P(kFlag, 5970, DrawNameFixedStars),
    P(kFlag, 5971, DrawNameUranians),
    P(kFlag, 5972, DrawNameBlackPoints),
    P(kFlag, 5973, DrawNameNodes),
    P(kFlag, 5974, UseAbrevForNamePlanes),
    P(kI32, 5975, EcartementSymboles),
    P(kI16, 5979, LilithStyle),
    P(kI16, 5981, Capricornestyle),
    P(kFlag, 5991, DrawAscOnChart),
    P(kFlag, 5992, DrawMCOnChart),
    P(kFlag, 5993, EraseSamePlaneOnMultiCharts),
    P(kFlag, 5994, UseTrueNodes),
    P(kFlag, 5995, AcceptDiffHouse),
    P(kU8, 5996, CalcLilithTrue),
    P(kFlag, 5997, UseTopocentricsPositions),
    P(kFlag, 5997, UseParallaxInRL),
    P(kI32, 5998, SVPUsed),
    P(kU8, 6006, DominantesUsed),
    P(kFlag4, 6007, ShowStarsAspectsSquare),
    P(kU8, 6011, separatif),
    P(kU8, 6012, dissocie),
    P(kFlag, 6013, UseAspect3D),
    P(kFlag, 6015, CalcStarsRisingCulminating),
    P(kFlag, 6016, PointInCenterOfChart),
    P(kFlag, 6017, NameHouseWithDegree),
    P(kU8, 6018, LineAspectsType[0]),
    P(kU8, 6066, LineAspectsType[48]),
    P(kFlag, 6067, DrawHouseWithDecl),
    P(kU8, 6068, DefaultInfos),
    P(kFlag4, 6069, UseEqTimeInCity),
    P(kFlag, 6073, ShowRadixAspectsOnChart),
    P(kFlag, 6074, UseNutation),
    P(kFlag, 6075, ShowRadixDashas),
    P(kFlag, 6076, UseSupCircle),
    P(kI32, 6077, SupCircles),
    P(kFlag, 6082, UsePeriodesOnDate),
    P(kU8, 6084, TypeEcran),
    P(kFlag, 6085, ConjMasc),
    P(kU8, 6086, NumConjoint),
    P(kI32, 6087, MaisonDerivee),
    P(kU8, 6091, PlaneteDerivee),
    P(kFlag, 6092, InfoSaveThm),
    P(kI32, 6093, VolumeAspects),
    P(kFlag, 6353, AspectsUsed[0]),
    P(kFlag, 6401, AspectsUsed[48]),
    P(kFlag, 6402, ShowElementsLifeGlobal),
    P(kU8, 6403, EGALS_SAVE),
    P(kFlag, 6405, AspectHouses),
    P(kFlag, 6406, ZsidTrucAstuces),
    P(kFlag, 6407, PrecessionrsTrucAstuces),
    P(kFlag, 6408, ShowTextInterp),
    P(kFlag, 6409, StartingTips),
    P(kI32, 6410, Numastuce),
    P(kU8, 6414, SortThms),
    P(kFlag, 6418, ConvertionThsTrucAstuces),
    P(kFlag, 6419, ClearDialog),
    P(kU8, 6420, ChartType),
    P(kFlag, 6421, LinesAspectsWithSymbols),
    P(kI32, 6422, BkgColorChart),
    P(kI32, 6426, bkgDegrad2),
    P(kI32, 6430, bkgDegrad1),
    P(kText, 6434, FondImageChart),
    P(kText, 6690, TextureChart),
    P(kU8, 6946, TypeBkgChart),
    P(kFlag, 6947, Chart_SidebySide),
    P(kFlag, 6948, AfficherConstellations),
    P(kFlag, 6949, ebertin),
    P(kI32, 6950, genre_calculMidPoint),
    P(kF64, 6954, angleconfigurations),
    P(kF64, 6962, OrbeConfigurations),
    P(kF64, 6970, OrbeConfigurationsEvent),
    P(kFlag, 6978, DrawAspectInsteadMidPoints),
    P(kFlag, 6979, PlanesAspected[0]),
    P(kFlag, 7022, Bi_Wheel),
    P(kI32, 7023, Triple_Chart),
    P(kI32, 7027, Quadruple_Chart),
    P(kFlag, 7031, Tri_Wheel),
    P(kFlag, 7032, Quadri_Wheel),
    P(kU8, 7033, PasTransits),
    P(kU8, 7034, Dlg_SearchPos_Plane),
    P(kI32, 7035, Dlg_SearchPos_Op),
    P(kI32, 7039, Dlg_SearchPos_Mais),
    P(kI32, 7043, Dlg_SearchPos_Signes),
    P(kF64, 7047, Dlg_SearchPos_Degre),
    P(kF64, 7055, Dlg_SearchPos_Date),
    P(kI32, 7063, OptionsNameInterp),
    P(kI32, 7067, PosWinHtmlInfos_left),
    P(kI32, 7071, PosWinHtmlInfos_top),
    P(kI32, 7075, PosWinHtmlInfos_right),
    P(kI32, 7079, PosWinHtmlInfos_bottom),
    P(kI32, 7083, ChartOffsetX),
    P(kI32, 7087, ChartOffsety),
    P(kI32, 7091, ZoomPosition),
    P(kFlag, 7095, COORD_EN_DEGMIN),
    P(kI32, 7096, ActivepageIndex),
    P(kFlag, 7100, UseHousesInTabAspects),
    P(kFlag, 7101, NatalDomif),
    P(kFlag, 7105, InfosSaisieMultiple),
    P(kFlag, 7106, ClearInfosRectification),
    P(kI32, 7107, OldJ),
    P(kI32, 7111, OldM),
    P(kI32, 7115, Olda),
    P(kFlag4, 7374, OptionsExportOldFormat),
    P(kFlag4, 7378, bspeculum),
    P(kFlag4, 7382, UselocalSpace),
    P(kU8, 7386, FormatCalendar),
    P(kFlag4, 7387, ShowPanelInfos),
    P(kI32, 7391, AfterCreateWin),
    P(kI32, 7395, ZoomWB),
    P(kI32, 7399, ZoomBitmap),
    P(kF64, 7403, PasProgDiverses),
    P(kI32, 7411, Roue90_Optionsincrement),
    P(kI32, 7415, Charts_kind),
    P(kI32, 7419, StyleArrayEphem),
    P(kI32, 7423, PrintTypeChart),
    P(kI32, 7427, Print_2ChartsInfos),
    P(kU8, 7431, ShowAsp),
    P(kI32, 7432, PrintedTypeChart),
    P(kU8, 7436, SearchOp.op),
    P(kI32, 7437, SearchOp.s),
    P(kFlag, 7441, AllwayDrawPosInDc),
    P(kI32, 7442, PortionOfDc),
    P(kFlag, 7446, SaveThmAfterCreate),
    P(kFlag, 7447, UseCorrectedBioR),
    P(kU8, 7448, LectureHoras),
    P(kFlag, 7449, BoolCallChartOrInterps),
    P(kFlag, 7450, BoolIsBeginner),
    P(kI32, 7451, IntKindChartBeginner),
    P(kI32, 7455, DcUsedForCorrRadix),
    P(kI32, 7459, TextInterpColor),
    P(kFlag, 7463, AstuceTransits),
    P(kF64, 7464, TransitsSearchDc_JdBegin),
    P(kF64, 7472, TransitsSearchDc_JdEnd),
    P(kFlag, 7480, CloseWinTrucAstuces),
    P(kI32, 7481, RecTransChart.delay),
    P(kFlag, 7485, RecTransChart.active),
    P(kI32, 7486, RecTransChart.pas),
    P(kFlag, 7490, RecTransChart.Direct),
    P(kI32, 7497, FontSize),
    P(kU8, 7501, OrientSidebySideChartOnLeftChart),
    P(kFlag, 7502, ResetDCChart),
    P(kFlag, 7503, MonterThemeHoraire),
    P(kFlag, 7504, ShowIntroChooseDlg),
    P(kFlag, 7505, DrawGrayNatalPlanes),
    P(kFlag, 7506, DegresAddMinutes),
    P(kFlag, 7507, Moon___TruePosInDasha),
    P(kI32, 7508, StarsOrbInMn),
    P(kFlag, 7512, DrawRulesOnChart),
    P(kFlag, 7513, RoundNakshatras),
    P(kFlag, 7514, IsDailyDate),
    P(kFlag, 7515, ouvrirthmjour),
    P(kFlag, 7516, OrbInteraspectNatal),
    P(kI16, 7517, EventsYear),
    P(kU8, 7519, precessoinrl),
    P(kFlag, 7520, Opts[0]),
    P(kFlag, 7522, Opts[2]),
    P(kI16, 7523, jrl),
    P(kI16, 7525, mrl),
    P(kI16, 7527, arl),
    P(kI32, 7529, Infos_En_Cours),
    P(kI32, 7533, UsedDomification),
    P(kFlag, 7537, OptionsExport.maisons[1]),
    P(kFlag, 7548, OptionsExport.maisons[12]),
    P(kFlag, 7549, OptionsExport.Planes[0]),
    P(kFlag, 7592, OptionsExport.Planes[43]),
    P(kFlag, 7593, OptionsExport.Nom),
    P(kFlag, 7594, OptionsExport.ts),
    P(kFlag, 7595, OptionsExport.Jourjulien),
    P(kFlag, 7596, OptionsExport.DecalageHeure),
    P(kFlag, 7597, OptionsExport.svp),
    P(kFlag, 7598, OptionsExport.ville),
    P(kFlag, 7599, OptionsExport.Commentaire),
    P(kFlag, 7600, OptionsExport.Sexe),
    P(kFlag, 7601, OptionsExport.date),
    P(kFlag4, 7602, Cartesobre),
    P(kU8, 7606, UsedChart),
    P(kU8, 7650, DefaultDomif),
    P(kFlag, 7651, NoUseExils),
};
#undef P

// The value a probe writes: distinct per offset, with high bits and signs that a read of
// the wrong width or signedness would lose.
QVariant ProbeValue(const Probe& p) {
  // The name decides where a general value will not do, so it is needed before the kinds are told
  // apart.
  const QString name = QString::fromLatin1(p.field);
  switch (p.kind) {
    case kText:
    // The offset is part of the text, so the probe at 2313 writes "T2313", and a string read from
    // another place cannot match it.
    case kCounted: return QStringLiteral("T%1").arg(p.at);
    // PlanesOnAsc only accepts its own codes, so it gets 3. Other bytes get 100 to 199: offset
    // 6091 gives 191, which a signed read would turn into -65.
    case kU8: return name.startsWith("PlanesOnAsc") ? 3 : int(100 + p.at % 100);
    // The top bit is always set. Offset 853 gives 33621, which a signed read would show as -31915.
    case kU16: return int(0x8000 + p.at % 1000);
    // The value is negative, so an unsigned read shows: offset 1138 gives -1138, which would come
    // back as 64398.
    case kI16: return int(-p.at);
    case kI32:
      // This field and the next get a small number of their own instead of one made from the
      // offset.
      if (name == "SVPUsed") return 27;
      if (name == "StarsOrbInMn") return 42;
      // The fourth byte is set so that a narrower read loses it: offset 849 gives 16778065, of
      // which two bytes would leave only 849.
      return qlonglong(0x01000000 + p.at);
    // Here the third byte is set: offset 256 gives 10486016, and a two-byte read would return 256.
    case kU32: return qlonglong(0x00A00000 + p.at);
    case kFlag:
    case kFlag4: return true;
    // An eighth is exact in binary, as are the five eighths used for the extended reals. Both can
    // therefore be compared with ==, with no tolerance.
    case kF64: return double(p.at) + 0.125;
    case kF80: return double(p.at) + 0.625;
  }
  // No present kind gets here. A kind added without a case of its own would yield an invalid
  // QVariant.
  return {};
}

// The counterpart of ProbeValue: stores the value at the probe's offset in the width and form of
// its kind. The flags ignore the value passed in, because the only one they are probed with is
// true.
void WriteProbe(TLegacyFixture& f, const Probe& p, const QVariant& value) {
  switch (p.kind) {
    case kText: f.Text(p.at, value.toString()); break;
    case kCounted: f.Counted(p.at, value.toString()); break;
    case kU8: f.U8(p.at, uint8_t(value.toInt())); break;
    // The fixture writes signed 16-bit numbers, so the value passes through uint16_t to keep its
    // bits: 33621 is stored as -31915, and both are 0x8355.
    case kU16: f.I16(p.at, int16_t(uint16_t(value.toInt()))); break;
    case kI16: f.I16(p.at, int16_t(value.toInt())); break;
    case kI32: f.I32(p.at, int32_t(value.toLongLong())); break;
    case kU32: f.U32(p.at, uint32_t(value.toLongLong())); break;
    case kFlag: f.U8(p.at, 1); break;
    case kFlag4: f.I32(p.at, 0x01000000); break;  // only the high byte: a one-byte read sees false
    case kF64: f.F64(p.at, value.toDouble()); break;
    case kF80: f.F80(p.at, value.toDouble()); break;
  }
}

// The field arrives in its own type and the expected value in the one ProbeValue chose, so
// comparing the two variants directly could fail on the type alone. Both sides are converted to
// one type per kind first.
bool SameValue(const Probe& p, const QVariant& got, const QVariant& want) {
  switch (p.kind) {
    case kText:
    case kCounted: return got.toString() == want.toString();
    case kFlag:
    // Flags are compared as truth values, because a four-byte flag need not hold exactly 1 to
    // count as set.
    case kFlag4: return got.toBool() == want.toBool();
    case kF64:
    case kF80: return got.toDouble() == want.toDouble();
    // The 64-bit type holds every signed and unsigned 32-bit value, so neither a sign nor a high
    // bit is lost in the comparison.
    default: return got.toLongLong() == want.toLongLong();
  }
}

TEST_F(LegacyConfigurationTest, EveryConvertedFieldIsReadFromItsOwnPlace) {
  const TVariables start = DefaultVariables(LangFrench);
  TVariables zero = start;
  QString reason;
  // The result of a file of zeros is computed once and serves every probe as the counter-check. If
  // this conversion fails, no probe means anything, hence the ASSERT.
  ASSERT_TRUE(ReadLegacyConfiguration(TLegacyFixture(7652).bytes, zero, nullptr, &reason)) << reason.toStdString();
  // Offsets 2057 and 5997 are probed twice, since the one place in the file fills two fields
  // there.
  for (const Probe& p : kProbes) {
    const QVariant want = ProbeValue(p);
    // File and record are both new for each probe, so a value left by an earlier one cannot make a
    // later one pass.
    TLegacyFixture f(7652);
    WriteProbe(f, p, want);
    TVariables v = start;
    ASSERT_TRUE(ReadLegacyConfiguration(f.bytes, v, nullptr, &reason)) << p.field << ": " << reason.toStdString();
    // The field must equal the written value exactly. For a flag this shows only that it became
    // true, and the counter-check below supplies the rest.
    EXPECT_TRUE(SameValue(p, p.get(v), want))
        << p.field << " at " << p.at << ": " << p.get(v).toString().toStdString() << " instead of "
        << want.toString().toStdString();
    // Without this check a field that is never read would pass whenever its default happened to
    // equal the probe's value. For the flags it means that a zero in the file has to give false.
    EXPECT_FALSE(SameValue(p, p.get(zero), want)) << p.field << " does not come from offset " << p.at;
  }
  // The corrections of values no file should hold, and the zero file's own values.
  EXPECT_EQ(zero.TextInterpOptions_fs, 10);
  // A size of 0 becomes 10, while the probe at 7497 shows that any other number written there
  // comes through as it is.
  EXPECT_EQ(zero.FontSize, 10);
  // An orb of 0 is raised to this small amount, whereas the probe at 4692 expects its own value
  // back unchanged.
  EXPECT_EQ(zero.OrbeGenerale, 0.00001);
  EXPECT_EQ(zero.Harmonic, 1);
  EXPECT_EQ(zero.LectureD11, 0);
  EXPECT_EQ(zero.VillePredefine.index, -1);
  EXPECT_TRUE(zero.nomdufichierthemes.isEmpty());
}

TEST_F(LegacyConfigurationTest, ANameWithTheTextMarkerIsNeverReadAsBinary) {
  // A binary file named like a text configuration goes to the text reader, which refuses it.
  const QString path = WriteOld("Vieille.cfgo2", Typical(7652).bytes);
  // The copy is taken before the load, so the comparison shows that the refusal left Vars alone.
  const TVariables before = Vars;
  EXPECT_FALSE(LoadConfiguration(path));
  EXPECT_TRUE(Vars == before);
  // One message, which names the file, so the refusal is not followed by a second attempt that
  // reports on its own.
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_TRUE(Shown()[0].message.contains("Vieille.cfgo2"));
  // The size has to match exactly: a single byte more than the fixed part is already refused.
  EXPECT_FALSE(IsLegacyConfigurationSize(7653));
  EXPECT_TRUE(IsLegacyConfigurationSize(8889));
}

}  // namespace
