#pragma once
// "Pas du transit": the step settings of animated transits (direction, delay between two
// steps, step size, moving bodies), edited on a copy and kept in named ".trcfg" files of the
// language folder.
#include "transits/TransitStepSettings.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QFileDialog;
class QLabel;
class QListWidget;
class QPushButton;
class QSlider;
class QSpinBox;

// Chooses a step-settings file of the language folder to load; returns its name, empty when
// the user cancels. The program installs the configuration-file list; until then a file
// dialog opened on the language folder stands in.
using TChooseTransitStepFile = std::function<QString(QWidget* parent, const QString& extension, const QString& caption)>;
void InstallTransitStepFileChooser(TChooseTransitStepFile chooser);

class TDlgOptsAutoTransits : public QDialog {
  Q_OBJECT
public:
  explicit TDlgOptsAutoTransits(QWidget* owner = nullptr);

  void FormCreate();
  void FormDestroy() {}
  void TrackBar1Change();
  void Button1Click();  // save to a file
  void Button2Click();  // load a file
  void PDJButton3Click();  // OK
  void PDJButton4Click();  // Cancel

  // The dialog's copy of the settings, as the controls last gave it.
  const TransitStepSettings& Settings() const { return settings_; }
  // The controls into the copy, and the copy into the controls.
  void ControlsToSettings();
  void SettingsToControls();

  QCheckBox* CheckBox1 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QSpinBox* SpinsEdit1 = nullptr;
  QSlider* TrackBar1 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label5 = nullptr;
  QListWidget* CheckListBox1 = nullptr;
  QLabel* Label6 = nullptr;
  QLabel* Label8 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* Button3 = nullptr;
  QPushButton* Button4 = nullptr;
  QFileDialog* FileSaveDialog1 = nullptr;

private:
  TransitStepSettings settings_;
};
