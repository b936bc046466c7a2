#pragma once
// The interpretation-text editor ("Modifier les textes"): the texts of one text file at a
// time, the edition's two variants in tabs, the comment, the list of comments, a record
// navigator, a preview of the variant shown, and a search over every text. What the user
// writes goes into the user's own texts (foundation/UserTexts.h): on "Valider", on Ctrl+S,
// when another text or file is chosen and when the editor closes.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QToolButton;
class TBrowserView;

// One editable text file of "FilesInterps.txt": its display name, its `filename` value and
// the role of its texts.
struct TTextFileEntry {
  QString Display;
  QString File;
  QString Role;
};
// The listed files of "FilesInterps.txt": lines 0 to 30 (empty lines counted) whose third
// "¦"-field is "1", in file order.
std::vector<TTextFileEntry> ParseFilesInterps(const QString& text);

// A search result row: "chtex1" with the display name, the counter and the variant code
// ("MF", "FF", "EM", "EF"), and the row read back from its right end (the counter and the
// code are its last two "-" fields, so a display name may hold "-").
QString SearchResultRow(const QString& display, int counter, const QString& code);
struct TSearchResultRef {
  QString Display;
  int Counter = 0;
  QString Code;
};
bool ParseSearchResultRow(const QString& row, TSearchResultRef& ref);

// One text as the editor holds it.
struct TEditedText {
  QString File;
  int Counter = 0;
  QVariantMap Values;  // TextM, TextF, TextME, TextFE, Comment, CommentE
};

// The legend of the texts' markup, "legendes.htm".
class TLegendesmodiftextes : public QDialog {
  Q_OBJECT
public:
  explicit TLegendesmodiftextes(QWidget* owner);
  TBrowserView* EmbeddedWB1 = nullptr;
};

class TChangeText : public QDialog {
  Q_OBJECT
public:
  static constexpr int kHelpContext = 1432;
  // `filesList` is the list of editable files ("FilesInterps.txt" of the language folder
  // when empty).
  explicit TChangeText(QWidget* owner, const QString& filesList = QString());
  ~TChangeText() override;

  // Asked by the help button; the button is disabled without it.
  void SetHelp(std::function<void(int)> help);

  // The state a user sees.
  const std::vector<TTextFileEntry>& Files() const { return files_; }
  int RecordCount() const { return int(rows_.size()); }
  int RecordPosition() const { return pos_; }
  const TEditedText* CurrentText() const;
  bool Modified() const { return dirty_; }
  // The memo of a tab (0 French masculine, 1 French feminine, 2 English masculine, 3 English
  // feminine).
  QPlainTextEdit* Memo(int tab) const;
  // The preview pages this editor wrote and still keeps.
  QStringList PreviewPages() const { return written_; }
  QString LastPreviewPage() const { return written_.isEmpty() ? QString() : written_.last(); }

  // Writes the current text when it was changed; false (said to the user) when the write
  // failed: the edit then stays in the editor.
  bool Post();
  void Cancel();
  // Gives the current text its shipped wording back (the user's row goes).
  void RestoreOriginal();
  bool MoveTo(int position);
  void ListBox1Click();
  void Button2Click();
  void ListBox2Click();
  void ShowPreview(QPlainTextEdit* memo);

  QLabel *Image1, *Label1, *Label2, *Label3, *Label4, *Label5, *Label6;
  QLineEdit *DBMemo3, *DBMemo6, *Edit1;
  QPlainTextEdit *DBMemo1, *DBMemo2, *DBMemo4, *DBMemo5;
  QTabWidget* PageControl1;
  QWidget *TabSheet1, *TabSheet2, *TabSheet3, *TabSheet4;
  QListWidget *ListBox1, *ListBox2;
  QTableWidget* DBGrid1;
  QToolButton *NavFirst, *NavPrior, *NavNext, *NavLast, *NavPost, *NavCancel;
  QPushButton *Button1, *Button2, *Button3, *Button4, *BitBtn1, *RestoreButton;
  TBrowserView* EmbeddedWB1;

signals:
  // A preview page was written and handed to the browser.
  void previewShown(const QString& page);

protected:
  void closeEvent(QCloseEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  bool english() const;
  QStringList EditedColumns() const;  // the memos' and comment's columns of the edition
  void LoadFile(int fileRow);
  void ShowRecord();
  void FillGrid();
  void HighlightSearch();
  bool SelectFileOfDisplay(const QString& display);
  // What the memos and the comments show of the current text as loaded or last written.
  void KeepShownTexts();

  std::vector<TTextFileEntry> files_;
  std::vector<TEditedText> rows_;
  int fileRow_ = -1;
  int pos_ = -1;
  bool dirty_ = false;
  bool loading_ = false;
  bool highlightPending_ = false;
  QStringList written_;
  QString shown_[6];  // the four memos, the French and the English comment
  std::function<void(int)> help_;
};
