#pragma once
// The builder of a chart's information pages (TConstructInfos): one page per
// information kind, built in a text buffer and saved to the page file its
// caller chose; the caller then shows the file. The builder knows no window.
// Beside it, the fragments these pages and the main window share: the squares
// of the aspect natures, the body-text span, the plain text span, the page
// background, and the flag that the interpretation writers set while they write.
#include "foundation/ChartRecords.h"
#include "foundation/StringsBuilder.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

class TAstroEvent;

class TConstructInfos {
public:
  TConstructInfos();
  TConstructInfos(const TConstructInfos&) = delete;
  TConstructInfos& operator=(const TConstructInfos&) = delete;

  void SetChart(TAstroEvent* chart) { Chart = chart; }
  void SetFileName(const QString& path) { FileName = path; }
  // Writes the buffer over the page file (replaced whole, atomically). Nothing,
  // and true, without a file name; false when the file cannot be written.
  bool SaveToFile();
  // Ends a page: the save and nothing more.
  bool FinishPage() { return SaveToFile(); }

  // ---- The aspects page (kind 3) and the aspect tables of other pages ----
  // The chart's aspects as a table, filtered by the aspect display setting
  // (ShowAsp); under another kind the aspects of the selected point. Saved.
  bool BuildAspectsPage();
  void AddAspectTableHeader();
  // One row; link mode 0 the aspect link, 1 the point-aspect link. A row of a
  // comparison chart whose point comes from the natal wheel is left out.
  void AddAspectRow(int linkMode, const TAsp& aspect);
  void AddAspectCells(const QString& glyph1, const QString& glyph2, const QString& square, const QString& strength,
                      const QString& dMark, const QString& tMark, const QString& orb, const QString& aspectGlyph);
  // The rows of the selected point's aspects and the redraw link.
  void FinishAspectTable();
  // The label of the divisional or harmonic type the chart shows (empty for the rasi).
  QString ChartTypeLabel() const;
  // Appends the label in bold; gives "(DC)".
  QString AddChartTypeHeading();

  // ---- The positions page (kinds 1, and 16 and 63 on the horizon) ----
  // One row per active point in display order (the first cusp stands as the
  // Ascendant), a second row from the second chart of a derived chart. Saved.
  bool BuildPositionsPage();
  void AddPositionRow(bool secondChart, int point, bool withDeclination);
  // The two-column table of the active points (fourteen rows, more when more
  // points are active) of the printed page; saved unless `noSave`.
  void AddCompactPositionsTable(bool noSave);
  // The state of each active point (sixteen at most): nature, strength and score,
  // with `mansions` its lunar mansion. Appended to the buffer.
  void AddPlanetStatesTable(bool mansions);
  // The details of a point: position, house, strength, combustion and the
  // divisional charts where it has dignity. With `page` a page of its own, saved.
  bool AddPointDetails(bool page, int point);
  bool AddPointDetailsPage(int point);
  void AddDivisionalDignityLines(int point, bool derived);

  // The head of the pages about one point: the title and level-3 heading carry
  // the point's name and glyph in the wording of `key`, then the chart-type label.
  void AddPointPageHead(const QString& key, int point);
  // The point the pages of one point describe: the chart's chosen point, or the Sun when
  // none is chosen (the Sun then stays chosen, so that the next page agrees).
  int DescribedPoint();

  // ---- The pages of a point among pairs of points (kinds 23, 24 and 37) ----
  // The midpoints of the selected point with every other active point.
  bool BuildMidpointsPage();
  // The points that frame the selected point in the zodiac: its immediate
  // neighbours, the nearest planets and the nearest points that are not secondary.
  bool BuildEnclosuresPage();
  // For every active point, the pairs on whose midpoint it stands by a hard aspect.
  bool BuildMidpointAspectsPage();

  // ---- The Arabic parts built on the selected point (kind 25) ----
  // Each part of the configuration's formulas that uses the point: its name, its
  // formula in glyphs and its position, linked to the chart's part marker. Saved.
  bool BuildArabicPartsPage();

  // ---- The Indian planetary periods (kinds 0 and 27) ----
  // The periods around the chart's date (a return: its first year), as deep as the
  // level setting asks, dated and moved by whole cycles to today when asked. Saved
  // under a file of its own, which becomes FileName.
  bool BuildPlanetaryPeriodsPage();
  // The table of the periods starting between `from` and `to` once moved by
  // `shift` days; the buttons bar and, with `titleAndSave`, the title and the save.
  void WritePlanetaryPeriods(bool buttons, bool titleAndSave, double from, double to, double shift, bool shifted,
                             bool returnMode);
  // The periods in which the selected point is one of the lords. Saved.
  bool BuildPeriodsOfPlanetPage();

  // ---- The tonalities strip (kind 41) ----
  // The dominant planets in rank order, a glyph over a cell of the planet's
  // nature with its score. Nothing unless ShowPlanesStrongs is on; the full page
  // (small false) is saved, the small one only left in the buffer.
  bool BuildTonalitiesPage(bool small);
  // Appends the small strip (no links, no summary) to the buffer.
  void AddTonalitiesBlock();

  // ---- The analysis pages (kinds 5 and 12) ----
  // The chart's analysis report (its lines, built by the caller) under `title`,
  // saved to `file`, which becomes FileName.
  bool BuildPersonalityAnalysisPage(const QStringList& analysis, const QString& title, const QString& file);
  // The selected point (the Sun when none is) described: its aspects, its details
  // and its description on the rasi chart. Saved.
  bool BuildPlanetAnalysisPage();
  // The return-analysis page (kind 17): the report of the return analysis of the chart.
  bool BuildReturnAnalysisPage();
  // The period-analysis page (kind 20): the lords of the running periods, the houses they
  // rule in the natal and in the derived chart, and their aspects.
  bool BuildPeriodAnalysisPage();
  void AddPointAspectsTable(int point);
  void AddAspectLinkRow(int mark, int flag, int b, int type, int a);
  // Appends the description of a point: sign and house, the ruler of its house,
  // the houses it rules, its dignity and, in the sidereal zodiac, its lunar mansion.
  void AddPlanetAnalysis(bool heading, int point);

  // ---- The symbolic degree of the selected point (kind 14) ----
  // The page of the tropical degree of the selected point (the Sun when none is)
  // moved by `offset` degrees, copied to FileName; mode 1 carries the degree menu.
  bool BuildDegreePage(int mode, int offset);

  // ---- One sign, house or point the user picked (kind 11) ----
  // The page of the choice kept in the settings SearchOp (op 0 a sign, 1 a house,
  // 2 a point; s its number), ending with the button that opens the search again.
  bool BuildSignsHousesPlanetsPage();
  // The rulers of the sign at `longitude`, then the planets of that sign (mode 0)
  // or of house `n` (mode 1) with their dignity and ruled houses, or their
  // dispositors. False when no planet line was written.
  bool AddSignHouseRulers(double longitude, int mode, int n);

  // ---- The printable aspect list ----
  // Every aspect of the chart once per pair and family, three to a line, in the
  // template "basehtml.htm"; `print` puts the chart's printed header at the table's
  // foot. The display filter's question may list them all; the filter comes back.
  bool BuildAspectListPage(bool print);

  // ---- The Indian tables ----
  // The Ashtakavarga bindus of the chart by whole-sign house (kind 39), with the
  // Gochar table of a transit chart. With `print` only the table, in print colours,
  // appended to the buffer (no head, notes or save): the print pages call it so.
  bool BuildAshtakavargaPage(bool print);
  // The Gochar table of the transiting planets in the template "tablegochar.txt".
  QString GocharTableHtml();
  // The bhinna Ashtakavarga charts of one point or the sarva chart (kind 48), as
  // pictures in the chart style of the settings; AshtakavargaPageSelection() picks.
  bool BuildBhinnaSarvaAshtakavargaPage();
  // The twelve houses against the nine categories of dignity and friendship (kind
  // 46); `second` reads the second chart record.
  bool BuildFriendshipPage(int second);
  // The rulers of the five upachaya cusps of each house (kind 54).
  bool BuildUpachayaPage();
  // The varga dignities of the points in the twenty chart types and the vimsopaka
  // points and sums of the planets (kind 70).
  bool BuildVimsopakaPage();
  // The lunar mansion of each active point, with its lord, sub-lord and Ashtakavarga
  // count (kind 47); `extra` goes under the page head.
  bool BuildLunarMansionsPage(const QString& extra = QString());
  // The same table for the printed chart document, appended to the buffer.
  void AddLunarMansionsTable(const QString& extra = QString());
  void WriteLunarMansionsTable(bool page, const QString& extra);
  // The selected house cusp: its position, domicile ruler and the two rulers of its
  // lunar mansion with their description (kind 43).
  bool BuildPointRulersPage();
  // The six-fold strengths of the seven planets in the template "BaseShadBalas.htm"
  // ("BaseShadBalas_in.htm" in the Indian order), and its print copy (ShadBalaPrintPage).
  bool BuildShadBalaPage();

  // ---- The dates page of the period dating ----
  // The heading and one row per dated aspect (points, aspect, strength, week day and
  // date of the moment it is exact), appended to what the caller began; saved.
  bool BuildPeriodDatingList(const class TListAspectsRs& list);

  // ---- The traditional tables (the traditional page and the chart print) ----
  // The five rulers and the almuten(s) of each active point 0..17 and cusp.
  void AddDignitiesTable();
  // The almuten scores of the chart in the template "AlmutensTable.txt".
  void AddAlmutensTable();
  // A score of the almuten table: the number, or an empty cell for 0.
  static QString AlmutenScoreCell(int score);

  // ---- The dominants pages (kinds 28, 29, 36 and 66) ----
  // Run the computation on the chart taken as itself (divisional type 0, put back
  // after) and copy its results into the builder.
  void ComputeVolguineDominants();
  void ComputeScoredDominants();
  // Ranked planets, weighted aspects and signs in order of strength. Saved.
  bool BuildVolguineDominantsPage();
  bool BuildScoredDominantsPage();
  // The dominants by the planetary states; `ownEntry` for kind 36, else kind 66's heading.
  bool BuildDomvaskorPage(bool ownEntry);

  // ---- The traditional astrology page (kind 32) ----
  // Rulers of the moment, hyleg and alcocoden, dignities, almutens, the transits
  // around the chart's date and the state of each active point, in five divisions.
  bool BuildTraditionalAstrologyPage();
  // The transit division: the aspects the transiting points form in the days around
  // `julDay`, through the writer the transits library installs (a note when none is).
  void AddTransitAspects(TAstroEvent& chart, double julDay);

  // ---- The antiscia page (kind 71) and the occupation pages ----
  // Each active point 0..29: its position, antiscion and contra-antiscion. Saved.
  bool BuildAntisciaPage();
  // The number of points 0..22 in each house / sign, the most occupied first, with
  // `extraHtml` (may be empty) under the page head. Saved.
  bool BuildHouseOccupationPage(const QString& extraHtml);
  bool BuildSignOccupationPage(const QString& extraHtml);
  bool BuildOccupationPage(bool houses, const QString& extraHtml);

  // ---- The planetary configurations page (kind 30) ----
  // The shape of the planets' spread, the crowded signs and houses, the aspect figures. Saved.
  bool BuildPlanetaryConfigurationsPage();
  // The rows of one figure searched with each of `patterns` (a figure and its mirror),
  // under one heading and table; nothing when no row is found.
  void SearchConfiguration(const QString& title, const std::vector<std::vector<int>>& patterns, int chainLength);

  // ---- The valorised planets (kind 33) and the aspect distances (kind 61) ----
  // Each point's key aspect (recomputed first with `recompute`), `extraText` under the head. Saved.
  bool BuildValorisedPlanetsPage(bool recompute, const QString& extraText);
  // Every aspect with its arc, orb, strength and motion, the smallest arc first; the
  // chart's aspects are put back. Nothing without a chart or a file name. Saved.
  bool BuildDistancesPage();
  // The point pairs in aspect both under the natal orbs and under the orbs of the chart's
  // kind, both aspects side by side; `extraHtml` under the head. The kind's orbs stay. Saved.
  bool BuildRepeatedAspectsPage(const QString& extraHtml);

  // ---- The fixed stars of the selected point (kind 26) and the special bodies (kind 31) ----
  // The stars in aspect with the selected point (oppositions, squares and parallels as
  // the settings ask), those on the Ascendant or Midheaven at the chart's moment, and the
  // stars the ephemeris cannot place. The chart's date is put back. Saved.
  bool BuildFixedStarsPage();
  // The special stars, the orbits' empty foci, the osculating nodes and the Uranian
  // bodies, with their longitudes and latitudes. Saved.
  bool BuildSpecialBodiesPage();
  // One row of the special bodies page; `withLink` makes the name a star link.
  void AddSpecialBodyRow(bool withLink, const QString& name, double longitude, double latitude);

  // ---- The aspect resonances (kind 60) ----
  // The birth-chart aspects of pairs standing at nearly the same degree of their signs,
  // with the divisional charts D2..D30 in which the pair is conjunct or opposed. The
  // chart's divisional type and aspects are put back. Nothing without a chart or a file.
  bool BuildAspectResonancesPage();

  // ---- The time lords (kinds 72 and 62) ----
  // The divisors of the directed Ascendant, the chronocrators (decennials) with the
  // month-length choice, and the firdaria, each row with its start date and age. Saved.
  bool BuildDivisorsPage();
  // The time lords of the year of the chart's date for the birth chart, after Juctin de
  // Florence: divisor, firdaria, chronocrators, lord of the year, profected house and
  // its ruler, and the dates of the profected Ascendant. Saved.
  bool BuildAnnualChartPage();

  // ---- Chinese astrology and the life path (kinds 44, 101 to 113 and 42) ----
  // The five pillars of the birth, each animal linked to its page, and the solar-hours box.
  bool BuildChinesePillarsPage();
  // The text of Chinese sign n (0..12) with the way back to the pillars; the page is
  // "__TempFile___China.txt", which becomes FileName.
  bool BuildChineseSignPage(int n);
  // The life-path number's text and, for a derived chart, the personal year of its date.
  bool BuildLifePathPage();

  TAstroEvent* Chart = nullptr;  // not owned
  QString FileName;              // full path of the page file of the next save
  // The dominants pages' copies of the chart's scored and Volguine dominants
  // (the scored block made on first use).
  std::optional<TDominanteScores> ScoredDominants;
  std::array<TDominantEntry, 12> VolguineTop{};
  TVolguineDetail VolguineData;
  int AspectRowCount = 0;
  TStringsBuilder Builder{2000000};
  int TonalityCount = 0;
  bool CompactAspectRows = false;
  QString ApplyingText;    // text 2154: the "t" column of an applying aspect
  QString SeparatingText;  // text 2155
  QString DissociateText;  // text 2156: the "d" column of an aspect out of sign
};

// The writer of the traditional page's transit division (the transits library installs
// it): the HTML of the transits around a Julian day of the chart.
using TTransitAspectsWriter = QString (*)(TAstroEvent& chart, double julDay);
void SetTransitAspectsWriter(TTransitAspectsWriter writer);
// The keys of the state texts of a point on the traditional page, in the page's order
// (mutual reception with `receptionPartner`, dignities, motion, debilities, via
// combusta, combustion, void Moon, edges of the sign).
QStringList TraditionalStateKeys(TAstroEvent& chart, int point, int& receptionPartner);

// The mirror of a longitude across the solstitial axis (0° Cancer - 0° Capricorn):
// (180 - x) modulo 360; the contra-antiscion is its opposite.
double AntiscionOf(double longitude);
double ContraAntiscionOf(double longitude);
// A house or sign (1..12) and the number of points standing in it.
struct TOccupationEntry {
  int Number = 0;
  int Count = 0;
};
// Entries 1..12 from the most occupied down (a Shell sort with gaps 6, 3, 1; equal
// counts keep the order it leaves).
void SortOccupationEntries(std::array<TOccupationEntry, 13>& entries);
// The occupation of the houses (or signs) by the active points 0..22, sorted.
std::array<TOccupationEntry, 13> OccupationEntries(TAstroEvent& chart, bool houses);

// An aspect figure of the configurations page: its title (text number), its patterns of
// directed aspect types t[0..n] (n the chain length: q0 -> q1 ... qn, closed by qn -> q0).
struct TConfigurationFigure {
  int Title = 0;
  std::vector<std::vector<int>> Patterns;
  int ChainLength = 2;
};
const std::vector<TConfigurationFigure>& ConfigurationFigures();
// The figures of one pattern in the chart's aspects: at most one per start point 0..29,
// its points in chain order.
std::vector<std::vector<int>> FindConfigurations(TAstroEvent& chart, const std::vector<int>& pattern, int chainLength);
// The key of the text that describes the shape of ten longitudes, by their gaps; the
// largest gap in `largestGap`.
QString ChartShapeTextKey(const std::array<double, 10>& longitudes, double* largestGap);
// "%.2d&deg;&nbsp;%.2d&#8217;": whole degrees and arc-minutes of |x|.
QString DegreeMinuteText(double x);

// The arc between the two points of an aspect, at most 180°.
double AspectDistance(const TAsp& aspect);
// In-place Shell sorts of the first `count` aspects: the smallest arc first / the largest
// orb first (equal keys keep the order the gap passes leave).
void SortAspectsByDistance(std::vector<TAsp>& list, int count);
void SortAspectsByOrb(std::vector<TAsp>& list, int count);
// One row of the distances table.
QString DistanceRowHtml(const TAsp& aspect);

// The opening of a star's link: the page command "msg stars " and the star's name.
QString StarLinkOpen(const QString& name);
// A star on an angle within `orbMinutes` of `julDay` (UT): kind 0 rising, 1 setting
// (point 16, the Ascendant), 2 upper, 3 lower culmination (point 17, the Midheaven),
// and the whole minutes between; nothing for another point.
struct TStarAngleEvent {
  int Kind = 0;
  int Minutes = 0;
};
std::vector<TStarAngleEvent> StarAngleEvents(const QByteArray& ephemerisName, double julDay, int point,
                                             const double geopos[3], int orbMinutes);
// The link that switches the chart to division `type` (1..16: D2..D30), named by the
// division's name, cut before its last blank with `shortName`.
QString DivisionLinkHtml(int type, bool shortName);
// Whether two longitudes stand at nearly the same degree of their signs (the arc between
// their places in their signs under 2.2° or over 27.8°).
bool IsResonanceCandidate(double longitude1, double longitude2);

// The link of a lunar mansion to its page, carrying the point it is shown for.
QString MansionLink(const QString& name, int point);
// The houses of the rasi chart that the point rules as first or second ruler,
// as one phrase (the sidereal wording with `sidereal`); empty when it rules none.
QString HouseDignitiesText(TAstroEvent& chart, bool sidereal, int point);

// The wheel models that draw no aspect lines (the 90-degree dial and the square
// charts): their pages offer no "redraw all aspects" link.
bool IsDialOrSquareModel();

// Set while an interpretation page is written: the body-text span then takes the
// interpretation font and colour. Cleared at start and by every new builder.
bool& InterpretationPageFlag();
// The opening span of body text: the interpretation font, 8 points and the
// interpretation colour while the flag is set, else the chart font in black.
QString TextSpanOpenTag();
QString PlainTextSpanOpenTag();
// "paper.jpg", the background of pages built with a body.
QString PageBackgroundImage();
// The filled squares of the aspect natures 0..4 (neutral, malefic, benefic,
// mixed, very malefic), built at the main window's creation.
void InitAspectFamilySquares();
QString AspectFamilySquareHtml(int nature);

// The page file of an information kind: for kind 0 "__tempfile__Periodes" + key
// + ".txt", for kind 5 "__tempfile__" + key + "Infos_Analyse.htm", for kind 14
// "_tempfile_" + key + "deg.Htm", for kind 44 "__tempfile__China_astro" + key + ".htm",
// for kind 57 the introduction "page_intro.txt", for kind 64 "__tempfile__EphemsThmJ" +
// key + ".htm",
// for kind 69 "__tempfile__AspectsOfDay" + key + ".txt", else the panel's own file;
// in the language folder.
QString InfoPanelPageFile(int kind, const QString& panelFile, const QString& stateKey);
// False for a page of kind 5 whose file was written less than a minute ago and
// for the page of kind 64 once written (the page is shown as it is); true otherwise.
bool InfoPageNeedsBuild(int kind, const QString& path);

// The five cells of a point's position in its sign: degrees, sign glyph, minutes,
// seconds and the retrograde mark when the point moves backwards.
QString PositionCellsHtml(TAstroEvent& chart, int point);
// The page of the current ephemeris: a copy of `record` moved to the present
// moment (`localJulDay`, the clock of the chart's place, when given), computed at
// the chart's place with the current settings, its points written into the
// template "BaseEphemThmJour.htm". Gives the page file (the file of kind 64).
QString BuildCurrentEphemerisPage(const TEphem& record, double localJulDay = 0);
