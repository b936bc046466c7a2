// "Localisateur de la meilleure révolution" and "Localisation": the options dialog, then
// the best-place window in a tab of its own, which rates the places (for the return of a
// year, or for the natal chart itself) on every core and shows them as they come; the
// messages of the search handed to it.
#include "analysis/gui/BestReturnPlace.h"
#include "foundation/gui/FileDialogs.h"

#include "analysis/AnalyseNatal.h"
#include "analysis/AnalyseRs.h"
#include "analysis/gui/DlgOptionsRs.h"
#include "analysis/gui/FindBestCities.h"
#include "chart/AstroEvent.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "foundation/gui/WindowService.h"
#include "platform/WindowMessages.h"
#include "platform/gui/BrowserPage.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QSpinBox>
#include <QThread>
#include <QWebEngineView>

namespace {

TFindBestCities* BestPlaceWindowOf(const TOpenWindow& w) {
  if (w.KindName != QLatin1String("Localization")) return nullptr;
  return dynamic_cast<TFindBestCities*>(w.Object);
}

// The best-place window in front; nullptr when the current window is another.
TFindBestCities* CurrentBestPlaceWindow() {
  TWindowService* service = WindowService();
  if (!service) return nullptr;
  for (const TOpenWindow& w : service->OpenWindows())
    if (w.Current) return BestPlaceWindowOf(w);
  return nullptr;
}

}  // namespace

// The window made, its hooks installed and its tab shown; nullptr when no tab was made.
static TFindBestCities* OpenBestPlaceWindow(TWindowService& main, const QString& caption, const QString& listFile,
                                            int mode, TAstroEvent& chart, const QString& mailCaption) {
  std::unique_ptr<TFindBestCities> owned = TFindBestCities::Create(caption, listFile, mode, chart);
  TFindBestCities* w = owned.get();
  w->MailCaption = mailCaption;
  QPointer<QWidget> owner(main.DialogParent());
  w->IsCurrent = [owner, w] {
    if (!owner || !WindowService()) return false;
    return CurrentBestPlaceWindow() == w;
  };
  w->ShowHelpTopic = [owner](int topic) {
    if (owner && WindowService()) WindowService()->ShowHelp(topic);
  };
  w->CopyPage = [owner] {
    TBrowserView* browser = owner && WindowService() ? WindowService()->CurrentBrowser() : nullptr;
    if (!browser) return;
    browser->page()->triggerAction(QWebEnginePage::SelectAll);
    browser->page()->triggerAction(QWebEnginePage::Copy);
    browser->page()->triggerAction(QWebEnginePage::Unselect);
  };
  const QString filter = QStringLiteral("Localisation (*.locate)");
  w->ChooseSaveFile = [owner, filter](const QString& title, const QString& folder) {
    return AskSaveFileName(owner, title, folder, filter, nullptr, QFileDialog::DontConfirmOverwrite);
  };
  w->ChooseOpenFile = [owner, filter](const QString& title, const QString& folder) {
    return AskOpenFileName(owner, title, folder, filter);
  };
  w->RegisterTab = [&main, &owned](TFindBestCities& c) -> TWindowId {
    TNewTab tab;
    tab.Slot = SlotFindBestCities;
    tab.KindName = QStringLiteral("Localization");
    tab.Title = c.Title;
    tab.PageFile = c.FramePage;
    tab.Description = c.Description;
    tab.ChartData = c.ChartData;
    return main.OpenWindowTab(std::move(owned), tab);
  };
  if (!w->ShowWindow()) return nullptr;
  w->RegisterTab = nullptr;
  main.SetCaption(StripHtmlTags(HtmlToAccents(mailCaption)));
  return w;
}

// The window opened on `chart` and the analysis's search started in it, on every core; the
// user told first when an older city list was converted.
static bool StartBestPlaceSearch(TWindowService& main, const QString& caption, const QString& listFile, int mode,
                                 TAstroEvent& chart, const QString& mailCaption, std::unique_ptr<TAnalyseRs> analysis) {
  if (!analysis->ConversionMessage.isEmpty()) ShowInfoBox(analysis->ConversionMessage);
  TFindBestCities* w = OpenBestPlaceWindow(main, caption, listFile, mode, chart, mailCaption);
  if (!w) return false;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  w->StartSearch(std::move(analysis), std::max(1, QThread::idealThreadCount()));
  QApplication::restoreOverrideCursor();
  return true;
}

bool BestReturnPlaceClick(const QString& caption) {
  TWindowService* main = WindowService();
  if (!main || !main->IsNatalChartWindow()) return false;
  TAstroEvent* chart = main->CurrentChart();
  if (!chart) return false;
  TDlgOptionsLocateRS options(main->DialogParent());
  if (options.exec() != QDialog::Accepted) return false;
  const TLocateRsSettings settings = options.Settings();
  const QString list = settings.UseList ? LangResPath(settings.ListFile) : QString();
  Vars.EventsYear = options.Year();
  const QString mailCaption = chart->Chart.Names[D_nom] + QStringLiteral(" - ") + GetResText(QStringLiteral("locRs")) +
                              QStringLiteral(" ") + QString::number(options.Year());
  QApplication::setOverrideCursor(Qt::WaitCursor);
  auto rs = std::make_unique<TAnalyseRs>(*chart, settings.ImportantOnly, settings.Mode(), list, true);
  rs->Chart->Chart.EventsYear = int16_t(options.Year());
  QApplication::restoreOverrideCursor();
  TAstroEvent copy;
  copy.Chart = chart->Chart;
  copy.Second = chart->IsDerivedChart() ? chart->Second : chart->Chart;
  copy.Chart.EventsYear = int16_t(options.Year());
  return StartBestPlaceSearch(*main, caption.isEmpty() ? GetResText(QStringLiteral("locRs")) : caption, list, 1, copy,
                              mailCaption, std::move(rs));
}

bool NatalLocationClick(const QString& caption) {
  TWindowService* main = WindowService();
  if (!main || !main->CurrentIsChartTab()) return false;
  TAstroEvent* chart = main->CurrentChart();
  if (!chart) return false;
  TDlgOptionsLocateRS options(main->DialogParent());
  options.setWindowTitle(GetResText(QStringLiteral("locn")));
  options.Label1->setText(GetResText(QStringLiteral("locnatal")));
  options.UpDown1->hide();
  if (QWidget* yearLabel = options.findChild<QWidget*>(QStringLiteral("Label4"))) yearLabel->hide();
  if (options.exec() != QDialog::Accepted) return false;
  const TLocateRsSettings settings = options.Settings();
  const QString mailCaption = chart->Chart.Names[D_nom] + QStringLiteral(" - ") + GetResText(QStringLiteral("locn")) +
                              QStringLiteral(" ") + QString::number(chart->Chart.Date.Year());
  const QString list = settings.UseList ? LangResPath(settings.ListFile) : QString();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  auto natal = std::make_unique<TAnalyseNatal>(*chart, list, settings.ImportantOnly, settings.Mode());
  QApplication::restoreOverrideCursor();
  TAstroEvent copy;
  copy.Chart = chart->Chart;
  copy.Second = chart->Chart;
  return StartBestPlaceSearch(*main, caption.isEmpty() ? GetResText(QStringLiteral("locn")) : caption, list, 0, copy,
                              mailCaption, std::move(natal));
}

bool HandleBestPlaceMessage(const TMessage& message) {
  switch (message.id) {
    case WM_BESTCITYSTEP:
      // The results page of the current window, rebuilt.
      if (TFindBestCities* w = CurrentBestPlaceWindow()) w->BuildResultsPage();
      return true;
    case WM_RSANALYSISPROGRESS:
      if (TFindBestCities* w = CurrentBestPlaceWindow()) w->ShowProgressText(message.w.toString());
      return true;
    case WM_TOGGLEPRECOPTION:
      if (WindowService())
        for (const TOpenWindow& open : WindowService()->OpenWindows())
          if (TFindBestCities* w = BestPlaceWindowOf(open)) w->SetReturnZodiac(Vars.ZodUsedRSRL);
      return true;
    default:
      return false;
  }
}
