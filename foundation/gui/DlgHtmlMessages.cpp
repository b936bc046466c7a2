#include "foundation/gui/DlgHtmlMessages.h"

#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/TextCodec.h"
#include "foundation/gui/MessagesDlg.h"
#include "foundation/gui/PageDialogs.h"
#include "platform/gui/BrowserPage.h"
#include "foundation/StringUtils.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QUrl>
#include <QWebEngineSettings>

#include <stdexcept>

namespace {

const QChar kPartMark(0x00A6);   // "¦" between the parts of a four-part text
const QChar kSizeMark(0x00A7);   // "§" between height and width of a size report
const QSize kDesignedSize(480, 260);

}  // namespace

QString TDlgHtml::TemplateFor(const QString& text, int kind) {
  if (kind == kWarning) return QStringLiteral("BaseAlertWarning.htm");
  return text.contains(kPartMark) ? QStringLiteral("Base_Alert_Vista.htm") : QStringLiteral("BaseAlert.htm");
}

QStringList TDlgHtml::SplitParts(const QString& text) {
  if (!text.contains(kPartMark)) return {text};
  // Three parts cut off the front in turn; the fourth keeps whatever bars remain.
  QStringList parts;
  QString rest = text;
  // Once the bars run out, the parts between are empty and the rest is the fourth.
  for (int i = 0; i < 3; ++i) {
    const qsizetype at = rest.indexOf(kPartMark);
    parts << (at < 0 ? QString() : rest.left(at));
    if (at >= 0) rest = rest.mid(at + 1);
  }
  parts << rest;
  return parts;
}

QString TDlgHtml::BuildPage(const QString& programTemplate, const QString& text) {
  // The template's scripts carry the page's nonce and the policy refuses any other; the
  // parts, put in after, carry none.
  const QString nonce = BoxPageNonce();
  QString templateText = WithScriptNonce(programTemplate, nonce);
  const qsizetype headEnd = templateText.indexOf(QLatin1String("</head>"), 0, Qt::CaseInsensitive);
  if (headEnd >= 0) templateText.insert(headEnd, BoxPagePolicy(nonce));
  const QStringList parts = SplitParts(text);
  // One pass over the template, so that a part holding a placeholder's name is never
  // filled again by the next one.
  static const QRegularExpression placeholder(QStringLiteral("<text([123]?)>"),
                                              QRegularExpression::CaseInsensitiveOption);
  QString page = ReplaceEachMatch(templateText, placeholder, [&parts](const QRegularExpressionMatch& m) {
    const int index = m.captured(1).isEmpty() ? 0 : m.captured(1).toInt();
    // Without parts only "<text>" is filled.
    if (parts.size() == 1) return index == 0 ? parts[0] : m.captured(0);
    return parts.value(index);
  });
  // After "<body" and the blank that follows it, inside the tag.
  const qsizetype body = page.indexOf(QLatin1String("<body"), 0, Qt::CaseInsensitive);
  if (body >= 0) page.insert(body + 6, QStringLiteral(" scroll=\"no\" style=\"overflow: hidden\" "));
  return page;
}

int TDlgHtml::AnswerOf(const QString& address) {
  if (address.contains(QLatin1String("scroll_"))) return 0;
  const QString name = QFileInfo(FileUrlToPath(address)).fileName().toLower();
  // In this order, a later word overriding an earlier one.
  int answer = 0;
  if (name.contains(QLatin1String("yes"))) answer = mrYes;
  if (name.contains(QLatin1String("cancel"))) answer = mrCancel;
  if (name.contains(QLatin1String("no"))) answer = mrNo;
  if (name.contains(QLatin1String("ok"))) answer = mrOk;
  return answer;
}

TDlgHtml::TDlgHtml(QWidget* owner, const QString& caption, const QString& text, int kind)
    : QDialog(owner ? owner : MessageBoxMainForm()) {
  setObjectName(QStringLiteral("DlgHtml"));
  setWindowTitle(caption);
  setFixedSize(kDesignedSize);
  // Centred on the main window, or on the screen when there is none.
  if (QWidget* main = MessageBoxMainForm())
    HostRect = main->frameGeometry();
  else if (const QScreen* primary = QGuiApplication::primaryScreen())
    HostRect = primary->availableGeometry();
  EmbeddedWB1 = AddPageBrowser(this, [this](const QUrl& url) { return BeforeNavigate(url); });
  TBrowserPage* page = EmbeddedWB1->Page();
  page->SetPageDialogsEnabled(false);
  page->SetProgramFolders(ProgramPageFolders());
  page->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, false);
  LockBoxPage(page);
  EmbeddedWB1->stop();
  const QString templatePath = LangResPath(TemplateFor(text, kind));
  const std::optional<QString> templateText = ReadTextFile(templatePath);
  if (!templateText) throw std::runtime_error("cannot read " + templatePath.toStdString());
  NotePageTemplateRead(templatePath);
  const QString alert = LangResPath(QStringLiteral("Alert.htm"));
  WriteTextFile(alert, BuildPage(*templateText, text));
  page->LoadFile(alert);
  // Centred on the screen until the page says how much room it needs.
  const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
  if (screen) move(screen->availableGeometry().center() - rect().center());
}

TDlgHtml::~TDlgHtml() {
  // A load still running is abandoned.
  if (EmbeddedWB1) EmbeddedWB1->stop();
}

bool TDlgHtml::WaitLoaded(int timeoutMs) { return EmbeddedWB1->Page()->WaitLoaded(timeoutMs); }

bool TDlgHtml::BeforeNavigate(const QUrl& url) {
  const QString address = QUrl::fromPercentEncoding(url.toEncoded());
  if (address.contains(QLatin1String("scroll_"))) {
    ApplySizeReport(address);
    ModalResult = 0;
    return true;
  }
  const int answer = AnswerOf(url.toString());
  if (answer == 0) return false;
  SetModalResult(answer);
  return true;
}

void TDlgHtml::ApplySizeReport(const QString& address) {
  const QString report = address.mid(address.indexOf(QLatin1String("scroll_")) + 7);
  const qsizetype mark = report.indexOf(kSizeMark);
  if (mark < 0) return;
  bool okHeight = false, okWidth = false;
  const int h = report.left(mark).toInt(&okHeight);
  const int w = report.mid(mark + 1, 13).toInt(&okWidth);
  // Numbers that are not numbers leave the box as it is.
  if (!okHeight || !okWidth || h < 0 || w < 0) return;
  const int height = h + 10 > 100 ? h + 14 : this->height();
  setFixedSize(w + 14, height);
  move(HostRect.left() + (HostRect.width() - width()) / 2, HostRect.top() + (HostRect.height() - height) / 2);
}

void TDlgHtml::SetModalResult(int result) {
  ModalResult = result;
  if (m_running && result != 0) done(result);
}

int TDlgHtml::Run() {
  if (ModalResult != 0) return ModalResult;  // answered before it was shown
  m_running = true;
  exec();
  m_running = false;
  // The window's close box, or Escape, is Cancel.
  return ModalResult != 0 ? ModalResult : int(mrCancel);
}

int RunHtmlMessage(const QString& caption, const QString& text) {
  try {
    TDlgHtml dialog(nullptr, caption, text);
    return dialog.Run();
  } catch (const std::exception&) {
    // Without its page the question cannot be asked: the command stops, as on Cancel.
    ShowErrorBox(FormatResText(QStringLiteral("exp_notfound"),
                               LangResPath(TDlgHtml::TemplateFor(text, TDlgHtml::kQuestion))));
    return mrCancel;
  }
}
