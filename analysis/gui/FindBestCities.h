#pragma once
// The best-place window: where to spend the birthday of a year. Its tab shows a gauge, the
// city being rated, the count, and the places rated so far, best first; its page's buttons
// pause, resume and stop the search, save and reopen the list (".locate"), print and mail
// it; a row opens that city's return chart or shows the city on the world map.
//
// The ratings are computed by the relocation analysis on worker threads (TRsSearchRun);
// the window's timer only collects what the workers finished, in list order, and puts the
// progress on the page while the tab is current. The results page is rebuilt every 400
// places kept, on each pause, resume and stop, and at the end.
//
// The natal mode (places where the natal chart expresses itself best) runs the same search
// with the natal chart moved to each place (TAnalyseNatal); a row opens the natal chart
// at that place.
#include "analysis/AnalyseList.h"
#include "foundation/MessageBoxes.h"
#include "foundation/WindowObject.h"
#include "platform/MessageQueue.h"

#include <QString>
#include <functional>
#include <memory>

class QTimer;
class TAnalyseRs;
class TAstroEvent;
class TRsSearchRun;
struct tcity;

class TFindBestCities : public TWindowObject {
public:
  // `mode` 1: returns, 0: natal. Nothing is shown yet.
  static std::unique_ptr<TFindBestCities> Create(const QString& title, const QString& listFile, int mode,
                                                 TAstroEvent& chart);
  ~TFindBestCities() override;

  TAstroEvent* Chart() override { return ChartCopy.get(); }
  QString IdentifyingText() const override { return Description; }
  bool HandleCommand(const QString& url) override;
  void PageLoaded() override { RefreshPageCities(); }

  // Writes the window's page and has it registered in a tab (RegisterTab); false when the
  // page cannot be written.
  bool ShowWindow();
  // The analysis (a TAnalyseNatal in natal mode) located and scored on `threads` workers;
  // the timer collects.
  void StartSearch(std::unique_ptr<TAnalyseRs> analysis, int threads);

  void StepTimerTick();
  // Collects what the workers finished and shows the progress; at the end, the results.
  void SearchStep();
  // The results page written from "BaseFindCitiesRs.htm" and, unless for mail, shown.
  void BuildResultsPage();
  void ShowProgressText(const QString& text);
  void RefreshPageCities();
  void TogglePause();
  // Ends the search after the cities begun; what was rated is kept and shown.
  void StopSearch();
  bool SaveResultList();
  bool OpenResultList();
  void MailResults();
  // The results table printed (through the main window's print of pages).
  void PrintResults();
  // No data-aware controls here: the atlas is read by the analysis on the window thread.
  void DisableDataControls() {}
  void EnableDataControls() {}
  // The returns zodiac of the ratings still to come and of the charts opened from the list.
  void SetReturnZodiac(int zodiac);

  bool Running() const { return running; }
  bool Paused() const;
  bool Complete() const { return complete; }
  int RatedCount() const;
  int Total() const { return total; }
  // Lines of the list read from the atlas so far (the list is read a batch at a time).
  int LocatedLines() const { return locateFrom; }
  const TAnalyseList& Results() const;
  TAnalyseRs* Analysis() { return analysis.get(); }

  // Installed by the main window.
  std::function<TWindowId(TFindBestCities&)> RegisterTab;  // 0 when the tab was not made
  std::function<bool()> IsCurrent;                         // the window's tab is the current one
  std::function<void(int)> ShowHelpTopic;
  std::function<void()> CopyPage;
  // The file dialogs (tests answer them): the chosen path, empty when cancelled.
  std::function<QString(const QString& title, const QString& folder)> ChooseSaveFile, ChooseOpenFile;

  TWindowId Id = 0;
  QString Title, MailCaption, ListFile, FramePage, ResultsPage, FinalResultsPage, Description, ChartData;
  int Mode = 1;
  int HelpContext = 1027;
  int StepsDone = 0;
  int Threads = 1;
  int ReturnZodiac = 0;

private:
  TFindBestCities() = default;
  void Collect();
  void Finish();
  // The next lines of the list located and handed to a new run of the workers; false when
  // no line is left.
  bool StartNextBatch();
  void ShowProgress();
  // Scripts for the page (kept only while the tab is current), run together by Flush as
  // the last thing an entry point does.
  void Say(const QString& script);
  void Flush();
  void ShowResultsPage(const QString& page);
  QString WriteResultsPage(bool mailMode);
  void OpenReturnChart(const QString& url);
  void ShowOnWorldMap(const QString& url);
  // The atlas's city of a link, looked up once; nullopt (the user told) when the atlas
  // does not hold it.
  bool FindLinkedCity(const QString& url, const QString& prefix, tcity& city);

  std::unique_ptr<TAstroEvent> ChartCopy;
  std::unique_ptr<TAnalyseRs> analysis;
  std::unique_ptr<TRsSearchRun> run;
  std::unique_ptr<QTimer> stepTimer;
  std::vector<int> candidateLines;
  TAnalyseList loaded;  // a list opened from a file (replaces the analysis's on screen)
  bool showLoaded = false;
  bool running = false, complete = false, closing = false, pageBusy = false;
  bool rebuildDue = false;
  int total = 0;
  // The list is located a batch at a time, between the workers' runs, so that the window
  // answers and shows its figures while a long list (the whole atlas) is read.
  int locateFrom = 0, located = 0;
  // What the scorings of the batches already run met, each batch's messages after those of
  // the batches before it; the run's own are added when it ends.
  TWorkerMessages runMessages;
  int runFirst = 0;  // the number of places located before the run's batch
  int lastGauge = -1;
  QString progressLine;
  QString pendingScript;
  // Expires with the window: a command that lets events run (a dialog) checks it after.
  std::shared_ptr<int> life = std::make_shared<int>(0);
};

// The counter of the results pages (0 to 10 in turn), shared by the best-place windows.
int& FindCitiesPageCounter();
