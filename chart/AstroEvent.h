#pragma once
// The chart object: one chart's computed state (TEphem) and a second chart beside
// it, the further wheels of a multi-wheel chart, its aspect list and work values.
// Its virtual operations compute the chart (positions, houses, derived data); its
// readers give positions in the chart's own frame (zodiac, divisional variant,
// alternative readings).

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "chart/ChartKinds.h"
#include "chart/FixedStars.h"
#include "foundation/ChartRecords.h"

class TChartAnalysis;
class TcyclesHindous;

// A 48-bit set of chart points (bit n for point n).
using TPointSet = uint64_t;
constexpr bool PointInSet(TPointSet set, int point) { return point >= 0 && point < 48 && ((set >> point) & 1u); }
constexpr TPointSet PointBit(int point) { return TPointSet(1) << point; }

// The global active point set (which points are computed and shown) and the
// analysis set (points 0 to 11 and the Black Moon chosen for the analysis).
TPointSet &ActivePointSet();
TPointSet &AnalysisPointSet();
void UpdateActivePointSet();
inline bool IsActivePoint(int point) { return PointInSet(ActivePointSet(), point); }
int ActivePointsHigh();
int ActivePlanetsHigh();


// Work values of one chart object.
struct TAstroEventWorkRecord {
  QString AspectSignature;
  bool Computed = false;
  // The day progressions and directed charts are measured from (a progression start, a
  // kind-178 return); -10000000.0 when none.
  double ReferenceJulDay = -10000000.0;
  int32_t SignificatorCount = 0;
  int32_t Significators[3] = {0, 0, 0};
  int32_t SignificatorStrengths[3] = {0, 0, 0};
  TJulianDate WorkDate;
  double EphemerisDay = 0;
  // Non-zero forces the next aspect computation; callers set it to -1.
  int32_t AspectRefresh = 1;
  // Positions of the points alone (ComputePositions): no uranian bodies, no magnitudes. A
  // search that samples the longitudes of many days reads nothing else, and each uranian
  // body makes the ephemeris library open and read its elements file again, under a lock
  // of the C library that every thread shares.
  bool PointsOnly = false;
  int32_t SavedAspectCount = 0;
  int32_t AspectCount = 0;
  // The significant points and signs the chart analysis found: 1 for the
  // Ascendant and its significators (point p at p), and for the rising and the
  // ruler's sign (sign s at s - 1).
  uint8_t PointMarks[30] = {};
  uint8_t HouseMarks[12] = {};
  int32_t ActivePointsHigh = 0;
  int32_t ActivePlanetsHigh = 0;
  int32_t StrongestAspectIndex = 0;
  double WheelDay3 = -12000.0;
  double WheelDay4 = 0;
  int32_t WheelYearsCached[9];
  int32_t WheelYears[9];
  int32_t DrawingValue1 = 1;
  int32_t DrawingValue2 = -1;
  // Kept by the chart drawing: the moment of its last drawing, and the pointer of the
  // 90-degree dial (its longitude, its dial position, and the index of the body it
  // stands on in the drawn-bodies list), which the chart window moves.
  double DrawNowJulDay[2] = {0, 0};
  double Dial90PointerLongitude = 0;
  double Dial90PointerPosition = 0;
  int32_t Dial90PointerIndex = 0;
  // Set only by the derived-houses computation: equal houses use the local day.
  bool LocalDayFlag = false;
  QString DominantElementText;
  // The choices of a derived computation, passed between the main window, the
  // drivers and the calculators (the chosen point is TAstroEvent::ChosenPoint).
  double Rate = 0;               // degrees per year of a fixed-rate direction; step of 178 and horary steps
  uint8_t SubOption = 0;         // kind 161: non-zero asks a step in degrees, zero a planet
  uint8_t MoveCusps = 0;         // kind 161: the cusps move with the points
  uint8_t StepPoint = 31;        // kind 161: the point of the planet dialog, 31 a step in degrees
  uint8_t ReturnFlag = 0;        // set by the factory for kinds 178, 205 and 207
  int32_t MoonIngressSign = 0;   // sign 1..12 of kind 196
  int32_t SunIngressSign = 0;    // sign 1..12 of kind 195
  std::array<uint8_t, 36> WheelMarks{};  // set when several derived wheels are built at once
  // The size in pixels the chart tab last drew the chart at; the names of its page
  // files carry it, so that a new size never shows an older picture.
  int32_t ImageSize = 0;
  TAstroEventWorkRecord();
  int32_t *AspectRefreshRef() { return &AspectRefresh; }
};

// Point table of one aspect computation: per point, longitude (second, chart),
// declination (second, chart), latitude (second, chart), speed (second, chart).
using TPointTable = std::vector<std::array<double, 8>>;

class TAstroEvent {
 public:
  TAstroEvent();
  virtual ~TAstroEvent();
  TAstroEvent(const TAstroEvent &) = delete;
  TAstroEvent &operator=(const TAstroEvent &) = delete;

  // ---- Virtual operations ----
  virtual void UpdateSun();
  virtual void SetProgressedDate(TEphem &target);
  virtual void Compute();
  void Recompute() { Compute(); }
  virtual void ComputeDomification(bool fullPlacidus);
  virtual void ComputePluto();
  virtual void StoreAsReference();
  virtual void ComputePlacidusHouses();
  virtual void ComputePlanets();
  virtual void ComputeTransitEphem(TEphem &target);

  // ---- Chart kind ----
  int GetChartKind() const { return Chart.Kind; }
  void SetChartKind(int kind);
  void SetSecondChartKind(int kind);
  bool IsDerivedChart() const;
  bool IsDerivedNotHorary() const;
  bool IsDerivedChartEx() const;
  bool IsCalculableKind() const;
  bool IsUnderivedSpecialKind() const;

  void SetDateAndPlace(const tcity &place, double trueJulDay, double specialZone);
  void ResetReferenceJd() { Work.ReferenceJulDay = -10000000.0; }

  // ---- Pipeline ----
  void ComputePositions();
  // The bodies 0..22 alone (places, equatorial places, heliocentric longitudes, speeds)
  // and the sidereal time, as ComputePositions leaves them: for tables of many days,
  // which need no houses, magnitudes or Uranian bodies.
  void ComputeBodyPositions();
  double EphemerisTime() const;
  void ComputeSun();
  void ComputeNodeAndObliquity();
  void ComputeMoon();
  void ComputeBody(int point);
  void ComputeAsteroids();
  void ComputeUranians();
  void CopyRawLongitude(int point);
  void ComputeNodesAndBlackMoon();
  void ComputePartOfFortune();
  void PartOfFortuneFromAsc(double ascendant);
  double EastPointLongitude() const;
  double VertexLongitude(double latitudeRad, double ramcRad) const;
  double BaseLongitude(int point, double offset) const;
  void SetPointEquatorial(int point, double longitude);
  void EclipticToEquatorial(double &ra, double &dec, double latitude, double longitude) const;
  void ComputeLocalSpace();
  bool IsNightChart() const;

  // ---- Houses ----
  void ComputeSiderealTime();
  void ComputeHouses(char letter);
  void PlacidusHouses() { ComputeHouses('P'); }
  void KochHouses() { ComputeHouses('K'); }
  void CampanusHouses() { ComputeHouses('C'); }
  void AxialHouses() { ComputeHouses('X'); }
  void RegiomontanusHouses() { ComputeHouses('R'); }
  void PorphyryHouses() { ComputeHouses('O'); }
  void EqualHousesFromPoint(int point);
  void AntiqueHouses(double ascendant);
  void EqualHousesFromAsc(double ascendant);
  void WholeSignHouseStarts();
  void PolarCampanusHouses(bool campanus);
  void OwnPlacidusHouses();
  double PlacidusCusp(bool upper, double divisor, double offsetDeg) const;
  void TopocentricHouses();
  double TopocentricCusp(double offsetDeg, double latitudeRad) const;
  void NatalHouses();
  void SetAnglePoints();
  void HousesFromGivenAsc(double ascendant);
  void ComputeHousesAtSecondPlace();
  double AscendantOfRamc(double latitudeRad, double ramcRad) const;
  double LongitudeOfRightAscension(double raRad) const;
  double MidheavenFromRamc() const;
  double AscendantFromRamc() const;
  double RightAscensionOfLongitude(double longitude) const;
  double RamcForAscendant(double latitudeRad, double longitude) const;
  double RamcForAscendantAtCity(const tcity &place, double longitude) const;
  double AscendantTimeOfDay(const tcity &place, double longitude, double julDay) const;
  double MidheavenTimeOfDay(const tcity &place, double longitude, double julDay) const;
  double AscendantAtTime(const tcity &place, double julDay) const;

  // ---- Readings in the chart's frame ----
  // The chart's reading of a point. An ayanamsa that cannot be computed makes the
  // reading fail (nullopt) instead of yielding a made-up position.
  std::optional<double> LongitudeOf(int n);
  double GetLongitude(int n);
  double GetLongitude2(int n);
  int GetSign(int n);
  int GetSign2(int n);
  double GetCuspLongitude(int i) { return GetLongitude(31 + i); }
  double ToChartZodiac(double x);
  std::optional<double> FromChartZodiac(double x);
  double SiderealAt(double x, double jd);
  std::optional<double> TropicalFromSidereal(double x);
  double VariantTransform(double x, double addend);
  double GetCusp(int i);
  double GetCusp2(int i);
  double GetHouseBoundary(int i);
  double GetHouseBoundary2(int i);
  // Whether house positions move with the zodiac (sidereal or divisional, outside local space).
  bool HousesFollowZodiac() const;
  // A tropical house position moved into the chart's zodiac by the ayanamsa of `julDay`, after
  // the zodiac data of `zodiacOf` (the main chart's when null) is brought up to date.
  double HouseInZodiac(double v, TEphem *zodiacOf, double julDay, double nudge);
  void HouseOfLongitude(int &house, double x);
  void HouseOfLongitude2(int &house, double x);
  void HouseOfLongitudeLead(int &house, double x);
  double GetDeclination(int n);
  double GetDeclination2(int n);
  double PrecessDeclination(double dec, double ra) const;
  // The same at a given Julian day (the date of the record the declination belongs to).
  static double PrecessDeclinationAt(double dec, double ra, double jd);
  void RefreshCuspPoints();
  // The speculum of the chart (kind 102, a derived chart): every point seen in the mirror
  // of the axis 0° Aries - 0° Libra (longitude x becomes 360 - x) and the houses cast again
  // for that kind, which mirrors the cusps and numbers them back in their order.
  void TransformToSpeculum();
  double ChartJulianDay() const;
  void UpdateZodiacData(TEphem *e);
  void UpdateMainZodiacData();
  static void InvalidateZodiacCache();
  bool PrecessionToEpoch(double jd);
  double AyanamsaDrift();
  double DeltaTSeconds() const;
  double CenturiesSince1900(double x) const;
  double TropicalYearDays() const;
  double ProgressedCalendarDate(double x) const;
  bool IsRetrograde(int point) const { return Chart.Points[point].Speed < 0; }

  // ---- Aspects ----
  void ComputeAspects();
  void RecomputeAspects();
  // `rows`: the points whose rows are filled (the others stay 0).
  bool BuildPointTable(TPointTable &table, TPointSet rows = ~TPointSet(0));
  void ComputeRadixAspects();
  int PairAspectIndex(int a, int b) const;
  const std::vector<TAsp> &AspectList() const { return Aspects; }

  // ---- Names, hints and chart data text ----
  // Point and chart labels, hints of points under the mouse, identity block and data pages.
  // The identity block (name, date, place, coordinates, zodiac, houses, sidereal time; the
  // pair label for comparisons) into a page builder, a list or a text, of the chart or,
  // with `second`, of the second chart; `shortForm` stops after the coordinates.
  void WriteChartData(bool html, class TStringsBuilder &out, bool second, bool shortForm);
  void ChartHeaderHtml(bool html, TstringListA &lines, bool second, bool shortForm);
  void ChartDataHtml(TEphem &record, bool html, bool shortForm, QString &text);
  void AppendChartData(bool html, const QString &text, QString &result, bool shortForm);
  void ChartIdentityHtml(QString &result);
  void ChartDataLines(TstringListA &lines);
  // Copies the records into the chart, the second chart and the wheels (nullptr: left alone).
  void LoadEphems(const TEphem *chart, const TEphem *second, const TEphem *wheel3, const TEphem *wheel4,
                  const TEphem *wheel5);
  // Name (abbreviation) of entry `index` of an extra-point list: 0 special stars,
  // 1 Uranian bodies, 2 and 3 the nodes and focal points of the planets, 4 the rising stars.
  void ExtraPointName(const TEphem &record, int code, QString &name, int index);
  void ExtraPointAbbrev(const TEphem &record, int code, QString &name, int index);
  void GetTitle(QString &text);
  void DominantElementText(QString &text);
  // Label := Label + " " + the text of key n.
  void AppendLabelText(int n);
  // The hint of point n of element kind 4 (chart), 5 (second chart), 6 (third wheel) or
  // 7 (fourth wheel): name, position, retrograde mark, Moon phase, declination.
  void DeclinationHint(int elementKind, int n, QString &text);
  void PointHint(int elementKind, int n, QString &html, int flag);

  // ---- Lunations, combined charts and wheels ----
  // Prenatal lunations, composite and reflected charts, the further wheels, chart swaps and backups.
  // Wheels by number: 1 Chart, 2 Second, 3 to 5 the further wheels (nullptr when absent).
  TEphem *WheelEphem(int number);
  void CopySecondToMain();
  void CopyMainToSecond();
  void SwapMainAndSecond();
  // Exchanges the values of two records; each keeps its own view flags and work areas.
  static void SwapEphems(TEphem &a, TEphem &b);
  // The first of Second, Wheel3, Wheel4, Wheel5 of that kind; Chart when none is.
  TEphem &EphemOfKind(int kind);
  // Puts the phase-chart set in wheel order: 91 Chart, 107 Second, 92 to 94 the wheels 3 to 5.
  void ArrangeVazEphems();
  void ArrangeVazCharts();
  void BackupEphems();
  void RestoreEphems();
  // Copies of the five wheels (nullptr for an absent wheel) into a caller's array, which owns them.
  void SaveEphemsTo(PEphem (&save)[5]);
  // Moves the copies back, except entry `keep` (0 to 3; any other value keeps none) and
  // entries whose wheel is absent: those stay in the array, still the caller's.
  void RestoreEphemsExcept(PEphem (&save)[5], int keep);

  // Prenatal lunations. Day numbers count from 1900 January 0.5 (JD - 2415020).
  void ComputePrenatalLunations();
  void PrecedingLunations(TPointEntry &newMoon, TPointEntry &fullMoon, double dayNumber);
  void RefinePhaseTime(double target, double &dayNumber, double &moonLongitude);
  void RefineNewMoon(double &dayNumber);

  // Charts combined from Chart and Second.
  virtual void ComputeComposite(int flag);
  void ComposeCuspOrder();
  void ReflectedChart(int mode, int flag);
  void SecondChartPartOfFortune();

  // The third and fourth wheels drawn around the chart.
  double GetWheelLongitude(int point, int wheel);
  void ComputeWheelEphem(int mode, TEphem *target);
  // Transit moments (0: now) and places of wheels 3 and 4 (index 0 and 1).
  double WheelTransitDays[2] = {0, 0};
  tcity WheelPlaces[2];

  // Two-chart charts, progressed lunation phases, the Moon calendar.
  bool BuildTwoChartChart(const TEphem &a, const TEphem &b, int type);
  void ProgressedLunationPhases(int year);
  // One Moon ingress of the month: sign 1..12, true Julian day, day of the month, day of the
  // week (0 Sunday), the Moon's Ashtakavarga points in the sign, week of the month.
  struct TMoonCalendarEntry {
    int32_t Sign = 0;
    double TrueJulDay = 0;
    int32_t Day = 0;
    int32_t WeekDay = 0;
    int32_t Points = 0;
    int32_t Week = 0;
  };
  // Fills the ingresses of the month of the Julian day, sorted by time; returns their number.
  int MoonCalendar(std::array<TMoonCalendarEntry, 33> &entries, double julianDay);

  // ---- Aspects between two charts, point lists, directions and the Chinese calendar ----
  // Inter-chart aspect lists, year aspect search, aspect backup, semi-arc directions.
  // The Chinese calendar indexes of the chart's moment.
  void ChinesePillars(struct TChinesePillars &record);
  // Longitude in the chart's zodiac of entry `index` of a point list: with ownChart, of
  // the chart (0 special stars, 1 Uranian bodies, 2 and 3 osculating nodes and focal
  // points, 8 rising stars, 4 the chart's points, 5 the second chart's, 6 and 7 the third
  // and fourth wheels'); without, the lists of the second chart, any other list up to 8
  // its points. 0 for any other list or an index beyond the list.
  double GetListedLongitude(bool ownChart, int index, int list);
  // Makes the chart the start of a directed or progressed chart of `kind` (the flag is
  // not used): references of the progression, label, kind, first re-derivation.
  void BeginProgression(int flag, int kind);
  // The strongest aspect of each pair of points that the derived chart of `kind` forms
  // during one year, into `list`; -1 after a search, 0 when the derived chart could not
  // be computed. The flag changes nothing; a date asked is asked under `caption`, the menu
  // text of the command, when one is given.
  int FindYearAspects(int kind, class TListAspectsRs &list, int flag, const QString &caption = {});
  // The octant 1..8 of the lunation: one per 45 degrees of the Moon ahead of the Sun;
  // 0 when the Sun or the Moon could not be read.
  int LunarPhaseOctant();
  // Orders the aspect list: by pair; mode 1 by strength (strongest first), any other
  // mode by first point ascending, then second point descending.
  void SortAspectsByPair();
  void SortAspects(int mode);
  // A copy of the aspect list that windows take before they change it. The backup
  // exists from AllocAspectBackup to FreeAspectBackup; without it BackupAspects and
  // RestoreAspects do nothing and answer false.
  void AllocAspectBackup();
  bool BackupAspects();
  bool RestoreAspects();
  void FreeAspectBackup();
  void CopyAspectsTo(std::vector<TAsp> &block, int &count) const;
  // The chart's aspects computed afresh under the options of now, its first AspectCount
  // entries; the chart keeps its own list and what says whether that list is current.
  std::vector<TAsp> FreshAspects();
  // Written when a progression starts: the RAMC and the longitude of every point.
  double ProgressionReferenceRamc = 0;
  std::array<double, PointCount> ProgressionReferenceLongitudes{};
  std::optional<std::vector<TAsp>> AspectBackup;

  // ---- Time lords and Indian periods ----
  // Profections, year lords, divisors, decennials, Firdaria; the dasa periods of the chart.
  // The Indian periods of the chart's native (chart/IndianPeriods.h); owned, made with the chart.
  std::unique_ptr<TcyclesHindous> Cycles;

  // ---- Dignity, dominant and remaining chart queries ----
  // Varga dignities, dominant signs, returns to a point, derived houses, key aspects.
  // Work values of these queries (the functions are in SignScores.h, ChartReset.h,
  // DerivedHouses.h, KeyAspects.h, AspectSentences.h, TimeSearches.h, DerivedChartService.h,
  // DivisionalConditions.h and calculators/VargaDignity.h).
  // Dignity points 0..20 of the planets Sun..Saturn in the chart types 0..19.
  std::array<std::array<double, 20>, 7> VargaPoints{};
  // The point a calculator moves (primary directions: 31 = points 0..29).
  uint8_t ChosenPoint = 0;
  // Julian days of the returns found by the last return search (first ReturnCount valid).
  std::vector<double> ReturnDates;
  int32_t ReturnCount = 0;
  // The dominants after Volguine and the scored dominants, computed with the
  // divisional variant 0 (put back after) and stored in both records.
  void StoreVolguineDominants();
  void StoreScoredDominants();
  // The chart's analysis report, bound to this chart; made by the analysis
  // library's factory (none before it is installed).
  std::unique_ptr<TChartAnalysis> Analysis;

  // ---- Start-up, place and date services ----
  // Local Julian day, the atlas steps of the computation, chart records from the allocator.
  // The chart place again from its row of the atlas (coordinates, zone and country as the
  // atlas now holds them); a computed place, or one the atlas does not hold, stays as it is.
  void RefreshPlaceFromAtlas();
  // ExtraText := the name of the country of the chart place (empty for a place without one).
  void SetCountryText();

  // ---- Fields ----
  TEphem *Backups[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
  TEphem *KeptChart = nullptr;
  int32_t SavedVariantTypes[4] = {0, 0, 0, 0};
  int32_t SavedVariantFlag = 0;
  TAstroEventWorkRecord Work;
  TEphem *Wheel3 = nullptr;
  TEphem *Wheel5 = nullptr;
  TEphem *Wheel4 = nullptr;
  TEphem Chart;
  TEphem Second;
  // The fixed stars of this chart, for its own moment, place and settings.
  TStarComputation StarComputation;
  TEphem *KeptWheel3 = nullptr;
  TEphem *KeptSecond = nullptr;
  // The aspect list: it grows as aspects are found (first AspectCount valid).
  std::vector<TAsp> Aspects;

 private:
  // The bodies computed last (the Sun and the node, at the chart's moment and a day later
  // for the corrected Black Moon's motion): the steps of one computation and the zodiac data
  // ask for them again at the same moment with the same flags.
  struct BodyCacheSlot {
    bool valid = false;
    double et = 0;
    int body = 0;
    int32_t flags = 0;
    TPointEntry entry;
  };
  std::array<BodyCacheSlot, 4> bodyCache_{};
  int bodyCacheNext_ = 0;
  // The ephemeris values of `body` at ephemeris time `et` into `e` (the fields a computation
  // fills, the others untouched), from the cache when they were computed already; false when
  // the ephemeris failed. Topocentric places are always computed afresh.
  bool CachedBodyInto(int body, double et, TPointEntry &e);
  void AddAspectRecord(const struct TFoundAspect &found, int pairKind);
  void PairStep(int p1, int p2, const TPointTable &table);
  // Sets the chart date (and so the ephemeris time of the next computation).
  void SetChartJulDay(double jd) { Chart.Date.SetJjulien(jd); }
  double ChartJulDay() const { return Chart.Date.Jjulien(); }
};

// Orders aspect records by their position (the first point's longitude), largest first;
// records at one position keep their order.
void SortAspectsByPosition(std::vector<TAsp> &aspects);

// Ayanamsa of the sidereal mode in use (SVPUsed + 256), negated so that adding it
// turns a tropical longitude into the sidereal zodiac; nullopt when the ephemeris
// cannot compute it.
std::optional<double> AyanamsaOf(double jd);
double GetAyanamsa(double jd);
double AyanamsaAt(double jd);
double EphemZodiacLongitude(const TEphem &e, double x, double jd);
void MirrorLongitude(double &x);
int SignIndex0(double x);
double DegreeInSign(bool reverse, double x);
bool IsOddSign(double x);
bool IsEvenSign(double x);
bool IsCardinalSign(double x);
bool IsFixedSign(double x);
int HouseLead(int house);
bool IsSiderealOn();

// TEphem records on the heap.
void InitEphem(TEphem *&p);
void CopyEphem(const TEphem *source, TEphem *destination);
void FinalizeEphem(TEphem *&p);
void NewEphem(TEphem *&p);
void NewEphemCopy(const TEphem *source, TEphem *&p);
void DisposeEphem(TEphem *&p);
void MoveEphem(TEphem *&p, TEphem *destination);

// House system of a chart (horary setting for kind 109 when set, else the house system in use).
int GetHouseSystem(const TAstroEvent &event);
int EphemHouseSystem(const TEphem &chart);
// Whether a chart record holds cusps (twelve finite values, not all the same):
// house system 9 keeps them, or computes Placidus cusps for a record without.
bool HasCusps(const TEphem &chart);
void StoreHouseSystem(const TAstroEvent &event, int code);
// Removes each record that repeats an earlier one with its points reversed and the same strength.
void RemoveReversedDuplicates(std::vector<TAsp> &list, int &count);
// Whether the aspect (or the nearest aspect by separation) of two points of the chart separates.
bool IsSeparatingPair(TAstroEvent &chart, int a, int b);

// The program's house-system code of a Swiss Ephemeris house letter, or -1.
int HouseCodeOfSweLetter(char letter);
