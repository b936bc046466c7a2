#include "foundation/LegacyConfiguration.h"

#include "foundation/ConfigurationFile.h"
#include "foundation/ConfigurationKeys.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <cstring>

namespace {

// Offsets of the optional parts that follow the fixed part.
constexpr qsizetype kFixedSize = 7652;
constexpr qsizetype kAfterGochar = 7659;
constexpr qsizetype kAfterDomifNatal = 7660;
constexpr qsizetype kAfterLilith = 7661;
constexpr qsizetype kCorpsRecherches = 7696;
constexpr qsizetype kAscTable = 8136;
constexpr qsizetype kColours = 8664;
constexpr qsizetype kAfterExtension = 8884;
constexpr qsizetype kAfterLilith2 = 8885;
constexpr qsizetype kFullSize = 8889;

class TLegacyReader {
public:
  explicit TLegacyReader(const QByteArray& bytes) : b_(bytes) {}
  qsizetype Size() const { return b_.size(); }
  uint8_t U8(qsizetype at) const { return uint8_t(b_[at]); }
  bool Flag(qsizetype at) const { return b_[at] != 0; }
  bool Flag4(qsizetype at) const { return I32(at) != 0; }
  int16_t I16(qsizetype at) const { return int16_t(U16(at)); }
  uint16_t U16(qsizetype at) const { return uint16_t(U8(at) | (U8(at + 1) << 8)); }
  int32_t I32(qsizetype at) const { return int32_t(U32(at)); }
  uint32_t U32(qsizetype at) const {
    return uint32_t(U8(at)) | (uint32_t(U8(at + 1)) << 8) | (uint32_t(U8(at + 2)) << 16) | (uint32_t(U8(at + 3)) << 24);
  }
  double F64(qsizetype at) const {
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) bits = (bits << 8) | U8(at + i);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  // The x87 extended format: 64-bit mantissa with its integer bit, 15-bit exponent (bias 16383), sign.
  double F80(qsizetype at) const {
    uint64_t mantissa = 0;
    for (int i = 7; i >= 0; --i) mantissa = (mantissa << 8) | U8(at + i);
    const uint16_t se = U16(at + 8);
    const int exponent = se & 0x7FFF;
    if (exponent == 0x7FFF) return std::nan("");
    if (exponent == 0 && mantissa == 0) return 0.0;
    const double v = std::ldexp(double(mantissa), exponent - 16383 - 63);
    return (se & 0x8000) ? -v : v;
  }
  // A zero-terminated text in a slot; the whole slot (at most `maxChars`) when it has no zero.
  QString ZText(qsizetype at, qsizetype slot, qsizetype maxChars) const {
    QByteArray t = b_.mid(at, slot);
    const qsizetype zero = t.indexOf('\0');
    if (zero >= 0) t.truncate(zero);
    return DecodeWindows1252(t.left(maxChars));
  }
  // A counted text: its length in the first byte.
  std::optional<QString> Counted(qsizetype at, qsizetype slot) const {
    const qsizetype n = U8(at);
    if (n > slot - 1) return std::nullopt;
    return DecodeWindows1252(b_.mid(at + 1, n));
  }
  template <size_t N>
  void Flags(qsizetype at, std::array<bool, N>& out, size_t count, size_t first = 0) const {
    for (size_t i = 0; i < count; ++i) out[first + i] = Flag(at + qsizetype(i));
  }

private:
  const QByteArray& b_;
};

bool Finite(double v, const char* what, QString* reason) {
  if (std::isfinite(v)) return true;
  if (reason) *reason = QStringLiteral("%1 is not a number").arg(QLatin1String(what));
  return false;
}

}  // namespace

bool IsLegacyConfigurationSize(qsizetype size) {
  for (qsizetype s : {kFixedSize, kAfterGochar, kAfterDomifNatal, kAfterLilith, kAfterExtension, kAfterLilith2, kFullSize})
    if (size == s) return true;
  return false;
}

bool ReadLegacyConfiguration(const QByteArray& bytes, TVariables& v, int32_t* chartsLayoutKind, QString* reason) {
  // A file of another size was cut short or is not one of these configurations:
  // nothing of it is applied.
  if (!IsLegacyConfigurationSize(bytes.size())) {
    if (reason) *reason = QStringLiteral("unexpected size %1").arg(bytes.size());
    return false;
  }
  const TLegacyReader r(bytes);

  v.fontchart = r.ZText(0, 256, 255);
  for (int i = 0; i < 13; ++i) v.signeColor[size_t(i)] = r.U32(256 + 4 * i);
  r.Flags(504, v.UseFixedStars, 36);
  r.Flags(540, v.UseBlackPoints, 10);
  r.Flags(550, v.UseUranians, 8);
  r.Flags(558, v.UseNodesPlanes, 10);
  for (int i = 0; i < 8; ++i) v.UranianColors[size_t(i)] = r.U32(568 + 4 * i);
  {
    TColor old[43];
    for (int i = 0; i < 43; ++i) old[i] = r.U32(600 + 4 * i);
    WidenOldPoints(old, v.PlanesColors);
  }
  v.TextInterpOptions_sz = r.Flag(772);
  SetFaceName(v.TextInterpOptions_tf, r.ZText(773, 76, 75));
  v.TextInterpOptions_fs = r.I32(849);
  if (v.TextInterpOptions_fs == 0) v.TextInterpOptions_fs = 10;
  for (int i = 0; i < 6; ++i) v.OpenThmColumns[size_t(i)] = r.U16(853 + 2 * i);
  r.Flags(865, v.AspectsUsed, 49);
  r.Flags(1038, v.ComparisonPriorities, 11);
  r.Flags(1049, v.BOOLarray, 8);
  v.considereDeclInCombustion = r.Flag4(1069);
  v.AcceptDeclAspects = r.Flag4(1073);
  v.MusicIntro = r.Flag4(1077);
  v.TruePositions = r.Flag4(1081);
  v.PhaseLune = r.Flag4(1085);
  v.OptionChartDrawSigns = r.Flag4(1089);
  v.OptionChartDrawHouses = r.Flag4(1093);
  v.OptionChartDrawPositionBar = r.Flag4(1097);
  v.DegresDessines = r.Flag(1101);
  v.exitapplication = r.Flag(1102);
  v.exterieurcarte = r.Flag(1104);
  v.timer = r.Flag(1105);
  v.COORD_EN_DEGMIN = r.Flag(1106);
  v.UranusStyle = r.I16(1138);
  v.PlutonStyle = r.I16(1140);
  v.PlaneScale = r.I16(1142);
  const auto chartName = r.Counted(1144, 255);
  if (!chartName) {
    if (reason) *reason = QStringLiteral("chart name longer than its slot");
    return false;
  }
  v.nomdutheme = *chartName;
  v.nomdufichierthemes.clear();
  v.pathsave = r.ZText(1654, 80, 80);
  v.FilenameConfigOrbes = r.ZText(2057, 256, 256);
  v.CabinetAstro = r.ZText(2313, 206, 206);
  for (int i = 0; i < 5; ++i) v.AdjectifsPlanetes[size_t(i)] = r.ZText(2519 + 256 * i, 256, 256);
  v.StrOrbeNormale = v.FilenameConfigOrbes;
  v.LastPathComparaisons = r.ZText(4055, 256, 256);
  v.LastPathStat = r.ZText(4311, 256, 256);
  {
    bool old[43];
    for (int i = 0; i < 43; ++i) old[i] = r.Flag(4567 + i);
    WidenOldPoints(old, v.AspectsCarte);
    for (int i = 0; i < 43; ++i) old[i] = r.Flag(4610 + i);
    WidenOldPoints(old, v.CorpsRecherches1);
  }
  v.VertexStyle = r.I16(4653);
  v.indexdutheme = r.U16(4655);
  v.originecarte = r.U8(4657);
  v.EGALS_SAVE = r.U8(4658);
  v.valeursideral = r.F64(4659);
  v.Nodeg = r.I16(4667);
  v.jrl = r.I16(4669);
  v.mrl = r.I16(4671);
  v.arl = r.I16(4673);
  v.ChartType = r.U8(4675);
  v.OptionInfosCharts = r.U8(4676);
  v.ouvrirthmjour = r.Flag(4677);
  v.OrbInteraspectNatal = r.Flag(4678);
  v.EventsYear = r.I16(4679);
  v.precessoinrl = r.U8(4681);
  r.Flags(4682, v.Opts, 3);
  v.colorfond = r.I16(4686);
  v.OptionsOrbes = r.U8(4688);
  v.OrbeGenerale = r.F80(4692);
  if (v.OrbeGenerale == 0) v.OrbeGenerale = 0.00001;
  v.utiliservillepredefinie = r.Flag4(4702);
  v.VillePredefine.namecity = r.ZText(4706, 24, 24);
  v.VillePredefine.pays = r.I16(4706 + 30);
  v.VillePredefine.index = -1;
  {
    const auto& locate = ConfigurationEnvironment().locateCity;
    if (locate)
      if (auto city = locate(v.VillePredefine)) v.VillePredefine = *city;
  }
  v.DiffsvpAnayamsa = r.F80(4738);
  v.CyclesHindousAfficher = r.I32(4748);
  v.Infos_En_Cours = r.I32(4752);
  v.OrderToHindu = r.Flag4(4756);
  v.usepf1 = r.Flag4(4760);
  v.UsedDomification = r.I32(4764);
  v.MaisonDerivee = r.I32(4768);
  v.PlaneteDerivee = r.U8(4772);
  v.usemc1 = r.Flag4(4773);
  v.OptionChartDrawDecl = r.Flag4(4781);
  for (int i = 0; i < 9; ++i) v.OrbeCombustion[size_t(i)] = r.I32(4785 + 4 * i);
  v.NotifiervaleurNodes = r.Flag4(4821);
  v.DureeAnneeCycleIndien = r.F80(4825);
  v.MaitreSousPeriodePredomine = r.Flag4(4855);
  v.OldJ = r.I32(4859);
  v.OldM = r.I32(4863);
  v.Olda = r.I32(4867);
  v.MaxCombust = r.I32(4875);
  v.ValueOrbeDecl = r.F80(4879);
  // Rulers of the 29 old points, kept aside: only the extension block confirms them.
  TRulerTable rulers{};
  {
    std::array<uint8_t, 3> old[29];
    for (int p = 0; p < 29; ++p)
      for (int k = 0; k < 3; ++k) {
        const int32_t sign = r.I32(4889 + 12 * p + 4 * k);
        if (sign < 0 || sign > 12) {
          if (reason) *reason = QStringLiteral("ruler sign %1 out of 0..12").arg(sign);
          return false;
        }
        old[p][size_t(k)] = uint8_t(sign);
      }
    for (int i = 0; i <= 12; ++i) rulers[size_t(i)] = old[i];
    rulers[13] = rulers[14] = old[12];
    for (int i = 15; i <= 23; ++i) rulers[size_t(i)] = old[i - 2];
    rulers[24] = rulers[25] = old[23];
    for (int i = 26; i <= 31; ++i) rulers[size_t(i)] = old[i - 4];
    rulers[32] = {0, 0, 0};
  }
  r.Flags(5237, v.StarsUsed, 171);
  v.AnalysewithAshtakaverga = r.Flag4(5409);
  v.StarsAspectsWithOpps = r.Flag4(5413);
  v.ShowStarsAspectsDecl = r.Flag4(5417);
  // The Ascendant table of the earlier version: 12 rows of its 43 points.
  for (int row = 0; row < 12; ++row) {
    uint8_t old[43];
    for (int i = 0; i < 43; ++i) {
      old[i] = r.U8(5421 + 43 * row + i);
      if (old[i] > 4) {
        if (reason) *reason = QStringLiteral("functional nature %1 out of 0..4").arg(old[i]);
        return false;
      }
    }
    WidenOldPoints(old, v.PlanesOnAsc[size_t(row)]);
  }
  v.Dashas__Correction = r.I32(5937);
  v.Orientersur = r.U8(5941);
  v.AspectHouses = r.Flag(5942);
  v.SA_AbsoluteWeakness = r.Flag(5943);
  v.UseAscInAshta = r.Flag(5944);
  v.UsesEPoint = false;
  v.PosCroix = r.Flag(5946);
  v.WriteTitleInterp = r.Flag(5947);
  v.AspectsPrioritaires = r.Flag(5948);
  v.LinesAspFromPlanes = r.U8(5949);
  v.ShowPlanesStrongs = r.Flag(5950);
  v.UseParallaxInRL = r.Flag(5951);
  v.TraceAspectsNatals = r.Flag(5952);
  v.CalcNightFortuna = r.Flag(5953);
  v.Starsbkg = r.U32(5954);
  v.StarsFrg = r.U32(5958);
  v.NodesPlanesColor = r.U32(5962);
  v.PerigeeColor = r.U32(5966);
  v.DrawNameFixedStars = r.Flag(5970);
  v.DrawNameUranians = r.Flag(5971);
  v.DrawNameBlackPoints = r.Flag(5972);
  v.DrawNameNodes = r.Flag(5973);
  v.UseAbrevForNamePlanes = r.Flag(5974);
  v.EcartementSymboles = r.I32(5975);
  v.LilithStyle = r.I16(5979);
  v.Capricornestyle = r.I16(5981);
  v.Triple_Chart = r.I32(5983);
  v.Quadruple_Chart = r.I32(5987);
  v.DrawAscOnChart = r.Flag(5991);
  v.DrawMCOnChart = r.Flag(5992);
  v.EraseSamePlaneOnMultiCharts = r.Flag(5993);
  v.UseTrueNodes = r.Flag(5994);
  v.AcceptDiffHouse = r.Flag(5995);
  v.CalcLilithTrue = r.U8(5996);
  v.UseTopocentricsPositions = r.Flag(5997);
  v.SVPUsed = r.I32(5998);
  if (v.SVPUsed > 30 || v.SVPUsed < 0) v.SVPUsed = 1;
  v.Harmonic = r.I32(6002);
  v.DominantesUsed = r.U8(6006);
  v.ShowStarsAspectsSquare = r.Flag4(6007);
  v.separatif = r.U8(6011);
  v.dissocie = r.U8(6012);
  v.UseAspect3D = r.Flag(6013);
  v.CalcStarsRisingCulminating = r.Flag(6015);
  v.PointInCenterOfChart = r.Flag(6016);
  v.NameHouseWithDegree = r.Flag(6017);
  for (int i = 0; i < 49; ++i) v.LineAspectsType[size_t(i)] = r.U8(6018 + i);
  v.DrawHouseWithDecl = r.Flag(6067);
  v.DefaultInfos = r.U8(6068);
  v.UseEqTimeInCity = r.Flag4(6069);
  v.ShowRadixAspectsOnChart = r.Flag(6073);
  v.UseNutation = r.Flag(6074);
  v.ShowRadixDashas = r.Flag(6075);
  v.UseSupCircle = r.Flag(6076);
  v.SupCircles = r.I32(6077);
  v.UsePeriodesOnDate = r.Flag(6082);
  v.Harmonic = 1;
  v.Print_Options.bits = uint8_t(r.U8(6083) & ((1u << PrintOptionCount) - 1));
  v.TypeEcran = r.U8(6084);
  v.ConjMasc = r.Flag(6085);
  v.NumConjoint = r.U8(6086);
  v.MaisonDerivee = r.I32(6087);
  v.PlaneteDerivee = r.U8(6091);
  v.InfoSaveThm = r.Flag(6092);
  v.VolumeAspects = r.I32(6093);
  r.Flags(6353, v.AspectsUsed, 49);
  v.ShowElementsLifeGlobal = r.Flag(6402);
  v.EGALS_SAVE = r.U8(6403);
  v.Opts[0] = r.Flag(6404);
  v.AspectHouses = r.Flag(6405);
  v.ZsidTrucAstuces = r.Flag(6406);
  v.PrecessionrsTrucAstuces = r.Flag(6407);
  v.ShowTextInterp = r.Flag(6408);
  v.StartingTips = r.Flag(6409);
  v.Numastuce = r.I32(6410);
  v.SortThms = r.U8(6414);
  v.ConvertionThsTrucAstuces = r.Flag(6418);
  v.ClearDialog = r.Flag(6419);
  v.ChartType = r.U8(6420);
  v.LinesAspectsWithSymbols = r.Flag(6421);
  v.BkgColorChart = r.I32(6422);
  v.bkgDegrad2 = r.I32(6426);
  v.bkgDegrad1 = r.I32(6430);
  v.FondImageChart = r.ZText(6434, 256, 256);
  v.TextureChart = r.ZText(6690, 256, 256);
  v.TypeBkgChart = r.U8(6946);
  v.Chart_SidebySide = r.Flag(6947);
  v.AfficherConstellations = r.Flag(6948);
  v.ebertin = r.Flag(6949);
  v.genre_calculMidPoint = r.I32(6950);
  v.angleconfigurations = r.F64(6954);
  v.OrbeConfigurations = r.F64(6962);
  v.OrbeConfigurationsEvent = r.F64(6970);
  v.DrawAspectInsteadMidPoints = r.Flag(6978);
  {
    bool old[43];
    for (int i = 0; i < 43; ++i) old[i] = r.Flag(6979 + i);
    WidenOldPoints(old, v.PlanesAspected);
  }
  v.Bi_Wheel = r.Flag(7022);
  v.Triple_Chart = r.I32(7023);
  v.Quadruple_Chart = r.I32(7027);
  v.Tri_Wheel = r.Flag(7031);
  v.Quadri_Wheel = r.Flag(7032);
  v.PasTransits = r.U8(7033);
  v.Dlg_SearchPos_Plane = r.U8(7034);
  v.Dlg_SearchPos_Op = r.I32(7035);
  v.Dlg_SearchPos_Mais = r.I32(7039);
  v.Dlg_SearchPos_Signes = r.I32(7043);
  v.Dlg_SearchPos_Degre = r.F64(7047);
  v.Dlg_SearchPos_Date = r.F64(7055);
  v.OptionsNameInterp = r.I32(7063);
  v.PosWinHtmlInfos_left = r.I32(7067);
  v.PosWinHtmlInfos_top = r.I32(7071);
  v.PosWinHtmlInfos_right = r.I32(7075);
  v.PosWinHtmlInfos_bottom = r.I32(7079);
  v.ChartOffsetX = r.I32(7083);
  v.ChartOffsety = r.I32(7087);
  v.ZoomPosition = r.I32(7091);
  v.COORD_EN_DEGMIN = r.Flag(7095);
  v.ActivepageIndex = r.I32(7096);
  v.UseHousesInTabAspects = r.Flag(7100);
  v.NatalDomif = r.Flag(7101);
  v.InfosSaisieMultiple = r.Flag(7105);
  v.ClearInfosRectification = r.Flag(7106);
  v.OldJ = r.I32(7107);
  v.OldM = r.I32(7111);
  v.Olda = r.I32(7115);
  v.OptionsExportOldFormat = r.Flag4(7374);
  v.bspeculum = r.Flag4(7378);
  v.UselocalSpace = r.Flag4(7382);
  v.FormatCalendar = r.U8(7386);
  v.ShowPanelInfos = r.Flag4(7387);
  v.AfterCreateWin = r.I32(7391);
  v.ZoomWB = r.I32(7395);
  v.ZoomBitmap = r.I32(7399);
  v.PasProgDiverses = r.F64(7403);
  v.Roue90_Optionsincrement = r.I32(7411);
  v.Charts_kind = r.I32(7415);
  v.StyleArrayEphem = r.I32(7419);
  v.PrintTypeChart = r.I32(7423);
  v.Print_2ChartsInfos = r.I32(7427);
  v.ShowAsp = r.U8(7431);
  v.PrintedTypeChart = r.I32(7432);
  v.SearchOp.op = r.U8(7436);
  v.SearchOp.s = r.I32(7437);
  v.AllwayDrawPosInDc = r.Flag(7441);
  v.PortionOfDc = r.I32(7442);
  v.SaveThmAfterCreate = r.Flag(7446);
  v.UseCorrectedBioR = r.Flag(7447);
  v.LectureHoras = r.U8(7448);
  v.BoolCallChartOrInterps = r.Flag(7449);
  v.BoolIsBeginner = r.Flag(7450);
  v.IntKindChartBeginner = r.I32(7451);
  v.DcUsedForCorrRadix = r.I32(7455);
  v.TextInterpColor = r.I32(7459);
  v.AstuceTransits = r.Flag(7463);
  v.TransitsSearchDc_JdBegin = r.F64(7464);
  v.TransitsSearchDc_JdEnd = r.F64(7472);
  v.CloseWinTrucAstuces = r.Flag(7480);
  v.RecTransChart.delay = r.I32(7481);
  v.RecTransChart.active = r.Flag(7485);
  v.RecTransChart.pas = r.I32(7486);
  v.RecTransChart.Direct = r.Flag(7490);
  v.FontSize = r.I32(7497);
  if (v.FontSize == 0) v.FontSize = 10;
  v.LectureD11 = 0;
  v.OrientSidebySideChartOnLeftChart = r.U8(7501);
  v.ResetDCChart = r.Flag(7502);
  v.MonterThemeHoraire = r.Flag(7503);
  v.ShowIntroChooseDlg = r.Flag(7504);
  v.DrawGrayNatalPlanes = r.Flag(7505);
  v.DegresAddMinutes = r.Flag(7506);
  v.Moon___TruePosInDasha = r.Flag(7507);
  v.StarsOrbInMn = r.I32(7508);
  if (v.StarsOrbInMn > 60) v.StarsOrbInMn = 5;
  v.DrawRulesOnChart = r.Flag(7512);
  v.RoundNakshatras = r.Flag(7513);
  v.IsDailyDate = r.Flag(7514);
  v.ouvrirthmjour = r.Flag(7515);
  v.OrbInteraspectNatal = r.Flag(7516);
  v.EventsYear = r.I16(7517);
  v.precessoinrl = r.U8(7519);
  r.Flags(7520, v.Opts, 3);
  v.jrl = r.I16(7523);
  v.mrl = r.I16(7525);
  v.arl = r.I16(7527);
  v.Infos_En_Cours = r.I32(7529);
  v.UsedDomification = r.I32(7533);
  r.Flags(7537, v.OptionsExport.maisons, 12, 1);
  r.Flags(7537 + 12, v.OptionsExport.Planes, 44);
  v.OptionsExport.Nom = r.Flag(7537 + 56);
  v.OptionsExport.ts = r.Flag(7537 + 57);
  v.OptionsExport.Jourjulien = r.Flag(7537 + 58);
  v.OptionsExport.DecalageHeure = r.Flag(7537 + 59);
  v.OptionsExport.svp = r.Flag(7537 + 60);
  v.OptionsExport.ville = r.Flag(7537 + 61);
  v.OptionsExport.Commentaire = r.Flag(7537 + 62);
  v.OptionsExport.Sexe = r.Flag(7537 + 63);
  v.OptionsExport.date = r.Flag(7537 + 64);
  v.Cartesobre = r.Flag4(7602);
  v.UsedChart = r.U8(7606);
  v.DefaultDomif = r.U8(7650);
  v.NoUseExils = r.Flag(7651);
  v.UseParallaxInRL = v.UseTopocentricsPositions;

  // Optional parts, present in the files of later releases of the earlier version.
  const qsizetype size = r.Size();
  if (size > kFixedSize) {
    for (int i = 0; i < 7; ++i) v.Array_DC_Gochar[size_t(i)] = r.U8(kFixedSize + i);
  } else {
    const uint8_t gochar[] = {4, 5, 8, 9, 11, 14};
    for (int i = 0; i < 6; ++i) v.Array_DC_Gochar[size_t(i + 1)] = gochar[i];
  }
  if (size > kAfterGochar) v.CanUseDomifNatal = r.Flag(kAfterGochar);
  v.LilithAnalysed = size > kAfterDomifNatal ? r.U8(kAfterDomifNatal) : 13;
  if (size > kAfterLilith) {
    r.Flags(kAfterLilith, v.AspectsCarte, 44);
    r.Flags(kCorpsRecherches, v.CorpsRecherches1, 44);
    v.Maitrises = rulers;
    for (int row = 0; row < 12; ++row)
      for (int i = 0; i < 44; ++i) {
        const uint8_t nature = r.U8(kAscTable + 44 * row + i);
        if (nature > 4) {
          if (reason) *reason = QStringLiteral("functional nature %1 out of 0..4").arg(nature);
          return false;
        }
        v.PlanesOnAsc[size_t(row)][size_t(i)] = nature;
      }
    for (int i = 0; i < 44; ++i) v.PlanesColors[size_t(i)] = r.U32(kColours + 4 * i);
    r.Flags(kColours + 176, v.PlanesAspected, 44);
  }
  // The second Lilith byte follows the extension block; without it the value is 13,
  // whatever the first one said.
  v.LilithAnalysed = size > kAfterExtension ? r.U8(kAfterExtension) : 13;
  v.FontColorPrintTitle = size > kAfterLilith2 ? r.U32(kAfterLilith2) : 6261650u;
  v.PlanesOnAscWork = v.PlanesOnAsc;

  // Reals that are not numbers would poison every computation that reads them.
  if (!Finite(v.valeursideral, "valeursideral", reason) || !Finite(v.OrbeGenerale, "OrbeGenerale", reason) ||
      !Finite(v.DiffsvpAnayamsa, "DiffsvpAnayamsa", reason) ||
      !Finite(v.DureeAnneeCycleIndien, "DureeAnneeCycleIndien", reason) ||
      !Finite(v.ValueOrbeDecl, "ValueOrbeDecl", reason) || !Finite(v.angleconfigurations, "angleconfigurations", reason) ||
      !Finite(v.OrbeConfigurations, "OrbeConfigurations", reason) ||
      !Finite(v.OrbeConfigurationsEvent, "OrbeConfigurationsEvent", reason) ||
      !Finite(v.Dlg_SearchPos_Degre, "Dlg_SearchPos_Degre", reason) ||
      !Finite(v.Dlg_SearchPos_Date, "Dlg_SearchPos_Date", reason) ||
      !Finite(v.PasProgDiverses, "PasProgDiverses", reason) ||
      !Finite(v.TransitsSearchDc_JdBegin, "TransitsSearchDc_JdBegin", reason) ||
      !Finite(v.TransitsSearchDc_JdEnd, "TransitsSearchDc_JdEnd", reason))
    return false;

  // Options the earlier version did not have.
  v.horaryDomification = 6;
  v.HoraryTropical = true;
  v.HoraryInfos = true;
  // The traditional chart in both editions: design 14 draws no houses, and a horary chart
  // is read by its houses.
  v.HoraryChartDesign = 0;
  const int32_t resize[] = {72, 100, 100, 100, 100, 60, 60};
  for (int i = 0; i < 7; ++i) v.arrayResizeCharts[size_t(i)] = resize[i];
  v.ShowSynastryTip = true;
  if (chartsLayoutKind) *chartsLayoutKind = v.Charts_kind;
  return true;
}

bool ConvertLegacyConfiguration(const QString& path) {
  const QString fileName = QFileInfo(path).fileName();
  auto fail = [&] {
    ShowErrorBox(FormatResText(QStringLiteral("errcfgc"), fileName));
    return false;
  };
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return fail();
  // Larger than any such file: not read at all.
  if (f.size() > 65536) return fail();
  const QByteArray bytes = f.readAll();
  f.close();

  // Keys the earlier layout lacks start from their starting values, not from
  // whatever configuration was loaded before; the other fields stay.
  TVariables next = Vars;
  TVariables defaults = DefaultVariables(Language());
  for (const TConfigKey& key : ConfigurationKeys()) {
    const TConfigFieldRef from = key.field(defaults);
    const TConfigFieldRef to = key.field(next);
    std::visit(
        [&](auto s) {
          auto d = std::get<decltype(s)>(to);
          if constexpr (std::is_pointer_v<decltype(s)>) *d = *s;
          else std::copy(s.begin(), s.end(), d.begin());
        },
        from);
  }
  // The ruler of the chart keeps its value: the earlier files held it elsewhere.
  next.RegletteDeclLatDegUsed = Vars.RegletteDeclLatDegUsed;
  int32_t layoutKind = ChartsLayoutKind;
  QString reason;
  if (!ReadLegacyConfiguration(bytes, next, &layoutKind, &reason)) return fail();

  const TVariables before = Vars;
  const int32_t kindBefore = ChartsLayoutKind;
  Vars = std::move(next);
  ChartsLayoutKind = layoutKind;
  const QString target = ConfigWritePath(QFileInfo(path).completeBaseName() + QStringLiteral(".cfgo2"));
  if (!SaveConfiguration(target)) {
    // The save reported its failure; the record goes back to what it was.
    Vars = before;
    ChartsLayoutKind = kindBefore;
    return false;
  }
  return true;
}
