/*
 * Connects the text pages to the rest of the program by handing over an object that makes HTML
 * pieces for analyses and by registering a builder function for each kind of information page.
 * InstallTextServices does this setup; the builders run later, when a page of their kind is asked
 * for, and work on the TConstructInfos they are given. Most pass straight to one page method,
 * while a few first check for a chart, change a chart flag for the time of the build, or rebuild
 * the analysis.
 */
#include "texts/TextServices.h"

#include "texts/DomainPages.h"
#include "texts/LocalSpacePage.h"

#include "analysis/Analyse.h"
#include "analysis/AnalysisHtml.h"
#include "chart/ChartRulers.h"
#include "chart/AstroEvent.h"
#include "texts/ConstructInfos.h"
#include "texts/HtmlFragments.h"
#include "texts/InfoPageKinds.h"
#include "texts/InterpBase.h"
#include "texts/PageFrame.h"
#include "texts/IndianTablesPages.h"
#include "texts/ChinesePages.h"
#include "texts/TimeLordPages.h"
#include "foundation/ResTexts.h"

#include <memory>

namespace {

// Lets analysis code ask for HTML through the TAnalysisHtml interface without calling the page
// helpers itself. It holds no data and each override only forwards, so a single instance can serve
// every analysis.
class TTextsAnalysisHtml : public TAnalysisHtml {
public:
  QString PointGlyph(int point) override { return CachedPointGlyphHtml(point); }
  QString SignGlyph(int sign) override { return SignGlyphHtml(sign); }
  QString AspectGlyph(int type) override { return AspectGlyphHtml(type); }
  QString LittlePointGlyph(int point) override { return LittlePointGlyphHtml(point, 1); }
  QString LittleSignGlyph(int sign) override { return LittleSignGlyphHtml(sign); }
  QString RetrogradeMark() override { return RetrogradeMarkHtml(); }
  QString Paragraph(const QString& text) override { return HtmlParagraph(text); }
  // The leading "::" picks the free function; without it the name would find this method, which
  // would call itself without end.
  QString TextSpanLine(const QString& text) override { return ::TextSpanLine(text); }
  QString PageHeader(const QString& title) override { return HtmlPageHeader(title, QString(), true, QString()); }
  QString ChartIdentity(TAstroEvent& chart) override { return ChartIdentityHtml(chart); }
  QString InterpretationText(const QString& source, const QString& i1, const QString& i2, const QString& i3,
                             int counter, int textField, const QString& name, bool paragraph) override {
    return QueryInterpretationText(source, i1, i2, i3, counter, textField, name, paragraph);
  }
};

// The chart's own analysis report, rebuilt now (the return report for a solar or
// lunar return), in the page of kind 5.
bool BuildPersonalityAnalysisOfChart(TConstructInfos& infos) {
  if (!infos.Chart) return false;
  TAstroEvent& chart = *infos.Chart;
  std::unique_ptr<TChartAnalysis> own;
  // An analysis the chart already owns is reused and refilled. Otherwise a temporary one is made,
  // which "own" frees on return; the chart is not given it.
  TChartAnalysis* analysis = chart.Analysis.get();
  if (!analysis) {
    own = std::make_unique<TAnalyse>();
    analysis = own.get();
  }
  // The chart and the mode are set before Build on every call, since a reused analysis may carry
  // other values.
  analysis->Event = &chart;
  analysis->Mode = IsSolarReturn(chart) || IsLunarReturn(chart) ? 2 : 1;
  analysis->Build();
  // Lines belongs to the analysis, so the page has to be written here, while a temporary one still
  // exists.
  return infos.BuildPersonalityAnalysisPage(analysis->Lines, GetResText(QStringLiteral("AnaPers")), infos.FileName);
}

}  // namespace

void InstallTextServices() {
  // Static because its address is handed over on the next line and must stay valid after this
  // function returns.
  static TTextsAnalysisHtml pieces;
  InstallAnalysisHtml(&pieces);
  RefreshPageFragments();
  InitAspectFamilySquares();
  // The information-panel pages written here.
  RegisterInfoPageBuilder({3}, [](TConstructInfos& infos, int, int) { return infos.BuildAspectsPage(); });
  // Kinds 16 and 63 show the points on the horizon: azimuth and altitude.
  RegisterInfoPageBuilder({1, 16, 63}, [](TConstructInfos& infos, int kind, int) {
    if (!infos.Chart) return false;
    // A reference into the chart's record, so the assignments below change the chart itself.
    bool& horizon = infos.Chart->Chart.LocalSpace;
    const bool kept = horizon;
    // Kind 1 forces the flag off even if the chart had it on; 16 and 63 force it on.
    horizon = kind != 1;
    const bool built = infos.BuildPositionsPage();
    // Put back whether or not the page was built. A return added between the change and this line
    // would have to restore the flag too, or the chart would stay switched for later pages.
    horizon = kept;
    return built;
  });
  // These lambdas capture nothing: a builder uses only what it is passed when called, so
  // registering needs no open chart.
  RegisterInfoPageBuilder({23}, [](TConstructInfos& infos, int, int) { return infos.BuildMidpointsPage(); });
  RegisterInfoPageBuilder({24}, [](TConstructInfos& infos, int, int) { return infos.BuildEnclosuresPage(); });
  RegisterInfoPageBuilder({0}, [](TConstructInfos& infos, int, int) { return infos.BuildPlanetaryPeriodsPage(); });
  RegisterInfoPageBuilder({27}, [](TConstructInfos& infos, int, int) { return infos.BuildPeriodsOfPlanetPage(); });
  RegisterInfoPageBuilder({25}, [](TConstructInfos& infos, int, int) { return infos.BuildArabicPartsPage(); });
  RegisterInfoPageBuilder({41}, [](TConstructInfos& infos, int, int) { return infos.BuildTonalitiesPage(false); });
  RegisterInfoPageBuilder({37}, [](TConstructInfos& infos, int, int) { return infos.BuildMidpointAspectsPage(); });
  // The report is built again each time this page is asked for, so it follows changes made to the
  // chart.
  RegisterInfoPageBuilder({5}, [](TConstructInfos& infos, int, int) { return BuildPersonalityAnalysisOfChart(infos); });
  RegisterInfoPageBuilder({12}, [](TConstructInfos& infos, int, int) { return infos.BuildPlanetAnalysisPage(); });
  // The only builder in this function that uses the third argument; it hands it on to the degree
  // page.
  RegisterInfoPageBuilder({14}, [](TConstructInfos& infos, int, int offset) { return infos.BuildDegreePage(1, offset); });
  RegisterInfoPageBuilder({18}, [](TConstructInfos& infos, int, int) { return BuildComparisonTablePage(infos); });
  RegisterInfoPageBuilder({64}, [](TConstructInfos& infos, int, int) {
    if (!infos.Chart) return false;
    // This page function returns the name of its file instead of a success flag, so the name is
    // stored in the builder for whoever shows the page.
    infos.FileName = BuildCurrentEphemerisPage(infos.Chart->Chart);
    return true;
  });
  RegisterInfoPageBuilder({11}, [](TConstructInfos& infos, int, int) { return infos.BuildSignsHousesPlanetsPage(); });
  RegisterInfoPageBuilder({68}, [](TConstructInfos& infos, int, int) { return BuildLocalSpacePage(infos); });
  RegisterInfoPageBuilder({28}, [](TConstructInfos& infos, int, int) { return infos.BuildScoredDominantsPage(); });
  RegisterInfoPageBuilder({29}, [](TConstructInfos& infos, int, int) { return infos.BuildVolguineDominantsPage(); });
  // One builder serves both kinds; the flag passed is true for 36 and false for 66.
  RegisterInfoPageBuilder({36, 66}, [](TConstructInfos& infos, int kind, int) { return infos.BuildDomvaskorPage(kind == 36); });
  RegisterInfoPageBuilder({32}, [](TConstructInfos& infos, int, int) { return infos.BuildTraditionalAstrologyPage(); });
  RegisterInfoPageBuilder({71}, [](TConstructInfos& infos, int, int) { return infos.BuildAntisciaPage(); });
  RegisterInfoPageBuilder({30}, [](TConstructInfos& infos, int, int) { return infos.BuildPlanetaryConfigurationsPage(); });
  RegisterInfoPageBuilder({33}, [](TConstructInfos& infos, int, int) { return infos.BuildValorisedPlanetsPage(true, QString()); });
  RegisterInfoPageBuilder({61}, [](TConstructInfos& infos, int, int) { return infos.BuildDistancesPage(); });
  RegisterInfoPageBuilder({34}, [](TConstructInfos& infos, int, int) { return infos.BuildRepeatedAspectsPage(QString()); });
  RegisterInfoPageBuilder({26}, [](TConstructInfos& infos, int, int) { return infos.BuildFixedStarsPage(); });
  RegisterInfoPageBuilder({31}, [](TConstructInfos& infos, int, int) { return infos.BuildSpecialBodiesPage(); });
  RegisterInfoPageBuilder({60}, [](TConstructInfos& infos, int, int) { return infos.BuildAspectResonancesPage(); });
  // Further kinds are registered by these calls, so look there as well before giving a new page a
  // number.
  RegisterIndianTablePages();
  RegisterTimeLordPages();
  RegisterChinesePages();
  InstallReturnAnalysis();
}
