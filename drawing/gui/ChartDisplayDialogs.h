#pragma once
// How chart windows are drawn: the multiple-chart dialog (display mode of event
// charts, zoom of each mode, orientation of side-by-side charts, the current design,
// the calculations of the third and fourth charts) and the chart-options dialog of
// one chart window (which charts each display mode shows and what they compute).
#include "drawing/DrawDefaults.h"

#include <QDialog>
#include <QStringList>

#include <array>
#include <cstdint>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QListWidget;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class TAstroEvent;
class TDesignPicker;

// The lines of a text file of the language folder; `fallback` when it is missing or empty.
QStringList LanguageFileLines(const QString& fileName, const QStringList& fallback);
// The display modes (CartesDisponibles.txt) and the third/fourth chart calculations (calcswheels.txt).
QStringList DisplayModeNames();
QStringList WheelCalculationNames();

class TDlgChrtMultiples : public QDialog {
  Q_OBJECT
public:
  explicit TDlgChrtMultiples(QWidget* parent = nullptr);

  void EnableOrientation(bool enabled);
  void ShowPreview();

  QStringList PreviewFiles;
  int InitialMode = 0;
  int ChosenMode = 0;
  std::array<int32_t, 11> Zooms{};
  int SavedDesign = 0;
  int ChosenDesign = -1;

  QTabWidget* Pages;
  QListWidget* ListBox1;  // display modes
  QLabel* Image2;         // preview of the mode
  std::array<QRadioButton*, 3> Orientation{};
  QSpinBox* SpinEdit1;
  TDesignPicker* Picker;
  QListWidget* ListBox2;  // third chart
  QListWidget* ListBox3;  // fourth chart

  void accept() override;

signals:
  void HelpRequested(int topic);

private:
  void ListBox1Click();
};

class Tdlg_select_chart : public QDialog {
  Q_OBJECT
public:
  // For the layouts of one chart window, `table` (written at OK), and its chart (the
  // calculations it offers and the modes it can show; nullptr: none).
  Tdlg_select_chart(QWidget* parent, TDrawDefaults& table, const TAstroEvent* chart);

  std::array<int32_t, 4> Calcs{};
  int CalcCount = 2;
  std::array<bool, 7> ModeDisabled{};
  TDrawDefaults ModeTable{};

  QListWidget* RadioChart;  // display modes
  QListWidget* ListBox2;    // the charts of the mode
  QListWidget* RadioCalcs;  // calculations
  QCheckBox* CheckBox1;     // with the natal chart
  QCheckBox* CheckBox2;     // keep as default values

  void FillChartList(int n);
  void FillCalcs();
  // The edited entry: selected mode and chart; false when either is missing.
  bool SelectedEntry(int& mode, int& chart) const;
  void RadioCalcsClick(int c);

  void accept() override;

private:
  void ModeClick();
  TDrawDefaults& table_;
};

// The two dialogs as the menus open them. The multiple-chart dialog answers whether
// OK was given (the caller then redraws every chart tab with Charts_kind and
// ChartType); the chart-options dialog works on the layouts of one chart window.
bool OpenMultipleChartDialog(QWidget* parent);
bool OpenChartOptionsDialog(QWidget* parent, TDrawDefaults& table, const TAstroEvent* chart);
// The design chooser; true after OK (ChartType then holds the chosen design).
bool OpenDesignChooser(QWidget* parent);
