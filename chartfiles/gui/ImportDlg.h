#pragma once
// The chart import dialog "Importer des thèmes": the choice of the files, dispatched by
// their names to the readers of other programs' chart files, and, for text lists, the
// pairing of the file's columns (source fields, used fields) with field kinds, its check and
// the import itself. TDlgChartsNotImported lists the files that could not be imported;
// TDlgMemo shows the check's report.
#include "chartfiles/TextImport.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

class TDlgImportTxtThms : public QDialog, public TImportHost {
  Q_OBJECT
public:
  explicit TDlgImportTxtThms(QWidget* parent = nullptr);
  ~TDlgImportTxtThms() override;

  TChartImport& Import() { return *import_; }
  // Handles chosen files as "Choisir fichiers" does after its file dialog.
  void HandleFiles(const QStringList& files, int filterIndex);
  // The column names of the first line of a text file into the source list.
  void FillSourceFields(const QString& fileName);
  void RefreshLists();

  // Answers the dialog gives instead of asking, for scripted runs: a folder, and yes.
  QString PresetFolder;
  bool PresetAnswers = false;

  // TImportHost
  bool AskYes(const QString& text) override;
  QString ChooseFolder(const QString& start) override;
  void ShowError(const QString& text) override;
  void ShowInfo(const QString& text) override;
  void SetProgress(int position, int maximum) override;
  void SetProgressText(const QString& text) override;

  QPushButton *Button1 = nullptr, *Button2 = nullptr, *OKBtn = nullptr, *CancelBtn = nullptr, *HelpBtn = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QLabel *Label1 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *SrcLabel = nullptr, *DstLabel = nullptr;
  QListWidget *SrcList = nullptr, *DstList = nullptr, *ListBox1 = nullptr;
  QPushButton *IncludeBtn = nullptr, *ExcludeBtn = nullptr, *ExAllBtn = nullptr, *SpeedButton1 = nullptr,
              *SpeedButton2 = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QPushButton *Button3 = nullptr, *Button4 = nullptr, *Button5 = nullptr, *Button6 = nullptr;

  void Button1Click();
  void IncludeBtnClick();
  void ExcludeBtnClick();
  void ExcAllBtnClick();
  void MoveKind(int step);
  void Button3Click();
  void Button4Click();
  void Button5Click();
  void Button6Click();
  void OKBtnClick();

private:
  void SetButtons();
  std::unique_ptr<TChartImport> import_;
};

class TDlgChartsNotImported : public QDialog {
  Q_OBJECT
public:
  TDlgChartsNotImported(QWidget* parent, const QStringList& files);
  QListWidget* ListBox1 = nullptr;
};

class TDlgMemo : public QDialog {
  Q_OBJECT
public:
  explicit TDlgMemo(QWidget* parent = nullptr);
  QPlainTextEdit* Memo1 = nullptr;
  QPushButton* Button1 = nullptr;
};
