#pragma once
// Where to spend the birthday: the solar return of a chart scored at each city of a list
// (a ".ListLocate" file or the cities of the countries chosen in the atlas), the best 400
// kept in `Results`. The same object writes the analysis report and interpretation of one
// return chart (their writers live in the interpretation layer, which installs them).
//
// The scoring is computation only: `ScoreReturnAtCity` works on a chart copy with the
// options installed on the calling thread, so that `Search` can run it on several
// threads; each worker installs a copy of the window thread's options record
// (`TChartThreadState`) and keeps its own chart. The atlas is read on the calling thread
// only, before the workers start.
#include "analysis/AnalyseList.h"
#include "analysis/RsScoring.h"
#include "chart/AstroEvent.h"
#include "chart/OrbSets.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Variables.h"

#include <QString>
#include <QStringList>
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TStringsBuilder;

// What a chart computation reads besides the chart, copied from one thread to install on
// another: the options record, the orb sets, the active point sets, the ephemeris folder.
struct TChartThreadState {
  TVariables Options;
  TOrbes Orbs;
  TPointSet Active = 0, Analysis = 0;
  QString EphemerisFolder;
  bool MeeusDeltaT = false;
  static TChartThreadState Capture();
  void Install() const;
};

// The return of `natal` (second record of `chart`) scored at `city`, from the home return
// `home`: mode 1 the sidereal rating halved, 3 five times the tropical rating halved, 2
// both; every division truncates toward zero. Uses and restores the options of the calling
// thread; the chart's records are left holding the last return computed.
struct TRsCityScore {
  int Score = 0;
  int Sidereal = 0;   // the sidereal rating (mode 1, 2)
  int Tropical = 0;   // the tropical rating (mode 2, 3)
  int TriRashiLord = 31;
};
// The city's score from its two ratings by the mode.
int CombineRsScores(int mode, int sidereal, int tropical);
TRsCityScore ScoreReturnAtCity(TAstroEvent& chart, const TEphem& home, const TRsScoreOptions& options,
                               int returnZodiac, const tcity& city);

// A city of the list found in the atlas, ready to be scored anywhere.
struct TRsCandidate {
  int Line = 0;             // its line in the list
  tcity Place;
  QString CountryName;
};

// Called on the searching thread: cities scored so far, cities to score.
using TRsProgress = std::function<void(int done, int total)>;
// Asked by the workers before each city (any thread): true stops the search; the cities
// already begun are finished and kept.
using TRsCancel = std::function<bool(int done)>;
// Called on a worker as it takes a city (its candidate index) and once it has scored it.
using TRsStarted = std::function<void(int index)>;
using TRsScored = std::function<void(int index, int score)>;

// Scores the candidates on `threads` worker threads (at least one; the calling thread only
// waits and reports progress). Answers one score per candidate, in candidate order, the
// scored ones forming a prefix when the search was stopped. `scored` sees each score as
// soon as a worker has it (a background search hands them on from there). What a scoring
// would have shown in a box goes to `messages` (when given) with its city.
std::vector<std::optional<int>> ScoreCandidates(const TChartThreadState& state, const TEphem& natal,
                                                const TEphem& home, const TRsScoreOptions& options,
                                                int returnZodiac, const std::vector<TRsCandidate>& candidates,
                                                int threads, const TRsProgress& progress = {},
                                                const TRsCancel& cancel = {}, const TRsScored& scored = {},
                                                const TRsStarted& started = {}, TWorkerMessages* messages = nullptr);
// Tests: `hook` runs on the worker as each city's scoring begins, inside the scope that keeps
// the city's messages, so that a test can have chosen cities leave one as a computation
// that met a fault does (nullptr removes it). Set it only while no search runs.
void SetRsScoringHookForTest(std::function<void(const TRsCandidate&)> hook);

// The flag of a step that runs: set for the step, cleared when it ends however it ends.
// A step entered while one runs is refused and leaves the running step's flag alone.
class TBusyStep {
public:
  explicit TBusyStep(bool& busy) : busy(busy), entered(!busy) {
    if (entered) busy = true;
  }
  ~TBusyStep() {
    if (entered) busy = false;
  }
  TBusyStep(const TBusyStep&) = delete;
  TBusyStep& operator=(const TBusyStep&) = delete;
  bool Entered() const { return entered; }

private:
  bool& busy;
  bool entered;
};

class TAnalyseRs;
// The report pieces the interpretation layer installs (analysis does not link it).
struct TRsReportWriters {
  std::function<void(TAnalyseRs&, TStringsBuilder&)> WriteReport;
  std::function<void(TAnalyseRs&, QString& title, QString& fileName)> WriteInterpretation;
};
void InstallRsReportWriters(const TRsReportWriters& writers);

class TAnalyseRs {
public:
  // `chart`: the chart whose return is sought (its records are copied). `mode` 1 sidereal,
  // 2 both, 3 tropical. With `build`, the candidate lines are read from `listFile`, or from
  // the atlas (the countries flagged for the analysis) when it is empty.
  TAnalyseRs(TAstroEvent& chart, bool importantOnly, int mode, const QString& listFile, bool build);
  ~TAnalyseRs();
  TAnalyseRs(const TAnalyseRs&) = delete;
  TAnalyseRs& operator=(const TAnalyseRs&) = delete;

  // Reads a list file; an older two-field list is converted, saved back (the old file kept
  // beside it as ".bak") and `ConversionMessage` says so. False when the file cannot be read.
  bool LoadCityList(const QString& fileName);
  // The lines of the countries flagged for the analysis, from the atlas.
  void BuildCityListFromAtlas();
  void LoadCountries();

  // One step: the next line scored on the calling thread. True when no city was scored
  // (line not found, unreadable, or the list exhausted).
  bool EvaluateNextCity();
  // The remaining lines located in the atlas (here, on the calling thread), from NextLine
  // on; a line not found is reported through OnProgressText and skipped.
  std::vector<TRsCandidate> LocateRemaining();
  // The same for the lines from..to-1 (bounded by the list).
  std::vector<TRsCandidate> LocateLines(int from, int to);
  int LineCount() const { return int(Cities.size()); }
  // A scored candidate added to the results (the 400th, 800th ... reported).
  void AddScored(const TRsCandidate& candidate, int score) { Offer(candidate, score); }
  // Every remaining line: located in the atlas here, scored on `threads` workers, merged into
  // `Results` in list order. Answers the number of cities scored.
  int Search(int threads, const TRsProgress& progress = {}, const TRsCancel& cancel = {});

  void WriteReport(TStringsBuilder& builder);
  void WriteInterpretation(QString& title, QString& fileName);

  // The returns zodiac of the ratings (ZodUsedRSRL when the analysis was made).
  int ReturnZodiac() const { return userReturnZodiac; }
  void SetReturnZodiac(int zodiac) { userReturnZodiac = zodiac; }

  // The return at the chart's own place, computed once (window thread).
  void PrepareHomeReturn();

  // Reported to the caller: a line not found (text, cities offered so far), and every 400th
  // city kept.
  std::function<void(const QString& text, int offered)> OnProgressText;
  std::function<void()> OnBestCityStep;

  TRsScoreOptions Options;
  int OfferedCount = 0;
  int TriRashiLord = 31;
  double HomeZoneOffset = 0;
  bool SubstituteName = true;
  bool Busy = false;
  QString ListFileName;
  tcity HomePlace;
  QString ImageFile;
  int SavedHouseSystem = 0;  // the user's, when the analysis was made
  int Mode = 1;
  int Score = 0;
  int NextLine = 0;
  QStringList Cities;
  TAnalyseList Results;
  std::unique_ptr<TAstroEvent> Chart;
  std::optional<TEphem> SavedReturn;
  bool ImportantOnly = false;
  bool LastFound = false;
  QString ConversionMessage;

  // Filled by the report and read by the interpretation written after it: the points the
  // year brings forward (the tri-rashi lord first), and how often each divisional chart
  // (0..16), house (1..12) and nakshatra ruler (0..14) came up.
  std::vector<int> Valorised;
  std::array<int, 17> DivisionTally{};
  std::array<int, 13> HouseTally{};
  std::array<int, 15> NakshatraTally{};
  int AscHouse = 0;
  bool SubjectMale = true;
  QString FirstName;

private:
  int userReturnZodiac = 0;
  std::optional<TRsCandidate> Locate(int line);
  void Offer(const TRsCandidate& candidate, int score);
};

// The page of a finished search: the places kept, best first (names escaped), and a link to
// the report of the return at the best place when one was written (`reportFile`).
void WriteBestPlacesPage(TAnalyseRs& rs, TStringsBuilder& page, const QString& reportFile = QString());
