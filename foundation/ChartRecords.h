#pragma once
// The records every computation and window shares: the point numbering, the
// computed state of one chart (TEphem) with its per-point entries, the state of a
// point (TStatePlane), an aspect (TAsp), a computed fixed star (TRecStar), the
// small records travelling with them, and the program's string list.
#include "foundation/TrueDate.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

// Chart point number 0..43 (see the enumerators below).
using TYPEPLANETE = uint8_t;
inline constexpr int PointCount = 44;

enum : int {
  P_Sun = 0, P_Moon, P_Mercury, P_Venus, P_Mars, P_Jupiter, P_Saturn, P_Uranus, P_Neptune, P_Pluto,
  P_NorthNode = 10, P_SouthNode = 11,
  P_MeanBlackMoon = 12, P_TrueBlackMoon = 13, P_CorrectedBlackMoon = 14,
  P_PartOfFortune = 15, P_Ascendant = 16, P_Midheaven = 17, P_Chiron = 18,
  P_Ceres = 19, P_Pallas = 20, P_Juno = 21, P_Vesta = 22,
  P_MeanPriapus = 23, P_TruePriapus = 24, P_CorrectedPriapus = 25,
  P_EastPoint = 26, P_Vertex = 27, P_PrenatalNewMoon = 28, P_PrenatalFullMoon = 29,
  P_Unassigned = 30,
  P_None = 31,  // the answer of every look-up that finds nothing
  P_Cusp1 = 32, P_Cusp12 = 43
};

// The point of the cusp of `house` (1..12).
constexpr int CuspPoint(int house) { return P_Cusp1 + house - 1; }

// One chart point. ListCode is 4 for chart points.
struct TPointEntry {
  uint8_t ListCode = 0;
  QChar RetroMark;             // ' ' or the first character of the text of key "R"
  double Longitude = 0;        // working ecliptic longitude [0, 360): what every reader uses
  double Declination = 0;
  double Distance = 0;         // AU
  double RightAscension = 0;
  double Magnitude = 0;        // 28.0 when the point has no body or no magnitude
  double DeclinationCopy = 0;
  double LongitudeCopy = 0;
  double RightAscensionCopy = 0;
  double PartnerLongitude = 0;
  double HelioLongitude = 0;
  double LunationLongitude = 0;
  double Speed = 0;            // degrees per day; negative is retrograde
  double RawLongitude = 0;     // as the ephemeris returned it
  double Latitude = 0;
  double SunDistance = 0;
  double LocalAzimuth = 0;
  double LocalAltitude = 0;
  // False until the point is computed, and after the ephemeris failed on it:
  // its values are then stale and readers leave the point out.
  bool Computed = false;
};

// A point of one of the extra lists (Uranian bodies, special and rising stars,
// osculating nodes and focal points).
struct TExtraPoint {
  double Longitude = 0;
  double Declination = 0;
  double Latitude = 0;
  double RightAscension = 0;
  double HelioLongitude = 0;
  double Speed = 0;
  double Spare[2] = {0, 0};
  int32_t Index = 0;           // body or star number inside its list
  uint8_t ListCode = 0;        // 0, 1, 2, 3 or 8
};

enum TTypePlane : uint8_t { Neutre = 0, Malefique = 1, Benefique = 2, MP = 3, MMP = 4 };

struct TRuledHouse {
  int32_t House = 0;
  uint8_t Code = 0;            // 3 first domicile, 4 second
};

// A point's state within a chart.
struct TStatePlane {
  uint8_t Dignity = 0;         // 8 mutual reception, 3 domicile, 0 exaltation, 1 fall, 4 second domicile, 2 none
  uint8_t SignPart = 0;        // 0 first 5 degrees, 1 middle, 2 from 25 degrees
  int32_t EdgePercent = 0;
  std::array<uint8_t, 19> VargaDignity{};
  TTypePlane Nature = Neutre;
  int32_t StateScore = 0;
  bool WeakDispositor = false;
  bool Combust = false;
  int32_t DisplayClass = 0;
  int32_t CombustPercent = 0;
  int32_t AscDegreeMatch = 0;
  int32_t House = 0;
  int32_t Sign = 0;
  std::bitset<48> MalefAspects;
  std::bitset<48> BenefAspects;
  std::array<TRuledHouse, 13> RuledHouses{};
  QString StateText;
  bool Afflicted = false;
};
using TarrayStatePlane = std::array<TStatePlane, PointCount>;

// One aspect.
struct TAsp {
  int32_t Point1 = 0, Point2 = 0;
  double Strength = 0;         // percentage, never negative (see SetStrength)
  int32_t Sign1 = 0, Sign2 = 0;
  int32_t AspectType = 0, AspectType2 = 0;
  bool Applying = false;
  bool Dissociate = false;
  double Longitude1 = 0, Longitude2 = 0;
  bool DatesDiffer = false, DatesDiffer2 = false;
  uint8_t Dominance = 0;
  uint8_t PairQuality = 0;
  int32_t DominantPoint = 0;
  bool Retro1 = false, Retro2 = false;
  double Orb = 0;
  double TrueJulDay = 0;
  uint8_t PairKind = 0;
  void SetStrength(double s) { Strength = s < 0 ? 0 : s; }
};

// One computed fixed star.
struct TRecStar {
  double Longitude = 0, Latitude = 0, RightAscension = 0, SavedLongitude = 0, Magnitude = 0, Declination = 0;
  QString Name;
  QByteArray SweName;          // the name handed to the ephemeris (at most 80 characters)
  uint8_t Marked = 0;
  uint8_t Selected = 0;
};
using Tstararray = std::vector<TRecStar>;

enum TYPSTR : int { D_nom1 = 0, Tp_sideral, D_nom, d_prenom, d_commentaire };
using STRDONNEES = std::array<QString, 5>;

struct TSante {
  uint8_t Flag1 = 0, Flag2 = 0;
  QString Text;
  std::array<int32_t, 32> Values{};
};

struct TPlanetaryH {
  int32_t Planet = 0;          // ruling planet 0..6
  uint8_t Extra[8] = {};
  double JulDay = 0;           // when the hour begins
};
using TArrayPlanetaryH = std::vector<TPlanetaryH>;

struct TMinDatas {
  QString Text;
  uint8_t Bytes[9] = {};
  tcity City;
};
using T3Strings = std::array<QString, 8>;
struct TRecWave {
  QString S1, S2;
};
struct TRecWaveInterp {
  QString S1, S2;
};
struct TStarsList {
  QString S1, S2, S3;
};
using TStarsLevers = std::vector<TStarsList>;

enum TphaseLune : uint8_t { Ph_NewMoon = 0, Ph_FullMoon, ph_PQ, ph_DQ };
enum ClassCompare : int {
  general = 0, sentiments, dialoguer, amour, _argent, seduction, _sexe, travail, vocation, limites, optimisme
};
inline constexpr int ClassCompareCount = 11;
enum TprintOptions : int {
  Prt_Chart = 0, Prt_Periodes, Prt_Dc, Prt_ana_planes, Prt_Harmo, Prt_CheckEvent, as_P_M_mc_P_M_
};

struct TDominantEntry {
  uint8_t Point = 0;
  float Strength = 0;
};
// What the chart analysis leaves for the interpretation: the sign it took for the
// Ascendant and for the Ascendant's ruler, and the significators of the Ascendant
// and of its ruler (31 none); and the sign of the first house's ruler that the
// natal portrait read (0 before it was written).
struct TStateTotals {
  int32_t AnalysedAscSign = 0, AnalysedRulerSign = 0;
  uint8_t RulerSignificator = P_None;
  uint8_t AscSignificator = P_None;
  int32_t FirstHouseRulerSign = 0;
};
// An aspect of a return chart (to itself or to the birth chart) as the return
// interpretation reads it.
struct TReturnAspect {
  uint8_t FirstPoint = P_None, SecondPoint = P_None;
  int32_t AspectType = 51;  // 51 none
  int32_t Strength = -1;    // truncated percent, -1 none
  bool AngleFlag = false;   // the second point is the Ascendant, the Midheaven or a cusp
  bool TypeFlag = false;    // the second point's nature is malefic (1 or 4)
};
struct TVolguineEntry {
  uint8_t Point = 0;
  int32_t Score = 0;
};
// A sign and the score of the planets standing in it.
struct TSignScore {
  int16_t Score = 0;
  int16_t Sign = 0;
};
// An aspect between two of the ten planets, weighted by the dominants after Volguine.
struct TVolguineAspect {
  uint8_t PlanetA = 0, PlanetB = 0;  // PlanetA < PlanetB, both 0..9
  int32_t Weight = 0;                // the two planets' scores added
  int32_t AspectCode = 0;            // aspect type 0..50
  int16_t PairIndex = 0;             // (0,1) 0, (0,2) 1 .. (8,9) 44
};
// The detail of the dominants after Volguine: planet scores, the weighted
// aspects (heaviest first) and the signs (highest score first).
struct TVolguineDetail {
  int32_t LastAspect = -1;  // index of the last aspect, -1 when none
  std::array<int32_t, 10> Score{};
  std::vector<TVolguineAspect> Aspects;
  std::array<TSignScore, 13> Signs{};  // entries 1..12
};
// A ranking record of the scored dominants: a value (smaller is stronger) and a planet.
struct TDominanteRecord {
  int32_t Value = 0;
  uint8_t Planet = 0;
};
struct TDominanteAspect {
  uint8_t PlanetA = 0, PlanetB = 0;
  int32_t AspectCode = 0;
  int32_t Weight = 0;     // smaller is stronger
  int32_t PairIndex = 0;  // number of the pair among the pairs of points 0..18
};
// The scored dominants: the key tables, the five rankings (0 angles, 1 houses,
// 2 chain of rulers, 3 angles and houses, 4 final), the weighted aspects and the signs.
struct TDominanteScores {
  std::array<std::array<int32_t, 10>, 13> HouseKeys{};  // rows 1..12
  std::array<std::array<int32_t, 10>, 7> AngleKeys{};
  std::array<std::array<int32_t, 10>, 11> ChainKeys{};
  std::array<std::array<TDominanteRecord, 11>, 5> Lists{};  // records 1..10
  std::array<int32_t, 11> Work{};                           // elements 1..10
  std::vector<TDominanteAspect> Aspects;
  int32_t LastAspect = -1;
  std::array<TSignScore, 13> Signs{};  // records 1..12, by rising score
};
struct TPointValuation {
  int32_t Mark = 0;            // 0 empty, -1 filled
  int32_t Strength = 0;
  int32_t AspectType = 0;
  uint8_t OtherPoint = 0;
  uint8_t OtherFromSecond = 0;
  uint8_t ThisFromSecond = 0;
};

// Everything of one chart that copies with it; TEphem adds the copy rule.
struct TEphemFields {
  uint8_t StatusByte = 0;
  bool ShowDomains = false;
  bool LocalSpace = false;
  bool HelioView = false;                    // not copied
  bool HouseMode15 = false;
  bool PlanetChains = false;
  uint8_t ExtraViewFlag = 0;                 // not copied
  uint8_t SpareFlag = 0;
  bool IsDerived = false;
  std::array<TDominantEntry, 38> Dominants{};
  uint8_t DominantsTail[2] = {};
  int16_t DominantsCount = 0;
  uint8_t DominantsFlag = 0;
  std::array<QString, 4> Texts;
  std::array<uint8_t, 302> Scratch{};        // not copied
  int16_t EventsYear = 0;
  QString FileName;
  uint8_t PrevKind = 0;
  uint8_t Kind = 0;
  bool ExactProgression = false;
  uint8_t ProgressionFlag = 0;
  bool Modified = false;
  uint8_t Sex = 0;
  double SiderealTime = 0;                   // local sidereal time in hours
  double RamcRad = 0;
  double GeoLatitudeRad = 0;
  double GeoLongitudeRad = 0;
  double ProgressedJulDay = 0;
  double ReferenceTrueJulDay = 0;
  double DerivedJulDay = 0;
  int32_t MarkedPoint = 0;                   // not copied
  int32_t MarkedValue = 0;                   // not copied
  int32_t SelectedPoint = 0;
  uint8_t DirectedPoint = 0;                 // not copied, nor the work area after it
  std::array<uint8_t, 56> DirectedWork{};
  int32_t VariantType = 0;
  std::array<int32_t, 36> RisingStarIndexes{};
  QString WeekdayName;
  uint32_t LayerCode = 0;
  QString Label;
  double RefSunLongitude = 0;
  double RefMoonLongitude = 0;
  double BaseSunLongitude = 0;
  double BaseMoonLongitude = 0;
  double RefTargetLongitude = 0;
  double RefExtraValue = 0;
  TTrueDate Date;
  std::array<TPointEntry, PointCount> Points{};
  std::array<TExtraPoint, 8> UranianList{};
  std::array<TExtraPoint, 36> ExtraList0{};
  std::array<TExtraPoint, 10> ExtraList3{};
  std::array<TExtraPoint, 10> ExtraList2{};
  std::array<TExtraPoint, 18> ExtraList8{};
  int32_t RisingStarCount = 0;
  uint16_t OpenMark = 0;
  bool EastOfGreenwich = false;
  bool OtherLongitude = false;
  STRDONNEES Names;
  std::array<double, 12> Cusps{};
  std::array<double, 12> HouseStarts{};
  std::array<std::array<double, 12>, 4> CuspTables{};
  std::array<TPointEntry, 3> ExtraEntries{};
  std::array<int16_t, ClassCompareCount> CompareScores{};
  int16_t ReturnKind = 0;
  double ReturnJulDay = 0;
  QString PairLabel;
  int32_t CombinedType = -1;                 // the two-chart type the chart was built with; -1 none
  double Nutation = 0;                       // radians
  double Obliquity = 0;                      // radians
  double SinObliquity = 0, CosObliquity = 0;
  double VernalPoint = 0;
  double SavedAyanamsa = 0;
  double Ayanamsa = 0;
  double AyanamsaOffset = 0;
  double DerivedSunLongitude = 0, DerivedMoonLongitude = 0;
  double CarriedValue = 0;
  double PrecessionRa = 0;
  double CreationDate = 0;                   // days since 30 December 1899
  float MoonElongation = 0;
  QString ExtraText;
  TarrayStatePlane States{};
  TStateTotals StateTotals;
  TSante Health;                             // not copied
  std::array<uint8_t, 355> HealthWork{};     // not copied
  std::vector<TReturnAspect> ReturnAspects;  // of the last return analysis, strongest first
  std::array<uint8_t, 8> StrengthWork{};     // not copied
  double DerivedDateJulDay = 0;
  uint8_t DominantElement = 0;
  std::array<float, PointCount> ShadBalaRatio{};
  std::array<std::array<uint8_t, 7>, 7> PlanetRelations{};
  uint8_t PlanetRelationsTail = 0;
  float ShadBalaTotal = 0;
  std::array<int32_t, PointCount> PointStrength{};
  std::array<uint8_t, 352> StrengthWork2{};  // not copied
  uint32_t DominanceTotal1 = 0, DominanceTotal2 = 0;
  std::array<int32_t, PointCount> DominantScores{};
  TPointEntry NodeEntryCopy;
  std::array<std::array<double, 4>, 13> LunationTable{};
  std::array<float, PointCount> DominanceScore{};
  std::array<int32_t, 5> DominanceExtremes{};
  TDominanteScores ScoredDominants;
  std::array<TVolguineEntry, 12> VolguineDominants{};
  TVolguineDetail VolguineDetail;
  uint32_t EventChartMark = 0;
  TArrayPlanetaryH PlanetaryHours;
  std::array<uint8_t, 32> LunationData{};
  std::array<QString, 4> PhaseTitles;
  std::array<std::array<int32_t, 12>, 9> Ashtakavarga{};
  std::array<uint8_t, 384> AshtakavargaExtra{};
  TphaseLune LunarPhaseKind = Ph_NewMoon;
  std::array<std::array<std::array<uint8_t, 12>, 9>, 9> IndianBlock{};
  std::array<TPointValuation, PointCount> PointValuations{};
  // The eleven life-domain scores of the last chart comparison (0..8 as a rule; negative
  // when none was computed), read by the comparison table and the analysis reports.
  std::array<int16_t, 11> ComparisonNotes = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

// One chart's computed state. A new record has its list codes and indexes set,
// EventsYear and HouseMode15 from the options. Copying keeps the destination's
// view flags, work areas, marks and health record.
struct TEphem : TEphemFields {
  TEphem();
  TEphem(const TEphem& other);
  TEphem& operator=(const TEphem& other);
};
using PEphem = TEphem*;
// The list codes and indexes of a record's points: 4 for the chart points, 1 and
// 0..7 for the Uranian bodies, 0 and 0..15 for the special stars, 3 and 0..9 for the
// focal points, 2 and 2..9 for the planetary nodes.
void InitPointListCodes(TEphem& e);
void InitPointListCodes(TEphem* e);

// The program's string list for lines of text and HTML.
class TstringListA : public QStringList {
public:
  using QStringList::QStringList;
  TstringListA() = default;
  virtual ~TstringListA() = default;
};

// Earlier versions stored 40 points; these widen their arrays to the 44-point numbering.
int OldPointOfNewPoint(int newPoint);
void WidenPointBytes(std::array<uint8_t, PointCount>& values);
void WidenPointByteRows(std::array<std::array<uint8_t, PointCount>, 12>& rows);
void WidenPointInts(std::array<int32_t, PointCount>& values);
struct TPointTriple {
  int32_t a = 0, b = 0, c = 0;
  bool operator==(const TPointTriple&) const = default;
};
void WidenPointTriples(std::array<TPointTriple, 33>& values);
std::bitset<48> WidenPointSet(const std::bitset<48>& oldSet);
