#include "mainwindow/ConfigurationPresetDialog.h"

#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "platform/gui/BrowserPage.h"

#include <QFile>
#include <QRegularExpression>
#include <QUrl>
#include <QVBoxLayout>

TDlgConf::TDlgConf(QWidget* owner, const QString& presetName) : QDialog(owner) {
  setObjectName(QStringLiteral("DlgConf"));
  setWindowTitle(QStringLiteral("Activer une configuration"));
  resize(520, 300);
  HostRect = owner ? owner->geometry() : geometry();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  EmbeddedWB1 = new TBrowserView(this);
  EmbeddedWB1->setObjectName(QStringLiteral("EmbeddedWB1"));
  EmbeddedWB1->Page()->SetLocalOnly(true);
  layout->addWidget(EmbeddedWB1);
  EmbeddedWB1->Page()->SetCommandHandler([this](const QUrl& url) { return HandleAddress(url); });
  QString page = LoadTextFile(LangResPath(QStringLiteral("DlgConf.htm")));
  page.replace(QRegularExpression(QStringLiteral("<nameconf>"), QRegularExpression::CaseInsensitiveOption),
               HtmlEscape(presetName));
  const QString temp = LanguageFolder() + QStringLiteral("__TempFile__DlgConf.htm");
  QFile out(temp);
  if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) out.write(page.toUtf8());
  out.close();
  EmbeddedWB1->Page()->LoadFile(temp);
}

bool TDlgConf::WaitLoaded(int timeoutMs) { return EmbeddedWB1->Page()->WaitLoaded(timeoutMs); }

bool TDlgConf::HandleAddress(const QUrl& url) {
  // The command is what follows the page's folder: words of the folder never count.
  QString address = QUrl::fromPercentEncoding(url.toEncoded());
  const QString folderUrl = QUrl::fromPercentEncoding(QUrl::fromLocalFile(LanguageFolder()).toEncoded());
  if (address.startsWith(folderUrl, Qt::CaseInsensitive)) address = address.mid(folderUrl.size());
  const QString lower = address.toLower();
  if (const qsizetype at = lower.indexOf(QLatin1String("scroll_")); at >= 0) {
    const QString rest = address.mid(at + 7);
    const qsizetype mark = rest.indexOf(QChar(0x00A7));
    bool okHeight = false, okWidth = false;
    const int height = rest.left(3).toInt(&okHeight);
    const int width = mark < 0 ? 0 : rest.mid(mark + 1, 13).toInt(&okWidth);
    if (okHeight && okWidth && height > 0 && width > 0) {
      resize(width + 18, height + 18);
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
