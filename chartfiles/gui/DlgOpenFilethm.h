#pragma once
// The open-chart dialog: a folder tree and a list of the chart files (".astro") of the
// chosen folder, the one-line summary of the chart under the cursor, sorting by name or by
// the chart's date, a search below the folder (by file mask, or inside the files by name,
// date or city), the chart properties of a file and the choice of the charts folder. The
// main window keeps one instance and shows it modally; on OK, Results() holds the chosen
// files in selection order and the global current chart file the first of them.
#include <QDialog>
#include <QStringList>

class QAction;
class QCheckBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QMenu;
class QModelIndex;
class QPushButton;
class QStatusBar;
class QToolButton;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;
class TChartFileSortModel;

class TDlgOpenFilethm : public QDialog {
  Q_OBJECT
public:
  explicit TDlgOpenFilethm(QWidget* parent = nullptr);

  const QStringList& Results() const { return results_; }
  // 0 by name, 1 by the chart's date.
  int SortMode() const { return sortMode_; }
  void SetSortMode(int mode);
  // The folder the list shows.
  QString CurrentFolder() const;
  void GoToFolder(const QString& folder);
  // The full paths of the files selected in the list, in selection order.
  QStringList SelectedFiles() const;
  // The files of the list as shown (in the current sort), without folder.
  QStringList ListedNames() const;
  // The path of the one chart file the folder lists, in a list of one; empty when the
  // folder lists none or several.
  QStringList OnlyListedChart() const;
  // Selects the file of the list that has that name (added to the selection when `add`).
  bool SelectFile(const QString& fileName, bool add = false);

  // Runs the search with the text of the search edit.
  void Search();

  QTreeView* ShellTree = nullptr;
  QTreeView* ShellList = nullptr;
  QTreeWidget* search = nullptr;
  QLineEdit* Edit1 = nullptr;
  QPushButton* Button1 = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* Button3 = nullptr;
  QPushButton* Button4 = nullptr;
  QStatusBar* StatusBar = nullptr;
  QLabel* Label1 = nullptr;
  QToolButton *MoveBackButton = nullptr, *MoveForwardButton = nullptr, *ParentButton = nullptr,
              *NewFolderButton = nullptr, *DeleteButton = nullptr, *PropertiesButton = nullptr,
              *ListButton = nullptr, *ReportButton = nullptr, *ThumbnailsButton = nullptr, *ToolButton3 = nullptr,
              *ToolButton4 = nullptr, *ToolButton5 = nullptr;
  QMenu* SortMenu = nullptr;
  QAction* SortByName = nullptr;
  QAction* SortByDate = nullptr;
  QMenu* TreeViewPopup = nullptr;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  void Button2Click();
  void ShowSummaryOf(const QModelIndex& listIndex);
  void ShellListDblClick(const QModelIndex& index);
  void SearchClick(QTreeWidgetItem* item);
  void ToolButton4Click();
  void ToolButton5Click();
  void DeleteSelection();
  void ShowFileProperties();
  void NewFolder();
  void TreeFolderChanged(const QModelIndex& index);
  void MoveInHistory(int step);
  void UpdateTreeButtons();
  void SetView(int kind);
  void ClearGreySearchText();

  QFileSystemModel* treeModel_ = nullptr;
  QFileSystemModel* listModel_ = nullptr;
  TChartFileSortModel* sortModel_ = nullptr;
  QStringList results_;
  QStringList history_;
  int historyPos_ = -1;
  bool movingInHistory_ = false;
  int sortMode_ = 0;
  bool searchGrey_ = true;
  int searchCounter_ = 0;
  QString searchText_;
};
