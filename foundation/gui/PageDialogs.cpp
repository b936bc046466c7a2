#include "foundation/gui/PageDialogs.h"

#include "foundation/Folders.h"
#include "platform/gui/BrowserPage.h"

#include <QDialog>
#include <QUrl>
#include <QVBoxLayout>

TBrowserView* AddPageBrowser(QDialog* dialog, std::function<bool(const QUrl&)> handler) {
  auto* layout = new QVBoxLayout(dialog);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* browser = new TBrowserView(dialog);
  browser->setObjectName(QStringLiteral("EmbeddedWB1"));
  browser->Page()->SetLocalOnly(true);
  layout->addWidget(browser);
  browser->Page()->SetCommandHandler(std::move(handler));
  return browser;
}

QString PageCommandAddress(const QUrl& url) {
  QString address = QUrl::fromPercentEncoding(url.toEncoded());
  const QString folderUrl = QUrl::fromPercentEncoding(QUrl::fromLocalFile(LanguageFolder()).toEncoded());
  if (address.startsWith(folderUrl, Qt::CaseInsensitive)) address = address.mid(folderUrl.size());
  return address;
}

std::optional<QSize> PageSizeReport(const QString& address) {
  const qsizetype at = address.indexOf(QLatin1String("scroll_"), 0, Qt::CaseInsensitive);
  if (at < 0) return std::nullopt;
  const QString rest = address.mid(at + 7);
  const qsizetype mark = rest.indexOf(QChar(0x00A7));
  if (mark < 0) return std::nullopt;
  bool okHeight = false, okWidth = false;
  const int height = rest.left(std::min<qsizetype>(mark, 4)).toInt(&okHeight);
  const int width = rest.mid(mark + 1, 13).toInt(&okWidth);
  if (!okHeight || !okWidth) return std::nullopt;
  return QSize(width, height);
}
