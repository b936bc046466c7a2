#include "analysis/gui/FindBestCities.h"

#include "analysis/AnalyseNatal.h"
#include "analysis/AnalyseRs.h"
#include "analysis/FindCitiesPage.h"
#include "analysis/RsSearchRun.h"
#include "atlas/DataModule.h"
#include "calculators/SolarReturns.h"
#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/GlobalSettings.h"
#include "foundation/HtmlUtils.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PagePolicy.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/Variables.h"
#include "platform/SaveFile.h"
#include "platform/WindowMessages.h"
#include "printing/MailPages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Set while a step of any best-place window runs: two windows never collect at once, and
// a step entered again from the events it lets run does nothing.
bool& StepBusy() {
  static bool busy = false;
  return busy;
}


// A list file larger than this is no list of places.
constexpr qint64 kMaxLocateFileBytes = 16 * 1024 * 1024;

QString BareFileName(const QString& url) {
  const qsizetype slash = url.lastIndexOf(u'/');
  return slash < 0 ? url : url.mid(slash + 1);
}

// The entries as the page shows them: best first, equal neighbours once.
std::vector<TAList> ShownEntries(const TAnalyseList& list) {
  TAnalyseList copy = list;
  copy.SortByScore();
  copy.RemoveDuplicates();
  return copy.Items;
}

bool WriteUtf8(const QString& path, const QString& text) {
  TSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  f.write(text.toUtf8());
  return f.commit();
}

}  // namespace

int& FindCitiesPageCounter() {
  static int counter = 0;
  return counter;
}

std::unique_ptr<TFindBestCities> TFindBestCities::Create(const QString& title, const QString& listFile, int mode,
                                                         TAstroEvent& chart) {
  std::unique_ptr<TFindBestCities> w(new TFindBestCities);
  w->ChartCopy = std::make_unique<TAstroEvent>();
  w->ChartCopy->Chart = chart.Chart;
  // A chart that is not derived is its own natal chart.
  w->ChartCopy->Second = chart.IsDerivedChart() ? chart.Second : chart.Chart;
  w->Title = QString(title).remove(u'&');
  w->ListFile = listFile;
  w->Mode = mode;
  w->ReturnZodiac = Vars.ZodUsedRSRL;
  w->Description = ChartDescription(&w->ChartCopy->Chart);
  w->ChartCopy->ChartDataHtml(w->ChartCopy->Chart, true, false, w->ChartData);
  w->stepTimer = std::make_unique<QTimer>();
  w->stepTimer->setInterval(100);
  TFindBestCities* self = w.get();
  QObject::connect(w->stepTimer.get(), &QTimer::timeout, [self] { self->StepTimerTick(); });
  return w;
}

TFindBestCities::~TFindBestCities() {
  // Nothing may tick into a window being freed: the timer goes first (deleted once its
  // signal is done, in case the tab was closed from inside a tick), then the workers are
  // stopped and waited for (each ends after its current city).
  closing = true;
  life.reset();
  if (stepTimer) {
    stepTimer->stop();
    QObject::disconnect(stepTimer.get(), nullptr, nullptr, nullptr);
    stepTimer.release()->deleteLater();
  }
  if (run) {
    run->Stop();
    run->Wait();
  }
  run.reset();
  analysis.reset();
  PostNoChartCheck();
}

bool TFindBestCities::ShowWindow() {
  const TEphem& chart = ChartCopy->Chart;
  FramePage = LangResPath(BestPlaceFramePageName(chart.Names[D_nom], chart.EventsYear));
  QFile::remove(FramePage);
  const QString frame = ReadPageTemplate(LangResPath(QStringLiteral("BaseLocalization.htm")));
  if (frame.isEmpty() || !SaveStrToFile(FramePage, frame)) {
    ShowErrorBox(FormatResTextNum(2773, QDir::toNativeSeparators(FramePage)));
    return false;
  }
  Id = RegisterTab ? RegisterTab(*this) : 0;
  return Id != 0;
}

void TFindBestCities::Say(const QString& script) {
  if (closing || !IsCurrent || !IsCurrent()) return;
  if (!pendingScript.isEmpty()) pendingScript += u' ';
  pendingScript += script;
}

void TFindBestCities::Flush() {
  if (pendingScript.isEmpty()) return;
  // The scripts let events run, among them perhaps the closing of this tab: they run last,
  // and nothing of the window is touched after them.
  const QString script = std::exchange(pendingScript, QString());
  RunScriptInMain(script);
}

void TFindBestCities::StartSearch(std::unique_ptr<TAnalyseRs> rs, int threads) {
  analysis = std::move(rs);
  if (!analysis) return;
  analysis->SetReturnZodiac(ReturnZodiac);
  analysis->PrepareHomeReturn();
  analysis->OnProgressText = [this](const QString& text, int) { progressLine = text; };
  analysis->OnBestCityStep = [this] {
    rebuildDue = true;
    PostToMain(WM_BESTCITYSTEP);
  };
  Threads = std::max(1, threads);
  locateFrom = analysis->NextLine;
  located = 0;
  runFirst = 0;
  runMessages.Clear();
  StepsDone = 0;
  total = std::max(0, analysis->LineCount() - locateFrom);
  running = true;
  complete = false;
  if (!StartNextBatch()) {
    // No place of the list is in the atlas: the search ends before it began.
    running = false;
    complete = true;
    if (analysis) analysis->Results.SortByScore();
    Say(QStringLiteral("setSearching(false);"));
    ShowProgress();
    rebuildDue = true;
    BuildResultsPage();
    Flush();
    return;
  }
  stepTimer->start();
  Say(QStringLiteral("setBtnPause(true); setSearching(true);"));
  ShowProgress();
  Flush();
}

bool TFindBestCities::StartNextBatch() {
  // A first small batch shows rated places at once; the next ones are larger, each read
  // in a fraction of a second.
  const int batch = located == 0 ? 200 : 2000;
  std::vector<TRsCandidate> candidates;
  while (candidates.empty() && locateFrom < analysis->LineCount()) {
    const int to = std::min(locateFrom + batch, analysis->LineCount());
    candidates = analysis->LocateLines(locateFrom, to);
    // Lines not found in the atlas are no places to rate: the count shrinks by them.
    total -= (to - locateFrom) - int(candidates.size());
    locateFrom = to;
  }
  if (candidates.empty()) return false;
  if (run) runMessages.Append(run->Messages(), runFirst);
  runFirst = located;
  located += int(candidates.size());
  const bool paused = run && run->Paused();
  // The end of a run steps at once (the step timer's object lives on the window thread,
  // and outlives the search, which is joined first when the window goes).
  QTimer* timer = stepTimer.get();
  const std::weak_ptr<int> alive = life;
  run = std::make_unique<TRsSearchRun>(
      TChartThreadState::Capture(), analysis->Chart->Second, *analysis->SavedReturn, analysis->Options, ReturnZodiac,
      std::move(candidates), Threads, [timer, alive, this] {
        QMetaObject::invokeMethod(
            timer, [alive, this] { if (!alive.expired()) StepTimerTick(); }, Qt::QueuedConnection);
      });
  if (paused) run->SetPaused(true);
  return true;
}

void TFindBestCities::StepTimerTick() {
  if (closing) {
    stepTimer->stop();
    return;
  }
  SearchStep();
}

void TFindBestCities::Collect() {
  if (!run || !analysis) return;
  for (const auto& [index, score] : run->TakeReady()) {
    analysis->AddScored(run->Candidate(index), score);
    ++StepsDone;
  }
}

void TFindBestCities::SearchStep() {
  if (closing) return;
  const TBusyStep busy(StepBusy());
  if (!busy.Entered()) return;
  if (run) {
    Collect();
    if (run->Finished()) {
      Collect();
      // The next batch of the list, unless the user stopped the search.
      if (!run->Stopped() && StartNextBatch()) {
        ShowProgress();
        Flush();
        return;
      }
      Finish();
      return;
    }
    ShowProgress();
  }
  if (rebuildDue && IsCurrent && IsCurrent()) {
    BuildResultsPage();
    return;
  }
  Flush();
}

void TFindBestCities::Finish() {
  if (!run) return;
  complete = !run->Stopped() && run->Taken() == run->Total() && locateFrom >= analysis->LineCount();
  const std::unique_ptr<TRsSearchRun> ended = std::move(run);
  running = false;
  if (analysis) analysis->Results.SortByScore();
  Say(QStringLiteral("setSearching(false);"));
  ShowProgress();
  rebuildDue = true;
  const std::weak_ptr<int> alive = life;
  BuildResultsPage();
  // What the scorings met, once, when the search has ended (the page's scripts may have
  // closed the tab meanwhile: the run is this function's own by now).
  if (alive.expired()) return;
  runMessages.Append(ended->Messages(), runFirst);
  ShowRunMessages(runMessages, QStringLiteral("run_places"));
}

int TFindBestCities::RatedCount() const { return StepsDone; }

bool TFindBestCities::Paused() const { return run && run->Paused(); }

const TAnalyseList& TFindBestCities::Results() const {
  static const TAnalyseList empty;
  if (showLoaded) return loaded;
  return analysis ? analysis->Results : empty;
}

void TFindBestCities::ShowProgress() {
  const int rated = RatedCount();
  const int gauge = complete || total == 0 ? 100 : int(std::lround(rated * 100.0 / total));
  QString place = progressLine;
  if (run) {
    const int last = run->LastStarted();
    if (last >= 0) {
      const TRsCandidate& c = run->Candidate(last);
      place = c.CountryName + QStringLiteral(", ") + QString(c.Place.CityName).replace(QChar(0x00B8), u',');
    }
  }
  QString script = QStringLiteral("setJauge(%1); setCount(%2, %3);").arg(gauge).arg(rated).arg(total);
  if (!place.isEmpty()) script += QStringLiteral(" $(\"#informations\").text(%1);").arg(JsStringLiteral(place));
  Say(script);
}

void TFindBestCities::ShowProgressText(const QString& text) {
  progressLine = text;
  Say(QStringLiteral("$(\"#informations\").text(%1);").arg(JsStringLiteral(text)));
  Flush();
}

QString TFindBestCities::WriteResultsPage(bool forMail) {
  const QString pageTemplate = ReadPageTemplate(LangResPath(QStringLiteral("BaseFindCitiesRs.htm")));
  if (pageTemplate.isEmpty()) return QString();
  const TEphem& natal = ChartCopy->Chart;
  QString infos = QStringLiteral("<p><span style=\"font-weight: bold\">") + HtmlEscape(natal.Names[D_nom]) +
                  QStringLiteral("</span><br/>\r\n") + HtmlEscape(Description) + QStringLiteral("<br/>\r\n");
  if (Mode == 1)
    infos += HtmlEscape(GetResText(QStringLiteral("locRs")) + QStringLiteral(" ") +
                        QString::number(analysis ? int(analysis->Chart->Chart.EventsYear) : int(natal.EventsYear))) +
             QStringLiteral("<br/>\r\n");
  else
    infos += HtmlEscape(GetResText(QStringLiteral("locn"))) + QStringLiteral("<br/>\r\n");
  infos += QStringLiteral("</p>");
  const QString rows = FindCitiesRowsHtml(ShownEntries(Results()), forMail, GetResText(QStringLiteral("noresult")),
                                          GetResText(QStringLiteral("showchart")),
                                          GetResText(QStringLiteral("showmap")));
  const QString page = FindCitiesPageHtml(pageTemplate, infos, rows);
  QString path;
  if (forMail) {
    path = LangResPath(QStringLiteral("__TempFile___findcities_mail.htm"));
  } else {
    int& counter = FindCitiesPageCounter();
    path = LangResPath(QStringLiteral("__TempFile___findcities%1.htm").arg(counter));
    counter = counter >= 10 ? 0 : counter + 1;
  }
  if (QFile::exists(path)) QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
  if (!WriteUtf8(path, page) && !WriteUtf8(path, page)) return QString();
  return path;
}

void TFindBestCities::BuildResultsPage() {
  if (closing || pageBusy) return;
  pageBusy = true;
  const QString path = WriteResultsPage(false);
  pageBusy = false;
  if (!path.isEmpty()) {
    ResultsPage = path;
    if (!run) FinalResultsPage = path;
    if (IsCurrent && IsCurrent()) {
      ShowResultsPage(path);
      rebuildDue = false;
    }
  }
  Flush();
}

void TFindBestCities::ShowResultsPage(const QString& page) {
  Say(QStringLiteral("actualizeCities(%1);").arg(JsStringLiteral(QFileInfo(page).fileName())));
}

void TFindBestCities::RefreshPageCities() {
  if (closing) return;
  Say(QStringLiteral("setBtnPause(%1); setSearching(%2);").arg(BoolToText(!Paused()), BoolToText(run != nullptr)));
  ShowProgress();
  const QString page = FinalResultsPage.isEmpty() ? ResultsPage : FinalResultsPage;
  if (rebuildDue || (page.isEmpty() && analysis)) {
    BuildResultsPage();
    return;
  }
  if (!page.isEmpty()) ShowResultsPage(page);
  Flush();
}

void TFindBestCities::TogglePause() {
  if (!run) return;
  const bool pause = !run->Paused();
  run->SetPaused(pause);
  running = !pause;
  Say(QStringLiteral("setBtnPause(%1);").arg(BoolToText(!pause)));
  // Every pause and resume shows the places rated so far.
  Collect();
  BuildResultsPage();
}

void TFindBestCities::StopSearch() {
  if (!run) return;
  run->Stop();
  run->SetPaused(false);
  run->Wait();
  Collect();
  Finish();
}

void TFindBestCities::SetReturnZodiac(int zodiac) {
  ReturnZodiac = zodiac;
  if (analysis) analysis->SetReturnZodiac(zodiac);
}

bool TFindBestCities::SaveResultList() {
  const std::weak_ptr<int> alive = life;
  if (run && !run->Paused()) TogglePause();
  if (alive.expired()) return false;
  const QString chosen = ChooseSaveFile ? ChooseSaveFile(GetResText(QStringLiteral("loc_save")), InDocumentsFolder())
                                        : QString();
  if (chosen.isEmpty() || alive.expired()) return false;
  QString path = chosen;
  if (!path.endsWith(QLatin1String(".locate"), Qt::CaseInsensitive)) path += QStringLiteral(".locate");
  Collect();
  TSaveFile f(path);
  const bool ok = f.open(QIODevice::WriteOnly) &&
                  f.write(LocateFileBytes(ShownEntries(Results()), MailCaption.isEmpty() ? Title : MailCaption)) >= 0 &&
                  f.commit();
  if (!ok) {
    ShowErrorBox(FormatResText(QStringLiteral("loc_savefail"), QDir::toNativeSeparators(path)));
    return false;
  }
  return true;
}

bool TFindBestCities::OpenResultList() {
  const std::weak_ptr<int> alive = life;
  if (run && !run->Paused()) TogglePause();
  if (alive.expired()) return false;
  if (StepsDone > 0 && AskYesNo(GetResText(QStringLiteral("loc_loose"))) == mrYes && !alive.expired()) SaveResultList();
  if (alive.expired()) return false;
  const QString path = ChooseOpenFile ? ChooseOpenFile(GetResText(QStringLiteral("loc_open")), InDocumentsFolder())
                                      : QString();
  if (path.isEmpty() || alive.expired()) return false;
  QFile f(path);
  QString why;
  std::optional<std::vector<TAList>> rows;
  if (f.open(QIODevice::ReadOnly) && f.size() <= kMaxLocateFileBytes) rows = ReadLocateFile(f.readAll(), &why);
  if (!rows) {
    // The list on screen stays.
    ShowErrorBox(FormatResText(QStringLiteral("loc_badfile"), QFileInfo(path).fileName()));
    return false;
  }
  // The list opened replaces the search, which ends here (its places were offered to be saved).
  if (run) {
    run->Stop();
    run->SetPaused(false);
    run->Wait();
    run.reset();
    running = false;
    Say(QStringLiteral("setSearching(false);"));
  }
  loaded.Clear();
  for (const TAList& e : *rows) loaded.Add(e.Score, e.Country, e.City, e.CountryNumber, e.CityIndex);
  showLoaded = true;
  rebuildDue = true;
  BuildResultsPage();
  return true;
}

void TFindBestCities::MailResults() {
  Collect();
  const QString page = WriteResultsPage(true);
  if (page.isEmpty()) return;
  QString files;
  CollectMailResources(page, files);
  SendMailWithAttachments(files, MailCaption.isEmpty() ? Title : MailCaption,
                          GetResText(QStringLiteral("loc_mail")) + QStringLiteral("\r\n") + DocumentInfoLine());
}

void TFindBestCities::PrintResults() {
  if (ResultsPage.isEmpty()) BuildResultsPage();
  QFile f(ResultsPage);
  if (ResultsPage.isEmpty() || !f.open(QIODevice::ReadOnly)) return;
  // The print window puts a page into its own base page: it is given the table and its
  // heading only.
  const QString page = QString::fromUtf8(f.readAll());
  const qsizetype from = page.indexOf(QLatin1String("<div id=\"results\">"));
  const qsizetype to = page.lastIndexOf(QLatin1String("</body>"), -1, Qt::CaseInsensitive);
  const QString body = from >= 0 && to > from ? page.mid(from, to - from) : page;
  const QString path = LangResPath(QStringLiteral("__TempFile___findcities_print.htm"));
  if (WriteUtf8(path, body)) PostToMain(WM_PRINTHTMLFILE, 1, path);
}

bool TFindBestCities::FindLinkedCity(const QString& url, const QString& prefix, tcity& city) {
  const std::optional<TCityLink> link = ParseCityLink(url, prefix);
  if (!link) return false;
  TDataModule2& atlas = DataModule2();
  const bool hadCity = atlas.HasCurrentCity();
  const tcity kept = hadCity ? atlas.GetCurrentCity() : tcity{};
  // One lookup by the city's number in its country: a number the atlas does not hold (a
  // list from another atlas) is refused, never searched for.
  bool found = false;
  if (link->CountryNumber > 0 && link->CityIndex > 0) {
    try {
      found = atlas.LocateCityInCountry(link->CountryNumber, QString(), link->CityIndex) && atlas.HasCurrentCity() &&
              atlas.CurrentCountryIndex() == link->CountryNumber && atlas.GetCurrentCity().Indx == link->CityIndex;
      if (found) city = atlas.GetCurrentCity();
    } catch (...) {
      found = false;
    }
  }
  if (hadCity) {
    try {
      atlas.LocateTCity(kept);
    } catch (...) {
    }
  }
  if (!found) {
    QString name;
    for (const TAList& e : Results().Items)
      if (e.CountryNumber == link->CountryNumber && e.CityIndex == link->CityIndex) name = e.Country + QStringLiteral(", ") + e.City;
    ShowErrorBox(name + GetResText(QStringLiteral("unkn_city")));
  }
  return found;
}

void TFindBestCities::OpenReturnChart(const QString& url) {
  tcity city;
  if (!FindLinkedCity(url, QStringLiteral("rs_"), city)) return;
  if (Mode == 0) {
    // The natal chart at that place: the same moment on the place's clock, its houses.
    TEphem moved;
    try {
      moved = NatalChartAtCity(ChartCopy->Chart, city);
    } catch (...) {
      return;
    }
    PostToMain(WM_OPENCHARTFORDATE, QVariant::fromValue(moved), QVariant::fromValue(Id));
    return;
  }
  if (!analysis) {
    // A list opened from a file in a window that has not searched: the return is computed
    // from the window's chart.
    analysis = std::make_unique<TAnalyseRs>(*ChartCopy, false, 1, QString(), false);
    analysis->Chart->Chart.EventsYear = ChartCopy->Chart.EventsYear;
    analysis->SetReturnZodiac(ReturnZodiac);
  }
  analysis->PrepareHomeReturn();
  if (!analysis->SavedReturn) return;
  TAstroEvent event;
  event.Chart = *analysis->SavedReturn;
  event.Second = analysis->Chart->Second;
  TTrueDate& date = event.Chart.Date;
  date.SetCity(city);
  date.SpecialZone = -24.0;
  const int keptZodiac = Vars.ZodUsedRSRL;
  Vars.ZodUsedRSRL = ReturnZodiac;
  try {
    ComputeSolarReturnQuiet(event);
    event.SetChartKind(156);
  } catch (...) {
    Vars.ZodUsedRSRL = keptZodiac;
    return;
  }
  Vars.ZodUsedRSRL = keptZodiac;
  PostToMain(WM_OPENCHARTFORDATE, QVariant::fromValue(event.Chart), QVariant::fromValue(Id));
}

void TFindBestCities::ShowOnWorldMap(const QString& url) {
  tcity city;
  if (!FindLinkedCity(url, QStringLiteral("world_"), city)) return;
  PostToMain(WM_SHOWCITYONMAP, QVariant::fromValue(city), QVariant::fromValue(Id));
}

bool TFindBestCities::HandleCommand(const QString& url) {
  if (closing) return false;
  const QString name = BareFileName(url).toLower();
  if (name.contains(QLatin1String("pause"))) {
    TogglePause();
  } else if (name.contains(QLatin1String("stop_search"))) {
    StopSearch();
  } else if (name.contains(QLatin1String("open_list"))) {
    OpenResultList();
  } else if (name.contains(QLatin1String("save_list"))) {
    SaveResultList();
  } else if (name.contains(QLatin1String("call_help"))) {
    if (ShowHelpTopic) ShowHelpTopic(HelpContext);
  } else if (name.contains(QLatin1String("_print_"))) {
    PrintResults();
  } else if (name.contains(QLatin1String("clipboard"))) {
    if (CopyPage) CopyPage();
  } else if (name.contains(QLatin1String("send_mail"))) {
    MailResults();
  } else if (name.contains(QLatin1String("close_search"))) {
    // The tab goes as by its close mark: after this command has returned.
    PostToMain(WM_CLOSEDOCTAB, QVariant::fromValue(Id), QVariant::fromValue(Id));
  } else if (name.startsWith(QLatin1String("world_"))) {
    ShowOnWorldMap(name);
  } else if (name.startsWith(QLatin1String("rs_"))) {
    OpenReturnChart(name);
  } else {
    return false;
  }
  return true;
}
