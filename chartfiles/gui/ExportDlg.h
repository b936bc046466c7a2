#pragma once
// The export of charts to a text table, a wizard of three pages: the charts to export
// (chosen from a folder tree and its chart files), the columns to write, then the export
// itself into a file the user names. The ticks are the global export options.
#include <QDialog>
#include <QStringList>

class QFileSystemModel;
class QLabel;
class QListView;
class QListWidget;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTreeView;

class TExportThms : public QDialog {
  Q_OBJECT
public:
  TExportThms(QWidget* owner, int mode, const QString& title);

  // Adds the chart files to the list of charts to export (files that cannot be read are left).
  void AddFiles(const QStringList& files);
  // The full paths of the charts of the list.
  QStringList ListedFiles() const;
  int Page() const;
  void Button1Click();  // "Suivant"
  void Button2Click();  // "Précédent"
  // The file the export writes to without asking (scripted runs); empty asks.
  QString PresetOutput;
  // The number of chart lines of the last export.
  int Exported = 0;

  QStackedWidget* Pages = nullptr;
  QTreeView* ShellTree = nullptr;
  QListView* ShellList = nullptr;
  QListWidget* ListBox1 = nullptr;
  QListWidget* CheckListBox1 = nullptr;
  QLabel* Label1 = nullptr;
  QProgressBar* gauge1 = nullptr;
  QPushButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr, *Button1 = nullptr, *Button2 = nullptr,
              *Button3 = nullptr, *BitBtn3 = nullptr, *OKBtn = nullptr;

private:
  void ShowPage(int page);
  void UpdateButtons();
  void OKBtnClick();
  void TicksToOptions();
  QFileSystemModel* treeModel_ = nullptr;
  QFileSystemModel* listModel_ = nullptr;
};
