#include "foundation/GlobalSettings.h"

#include "foundation/ConfigurationFile.h"
#include "foundation/ConfigurationKeys.h"
#include "foundation/Folders.h"
#include "foundation/IniFile.h"
#include "foundation/JulianDate.h"
#include "foundation/Language.h"
#include "foundation/ResTexts.h"
#include "platform/SaveFile.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

TChartWindowLayout ChartWindowLayout;
int MonitorsTotalWidth = 0;
bool DualMonitor = false;

namespace {

const QString kGlobal = QStringLiteral("Global");
const QString kAstroGroup = QStringLiteral("ASTRO");

enum class GForm {
  Flag,
  Integer,
  Real,
  Text,
  FaceName,
  FlagString,     // one "1"/"0" per element from element 0
  HouseFlags,     // 12 characters for houses 1 to 12
  PointFlags,     // 44 characters, older 39-point texts widened
  PointDigits,    // 44 digits, older 39-point texts widened
  PrintDigits,    // the member numbers of the print-option set
  LanguageIndex   // the edition's language, written for the record
};
enum class GMissing { Kept, Zero, EmptyText, MinusOne, Now, Special, NotRead, EmptySet };

struct TGlobalKey {
  const char* key;
  GForm form;
  GMissing missing;
  TConfigFieldRef (*field)(TVariables&);
};

#define G(key, form, missing, member) \
  TGlobalKey { key, GForm::form, GMissing::missing, [](TVariables& v) { return FieldRefOf(v.member); } }

// The keys in the order of the file.
const TGlobalKey kGlobalKeys[] = {
    G("TypeChart", Integer, Zero, TypeBkgChart),
    G("TypePeriodesPlanes", Integer, Kept, CyclesHindousAfficher),
    G("TextureChart", Text, EmptyText, TextureChart),
    G("FondImageChart", Text, EmptyText, FondImageChart),
    G("FilenameConfigOrbes", Text, EmptyText, FilenameConfigOrbes),
    G("villePredefinie_name", Text, EmptyText, VillePredefine.namecity),
    G("villePredefinie_long", Real, Zero, VillePredefine.lon),
    G("villePredefinie_lat", Real, Zero, VillePredefine.lat),
    G("villePredefinie_index", Integer, Kept, VillePredefine.indexcity),
    G("villePredefinie_pays", Integer, Kept, VillePredefine.pays),
    G("VillePredefine.timezone", Text, EmptyText, VillePredefine.timezone),
    G("villePredefine.indx", Integer, MinusOne, VillePredefine.index),
    G("VillePredefine.region", Text, EmptyText, VillePredefine.region),
    G("IsDailyDate", Flag, Kept, IsDailyDate),
    G("ouvrirthmjour", Flag, Kept, ouvrirthmjour),
    G("OrbInteraspectNatal", Flag, Kept, OrbInteraspectNatal),
    G("EventsYear", Integer, Kept, EventsYear),
    G("ShowElementsLifeGlobal", Flag, Kept, ShowElementsLifeGlobal),
    G("PrecessoinRL", Integer, Kept, precessoinrl),
    G("Z_Sideral", Flag, Kept, Opts[0]),
    G("CoorLieu", Flag, Kept, Opts[1]),
    G("jrl", Integer, Kept, jrl),
    G("mrl", Integer, Kept, mrl),
    G("arl", Integer, Kept, arl),
    G("Infos_En_Cours", Integer, Kept, Infos_En_Cours),
    G("UsedDomification", Integer, Kept, UsedDomification),
    G("HoraryDomification", Integer, Kept, horaryDomification),
    G("ExportOptions_Maisons", HouseFlags, Kept, OptionsExport.maisons),
    G("DefaultDomif", Integer, Kept, DefaultDomif),
    G("LocateCityRsOptions", FlagString, Kept, LocateCityRsOptions),
    G("ExportOptions_Planes", PointFlags, Kept, OptionsExport.Planes),
    G("ExportOptions_Nom", Flag, Kept, OptionsExport.Nom),
    G("ExportOptions_ts", Flag, Kept, OptionsExport.ts),
    G("ExportOptions_Jourjulien", Flag, Kept, OptionsExport.Jourjulien),
    G("ExportOptions_DecalageHeure", Flag, Kept, OptionsExport.DecalageHeure),
    G("ExportOptions_svp", Flag, Kept, OptionsExport.svp),
    G("ExportOptions_ville", Flag, Kept, OptionsExport.ville),
    G("ExportOptions_Commentaire", Flag, Kept, OptionsExport.Commentaire),
    G("ExportOptions_Sexe", Flag, Kept, OptionsExport.Sexe),
    G("ExportOptions_date", Flag, Kept, OptionsExport.date),
    G("Cartesobre", Flag, Kept, Cartesobre),
    G("UsedChart", Integer, NotRead, UsedChart),
    G("Print_Options", PrintDigits, EmptySet, Print_Options),
    G("TypeEcran", Integer, NotRead, TypeEcran),
    G("MaisonDerivee", Integer, Kept, MaisonDerivee),
    G("PlaneteDerivee", Integer, Kept, PlaneteDerivee),
    G("InfoSaveThm", Flag, Kept, InfoSaveThm),
    G("VolumeAspects", Integer, Kept, VolumeAspects),
    G("AspectsUsed", FlagString, Kept, AspectsUsed),
    G("iPeriodes", Integer, Kept, iPeriodes),
    G("Egals", Integer, Kept, EGALS_SAVE),
    G("AspectHouses", Flag, Kept, AspectHouses),
    G("ZsidTrucAstuces", Flag, Kept, ZsidTrucAstuces),
    G("SimplifiedOrbsAstuce", Flag, Kept, SimplifiedOrbsAstuce),
    G("RSRLTrucAstuces", Flag, Kept, RSRLTrucAstuces),
    G("ShowSynastryTip", Flag, Kept, ShowSynastryTip),
    G("OnlyAspectantes", Flag, Kept, OnlyAspectantes),
    G("PrecessionrsTrucAstuces", Flag, Kept, PrecessionrsTrucAstuces),
    G("NoRomansNb", Flag, Kept, NoRomansNb),
    G("ShowTextInterp", Flag, Kept, ShowTextInterp),
    G("StartingTips", Flag, Kept, StartingTips),
    G("Numastuce", Integer, Kept, Numastuce),
    G("SortThms", Integer, Kept, SortThms),
    G("ConvertionThsTrucAstuces", Flag, Kept, ConvertionThsTrucAstuces),
    G("ClearDialog", Flag, Kept, ClearDialog),
    G("ChartType", Integer, Kept, ChartType),
    G("LinesAspectsWithSymbols", Flag, Kept, LinesAspectsWithSymbols),
    G("BkgColorChart", Integer, Kept, BkgColorChart),
    G("bkgDegrad2", Integer, Kept, bkgDegrad2),
    G("bkgDegrad1", Integer, Kept, bkgDegrad1),
    G("TypeBkgChart", Integer, Kept, TypeBkgChart),
    G("Chart_SidebySide", Flag, Kept, Chart_SidebySide),
    G("AfficherConstellations", Flag, Kept, AfficherConstellations),
    G("ebertin", Flag, Kept, ebertin),
    G("genre_calculMidPoint", Integer, Kept, genre_calculMidPoint),
    G("angleconfigurations", Real, Zero, angleconfigurations),
    G("OrbeConfigurations", Real, Zero, OrbeConfigurations),
    G("OrbeConfigurationsEvent", Real, Zero, OrbeConfigurationsEvent),
    G("DrawAspectInsteadMidPoints", Flag, Kept, DrawAspectInsteadMidPoints),
    G("TruePositions", Flag, Kept, TruePositions),
    G("UseNutation", Flag, Kept, UseNutation),
    G("UseTopocentricsPositions", Flag, Kept, UseTopocentricsPositions),
    G("RegletteDeclLatDegUsed", Integer, Kept, RegletteDeclLatDegUsed),
    G("PlanesAspected", PointDigits, Kept, PlanesAspected),
    G("UseParallaxInRL", Flag, Kept, UseParallaxInRL),
    G("Bi_Wheel", Flag, Kept, Bi_Wheel),
    G("Triple_Chart", Integer, Kept, Triple_Chart),
    G("Quadruple_Chart", Integer, Kept, Quadruple_Chart),
    G("Tri_Wheel", Flag, Kept, Tri_Wheel),
    G("Quadri_Wheel", Flag, Kept, Quadri_Wheel),
    G("PasTransits", Integer, Kept, PasTransits),
    G("LastPathComparaisons", Text, EmptyText, LastPathComparaisons),
    G("LastPathStat", Text, EmptyText, LastPathStat),
    G("Dlg_SearchPos_Plane", Integer, Kept, Dlg_SearchPos_Plane),
    G("Dlg_SearchPos_Op", Integer, Kept, Dlg_SearchPos_Op),
    G("Dlg_SearchPos_Mais", Integer, Kept, Dlg_SearchPos_Mais),
    G("Dlg_SearchPos_Signes", Integer, Kept, Dlg_SearchPos_Signes),
    G("Dlg_SearchPos_Degre", Real, Zero, Dlg_SearchPos_Degre),
    G("Dlg_SearchPos_Date", Real, Zero, Dlg_SearchPos_Date),
    G("TextInterpOptions_SmallFont", Flag, Kept, TextInterpOptions_sz),
    G("TextInterpOptions_TextFont", FaceName, EmptyText, TextInterpOptions_tf),
    G("TextInterpOptions_FontSize", Integer, Kept, TextInterpOptions_fs),
    G("OptionsNameInterp", Integer, Kept, OptionsNameInterp),
    G("PosWinHtmlInfos_Left", Integer, Kept, PosWinHtmlInfos_left),
    G("PosWinHtmlInfos_Top", Integer, Kept, PosWinHtmlInfos_top),
    G("PosWinHtmlInfos_Right", Integer, Kept, PosWinHtmlInfos_right),
    G("PosWinHtmlInfos_Bottom", Integer, Kept, PosWinHtmlInfos_bottom),
    G("ChartOffsetX", Integer, Kept, ChartOffsetX),
    G("ChartOffsety", Integer, Kept, ChartOffsety),
    G("ZoomPosition", Integer, Kept, ZoomPosition),
    G("COORD_EN_DEGMIN", Flag, Kept, COORD_EN_DEGMIN),
    G("ActivepageIndex", Integer, Kept, ActivepageIndex),
    G("UseHousesInTabAspects", Flag, Kept, UseHousesInTabAspects),
    G("NatalDomif", Flag, Kept, NatalDomif),
    G("InfosSaisieMultiple", Flag, Kept, InfosSaisieMultiple),
    G("ClearInfosRectification", Flag, Kept, ClearInfosRectification),
    G("OldJ", Integer, Kept, OldJ),
    G("OldM", Integer, Kept, OldM),
    G("OldA", Integer, Kept, Olda),
    G("DlgNomPrenomsText", Text, EmptyText, DlgNomPrenomsText),
    G("OptionsExportOldFormat", Flag, Kept, OptionsExportOldFormat),
    G("bspeculum", Flag, Kept, bspeculum),
    G("UselocalSpace", Flag, Kept, UselocalSpace),
    G("TArrayColumns0", Integer, Kept, OpenThmColumns[0]),
    G("TArrayColumns1", Integer, Kept, OpenThmColumns[1]),
    G("TArrayColumns2", Integer, Kept, OpenThmColumns[2]),
    G("TArrayColumns3", Integer, Kept, OpenThmColumns[3]),
    G("TArrayColumns4", Integer, Kept, OpenThmColumns[4]),
    G("TArrayColumns5", Integer, Kept, OpenThmColumns[5]),
    G("FormatCalendar", Integer, Kept, FormatCalendar),
    G("ShowPanelInfos", Flag, Kept, ShowPanelInfos),
    G("AfterCreateWin", Integer, Kept, AfterCreateWin),
    G("ZoomWB", Integer, Kept, ZoomWB),
    G("ZoomBitmap", Integer, Kept, ZoomBitmap),
    G("PasProgDiverses", Real, Zero, PasProgDiverses),
    G("Roue90_Optionsincrement", Integer, Kept, Roue90_Optionsincrement),
    G("Charts_kind", Integer, Kept, Charts_kind),
    G("StyleArrayEphem", Integer, Kept, StyleArrayEphem),
    G("PrintTypeChart", Integer, Kept, PrintTypeChart),
    G("Print_2ChartsInfos", Integer, Kept, Print_2ChartsInfos),
    G("ShowAsp", Integer, Kept, ShowAsp),
    G("PrintedTypeChart", Integer, Kept, PrintedTypeChart),
    G("SearchOp_op", Integer, Kept, SearchOp.op),
    G("SearchOp.s", Integer, Kept, SearchOp.s),
    G("AllwayDrawPosInDc", Flag, Kept, AllwayDrawPosInDc),
    G("SaveThmAfterCreate", Flag, Kept, SaveThmAfterCreate),
    G("Dasas_Moon_independant", Flag, Kept, UseCorrectedBioR),
    G("HorasClassiques", Integer, Kept, LectureHoras),
    G("LectureD3", Integer, Kept, LectureD3),
    G("LectureD11", Integer, Kept, LectureD11),
    G("BoolCallChartOrInterps", Flag, Kept, BoolCallChartOrInterps),
    G("BoolIsBeginner", Flag, Kept, BoolIsBeginner),
    G("IntKindChartBeginner", Integer, Kept, IntKindChartBeginner),
    G("DcUsedForCorrRadix", Integer, Kept, DcUsedForCorrRadix),
    G("TextInterpColor", Integer, Kept, TextInterpColor),
    G("AstuceTransits", Flag, Kept, AstuceTransits),
    G("TransitsSearchDc_JdBegin", Real, Zero, TransitsSearchDc_JdBegin),
    G("TransitsSearchDc_JdEnd", Real, Zero, TransitsSearchDc_JdEnd),
    G("CloseWinTrucAstuces", Flag, Kept, CloseWinTrucAstuces),
    G("Astu_SaveOpts_orbs", Flag, Kept, Astu_SaveOpts_orbs),
    G("RecTransChart_active", Flag, NotRead, RecTransChart.active),
    G("RecTransChart_pas", Integer, Kept, RecTransChart.pas),
    G("RecTransChart_Direct", Flag, Kept, RecTransChart.Direct),
    G("RecTransitsChart.config", Text, Special, RecTransitsChart.config),
    G("FontSize", Integer, Kept, FontSize),
    G("OrientSidebySideChartOnLeftChart", Integer, Kept, OrientSidebySideChartOnLeftChart),
    G("ResetDCChart", Flag, Kept, ResetDCChart),
    G("MonterThemeHoraire", Flag, Kept, MonterThemeHoraire),
    G("ShowIntroChooseDlg", Flag, Kept, ShowIntroChooseDlg),
    G("DrawGrayNatalPlanes", Flag, Kept, DrawGrayNatalPlanes),
    G("Percent_Scalling_Printer", Integer, Kept, Percent_Scalling_Printer),
    G("LineCopyright", Text, Special, LineCopyright),
    G("LinesAspFromPlanes", Integer, Kept, LinesAspFromPlanes),
    G("DrawSignLimits", Flag, Kept, DrawSignLimits),
    G("FontColorPrintTitle", Integer, Special, FontColorPrintTitle),
    G("UpdateAuto", Flag, Kept, UpdateAuto),
    G("ZodUsedRSRL", Integer, Kept, ZodUsedRSRL),
    G("AlignHeaderToTop", Flag, Kept, AlignHeaderToTop),
    G("MidPointMinDistance", Flag, Kept, MidPointsMinDistance),
    G("ChartSplitterPositionR", Integer, Kept, ChartSplitterPositionR),
    G("ChartSplitterPositionL", Integer, Kept, ChartSplitterPositionL),
    G("MainWindowLeft", Integer, Kept, MainWindowLeft),
    G("MainWindowTop", Integer, Kept, MainWindowTop),
    G("MainWindowRight", Integer, Kept, MainWindowRight),
    G("MainWindowBottom", Integer, Kept, MainWindowBottom),
    G("canZoom", Flag, Kept, canZoom),
    G("DrawHouseNameinDiv", Flag, Kept, DrawHouseNameinDiv),
    G("jdTSV", Real, Zero, jdTSV),
    G("jdTSCVrai", Real, Zero, jdTSCVrai),
    G("jdTSU", Real, Now, jdTSU),
    G("jdTSG", Real, Now, jdTSG),
    G("OptionsHoraryTrucAstuces", Flag, NotRead, OptionsHoraryTrucAstuces),
    {"Language", GForm::LanguageIndex, GMissing::Zero, nullptr},
    G("UniteDistances", Integer, Kept, UniteDistances),
    G("showDlgOptionsTransits", Flag, Kept, showDlgOptionsTransits),
    G("UseAstronomicalMonths", Flag, Kept, UseAstronomicalMonths),
};
#undef G

// Inserts the two points that the 39-point numbering lacked (entries 12/13 and
// 21/22 of today's numbering repeat their neighbour), as older files hold them.
QString WidenOldPointText(QString t) {
  auto insertPair = [&](qsizetype before) {
    if (before >= t.size()) return;
    const QString pair = t[before] == QLatin1Char('1') ? QStringLiteral("11") : QStringLiteral("00");
    t.insert(before, pair);
  };
  insertPair(20);
  insertPair(11);
  return t;
}

template <typename T>
std::optional<T> IntegerAs(const QString& text) {
  bool ok = false;
  const qlonglong v = text.trimmed().toLongLong(&ok, 10);
  if (!ok || v < qlonglong(std::numeric_limits<T>::min()) || v > qlonglong(std::numeric_limits<T>::max()))
    return std::nullopt;
  return T(v);
}

// Stores an integer in a field of any integer width; a value out of the field's range is refused.
bool StoreInteger(const TConfigFieldRef& ref, const QString& text) {
  return std::visit(
      [&](auto p) -> bool {
        using P = std::decay_t<decltype(p)>;
        if constexpr (std::is_pointer_v<P> && std::is_integral_v<std::remove_pointer_t<P>> &&
                      !std::is_same_v<P, bool*>) {
          auto v = IntegerAs<std::remove_pointer_t<P>>(text);
          if (!v) return false;
          *p = *v;
          return true;
        }
        return false;
      },
      ref);
}

QString IntegerText(const TConfigFieldRef& ref) {
  return std::visit(
      [](auto p) -> QString {
        using P = std::decay_t<decltype(p)>;
        if constexpr (std::is_pointer_v<P> && std::is_integral_v<std::remove_pointer_t<P>> &&
                      !std::is_same_v<P, bool*>)
          return QString::number(*p);
        return QString();
      },
      ref);
}

QString FlagsText(std::span<bool> flags) {
  QString t;
  for (bool b : flags) t += BoolChar(b);
  return t;
}

void ReadFlags(std::span<bool> flags, const QString& text) {
  for (qsizetype i = 0; i < text.size() && size_t(i) < flags.size(); ++i) flags[size_t(i)] = IsOneChar(text[i]);
}

QString KeyText(const TGlobalKey& key, TVariables& v) {
  if (key.form == GForm::LanguageIndex) return QString::number(Language());
  const TConfigFieldRef ref = key.field(v);
  switch (key.form) {
    case GForm::Flag:
      // The animation is never saved as running.
      if (QLatin1String(key.key) == QLatin1String("RecTransChart_active")) return QStringLiteral("0");
      return BoolChar(*std::get<bool*>(ref));
    case GForm::Integer:
      return IntegerText(ref);
    case GForm::Real:
      return FormatConfigReal(*std::get<double*>(ref));
    case GForm::Text:
      return *std::get<QString*>(ref);
    case GForm::FaceName:
      return FaceNameText(*std::get<TFaceName*>(ref));
    case GForm::FlagString:
    case GForm::PointFlags:
      return FlagsText(std::get<std::span<bool>>(ref));
    case GForm::HouseFlags:
      return FlagsText(std::get<std::span<bool>>(ref).subspan(1, 12));
    case GForm::PointDigits: {
      QString t;
      for (bool b : std::get<std::span<bool>>(ref)) t += b ? QLatin1Char('1') : QLatin1Char('0');
      return t;
    }
    case GForm::PrintDigits: {
      QString t;
      const TprintOptionSet& set = *std::get<TprintOptionSet*>(ref);
      for (int m = 0; m < PrintOptionCount; ++m)
        if (set.Contains(TprintOptions(m))) t += QString::number(m);
      return t;
    }
    case GForm::LanguageIndex:
      break;
  }
  return QString();
}

void ReadKey(const TGlobalKey& key, const TIniFile& ini, TVariables& v, double now) {
  if (key.form == GForm::LanguageIndex) return;  // the edition's language comes from the executable
  const TConfigFieldRef ref = key.field(v);
  if (key.missing == GMissing::NotRead) {
    // The animation never restarts by itself.
    if (QLatin1String(key.key) == QLatin1String("RecTransChart_active")) *std::get<bool*>(ref) = false;
    return;
  }
  const std::optional<QString> value = ini.Value(kGlobal, QLatin1String(key.key));
  switch (key.form) {
    case GForm::Flag: {
      if (!value) return;
      bool ok = false;
      const int n = value->toInt(&ok);
      if (ok) *std::get<bool*>(ref) = n != 0;
      return;
    }
    case GForm::Integer:
      if (value && StoreInteger(ref, *value)) return;
      if (!value && key.missing == GMissing::Zero) StoreInteger(ref, QStringLiteral("0"));
      if (!value && key.missing == GMissing::MinusOne) StoreInteger(ref, QStringLiteral("-1"));
      if (!value && key.missing == GMissing::Special) StoreInteger(ref, QStringLiteral("6261650"));
      return;
    case GForm::Real: {
      double& field = *std::get<double*>(ref);
      if (!value) {
        field = key.missing == GMissing::Now ? now : 0.0;
        return;
      }
      QString t = *value;
      const qsizetype comma = t.indexOf(QLatin1Char(','));
      if (comma >= 0) t[comma] = QLatin1Char('.');
      field = ParseConfigReal(t).value_or(0.0);
      return;
    }
    case GForm::Text:
      *std::get<QString*>(ref) = value.value_or(QString());
      return;
    case GForm::FaceName:
      SetFaceName(*std::get<TFaceName*>(ref), value.value_or(QString()));
      return;
    case GForm::FlagString:
      if (value) ReadFlags(std::get<std::span<bool>>(ref), *value);
      return;
    case GForm::HouseFlags:
      if (value) ReadFlags(std::get<std::span<bool>>(ref).subspan(1, 12), *value);
      return;
    case GForm::PointFlags:
      if (value) ReadFlags(std::get<std::span<bool>>(ref), value->size() < 43 ? WidenOldPointText(*value) : *value);
      return;
    case GForm::PointDigits: {
      if (!value) return;
      const QString t = value->size() < 43 ? WidenOldPointText(*value) : *value;
      auto points = std::get<std::span<bool>>(ref);
      // A character that is not a digit is skipped; its point keeps its value.
      for (qsizetype i = 0; i < t.size() && size_t(i) < points.size(); ++i)
        if (t[i].isDigit()) points[size_t(i)] = t[i] != QLatin1Char('0');
      return;
    }
    case GForm::PrintDigits: {
      TprintOptionSet& set = *std::get<TprintOptionSet*>(ref);
      set = {};
      for (QChar c : value.value_or(QString()))
        if (c.isDigit() && c.digitValue() < PrintOptionCount) set.Include(TprintOptions(c.digitValue()));
      return;
    }
    case GForm::LanguageIndex:
      return;
  }
}

const QString& TipFlagFile() {
  static const QString name = QStringLiteral("optionsdlg.cfg");
  return name;
}

// The settings behind the 20 bytes of the dialog-flags file, in byte order (byte 12 apart).
bool* DialogFlag(TVariables& v, int byte) {
  switch (byte) {
    case 0: return &v.ZsidTrucAstuces;
    case 1: return &v.CloseWinTrucAstuces;
    case 2: return &v.PrecessionrsTrucAstuces;
    case 3: return &v.StartingTips;
    case 4: return &v.ConvertionThsTrucAstuces;
    case 5: return &v.InfoSaveThm;
    case 6: return &v.InfosSaisieMultiple;
    case 7: return &v.BoolCallChartOrInterps;
    case 8: return &v.MonterThemeHoraire;
    case 9: return &v.AstuceTransits;
    case 10: return &v.BoolCallChartOrInterps;
    case 11: return &v.ShowIntroChooseDlg;
    case 12: return &v.InitIntro;
    case 13: return &v.DialogFlag13;
    case 14: return &v.Astu_SaveOpts_orbs;
    case 15: return &v.SimplifiedOrbsAstuce;
    case 16: return &v.RSRLTrucAstuces;
    case 17: return &v.OptionsHoraryTrucAstuces;
    case 18: return &v.ShowSynastryTip;
    case 19: return &v.showDlgOptionsTransits;
  }
  return nullptr;
}

}  // namespace

// ------------------------------------------------------------ global settings file

QString GlobalSettingsPath() {
  const QString name = QFileInfo(QStringLiteral("global.ini")).completeBaseName() + QStringLiteral(".GConf");
  const QString path = ConfigResPath(name);
  if (QFileInfo::exists(path)) return path;
  // A file copied from a case-insensitive system may be spelled otherwise ("Global.GConf").
  const QFileInfo info(path);
  for (const QString& f : info.dir().entryList(QDir::Files))
    if (f.compare(name, Qt::CaseInsensitive) == 0) return info.dir().filePath(f);
  return ConfigWritePath(name);
}

bool WriteGlobalIni(const QString& path) {
  bool ok = WriteIniValue(ConfigAppIniPath(), kAstroGroup, QStringLiteral("HistoryListCount"),
                          QString::number(Vars.HistoryListCount));
  const QFileInfo info(path);
  const QString gconf = info.dir().filePath(info.completeBaseName() + QStringLiteral(".GConf"));
  // Sizes of 0 are never written: they would give unreadable pages.
  if (Vars.FontSize == 0) Vars.FontSize = 10;
  if (Vars.TextInterpOptions_fs == 0) Vars.TextInterpOptions_fs = 10;
  if (Vars.Percent_Scalling_Printer == 0) Vars.Percent_Scalling_Printer = 180;
  TIniFile ini(gconf);
  for (const TGlobalKey& key : kGlobalKeys) ini.WriteString(kGlobal, QLatin1String(key.key), KeyText(key, Vars));
  return ini.UpdateFile() && ok;
}

QStringList GlobalSettingsKeyNames() {
  QStringList names;
  for (const TGlobalKey& key : kGlobalKeys) names << QLatin1String(key.key);
  return names;
}

std::vector<TConfigFieldRef> GlobalSettingsFields(TVariables& v) {
  std::vector<TConfigFieldRef> fields;
  for (const TGlobalKey& key : kGlobalKeys) {
    if (key.missing == GMissing::NotRead || !key.field) continue;
    const TConfigFieldRef ref = key.field(v);
    const bool seen = std::any_of(fields.begin(), fields.end(), [&](const TConfigFieldRef& f) {
      return f.index() == ref.index() && std::visit(
                                             [&](auto a) {
                                               auto b = std::get<decltype(a)>(ref);
                                               if constexpr (std::is_pointer_v<decltype(a)>) return a == b;
                                               else return a.data() == b.data();
                                             },
                                             f);
    });
    if (!seen) fields.push_back(ref);
  }
  return fields;
}

bool SaveGlobalIni() { return WriteGlobalIni(GlobalSettingsPath()); }

void ReadGlobalIni(const QString& path) {
  if (auto count = ReadIniValue(ConfigAppIniPath(), kAstroGroup, QStringLiteral("HistoryListCount"))) {
    bool ok = false;
    const int n = count->toInt(&ok);
    Vars.HistoryListCount = ok ? n : 18;
  } else {
    Vars.HistoryListCount = 18;
  }
  const QFileInfo info(path);
  const TIniFile ini(info.dir().filePath(info.completeBaseName() + QStringLiteral(".GConf")));
  TVariables next = Vars;
  if (next.FontSize == 0) next.FontSize = 10;
  if (next.TextInterpOptions_fs == 0) next.TextInterpOptions_fs = 10;
  if (next.Percent_Scalling_Printer == 0) next.Percent_Scalling_Printer = 180;
  next.VillePredefine.index = -1;
  const double now = CurrentJulDay();
  for (const TGlobalKey& key : kGlobalKeys) ReadKey(key, ini, next, now);
  // A file that names no default city (a first start writes none) keeps the one of the
  // configuration: the chart of the moment would otherwise fall at 0° 0' with no name.
  if (ini.Value(kGlobal, QStringLiteral("villePredefinie_name")).value_or(QString()).trimmed().isEmpty()) {
    const int32_t index = next.VillePredefine.index;
    next.VillePredefine = Vars.VillePredefine;
    next.VillePredefine.index = index;
  }
  // Read-only key: the precession button.
  if (auto v = ini.Value(kGlobal, QStringLiteral("ShowBtnPrecess"))) {
    bool ok = false;
    const int n = v->toInt(&ok);
    if (ok) next.ShowBtnPrecess = n != 0;
  }
  if (next.ZodUsedRSRL > 2) next.ZodUsedRSRL = 2;
  if (next.ZodUsedRSRL < 0) next.ZodUsedRSRL = 0;
  if (next.RecTransitsChart.config.isEmpty()) next.RecTransitsChart.config = QStringLiteral("Default.trcfg");
  if (next.LineCopyright.isEmpty()) next.LineCopyright = QStringLiteral("&b&d");
  if (next.FontSize == 0) next.FontSize = 10;
  if (next.TextInterpOptions_fs == 0) next.TextInterpOptions_fs = 10;
  if (next.Percent_Scalling_Printer == 0) next.Percent_Scalling_Printer = 180;
  if (!next.FondImageChart.isEmpty() && !next.FondImageChart.contains(ConfigResPath(QString())))
    next.FondImageChart = ConfigResPath(next.FondImageChart);
  Vars = std::move(next);
  ChartsLayoutKind = Vars.Charts_kind;
}

void LoadGlobalSettings(bool resetTips) {
  ReadGlobalIni(GlobalSettingsPath());
  if (resetTips) {
    for (bool* tip : {&Vars.ZsidTrucAstuces, &Vars.CloseWinTrucAstuces, &Vars.PrecessionrsTrucAstuces,
                      &Vars.StartingTips, &Vars.ConvertionThsTrucAstuces, &Vars.InfoSaveThm,
                      &Vars.InfosSaisieMultiple, &Vars.BoolCallChartOrInterps, &Vars.MonterThemeHoraire,
                      &Vars.AstuceTransits, &Vars.ShowIntroChooseDlg, &Vars.Astu_SaveOpts_orbs,
                      &Vars.SimplifiedOrbsAstuce, &Vars.RSRLTrucAstuces, &Vars.ShowSynastryTip,
                      &Vars.showDlgOptionsTransits})
      *tip = true;
  }
  if (Vars.EventsYear < 100) Vars.EventsYear = int16_t(QDate::currentDate().year());
}

// ------------------------------------------------------------ dialog flags

TDialogFlagsBlock& DialogFlagsBlock() {
  static TDialogFlagsBlock block{};
  return block;
}

void SaveDialogTipFlags() {
  for (int i = 0; i < 20; ++i) DialogFlagsBlock()[size_t(i)] = *DialogFlag(Vars, i) ? 1 : 0;
}

void RestoreDialogTipFlags() {
  // Byte 10 is applied after byte 7: both hold BoolCallChartOrInterps.
  for (int i = 0; i < 20; ++i) *DialogFlag(Vars, i) = DialogFlagsBlock()[size_t(i)] != 0;
  LoadInterpNameOption();
}

bool WriteOptionsDlgCfg() {
  SaveDialogTipFlags();
  TSaveFile f(ConfigResourcesPath(TipFlagFile()));
  bool ok = f.open(QIODevice::WriteOnly);
  if (ok) {
    const auto& block = DialogFlagsBlock();
    ok = f.write(reinterpret_cast<const char*>(block.data()), qint64(block.size())) == qint64(block.size());
    ok = ok ? f.commit() : (f.cancelWriting(), false);
  }
  return WriteIniValue(ConfigAppIniPath(), kAstroGroup, QStringLiteral("InitIntro"), BoolChar(DialogFlagsBlock()[12] != 0)) &&
         ok;
}

void LoadDialogFlags() {
  SaveDialogTipFlags();
  QFile f(ConfigResourcesPath(TipFlagFile()));
  // A file shorter than the block is not one of ours: the flags stay.
  if (f.open(QIODevice::ReadOnly) && f.size() >= 20) {
    const QByteArray bytes = f.read(20);
    if (bytes.size() == 20)
      for (int i = 0; i < 20; ++i) DialogFlagsBlock()[size_t(i)] = uint8_t(bytes[i]) != 0 ? 1 : 0;
  }
  const TIniFile app(ConfigAppIniPath());
  DialogFlagsBlock()[12] = app.ReadBool(kAstroGroup, QStringLiteral("InitIntro"), true) ? 1 : 0;
}

// ------------------------------------------------------------ app.ini values

void LoadSolarHoursChinaOption() {
  Vars.UseSolarHoursChina = TIniFile(ConfigAppIniPath()).ReadBool(kAstroGroup, QStringLiteral("usesolarhchina"), true);
}

bool SaveSolarHoursChinaOption() {
  return WriteIniValue(ConfigAppIniPath(), kAstroGroup, QStringLiteral("usesolarhchina"), BoolChar(Vars.UseSolarHoursChina));
}

void LoadInterpNameOption() {
  Vars.OptionsNameInterp = TIniFile(ConfigAppIniPath()).ReadInteger(kAstroGroup, QStringLiteral("OName_Int"), 4);
}

bool SaveInterpNameOption() {
  return WriteIniValue(ConfigAppIniPath(), kAstroGroup, QStringLiteral("OName_Int"), QString::number(Vars.OptionsNameInterp));
}

// ------------------------------------------------------------ window layout

int ScaleLayoutToMonitor(int a, int monitorWidth) {
  if (monitorWidth <= 900) return a;
  return int(std::nearbyint(double(a) / monitorWidth * 800.0));
}

void DetectMultiMonitorSpan(const std::vector<int>& monitorWidths, int clientWidth) {
  MonitorsTotalWidth = 0;
  for (int w : monitorWidths) MonitorsTotalWidth += w;
  DualMonitor = !monitorWidths.empty() && clientWidth > monitorWidths.front() + 30;
}

void LoadChartWindowLayout(TChartWindowLayout& layout, int monitorWidth) {
  const QString file = ChartsLayoutKind != 0 ? QStringLiteral("PositionsCode.ini") : QStringLiteral("PositionsCodeBySide.ini");
  const TIniFile ini(ConfigResPath(file));
  const QString pos = QStringLiteral("Pos");
  if (ini.ReadInteger(pos, QStringLiteral("Chart2h"), 0) == layout.Chart2.h &&
      ini.ReadInteger(pos, QStringLiteral("Crtw"), 0) == layout.Crt.w &&
      ini.ReadInteger(pos, QStringLiteral("Decw"), 0) == layout.Dec.w)
    return;
  const std::pair<const char*, TLayoutRect*> parts[] = {
      {"Crt", &layout.Crt},       {"Dec", &layout.Dec}, {"Inf", &layout.Inf},       {"Infthm", &layout.Infthm},
      {"Tona", &layout.Tona},     {"dom", &layout.dom}, {"GCrt", &layout.GCrt},     {"BtnRet", &layout.BtnRet},
      {"Chart2", &layout.Chart2}};
  for (const auto& [name, rect] : parts) {
    const QString n = QLatin1String(name);
    rect->x = ini.ReadInteger(pos, n + QLatin1Char('x'), 0);
    rect->y = ini.ReadInteger(pos, n + QLatin1Char('y'), 0);
    rect->w = ini.ReadInteger(pos, n + QLatin1Char('w'), 0);
    rect->h = ini.ReadInteger(pos, n + QLatin1Char('h'), 0);
  }
  layout.Inf.y += ScaleLayoutToMonitor(83, monitorWidth);
}

// ------------------------------------------------------------ helpers

int GetChartSplitterPos() { return Vars.AlignInfosRight ? Vars.ChartSplitterPositionR : Vars.ChartSplitterPositionL; }

void SetChartSplitterPos(int v) {
  if (Vars.AlignInfosRight) Vars.ChartSplitterPositionR = v;
  else Vars.ChartSplitterPositionL = v;
}

int32_t SweOptionFlags() {
  int32_t flags = 0;
  if (Vars.TruePositions) flags += 16;             // SEFLG_TRUEPOS
  if (!Vars.UseNutation) flags += 64;              // SEFLG_NONUT
  if (Vars.UseTopocentricsPositions) flags += 32768;  // SEFLG_TOPOCTR
  return flags;
}

void EnsurePartsConfigFiles(const QString& configurationFile) {
  const QString base = QFileInfo(configurationFile).completeBaseName();
  if (base.isEmpty()) return;
  const QString partsN = ConfigWritePath(base + QStringLiteral("_partsN.cnf"));
  if (QFileInfo::exists(partsN)) return;
  // A file the program does not ship leaves the user's own copy as it is; one it ships
  // replaces it whole (copied beside it, then renamed over it).
  const auto copy = [](const QString& from, const QString& to) {
    if (!QFileInfo::exists(from)) return;
    const QString temporary = to + QStringLiteral(".new~");
    QFile::remove(temporary);
    if (!QFile::copy(from, temporary)) return;
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(to).constData()) != 0)
      QFile::remove(temporary);
  };
  copy(ConfigResPath(QStringLiteral("partsN.cnf")), partsN);
  copy(ConfigResPath(QStringLiteral("partsD.cnf")), ConfigWritePath(base + QStringLiteral("_partsD.cnf")));
}

QString GetMyDocumentsFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).trimmed();
}

QString InDocumentsFolder(const QString& name) {
  if (!name.isEmpty() && QDir::isAbsolutePath(name)) return name;
  QString folder = GetMyDocumentsFolder();
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
  return name.isEmpty() ? folder : QDir(folder).filePath(name);
}

QString DocumentInfoLine() {
  const QDate today = QDate::currentDate();
  const QString date = Vars.FormatCalendar == 1
                           ? QString::asprintf("%.2d/%.2d/%.4d", today.month(), today.day(), today.year())
                           : QString::asprintf("%.2d/%.2d/%.4d", today.day(), today.month(), today.year());
  if (!Vars.CabinetAstro.isEmpty()) return FormatResText(QStringLiteral("lineinfos"), date, Vars.LineCopyright);
  return FormatResTextNum(2564, date);
}

QString DocumentInfoLinePlain() {
  QString line = DocumentInfoLine();
  line.remove(QStringLiteral("&b"));
  line.remove(QStringLiteral("&d"));
  return line;
}

QString FooterText() { return Vars.LineCopyright; }

QString PrintFooterLine() {
  QString line = Vars.LineCopyright;
  line.remove(QStringLiteral("&b"));
  line.remove(QStringLiteral("&d"));
  return line + QStringLiteral("&b&d");
}

QString BoolChar(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }
bool IsOneChar(QChar c) { return c == QLatin1Char('1'); }
