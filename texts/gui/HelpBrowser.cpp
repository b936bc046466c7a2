/*
 * Shows a window of help pages beside a table of contents read from a text file, with a toolbar
 * for moving between pages, searching the titles and printing. LoadContents fills parallel lists
 * of titles, numbers and page addresses in the order of the rows, so one index serves them all.
 * Pages asked for by the window go through Navigate, which has AcceptNavigation record the address
 * before the page loads; links inside a page meet the same test. The record is shared by the
 * windows of the process and drives Back and Forward, while the topic buttons step through the
 * contents instead. Position, size and pane width are read from the settings before the contents
 * load and written back on destruction.
 */
#include "texts/gui/HelpBrowser.h"

#include "drawing/DrawGraph.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/IniFile.h"
#include "foundation/PagePrintMailService.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/gui/FormChildren.h"
#include "foundation/gui/FormTranslation.h"
#include "foundation/gui/TabSheet.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "platform/gui/BrowserPage.h"

#include <algorithm>
#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QSplitter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr char kPlacementSection[] = "CWin";
// The tabs' light blue (value 15656140) and the selected row's khaki (value 9285556).
const QColor kTabColor(0xCC, 0xE4, 0xEE);
// The values hold red in their low byte: 9285556 is hexadecimal 8DAFB4, hence red B4, green AF,
// blue 8D here.
const QColor kSelectedRowColor(0xB4, 0xAF, 0x8D);
// Room for buttons 24 high with 3 pixels above and below.
constexpr int kToolbarHeight = 30;

// The index is the row of the page now shown, -1 as long as no page was accepted.
struct TPagesSeen {
  QStringList addresses;
  int index = -1;
};

// One record for the whole process: it outlives the window, so a help window opened later can
// still go back to pages seen in an earlier one.
TPagesSeen& Seen() {
  static TPagesSeen seen;
  return seen;
}

// An address as the pages seen keep it. Its case is kept, so that it can be loaded
// again from a file system that tells cases apart; it is compared without case.
QString SeenAddress(const QUrl& url) {
  QString address = url.toString().trimmed();
  address.replace(QStringLiteral("%20"), QStringLiteral(" "));
  return address;
}

// A line of "toc.txt": four digits, then the title. Other lines are no entry.
bool ReadContentsLine(const QString& line, int& number, QString& title) {
  // A line of exactly four digits passes and gives an entry with an empty title.
  if (line.size() < 4) return false;
  for (int i = 0; i < 4; ++i)
    if (!line[i].isDigit() || line[i].unicode() > 127) return false;
  // With "0012", a tab and "Notes", the number is 12 and the title keeps its tab, from which
  // ContentsRow makes the indent.
  number = line.left(4).toInt();
  title = line.mid(4, 3000);
  return true;
}

// A title's row: its tabs become blanks before it, `blanks` per tab.
QString ContentsRow(const QString& title, int blanks) {
  // Tabs count wherever they stand in the title: two tabs at 3 blanks each give 6 blanks in front,
  // and none remains inside the text.
  const int tabs = int(title.count(u'\t'));
  QString text = title;
  text.remove(u'\t');
  return QString(tabs * blanks, u' ') + text;
}

// The contents rows: a selected or focused row in white bold on khaki, 1 pixel in.
class TContentsRowDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool marked = option.state & (QStyle::State_Selected | QStyle::State_HasFocus);
    // The painter is shared with the rows drawn next, so the pen and font set here must be
    // restored.
    painter->save();
    QFont font = option.font;
    if (marked) {
      painter->fillRect(option.rect, kSelectedRowColor);
      font.setBold(true);
      painter->setPen(Qt::white);
    } else {
      painter->fillRect(option.rect, option.palette.base());
      painter->setPen(option.palette.color(QPalette::Text));
    }
    painter->setFont(font);
    const QRect text = option.rect.adjusted(1, 1, 0, 0);
    painter->drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, index.data().toString());
    painter->restore();
  }
};

// The horizontal position 0 is provisional, as LayoutToolbar places the buttons. Without a focus
// policy a click leaves the keyboard focus in the page or the list.
QPushButton* ToolButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon) {
  auto* b = NewFormChild<QPushButton>(parent, name, 0, 3, 24, 24);
  b->setIcon(parent->style()->standardIcon(icon));
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

}  // namespace

TqvHelpBrowser::TqvHelpBrowser(QWidget* owner, const QString& contentsPath, int pageNumber)
    : QWidget(owner, Qt::Window) {
  setObjectName(QStringLiteral("qvHelpBrowser"));
  setWindowTitle(QStringLiteral("Vous désirez savoir quelque chose ? "));

  Panel3 = new QFrame(this);
  Panel3->setObjectName(QStringLiteral("Panel3"));
  Panel3->setFixedHeight(kToolbarHeight);
  Button3 = ToolButton(Panel3, "Button3", QStyle::SP_FileIcon);
  Button4 = ToolButton(Panel3, "Button4", QStyle::SP_FileDialogListView);
  Button9 = ToolButton(Panel3, "Button9", QStyle::SP_DirHomeIcon);
  Button7 = ToolButton(Panel3, "Button7", QStyle::SP_ArrowBack);
  Button8 = ToolButton(Panel3, "Button8", QStyle::SP_ArrowForward);
  Button5 = ToolButton(Panel3, "Button5", QStyle::SP_MediaSeekBackward);
  Button6 = ToolButton(Panel3, "Button6", QStyle::SP_MediaSeekForward);
  Label1 = NewFormChild<QLabel>(Panel3, "Label1", 0, 3, 100, 24);

  Splitter1 = new QSplitter(Qt::Horizontal, this);
  Splitter1->setObjectName(QStringLiteral("Splitter1"));
  // Made before the page view, so the pane is the splitter's index 0 and the page its index 1. The
  // stretch factor, the sizes given and the width saved rely on this order.
  PageControl1 = new QTabWidget(Splitter1);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  PageControl1->setTabPosition(QTabWidget::South);
  TabSheet1 = new TTabsheet;
  TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
  TabSheet2 = new TTabsheet;
  TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
  PageControl1->addTab(TabSheet1, QStringLiteral("Table des matières"));
  PageControl1->addTab(TabSheet2, QStringLiteral("Chercher/rétablir"));

  auto* contents = new QVBoxLayout(TabSheet1);
  contents->setContentsMargins(4, 4, 4, 4);
  Label2 = new QLabel(QStringLiteral("Table des matières"), TabSheet1);
  Label2->setObjectName(QStringLiteral("Label2"));
  ListBox1 = new QListWidget(TabSheet1);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  ListBox1->setItemDelegate(new TContentsRowDelegate(ListBox1));
  contents->addWidget(Label2);
  contents->addWidget(ListBox1);

  auto* search = new QVBoxLayout(TabSheet2);
  search->setContentsMargins(4, 4, 4, 4);
  Edit1 = new QLineEdit(TabSheet2);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Button1 = new QPushButton(QStringLiteral("Rechercher"), TabSheet2);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button2 = new QPushButton(QStringLiteral("Rétablir la table"), TabSheet2);
  Button2->setObjectName(QStringLiteral("Button2"));
  search->addWidget(Edit1);
  search->addWidget(Button1);
  search->addWidget(Button2);
  search->addStretch();
  // Nothing is typed and no filter is in force yet. The text box switches the first button on,
  // LoadContents the second.
  Button1->setEnabled(false);
  Button2->setEnabled(false);

  EmbeddedWB1 = new TBrowserView(Splitter1);
  EmbeddedWB1->setObjectName(QStringLiteral("EmbeddedWB1"));
  Splitter1->setStretchFactor(1, 1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(Panel3);
  layout->addWidget(Splitter1, 1);

  // 1. Texts of the edition, colours, hints.
  TranslateForm(this);
  TabSheet1->SetColor(kTabColor);
  TabSheet2->SetColor(kTabColor);
  Button3->setToolTip(GetResText(QStringLiteral("_print")));
  Button4->setToolTip(GetResText(QStringLiteral("hideToc")));
  Button5->setToolTip(GetResText(QStringLiteral("help_1001")));
  Button6->setToolTip(GetResText(QStringLiteral("help_1002")));
  Button7->setToolTip(GetResText(QStringLiteral("help_1003")));
  Button8->setToolTip(GetResText(QStringLiteral("help_1004")));
  Button9->setToolTip(GetResText(QStringLiteral("help_1005")));
  // 2. A button's hint shows in the window's own hint line while the mouse is over it.
  for (QPushButton* b : {Button3, Button4, Button5, Button6, Button7, Button8, Button9}) b->installEventFilter(this);
  // The page's buttons follow the pane's edge, however it moves.
  PageControl1->installEventFilter(this);

  connect(Button1, &QPushButton::clicked, this, [this] { Search(Edit1->text()); });
  connect(Button2, &QPushButton::clicked, this, &TqvHelpBrowser::RestoreContents);
  connect(Button3, &QPushButton::clicked, this, &TqvHelpBrowser::Print);
  connect(Button4, &QPushButton::clicked, this, &TqvHelpBrowser::ToggleContents);
  connect(Button5, &QPushButton::clicked, this, &TqvHelpBrowser::PreviousTopic);
  connect(Button6, &QPushButton::clicked, this, &TqvHelpBrowser::NextTopic);
  connect(Button7, &QPushButton::clicked, this, &TqvHelpBrowser::Back);
  connect(Button8, &QPushButton::clicked, this, &TqvHelpBrowser::Forward);
  connect(Button9, &QPushButton::clicked, this, &TqvHelpBrowser::ShowFirstPage);
  connect(Edit1, &QLineEdit::textChanged, this, [this](const QString& t) { Button1->setEnabled(!t.isEmpty()); });
  connect(Edit1, &QLineEdit::returnPressed, this, [this] { Search(Edit1->text()); });
  // A click is listened for, not a change of the current row: SelectEntry changes that row too,
  // and would otherwise start a navigation of its own.
  connect(ListBox1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    SelectEntry(ListBox1->row(item));
    Navigate(EntryUrl(m_index));
  });
  connect(Splitter1, &QSplitter::splitterMoved, this, [this] { LayoutToolbar(); });
  // Escape closes the window wherever the focus is: the contents, the page, the form.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  escape->setContext(Qt::WindowShortcut);
  connect(escape, &QShortcut::activated, this, &QWidget::close);
  // Every navigation of the page (its links) passes the same test; none opens a window.
  EmbeddedWB1->Page()->SetCommandHandler([this](const QUrl& url) { return !AcceptNavigation(url); });

  // 3.-5. The contents, then the page asked for.
  m_index = 0;
  EmbeddedWB1->setEnabled(false);
  // Without a contents file m_index stays 0, so the fallback below is skipped and no page is
  // loaded.
  if (!contentsPath.isEmpty()) {
    m_contentsPath = contentsPath;
    m_folder = QFileInfo(contentsPath).absolutePath();
    // Marks that no entry has been chosen; it is still -1 after the loop when the contents lack
    // the page number asked for.
    m_index = -1;
    RestorePlacement();
    LoadContents(QString());
    // The first entry with the number wins if several carry it.
    for (int i = 0; i < EntryCount(); ++i)
      if (m_numbers[i] == pageNumber) {
        SelectEntry(i);
        Navigate(EntryUrl(i));
        break;
      }
  }
  EmbeddedWB1->setEnabled(true);
  if (m_index == -1) {
    // With empty contents SelectEntry refuses row 0, m_index stays -1, EntryUrl gives an empty
    // address and Navigate does nothing.
    SelectEntry(EntryCount() > 10 ? 10 : 0);
    Navigate(EntryUrl(m_index));
  }
  // 6.
  UpdateBackForward();
  LayoutToolbar();
}

// The placement is read from the child widgets, so it must be saved here, before the QWidget
// destructor deletes them.
TqvHelpBrowser::~TqvHelpBrowser() {
  SavePlacement();
  if (!MainWindowClosing()) PostToMain(WM_HELPCLOSED);
}

QString TqvHelpBrowser::EntryRow(int i) const {
  const QListWidgetItem* item = ListBox1->item(i);
  return item ? item->text() : QString();
}

// Follows the entry chosen in the contents, not the page view: after a link inside a page it still
// names the entry's file.
QString TqvHelpBrowser::CurrentPageFile() const {
  const QUrl url = EntryUrl(m_index);
  return url.isEmpty() ? QString() : url.toLocalFile();
}

const QStringList& TqvHelpBrowser::PagesSeen() { return Seen().addresses; }
int TqvHelpBrowser::PagesSeenIndex() { return Seen().index; }

// An index outside the list gives an empty address, which Navigate refuses, so callers need not
// check the range first.
QUrl TqvHelpBrowser::EntryUrl(int index) const {
  if (index < 0 || index >= m_urls.size()) return QUrl();
  return QUrl(m_urls[index]);
}

// Rebuilds the lists and the rows together. An entry must be added to all of them or to none,
// otherwise a row would open another entry's page.
void TqvHelpBrowser::LoadContents(const QString& filter) {
  m_titles.clear();
  m_numbers.clear();
  m_urls.clear();
  ListBox1->clear();
  const QStringList lines = LoadFileToStr(m_contentsPath).split(u'\n');
  for (QString line : lines) {
    line.remove(u'\r');
    int number = 0;
    QString title;
    if (!ReadContentsLine(line, number, title)) continue;
    // The filter may match anywhere in the title, in either case; an empty filter keeps every
    // entry.
    if (!filter.isEmpty() && !title.contains(filter, Qt::CaseInsensitive)) continue;
    m_titles << title;
    m_numbers << number;
    // The file name takes the four digits as written: "0012" opens "0012.htm", whereas the number
    // 12 would have lost its zeros.
    m_urls << PathToFileUrl(m_folder + u'/' + line.left(4) + QStringLiteral(".htm"));
    ListBox1->addItem(ContentsRow(title, filter.isEmpty() ? 3 : 4));
  }
  Button2->setEnabled(!filter.isEmpty());
}

// An index out of range changes nothing, so the former entry stays chosen. The page is not loaded
// here; callers follow with Navigate.
void TqvHelpBrowser::SelectEntry(int index) {
  if (index < 0 || index >= EntryCount()) return;
  m_index = index;
  ListBox1->setCurrentRow(index);
}

// The number is looked up among the rows now listed, so under a search filter a page that was
// filtered out counts as lacking.
void TqvHelpBrowser::OpenPage(int number) {
  const int at = int(m_numbers.indexOf(number));
  // The eleventh entry stands for a page the contents lack; a shorter list opens its first.
  SelectEntry(at >= 0 ? at : EntryCount() > 10 ? 10 : 0);
  Navigate(EntryUrl(m_index));
}

// Decides whether a page may load and, if so, records it. Addresses in the resource folder are
// refused and leave the record untouched. A page seen before is not added again; the index moves
// to its row. With A, B, C seen, going to A sets the index to 0, and a new page D is then added at
// the end with index 3, so B and C are kept.
bool TqvHelpBrowser::AcceptNavigation(const QUrl& url) {
  if (IsResourceFolderUrl(url.toString())) return false;
  const QString address = SeenAddress(url);
  TPagesSeen& seen = Seen();
  int row = -1;
  for (int i = 0; i < seen.addresses.size(); ++i)
    if (seen.addresses[i].compare(address, Qt::CaseInsensitive) == 0) row = i;
  // Adding only what was not found keeps the addresses unique regardless of case, so the loop
  // above meets at most one match.
  if (row < 0) {
    seen.addresses << address;
    row = int(seen.addresses.size()) - 1;
  }
  seen.index = row;
  m_lastAddress = address;
  UpdateBackForward();
  return true;
}

// False when the address is empty or refused. Recording comes before loading; should the same
// address be tested again during the load, it finds its row and changes nothing.
bool TqvHelpBrowser::Navigate(const QUrl& url) {
  if (url.isEmpty() || !AcceptNavigation(url)) return false;
  EmbeddedWB1->Page()->LoadLocalUrl(url);
  return true;
}

// With nothing seen the index is -1 and the list empty, so both comparisons fail and both buttons
// are off; the same holds for a single page at index 0.
void TqvHelpBrowser::UpdateBackForward() {
  const TPagesSeen& seen = Seen();
  Button7->setEnabled(seen.index > 0);
  Button8->setEnabled(seen.index < seen.addresses.size() - 1);
}

void TqvHelpBrowser::Search(const QString& text) {
  // A text of one character is refused with a beep and a signal, and the rows stay as they were.
  if (text.size() < 2) {
    QApplication::beep();
    emit searchRefused();
    return;
  }
  LoadContents(text);
  PageControl1->setCurrentWidget(TabSheet1);
}

void TqvHelpBrowser::RestoreContents() {
  LoadContents(QString());
  PageControl1->setCurrentWidget(TabSheet1);
}

// On the first entry the index stays 0 and that page is loaded again, which also brings the reader
// back from a link followed inside it.
void TqvHelpBrowser::PreviousTopic() {
  UpdateBackForward();
  if (m_index > 0) --m_index;
  SelectEntry(m_index);
  Navigate(EntryUrl(m_index));
}

void TqvHelpBrowser::NextTopic() {
  UpdateBackForward();
  // With 12 entries the index stops at 11; with none it is left as it is and nothing loads.
  if (m_index < EntryCount() - 1) ++m_index;
  SelectEntry(m_index);
  Navigate(EntryUrl(m_index));
}

// The index is not changed here: AcceptNavigation finds the address in the record and moves the
// index to it. From index 2 of A, B, C this loads B, sets the index to 1 and enables Forward.
void TqvHelpBrowser::Back() {
  const TPagesSeen& seen = Seen();
  if (seen.index > 0) Navigate(QUrl(seen.addresses[seen.index - 1]));
}

void TqvHelpBrowser::Forward() {
  const TPagesSeen& seen = Seen();
  if (seen.index < seen.addresses.size() - 1) Navigate(QUrl(seen.addresses[seen.index + 1]));
}

// The contents are loaded again without a filter first, so that entry 0 is the first of the whole
// table and not the first search result.
void TqvHelpBrowser::ShowFirstPage() {
  m_lastAddress.clear();
  LoadContents(QString());
  SelectEntry(0);
  Navigate(EntryUrl(m_index));
}

void TqvHelpBrowser::ToggleContents() {
  // isVisibleTo tells whether the pane itself was hidden, even while the window is not on the
  // screen.
  const bool show = !PageControl1->isVisibleTo(this);
  // Must be read before hiding, since a splitter reports 0 for a hidden widget; SavePlacement
  // needs the width later.
  if (!show) m_paneWidth = Splitter1->sizes().value(0);
  PageControl1->setVisible(show);
  Button4->setToolTip(GetResText(show ? QStringLiteral("hideToc") : QStringLiteral("showToc")));
  LayoutToolbar();
}

void TqvHelpBrowser::Print() {
  const QListWidgetItem* row = ListBox1->currentItem();
  // The row's text begins with the blanks of its indent, hence the trimming. Without a current row
  // the header has no title.
  const QString header = (row ? row->text().trimmed() : QString()) + QStringLiteral("&b-&p-");
  const QString footer = GetResText(QStringLiteral("FooterH")) + QStringLiteral("&b&d");
  // Taken from the view, so a page reached through a link is printed itself, though the header
  // still carries the title of the current row.
  const QString page = FileUrlToPath(EmbeddedWB1->Page()->url().toString());
  // The print window belongs to the main window: it stays when this one is hidden.
  if (TPagePrintMailService* service = PagePrintMailService())
    service->PrintPageFile(parentWidget() ? parentWidget() : this, page, header, footer, QStringLiteral("yes"));
}

// Called whenever the window's or the pane's width may have changed, as the positions are computed
// and no layout manages them.
void TqvHelpBrowser::LayoutToolbar() {
  Button3->move(2, 3);
  Button4->move(27, 3);
  Button9->move(52, 3);
  // The page's buttons stand over the page, from the splitter on (past the first three).
  const int splitter = PageControl1->isVisibleTo(this) ? PageControl1->width() : 0;
  // The third button ends at 52 + 24 = 76, and 78 leaves a small gap. With the pane hidden the
  // page's buttons thus start at 80, 105, 143 and 168 and the hint at 202; with a pane of 250 they
  // start at 252.
  const int left = std::max(splitter, 78);
  Button7->move(left + 2, 3);
  Button8->move(Button7->x() + 25, 3);
  Button5->move(Button7->x() + 63, 3);
  Button6->move(Button5->x() + 25, 3);
  const int labelLeft = Button6->x() + 34;
  Label1->setGeometry(labelLeft, 3, std::max(0, Panel3->width() - labelLeft - 4), 24);
}

void TqvHelpBrowser::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayoutToolbar();
}

bool TqvHelpBrowser::eventFilter(QObject* watched, QEvent* event) {
  if (watched == PageControl1 && (event->type() == QEvent::Resize || event->type() == QEvent::Hide ||
                                  event->type() == QEvent::Show))
    LayoutToolbar();
  if (auto* b = qobject_cast<QPushButton*>(watched)) {
    // The tooltip is read at each entry of the mouse, so Button4 shows the text that fits the
    // pane's present state.
    if (event->type() == QEvent::Enter) Label1->setText(b->toolTip());
    if (event->type() == QEvent::Leave) Label1->clear();
  }
  // The filter only observes: the events still reach their widgets.
  return QWidget::eventFilter(watched, event);
}

void TqvHelpBrowser::RestorePlacement() {
  const TIniFile ini(AppIniPath());
  const QString section = QLatin1String(kPlacementSection);
  const QScreen* home = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
  const QRect area = home ? home->availableGeometry() : QRect(0, 0, 1024, 768);
  // The first time: a page of reading size, beside the contents, over the main window.
  const int w0 = std::max(900, area.width() * 3 / 5), h0 = std::max(640, area.height() * 4 / 5);
  // Each value falls back on its own default. On a free area of 1920 by 1040 at the origin these
  // are 1152 by 832 at X 384, Y 52.
  QRect r(ini.ReadInteger(section, QStringLiteral("X"), area.left() + (area.width() - w0) / 2),
          ini.ReadInteger(section, QStringLiteral("Y"), area.top() + (area.height() - h0) / 4),
          ini.ReadInteger(section, QStringLiteral("W"), w0), ini.ReadInteger(section, QStringLiteral("H"), h0));
  // A place on a screen that is no longer there: the main window's screen.
  bool onScreen = false;
  for (const QScreen* s : QGuiApplication::screens())
    if (s->availableGeometry().intersects(r)) onScreen = true;
  if (!onScreen) r.moveTopLeft(area.topLeft() + QPoint(std::max(0, (area.width() - r.width()) / 2), 0));
  // Never smaller than a page can be read in, never larger than the screen, its title bar
  // on the screen (a window placed above the top could not be moved back by the user).
  r.setSize(r.size().expandedTo(QSize(480, 360)).boundedTo(area.size() - QSize(16, 48)));
  // std::clamp requires an upper limit not below the lower one; the size was bounded to 16 less
  // than the area's width just before, which ensures it.
  r.moveLeft(std::clamp(r.left(), area.left(), area.right() - r.width()));
  // The 40 pixels leave room below for the frame. At the greatest height allowed, 992 on an area
  // of 1040, the top may lie between 0 and 7.
  r.moveTop(std::clamp(r.top(), area.top(), std::max(area.top(), area.bottom() - r.height() - 40)));
  resize(r.size());
  move(r.topLeft());
  // The contents pane keeps the width it was left with; the first time, 250 scaled to the screen.
  const int pane = ini.ValueExists(section, QStringLiteral("SplitterPosition"))
                       ? ini.ReadInteger(section, QStringLiteral("SplitterPosition"), 205)
                       : ScaleToScreen(250, true);
  // Kept for showEvent, which applies it again, and for SavePlacement when the pane is hidden or
  // the window was never shown.
  m_paneWidth = pane;
  Splitter1->setSizes({pane, std::max(1, width() - pane)});
}

void TqvHelpBrowser::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Only the first showing sets the width; later ones must keep what the user has dragged since.
  if (m_shown) return;
  // The splitter gets its width only now: the pane's width is given again.
  m_shown = true;
  // Forces the pending layout now; otherwise the splitter's width read next could still be the one
  // from before the window was shown.
  layout()->activate();
  Splitter1->setSizes({m_paneWidth, std::max(1, Splitter1->width() - m_paneWidth)});
  LayoutToolbar();
}

void TqvHelpBrowser::SavePlacement() const {
  // Without a contents file the placement was never restored, so saving it would overwrite the
  // user's values with those of an unplaced window.
  if (m_contentsPath.isEmpty()) return;
  TIniFile ini(AppIniPath());
  const QString section = QLatin1String(kPlacementSection);
  // The place of the frame, as move() takes it back; the size of the inside, as resize() does.
  ini.WriteInteger(section, QStringLiteral("X"), x());
  ini.WriteInteger(section, QStringLiteral("Y"), y());
  ini.WriteInteger(section, QStringLiteral("W"), width());
  ini.WriteInteger(section, QStringLiteral("H"), height());
  // A hidden contents pane keeps the width it had.
  const int pane = m_shown && PageControl1->isVisibleTo(this) ? Splitter1->sizes().value(0) : m_paneWidth;
  // A pane dragged shut has width 0; the stored width is then left alone, so that the contents are
  // visible the next time.
  if (pane > 0) ini.WriteInteger(section, QStringLiteral("SplitterPosition"), pane);
  ini.UpdateFile();
}
