#pragma once
// The print pages of a chart: HTML pages made from templates of the language folder
// and filled from the chart. One TPrintOutput is made on the active chart for one
// command, asked for one page and freed again. Every page carries the chart's header
// block ("headerprint.txt" or "headerprint2.txt"). The biggest page is the chart as
// an HTML document (wheel, aspect grid, positions, and on request the ruler strips,
// the periods, the divisional charts and the information tables), delivered as a zip
// archive, as files in a folder or by mail.
#include <QString>
#include <QStringList>
#include <memory>

class QImage;
class QWidget;
class TAnalyse;
class TAstroEvent;
struct TEphem;

// The text of a template of the language folder; throws when it is missing.
QString ReadPrintTemplate(const QString& name);
// A print page saved in the language folder as `prefix` + the print counter + ".htm"
// (the counter then moves on); throws when it cannot be written.
QString SavePrintTempPage(const QString& prefix, const QString& page);
// Chart kinds that never get the declination strip beside the wheel.
bool KindWithoutDeclStrip(int kind);
// The declination strip beside the wheel, written as `file`; its width in pixels, or
// 0 when none was written.
int WriteDeclinationStrip(TAstroEvent& chart, const QString& file);

// Numbers the temporary files of the chart document and of the ruler strips page.
extern int ChartPageCounter;

// The grid column of a point: 1..11 for the points 1..11, 12 the Ascendant (16), 13
// the Midheaven (17), 14 the Part of Fortune (15), 0 any other (the Sun among them).
int AspectGridColumn(int point);

// Gives every "-decl-" picture of `page` the picture `imageFile` and `width` pixels
// as its width (added to a tag without one, replaced in a tag with one; the height
// stays). Letter case of the source is ignored.
void SetDeclStripImageTag(const QString& imageFile, QString& page, int width);

// Copies the files of `fileList` (";"-separated) beside `target`: the first becomes
// the target itself with the extension ".html", the others keep their paths
// relative to the first one's folder. False, with `failed` naming the file, when a
// copy fails.
bool CopyFilesToFolder(const QString& fileList, const QString& target, QString* failed = nullptr);

class TPrintOutput {
public:
  TPrintOutput(QWidget* mainForm, bool headerOnly, TAstroEvent& chart);
  ~TPrintOutput();
  TPrintOutput(const TPrintOutput&) = delete;
  TPrintOutput& operator=(const TPrintOutput&) = delete;

  // Fills the header template (variant 1 "headerprint.txt", any other
  // "headerprint2.txt") from `record` and puts it at every "<!--header-->" of
  // `page`; with the header-only flag set only clears the flag.
  void BuildPrintHeader(QString& page, const TEphem& record, int variant, const QString& pictureName);

  // The ruler strips page of the chart document: five pictures (declination,
  // latitude and degree strips, strengths and dominants graphs) in
  // "printChartHtmlReglettes.htm". The pictures written are added to `written`.
  QString BuildRulerStripsPage(QStringList* written = nullptr);

  // The chart as an HTML document. `options`: three characters, a blank for off:
  // ruler strips and information tables, planetary periods, divisional charts.
  // `mode` 0 zips the page and its files into `target`, 1 copies them beside
  // `target`, 2 mails them as one zip. `pagePath` receives the page, or " " when
  // the build failed (`error` then says why, naming the file when one is at fault).
  void BuildChartHtmlPage(const QString& options, int mode, QString& pagePath, const QString& fileName,
                          const QString& target, QString* error = nullptr);

  // The chart-analysis page ("Base__Tabsa.htm"): the Ascendant, Moon and Sun, the
  // planets by nature, their dignities in the twenty divisional charts, the strengths,
  // weaknesses and close aspects. Returns the saved page. PrintAnalysis chooses the page.
  QString BuildAnalysisPage();
  // The variant after V.K. Choudhry ("Base__Tabsa_choudry.htm"): the seven planets
  // scored and nine rows of significators.
  QString BuildChoudryAnalysisPage();
  QString PrintAnalysis();
  // The planetary periods page ("BasePeriodes.htm", one "baseperiode-include.txt"
  // block per main period, five to a sheet), dates moved by whole cycles to reach the
  // present. Returns the saved page.
  QString BuildPeriodsPage();
  // The divisional (harmonic, projection) charts of the list indices `first` to
  // `last`, six to a sheet ("BaseChartAllDc.htm"); the pictures drawn are added to
  // `written`. Returns the saved page.
  QString BuildAllDivisionalChartsPage(int first, int last, const QString& title, QStringList* written = nullptr);

  // The Ashtakavarga page ("BaseAshtakaHtml.htm", one "printashta.txt" block each): the
  // sarva chart, then for each point of the Ashtakavarga its bindus and their two
  // reductions as pictures; the pictures drawn are added to `written`. Returns the saved page.
  QString BuildAshtakavargaPage(QStringList* written = nullptr);

  // The page of the chart with the eight main divisional charts around it, its
  // declination strip, sign ruler and positions ("BaseChartDCHTML.htm"). Returns the
  // saved page; the pictures drawn are added to `written`.
  QString BuildDivisionalChartPage(QStringList* written = nullptr);

  TAstroEvent& Chart() { return chart_; }
  TAnalyse& Analysis() { return *analysis_; }
  bool HeaderOnly = false;

private:
  // The body of a page built for the document; the page goes with the build's files.
  // The start both analysis pages share: header, key positions, planets by nature.
  void FillAnalysisStart(QString& page, bool choudhry);
  QString EmbeddedPage(const QString& file, bool removeComments, QStringList& written);
  QString InformationTables(bool sidereal, QString& infos2);

  TAstroEvent& chart_;
  std::unique_ptr<TAnalyse> analysis_;
  QWidget* mainForm_ = nullptr;
};

// On while the eight small wheels of the divisional chart page are drawn.
extern bool SmallChartDrawing;
class Tgraph;
// The 30-degree sign ruler: each active point 0 to 22 (not the south node) at its degree
// within its sign, 6 units a degree from (x0, y0). A rotation (degrees, counter-clockwise)
// turns the whole ruler about its centre.
void DrawSignRuler(TAstroEvent& chart, Tgraph& graph, bool second, double rotation, float x0, float y0);
// The ruler written as "<prefix>Reglette.Jpg" of the language folder at twice
// `scalePercent`; `file` receives its path. Its size in pixels.
class QSize;
QSize WriteSignRulerImage(TAstroEvent& chart, int scalePercent, const QString& prefix, bool background, QString& file);

