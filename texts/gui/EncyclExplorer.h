#pragma once
// "L'encyclopédie d'astrologie": the reader of the course held in table `Cours`, in a tab
// of the main window. One document at a time in the page browser, beside a tool pane
// with four tabs (contents, history, search on titles, bookmarks); a toolbar moves
// through the course, prints a page or a chapter, places bookmarks and changes the
// font. Its state ("brs.ini") and bookmarks ("signets.txt") are kept in the edition's
// documents folder; the pages it writes there are deleted when it closes, the installed
// documents never.
#include "texts/EncyclopediaPages.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

class QLabel;
class QListWidget;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TBrowserView;

class Tencyclexplorer : public QWidget {
  Q_OBJECT
public:
  // `lang` "FR" or "EN"; `documentsFolder` the edition's documents folder.
  Tencyclexplorer(QWidget* owner, const QString& lang, const QString& documentsFolder);
  ~Tencyclexplorer() override;

  TEncyclopediaCourse& Course() { return *course_; }
  QString Caption() const { return caption_; }
  QString ShownFile() const { return lastRendered_; }
  QString ShownPage() const { return shownPage_; }
  QStringList History() const { return history_; }
  int HistoryIndex() const { return historyIndex_; }
  QStringList Bookmarks() const { return bookmarks_; }

  // Shows the record whose file name matches (any case, prefix accepted); a name
  // naming no record shows the "document absent" page. True when found.
  bool ShowFileName(const QString& fileName);
  // Shows the record at a position of the course.
  void ShowAt(int position);
  // The row of a history, search or bookmark list: nothing when its number does not read.
  bool ShowRow(const QString& row);

  void PreviousDocument();
  void NextDocument();
  void ChapterStart();
  void ChapterEnd();
  void HistoryBack();
  void HistoryForward();
  void AddBookmark();
  void DeleteSelectedBookmark();
  void Search(const QString& text);
  void ShowHelpDocument();
  void ToggleTools();
  void ShowToolTab(int tab);
  void PrintCurrentPage();
  void PrintChapter();
  void ChangeFont();
  void SaveText();
  void CopyText();

  TBrowserView* WebBrowser2;
  // The window's strip ("base_worddmap.htm"): the tab row of the open windows and the close
  // and help links, above the explorer, as high as its page.
  static constexpr int kStripHeight = 40;
  TBrowserView* EmbeddedWB2;
  QStatusBar* StatusBar1;
  QSplitter* Splitter2;
  QTabWidget* PageControl1;
  QTreeWidget* TreeView1;
  QListWidget* ListBox1;
  QLineEdit* Edit1;
  QPushButton* Button4;
  QListWidget* ListBox2;
  QListWidget* ListBox3;
  QPushButton* SpeedButton1;
  QPushButton* Button5;
  std::vector<QToolButton*> Buttons;  // Button1 … Button15 by object name
  QMenu* PopupMenu1;
  QMenu* PopupMenu2;

signals:
  // The caption changed ("Encyclopédie : chapter : title").
  void captionChanged(const QString& caption);
  // A page shown in the page browser has finished loading.
  void pageShown(const QString& fileName);
  // The strip's close link: the tab that holds the explorer is to close.
  void closeRequested();
  // The print page was handed to the print window.
  void printStarted(const QString& pageFile);

protected:
  // The hints of the toolbar go to the explorer's own status bar.
  bool event(QEvent* e) override;

private:
  void BuildForm();
  void LoadTableOfContents();
  void LoadState();
  void SaveState();
  void ShowCurrent();
  void UpdateButtons();
  void ShowHistoryList();
  void RefreshBookmarks();
  void SetCaption(const QString& caption);
  void ApplyFontToSheets();
  void WriteBookmarks();
  void MoveInHistory(int step);
  bool PageLink(const QUrl& url);
  bool CommandPageLink(const QUrl& url);
  void PrintPage(bool wholeChapter);
  QToolButton* Button(const char* name) const;

  std::unique_ptr<TEncyclopediaCourse> course_;
  QString lang_;
  QString folder_;
  QString stripFile_;  // the strip page headed with the encyclopedia's name
  std::vector<TTmRec> nodes_;
  std::vector<QTreeWidgetItem*> items_;
  QStringList history_;
  int historyIndex_ = -1;
  bool historyNavigation_ = false;
  bool selectingNode_ = false;  // the tree follows the document shown: no showing back
  QStringList bookmarks_;
  bool bookmarksUnreadable_ = false;
  QString lastRendered_;
  QString shownPage_;
  QString caption_;
  QString fontFamily_ = QStringLiteral("Arial");
  int fontSize_ = 10;
  int splitterWidth_ = 200;
  double margins_[4] = {10, 10, 10, 10};
};

// The edition's documents folder: "documents/" of the language folder.
QString EncyclopediaDocumentsFolder();
