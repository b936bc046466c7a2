/*
 * Shows an illustrated course record by record in a browser, beside a panel with its contents, the
 * visited pages, a search and bookmarks. The course object holds the cursor; the ways to a record
 * that exists set it through ShowAt and end in ShowCurrent, which writes the page, follows it in
 * the tree and the history, and loads it. The name of the last rendered file is shared state:
 * while it matches the current record nothing is rendered again, so code that needs a fresh page
 * clears it first. Settings and bookmarks are read at construction and written back at
 * destruction.
 */
#include "texts/gui/EncyclExplorer.h"
#include "foundation/gui/FileDialogs.h"

#include "foundation/DataModule.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/PagePrintMailService.h"
#include "foundation/ResTexts.h"
#include "foundation/StripPage.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "platform/gui/BrowserPage.h"
#include "texts/gui/Fontlist.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QStatusTipEvent>
#include <QStyle>
#include <QWebEngineProfile>

#include <functional>

namespace {

QString Res(const char* key) { return GetResText(QLatin1String(key)); }

}  // namespace

QString EncyclopediaDocumentsFolder() { return LanguageFolder() + QStringLiteral("documents/"); }

// The order counts: the widgets must exist before the strip, the tree and the bookmarks are put
// into them, and the tree must be filled before LoadState, which shows the first page and selects
// its node.
Tencyclexplorer::Tencyclexplorer(QWidget* owner, const QString& lang, const QString& documentsFolder)
    : QWidget(owner), lang_(lang), folder_(documentsFolder) {
  setObjectName(QStringLiteral("encyclexplorer"));
  // File names are appended straight to the folder, so it has to end with a slash.
  if (!folder_.endsWith(u'/')) folder_ += u'/';
  course_ = std::make_unique<TEncyclopediaCourse>(DataModule().Connection(), lang_, folder_);
  BuildForm();
  // The strip is the world map's, headed with the encyclopedia's own name.
  stripFile_ = WriteStripPage(GetResTextNum(19027));
  if (!stripFile_.isEmpty()) EmbeddedWB2->Page()->LoadFile(stripFile_);
  LoadTableOfContents();

  // Bookmarks: rows only; an unreadable file leaves the list empty and is never overwritten.
  const QString signets = folder_ + QStringLiteral("signets.txt");
  if (QFileInfo::exists(signets)) {
    QFile f(signets);
    if (f.open(QIODevice::ReadOnly)) {
      for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n')) {
        // A file with Windows line ends would otherwise keep a carriage return at the end of each
        // row. Rows are recognised by their opening parenthesis, which also drops the empty piece
        // after the last line end.
        const QString row = QString(line).remove(u'\r');
        if (row.startsWith(u'(')) bookmarks_ << row;
      }
    } else {
      bookmarksUnreadable_ = true;
    }
  }
  RefreshBookmarks();

  // Done before LoadState, so that the first page is loaded with the sheets already rewritten.
  for (const char* sheet : {"stylezulinterp.css", "stylezulinterpdeg.css"})
    RewriteSheetFile(folder_ + QLatin1String(sheet), RaiseSmallCssFontSizes);
  LoadState();
  UpdateButtons();
}

// The state is saved first, while the splitter and the panel it is read from still exist: child
// widgets go only after this body has run.
Tencyclexplorer::~Tencyclexplorer() {
  SaveState();
  // Only what this run wrote goes: its pages, "chapter.htm", the pictures it took out.
  course_->DeleteWrittenFiles();
  if (!stripFile_.isEmpty()) QFile::remove(stripFile_);
}

// A button under the mouse sends its tip up through its parents. The tip is shown in this window's
// own status bar, and an empty tip, sent when the mouse leaves, puts the caption back. Returning
// true stops the event from climbing on to the main window.
bool Tencyclexplorer::event(QEvent* e) {
  if (e->type() == QEvent::StatusTip) {
    const QString tip = static_cast<QStatusTipEvent*>(e)->tip();
    StatusBar1->showMessage(tip.isEmpty() ? caption_ : tip);
    return true;
  }
  return QWidget::event(e);
}

// Looks a toolbar button up by its object name, and gives nullptr for a name that BuildForm did
// not set.
QToolButton* Tencyclexplorer::Button(const char* name) const {
  for (QToolButton* b : Buttons)
    if (b->objectName() == QLatin1String(name)) return b;
  return nullptr;
}

void Tencyclexplorer::BuildForm() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  // This menu hangs on the print button. PopupMenu2 serves both the tools button and the right
  // click on the page.
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  PopupMenu1->addAction(Res("enc_print_page"), this, [this] { PrintCurrentPage(); })
      ->setObjectName(QStringLiteral("PrintRubriqueEnCours"));
  PopupMenu1->addAction(Res("enc_print_chapter"), this, [this] { PrintChapter(); })
      ->setObjectName(QStringLiteral("Imprimertoutlechapitre1"));
  PopupMenu2 = new QMenu(this);
  PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
  PopupMenu2->addAction(Res("enc_print_page"), this, [this] { PrintCurrentPage(); });
  PopupMenu2->addAction(Res("enc_print_chapter"), this, [this] { PrintChapter(); });
  PopupMenu2->addSeparator();
  PopupMenu2->addAction(Res("enc_add_bookmark"), this, [this] { AddBookmark(); });
  PopupMenu2->addAction(Res("enc_toggle_tools"), this, [this] { ToggleTools(); });
  PopupMenu2->addSeparator();
  // The numbers given to ShowToolTab are positions in PageControl1, so they depend on the order of
  // the addTab calls below: contents 0, history 1, search 2, bookmarks 3.
  PopupMenu2->addAction(Res("enc_show_toc"), this, [this] { ShowToolTab(0); });
  PopupMenu2->addAction(Res("enc_show_history"), this, [this] { ShowToolTab(1); });
  PopupMenu2->addAction(Res("enc_show_search"), this, [this] { ShowToolTab(2); });
  PopupMenu2->addAction(Res("enc_show_bookmarks"), this, [this] { ShowToolTab(3); });
  // Measured as the main window's menus are (the program's menu style draws them).
  for (QMenu* menu : {PopupMenu1, PopupMenu2}) menu->setProperty("myrelMainMeasured", true);

  // The strip of the window: the tab row of the open windows and the close and help links,
  // the full height of its page above the explorer's own toolbar.
  EmbeddedWB2 = new TBrowserView(this);
  EmbeddedWB2->setObjectName(QStringLiteral("EmbeddedWB2"));
  EmbeddedWB2->setFixedHeight(kStripHeight);
  EmbeddedWB2->Page()->SetCommandHandler([this](const QUrl& url) { return CommandPageLink(url); });
  layout->addWidget(EmbeddedWB2);

  auto* toolbar = new QWidget(this);
  toolbar->setObjectName(QStringLiteral("Panel3"));
  auto* bar = new QHBoxLayout(toolbar);
  bar->setContentsMargins(2, 2, 2, 2);
  // One row of the toolbar. A row has either an action or a menu: when the menu is set, the action
  // is left empty and is not connected.
  struct ButtonDef {
    const char* name;
    const char* hint;
    const char* text;
    std::function<void()> act;
    QMenu* menu;
  };
  const ButtonDef defs[] = {
      {"Button10", "enc_chapter_start", "|◀", [this] { ChapterStart(); }, nullptr},
      {"Button11", "enc_previous", "◀", [this] { PreviousDocument(); }, nullptr},
      {"Button14", "enc_next", "▶", [this] { NextDocument(); }, nullptr},
      {"Button15", "enc_chapter_end", "▶|", [this] { ChapterEnd(); }, nullptr},
      {"Button12", "enc_history_back", "↶", [this] { HistoryBack(); }, nullptr},
      {"Button13", "enc_history_forward", "↷", [this] { HistoryForward(); }, nullptr},
      {"Button3", "enc_add_bookmark", "★", [this] { AddBookmark(); }, nullptr},
      {"Button7", "enc_print", "⎙", nullptr, PopupMenu1},
      {"Button1", "enc_save", "💾", [this] { SaveText(); }, nullptr},
      {"Button6", "enc_copy", "⧉", [this] { CopyText(); }, nullptr},
      {"Button9", "enc_font", "A", [this] { ChangeFont(); }, nullptr},
      {"Button2", "enc_tools", "☰", nullptr, PopupMenu2},
      {"Button8", "enc_help", "?", [this] { ShowHelpDocument(); }, nullptr},
  };
  for (const ButtonDef& d : defs) {
    auto* b = new QToolButton(toolbar);
    // UpdateButtons finds the buttons again by these names, so a name changed in the table must be
    // changed there too.
    b->setObjectName(QLatin1String(d.name));
    b->setText(QString::fromUtf8(d.text));
    b->setToolTip(Res(d.hint));
    b->setStatusTip(Res(d.hint));
    if (d.menu) {
      // A split button: the arrow drops the menu down, the main part pops it up below.
      b->setMenu(d.menu);
      b->setPopupMode(QToolButton::MenuButtonPopup);
      // The menu pointer is copied into the lambda because the table is local and gone when the
      // button is clicked.
      connect(b, &QToolButton::clicked, this, [b, menu = d.menu] {
        menu->popup(b->mapToGlobal(QPoint(0, b->height())));
      });
    } else {
      connect(b, &QToolButton::clicked, this, d.act);
    }
    bar->addWidget(b);
    Buttons.push_back(b);
  }
  bar->addStretch(1);
  layout->addWidget(toolbar);

  Splitter2 = new QSplitter(Qt::Horizontal, this);
  Splitter2->setObjectName(QStringLiteral("Splitter2"));
  PageControl1 = new QTabWidget(Splitter2);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  TreeView1 = new QTreeWidget(PageControl1);
  TreeView1->setObjectName(QStringLiteral("TreeView1"));
  TreeView1->setHeaderHidden(true);
  // Each tree item carries its index in nodes_. A null item, as when the tree is emptied, counts
  // as -1 and is ignored, and so is a selection made by ShowCurrent itself, which raises
  // selectingNode_ meanwhile. A node without a link only unfolds.
  const auto chooseNode = [this](QTreeWidgetItem* item) {
    const int n = item ? item->data(0, Qt::UserRole).toInt() : -1;
    if (selectingNode_ || n < 0 || n >= int(nodes_.size())) return;
    item->setExpanded(true);
    if (!nodes_[size_t(n)].Link.isEmpty()) ShowFileName(nodes_[size_t(n)].Link);
  };
  // Both signals are needed: the keyboard changes the current item without a click, and a click on
  // the item that is already current changes nothing but should still show its page. When one
  // click raises both, the second call finds the record already rendered.
  connect(TreeView1, &QTreeWidget::itemClicked, this, chooseNode);
  connect(TreeView1, &QTreeWidget::currentItemChanged, this, chooseNode);
  // A node with children shows an open book while expanded, a closed one otherwise.
  connect(TreeView1, &QTreeWidget::itemExpanded, this,
          [this](QTreeWidgetItem* item) { item->setIcon(0, style()->standardIcon(QStyle::SP_DirOpenIcon)); });
  connect(TreeView1, &QTreeWidget::itemCollapsed, this,
          [this](QTreeWidgetItem* item) { item->setIcon(0, style()->standardIcon(QStyle::SP_DirClosedIcon)); });
  PageControl1->addTab(TreeView1, Res("enc_tab_toc"));
  ListBox1 = new QListWidget(PageControl1);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  connect(ListBox1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    // The index is set before the page is shown, and the flag keeps ShowCurrent from working it
    // out again.
    historyIndex_ = ListBox1->row(item);
    historyNavigation_ = true;
    // The text is passed as a copy of its own, which matters because showing the page can rebuild
    // the list and delete the clicked item.
    ShowRow(item->text());
    historyNavigation_ = false;
    UpdateButtons();
  });
  PageControl1->addTab(ListBox1, Res("enc_tab_history"));
  auto* searchPanel = new QWidget(PageControl1);
  auto* searchLayout = new QVBoxLayout(searchPanel);
  auto* searchRow = new QHBoxLayout;
  Edit1 = new QLineEdit(searchPanel);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Button4 = new QPushButton(QStringLiteral("🔍"), searchPanel);
  Button4->setObjectName(QStringLiteral("Button4"));
  Button4->setToolTip(Res("enc_search_button"));
  searchRow->addWidget(Edit1, 1);
  searchRow->addWidget(Button4);
  searchLayout->addLayout(searchRow);
  ListBox2 = new QListWidget(searchPanel);
  ListBox2->setObjectName(QStringLiteral("ListBox2"));
  searchLayout->addWidget(ListBox2, 1);
  connect(Button4, &QPushButton::clicked, this, [this] { Search(Edit1->text()); });
  connect(Edit1, &QLineEdit::returnPressed, this, [this] { Search(Edit1->text()); });
  connect(ListBox2, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { ShowRow(item->text()); });
  PageControl1->addTab(searchPanel, Res("enc_tab_search"));
  auto* marksPanel = new QWidget(PageControl1);
  auto* marksLayout = new QVBoxLayout(marksPanel);
  ListBox3 = new QListWidget(marksPanel);
  ListBox3->setObjectName(QStringLiteral("ListBox3"));
  SpeedButton1 = new QPushButton(Res("enc_delete_bookmark"), marksPanel);
  SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
  marksLayout->addWidget(ListBox3, 1);
  marksLayout->addWidget(SpeedButton1);
  connect(ListBox3, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { ShowRow(item->text()); });
  connect(SpeedButton1, &QPushButton::clicked, this, [this] { DeleteSelectedBookmark(); });
  PageControl1->addTab(marksPanel, Res("enc_tab_bookmarks"));
  // Connected only after all the tabs are added: the first addTab already changes the current tab,
  // and RefreshBookmarks would then reach for ListBox3 before it is made.
  connect(PageControl1, &QTabWidget::currentChanged, this, [this] { RefreshBookmarks(); });

  auto* right = new QWidget(Splitter2);
  auto* rightLayout = new QHBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  rightLayout->setSpacing(0);
  Button5 = new QPushButton(QStringLiteral("◀"), right);
  Button5->setObjectName(QStringLiteral("Button5"));
  Button5->setFixedWidth(14);
  connect(Button5, &QPushButton::clicked, this, [this] { ToggleTools(); });
  rightLayout->addWidget(Button5);
  auto* pages = new QVBoxLayout;
  WebBrowser2 = new TBrowserView(right);
  WebBrowser2->setObjectName(QStringLiteral("WebBrowser2"));
  WebBrowser2->Page()->SetCommandHandler([this](const QUrl& url) { return PageLink(url); });
  // The browser's own context menu gives way to PopupMenu2.
  WebBrowser2->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(WebBrowser2, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu2->popup(WebBrowser2->mapToGlobal(at)); });
  // The signal carries the file name of the record, which ShowCurrent sets before it starts the
  // load. For the page about an absent record the name is empty. The result of the load is not
  // looked at.
  connect(WebBrowser2->Page(), &QWebEnginePage::loadFinished, this, [this](bool) { emit pageShown(lastRendered_); });
  pages->addWidget(WebBrowser2, 1);
  rightLayout->addLayout(pages, 1);
  Splitter2->addWidget(PageControl1);
  Splitter2->addWidget(right);
  // When the window is resized the page side takes the change in width and the tool panel keeps
  // its own.
  Splitter2->setStretchFactor(1, 1);
  layout->addWidget(Splitter2, 1);

  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->setSizeGripEnabled(false);
  layout->addWidget(StatusBar1);

  // The shortcuts act only while the focus is in this widget or one of its children, so the same
  // keys stay free for the rest of the program.
  const auto key = [this](const QKeySequence& seq, std::function<void()> act) {
    auto* s = new QShortcut(seq, this);
    s->setContext(Qt::WidgetWithChildrenShortcut);
    connect(s, &QShortcut::activated, this, act);
  };
  key(QKeySequence(Qt::Key_F7), [this] { PrintChapter(); });
  key(QKeySequence(Qt::CTRL | Qt::Key_F), [this] {
    // The tab comes to the front first, since a field on a hidden page cannot take the focus at
    // once.
    ShowToolTab(2);
    Edit1->setFocus();
  });
  key(QKeySequence(Qt::CTRL | Qt::Key_H), [this] { ShowToolTab(1); });
  // The bookmarks on Ctrl+G: Ctrl+L stays the main window's list of open windows, the way out
  // of this tab by the keyboard.
  key(QKeySequence(Qt::CTRL | Qt::Key_G), [this] {
    ShowToolTab(3);
    ListBox3->setFocus();
  });
  key(QKeySequence(Qt::CTRL | Qt::Key_O), [this] { ToggleTools(); });
  key(QKeySequence(Qt::CTRL | Qt::Key_P), [this] { PrintCurrentPage(); });
  key(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { AddBookmark(); });
  key(QKeySequence(Qt::CTRL | Qt::Key_T), [this] { ShowToolTab(0); });
  key(QKeySequence(Qt::Key_F1), [this] { ShowHelpDocument(); });
}

// Fills the tree from the contents file; without the file it stays empty. nodes_ and items_ run in
// parallel, so one index gives both a record and its tree item, and both are emptied together with
// the tree because clearing it deletes the items.
void Tencyclexplorer::LoadTableOfContents() {
  TreeView1->clear();
  nodes_.clear();
  items_.clear();
  QFile f(folder_ + QStringLiteral("TocCours.txt"));
  if (!f.open(QIODevice::ReadOnly)) return;
  const auto toc = ParseTableOfContents(QString::fromUtf8(f.readAll()).remove(u'\r').split(u'\n'));
  for (const TTocEntry& e : toc) {
    // The parent is looked up among the items already made, so a parent has to come before its
    // children. If the third entry has parent 0, it hangs under items_[0] and gets the number 2.
    QTreeWidgetItem* item = e.Parent < 0 ? new QTreeWidgetItem(TreeView1) : new QTreeWidgetItem(items_[size_t(e.Parent)]);
    item->setText(0, e.Rec.Title);
    item->setData(0, Qt::UserRole, int(nodes_.size()));
    item->setIcon(0, style()->standardIcon(e.Rec.ImageIndex == 0 ? QStyle::SP_DirClosedIcon : QStyle::SP_FileIcon));
    nodes_.push_back(e.Rec);
    items_.push_back(item);
  }
}

// Reads what SaveState wrote, with a default for each missing value, then shows the page of the
// last run. The sheets get their font before that page is loaded.
void Tencyclexplorer::LoadState() {
  const QString ini = folder_ + QStringLiteral("brs.ini");
  QSettings s(ini, QSettings::IniFormat);
  QString last = s.value(QStringLiteral("FILES/Last")).toString();
  // The name is also empty when the last run ended on the page about an absent record; the course
  // then opens at its default page.
  if (last.isEmpty()) last = EncPathToUrl(folder_ + QStringLiteral("t1_conseils.htm"));
  fontFamily_ = NormalizeCourseFontFamily(s.value(QStringLiteral("FONTES/fnt"), QStringLiteral("arial")).toString());
  fontSize_ = s.value(QStringLiteral("FONTES/size"), 10).toInt();
  splitterWidth_ = s.value(QStringLiteral("WINDOW_POS/Splitter"), 200).toInt();
  if (splitterWidth_ <= 0) splitterWidth_ = 200;
  const bool visible = s.value(QStringLiteral("WINDOW_POS/TMVisible"), true).toBool();
  const char* sides[] = {"Top", "Bottom", "Left", "Right"};
  for (int i = 0; i < 4; ++i)
    margins_[i] = s.value(QStringLiteral("MARGINS/") + QLatin1String(sides[i]), margins_[i]).toDouble();
  ApplyFontToSheets();
  // The page side is asked for at least 400: with a window 500 wide and a panel of 200 it is given
  // 400, not 300, and the splitter scales the two to the room it has.
  Splitter2->setSizes({splitterWidth_, std::max(400, width() - splitterWidth_)});
  PageControl1->setVisible(visible);
  Button5->setText(visible ? QStringLiteral("◀") : QStringLiteral("▶"));
  if (PageControl1->currentIndex() == 1) PageControl1->setCurrentIndex(0);
  // Emptied before ShowCurrent, so that the first page becomes row 0 of the history.
  history_.clear();
  historyIndex_ = -1;

  // The saved value may be a bare file name or the address built above; only its file name is
  // looked up. When it is not found the cursor stays where the course object has it.
  const int found = course_->FindFileName(UrlFileNamePart(last));
  if (found >= 0) course_->SetCursor(found);
  ShowCurrent();
}

// Writes the settings as plain text under the section and key names that LoadState reads, so a key
// renamed here must be renamed there. The bookmarks go to their own file.
void Tencyclexplorer::SaveState() {
  const char* sides[] = {"Top", "Bottom", "Left", "Right"};
  QString text;
  text += QStringLiteral("[FILES]\nLast=%1\n\n").arg(lastRendered_);
  text += QStringLiteral("[FONTES]\nfnt=%1\nsize=%2\n\n").arg(fontFamily_).arg(fontSize_);
  // A panel hidden while the window is visible has no width in the splitter, so the width kept by
  // ToggleTools is saved instead. The same value steps in below when the splitter reports 0.
  const int width = PageControl1->isVisible() || !isVisible() ? Splitter2->sizes().value(0) : splitterWidth_;
  text += QStringLiteral("[WINDOW_POS]\nSplitter=%1\nTMVisible=%2\n\n")
              .arg(width > 0 ? width : splitterWidth_)
              .arg(PageControl1->isVisibleTo(this) ? QStringLiteral("true") : QStringLiteral("false"));
  text += QStringLiteral("[INDEX]\nFIndex=%1\n\n[MARGINS]\n").arg(historyIndex_);
  for (int i = 0; i < 4; ++i) text += QStringLiteral("%1=%2\n").arg(QLatin1String(sides[i])).arg(margins_[i], 0, 'f', 2);
  WriteTextFileAtomically(folder_ + QStringLiteral("brs.ini"), text);
  WriteBookmarks();
}

// Changes only the files on disk. A page already on screen keeps its look until it is loaded
// again, which both callers see to afterwards.
void Tencyclexplorer::ApplyFontToSheets() {
  for (const char* sheet : {"stylezulinterp.css", "stylezulinterpdeg.css"}) {
    SetSheetFileFontFamily(folder_ + QLatin1String(sheet), fontFamily_);
    RewriteSheetFile(folder_ + QLatin1String(sheet), AddCssBackground);
  }
}

void Tencyclexplorer::WriteBookmarks() {
  // A file that could not be read is the user's still: never overwritten.
  if (bookmarksUnreadable_) return;
  // Each row ends with a line feed, the last one too, and an empty list writes an empty file, so
  // deleted bookmarks do not come back at the next start.
  WriteTextFileAtomically(folder_ + QStringLiteral("signets.txt"),
                          bookmarks_.isEmpty() ? QString() : bookmarks_.join(u'\n') + u'\n');
}

// The status bar is written each time, since a tip may have replaced its text. The title and the
// signal follow only a real change, so listeners are not told the same caption twice.
void Tencyclexplorer::SetCaption(const QString& caption) {
  StatusBar1->showMessage(caption);
  if (caption == caption_) return;
  caption_ = caption;
  setWindowTitle(caption);
  emit captionChanged(caption);
}

// Brings the window in line with the course's cursor. When the record's file is the one last
// rendered, in either case of letters, only the buttons are updated: no page is written, and the
// history stays as it is. Without a current record the caption says so and the page is left alone.
void Tencyclexplorer::ShowCurrent() {
  const TCoursRecord* r = course_->Current();
  if (!r) {
    SetCaption(Res("enc_no_course"));
    return;
  }
  const QString file = r->FileName.trimmed();
  if (file.compare(lastRendered_, Qt::CaseInsensitive) != 0) {
    const QString page = course_->WriteRecordPage(*r);
    for (size_t i = 0; i < nodes_.size(); ++i)
      if (nodes_[i].Link.compare(file, Qt::CaseInsensitive) == 0) {
        // Selecting the item raises currentItemChanged, which would ask for the same page again
        // from inside this call; the flag makes chooseNode ignore it.
        selectingNode_ = true;
        TreeView1->setCurrentItem(items_[i]);
        selectingNode_ = false;
        break;
      }
    const QString row = CoursRow(*r);
    // A record stands once in the history, and a new visit moves the index to its row. After A, B
    // and C, a link back to A leaves three rows and sets the index to 0, so the back button goes
    // grey and the forward button leads to B.
    if (!history_.contains(row)) history_ << row;
    if (!historyNavigation_) historyIndex_ = int(history_.indexOf(row));
    ShowHistoryList();
    SetCaption(FormatResText(QStringLiteral("enc_caption"), r->Chapter.trimmed(), r->Titre.trimmed()));
    // Set before the load starts, because the end of the load reports this name.
    lastRendered_ = file;
    shownPage_ = page;
    if (!page.isEmpty()) WebBrowser2->Page()->LoadFile(page);
  }
  UpdateButtons();
}

// Enables the toolbar buttons that can still move. With three rows in the history and the index at
// 0, back is disabled and forward enabled; at index 2 it is the other way round.
void Tencyclexplorer::UpdateButtons() {
  const bool start = course_->AtStart(), end = course_->AtEnd();
  if (QToolButton* b = Button("Button10")) b->setEnabled(!start);
  if (QToolButton* b = Button("Button11")) b->setEnabled(!start);
  if (QToolButton* b = Button("Button14")) b->setEnabled(!end);
  if (QToolButton* b = Button("Button15")) b->setEnabled(!end);
  if (QToolButton* b = Button("Button12")) b->setEnabled(!history_.isEmpty() && historyIndex_ > 0);
  if (QToolButton* b = Button("Button13"))
    b->setEnabled(!history_.isEmpty() && historyIndex_ < int(history_.size()) - 1);
}

// Selecting a row from code raises no itemClicked, so rebuilding the list does not navigate.
void Tencyclexplorer::ShowHistoryList() {
  ListBox1->clear();
  ListBox1->addItems(history_);
  if (historyIndex_ >= 0 && historyIndex_ < ListBox1->count()) ListBox1->setCurrentRow(historyIndex_);
}

// The list is rebuilt in the order of bookmarks_, which lets DeleteSelectedBookmark use the row
// number as an index. The tab cannot be chosen while there is no bookmark.
void Tencyclexplorer::RefreshBookmarks() {
  ListBox3->clear();
  ListBox3->addItems(bookmarks_);
  PageControl1->setTabEnabled(3, !bookmarks_.isEmpty());
}

// Returns true when the course has a record of this name, and shows it. Otherwise the cursor, the
// tree and the history stay where they are.
bool Tencyclexplorer::ShowFileName(const QString& fileName) {
  const int found = course_->FindFileName(fileName);
  if (found < 0) {
    // A link naming no record: a short page says so, never the page shown before.
    const QString page = course_->WriteAbsentPage(Res("enc_absent_title"),
                                                  FormatResText(QStringLiteral("enc_absent"), fileName));
    // With the name cleared, going back to the record shown before renders it again; left in
    // place, it would make ShowCurrent think that page is still on screen.
    lastRendered_.clear();
    shownPage_ = page;
    if (!page.isEmpty()) WebBrowser2->Page()->LoadFile(page);
    return false;
  }
  ShowAt(found);
  return true;
}

void Tencyclexplorer::ShowAt(int position) {
  course_->SetCursor(position);
  ShowCurrent();
}

// Rows of the history, the search and the bookmarks carry their record's number, and this finds
// the record by it. A row without a number, or with one the course does not have, returns false
// and leaves the page alone.
bool Tencyclexplorer::ShowRow(const QString& row) {
  const int indx = CoursRowIndx(row);
  const int at = indx < 0 ? -1 : course_->FindIndx(indx);
  if (at < 0) return false;
  ShowAt(at);
  return true;
}

void Tencyclexplorer::PreviousDocument() {
  if (!course_->AtStart()) ShowAt(course_->Cursor() - 1);
  UpdateButtons();
}

void Tencyclexplorer::NextDocument() {
  if (!course_->AtEnd()) ShowAt(course_->Cursor() + 1);
  UpdateButtons();
}

void Tencyclexplorer::ChapterStart() {
  // A negative position means there is nowhere to go, and the page stays.
  const int at = course_->ChapterStart();
  if (at >= 0) ShowAt(at);
}

void Tencyclexplorer::ChapterEnd() {
  const int at = course_->ChapterEnd();
  if (at >= 0) ShowAt(at);
}

void Tencyclexplorer::HistoryBack() { MoveInHistory(-1); }

void Tencyclexplorer::HistoryForward() { MoveInHistory(1); }

// Moves by one row, and does nothing past either end: from index 0 a step of -1 gives -1 and
// returns. The flag makes ShowCurrent keep the index set here.
void Tencyclexplorer::MoveInHistory(int step) {
  const int to = historyIndex_ + step;
  if (to < 0 || to >= int(history_.size())) return;
  historyIndex_ = to;
  historyNavigation_ = true;
  ShowRow(history_.value(historyIndex_));
  historyNavigation_ = false;
  // ShowCurrent rebuilds the list only when it renders a page, so the selected row is brought up
  // to date here in any case.
  ShowHistoryList();
  UpdateButtons();
}

// The new row is kept in memory and reaches the file with the next write, at a deletion or when
// the window goes. Adding the same record twice gives two rows.
void Tencyclexplorer::AddBookmark() {
  if (const TCoursRecord* r = course_->Current()) bookmarks_ << CoursRow(*r);
  RefreshBookmarks();
}

void Tencyclexplorer::DeleteSelectedBookmark() {
  const int row = ListBox3->currentRow();
  if (row < 0 || row >= int(bookmarks_.size())) return;
  bookmarks_.removeAt(row);
  RefreshBookmarks();
  WriteBookmarks();
}

// The field shows the text in the form that was really searched for. Setting it from code raises
// no returnPressed, so no second search starts.
void Tencyclexplorer::Search(const QString& text) {
  ListBox2->clear();
  const QString wanted = NormalizeCourseSearchText(text);
  Edit1->setText(wanted);
  ListBox2->addItems(course_->Search(wanted));
}

void Tencyclexplorer::ShowHelpDocument() { ShowFileName(QStringLiteral("Viewer.htm")); }

void Tencyclexplorer::ToggleTools() {
  const bool visible = !PageControl1->isVisibleTo(this);
  // The width is taken before the panel is hidden, since a hidden panel counts as 0 in the
  // splitter. SaveState relies on this value while the panel is away.
  if (!visible) splitterWidth_ = Splitter2->sizes().value(0, splitterWidth_);
  PageControl1->setVisible(visible);
  Button5->setText(visible ? QStringLiteral("◀") : QStringLiteral("▶"));
}

// The panel opens even when the bookmarks tab is asked for and is disabled; the tab in front then
// stays the same.
void Tencyclexplorer::ShowToolTab(int tab) {
  PageControl1->setVisible(true);
  Button5->setText(QStringLiteral("◀"));
  if (tab == 3 && !PageControl1->isTabEnabled(3)) return;
  PageControl1->setCurrentIndex(tab);
}

// Prints the current record or its whole chapter from a page written for the purpose. printStarted
// is emitted once that page exists, before the print service is called and also when there is
// none.
void Tencyclexplorer::PrintPage(bool wholeChapter) {
  const TCoursRecord* r = course_->Current();
  if (!r) return;
  const QString page = course_->WritePrintPage(wholeChapter);
  if (page.isEmpty()) return;
  const QString header = r->Chapter.trimmed() + QStringLiteral("&b&d");
  const QString footer = AppName() + QStringLiteral("&b-&p-");
  emit printStarted(page);
  if (TPagePrintMailService* service = PagePrintMailService())
    service->PrintPageFile(this, page, header, footer, QStringLiteral("yes"));
}

void Tencyclexplorer::PrintCurrentPage() { PrintPage(false); }

void Tencyclexplorer::PrintChapter() { PrintPage(true); }

void Tencyclexplorer::ChangeFont() {
  TDlgFontList dialog(this, false, fontSize_);
  dialog.SetSizeRange(6, 20);
  // A family the list does not have falls back to Tahoma, so the dialog opens with a choice made
  // where it can.
  if (!dialog.SelectFont(fontFamily_.isEmpty() ? QStringLiteral("Tahoma") : fontFamily_))
    dialog.SelectFont(QStringLiteral("Tahoma"));
  if (dialog.exec() != QDialog::Accepted) return;
  fontSize_ = dialog.ChosenSize();
  if (!dialog.ChosenFamily().isEmpty()) fontFamily_ = dialog.ChosenFamily();
  ApplyFontToSheets();
  // The name is kept aside and then cleared, because ShowCurrent would otherwise find the record
  // already rendered and the new font would not appear.
  const QString shown = lastRendered_;
  lastRendered_.clear();
  ShowFileName(shown);
}

void Tencyclexplorer::SaveText() {
  const QString target = AskSaveFileName(this, Res("enc_save"), QDir::homePath(),
                                                      QStringLiteral("HTML (*.htm *.html)"));
  if (target.isEmpty() || shownPage_.isEmpty()) return;
  // QFile::copy refuses to write over an existing file, so the one the user agreed to replace has
  // to go first.
  QFile::remove(target);
  QFile::copy(shownPage_, target);
}

void Tencyclexplorer::CopyText() {
  WebBrowser2->page()->triggerAction(QWebEnginePage::SelectAll);
  WebBrowser2->page()->triggerAction(QWebEnginePage::Copy);
}

// Answers true for a link dealt with here and false for one left to the view, which are the blank
// page and the pages named "__tempfile__". Other addresses are cut down to their file name and
// looked up in the course, so an unknown one ends on the page about an absent record.
bool Tencyclexplorer::PageLink(const QUrl& url) {
  const QString address = DecodeEncUrl(url.toString());
  if (address.contains(QLatin1String("open:MainEncyclo@"), Qt::CaseInsensitive)) return true;
  if (address == QLatin1String("about:blank")) return false;
  // The query and the fragment are dropped before the name is taken: an address ending in
  // "/T1_Conseils.htm#a" becomes "t1_conseils.htm". Lower case lets the test below match whatever
  // the capitals.
  const QString name = UrlFileNamePart(DecodeEncUrl(url.toString(QUrl::RemoveQuery | QUrl::RemoveFragment))).toLower();
  if (name.contains(QLatin1String("__tempfile__"))) return false;
  ShowFileName(name);
  return true;
}

bool Tencyclexplorer::CommandPageLink(const QUrl& url) {
  // The tab row's buttons send their commands percent-encoded.
  const QString decoded = QUrl::fromPercentEncoding(url.toString().toUtf8());
  const QString lower = decoded.toLower();
  const bool openWindow = IsOpenWindowCommand(lower);
  // A command that opens a window carries a page address, which can itself contain ".htm"; without
  // the first test it would be taken for an ordinary page link.
  if (!openWindow && lower.contains(QLatin1String(".htm"))) return false;
  // A window's button names its window by its page's whole address: the address goes
  // whole, whatever its length.
  if (openWindow) {
    PostToMain(WM_RUNPAGECOMMAND, 0, url.toString());
    return true;
  }
  // The strip's own two links act here: closing the tab, and how to read the course.
  const QString name = lower.section(u'/', -1);
  // The last part of the address must be exactly the command, so a longer name that merely
  // contains it goes on to the main window.
  if (name == QLatin1String("closewin")) {
    emit closeRequested();
    return true;
  }
  if (name == QLatin1String("call_help")) {
    ShowHelpDocument();
    return true;
  }
  // The command page speaks for the main window: the whole address goes there.
  PostToMain(WM_RUNPAGECOMMAND, 0, url.toString().left(255));
  return true;
}
