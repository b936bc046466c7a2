#pragma once
// "Préférences astrologiques": the general options dialog. Seventeen pages chosen from a
// list on the left edit the options record (Vars), a few values of app.ini and
// global.GConf, the Arabic-part formula files of the current configuration and the two
// style sheets of the language folder. OK stores everything and offers to save the
// configuration under a name; Cancel leaves the settings and files as they were.
#include "foundation/Variables.h"
#include "settings/ArabicPartsFiles.h"

#include <QDialog>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTableWidget;
class TExtStringGrid;
class TTabsheet;

class TOptionsDlg : public QDialog {
  Q_OBJECT
public:
  static constexpr int PageCount = 17;
  explicit TOptionsDlg(QWidget* owner = nullptr);
  ~TOptionsDlg() override;

  // The page of index 0..16 (the sheet order), its list row selected and prepared.
  void SetPage(int index);
  int ActivePage() const;
  // The list row that opens page `index`, and the page a row opens (-1: a configuration row).
  static int RowOfPage(int index);
  static int PageOfRow(int row);
  void ListBox2Click(int row);

  void SettingsToControls();
  void ControlsToSettings();
  void OKBtnClick();
  void Button8Click();
  // Cancel, Escape or the window closed: the settings and files as they were.
  void reject() override;
  void ButtonSaveOptionsClick();
  void OpenConfiguration();
  // List row 19: one of the configurations the program ships (astro_datas/Restore of the
  // edition), chosen in the file dialog, into the pages.
  void TakeShippedConfiguration();
  void HelpBtnClick();
  // True when the user accepted to restart the program at OK.
  bool RestartRequested() const { return m_restart; }
  // The current configuration (a bare ".cfgo2" file name).
  QString ConfigurationName() const { return m_configName; }

signals:
  // The help topic of the page shown (the main window opens it).
  void HelpRequested(int topic);

public:
  // Arabic parts page.
  void LoadPartsGrid(const QString& path);
  void Button9Click();   // writes the grid to the kind shown
  void Button11Click();  // import
  void StringGrid2EditButtonClick();
  bool PartsModified() const { return m_partsModified; }
  std::vector<TPartRow> GridRows() const;

  QListWidget* ListBox2;
  QStackedWidget* PageControl1;
  std::array<TTabsheet*, PageCount> Sheets{};
  QLabel* Label54;
  QLabel* Label2;
  QPushButton* HelpBtn;
  QPushButton* Button7;  // OK
  QPushButton* Button8;  // Cancel
  TExtStringGrid* StringGrid2 = nullptr;
  QButtonGroup* RadioGroup6 = nullptr;
  QCheckBox* CB_Parts = nullptr;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  using Action = std::function<void()>;
  enum Store { C, O };
  // A control bound to a setting: how it is filled, and how it stores (by
  // ControlsToSettings, or by OK alone).
  void Bind(Store store, Action load, Action save);

  void BuildChartPage();
  void BuildCalculationPage();
  void BuildHousesPage();
  void BuildBodiesPage();
  void BuildGraphicsPage();
  void BuildColoursPage();
  void BuildInterpretationsPage();
  void BuildMiscPage();
  void BuildOtherCalcPage();
  void BuildStarsPage();
  void BuildAspectsPage();
  void BuildPartsPage();
  void BuildRulershipsPage();
  void BuildPlanetAnalysisPage();
  void BuildCombustionPage();
  void BuildIndianPage();
  void BuildPrintPage();

  void FillChartDesigns();
  void FillOrbConfigList();
  // The orbs button of the aspects page: the orbs editor for natal charts.
  void OpenOrbsEditor();
  void ShowColourEntry();
  void RefreshPlanetStates();
  bool SaveConfigurationAs(const QString& chosen);
  // The configuration the settings can be saved in: `name`, or the user's own one
  // ("Opts_UserConf") when `name` is the configuration shipped with the program.
  static QString WritableConfigurationName(const QString& name);
  void ApplyActivePoints();

  std::vector<Action> m_load, m_storeC, m_storeO;
  bool m_loading = true;
  bool m_restart = false;
  bool m_partsModified = false;
  bool m_partsWritten = false;
  QString m_configName;
  QString m_orbConfig, m_orbConfigAtStart;
  TVariables m_varsAtStart;
  int32_t m_chartsKindAtStart = 0;
  uint64_t m_activeAtStart = 0;
  bool m_meeusAtStart = false;
  bool m_drawFasterAtStart = false, m_neptuneAtStart = false, m_plutoAtStart = false, m_astroGeoAtStart = true;
  double m_lineWidthAtStart = 1.0;
  uint32_t m_textColor = 0, m_textColorAtStart = 0;
  std::vector<int> m_designNumbers;  // design number of each chart-design entry
  // Working copies of the tables the pages edit in place.
  std::array<TColor, 44> m_planetColors{};
  std::array<TColor, 13> m_signColors{};
  std::array<TColor, 51> m_aspectColors{};
  std::array<uint8_t, 61> m_lineStyles{};
  std::array<TColor, 8> m_uranianColors{};
  TColor m_starsBkg = 0, m_nodesColor = 0, m_perigeeColor = 0;
  TRulerTable m_rulers{};
  TAscendantTable m_states{};
  int m_colourKind = 0;
  int m_rulerPoint = 0;
  int m_stateSign = 1, m_statePlanet = 0;
  int m_equalPoint = 31;
  bool m_chartFontsFilled = false, m_interpFontsFilled = false;
};

// The planet after (or before) `point` on the planet analysis page: the active points
// of `active`, the Uranians 23, 24 and the points 26..31 skipped; past 28 it wraps to 0.
int NextStatePlanet(int point, bool forward, uint64_t active);

// The options dialog's style-sheet helpers (the sheets of the language folder).
QString ReadCssFontFamily(const QString& sheetPath);
// The colour of the first "color:" after `selector` ($BBGGRR); nullopt when none is readable.
std::optional<uint32_t> ReadCssRuleColor(const QString& text, const QString& selector);
