#pragma once
// The one options record of the program. Every computation and window reads its
// choices here directly; a field that a configuration file holds bears the name
// of its key, so code, files and dialogs speak of an option by one name.
#include "foundation/ChartRecords.h"

#include <QString>
#include <array>
#include <cstdint>

// A 32-bit colour value as the chart files store it: red in the low byte,
// then green, then blue.
using TColor = uint32_t;

// Interpretation texts' font face: 76 UTF-16 units, zero-terminated, at most 75 of text.
using TFaceName = std::array<char16_t, 76>;
QString FaceNameText(const TFaceName& face);
void SetFaceName(TFaceName& face, const QString& text);

// Rulerships per point 0 to 32: sign (1..12, 0 none) of the first domicile,
// of the second domicile and of the exaltation.
using TRulerTable = std::array<std::array<uint8_t, 3>, 33>;
// Functional nature of each point (44) for each rising sign (row 0 = Aries rising):
// 0 neutral, 1 malefic, 2 benefic, 3 MP, 4 MMP.
using TAscendantTable = std::array<std::array<uint8_t, 44>, 12>;

// Members of the print-option set (TprintOptions of the chart records), in the order their names are written.
inline constexpr int PrintOptionCount = 7;
const char* PrintOptionName(TprintOptions member);

struct TprintOptionSet {
  uint8_t bits = 0;
  bool Contains(TprintOptions m) const { return (bits >> int(m)) & 1u; }
  void Include(TprintOptions m) { bits = uint8_t(bits | (1u << int(m))); }
  void Exclude(TprintOptions m) { bits = uint8_t(bits & ~(1u << int(m))); }
  bool operator==(const TprintOptionSet&) const = default;
};

// The predefined city of horary and default charts (the key names of its fields).
struct TVillePredefine {
  QString namecity;
  int32_t index = -1;  // atlas index, -1 none
  double lat = 0;
  double lon = 0;
  int32_t indexcity = 0;  // index in its country table
  int32_t elev = 0;       // metres
  int16_t pays = 0;       // country number
  QString timezone;
  QString region;
  bool operator==(const TVillePredefine&) const = default;
};
tcity ToCity(const TVillePredefine& c);
TVillePredefine FromCity(const tcity& c);

struct TOptionsExport {
  std::array<bool, 13> maisons{};  // houses 1 to 12 exported (entry 0 unused)
  std::array<bool, 44> Planes{};   // points 0 to 43 exported
  bool Nom = false;
  bool ts = false;  // sidereal time
  bool Jourjulien = false;
  bool DecalageHeure = false;
  bool svp = false;
  bool ville = false;
  bool Commentaire = false;
  bool Sexe = false;
  bool date = false;
  bool operator==(const TOptionsExport&) const = default;
};

// Animated transits.
struct TRecTransChart {
  int32_t delay = 0;  // milliseconds between steps
  bool active = false;
  int32_t pas = 0;  // step
  bool Direct = false;  // forward in time
  uint64_t UPlanes = 0;  // the points the animation shows (bit n: point n); the wheel draws these while it runs
  bool operator==(const TRecTransChart&) const = default;
};

struct TRecTransitsChart {
  QString config;  // configuration file of the transit animation
  bool operator==(const TRecTransitsChart&) const = default;
};

struct TSearchOp {
  uint8_t op = 0;
  int32_t s = 0;
  bool operator==(const TSearchOp&) const = default;
};

struct TVariables {
  // ---- Fields of the configuration file, in the order it writes them ----
  std::array<TColor, 13> signeColor{};  // colours of the sign glyphs, 13 entries (0 to 12)
  QString fontchart{};  // font family of chart texts and of printed page headers and footers
  std::array<TColor, 51> aspectsColor{};  // colour of each aspect type 0 to 50
  std::array<bool, 36> UseFixedStars{};  // fixed stars drawn on the chart wheel, 36 entries
  std::array<bool, 10> UseBlackPoints{};  // black points (Lilith and perigee family) drawn on the wheel, 10 entries
  std::array<bool, 8> UseUranians{};  // Uranian points drawn on the wheel, 8 entries
  std::array<TColor, 8> UranianColors{};  // colours of the 8 Uranian points
  int32_t TextInterpOptions_fs{};  // font size of interpretation texts; 0 is saved as 10
  bool TextInterpOptions_sz{};  // flag of the interpretation text options
  TFaceName TextInterpOptions_tf{};  // font face of interpretation texts (at most 75 characters)
  std::array<uint16_t, 6> OpenThmColumns{};  // widths of the 6 columns of the chart list
  std::array<bool, 51> AspectsUsed{};  // switch of each aspect type 0 to 50 (type 0 the parallels)
  std::array<bool, 8> BOOLarray{};  // eight general flags; entry 3 is the return-search switch that the return calculators set while they run and clear afterwards
  bool considereDeclInCombustion{};  // combustion also requires closeness in declination
  bool AcceptDeclAspects{};  // aspects in declination are searched
  bool MusicIntro{};  // the introduction sound is played at start
  bool TruePositions{};  // true positions of the planets instead of apparent ones (ephemeris flag)
  bool PhaseLune{};  // the lunar phase is drawn on the chart
  bool OptionChartDrawSigns{};  // the sign ring is drawn
  bool OptionChartDrawHouses{};  // the houses are drawn
  bool OptionChartDrawPositionBar{};  // the position bar is drawn
  bool DegresDessines{};  // the degree of each point is drawn beside its glyph
  bool exitapplication{};  // flag (exit of the application)
  bool exterieurcarte{};  // flag (outside of the chart)
  bool timer{};  // flag (timer)
  bool COORD_EN_DEGMIN{};  // geographic coordinates entered and shown in degrees and minutes
  int16_t UranusStyle{};  // glyph variant of Uranus (astrological or astronomical)
  int16_t PlutonStyle{};  // glyph variant of Pluto
  int16_t PlaneScale{};  // size of the planet glyphs (the options dialog shows the value minus 12)
  QString nomdutheme{};  // name of the current chart
  QString nomdufichierthemes{};  // file name of the current chart file
  QString pathsave{};  // folder of saving
  QString FilenameConfigOrbes{};  // file name of the orb configuration in use
  QString CabinetAstro{};  // practice line (user name and telephone) printed with the chart data
  // adjectives of the planets of nature 0, neutral; empty: line 1 of "AdjPlanes.txt" (indices 0 neutral, 1 malefic, 2 benefic, 3 MP, 4 MMP)
  std::array<QString, 5> AdjectifsPlanetes;
  QString StrOrbeNormale{};  // text of the normal orb
  QString LastPathComparaisons{};  // last folder used for comparisons
  QString LastPathStat{};  // last folder used for statistics
  int16_t VertexStyle{};  // glyph variant of the Vertex
  uint16_t indexdutheme{};  // index of the current chart
  uint8_t originecarte{};  // origin of the chart (code)
  uint8_t EGALS_SAVE{};  // point from which equal houses are counted; 30 counts from 0 degrees of the first sign, 31 (none chosen) from the Ascendant
  double valeursideral{};  // sidereal value
  double EndPeriodesDate{};  // end of the planetary-periods window (Julian day)
  double StartPeriodesDate{};  // start of the planetary-periods window (Julian day)
  uint8_t OptionInfosCharts{};  // chart information option (code)
  int16_t Nodeg{};  // small integer (no degree)
  int16_t EventsYear{};  // year of the event lists
  int16_t colorfond{};  // background colour code
  int16_t jrl{};  // day of the lunar-return search
  int16_t mrl{};  // month of the lunar-return search
  int16_t arl{};  // year of the lunar-return search
  uint8_t ChartType{};  // chart wheel model (traditional Western wheels, humanist and Uranian wheels, Indian square charts)
  bool ouvrirthmjour{};  // a horary chart of the moment is opened when the program starts
  bool OrbInteraspectNatal{};  // aspects between charts use the natal orbs
  uint8_t precessoinrl{};  // precession option of lunar returns (code)
  uint8_t OptionsOrbes{};  // aspect mode: 0 by sign, 1 fixed orb, 2 orb table, 3 Indian orbs
  std::array<bool, 3> Opts{};  // three flags; the first is the sidereal zodiac
  double OrbeGenerale{};  // orb of the fixed-orb aspect mode, degrees; 0 is saved as 0.00001
  bool utiliservillepredefinie{};  // horary and default charts use the predefined city
  double DiffsvpAnayamsa{};  // correction of the ayanamsa, degrees
  int32_t CyclesHindousAfficher{};  // Indian period system shown
  int32_t Infos_En_Cours{};  // current information-page kind
  bool OrderToHindu{};  // planets listed in the Indian order
  bool usepf1{};  // flag (part of fortune, variant 1)
  int32_t UsedDomification{};  // house system in use
  int32_t horaryDomification{};  // house system of horary charts
  int32_t MaisonDerivee{};  // derived-house number
  uint8_t PlaneteDerivee{};  // derived-planet number
  bool usemc1{};  // flag (MC, variant 1)
  bool OptionChartDrawDecl{};  // declinations drawn and written with the chart
  std::array<int32_t, 9> OrbeCombustion{};  // combustion orbs, 9 entries
  bool NotifiervaleurNodes{};  // the nodes count in aspect dominance values
  double DureeAnneeCycleIndien{};  // length of the year of the Indian cycles, days
  bool MaitreSousPeriodePredomine{};  // the sub-period ruler predominates
  int32_t OldJ{};  // day last entered
  int32_t OldM{};  // month last entered
  int32_t Olda{};  // year last entered
  int32_t MaxCombust{};  // combustion limit
  double ValueOrbeDecl{};  // orb of aspects in declination (parallels), degrees
  std::array<bool, 171> StarsUsed{};  // fixed stars in use, 171 entries
  bool AnalysewithAshtakaverga{};  // the analysis uses Ashtakavarga
  bool StarsAspectsWithOpps{};  // oppositions used in the fixed-star aspects
  bool ShowStarsAspectsDecl{};  // declinations used in the fixed-star aspects
  int32_t Dashas__Correction{};  // correction of the dashas
  uint8_t Orientersur{};  // what the wheel is turned to: a house cusp, the Ascendant, a sign or a body (list index)
  bool AspectHouses{};  // aspects to house cusps are searched
  bool SA_AbsoluteWeakness{};  // flag (absolute weakness)
  bool UseAscInAshta{};  // the Ascendant counts in Ashtakavarga
  bool UseRahuInAshta{};  // Rahu counts in Ashtakavarga
  bool UsesEPoint{};  // the East point is used
  bool PosCroix{};  // flag (cross position)
  bool WriteTitleInterp{};  // interpretations write the aspect titles
  bool AspectsPrioritaires{};  // flag (priority aspects)
  uint8_t LinesAspFromPlanes{};  // how aspect effects are judged: 1 by the aspect itself (trines, squares), 2 by the nature of the planets
  bool ShowPlanesStrongs{};  // strong planets are shown
  bool UseParallaxInRL{};  // parallax in lunar returns; always equal to UseTopocentricsPositions
  bool TraceAspectsNatals{};  // natal aspect lines are drawn
  bool CalcNightFortuna{};  // Part of Fortune with the day and night formulas
  TColor Starsbkg{};  // background colour of fixed stars
  TColor StarsFrg{};  // foreground colour of fixed stars
  TColor NodesPlanesColor{};  // colour of planetary nodes
  TColor PerigeeColor{};  // colour of perigee points
  bool DrawNameFixedStars{};  // fixed-star names written on the wheel
  bool DrawNameUranians{};  // Uranian names written on the wheel
  bool DrawNameBlackPoints{};  // black-point names written on the wheel
  bool DrawNameNodes{};  // node names written on the wheel
  bool UseAbrevForNamePlanes{};  // abbreviations instead of names on the wheel
  int32_t EcartementSymboles{};  // spacing of glyphs
  int16_t LilithStyle{};  // glyph variant of Lilith
  int16_t Capricornestyle{};  // glyph variant of Capricorn
  int32_t Triple_Chart{};  // chart shown in the third wheel
  int32_t Quadruple_Chart{};  // chart shown in the fourth wheel
  bool DrawAscOnChart{};  // the Ascendant is drawn
  bool DrawMCOnChart{};  // the MC is drawn
  bool EraseSamePlaneOnMultiCharts{};  // multi-wheel charts hide a body already drawn
  bool UseTrueNodes{};  // true lunar nodes instead of mean ones
  bool AcceptDiffHouse{};  // a point near the end of a house, close to the next cusp, counts in the next house
  uint8_t CalcLilithTrue{};  // Lilith variant computed (code)
  bool UseTopocentricsPositions{};  // positions with parallax (topocentric)
  int32_t SVPUsed{};  // zodiac or ayanamsa in use (code)
  int32_t Harmonic{};  // harmonic number
  uint8_t DominantesUsed{};  // method of dominants: 0 after Vaskor, 1 after J.-P. Nicola, 2 after A. Volguine, 3 after V. K. Choundry, 4 Indian Shad Balas
  bool ShowStarsAspectsSquare{};  // squares used in the fixed-star aspects
  uint8_t separatif{};  // share of the orb on the applying side, percent (50 symmetric)
  uint8_t dissocie{};  // percentage by which the orb of a dissociate aspect shrinks (0 none)
  bool UseAspect3D{};  // aspects measured in three dimensions (latitude included)
  bool CalcStarsRisingCulminating{};  // fixed-star risings and culminations are computed
  bool PointInCenterOfChart{};  // a point is drawn at the centre of the chart
  bool NameHouseWithDegree{};  // house names are written with their degree
  bool DrawHouseWithDecl{};  // houses are drawn with declination
  uint8_t DefaultInfos{};  // default page of the information window: 0 aspects, 1 ephemerides, 2 planetary periods
  bool UseEqTimeInCity{};  // the equation of time is used automatically where needed (local true time of the city)
  bool ShowRadixAspectsOnChart{};  // natal aspects are drawn on derived charts
  bool UseNutation{};  // nutation is applied (ephemeris flag)
  bool ShowRadixDashas{};  // natal dashas are shown
  bool UseSupCircle{};  // extra circles are drawn
  int32_t SupCircles{};  // extra circles (code)
  uint8_t RegletteDeclLatDegUsed{};  // ruler of the chart: declination, latitude or degree (code)
  bool UsePeriodesOnDate{};  // planetary periods adjusted to the current date when the age is above 120 years
  TprintOptionSet Print_Options{};  // print options (set of `TprintOptions`)
  bool ConjMasc{};  // flag (masculine spouse)
  uint8_t NumConjoint{};  // spouse number
  bool InfoSaveThm{};  // the user is reminded to save charts
  int32_t VolumeAspects{};  // percentage applied to the orbs of the orb table
  bool ShowElementsLifeGlobal{};  // elements of life shown globally
  bool ZsidTrucAstuces{};  // tip shown: sidereal zodiac
  bool PrecessionrsTrucAstuces{};  // tip shown: precession in solar returns
  bool ShowSynastryTip{};  // tip shown: synastry
  bool showDlgOptionsTransits{};  // the transit options dialog is shown
  bool UseAstronomicalMonths{};  // astronomical months in the divisors page
  bool ShowTextInterp{};  // interpretation texts are shown
  bool StartingTips{};  // tips are shown at start
  int32_t Numastuce{};  // number of the next tip
  uint8_t SortThms{};  // sort order of charts (code)
  bool ConvertionThsTrucAstuces{};  // tip shown: conversion of chart files of the earlier product
  bool ClearDialog{};  // the entry dialog is cleared
  bool LinesAspectsWithSymbols{};  // aspect lines carry aspect glyphs
  int32_t BkgColorChart{};  // background colour of the chart
  int32_t bkgDegrad2{};  // second colour of the background gradient
  int32_t bkgDegrad1{};  // first colour of the background gradient
  QString FondImageChart{};  // background image file of the chart (made a path in the language folder when read)
  QString TextureChart{};  // background texture file of the chart
  uint8_t TypeBkgChart{};  // kind of chart background (colour, gradient, image or texture)
  bool Chart_SidebySide{};  // two charts side by side
  bool AfficherConstellations{};  // constellations are shown
  bool ebertin{};  // Ebertin mode
  int32_t genre_calculMidPoint{};  // kind of midpoint computation
  double angleconfigurations{};  // angle of configurations, degrees
  double OrbeConfigurations{};  // orb of configurations and midpoint aspects
  double OrbeConfigurationsEvent{};  // orb of configurations of events
  bool DrawAspectInsteadMidPoints{};  // aspects drawn instead of midpoints
  bool Bi_Wheel{};  // two wheels
  bool Tri_Wheel{};  // three wheels
  bool Quadri_Wheel{};  // four wheels
  uint8_t PasTransits{};  // transit step: 0 day, 1 month, 2 year
  uint8_t Dlg_SearchPos_Plane{};  // position search: body
  int32_t Dlg_SearchPos_Op{};  // position search: operator
  int32_t Dlg_SearchPos_Mais{};  // position search: house
  int32_t Dlg_SearchPos_Signes{};  // position search: sign
  double Dlg_SearchPos_Degre{};  // position search: degree
  double Dlg_SearchPos_Date{};  // position search: date (Julian day)
  int32_t OptionsNameInterp{};  // how a person name is printed (first name or name, order of entry)
  int32_t PosWinHtmlInfos_left{};  // information window: left
  int32_t PosWinHtmlInfos_top{};  // information window: top
  int32_t PosWinHtmlInfos_right{};  // information window: right
  int32_t PosWinHtmlInfos_bottom{};  // information window: bottom
  int32_t ChartOffsetX{};  // horizontal offset of the chart
  int32_t ChartOffsety{};  // vertical offset of the chart
  int32_t ZoomPosition{};  // zoom position of the chart
  int32_t ActivepageIndex{};  // index of the active page
  bool UseHousesInTabAspects{};  // aspect tables include the houses
  bool NatalDomif{};  // derived charts keep the natal house system
  bool InfosSaisieMultiple{};  // information on multiple entry
  bool ClearInfosRectification{};  // rectification information is cleared
  QString DlgNomPrenomsText{};  // last text of the name and first names dialog
  bool OptionsExportOldFormat{};  // export in the old format
  bool bspeculum{};  // speculum shown
  bool UselocalSpace{};  // local space is used
  uint8_t FormatCalendar{};  // date format: 0 European (day, month, year), 1 American (month, day, year)
  uint8_t FormatHour{};  // hour format: 0 24 hours, 1 12 hours with AM and PM
  bool ShowPanelInfos{};  // the information panel is shown
  int32_t AfterCreateWin{};  // action after a window is created (code)
  int32_t ZoomWB{};  // zoom of browser pages
  int32_t ZoomBitmap{};  // zoom of chart pictures
  double PasProgDiverses{};  // step of the various progressions
  int32_t Roue90_Optionsincrement{};  // increment of the 90-degree dial
  int32_t Charts_kind{};  // layout kind of multiple charts
  int32_t StyleArrayEphem{};  // style of ephemeris tables
  int32_t PrintTypeChart{};  // printed chart type
  int32_t Print_2ChartsInfos{};  // information printed with two charts
  uint8_t ShowAsp{};  // aspect display mode
  int32_t PrintedTypeChart{};  // printed chart model
  bool AllwayDrawPosInDc{};  // positions are always written in divisional charts
  int32_t PortionOfDc{};  // 1: divisional charts drawn in proportion to the division
  bool SaveThmAfterCreate{};  // a chart is saved right after its creation
  bool UseCorrectedBioR{};  // corrected biorhythms
  uint8_t LectureHoras{};  // reading method of the D2 (Horas) chart: 0 after Parasara (hours of the Sun and the Moon), 1 after Jagannath, 2 after Parivrittidvaya
  int32_t LectureD11{};  // reading method of the D11 (Rudramsas) chart: 0 linear, 1 divided into 11 shifting parts
  int32_t LectureD3{};  // reading method of the D3 (Drekkanas) chart: 0 after Parasara, 1 after Jagannatha, 2 after Parivrittitvaya, 3 after Somnath
  bool BoolCallChartOrInterps{};  // beginner mode opens the chart or the interpretations
  bool BoolIsBeginner{};  // beginner mode
  int32_t IntKindChartBeginner{};  // chart kind of beginner mode
  int32_t DcUsedForCorrRadix{};  // divisional chart used for natal correction
  int32_t TextInterpColor{};  // colour of interpretation texts
  bool AstuceTransits{};  // tip shown: transits
  double TransitsSearchDc_JdBegin{};  // transit search in divisional charts: first Julian day
  double TransitsSearchDc_JdEnd{};  // transit search in divisional charts: last Julian day
  bool CloseWinTrucAstuces{};  // the tips window is closed
  int32_t FontSize{};  // font size of the pages; 0 is saved as 10
  uint8_t OrientSidebySideChartOnLeftChart{};  // side-by-side charts oriented on the left chart (code)
  bool ResetDCChart{};  // directed charts are reset to natal
  bool MonterThemeHoraire{};  // a horary chart is built
  bool ShowIntroChooseDlg{};  // the introductory choice dialog is shown
  bool DrawGrayNatalPlanes{};  // natal planets are drawn in grey
  bool DegresAddMinutes{};  // degrees are written with minutes
  bool Moon___TruePosInDasha{};  // true Moon position for the dashas
  int32_t StarsOrbInMn{};  // orb of fixed stars in arc minutes; above 60 it becomes 5
  bool DrawRulesOnChart{};  // rulers are drawn on the chart
  bool RoundNakshatras{};  // nakshatra boundaries are rounded
  bool IsDailyDate{};  // the date of the day is used
  bool Cartesobre{};  // sober chart style
  uint8_t UsedChart{};  // chart model in use
  uint8_t DefaultDomif{};  // house system used when no other applies: 6 Placidus, 8 Regiomontanus, 11 zodiacal
  bool NoUseExils{};  // detriments are not used
  std::array<uint8_t, 7> Array_DC_Gochar{};  // divisional charts of the Gochara (transit) table, 7 entries
  bool CanUseDomifNatal{};  // derived charts may use the natal houses
  uint8_t LilithAnalysed{};  // Lilith used by interpretations and ephemerides: 12 true, 13 corrected, 14 mean
  std::array<bool, 44> AspectsCarte{};  // points whose aspects are drawn, 44 entries
  std::array<bool, 44> CorpsRecherches1{};  // points computed (the active point set), 44 entries
  TRulerTable Maitrises{};  // rulership table: per point 0 to 32, the sign number of its first domicile, of its second domicile and of its exaltation
  TAscendantTable PlanesOnAsc{};  // functional nature of each point for each rising sign (rows 1 to 12 by sign, 44 points): 0 neutral, 1 malefic, 2 benefic, 3 MP, 4 MMP
  std::array<TColor, 44> PlanesColors{};  // colour of each point, 44 entries
  std::array<bool, 44> PlanesAspected{};  // points that receive aspects, 44 entries
  TColor FontColorPrintTitle{};  // colour of printed titles
  std::array<uint8_t, 61> LineAspectsType{};  // line style per aspect row, 61 entries
  std::array<int32_t, 11> arrayResizeCharts{};  // resize values of multi-chart views, 11 entries
  bool iNakshatraPortionMode{};  // nakshatra portion mode
  int32_t iPeriodes{};  // planetary period system (dasas): 0 Vimsottari, 1 Kalachakra, 2 Yogini
  bool RadixWithNavamsa{};  // natal chart shown with the navamsa
  bool OnlyAspectantes{};  // only aspecting points are shown
  bool NoRomansNb{};  // houses numbered without roman numerals
  bool OrientedDC{};  // divisional charts oriented on the Ascendant of the natal chart (D1)
  bool HoraryTropical{};  // horary charts always in the tropical zodiac
  bool HoraryInfos{};  // automatic traditional information (Almutens) for horary charts
  bool UseARPosition{};  // right-ascension positions are used
  int32_t HoraryChartDesign{};  // chart model of horary charts
  bool MidPointsMinDistance{};  // midpoints by the shorter distance (else always in zodiac order)
  bool MinTabDistance{};  // distances by the shorter distance (else always in zodiac order)
  int32_t PrintDrawTable{};  // table printed with the chart (code)
  bool DontUseDeclHorary{};  // no aspects in declination in horary charts
  bool AlignInfosRight{};  // chart information aligned to the right
  int32_t DignitiesMethod{};  // method of the Almutens: 0 after Ibn Ezra, 1 after Ptolemy
  TVillePredefine VillePredefine;
  TOptionsExport OptionsExport;
  TRecTransChart RecTransChart;
  TSearchOp SearchOp;

  // ---- Fields that configurations do not carry ----
  // Working copy of the Ascendant table edited by the options dialog; refreshed
  // from PlanesOnAsc whenever a configuration is read or written.
  TAscendantTable PlanesOnAscWork{};
  // Planetary nodes drawn on the wheel (only older binary configurations and their dialog fill it).
  std::array<bool, 10> UseNodesPlanes{};
  // Emphases of the chart-comparison options (only older binary configurations and their dialog).
  std::array<bool, 11> ComparisonPriorities{};
  // Set by the primary-directions dialog: directions with celestial latitudes.
  bool UseCelestialLatitudes = false;
  // Set by the primary-directions dialog: 1 Placidus, 0 Campanus or Regiomontanus, 2 simplified.
  int32_t PrimaryDirectionMethod = 0;

  // ---- Settings of the global settings file only ----
  uint8_t TypeEcran = 0;  // screen type code
  std::array<bool, 9> LocateCityRsOptions{};  // best place of a solar return
  bool SimplifiedOrbsAstuce = false;  // tip shown: simplified orbs
  bool RSRLTrucAstuces = false;  // tip shown: solar and lunar returns
  bool OptionsHoraryTrucAstuces = false;  // tip shown: horary options
  bool Astu_SaveOpts_orbs = false;  // tip shown: saving orb options
  bool ShowBtnPrecess = false;  // precession button shown
  int32_t Percent_Scalling_Printer = 180;  // printer scaling, percent
  QString LineCopyright;  // footer line of printed pages (may hold "&b", "&d")
  bool DrawSignLimits = false;
  bool UpdateAuto = false;  // automatic update check
  int32_t ZodUsedRSRL = 0;  // zodiac of solar and lunar returns, 0 to 2
  bool AlignHeaderToTop = false;
  int32_t ChartSplitterPositionR = 0;  // information panel on the right
  int32_t ChartSplitterPositionL = 0;  // information panel on the left
  int32_t MainWindowLeft = 0;
  int32_t MainWindowTop = 0;
  int32_t MainWindowRight = 0;
  int32_t MainWindowBottom = 0;
  bool canZoom = false;
  bool DrawHouseNameinDiv = false;
  double jdTSV = 0;  // Julian day of the TSV reference
  double jdTSCVrai = 0;  // Julian day of the true TSC reference
  double jdTSU = 0;  // Julian day of the TSU reference
  double jdTSG = 0;  // Julian day of the TSG reference
  int32_t UniteDistances = 0;  // distance unit code
  TRecTransitsChart RecTransitsChart;
  // A dialog flag that is only kept with the others in "optionsdlg.cfg".
  bool DialogFlag13 = false;

  // ---- Values of "app.ini" (section "ASTRO") that the settings code handles ----
  int32_t HistoryListCount = 18;  // length of the recent-charts list
  bool InitIntro = true;  // the introduction is shown
  bool UseSolarHoursChina = true;  // Chinese hours by solar time

  // ---- Switches that a command sets while it runs, never saved ----
  // On only while the command that interprets a return in the tropical zodiac runs
  // (cleared at start-up; the analysis and the planetary states read it).
  bool ChoudhryMode = false;
  // The shifted-houses view ("Système des maisons décalées"): house labels also stand
  // in the middle of their houses.
  bool ShiftedHousesOn = false;

  bool operator==(const TVariables&) const = default;
};

// The one options record of the program (GUI thread only).
extern thread_local TVariables Vars;

// The chart-layout kind of the multiple-chart display, kept outside the record;
// the key Charts_kind carries it.
extern int32_t ChartsLayoutKind;
