// "Localisateur de la meilleure révolution": the options dialog, the search over the list on
// every core behind a progress dialog that can stop it, and the places found, best first, in
// the information panel. The best-place window with its gauge and pause replaces the
// progress dialog later; it drives the same search.
#include "mainwindow/MainWindow.h"

#include "analysis/AnalyseRs.h"
#include "analysis/gui/DlgOptionsRs.h"
#include "atlas/DataModule.h"
#include "chart/AstroEvent.h"
#include "foundation/DatedPlace.h"
#include "foundation/Folders.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/StringsBuilder.h"
#include "foundation/Variables.h"
#include "mainwindow/ThemesList.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"

#include <QProgressDialog>
#include <QThread>
#include <atomic>

bool TMyrel_Astro_2::BestReturnPlaceClick() {
  TAstroEvent* chart = m_list->GetChartEvent(-1);
  if (!chart) return false;
  TDlgOptionsLocateRS options(this);
  if (options.exec() != QDialog::Accepted) return false;
  const TLocateRsSettings settings = options.Settings();
  const QString list = settings.UseList ? LangResPath(settings.ListFile) : QString();
  TAnalyseRs rs(*chart, settings.ImportantOnly, settings.Mode(), list, true);
  rs.Chart->Chart.EventsYear = int16_t(options.Year());
  if (!rs.ConversionMessage.isEmpty()) ShowInfoBox(rs.ConversionMessage);
  rs.OnProgressText = [](const QString& text, int offered) { SendToMain(WM_RSANALYSISPROGRESS, text, offered); };
  rs.OnBestCityStep = [] { SendToMain(WM_BESTCITYSTEP, 0, 0); };

  QProgressDialog progress(GetResText(QStringLiteral("loc_searching")), GetResText(QStringLiteral("loc_stop")), 0,
                           int(rs.Cities.size()), this);
  progress.setObjectName(QStringLiteral("BestPlaceProgress"));
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(0);
  std::atomic<bool> stopped{false};
  connect(&progress, &QProgressDialog::canceled, &progress, [&stopped] { stopped = true; });
  rs.Search(
      std::max(1, QThread::idealThreadCount()),
      [&progress](int done, int total) {
        progress.setMaximum(total);
        progress.setValue(done);
      },
      [&stopped](int) { return stopped.load(); });
  progress.reset();

  rs.Results.SortByScore();
  rs.Results.RemoveDuplicates();
  // The report of the return at the best place, linked from the list.
  QString reportFile;
  if (rs.Results.Count() > 0) {
    const TAList& best = rs.Results.Items.front();
    TDataModule2& atlas = DataModule2();
    if (atlas.LocateCityInCountry(best.CountryNumber, best.City, best.CityIndex)) {
      const tcity place = atlas.GetCurrentCity();
      ScoreReturnAtCity(*rs.Chart, *rs.SavedReturn, rs.Options, Vars.ZodUsedRSRL, place);
      // The scoring keeps the clock on UT; the report shows the local time of the place.
      TTrueDate& date = rs.Chart->Chart.Date;
      date.SpecialZone = -24.0;
      date.SetJjulien(GetLocalJulDay(date));
      TStringsBuilder report(400000);
      rs.WriteReport(report);
      reportFile = QStringLiteral("__TempFile___rs_report.htm");
      if (report.Length() == 0 || !report.SaveToFile(LangResPath(reportFile))) reportFile.clear();
    }
  }
  TStringsBuilder page(400000);
  WriteBestPlacesPage(rs, page, reportFile);
  const QString path = LangResPath(QStringLiteral("__TempFile___rs_best.htm"));
  if (!page.SaveToFile(path)) return false;
  ShowInterpretationFile(path, GetResText(QStringLiteral("analy_best")), false);
  return true;
}
