#include "analysis/gui/SynastryCommands.h"

#include "analysis/Synastry.h"
#include "chart/AstroEvent.h"
#include "chart/ChartDataText.h"
#include "chart/CombinedCharts.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/KeptValue.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/StringUtils.h"
#include "foundation/Variables.h"
#include "foundation/gui/WindowService.h"
#include "texts/ConstructInfos.h"
#include "texts/DomainPages.h"
#include "texts/SynastryPages.h"

#include <QApplication>
#include <memory>

namespace {

constexpr int kKindAnaSyn = 43;
constexpr int kKindTabCompare = 44;

// Two different open charts chosen by the user; false (and said when fewer than two
// are open) when there is no pair.
bool ChoosePair(TWindowService& main, TEphem& a, TEphem& b) {
  return TwoChartsOpenOrSay(main) && main.ChooseTwoCharts(a, b);
}

// The pair as one chart object: the document keeps it, so that its aspect links
// interpret the aspects of these two charts.
std::unique_ptr<TAstroEvent> PairChart(const TEphem& a, const TEphem& b) {
  auto pair = std::make_unique<TAstroEvent>();
  AssignEphems(*pair, a, b);
  return pair;
}

QString Title(int text, const TEphem& a, const TEphem& b) {
  return FormatResTextNum(text, HtmlEscape(a.Names[D_nom]), HtmlEscape(b.Names[D_nom]));
}

void ShowInTab(TWindowService& main, TAstroEvent& pair, const QString& title, const QString& page,
               const QString& caption, int kind, int help) {
  THtmlDocumentTab tab;
  tab.From = THtmlDocumentTab::TFrom::Copy;
  tab.Chart = &pair;
  tab.Title = title;
  tab.BasePage = LangResPath(QStringLiteral("baseInterp.htm"));
  tab.ContentPage = page;
  tab.Caption = caption;
  tab.Kind = kind;
  tab.HelpTopic = help;
  if (main.OpenHtmlDocument(tab)) main.SetCaption(StripHtmlTags(HtmlToAccents(title)));
}

}  // namespace

void Analysedelasynastrie1Click() {
  TWindowService* main = WindowService();
  if (!main) return;
  TEphem a, b;
  // The pages are written beside the current chart's own: a chart tab must be shown.
  if (!TwoChartsOpenOrSay(*main) || !main->CurrentIsChartTab() || !main->ChooseTwoCharts(a, b)) return;
  Vars.ShowPanelInfos = true;
  // The sidereal zodiac asks for the Indian reading of the pair: the navamsa page.
  const bool indian = Vars.Opts[0];
  const QString page = LangResPath4(main->CurrentChartFileKey() +
                                    (indian ? QStringLiteral("Infos_Ana_syn_D9.htm") : QStringLiteral("Infos_Ana_syn.htm")));
  TConstructInfos infos;
  infos.SetFileName(page);
  const bool written = indian ? BuildD9NotesPage(infos, a, b) : BuildSynastryAnalysisPage(infos, a, b);
  if (!written) {
    ShowErrorBox(FormatResText(QStringLiteral("errpagewrite"), page));
    return;
  }
  const QString title = Title(2017, a, b);
  auto pair = PairChart(a, b);
  ShowInTab(*main, *pair, title, page, title, kKindAnaSyn, 302);
}

void Tableaudecomparaison1Click(const QString& caption) {
  TWindowService* main = WindowService();
  if (!main) return;
  TEphem a, b;
  if (!ChoosePair(*main, a, b)) return;
  const QString page = ComparisonTablePage(a, b, caption);
  if (page.isEmpty()) {
    ShowErrorBox(FormatResText(QStringLiteral("errpagewrite"), LangResPath(QStringLiteral("BaseTableauComp.htm"))));
    return;
  }
  const QString title =
      FormatResTextNum(2796, HtmlEscape(caption), HtmlEscape(a.Names[D_nom]), HtmlEscape(b.Names[D_nom]));
  auto pair = PairChart(a, b);
  ShowInTab(*main, *pair, title, page, caption, kKindTabCompare, 403);
}

void Tableaudescompatibilites1Click(const QString& caption) {
  TWindowService* main = WindowService();
  if (!main) return;
  TEphem a, b;
  if (!ChoosePair(*main, a, b)) return;
  // The titles take the names shortened; the report names each chart whole. A name is cut
  // at a word only past 30 characters: cut to its first word, the charts of the moment
  // ("Thème du moment ...") all read "Thème..." and the heading no longer says whose it is.
  const QString nameA = ShortenAtWord(a.Names[D_nom].trimmed(), 30);
  const QString nameB = ShortenAtWord(b.Names[D_nom].trimmed(), 30);
  const QString reportTitle = FormatResText(QStringLiteral("ssyn"), nameA, nameB);
  // Both charts with the houses of the report (whole signs).
  {
    TKeptValue<int32_t> houses(Vars.UsedDomification);
    Vars.UsedDomification = 11;
    TAstroEvent work;
    for (TEphem* chart : {&a, &b}) {
      AssignEphems(work, *chart, *chart);
      work.ComputeDomification(false);
      *chart = work.Chart;
    }
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const QString page = SynastryReportHtml(a, b, reportTitle);
  QApplication::restoreOverrideCursor();
  QString body = page.isEmpty() ? QString() : LoadFileToStr(page);
  if (body.isEmpty()) {
    ShowErrorBox(FormatResText(QStringLiteral("errpagewrite"), page));
    return;
  }
  ExtractHtmlBody(body, false);
  SaveStrToFile(page, AccentsToHtml(body));
  const QString title =
      FormatResText(QStringLiteral("syntitle"), HtmlEscape(caption), HtmlEscape(nameA), HtmlEscape(nameB));
  auto pair = PairChart(a, b);
  ShowInTab(*main, *pair, title, page, caption, kKindAnaSyn, 2020);
}
