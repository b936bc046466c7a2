#include "foundation/gui/MessagesDlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPixmap>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScreen>
#include <QTextDocumentFragment>
#include <QVBoxLayout>
#include <QWebEngineSettings>

#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/ResTexts.h"
#include "foundation/TextCodec.h"
#include "foundation/gui/BrowserScripts.h"
#include "foundation/gui/DlgHtmlMessages.h"
#include "foundation/gui/FormTranslation.h"
#include "platform/WindowMessages.h"
#include "platform/gui/BrowserPage.h"

namespace {

std::function<void(TMessagesDlgok*)>& PageLoadedHook() {
  static std::function<void(TMessagesDlgok*)> hook;
  return hook;
}

QString& DiscussionsUrl() {
  static QString url;
  return url;
}

// The box's background colour (the dialogs' own light grey-blue).
const QColor kBoxColor(0xD7, 0xDC, 0xE6);

// The words of the answers, in the order they are tested.
struct Answer {
  const char* word;
  int result;
};
const Answer kAnswers[] = {{"ok_clicked", mrOk}, {"cancel_clicked", mrCancel}, {"yes_clicked", mrYes},
                           {"no_clicked", mrNo}};

// The script that makes the page report its size once loaded, ending the head.
const char* kSizeScript =
    "<script language=\"JavaScript1.1\" type=\"text/javascript\">\r\n"
    "function WinHeigth()\r\n"
    "{\r\n"
    "\twindow.location.href = 'scroll_'+(document.body.scrollHeight+1)+'\u00a7'+(document.body.scrollWidth+1);\r\n"
    "}\r\n"
    "</script>\r\n"
    "</head>";

void ReplaceNoCase(QString& text, const QString& what, const QString& with) {
  text.replace(what, with, Qt::CaseInsensitive);
}

// The handler the body's load hook runs; the policy lets exactly this text run there.
const char* kLoadHandler = "WinHeigth();";

}  // namespace

void LockBoxPage(TBrowserPage* page) {
  // A box's page reads nothing from the network by script; its policy (BoxPagePolicy) keeps
  // it from reading other files: no request of a script, no frame, no object. (Its own
  // style sheets, pictures and scripts are files beside it, which it must load.)
  page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
  page->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
  page->settings()->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
  page->settings()->setAttribute(QWebEngineSettings::PluginsEnabled, false);
}

QWidget* MessageBoxMainForm() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<QMainWindow*>(w) && w->isVisible()) return w;
  return nullptr;
}

TMessagesDlgok::TMessagesDlgok(QWidget* parent)
    : QDialog(parent ? parent : MessageBoxMainForm()), m_browser(new TBrowserView(this)) {
  setObjectName("MessagesDlgok");
  resize(496, 324);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, kBoxColor);
  setPalette(pal);
  setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_browser);
  m_browser->setObjectName("EmbeddedWB1");
  TBrowserPage* page = m_browser->Page();
  page->SetPageDialogsEnabled(false);
  page->SetLocalOnly(true);
  // The box's pages are written in the language folder: they command whatever
  // default the program installed.
  page->SetProgramFolders(ProgramPageFolders());
  page->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, false);
  LockBoxPage(page);
  page->setBackgroundColor(kBoxColor);
  page->SetCommandHandler([this](const QUrl& url) { return BeforeNavigate(url); });
  // The hook runs once the page has reported its size (its load handler has run),
  // after the browser is done with the cancelled report.
  connect(
      page, &TBrowserPage::commandReceived, this,
      [this](const QUrl& url) {
        if (!url.toString().contains(QLatin1String("scroll_"))) return;
        m_pageShown = true;
        if (m_closeWhenShown) m_timer.start(3000);
        if (PageLoadedHook()) PageLoadedHook()(this);
      },
      Qt::QueuedConnection);
  m_timer.setObjectName("Timer1");
  m_timer.setInterval(3000);
  m_timer.setSingleShot(true);
  // A timed box whose page loads slower than its time would close unseen: its time then
  // starts again once the message is on screen (and a page that never shows still ends it).
  connect(&m_timer, &QTimer::timeout, this, [this] {
    if (!m_pageShown && !m_closeWhenShown) {
      m_closeWhenShown = true;
      m_timer.start(15000);
      return;
    }
    SetModalResult(mrCancel);
  });
  m_window = RegisterMessageWindow(
      [this](const TMessage& m) {
        if (m.id != WM_SETMODALRESULT) return qint64(0);
        SetModalResult(m.l.toInt());
        return qint64(1);
      },
      this);
  // Centred on the screen of the main form until the page reports its size.
  const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
  if (screen) move(screen->availableGeometry().center() - rect().center());
}

TMessagesDlgok::~TMessagesDlgok() { UnregisterMessageWindow(m_window); }

TBrowserPage* TMessagesDlgok::Page() const { return m_browser->Page(); }

void TMessagesDlgok::SetPageLoadedHook(std::function<void(TMessagesDlgok*)> hook) {
  PageLoadedHook() = std::move(hook);
}

void TMessagesDlgok::SetDiscussionsUrl(const QString& url) { DiscussionsUrl() = url; }

QString TMessagesDlgok::MessageMarkup(const QString& message) {
  QString html = message;
  html.replace(QLatin1String("\r\n"), QLatin1String("<br>")).replace(u'\n', QLatin1String("<br>"));
  html.replace(u'\r', QLatin1String("<br>"));
  return html;
}

QString TMessagesDlgok::BuildPage(const QString& templateText, const QString& messageHtml) {
  const QString nonce = BoxPageNonce();
  // The template's own scripts carry the page's nonce; the message, put in last, none.
  QString page = WithScriptNonce(templateText, nonce);
  // Through markers, so that the "</head>" the script ends with is not replaced again.
  ReplaceNoCase(page, QStringLiteral("</head>"), QStringLiteral("<------hh------>"));
  page.replace(QStringLiteral("<------hh------>"),
               BoxPagePolicy(nonce, {QString::fromLatin1(kLoadHandler)}) + QStringLiteral("\r\n") +
                   WithScriptNonce(QString::fromUtf8(kSizeScript), nonce));
  ReplaceNoCase(page, QStringLiteral("<body"), QStringLiteral("<---bo--->"));
  page.replace(QStringLiteral("<---bo--->"), QStringLiteral("<body onLoad=\"%1\" ").arg(QLatin1String(kLoadHandler)));
  page.replace(QStringLiteral("<texte>"), MessageMarkup(messageHtml));
  return page;
}

bool TMessagesDlgok::ShowPage(const QString& templateName, const QString& messageHtml, QString* pagePath) {
  const QString templateText = ReadTextFile(LangResPath(templateName)).value_or(QString());
  if (!templateText.isEmpty()) NotePageTemplateRead(LangResPath(templateName));
  const QString page = templateText.isEmpty() ? QString() : BuildPage(templateText, messageHtml);
  // The page is written in the user's language folder, which an installed program's first
  // start has not made yet (a box may come before anything else was written there); its
  // style sheet, beside the template in the installed folder, goes with it.
  const QString folder = LanguageFolder();
  QDir().mkpath(folder);
  const QString style = QStringLiteral("messages.css");
  const QString installedStyle = LangResPath(style);
  if (!QFileInfo::exists(folder + style) && QFileInfo::exists(installedStyle))
    QFile::copy(installedStyle, folder + style);
  // The process id keeps the boxes of the two editions' programs (and of test
  // programs running side by side) from writing over each other's pages.
  const QString path = folder + QStringLiteral("__tempfile__dlg%1_%2.htm")
                                    .arg(QRandomGenerator::global()->bounded(27))
                                    .arg(QCoreApplication::applicationPid());
  if (pagePath) *pagePath = path;
  if (page.isEmpty() || !WriteTextFile(path, page)) return false;
  Page()->LoadFile(path);
  WaitBrowserReady(Page());
  m_browser->setFocus();
  return true;
}

bool TMessagesDlgok::BeforeNavigate(const QUrl& url) {
  const QString text = QUrl::fromPercentEncoding(url.toEncoded());
  if (text.contains(QLatin1String("scroll_"))) {
    ApplyReportedSize(text);
    return true;
  }
  bool answered = false;
  for (const Answer& a : kAnswers) {
    if (!text.contains(QLatin1String(a.word))) continue;
    QCoreApplication::processEvents();
    // Posted, so that the navigation event is over before the box ends.
    PostWindowMessage(m_window, WM_SETMODALRESULT, 0, a.result);
    answered = true;
  }
  if (answered) return true;
  if (text.contains(QLatin1String("discussions.php"))) {
    QCoreApplication::processEvents();
    // The discussion pages are a setting of the installation, empty by default:
    // without an address the link says so and opens nothing.
    if (DiscussionsUrl().isEmpty())
      ShowTimedInfoBox(GetResText("nodiscussurl"));
    else
      QDesktopServices::openUrl(QUrl(DiscussionsUrl()));
    return true;
  }
  return false;
}

void TMessagesDlgok::ApplyReportedSize(const QString& text) {
  const QString report = text.mid(text.indexOf(QLatin1String("scroll_")) + 7);
  const int mark = report.indexOf(u'\u00a7');
  if (mark < 0) return;
  bool okH = false, okW = false;
  const int h = report.left(mark).toInt(&okH);
  static const QRegularExpression digits(QStringLiteral("^\\d+"));
  const int w = digits.match(report.mid(mark + 1)).captured(0).toInt(&okW);
  if (!okH || !okW) return;
  resize(w + 18, h + 18);
  if (QWidget* main = MessageBoxMainForm()) {
    const QRect f = main->frameGeometry();
    move(f.left() + (f.width() - width()) / 2, f.top() + (f.height() - height()) / 2);
  }
}

void TMessagesDlgok::SetModalResult(int result) {
  m_answered = true;
  m_answer = result;
  if (m_running) done(result);
}

int TMessagesDlgok::Run() {
  raise();
  if (m_answered) return m_answer;  // answered before the box was even shown
  m_running = true;
  const int r = exec();
  m_running = false;
  return m_answered ? m_answer : (r == QDialog::Accepted ? mrOk : mrCancel);
}

TDlgWait::TDlgWait(QWidget* owner) : QDialog(owner ? owner : MessageBoxMainForm(), Qt::FramelessWindowHint) {
  setObjectName("DlgWait");
  setFixedSize(245, 61);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, kBoxColor);
  pal.setColor(QPalette::WindowText, QColor(0x40, 0x56, 0x66));
  setPalette(pal);
  setAutoFillBackground(true);
  QFont f(QStringLiteral("Arial"));
  setFont(f);
  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setGeometry(rect());
  Image1->setScaledContents(true);
  LoadFormBackground(Image1);
  Label1 = new QLabel(GetResText(QStringLiteral("pwait")), this);
  Label1->setObjectName("Label1");
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setGeometry(0, 8, 245, 20);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName("ProgressBar1");
  ProgressBar1->setTextVisible(false);
  ProgressBar1->setGeometry((245 - 228) / 2, 34, 228, 16);
  // On the monitor of the main window (its top-left corner, a little inside), else the first.
  QScreen* screen = QGuiApplication::primaryScreen();
  if (QWidget* main = MessageBoxMainForm())
    if (QScreen* s = QGuiApplication::screenAt(main->pos() + QPoint(10, 10))) screen = s;
  if (screen) move(screen->geometry().center() - rect().center());
}

namespace {
// A system box shows its text as plain text: a name that looks like markup shows as typed.
int SystemBox(QMessageBox::Icon icon, const QString& caption, const QString& text,
              QMessageBox::StandardButtons buttons) {
  QMessageBox box(icon, caption, text, buttons, MessageBoxMainForm());
  box.setTextFormat(Qt::PlainText);
  return box.exec();
}
}  // namespace

int THtmlMessageBoxService::Show(TMessageKind kind, const TBoxMessage& message, const QString& textFile) {
  const bool english = Language() == LangEnglish;
  switch (kind) {
    case TMessageKind::SysWarning:
      SystemBox(QMessageBox::Warning, QStringLiteral("Attention"), message.text, QMessageBox::Ok);
      return mrOk;
    case TMessageKind::SysQuestion:
      return SystemBox(QMessageBox::Question, QStringLiteral("Question"), message.text,
                       QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes
                 ? mrYes
                 : mrNo;
    case TMessageKind::SysError:
      SystemBox(QMessageBox::Critical, english ? QStringLiteral("Error") : QStringLiteral("Erreur"), message.text,
                QMessageBox::Ok);
      return mrOk;
    case TMessageKind::HtmlMessage:
      return RunHtmlMessage(QStringLiteral("Question"), message.html);
    default:
      break;
  }
  // The page shows markup: the message escaped by its routine, or the program's own.
  QString templateName, caption, text = message.html;
  switch (kind) {
    case TMessageKind::AskYesNo:
      templateName = QStringLiteral("messagesyesno.htm");
      caption = QStringLiteral("Question");
      break;
    case TMessageKind::AskYesNoCancel:
      templateName = QStringLiteral("messagesyesnocancel.htm");
      caption = QStringLiteral("Question");
      break;
    case TMessageKind::Warning:
    case TMessageKind::Warning2:
      templateName = QStringLiteral("messagesok.htm");
      caption = QStringLiteral("Attention");
      break;
    case TMessageKind::Info:
      templateName = QStringLiteral("messagesinformations.htm");
      caption = QStringLiteral("Information");
      break;
    case TMessageKind::TimedInfo:
      templateName = QStringLiteral("messagesTimer.htm");
      caption = QStringLiteral("Information");
      break;
    default:
      templateName = QStringLiteral("messagesError.htm");
      caption = english ? QStringLiteral("Error") : QStringLiteral("Erreur");
      // A page of the language folder: the program's own markup.
      if (!textFile.isEmpty()) text = ReadTextFile(LangResPath(textFile)).value_or(QString());
      break;
  }
  auto* box = new TMessagesDlgok;
  // The 3000 ms count from here, page loading included.
  if (kind == TMessageKind::TimedInfo) box->Timer1()->start();
  box->setWindowTitle(caption);
  if (!box->ShowPage(templateName, text)) {
    // No page to show (its template missing, its folder not writable): the text still
    // reaches the user, in a system box with the same answers.
    delete box;
    const QString plain = message.markup || !textFile.isEmpty() || message.text.isEmpty()
                              ? QTextDocumentFragment::fromHtml(text).toPlainText()
                              : message.text;
    switch (kind) {
      case TMessageKind::AskYesNo:
        return SystemBox(QMessageBox::Question, caption, plain, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes
                   ? mrYes
                   : mrNo;
      case TMessageKind::AskYesNoCancel: {
        const int r = SystemBox(QMessageBox::Question, caption, plain,
                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        return r == QMessageBox::Yes ? mrYes : r == QMessageBox::No ? mrNo : mrCancel;
      }
      case TMessageKind::Warning:
      case TMessageKind::Warning2:
        SystemBox(QMessageBox::Warning, caption, plain, QMessageBox::Ok);
        return mrOk;
      case TMessageKind::Info:
      case TMessageKind::TimedInfo:
        SystemBox(QMessageBox::Information, caption, plain, QMessageBox::Ok);
        return mrOk;
      default:
        SystemBox(QMessageBox::Critical, caption, plain, QMessageBox::Ok);
        return mrOk;
    }
  }
  const int result = box->Run();
  delete box;
  return result;
}

int THtmlMessageBoxService::ShowHtml(const QString& caption, const TBoxMessage& message) {
  return RunHtmlMessage(caption, message.html);
}

void InstallGraphicalMessageBoxes() { InstallMessageBoxService(std::make_unique<THtmlMessageBoxService>()); }
