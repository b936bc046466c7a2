#pragma once
// The statistics window: four pages (the chart files, the analysis and its choices, the
// run with its progress, the results). A run reads the files one after the other on the
// window thread, letting the window answer after each; "Précédent" on the run's page stops
// it after the current file.
#include "chartfiles/Statistics.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;

class TStat : public QDialog {
  Q_OBJECT
public:
  explicit TStat(QWidget* owner);
  ~TStat() override;

  // The chart files to analyse (kept sorted); a file already listed is refused with "dstat2".
  bool AddFile(const QString& path);
  QStringList Files() const;
  // The check list's first row of each group: signs, houses, aspects, first points,
  // second points, cusps, divisions.
  int GroupStart(int group) const { return groupStart_[size_t(group)]; }
  // Check states and type into the options, and back.
  void StoreOptions();
  void ShowOptions();
  const TStatOptions& Options() const { return options_; }
  // Runs the analysis of the listed files (page 3, then page 4).
  void Run();
  bool Running() const { return running_; }
  QString ResultsText() const;
  // The workers of a run (0: every core).
  int Threads = 0;

  QStackedWidget* PageControl1 = nullptr;
  QListWidget* ListBox2 = nullptr;
  QLabel* InfoLabel = nullptr;
  QPushButton* AddBtn = nullptr;
  QPushButton* RemoveBtn = nullptr;
  QPushButton* Next1 = nullptr;
  QRadioButton* TypeButtons[5] = {};
  QListWidget* CheckListBox1 = nullptr;
  QPushButton* CheckAllBtn = nullptr;
  QPushButton* UncheckAllBtn = nullptr;
  QPushButton* Prev2 = nullptr;
  QPushButton* Next2 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QPushButton* Prev3 = nullptr;
  QPushButton* ShowResultsBtn = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  QPushButton* PrintBtn = nullptr;
  QPushButton* CopyBtn = nullptr;
  QPushButton* CloseBtn = nullptr;
  QPushButton* Prev4 = nullptr;
  QPushButton* HelpBtn = nullptr;

private:
  void BuildCheckList();
  void AddCheck(const QString& text, std::vector<int> bytes);
  void ShowChartInfo();
  void UpdateButtons();

  TStatOptions options_;
  // The option bytes of each check-list row.
  std::vector<std::vector<int>> rowBytes_;
  std::array<int, 7> groupStart_{};
  bool stop_ = false;
  bool running_ = false;
};
