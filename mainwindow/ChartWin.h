#pragma once
// One chart tab of the main window: its chart, the wheel renderer that draws it,
// the hot spots of the drawn points, and the state of its HTML chart page (the
// page text and file, one image and one set of texts per panel, each panel's
// date box and divisional chart, the hot spots of the three ruler strips, and the
// saved states of an enlarged panel and of animated transits).
//
// A tab shows one to four panels: 0 the chart, 1 its second chart, 2 and 3 the
// third and fourth wheel charts; how many follows the setting Charts_kind.
#include "foundation/ChartRecords.h"
#include "printing/RulerStrips.h"

#include <QRect>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>

class TAstroEvent;
class TDrawChart;
class TListPlanesPos;

// The pixel size of the last chart image written for each panel.
extern std::array<int32_t, 5> ImageWidths;
extern std::array<int32_t, 5> ImageHeights;
// The image shown for a panel while animated transits run (set when they start).
extern QString TransitImageFile;

class T_chartWin_ {
public:
  // With `initDefault` the chart is a natal chart at the edition's default city;
  // `source` (or nullptr) is copied into it. No position is computed here: the
  // creator computes the chart and then calls Recompute.
  T_chartWin_(bool initDefault, const TEphem* source);
  ~T_chartWin_();
  T_chartWin_(const T_chartWin_&) = delete;
  T_chartWin_& operator=(const T_chartWin_&) = delete;

  // Recomputes what depends on the positions (orb set, Part of Fortune, aspects,
  // analysis) and rebuilds the page; failures are shown and the tab keeps its page.
  void Recompute();
  uint8_t GetChartType() const;
  void SetChartType(uint8_t newType);
  QString ChartTitle();
  // The kinds of returns (solar, lunar, planetary and their variants).
  static bool IsReturnKind(int kind);

  // The date-navigation code of a panel; stores the panel's box value in PanelDates.
  int PanelControl(int panel);
  bool ShowsNavamsaPanel() const;
  bool ShowsSinglePanel() const;
  int LastPanelIndex();
  char ModelChartCode() const;
  bool HasSeparatePanels() const;

  // Takes the window's layout entries for the current display mode (Charts_kind): each
  // panel draws the natal chart with its own when its entry says so, and a phase-chart
  // set (kinds 91 to 94) puts its charts on the wheels in the entries' order. A window
  // not registered yet takes the saved defaults.
  void ApplyOptsWheelMode();
  void SetZoom(bool active, int savedChartsKind, int wheel, int model);
  void SaveTransitState();
  void RestoreTransitState();
  // Moves a derived chart one period (0 recomputes it) and refreshes the page's panels.
  void StepDate(int direction, bool restoreWheel);
  void DialPrevious();
  void DialNext();
  void SetDefaultDivision();

  // ---- Page assembly (ChartPage.cpp) ----
  // Builds the page from its template, draws every panel and saves the page file.
  void BuildChartPage(int a = 0, int b = 0);
  void BuildTransitPanels(int pageArg, int panel);
  void RedrawActivePanel(int panel);

  // ---- Panel images and hot-spot maps (ChartPanelImages.cpp) ----
  void WriteChartImages(int panel);
  void WriteTransitPanel(int panel, int pageArg);
  void RedrawPanelImage(int panel);
  QStringList WritePanelPartImages(int n, const QString& k1, const QString& k2, const QString& wheelImage);
  void WriteStripsAndGraphs(int n, const QStringList& parts, const QString& k1, const QString& k2, bool strips,
                            bool current, TStripSpots& decl, TStripSpots& lat, TStripSpots& deg30);
  // With `current` the maps of the active panel's rewrite (its links and hints).
  void WriteGraphMaps(int panel, const QString& key, bool current = false);
  // Whether a panel shows the declination and latitude strips (its chart is not symbolic).
  bool PanelShowsStrips(int panel) const;
  // The chart record a panel shows: 0 the chart, 1 the second chart, 2 and 3 the further wheels.
  const TEphem* PanelEphem(int panel) const;

  std::unique_ptr<TAstroEvent> Event;
  std::unique_ptr<TListPlanesPos> HotSpots;
  std::unique_ptr<TDrawChart> Drawing;
  QString PageText;
  QString PageFile;
  QString ChartImageFile;
  std::array<QString, 4> PanelLabels;
  std::array<QString, 4> PanelDates;
  std::array<std::array<QString, 8>, 5> PanelTexts;
  std::array<int32_t, 5> PanelDivision{};
  // The aspects each panel's picture draws, named in its file key: -1 all of them,
  // 0 those of the selected point, 1 its aspects to the natal chart.
  std::array<int32_t, 5> PanelAspects{-1, -1, -1, -1, -1};
  // Per panel: the natal chart's bodies are drawn with the panel's chart (ApplyOptsWheelMode).
  std::array<bool, 5> PanelWithNatal{};
  int32_t DialStep = 0;
  TStripSpots DeclSpots{}, LatSpots{}, Deg30Spots{};
  bool PageBusy = false;
  bool ZoomActive = false;
  int32_t ZoomSavedChartsKind = 0;
  int32_t ZoomWheel = 0;
  int32_t ZoomModel = '0';
  std::array<PEphem, 5> ZoomSavedEphems{};
  bool TransitsActive = false;
  int32_t TransitSavedWheel = 0;
  int32_t TransitSavedChartsKind = 0;
  std::array<PEphem, 5> TransitSavedEphems{};
  // The pictures written for the animation's moments, deleted when it stops.
  QStringList TransitPages;
  // The current-panel marker of the drawing, -1 for none.
  int32_t CurrentPanel = -1;
  // Per wheel up to eight lines of the transit box, the wheel-set character and the
  // last initialisation script of the page (read by the main window).
  std::array<std::array<QString, 8>, 4> TransitBoxLines;
  char WheelSetChar = '0';
  QString InitScript;
  // The page accumulators while BuildChartPage writes the panels.
  QString Calculs, DateEvents, Reglettes;

private:
  void SetPanelEphemAsChart(int panel);
};

// Rewrites the panels of the chart tab of the current window and hands them to the
// page's script (actualizeJsChartMin for one panel, actualizeJsChartArray for all);
// posts WM_CHARTPAGEREADY. Failures leave the page as it was.
void UpdateChartPageScript(int windowIndex, int pageArg, uint8_t flag, bool transit, int panel);
// Redraws the strips and graphs of the current window's chart for its active panel
// (after a division or page-option change), writes their maps and puts their names in
// lines 0 to 4 of the panel's picture list.
void RewriteActivePanelStrips(int panel);
// One step of animated transits: the active panel redrawn, actualizeJsChartTrans run.
void UpdateTransitPageScript(int windowIndex, uint8_t flag, int panel);
// The panel files and the wheel header files of a window, without touching the page.
void RefreshChartPanels(int windowIndex, int pageArg, uint8_t flag, int panel);
// Fills the calculation buttons of a chart page from the RscString rows.
void BuildCalcPopupMenu(QString& page);
// SetDefaultDivision applied to the tab at an index, on the active panel of the current window.
void SetDefaultDivisionOfWindow(int index);

// The default city of the edition: Paris (33) or London (44), not yet placed in the atlas.
tcity DefaultEditionCity();
// Client width of the main form, which the page layout reads (0 before the main window).
int MainFormClientWidth();
void SetMainFormClientWidthSource(int (*source)());
