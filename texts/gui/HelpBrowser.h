#pragma once
// The help window: the contents of the numbered help pages ("toc.txt" of the help
// folder, one entry a line: four digits, then the title, a tab per level) beside a
// browser, with a search in the titles, previous and next topic, back and forward
// through the pages seen and printing. The main window keeps one for the whole run
// and asks it for other pages (OpenPage); closing only hides it.
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSplitter;
class QTabWidget;
class TBrowserView;
class TTabsheet;

class TqvHelpBrowser : public QWidget {
  Q_OBJECT
public:
  // Builds the window over the contents file `contentsPath` (the help folder is its
  // folder) and opens the page of `pageNumber`. The window is not shown.
  TqvHelpBrowser(QWidget* owner, const QString& contentsPath, int pageNumber);
  ~TqvHelpBrowser() override;

  // Selects the listed entry of that number and shows its page; a number no listed
  // entry has opens the eleventh entry (the first while fewer are listed).
  void OpenPage(int number);

  // The listed entries.
  int EntryCount() const { return int(m_numbers.size()); }
  int EntryNumber(int i) const { return m_numbers.value(i, -1); }
  QString EntryRow(int i) const;
  int CurrentIndex() const { return m_index; }
  // The page file of the current entry (empty when none).
  QString CurrentPageFile() const;
  // The address the browser was last sent to.
  QString LastAddress() const { return m_lastAddress; }
  QString ContentsPath() const { return m_contentsPath; }

  // The pages seen, shared by every help window of the run: addresses in their
  // order of first visit (each once) and the row of the page shown (-1: none).
  static const QStringList& PagesSeen();
  static int PagesSeenIndex();

  // Sends the browser to an address, after the test every navigation passes
  // (false, and nothing loaded, when refused).
  bool Navigate(const QUrl& url);

  // The buttons' and the contents' actions.
  void Search(const QString& text);  // Button1: keeps the entries whose title holds the text
  void RestoreContents();            // Button2: the full contents again
  void PreviousTopic();              // Button5
  void NextTopic();                  // Button6
  void Back();                       // Button7
  void Forward();                    // Button8
  void ShowFirstPage();              // Button9
  void ToggleContents();             // Button4
  void Print();                      // Button3

  // The form's components, named as the dialogs table names them.
  QSplitter* Splitter1 = nullptr;
  QFrame* Panel3 = nullptr;
  QLabel* Label1 = nullptr;
  QTabWidget* PageControl1 = nullptr;
  TTabsheet* TabSheet1 = nullptr;
  TTabsheet* TabSheet2 = nullptr;
  QLabel* Label2 = nullptr;
  QListWidget* ListBox1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr, *Button5 = nullptr,
              *Button6 = nullptr, *Button7 = nullptr, *Button8 = nullptr, *Button9 = nullptr;
  TBrowserView* EmbeddedWB1 = nullptr;

signals:
  // A search text shorter than two characters: the window beeped and changed nothing.
  void searchRefused();

protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // The test of every navigation of the browser: refuses a bare folder, else records
  // the address among the pages seen.
  bool AcceptNavigation(const QUrl& url);
  // Reads "toc.txt"; with a filter, keeps the entries whose title holds it.
  void LoadContents(const QString& filter);
  void SelectEntry(int index);
  void UpdateBackForward();
  void LayoutToolbar();
  void RestorePlacement();
  void SavePlacement() const;
  QUrl EntryUrl(int index) const;

  QString m_contentsPath;
  QString m_folder;
  QStringList m_titles;  // the entries' titles with their tabs
  QList<int> m_numbers;
  QStringList m_urls;
  int m_index = -1;
  QString m_lastAddress;
  int m_paneWidth = 0;  // the contents pane's width, kept while it is hidden
  bool m_shown = false;  // laid out once: the splitter's sizes are the user's
};
