#pragma once
// One chart compared with chart files of chosen folders: the choice dialog (folder tree,
// the folder's chart files, the chosen files, then the run with its progress), the
// preferences of the scoring, and the results window with its table sortable by column.
#include "chartfiles/CompareMany.h"

#include <QDialog>
#include <QStyledItemDelegate>

class QCheckBox;
class QFileSystemModel;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTreeView;
class TBrowserView;

// Draws a chart file of a list on three lines: its name in bold, its date and time, its
// place; items 51 pixels high.
class TChartFileItemDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The three lines of a chart: its name, its date and time with seconds on the birth's
  // own clock, its city and country.
  static QStringList ItemLines(TEphem& chart);
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class TSelectThmListDlg : public QDialog {
  Q_OBJECT
public:
  TSelectThmListDlg(QWidget* owner, const TEphem& base, const QString& caption);

  // The folder whose chart files are listed (a chart file's path lists its folder).
  void SelectFolder(const QString& path);
  void IncludeBtnClick();
  void ExcludeBtnClick();
  void IncAllBtnClick();
  void ExcAllBtnClick();
  // "Suivant": remembers the folder, runs the comparison, closes with OK.
  void NextClick();
  const std::vector<TComparisonResult>& Results() const { return results_; }

  QTreeView* JamShellTree1 = nullptr;
  QListWidget* SrcList = nullptr;
  QListWidget* DstList = nullptr;
  QPushButton* IncludeBtn = nullptr;
  QPushButton* IncAllBtn = nullptr;
  QPushButton* ExcludeBtn = nullptr;
  QPushButton* ExcAllBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* NextBtn = nullptr;
  QStackedWidget* Pages = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  // Workers of a comparison: 0, every core.
  int Threads = 0;

private:
  void FillSource(const QString& folder);
  void UpdateButtons();
  static void Refocus(QListWidget* list, int index);

  TEphem base_;
  QFileSystemModel* model_ = nullptr;
  QString folder_;
  std::vector<TComparisonResult> results_;
  bool running_ = false;
  bool stop_ = false;
};

class TDlgOptsComparaisons : public QDialog {
  Q_OBJECT
public:
  explicit TDlgOptsComparaisons(QWidget* owner);
  QListWidget* CheckListBox1 = nullptr;
};

class TRecherchesFichiers : public QDialog {
  Q_OBJECT
public:
  TRecherchesFichiers(QWidget* owner, const TEphem& base, std::vector<TComparisonResult> results);
  // Sorts by column (1 name, 2 date, 3 score) and shows the page again.
  void SortBy(int column);
  int SortColumn() const { return column_; }
  const std::vector<TComparisonResult>& Results() const { return results_; }
  QString PagePath() const { return page_; }
  TBrowserView* Browser() const { return browser_; }
  // A navigation of the page: the column links sort; true when it was one of ours.
  bool HandleNavigation(const QUrl& url);

signals:
  void pageShown();

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  void BuildPage();

  TEphem base_;
  std::vector<TComparisonResult> results_;
  int column_ = 3;
  QString page_;
  TBrowserView* browser_ = nullptr;
};
