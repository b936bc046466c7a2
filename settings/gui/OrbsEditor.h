#pragma once
// The orbs editor "Gestion des orbes": the orb of every aspect type for every pair of
// points of one orb set, the orb sets of a configuration and the chart kinds each serves,
// and the orb options of the settings (separating share, dissociate aspects, enlargement,
// aspects in three dimensions, aspected points, aspect types in use). Orb sets and
// configurations are written at once by their buttons; the options are stored by OK.
#include <QDialog>
#include <QStyledItemDelegate>
#include <QWidget>

#include <array>
#include <cstdint>
#include <vector>

#include "chart/OrbSets.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;

// One orb set in memory, in the layout of its file.
class TOrbTable {
public:
  TOrbTable() : Cells(TOrbes::kOrbSetBytes / 2, 0) {}
  int16_t& At(int first, int row, int second) { return Cells[size_t((first * TOrbes::kRowCount + row) * TOrbes::kPointCount + second)]; }
  int16_t At(int first, int row, int second) const {
    return Cells[size_t((first * TOrbes::kRowCount + row) * TOrbes::kPointCount + second)];
  }
  std::vector<int16_t> Cells;
};

// One row of the orbs grid: the aspect type of its first value, of its second value
// (rows 3 to 6, the majors of two angles) and the type that takes the first value too.
struct TOrbGridRow {
  int first;
  int second;   // -1 none
  int partner;  // -1 none
};
const std::array<TOrbGridRow, 26>& OrbGridRows();

// List entry e of the point lists stands for point e up to 29, for point e + 2 beyond.
int OrbListPoint(int entry);
int OrbListEntry(int point);

// Degrees and minutes of one orb: value = degrees x 60 + minutes.
class TFrameDegMin : public QWidget {
  Q_OBJECT
public:
  explicit TFrameDegMin(QWidget* parent = nullptr);
  int GetMinutes() const;
  void SetMinutes(int value);
  QLineEdit* Degrees;
  QLineEdit* Minutes;
};

// Copies the 51 orbs of one point's pair to the pairs of that point with the checked points.
class TDlgCopyOrbs1 : public QDialog {
  Q_OBJECT
public:
  TDlgCopyOrbs1(QWidget* owner, int mode, const TOrbTable& orbs, int first, int second);
  // The copy button: asks, then writes rows 0-50 of (first, second) to (chosen point, p)
  // for every checked p.
  void CopyOrbs();
  void SelectAll(bool checked);
  TOrbTable Orbs;
  int Mode;
  int First;
  int Second;
  bool Changed = false;
  QListWidget* RadioGroup1;  // the point whose pairs take the orbs
  QListWidget* CheckListBox1;
  QPushButton* CopyButton;
signals:
  void HelpRequested(int topic);
};

// Chooses one orb set of the language folder.
class TDlgChooseFileOrb : public QDialog {
  Q_OBJECT
public:
  explicit TDlgChooseFileOrb(QWidget* owner);
  void Confirm();
  QListWidget* ListBox1;
  QString Chosen;
};

class TDlgModifOrbesMyrel : public QDialog {
  Q_OBJECT
public:
  TDlgModifOrbesMyrel(QWidget* owner, int chartKind);
  ~TDlgModifOrbesMyrel() override;

  void ShowPairOrbs();
  // False (and the grid left as it is) when a cell holds no number.
  bool StorePairOrbs();
  bool LoadOrbFile(const QString& path);
  bool SaveOrbFile(const QString& name);
  bool LoadOrbConfig(const QString& name);
  bool SaveOrbConfig(const QString& name);
  void NotifyOrbsChanged();
  void StoreUsedAspects();
  void ListFreeKinds();
  bool FindSelectedKind(int& slot, int& entry) const;

  // Buttons and clicks, as the user reaches them.
  void SelectConfiguration(int index);
  // False when the user kept unsaved edits by cancelling the save question.
  bool SelectOrbSet(int index);
  void SelectPair(int first, int second);
  void SaveOrbSetClicked();
  void CopyMinor(bool everywhere);
  void CopyMajor(bool everywhere);
  void CompletePlanet();
  void SetSimplified(bool on);
  void AddExistingOrbSet();
  void RemoveOrbSet();
  void CreateOrbSet();
  void CreateConfiguration();
  void AddSelectedKinds();
  void RemoveSelectedKind();
  void SaveConfigurationClicked();
  void RenameOrbSet();
  void RenameConfiguration();
  void DeleteConfiguration();
  void ImportOldOrbSet();
  // Imports one version-1 file (the file dialog's answer).
  void ImportOldOrbFile(const QString& path);
  void Preview();
  void RestoreAspects();
  void ResetDefaultOrbs();
  void Confirm();

  TOrbTable Orbs;
  uint8_t OrbConfig[TOrbes::kSlotCount][TOrbes::kSlotSize];
  int FirstPoint = 0;
  int SecondPoint = 0;
  QString OrbFileName;
  bool Modified = false;
  std::array<bool, 51> SavedAspectsUsed{};
  bool SavedAspectHouses = false;
  int ChartKind;

  QTabWidget* PageControl1;
  QListWidget* ListBox2;  // configurations
  QListWidget* ListBox3;  // orb sets of the configuration
  QListWidget* ListBoxKinds;
  QLabel* LabelConfig;
  QLabel* LabelOrbSet;
  // page 1
  QListWidget* FirstList;
  QListWidget* SecondList;
  QTableWidget* Grid;
  TFrameDegMin* MinorFrame;
  TFrameDegMin* MajorFrame;
  QCheckBox* Simplified;
  QCheckBox* Solidary;
  QPushButton* CompleteButton;
  // page 2
  QListWidget* ListBox5;  // orb sets of the configuration
  QListWidget* FreeKinds;
  QListWidget* SetKinds;
  // page 3
  QCheckBox* HousesBox;
  QSpinBox* SeparatingSpin;
  QLabel* SeparatingLabel;
  QLabel* ApplyingLabel;
  QSpinBox* DissociateSpin;
  QLabel* DissociateLabel;
  QSpinBox* VolumeSpin;
  QCheckBox* Aspect3D;
  QListWidget* AspectList;
  QListWidget* PlanetList;
  QPushButton* PreviewButton;

signals:
  void HelpRequested(int topic);

private:
  void FillConfigurationList(int selectIndex, const QString& selectName);
  void FillOrbSetLists();
  void FillKindLists();
  // The file name of the configuration listed at `row` (its item shows the edition's name).
  QString ConfigFileAt(int row) const;
  int UsedSlotCount() const;
  int SelectedSlot() const;
  bool AppendSlot(const QString& name);
  bool AskSaveBeforeLeaving();
  void WriteSeparatingLabels();
  // The copy buttons: `value` into grid rows firstRow..lastRow, then, everywhere, into the
  // aspect rows firstType..lastType of every pair.
  void CopyFrameValue(int value, int firstRow, int lastRow, int firstType, int lastType, bool everywhere);
  bool m_filling = false;
  int m_savedHintTime = 0;
};
