#include "analysis/AnalyseRs.h"

#include "analysis/AnalysisHtml.h"
#include "analysis/ChartWorkers.h"
#include "analysis/CityList.h"
#include "atlas/DataModule.h"
#include "calculators/AstroCalculs.h"
#include "calculators/SolarReturns.h"
#include "chart/ChartStrengths.h"
#include "chart/KeyAspects.h"
#include "foundation/DatedPlace.h"
#include "foundation/EphemerisAccess.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/ResTexts.h"
#include "foundation/StringsBuilder.h"

#include <QFile>
#include <algorithm>
#include <swephexp.h>

// ---- Thread state ----

TChartThreadState TChartThreadState::Capture() {
  // The folders are found once, here: the workers only read them (orb sets, texts).
  DataPaths();
  TChartThreadState s;
  s.Options = Vars;
  s.Orbs = Orbes();
  s.Orbs.Event = nullptr;
  s.Active = ActivePointSet();
  s.Analysis = AnalysisPointSet();
  s.EphemerisFolder = EphemerisPath();
  s.MeeusDeltaT = UseMeeusDeltaT();
  return s;
}

void TChartThreadState::Install() const {
  Vars = Options;
  Orbes() = Orbs;
  ReadOrbSetsOncePerRun();
  ActivePointSet() = Active;
  AnalysisPointSet() = Analysis;
  if (EphemerisPath() != EphemerisFolder) SetEphemerisPath(EphemerisFolder);
  SetUseMeeusDeltaT(MeeusDeltaT);
}

// ---- One city ----

namespace {

// The three settings a scoring changes, put back when it ends.
class TScoringSettings {
public:
  TScoringSettings() : sidereal(Vars.Opts[0]), houses(Vars.UsedDomification), zodiac(Vars.ZodUsedRSRL) {}
  ~TScoringSettings() {
    Vars.Opts[0] = sidereal;
    Vars.UsedDomification = houses;
    Vars.ZodUsedRSRL = zodiac;
  }
  void Set(bool siderealOn, int houseSystem, int returnZodiac) {
    Vars.Opts[0] = siderealOn;
    Vars.UsedDomification = houseSystem;
    Vars.ZodUsedRSRL = returnZodiac;
  }

private:
  bool sidereal;
  int houses, zodiac;
};

// The home return moved to the city and computed there. The date's clock is UT: the
// moment of a return does not depend on the zone, and so no zone rule of the atlas is read.
// For the natal rating, the home chart is the natal chart: it keeps its moment (its julian
// day is UT) and only its place, and so its houses and angles, change.
void ReturnAt(TAstroEvent& chart, const TEphem& home, const tcity& city, bool natal) {
  chart.Chart = home;
  TTrueDate& date = chart.Chart.Date;
  date.SetCity(city);
  date.SpecialZone = 0;
  if (Vars.UseTopocentricsPositions) swe_set_topo(city.Longitude, city.Latitude, city.Elevation);
  if (natal) {
    date.SetTrueJulDay(date.Jjulien());
    chart.ComputePositions();
    return;
  }
  chart.Chart.RefSunLongitude = chart.Second.Points[0].Longitude;
  ComputeSolarReturnAtPlace(chart);
  chart.SetChartKind(156);
}

}  // namespace

int CombineRsScores(int mode, int sidereal, int tropical) {
  // Integer divisions truncate toward zero, as the ratings were always combined.
  int score = 0;
  if (mode == 1 || mode == 2) score = sidereal / 2;
  if (mode == 2 || mode == 3) score = (score + 5 * tropical) / 2;
  return score;
}

TRsCityScore ScoreReturnAtCity(TAstroEvent& chart, const TEphem& home, const TRsScoreOptions& options,
                               int returnZodiac, const tcity& city) {
  TRsCityScore r;
  TScoringSettings settings;
  if (options.Mode == 1 || options.Mode == 2) {
    settings.Set(true, 11, returnZodiac);
    ReturnAt(chart, home, city, options.Natal);
    // The rating computes the return's aspects itself, in each of its charts.
    r.Sidereal = ScoreSidereal(chart, options, &r.TriRashiLord);
  }
  if (options.Mode == 2 || options.Mode == 3) {
    settings.Set(false, 6, 0);
    ReturnAt(chart, home, city, options.Natal);
    CollectKeyAspects(chart);
    chart.Work.AspectRefresh = -1;
    chart.ComputeAspects();
    r.Tropical = ScoreTropical(chart, options);
  }
  r.Score = CombineRsScores(options.Mode, r.Sidereal, r.Tropical);
  return r;
}

// ---- Many cities ----

namespace {
std::function<void(const TRsCandidate&)>& ScoringHook() {
  static std::function<void(const TRsCandidate&)> hook;
  return hook;
}
}  // namespace

void SetRsScoringHookForTest(std::function<void(const TRsCandidate&)> hook) { ScoringHook() = std::move(hook); }

std::vector<std::optional<int>> ScoreCandidates(const TChartThreadState& state, const TEphem& natal,
                                                const TEphem& home, const TRsScoreOptions& options,
                                                int returnZodiac, const std::vector<TRsCandidate>& candidates,
                                                int threads, const TRsProgress& progress, const TRsCancel& cancel,
                                                const TRsScored& scored, const TRsStarted& started,
                                                TWorkerMessages* messages) {
  const int n = int(candidates.size());
  std::vector<std::optional<int>> scores(n);
  TWorkerMessages kept;
  if (!messages) messages = &kept;
  // Cities are taken in list order and every city taken is finished, so the scored cities
  // always form the head of the list.
  TChartWorkers workers(state, n, std::max(1, threads),
                        {[&](TAstroEvent& chart) {
                           chart.Chart = home;
                           chart.Second = natal;
                         },
                         cancel,
                         [&](TAstroEvent& chart, int i) {
                           const TRsCandidate& c = candidates[size_t(i)];
                           const TWorkerMessageScope scope(
                               *messages, i, c.CountryName.isEmpty() ? c.Place.CityName
                                                                     : c.CountryName + QStringLiteral(", ") + c.Place.CityName);
                           if (started) started(i);
                           if (ScoringHook()) ScoringHook()(c);
                           const int score =
                               ScoreReturnAtCity(chart, home, options, returnZodiac, candidates[size_t(i)].Place).Score;
                           scores[size_t(i)] = score;
                           if (scored) scored(i, score);
                         }});
  workers.Offer(n);
  while (!workers.Ended()) {
    workers.WaitForProgress(25);
    if (progress) progress(workers.Done(), n);
  }
  return scores;
}

// ---- The analysis object ----

namespace {
TRsReportWriters& ReportWriters() {
  static TRsReportWriters writers;
  return writers;
}
}  // namespace

void InstallRsReportWriters(const TRsReportWriters& writers) { ReportWriters() = writers; }

TAnalyseRs::TAnalyseRs(TAstroEvent& chart, bool importantOnly, int mode, const QString& listFile, bool build)
    : ListFileName(listFile), Mode(mode), Chart(std::make_unique<TAstroEvent>()), ImportantOnly(importantOnly) {
  Chart->Chart = chart.Chart;
  // A chart that is not derived is its own natal chart.
  Chart->Second = chart.IsDerivedChart() ? chart.Second : chart.Chart;
  Chart->Chart.VariantType = 0;
  Chart->Second.VariantType = 0;
  HomePlace = Chart->Chart.Date.Place;
  Options.Mode = mode;
  Options.Domains = Vars.LocateCityRsOptions;
  userReturnZodiac = Vars.ZodUsedRSRL;
  // The house system and zodiac of a rating are set around each computation only
  // (ScoreReturnAtCity, PrepareHomeReturn): an analysis that lives in an open window must
  // not change the user's settings for the other windows meanwhile.
  SavedHouseSystem = Vars.UsedDomification;
  if (!build) return;
  if (!listFile.isEmpty())
    LoadCityList(listFile);
  else
    BuildCityListFromAtlas();
}

TAnalyseRs::~TAnalyseRs() = default;

void TAnalyseRs::LoadCountries() { DataModule2().LoadCountriesArray(); }

void TAnalyseRs::BuildCityListFromAtlas() {
  TDataModule2& atlas = DataModule2();
  LoadCountries();
  const std::vector<TRecCountries> countries = atlas.TArrayCountries;
  for (const TRecCountries& country : countries) {
    if (country.IndexCountry == 0) break;
    if (!country.usedInRS) continue;
    atlas.SelectCountry(country.IndexCountry);
    atlas.QueryAllCities();
    std::vector<TCityRow> rows = atlas.CityRows();
    // Our atlas (GeoNames) marks capitals and the seats of first- and second-order
    // divisions; the ADM2..ADM4 range of older atlases selects nothing in it.
    if (ImportantOnly) {
      std::vector<TCityRow> important;
      for (const TCityRow& row : rows)
        if (row.PPL == QLatin1String("PPLC") || row.PPL == QLatin1String("PPLA") || row.PPL == QLatin1String("PPLA2"))
          important.push_back(row);
      if (!important.empty()) rows = std::move(important);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const TCityRow& a, const TCityRow& b) { return a.indx < b.indx; });
    for (const TCityRow& row : rows) {
      QString name = row.NameCity.trimmed();
      name.replace(u',', QChar(0x00B8));
      Cities << CityLineText(name, row.indx, country.IndexCountry);
    }
  }
}

bool TAnalyseRs::LoadCityList(const QString& fileName) {
  const QString path = WithCityListExtension(fileName);
  const std::optional<TCityListText> list = ReadCityListText(path);
  if (!list) return false;
  TDataModule2& atlas = DataModule2();
  auto findCity = [&](const QString& name, int country) -> std::optional<QString> {
    try {
      if (!atlas.LocateCityInCountry(country, name, -1)) return std::nullopt;
      const tcity c = atlas.GetCurrentCity();
      QString cityName = c.CityName.trimmed();
      cityName.replace(u',', QChar(0x00B8));
      return CityLineText(cityName, c.Indx, country);
    } catch (...) {
      return std::nullopt;
    }
  };
  auto countryOfName = [&](const QString& name) -> std::optional<int> {
    if (!atlas.CountryExists(name)) return std::nullopt;
    return atlas.CountryIndexOfName(name);
  };
  const TCityListConversion conversion = ConvertOlderCityList(list->Lines, findCity, countryOfName);
  Cities = conversion.Lines;
  if (conversion.Older && conversion.Converted > 0) {
    // The older file stays beside the new one.
    const QString backup = path + QStringLiteral(".bak");
    QFile::remove(backup);
    QFile::copy(path, backup);
    QString error;
    // Written back as it was read: a list of the Windows code page stays one.
    if (WriteCityListFile(path, Cities, &error, list->Encoding))
      ConversionMessage = FormatResText(QStringLiteral("loc_listconv"), path, backup, int(conversion.Kept.size()));
  }
  return true;
}

void TAnalyseRs::PrepareHomeReturn() {
  if (SavedReturn) return;
  if (Options.Natal) {
    // The natal chart at its own place is the chart every city is compared with.
    SavedReturn = Chart->Second;
    HomeZoneOffset = ZoneOffsetAtUt(Chart->Second.Date, Chart->Second.Date.Jjulien());
    TSiderealSwitch sidereal(true);
    TriRashiLord = ::TriRashiLord(*Chart);
    return;
  }
  TScoringSettings settings;
  settings.Set(true, 11, 1);
  TTrueDate& date = Chart->Chart.Date;
  date.SetCity(Chart->Second.Date.Place);
  if (Vars.UseTopocentricsPositions) swe_set_topo(date.Place.Longitude, date.Place.Latitude, date.Place.Elevation);
  Chart->Chart.RefSunLongitude = Chart->Second.Points[0].Longitude;
  ComputeSolarReturnQuiet(*Chart);
  Chart->SetChartKind(156);
  SavedReturn = Chart->Chart;
  HomeZoneOffset = ZoneOffsetAtUt(date, date.Jjulien());
  TriRashiLord = ::TriRashiLord(*Chart);
}

std::optional<TRsCandidate> TAnalyseRs::Locate(int line) {
  const std::optional<TCityLine> parsed = ParseCityLine(Cities[line]);
  if (!parsed) return std::nullopt;
  TDataModule2& atlas = DataModule2();
  bool found = false;
  try {
    found = atlas.LocateCityInCountry(parsed->CountryNumber, parsed->Name, parsed->CityIndex);
  } catch (...) {
    found = false;
  }
  LastFound = found;
  if (!found) {
    if (OnProgressText)
      OnProgressText(atlas.CurrentCountryName() + QStringLiteral(", ") + parsed->Name + GetResText(QStringLiteral("unkn_city")),
                     OfferedCount);
    return std::nullopt;
  }
  TRsCandidate c;
  c.Line = line;
  c.Place = atlas.GetCurrentCity();
  c.CountryName = atlas.CurrentCountryName();
  return c;
}

void TAnalyseRs::Offer(const TRsCandidate& candidate, int score) {
  const std::optional<TCityLine> line = ParseCityLine(Cities[candidate.Line]);
  const bool kept = Results.Add(score, candidate.CountryName, candidate.Place.CityName,
                                line ? line->CountryNumber : candidate.Place.CountryNumber,
                                line ? line->CityIndex : candidate.Place.Indx);
  if (kept && OfferedCount > 0 && OfferedCount % TAnalyseList::Capacity == 0 && OnBestCityStep) OnBestCityStep();
  ++OfferedCount;
}


bool TAnalyseRs::EvaluateNextCity() {
  const TBusyStep step(Busy);
  if (!step.Entered()) return false;
  PrepareHomeReturn();
  if (NextLine >= Cities.size()) return true;
  const int line = NextLine++;
  const std::optional<TRsCandidate> candidate = Locate(line);
  if (!candidate) return true;
  try {
    const TRsCityScore rated = ScoreReturnAtCity(*Chart, *SavedReturn, Options, userReturnZodiac, candidate->Place);
    Score = rated.Score;
    // The lord of the year follows the last return the sidereal rating read.
    if (Options.Mode == 1 || Options.Mode == 2) TriRashiLord = rated.TriRashiLord;
    Offer(*candidate, Score);
  } catch (...) {
  }
  return false;
}

int TAnalyseRs::Search(int threads, const TRsProgress& progress, const TRsCancel& cancel) {
  const TBusyStep step(Busy);
  if (!step.Entered()) return 0;
  PrepareHomeReturn();
  const std::vector<TRsCandidate> candidates = LocateRemaining();
  const std::vector<std::optional<int>> scores =
      ScoreCandidates(TChartThreadState::Capture(), Chart->Second, *SavedReturn, Options, userReturnZodiac, candidates,
                      threads, progress, cancel);
  int scored = 0;
  NextLine = int(Cities.size());
  for (size_t i = 0; i < candidates.size(); ++i) {
    if (!scores[i]) {
      NextLine = candidates[i].Line;
      break;
    }
    Offer(candidates[i], *scores[i]);
    ++scored;
  }
  return scored;
}

std::vector<TRsCandidate> TAnalyseRs::LocateRemaining() { return LocateLines(NextLine, int(Cities.size())); }

std::vector<TRsCandidate> TAnalyseRs::LocateLines(int from, int to) {
  std::vector<TRsCandidate> candidates;
  for (int line = std::max(from, 0); line < std::min(to, int(Cities.size())); ++line)
    if (std::optional<TRsCandidate> c = Locate(line)) candidates.push_back(std::move(*c));
  return candidates;
}

void TAnalyseRs::WriteReport(TStringsBuilder& builder) {
  builder.Clear();
  if (ReportWriters().WriteReport) ReportWriters().WriteReport(*this, builder);
}

void TAnalyseRs::WriteInterpretation(QString& title, QString& fileName) {
  if (ReportWriters().WriteInterpretation) ReportWriters().WriteInterpretation(*this, title, fileName);
}

void WriteBestPlacesPage(TAnalyseRs& rs, TStringsBuilder& page, const QString& reportFile) {
  TAnalysisHtml& html = AnalysisHtml();
  page.Clear();
  page.Add(html.PageHeader(GetResText(QStringLiteral("analy_best"))));
  page.Add(QStringLiteral("<h3>") + HtmlEscape(GetResText(QStringLiteral("analy_best"))) + QStringLiteral("</h3>"));
  page.Add(QStringLiteral("<p>") +
           HtmlEscape(FormatResText(QStringLiteral("analy_bestfor"), rs.Chart->Second.Names[D_nom],
                                    int(rs.Chart->Chart.EventsYear), rs.OfferedCount)) +
           QStringLiteral("</p>"));
  if (rs.Results.Count() == 0) {
    page.Add(QStringLiteral("<p>") + HtmlEscape(GetResText(QStringLiteral("analy_noplace"))) + QStringLiteral("</p>"));
  } else {
    page.Add(QStringLiteral("<table class=\"bestplaces\"><tr><th>#</th><th>") +
             HtmlEscape(GetResText(QStringLiteral("analy_score"))) + QStringLiteral("</th><th>") +
             HtmlEscape(GetResText(QStringLiteral("analy_city"))) + QStringLiteral("</th><th>") +
             HtmlEscape(GetResText(QStringLiteral("analy_country"))) + QStringLiteral("</th></tr>"));
    int rank = 0;
    for (const TAList& e : rs.Results.Items)
      page.Add(QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td></tr>")
                   .arg(++rank)
                   .arg(e.Score)
                   .arg(HtmlEscape(QString(e.City).replace(QChar(0x00B8), u',')), HtmlEscape(e.Country)));
    page.Add(QStringLiteral("</table>"));
    if (!reportFile.isEmpty())
      page.Add(QStringLiteral("<p><a class=\"bestreport\" href=\"") + HtmlEscape(reportFile) + QStringLiteral("\">") +
               HtmlEscape(FormatResText(QStringLiteral("analy_bestreport"), rs.Results.Items.front().City)) +
               QStringLiteral("</a></p>"));
  }
  page.Add(QStringLiteral("</body></html>"));
}
