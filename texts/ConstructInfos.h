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
// "_tempfile_" + key + "deg.Htm", for kind 44 "__tempfile__China_astro.htm", for
// kind 57 the introduction "page_intro.txt", for kind 64 "__tempfile__EphemsThmJ.htm",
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
