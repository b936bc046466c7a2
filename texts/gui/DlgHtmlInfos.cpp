/*
 * Shows an information page in a dialog with an embedded browser, and carries out the commands
 * that the page's links name. The constructor brings the page into the language folder when
 * needed, rewrites it with the toolbar and loads it. From then on, clicks reach HandleNavigation,
 * which prints, copies, saves, mails, closes, or opens a further window of the same type on top.
 * Mailing takes a detour through a posted message. The window's placement lives in Vars: it is
 * read when a window opens and written when one is destroyed.
 */
#include "texts/gui/DlgHtmlInfos.h"

#include "chart/FixedStars.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/GlobalSettings.h"
#include "foundation/HtmlUtils.h"
#include "foundation/PagePrintMailService.h"
#include "foundation/ResTexts.h"
#include "foundation/TextCodec.h"
#include "foundation/Variables.h"
#include "foundation/gui/SaveHtmlToFile.h"
#include "platform/WindowMessages.h"
#include "platform/gui/BrowserPage.h"
#include "texts/InfoTextPages.h"
#include "texts/InfoWindowPage.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QVBoxLayout>
#include <memory>

namespace {

// A page of the system temp folder is shown from the language folder, beside the
// style sheets and pictures its links name.
QString InfoPageInLanguageFolder(const QString& path) {
  // The closing slash keeps the prefix test to whole folder names: with a temp folder "/tmp",
  // "/tmp/a.htm" matches but "/tmpold/a.htm" does not. Both sides are cleaned and lowercased so
  // that separators and case do not matter.
  const QString temp = QDir::cleanPath(QDir::tempPath()).toLower() + QStringLiteral("/");
  if (!QDir::cleanPath(path).toLower().startsWith(temp)) return path;
  const QString copy = LangResPath(QFileInfo(path).fileName());
  // A language folder inside the temporary folder: the page is already where it belongs
  // (removing the "copy" would remove the page itself).
  if (QFileInfo(copy).absoluteFilePath() == QFileInfo(path).absoluteFilePath()) return path;
  // QFile::copy refuses to overwrite, so a copy left by an earlier showing must go first. If the
  // copy fails, the page is shown from where it was.
  QFile::remove(copy);
  return QFile::copy(path, copy) ? copy : path;
}

}  // namespace

TDlgHtmlInfos::TDlgHtmlInfos(QWidget* owner, const QString& caption, const QString& pagePath)
    : QDialog(owner), caption_(caption) {
  setWindowTitle(GetResText(QStringLiteral("infowin_caption")));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  browser_ = new TBrowserView(this);
  layout->addWidget(browser_);
  browser_->Page()->SetCommandHandler([this](const QUrl& url) { return HandleNavigation(url); });
  messageWindow_ = RegisterMessageWindow(
      [this](const TMessage& m) -> qint64 {
        if (m.id != WM_MAILINFOPAGE) return 0;
        MailPage();
        return 1;
      },
      this);

  pagePath_ = pagePath;
  // A path containing "adminmode" is loaded exactly as given: no conversion from a file URL, no
  // copy, no toolbar, and the default caption stays.
  if (!pagePath.contains(QStringLiteral("adminmode"))) {
    setWindowTitle(caption);
    pagePath_ = InfoPageInLanguageFolder(FileUrlToPath(pagePath));
    const std::optional<QString> page = ReadTextFile(pagePath_);
    if (page) {
      // The rewritten page replaces the file itself, and must do so before LoadFile below.
      // Printing and saving also start from pagePath_.
      SaveStrToFile(pagePath_, RewriteInfoPage(*page, InfoWindowToolbar()));
    } else {
      // The file error in the window rather than an empty page.
      browser_->Page()->LoadHtml(QStringLiteral("<html><body><p>") +
                                     HtmlEscape(FormatResText(QStringLiteral("infowin_nofile"), pagePath_)) +
                                     QStringLiteral("</p></body></html>"),
                                 QUrl::fromLocalFile(LangResPath(QStringLiteral("x.htm"))));
      // Returning here keeps LoadFile from replacing the message just shown.
      ApplyPlacement();
      return;
    }
  }
  browser_->Page()->LoadFile(pagePath_);
  ApplyPlacement();
}

// The fields named right and bottom hold a width and a height, not edges: a window at left 200
// that is 720 wide stores 720, not 920. ApplyPlacement reads them the same way, so change both
// together.
TDlgHtmlInfos::~TDlgHtmlInfos() {
  const QRect r = geometry();
  Vars.PosWinHtmlInfos_left = r.left();
  Vars.PosWinHtmlInfos_top = r.top();
  Vars.PosWinHtmlInfos_right = r.width();
  Vars.PosWinHtmlInfos_bottom = r.height();
}

void TDlgHtmlInfos::ApplyPlacement() {
  const int w = Vars.PosWinHtmlInfos_right, h = Vars.PosWinHtmlInfos_bottom;
  // A stored size of 100 or less in either direction counts as unusable; the position is then
  // ignored too.
  if (w > 100 && h > 100) {
    setGeometry(Vars.PosWinHtmlInfos_left, Vars.PosWinHtmlInfos_top, w, h);
  } else {
    resize(720, 640);
  }
}

void TDlgHtmlInfos::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QDialog::keyPressEvent(event);
}

// An installed service prints from the file. Otherwise the browser view prints what it shows,
// after a print dialog, and only this second way emits printed().
void TDlgHtmlInfos::PrintPage() {
  if (TPagePrintMailService* service = PagePrintMailService()) {
    // The print window belongs to the main window: it stays when this one closes.
    service->PrintPageFile(parentWidget(), pagePath_, HtmlToAccents(caption_) + QStringLiteral(" &b-&p-"),
                           PrintFooterLine(), QStringLiteral("yes"));
    return;
  }
  // Shared because print() returns before the job ends: the lambda connected to printFinished
  // holds a reference past this function, and the single-shot connection drops it afterwards.
  auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
  printer->setDocName(HtmlToAccents(caption_));
  QPrintDialog dialog(printer.get(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  // The view prints in the background; the printer lives until it is done.
  connect(browser_, &QWebEngineView::printFinished, this, [this, printer](bool ok) { emit printed(ok); },
          Qt::SingleShotConnection);
  browser_->print(printer.get());
}

void TDlgHtmlInfos::MailPage() {
  TPagePrintMailService* service = PagePrintMailService();
  if (!service) return;
  // A copy is mailed: the page shown keeps its links.
  const QString copy = NewTempHtmlName(QStringLiteral(".htm"));
  // The source is looked up in the language folder by the page's file name alone. Without a copy
  // no mail is started.
  if (!CopyFileOverwrite(LangResPath(QFileInfo(pagePath_).fileName()), copy)) return;
  const QString body = FormatResText(QStringLiteral("mailinfo"), AppName(), QStringLiteral("\r\n"),
                                     DocumentInfoLinePlain());
  service->MailPageFile(copy, StripHtmlTags(HtmlToAccents(caption_)), body);
}

// Commands are recognised as substrings of the decoded address, and true means the link was dealt
// with here. The order matters: a handled command still passes the "historyback" test, so an
// address holding both "__print__" and "historyback" prints and then closes the window.
bool TDlgHtmlInfos::HandleNavigation(const QUrl& url) {
  const QString address = url.toString(QUrl::FullyDecoded);
  bool handled = false;
  if (address.contains(QStringLiteral("__close__"))) {
    close();
    return true;
  }
  if (address.contains(QStringLiteral("__print__"))) {
    PrintPage();
    handled = true;
  } else if (address.contains(QStringLiteral("__clipBoard__"))) {
    // Copy acts on the selection, so the whole page is selected first and the selection removed
    // afterwards.
    browser_->Page()->triggerAction(QWebEnginePage::SelectAll);
    browser_->Page()->triggerAction(QWebEnginePage::Copy);
    browser_->Page()->triggerAction(QWebEnginePage::Unselect);
    handled = true;
  } else if (address.contains(QStringLiteral("__save__"))) {
    TSaveHtmlToFile save(pagePath_, QString());
    handled = true;
  } else if (address.contains(QStringLiteral("__mail__"))) {
    // After this navigation has been answered, as a message to the window itself.
    PostWindowMessage(messageWindow_, WM_MAILINFOPAGE);
    handled = true;
  } else if (address.contains(QStringLiteral("__options__"))) {
    PrintPage();
    handled = true;
  }
  const QString lower = address.toLower();
  if (lower.contains(QStringLiteral("historyback"))) {
    close();
    return true;
  }
  if (handled) return true;
  // The main window gets the chart by a posted message, and this window closes only if the file
  // exists. The link counts as handled either way.
  if (lower.contains(QStringLiteral("openlink:"))) {
    const QString chart = ChartPathOfInfoLink(address);
    if (!chart.isEmpty() && QFileInfo(chart).isFile()) {
      PostToMain(WM_FORWARDPAGECOMMAND, QVariant(), QStringLiteral("openlink:") + chart);
      close();
    }
    return true;
  }
  if (lower.contains(QStringLiteral("linkdemeures"))) {
    const QString key = MansionKeyOfInfoLink(address);
    const QString title = GetResText(QStringLiteral("demLune"));
    ShowModal(this, title, WriteInterpretationPage(QStringLiteral("demeures"), key, key, title));
    return true;
  }
  // Tried last: an empty star name means that no known kind of link matched, and the address is
  // left unhandled.
  const QString star = StarNameOfInfoLink(address);
  if (!star.isEmpty()) {
    const QString name = stars_ ? stars_->PrimaryNameOf(star) : star;
    ShowModal(this, GetResText(QStringLiteral("fstar")), WriteStarPage(name, false));
    return true;
  }
  return false;
}

// Blocks until the window is closed. With nested windows the inner one is destroyed first, so the
// placement finally kept is that of the outer one.
void TDlgHtmlInfos::ShowModal(QWidget* owner, const QString& caption, const QString& pagePath) {
  TDlgHtmlInfos dialog(owner, caption, pagePath);
  dialog.exec();
}

// The window id passed by the caller is not used: the owner is whichever window is active when the
// page is shown.
void InstallInfoWindow() {
  InstallInfoWindowShower([](TWindowId, const QString& caption, const QString& path) {
    TDlgHtmlInfos::ShowModal(QApplication::activeWindow(), caption, path);
  });
}
