/*
 * Shows a page made from an HTML template and turns the links followed in it into a result code.
 * The constructor fills the template, writes it to a temporary file of the language folder and
 * loads that file. The page's navigations then pass through HandleAddress, which either fits the
 * window to the page or sets Choice and closes the dialog.
 */
#include "settings/gui/ConfigurationPresetDialog.h"

#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/PagePolicy.h"
#include "foundation/gui/PageDialogs.h"
#include "platform/gui/BrowserPage.h"

#include <QFile>
#include <QRegularExpression>
#include <QUrl>

TDlgConf::TDlgConf(QWidget* owner, const QString& presetName) : QDialog(owner) {
  setObjectName(QStringLiteral("DlgConf"));
  setWindowTitle(QStringLiteral("Activer une configuration"));
  resize(520, 300);
  HostRect = owner ? owner->geometry() : geometry();
  EmbeddedWB1 = AddPageBrowser(this, [this](const QUrl& url) { return HandleAddress(url); });
  QString page = ReadPageTemplate(LangResPath(QStringLiteral("DlgConf.htm")));
  page.replace(QRegularExpression(QStringLiteral("<nameconf>"), QRegularExpression::CaseInsensitiveOption),
               HtmlEscape(presetName));
  const QString temp = LanguageFolder() + QStringLiteral("__TempFile__DlgConf.htm");
  QFile out(temp);
  if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) out.write(page.toUtf8());
  // Closing flushes the buffered bytes to disk, so it has to come before LoadFile reads the same
  // path.
  out.close();
  EmbeddedWB1->Page()->LoadFile(temp);
}

bool TDlgConf::WaitLoaded(int timeoutMs) { return EmbeddedWB1->Page()->WaitLoaded(timeoutMs); }

bool TDlgConf::HandleAddress(const QUrl& url) {
  const QString address = PageCommandAddress(url);
  const QString lower = address.toLower();
  // These are substring tests, so the first match wins; a size report is consumed even when no
  // size can be read from it.
  if (lower.contains(QLatin1String("scroll_"))) {
    if (const std::optional<QSize> size = PageSizeReport(address)) {
      resize(size->width() + 18, size->height() + 18);
      move((HostRect.width() - this->width()) / 2 + HostRect.left(),
           (HostRect.height() - this->height()) / 2 + HostRect.top());
    }
    return true;
  }
  if (lower.contains(QLatin1String("restore"))) {
    Choice = Restore;
    accept();
    return true;
  }
  if (lower.contains(QLatin1String("active"))) {
    Choice = Activate;
    accept();
    return true;
  }
  if (lower.contains(QLatin1String("close"))) {
    reject();
    return true;
  }
  return false;
}
