/*
 * Edits the interpretation texts of the database, file by file, with a live page preview and a
 * word search. Picking a file loads its texts into rows_; pos_ is the one on show, and dirty_
 * tells that its fields differ from what was stored. Moving to another text or file, searching and
 * closing all go through Post first, and stop if the write fails. While loading_ is set, the
 * widgets' signals come from the code and not from the user, and the handlers ignore them. Each
 * preview is written to a numbered page that the destructor deletes.
 */
#include "texts/gui/ChangeText.h"

#include "foundation/PagePolicy.h"
#include "foundation/UserMarkup.h"

#include "foundation/DataModule.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/UserTexts.h"
#include "foundation/gui/FormTranslation.h"
#include "foundation/gui/PageDialogs.h"
#include "platform/SqlDatabase.h"
#include "platform/gui/BrowserPage.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QHash>
#include <QCloseEvent>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextDocument>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The number of the next preview page, shared by every editor of the run.
int gPreviewNumber = 0;

// Both arrays are indexed by tab number and must stay in step with Memo() and the first four
// entries of shown_. The English edition uses indexes 2 and 3, the other one 0 and 1.
const char* const kTabColumns[4] = {"TextM", "TextF", "TextME", "TextFE"};
const char* const kTabCodes[4] = {"MF", "FF", "EM", "EF"};

// Every occurrence of the searched text marked in the page (letters compared in capitals
// without accents, as the search compares them); the number of marks.
QString HighlightScript(const QString& text) {
  QString quoted = text;
  // The backslashes are doubled before the quotes are escaped; the other way round, the backslash
  // put before each quote would be doubled too and the quote would end the script's string. A line
  // break would also break that string, hence the blank.
  quoted.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\"")).replace(u'\n', u' ');
  // Folding can lengthen a text, so folded() keeps for each folded letter the index of its source:
  // "œu" becomes "OEU" with 0, 0, 1, and a hit on "OE" maps back to the single character at 0. The
  // nodes are collected before any is changed, since marking adds nodes to the page. Hits in a
  // node are marked from last to first because surroundContents splits the node, and the offsets
  // before the split stay valid.
  return QStringLiteral(R"JS((function (needle) {
  function fold(c) {
    var map = { "\u0153": "OE", "\u0152": "OE", "\u00e6": "AE", "\u00c6": "AE", "\u00df": "SS" };
    if (map[c]) return map[c];
    return c.normalize("NFD").replace(/[\u0300-\u036f]/g, "").toUpperCase();
  }
  function folded(s) { var out = "", at = []; for (var i = 0; i < s.length; ++i) { var f = fold(s[i]);
    for (var k = 0; k < f.length; ++k) { out += f[k]; at.push(i); } } return { text: out, at: at }; }
  var n = folded(needle).text; if (!n.length) return 0;
  var walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT, null), nodes = [], count = 0;
  while (walker.nextNode()) nodes.push(walker.currentNode);
  nodes.forEach(function (node) {
    var f = folded(node.nodeValue), from = 0, hits = [];
    for (var p = f.text.indexOf(n, from); p >= 0; p = f.text.indexOf(n, p + n.length))
      hits.push([f.at[p], f.at[p + n.length - 1] + 1]);
    for (var h = hits.length - 1; h >= 0; --h) {
      var range = document.createRange(); range.setStart(node, hits[h][0]); range.setEnd(node, hits[h][1]);
      var mark = document.createElement("span"); mark.style.background = "#FCE8A3"; mark.className = "found";
      range.surroundContents(mark); ++count;
    }
  });
  return count;
})("%1"))JS")
      .arg(quoted);
}

// A memo's text with its paragraph breaks as "\n". The memo keeps every other character as
// it was given (the plain text of the widget would turn non-breaking blanks into blanks).
QString MemoText(const QPlainTextEdit* memo) {
  return memo->document()->toRawText().replace(QChar::ParagraphSeparator, u'\n');
}

}  // namespace

// Reads the list of editable files: one per line, fields parted by "¦", and a line counts when its
// third field is exactly "1". "a¦b¦1¦c" gives an entry of a, b and c, "a¦b¦1" one with an empty
// role, and "a¦b¦0" is skipped. Lines past the 31st are not read.
std::vector<TTextFileEntry> ParseFilesInterps(const QString& text) {
  std::vector<TTextFileEntry> files;
  QString all = text;
  // "\r\n" is replaced before the lone "\r"; in the other order each line end would become two
  // breaks, and the blank lines would use up the 31 that are read.
  all.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
  const QStringList lines = all.split(u'\n');
  for (int i = 0; i <= 30 && i < lines.size(); ++i) {
    const QStringList fields = lines[i].split(QChar(0x00A6));
    if (fields.size() < 3 || fields[2] != QLatin1String("1")) continue;
    files.push_back({fields[0], fields[1], fields.size() > 3 ? fields[3] : QString()});
  }
  return files;
}

// ParseSearchResultRow reads this row back, so the resource text must keep the order display,
// counter, code with a "-" between them.
QString SearchResultRow(const QString& display, int counter, const QString& code) {
  return FormatResText(QStringLiteral("chtex1"), display, counter, code);
}

// Reads from the end, so that a display name may itself contain dashes: "Sun - Moon - 12 - MF"
// gives code "MF", counter 12 and display "Sun - Moon". When it returns false, ref is left as it
// was.
bool ParseSearchResultRow(const QString& row, TSearchResultRef& ref) {
  QStringList parts = row.split(u'-');
  if (parts.size() < 3) return false;
  bool ok = false;
  const int counter = parts[parts.size() - 2].trimmed().toInt(&ok);
  if (!ok) return false;
  ref.Code = parts.last().trimmed();
  ref.Counter = counter;
  parts.resize(parts.size() - 2);
  ref.Display = parts.join(u'-').trimmed();
  return true;
}

// ---------------------------------------------------------------- legend

TLegendesmodiftextes::TLegendesmodiftextes(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("Legendesmodiftextes"));
  setWindowTitle(GetResText(QStringLiteral("chtex_legend")));
  EmbeddedWB1 = AddPageBrowser(this, [this](const QUrl& url) {
    if (!PageCommandAddress(url).toLower().contains(QLatin1String("close"))) return false;
    close();
    return true;
  });
  resize(560, 480);
  EmbeddedWB1->Page()->LoadFile(PolicyPageCopy(LangResPath(QStringLiteral("legendes.htm"))));
}

// ---------------------------------------------------------------- editor

TChangeText::TChangeText(QWidget* owner, const QString& filesList) : QDialog(owner) {
  setObjectName(QStringLiteral("ChangeText"));
  // Paired with the restoreOverrideCursor at the end of the constructor; a return added in between
  // would leave the wait cursor on the whole program.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool en = english();

  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  LoadFormBackground(Image1);
  Image1->lower();
  auto label = [this](const char* name, const QString& text) {
    auto* l = new QLabel(text, this);
    l->setObjectName(QLatin1String(name));
    return l;
  };
  Label1 = label("Label1", GetResText(QStringLiteral("chtex_frcomment")));
  Label2 = label("Label2", GetResText(QStringLiteral("chtex_encomment")));
  Label3 = label("Label3", GetResText(QStringLiteral("chtex_display")));
  Label4 = label("Label4", GetResText(QStringLiteral("chtex3")));
  Label5 = label("Label5", GetResText(QStringLiteral("chtex6")));
  Label6 = label("Label6", QString());
  Label6->setWordWrap(true);
  DBMemo3 = new QLineEdit(this);
  DBMemo3->setObjectName(QStringLiteral("DBMemo3"));
  DBMemo6 = new QLineEdit(this);
  DBMemo6->setObjectName(QStringLiteral("DBMemo6"));
  // setText cuts a longer comment to this length. KeepShownTexts records the field after the cut,
  // so a long comment the user leaves alone still compares as unchanged in Post and goes back
  // whole.
  for (QLineEdit* e : {DBMemo3, DBMemo6}) e->setMaxLength(255);
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  const char* const tabNames[4] = {"TabSheet1", "TabSheet2", "TabSheet3", "TabSheet4"};
  const char* const memoNames[4] = {"DBMemo1", "DBMemo2", "DBMemo4", "DBMemo5"};
  const char* const tabKeys[4] = {"chtex_tabmf", "chtex_tabff", "chtex_tabem", "chtex_tabef"};
  QWidget* tabs[4];
  QPlainTextEdit* memos[4];
  for (int i = 0; i < 4; ++i) {
    tabs[i] = new QWidget;
    tabs[i]->setObjectName(QLatin1String(tabNames[i]));
    memos[i] = new QPlainTextEdit(tabs[i]);
    memos[i]->setObjectName(QLatin1String(memoNames[i]));
    auto* l = new QVBoxLayout(tabs[i]);
    l->setContentsMargins(2, 2, 2, 2);
    l->addWidget(memos[i]);
    PageControl1->addTab(tabs[i], GetResText(QLatin1String(tabKeys[i])));
    // Mouse events reach the viewport and key events the memo itself, so eventFilter has to watch
    // both.
    memos[i]->viewport()->installEventFilter(this);
    memos[i]->installEventFilter(this);
    connect(memos[i], &QPlainTextEdit::textChanged, this, [this] {
      // textChanged also fires when the code fills the memo, and loading_ keeps that from counting
      // as an edit.
      if (!loading_) dirty_ = true;
    });
  }
  TabSheet1 = tabs[0], TabSheet2 = tabs[1], TabSheet3 = tabs[2], TabSheet4 = tabs[3];
  DBMemo1 = memos[0], DBMemo2 = memos[1], DBMemo4 = memos[2], DBMemo5 = memos[3];
  for (QLineEdit* e : {DBMemo3, DBMemo6})
    connect(e, &QLineEdit::textEdited, this, [this] {
      if (!loading_) dirty_ = true;
    });

  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  // Without mouse tracking, itemEntered would come only while a button is held down, and the role
  // would not show on hovering.
  ListBox1->setMouseTracking(true);
  ListBox2 = new QListWidget(this);
  ListBox2->setObjectName(QStringLiteral("ListBox2"));
  DBGrid1 = new QTableWidget(0, 1, this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  DBGrid1->horizontalHeader()->setStretchLastSection(true);
  // The column holds each text's comment; its head names what it is, not the column.
  DBGrid1->setHorizontalHeaderLabels({GetResText(QStringLiteral("chtex_comment"))});
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  EmbeddedWB1 = new TBrowserView(this);
  EmbeddedWB1->setObjectName(QStringLiteral("EmbeddedWB1"));
  EmbeddedWB1->Page()->SetLocalOnly(true);
  EmbeddedWB1->setMinimumSize(320, 240);
  connect(EmbeddedWB1->Page(), &QWebEnginePage::loadFinished, this, [this](bool ok) {
    // A load that fails leaves the request pending for the next one that succeeds. Once used, the
    // flag is cleared, so that later previews are not marked.
    if (!ok || !highlightPending_) return;
    highlightPending_ = false;
    HighlightSearch();
  });

  auto navButton = [this](const char* name, const QString& glyph, int hint) {
    auto* b = new QToolButton(this);
    b->setObjectName(QLatin1String(name));
    b->setText(glyph);
    b->setToolTip(GetResText(QStringLiteral("dbnav%1").arg(hint)));
    return b;
  };
  // The navigator shows first, previous, next, last, post and cancel; the hints are those of
  // a full navigator's buttons of the same kind.
  NavFirst = navButton("NavFirst", QStringLiteral("|◀"), 1);
  NavPrior = navButton("NavPrior", QStringLiteral("◀"), 2);
  NavNext = navButton("NavNext", QStringLiteral("▶"), 3);
  NavLast = navButton("NavLast", QStringLiteral("▶|"), 4);
  NavPost = navButton("NavPost", QStringLiteral("✓"), 8);
  NavCancel = navButton("NavCancel", QStringLiteral("✗"), 9);
  auto button = [this](const char* name, const QString& text) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
  };
  Button1 = button("Button1", GetResText(QStringLiteral("chtex5")));
  Button2 = button("Button2", GetResText(QStringLiteral("chtex4")));
  Button3 = button("Button3", GetResText(QStringLiteral("chtex7")));
  Button4 = button("Button4", GetResText(QStringLiteral("chtex_help")));
  BitBtn1 = button("BitBtn1", GetResText(QStringLiteral("chtex_commit")));
  BitBtn1->setToolTip(GetResText(QStringLiteral("chtex_commithint")));
  RestoreButton = button("RestoreButton", GetResText(QStringLiteral("chtex_restore")));
  RestoreButton->setToolTip(GetResText(QStringLiteral("chtex_restorehint")));
  // Stays disabled until SetHelp supplies a function to call.
  Button4->setEnabled(false);

  // Layout: files and roles on the left, the texts in the middle, the preview on the right.
  auto* left = new QVBoxLayout;
  left->addWidget(Label5);
  left->addWidget(ListBox1, 3);
  left->addWidget(Label6);
  left->addWidget(Label4);
  auto* searchRow = new QHBoxLayout;
  searchRow->addWidget(Edit1);
  searchRow->addWidget(Button2);
  left->addLayout(searchRow);
  left->addWidget(ListBox2, 2);
  auto* middle = new QVBoxLayout;
  middle->addWidget(Label1);
  middle->addWidget(DBMemo3);
  middle->addWidget(Label2);
  middle->addWidget(DBMemo6);
  middle->addWidget(PageControl1, 3);
  auto* nav = new QHBoxLayout;
  for (QToolButton* b : {NavFirst, NavPrior, NavNext, NavLast, NavPost, NavCancel}) nav->addWidget(b);
  nav->addStretch();
  nav->addWidget(RestoreButton);
  nav->addWidget(BitBtn1);
  middle->addLayout(nav);
  middle->addWidget(DBGrid1, 2);
  auto* right = new QVBoxLayout;
  right->addWidget(Label3);
  right->addWidget(EmbeddedWB1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Button3);
  buttons->addWidget(Button4);
  buttons->addStretch();
  buttons->addWidget(Button1);
  right->addLayout(buttons);
  auto* top = new QHBoxLayout(this);
  top->addLayout(left, 2);
  top->addLayout(middle, 4);
  top->addLayout(right, 4);
  resize(1180, 720);

  setWindowTitle(GetResText(QStringLiteral("chtex2")));
  // Only the edition's language is shown: its tabs, its comment.
  PageControl1->setTabVisible(en ? 0 : 2, false);
  PageControl1->setTabVisible(en ? 1 : 3, false);
  (en ? Label1 : Label2)->setVisible(false);
  (en ? DBMemo3 : DBMemo6)->setVisible(false);
  // Hidden tabs keep their index, so tab numbers still match kTabColumns. The tab is chosen before
  // currentChanged is connected, so no preview is made yet.
  PageControl1->setCurrentIndex(en ? 2 : 0);

  connect(ListBox1, &QListWidget::itemClicked, this, [this] { ListBox1Click(); });
  // Moving through the list with the keyboard gives no itemClicked, so a change of row loads the
  // file too, unless the code itself moved the row.
  connect(ListBox1, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0 && row != fileRow_ && !loading_) ListBox1Click();
  });
  connect(ListBox1, &QListWidget::itemEntered, this, [this](QListWidgetItem* item) {
    const QString role = item->toolTip();
    if (ListBox1->toolTip() == role) return;
    ListBox1->setToolTip(role);
    QToolTip::showText(QCursor::pos(), role, ListBox1);
  });
  connect(PageControl1, &QTabWidget::currentChanged, this, [this](int tab) {
    if (!loading_ && tab >= 0) ShowPreview(Memo(tab));
  });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  connect(Edit1, &QLineEdit::returnPressed, this, [this] { Button2Click(); });
  connect(ListBox2, &QListWidget::itemClicked, this, [this] { ListBox2Click(); });
  connect(Button3, &QPushButton::clicked, this, [this] {
    TLegendesmodiftextes legend(this);
    legend.exec();
  });
  connect(Button4, &QPushButton::clicked, this, [this] {
    if (help_) help_(kHelpContext);
  });
  connect(Button1, &QPushButton::clicked, this, [this] { close(); });
  connect(BitBtn1, &QPushButton::clicked, this, [this] { Post(); });
  connect(RestoreButton, &QPushButton::clicked, this, [this] { RestoreOriginal(); });
  connect(NavFirst, &QToolButton::clicked, this, [this] { MoveTo(0); });
  connect(NavPrior, &QToolButton::clicked, this, [this] { MoveTo(pos_ - 1); });
  connect(NavNext, &QToolButton::clicked, this, [this] { MoveTo(pos_ + 1); });
  connect(NavLast, &QToolButton::clicked, this, [this] { MoveTo(int(rows_.size()) - 1); });
  connect(NavPost, &QToolButton::clicked, this, [this] { Post(); });
  connect(NavCancel, &QToolButton::clicked, this, [this] { Cancel(); });
  // MoveTo sets the grid's current cell through ShowRecord; the test against pos_ and loading_
  // keep that from coming back here as another move.
  connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this](int row) {
    if (!loading_ && row >= 0 && row != pos_) MoveTo(row);
  });
  connect(DBGrid1, &QTableWidget::cellChanged, this, [this](int row, int) {
    if (loading_ || row != pos_) return;
    // The grid edits the comment of the edition in place.
    QLineEdit* comment = english() ? DBMemo6 : DBMemo3;
    // setText does not emit textEdited, so the edit has to be marked by hand on the next line.
    comment->setText(DBGrid1->item(row, 0)->text());
    dirty_ = true;
  });
  auto* save = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
  save->setContext(Qt::WindowShortcut);
  connect(save, &QShortcut::activated, this, [this] { Post(); });

  files_ = ParseFilesInterps(LoadTextFile(filesList.isEmpty() ? LangResPath(QStringLiteral("FilesInterps.txt"))
                                                              : filesList));
  loading_ = true;
  for (const TTextFileEntry& f : files_) {
    auto* item = new QListWidgetItem(f.Display, ListBox1);
    item->setToolTip(f.Role);
  }
  loading_ = false;
  if (!files_.empty()) {
    ListBox1->setCurrentRow(0);
    // Setting the row normally loads the file through currentRowChanged; this covers the case
    // where no change was signalled.
    if (fileRow_ != 0) ListBox1Click();
  }
  QApplication::restoreOverrideCursor();
}

TChangeText::~TChangeText() {
  for (const QString& page : written_) QFile::remove(page);
}

void TChangeText::SetHelp(std::function<void(int)> help) {
  help_ = std::move(help);
  Button4->setEnabled(bool(help_));
}

bool TChangeText::english() const { return Language() == LangEnglish; }

// Post relies on this order: the text of the edition's first tab, that of its second tab, then the
// comment.
QStringList TChangeText::EditedColumns() const {
  return english() ? QStringList{QStringLiteral("TextME"), QStringLiteral("TextFE"), QStringLiteral("CommentE")}
                   : QStringList{QStringLiteral("TextM"), QStringLiteral("TextF"), QStringLiteral("Comment")};
}

// Tab numbers do not follow the memo names: DBMemo3 is a comment line, so tab 2 is DBMemo4 and tab
// 3 is DBMemo5.
QPlainTextEdit* TChangeText::Memo(int tab) const {
  switch (tab) {
    case 0: return DBMemo1;
    case 1: return DBMemo2;
    case 2: return DBMemo4;
    case 3: return DBMemo5;
    default: return nullptr;
  }
}

// The pointer leads into rows_ and is void once LoadFile refills it; it is null when no text is on
// show.
const TEditedText* TChangeText::CurrentText() const {
  return pos_ >= 0 && pos_ < int(rows_.size()) ? &rows_[size_t(pos_)] : nullptr;
}

// Drops whatever is unsaved, so callers run Post first. It leaves pos_ at -1: the caller chooses a
// text and calls ShowRecord.
void TChangeText::LoadFile(int fileRow) {
  rows_.clear();
  pos_ = -1;
  dirty_ = false;
  fileRow_ = fileRow;
  if (fileRow < 0 || fileRow >= int(files_.size())) return;
  // The texts as written, not as the pages take them: the user gets back what was typed.
  SqlDatabase& db = DataModule().Connection();
  SqlQuery q(db);
  if (q.Prepare(QStringLiteral("SELECT compteur, TextM, TextF, TextME, TextFE, Comment, CommentE FROM %1 "
                               "WHERE filename = ?1 ORDER BY compteur")
                    .arg(TextsAsWritten(db)))) {
    q.Bind(1, files_[size_t(fileRow)].File);
    for (q.Open(); !q.Eof(); q.Next()) {
      TEditedText t;
      t.File = files_[size_t(fileRow)].File;
      t.Counter = q.Field(0).toInt();
      // Field 0 is the counter, so text column i is field i + 1. The values are kept under the
      // names the query returns, and the query must select at least as many text columns as
      // UserTextColumns lists.
      for (int i = 0; i < UserTextColumns().size(); ++i) t.Values.insert(q.FieldName(i + 1), q.FieldText(i + 1));
      rows_.push_back(std::move(t));
    }
  }
  FillGrid();
}

void TChangeText::FillGrid() {
  // Setting items fires cellChanged, and changing the row count can move the current cell; neither
  // may be taken for an edit or a move.
  loading_ = true;
  const QString column = english() ? QStringLiteral("CommentE") : QStringLiteral("Comment");
  DBGrid1->setRowCount(int(rows_.size()));
  for (size_t i = 0; i < rows_.size(); ++i)
    DBGrid1->setItem(int(i), 0, new QTableWidgetItem(rows_[i].Values.value(column).toString()));
  loading_ = false;
}

// Fills all fields from the current text, or empties them when pos_ is -1. Edits still in the
// fields are lost, so it runs after Post or when they are meant to go.
void TChangeText::ShowRecord() {
  loading_ = true;
  const TEditedText* t = CurrentText();
  for (int tab = 0; tab < 4; ++tab)
    Memo(tab)->setPlainText(t ? t->Values.value(QLatin1String(kTabColumns[tab])).toString() : QString());
  DBMemo3->setText(t ? t->Values.value(QStringLiteral("Comment")).toString() : QString());
  DBMemo6->setText(t ? t->Values.value(QStringLiteral("CommentE")).toString() : QString());
  // Taken after the fields are filled and before the user can type, as the state Post compares
  // with.
  KeepShownTexts();
  if (pos_ >= 0) DBGrid1->setCurrentCell(pos_, 0);
  loading_ = false;
  // Cleared before the preview and not after it: ShowPreview may correct the text itself and set
  // dirty_ again, and that correction must still be written.
  dirty_ = false;
  ShowPreview(Memo(PageControl1->currentIndex()));
}

// Writes the shown text if it was edited. True also means there was nothing to write; false comes
// only from a failed write, after the user was told, and callers must then stay on this text.
bool TChangeText::Post() {
  if (!dirty_ || pos_ < 0 || pos_ >= int(rows_.size())) return true;
  TEditedText& t = rows_[size_t(pos_)];
  const QStringList columns = EditedColumns();
  // A text shown as it was loaded goes back as it was written; one the user changed goes
  // back with its line ends as the text wrote them.
  const auto written = [&t](const QString& column, const QString& now, const QString& loaded) {
    const QString original = t.Values.value(column).toString();
    // The memo shows "a\r\nb" as "a\nb". Left alone, the stored "a\r\nb" goes back unchanged;
    // edited to "a\nbc", it is written as "a\r\nbc", because the stored text used "\r\n".
    if (now == loaded) return original;
    return original.contains(QLatin1String("\r\n")) ? QString(now).replace(u'\n', QLatin1String("\r\n")) : now;
  };
  // Indexes into shown_: 0 to 3 are the tabs, 4 is Comment and 5 is CommentE. The English edition
  // therefore compares entries 2, 3 and 5, the other one 0, 1 and 4.
  const int first = english() ? 2 : 0;
  const int comment = english() ? 5 : 4;
  QVariantMap values;
  values.insert(columns[0], written(columns[0], MemoText(Memo(first)), shown_[first]));
  values.insert(columns[1], written(columns[1], MemoText(Memo(first + 1)), shown_[first + 1]));
  values.insert(columns[2], written(columns[2], (english() ? DBMemo6 : DBMemo3)->text(), shown_[comment]));
  QString error;
  if (!WriteUserText(DataModule().Connection(), t.File, t.Counter, values, &error)) {
    ShowErrorBox(FormatResText(QStringLiteral("chtex_writefail"), t.File, t.Counter, error));
    return false;
  }
  // The copy in memory changes only after the database accepted the write, and the compared state
  // is then taken afresh, so a second Post starts from what is now stored. After a failure the
  // edit stays marked and can be tried again.
  for (auto it = values.cbegin(); it != values.cend(); ++it) t.Values.insert(it.key(), it.value());
  KeepShownTexts();
  dirty_ = false;
  // Otherwise the grid's cellChanged would mark the text just written as edited again.
  loading_ = true;
  if (QTableWidgetItem* item = DBGrid1->item(pos_, 0)) item->setText(values.value(columns[2]).toString());
  loading_ = false;
  return true;
}

// Puts the shipped text back in the database first, then in rows_ and the fields. Unsaved typing
// is not written beforehand, since it is being replaced.
void TChangeText::RestoreOriginal() {
  if (pos_ < 0 || pos_ >= int(rows_.size())) return;
  TEditedText& t = rows_[size_t(pos_)];
  QString error;
  if (!RestoreShippedText(DataModule().Connection(), t.File, t.Counter, &error)) {
    ShowErrorBox(FormatResText(QStringLiteral("chtex_writefail"), t.File, t.Counter, error));
    return;
  }
  const QVariantMap shipped = ShippedText(DataModule().Connection(), t.File, t.Counter);
  // Only the columns ShippedText returns are replaced; the others keep their values.
  for (auto it = shipped.cbegin(); it != shipped.cend(); ++it) t.Values.insert(it.key(), it.value());
  loading_ = true;
  if (QTableWidgetItem* item = DBGrid1->item(pos_, 0))
    item->setText(t.Values.value(english() ? QStringLiteral("CommentE") : QStringLiteral("Comment")).toString());
  loading_ = false;
  dirty_ = false;
  ShowRecord();
}

// Goes back to the values in rows_, which are those of the last successful Post or load, without
// reading the database.
void TChangeText::Cancel() {
  if (pos_ < 0) return;
  dirty_ = false;
  ShowRecord();
}

// Positions outside the list are brought to its ends: with three texts, "next" on the last asks
// for 3, gets 2, and returns at once because that text is already shown. True means the asked text
// is on show.
bool TChangeText::MoveTo(int position) {
  if (rows_.empty()) return false;
  position = std::clamp(position, 0, int(rows_.size()) - 1);
  if (position == pos_) return true;
  // The edited text is written before another one is shown; a failed write keeps it here.
  if (!Post()) {
    // The grid may already have moved its selection to the refused row; it goes back to the text
    // still being edited, without starting another move.
    loading_ = true;
    DBGrid1->setCurrentCell(pos_, 0);
    loading_ = false;
    return false;
  }
  pos_ = position;
  ShowRecord();
  return true;
}

void TChangeText::ListBox1Click() {
  const int row = ListBox1->currentRow();
  if (row < 0) return;
  // Posted before LoadFile, which would discard the edit. If the write fails, the list selection
  // returns to the file whose text is still open.
  if (!Post()) {
    loading_ = true;
    ListBox1->setCurrentRow(fileRow_);
    loading_ = false;
    return;
  }
  LoadFile(row);
  Label6->setText(files_[size_t(row)].Role);
  if (rows_.empty()) {
    // With pos_ still -1, this empties the fields, so that no text of the previous file stays on
    // show.
    ShowRecord();
    return;
  }
  pos_ = 0;
  ShowRecord();
}

void TChangeText::ShowPreview(QPlainTextEdit* memo) {
  if (!memo) return;
  // The template must leave two div elements and the body open, since the end added below closes
  // them.
  const QString base = ReadPageTemplate(LangResPath(QStringLiteral("base-modif-text.html")));
  QString text = MemoText(memo);
  const QString cleaned = QString(text).replace(QStringLiteral("</ "), QStringLiteral("</"), Qt::CaseInsensitive);
  if (cleaned != text) {
    // The blank after "</" goes from the text itself (the text is then being edited).
    memo->setPlainText(cleaned);
    dirty_ = true;
    text = cleaned;
  }
  // Named by the program's process as well: another program of the same folder (a second
  // edition, a test running beside) numbers its previews from 0 too, and deletes its own.
  const QString page = LangResPath(
      QStringLiteral("change-text%1-%2.html").arg(QCoreApplication::applicationPid()).arg(gPreviewNumber++));
  // Previewed as a page takes it: the markup a text may carry, none that would run, in a
  // page whose policy runs nothing of a text that got past the filter (a shipped one).
  SaveStrToFile(page, base + FilterUserMarkup(text) + QStringLiteral("\r\n</div></div></body></html>"));
  // Remembered for the destructor, which deletes the pages only when the editor goes, as the
  // browser may still be showing one.
  written_ << page;
  EmbeddedWB1->Page()->LoadFile(page);
  emit previewShown(page);
}

// Read back from the widgets rather than from rows_, because they may alter what they are given:
// line ends become "\n" and long comments are cut. Comparing with rows_ would show changes nobody
// made.
void TChangeText::KeepShownTexts() {
  for (int tab = 0; tab < 4; ++tab) shown_[tab] = MemoText(Memo(tab));
  shown_[4] = DBMemo3->text();
  shown_[5] = DBMemo6->text();
}

bool TChangeText::eventFilter(QObject* watched, QEvent* event) {
  // Ctrl+S in a memo writes the text (the window's shortcut does it elsewhere).
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_S && key->modifiers() == Qt::ControlModifier)
      for (int tab = 0; tab < 4; ++tab)
        if (watched == Memo(tab)) {
          // The key counts as handled even if the write fails, as Post has then already told the
          // user.
          Post();
          return true;
        }
  }
  // Typing alone does not refresh the preview; releasing a mouse button in a memo does. The event
  // is still passed on, so the memo handles the click as usual.
  if (event->type() == QEvent::MouseButtonRelease)
    for (int tab = 0; tab < 4; ++tab)
      if (watched == Memo(tab)->viewport()) ShowPreview(Memo(tab));
  return QDialog::eventFilter(watched, event);
}

void TChangeText::Button2Click() {
  // Capitals without accents, ligatures spelled out: "NOEUD" finds "nœud".
  const QString needle = FoldUpperForSearch(Edit1->text());
  ListBox2->clear();
  if (needle.isEmpty()) return;
  // The search reads the database, so text typed but not yet written would be missed without this.
  if (!Post()) return;
  // Keyed by lower-case file name, because names in the list and in the database may differ in
  // case. If a file is listed twice, its first display name is kept.
  QHash<QString, QString> displays;
  for (const TTextFileEntry& f : files_)
    if (!displays.contains(f.File.toLower())) displays.insert(f.File.toLower(), f.Display);
  const bool en = english();
  SqlDatabase& db = DataModule().Connection();
  SqlQuery q(db);
  if (!q.Prepare(QStringLiteral("SELECT filename, compteur, %1 FROM %2 ORDER BY rowid")
                     .arg(en ? QStringLiteral("TextME, TextFE") : QStringLiteral("TextM, TextF"), TextsAsWritten(db))))
    return;
  for (q.Open(); !q.Eof(); q.Next()) {
    const QString file = q.FieldText(0);
    if (file.compare(QLatin1String("Helps"), Qt::CaseInsensitive) == 0) continue;
    // Each text has two variants, and one that matches in both gives two rows. The code tells them
    // apart: in the English edition v = 1 is TextFE with "EF", otherwise TextF with "FF".
    for (int v = 0; v < 2; ++v)
      // A text that begins with the word counts as well as one where it comes later.
      if (FoldUpperForSearch(q.FieldText(2 + v)).contains(needle))
        ListBox2->addItem(SearchResultRow(displays.value(file.toLower()), q.Field(1).toInt(),
                                          QLatin1String(kTabCodes[en ? 2 + v : v])));
  }
}

// Opens the first file listed under this name. An unknown name returns false, and so does a failed
// write, after which ListBox1Click has put the old row back.
bool TChangeText::SelectFileOfDisplay(const QString& display) {
  for (int i = 0; i < ListBox1->count(); ++i)
    if (ListBox1->item(i)->text() == display) {
      if (i == fileRow_) return true;
      // The row is set silently and the file then loaded by one direct call; otherwise the change
      // of row would load it as well.
      loading_ = true;
      ListBox1->setCurrentRow(i);
      loading_ = false;
      ListBox1Click();
      return fileRow_ == i;
    }
  return false;
}

void TChangeText::ListBox2Click() {
  QListWidgetItem* item = ListBox2->currentItem();
  TSearchResultRef ref;
  if (!item || !ParseSearchResultRow(item->text(), ref)) return;
  if (!SelectFileOfDisplay(ref.Display)) return;
  // The counter, not the row's position, identifies the text; -1 remains if it is no longer in the
  // file.
  int found = -1;
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].Counter == ref.Counter) found = int(i);
  if (found < 0 || !MoveTo(found)) return;
  for (int tab = 0; tab < 4; ++tab)
    if (ref.Code == QLatin1String(kTabCodes[tab])) {
      // Keeps currentChanged from making a preview of its own, since one is made below for the
      // marked word.
      loading_ = true;
      PageControl1->setCurrentIndex(tab);
      loading_ = false;
    }
  // The word is marked once the preview of the text is loaded.
  highlightPending_ = true;
  ShowPreview(Memo(PageControl1->currentIndex()));
}

// Marks the text now in the search field, which may have changed since the results were listed.
void TChangeText::HighlightSearch() {
  const QString text = Edit1->text();
  if (text.trimmed().isEmpty()) return;
  QPointer<TChangeText> self(this);
  // The script answers later, when the editor may be gone, hence the guarded pointer. A count of 0
  // is possible even for a listed result: the search reads the text with its markup, while the
  // script looks only at the text nodes of the page.
  EmbeddedWB1->Page()->runJavaScript(HighlightScript(text), [self, text](const QVariant& count) {
    if (self && count.isValid() && count.toInt() == 0)
      ShowInfoBox(GetResText(QStringLiteral("_30134")) + QStringLiteral(": ") +
                  FormatResText(QStringLiteral("nfoundt"), text));
  });
}

void TChangeText::closeEvent(QCloseEvent* event) {
  // What was typed is written before the editor goes; a failed write keeps it open.
  if (!Post()) {
    event->ignore();
    return;
  }
  // The base class closes through reject() and so through done(), where Post finds nothing left to
  // write and returns at once.
  QDialog::closeEvent(event);
}

// Escape ends a dialog here without a close event, so the edit has to be written on this path too;
// if that fails, the editor stays open.
void TChangeText::done(int result) {
  if (!Post()) return;
  QDialog::done(result);
}
