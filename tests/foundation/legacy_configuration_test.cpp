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
#include <gtest/gtest.h>

namespace {

class LegacyConfigurationTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    saved = Vars;
    savedKind = ChartsLayoutKind;
    ConfigurationEnvironment() = {};
    ConfigurationEnvironment().languageFolder = dir.filePath("FR/");
    QDir(dir.path()).mkpath("FR");
    QDir(dir.path()).mkpath("old");
    previous = InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
    SetLanguage(LangFrench);
    Vars = DefaultVariables(LangFrench);
  }
  void TearDown() override {
    InstallMessageBoxService(std::move(previous));
    Vars = saved;
    ChartsLayoutKind = savedKind;
    ConfigurationEnvironment() = {};
  }
  QString WriteOld(const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath("old/" + name);
    WriteFileText(path, bytes);
    return path;
  }
  std::vector<TRecordingMessageBoxService::Request>& Shown() { return RecordingMessageBoxService()->requests; }

  // A file of the fixed part only, with recognisable values in fields of every kind.
  static TLegacyFixture Typical(qsizetype size) {
    TLegacyFixture f(size);
    f.Text(0, "Arial");
    f.U32(256 + 4 * 3, 0x00112233);                    // signeColor[3]
    f.U32(600 + 4 * 12, 0x000000AA);                   // PlanesColors, old point 12
    f.U32(600 + 4 * 23, 0x000000BB);                   // old point 23
    f.U32(600 + 4 * 39, 0x000000CC);                   // old point 39
    f.Text(773, "Times New Roman");
    f.I32(849, 0);                                     // TextInterpOptions_fs 0
    f.U8(865 + 5, 1);                                  // AspectsUsed type 5 (first copy)
    f.I32(1081, 1);                                    // TruePositions, 4-byte flag
    f.I16(1138, -2);                                   // UranusStyle
    f.Counted(1144, "Jeanne Dupré");
    f.Text(1399, "ignored.astro");
    f.Text(2313, "Cabinet Lune");
    f.U8(4567 + 12, 1);                                // AspectsCarte, old point 12
    f.U8(4610 + 23, 1);                                // CorpsRecherches1, old point 23
    f.F64(4659, 24.1);                                 // valeursideral
    f.F80(4692, 0);                                    // OrbeGenerale 0
    f.Text(4706, "Lyon");
    f.I16(4706 + 30, 33);                              // country
    f.F80(4738, -0.75);                                // DiffsvpAnayamsa
    f.F80(4825, 365.2422);                             // DureeAnneeCycleIndien
    for (int k = 0; k < 3; ++k) f.I32(4889 + 12 * 12 + 4 * k, 5 + k);  // rulers of old point 12
    f.U8(5421 + 43 * 2 + 12, 3);                       // Ascendant table, row 3, old point 12
    f.U8(5421 + 43 * 11 + 39, 4);                      // last row, old point 39
    f.U8(5945, 1);                                     // UsesEPoint, always cleared
    f.U8(5997, 1);                                     // UseTopocentricsPositions
    f.I32(5998, 31);                                   // SVPUsed out of range
    f.I32(6002, 7);                                    // Harmonic, always 1
    f.U8(6083, (1 << 0) | (1 << 4) | (1 << 7));        // Print_Options: members 0 and 4, bit 7 ignored
    f.U8(6353 + 5, 1);                                 // AspectsUsed type 5
    f.U8(6353 + 48, 1);                                // AspectsUsed type 48
    f.I32(7415, 0);                                    // Charts_kind
    f.I32(7497, 0);                                    // FontSize 0
    f.I32(7508, 90);                                   // StarsOrbInMn
    f.U8(7537 + 0, 1);                                 // OptionsExport.maisons, house 1
    f.U8(7537 + 12 + 43, 1);                           // OptionsExport.Planes, point 43
    f.U8(7537 + 64, 1);                                // OptionsExport.date
    f.U8(7650, 8);                                     // DefaultDomif
    f.U8(7651, 1);                                     // NoUseExils
    return f;
  }

  QTemporaryDir dir;
  TVariables saved;
  int32_t savedKind = 0;
  std::unique_ptr<TMessageBoxService> previous;
};

TEST_F(LegacyConfigurationTest, AFixedPartOnlyFileIsConvertedAndSavedAsText) {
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
  EXPECT_EQ(ChartsLayoutKind, 0);
  EXPECT_TRUE(Vars.OptionsExport.maisons[1]);
  EXPECT_TRUE(Vars.OptionsExport.Planes[43]);
  EXPECT_TRUE(Vars.OptionsExport.date);
  EXPECT_EQ(Vars.DefaultDomif, 8);
  EXPECT_TRUE(Vars.NoUseExils);
  EXPECT_EQ(Vars.RegletteDeclLatDegUsed, 2);
  // The optional parts are absent: their own values.
  const std::array<uint8_t, 7> gochar = {DefaultVariables(LangFrench).Array_DC_Gochar[0], 4, 5, 8, 9, 11, 14};
  EXPECT_EQ(Vars.Array_DC_Gochar, gochar);
  EXPECT_EQ(Vars.LilithAnalysed, 13);
  EXPECT_EQ(Vars.FontColorPrintTitle, 6261650u);
  // Without the extension block the rulers stay as they were.
  EXPECT_EQ(Vars.Maitrises, DefaultVariables(LangFrench).Maitrises);
  // Options the earlier version did not have.
  EXPECT_EQ(Vars.horaryDomification, 6);
  EXPECT_TRUE(Vars.HoraryTropical);
  EXPECT_TRUE(Vars.HoraryInfos);
  EXPECT_EQ(Vars.HoraryChartDesign, 14);
  EXPECT_EQ(Vars.arrayResizeCharts[0], 72);
  EXPECT_EQ(Vars.arrayResizeCharts[6], 60);
  EXPECT_TRUE(Vars.ShowSynastryTip);

  // Saved at once as a text configuration of the same base name in the language folder.
  const QString text = dir.filePath("FR/Ancienne.cfgo2");
  ASSERT_TRUE(QFile::exists(text));
  const TVariables converted = Vars;
  Vars = DefaultVariables(LangFrench);
  ASSERT_TRUE(LoadConfiguration(text));
  EXPECT_EQ(Vars.nomdutheme, converted.nomdutheme);
  EXPECT_EQ(Vars.PlanesOnAsc, converted.PlanesOnAsc);
  EXPECT_EQ(Vars.PlanesColors, converted.PlanesColors);
}

TEST_F(LegacyConfigurationTest, TheExtensionBlockAndTheLastPartsAreRead) {
  TLegacyFixture f = Typical(8889);
  for (int i = 0; i < 7; ++i) f.U8(7652 + i, uint8_t(20 + i));
  f.U8(7659, 1);                          // CanUseDomifNatal
  f.U8(7660, 12);                         // LilithAnalysed, replaced by the second one
  f.U8(7661 + 30, 1);                     // AspectsCarte point 30
  f.U8(7696 + 43, 1);                     // CorpsRecherches1 point 43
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
  EXPECT_EQ(Vars.PlanesOnAsc[2][13], 0);
  EXPECT_EQ(Vars.PlanesColors[43], 0x00ABCDEFu);
  EXPECT_TRUE(Vars.PlanesAspected[42]);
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
  nanReal.bytes.replace(4738, 10, QByteArray("\xff\xff\xff\xff\xff\xff\xff\xff\xff\x7f", 10));
  TLegacyFixture badNature = Typical(7652);
  badNature.U8(5421 + 7, 9);
  TLegacyFixture badRuler = Typical(7652);
  badRuler.I32(4889, 13);
  TLegacyFixture badName = Typical(7652);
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
    Shown().clear();
    TVariables before = DefaultVariables(LangFrench);
    for (const TConfigKey& key : ConfigurationKeys()) SetAwayFromDefault(key, before);
    Vars = before;
    EXPECT_FALSE(LoadConfiguration(WriteOld("Bad.cfg", c.bytes))) << c.what;
    EXPECT_TRUE(Vars == before) << c.what;
    ASSERT_EQ(Shown().size(), 1u) << c.what;
    EXPECT_EQ(Shown()[0].message, FormatResText("errcfgc", QString("Bad.cfg"))) << c.what;
    EXPECT_FALSE(QFile::exists(dir.filePath("FR/Bad.cfgo2"))) << c.what;
  }
  Shown().clear();
  EXPECT_FALSE(LoadConfiguration(dir.filePath("old/Missing.cfg")));
  EXPECT_EQ(Shown().size(), 1u);
}

TEST_F(LegacyConfigurationTest, ANameWithTheTextMarkerIsNeverReadAsBinary) {
  // A binary file named like a text configuration goes to the text reader, which refuses it.
  const QString path = WriteOld("Vieille.cfgo2", Typical(7652).bytes);
  const TVariables before = Vars;
  EXPECT_FALSE(LoadConfiguration(path));
  EXPECT_TRUE(Vars == before);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_TRUE(Shown()[0].message.contains("Vieille.cfgo2"));
  EXPECT_FALSE(IsLegacyConfigurationSize(7653));
  EXPECT_TRUE(IsLegacyConfigurationSize(8889));
}

}  // namespace
