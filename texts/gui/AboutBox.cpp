/*
 * Shows the program's version in a browser page and answers what that page sends back. The
 * constructor fills the template about.htm, saves the result beside it and loads the saved copy.
 * Addresses the page asks for come to EmbeddedWB1BeforeNavigate2, where they may close the box or
 * report the page's size, which AboutPageSizeReport reads and ApplyPageSize applies. The version
 * numbers come from the build's MYREL_VERSION, not from a file on disk.
 */
#include "texts/gui/AboutBox.h"

#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/FontSizeStyles.h"
#include "foundation/PagePolicy.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/gui/FormTranslation.h"
#include "foundation/gui/PageDialogs.h"
#include "platform/gui/BrowserPage.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <array>

#ifndef MYREL_VERSION
#define MYREL_VERSION "0"
#endif

namespace {

// The build's version as four numbers; missing ones are 0.
std::array<int, 4> VersionNumbers() {
  // Starts as four zeros, so "3.2" gives 3, 2, 0, 0; a part that is not a whole number, such as
  // "1rc", also reads as 0.
  std::array<int, 4> numbers{};
  const QStringList parts = QStringLiteral(MYREL_VERSION).split(u'.');
  for (int i = 0; i < 4 && i < parts.size(); ++i) numbers[size_t(i)] = parts[i].toInt();
  return numbers;
}

bool IsRunningProgram(const QString& fileName) {
  const QString name = fileName.trimmed();
  if (name.isEmpty()) return true;
  const QString self = QCoreApplication::applicationFilePath();
  return !self.isEmpty() && QFileInfo(name).canonicalFilePath() == QFileInfo(self).canonicalFilePath();
}

}  // namespace

QString FileVersionText(const QString& fileName, const QString& format) {
  if (!IsRunningProgram(fileName)) return {};
  const std::array<int, 4> n = VersionNumbers();
  // The format goes to a printf-style function with four ints, so it may hold at most four
  // conversions, all of them for integers.
  return QString::asprintf(format.toUtf8().constData(), n[0], n[1], n[2], n[3]);
}

void ReadVersionInfo(QStringList& lines) {
  lines.clear();
  lines << QStringLiteral("ProductName : ") + GetResText(QStringLiteral("about_product"))
        << QStringLiteral("Version:") + FileVersionText(QString(), QStringLiteral("%d.%d.%d.%d"))
        << QStringLiteral("Coypright:") + GetResText(QStringLiteral("about_copyright"))
        << QStringLiteral("Comment: ") + GetResText(QStringLiteral("about_comment"));
}

std::optional<QSize> AboutPageSizeReport(const QString& address) {
  const qsizetype at = address.indexOf(QLatin1String("scroll_"));
  if (at < 0) return std::nullopt;
  const QString rest = address.mid(at + 7);
  const qsizetype mark = rest.indexOf(QChar(0x00A7));
  if (mark < 0) return std::nullopt;
  // The height is exactly three characters: a longer one is cut to its first three.
  bool okHeight = false, okWidth = false;
  // "scroll_453§704" gives height 453 and width 704; with "scroll_45§704" the three characters are
  // "45§", which do not parse, so nothing is returned.
  const int height = rest.left(3).toInt(&okHeight);
  const int width = rest.mid(mark + 1, 13).toInt(&okWidth);
  if (!okHeight || !okWidth) return std::nullopt;
  return QSize(width, height);
}

TAboutBox::TAboutBox(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("AboutBox"));
  EmbeddedWB1 = AddPageBrowser(this, [this](const QUrl& url) { return EmbeddedWB1BeforeNavigate2(url); });
  TranslateForm(this);
  const QString version = FileVersionText(QString(), QStringLiteral("%d.%d.%d.%d"));
  QString page = ReadPageTemplate(LangResPath(QStringLiteral("about.htm")));
  page.replace(QStringLiteral("<size>"), FontSizeStyle9(), Qt::CaseInsensitive);
  page.replace(QStringLiteral("<%ver%>"), version, Qt::CaseInsensitive);
  resize(704, 453);
  pagePath_ = LangResPath(QStringLiteral("__about__.htm"));
  SaveStrToFile(pagePath_, page);
  EmbeddedWB1->Page()->LoadFile(pagePath_);
}

void TAboutBox::ApplyPageSize(const QSize& page) {
  const QSize client(page.width() + 18, page.height() + 38);
  resize(client);
  if (QWidget* main = parentWidget() ? parentWidget()->window() : nullptr) {
    const QRect m = main->frameGeometry();
    move(m.left() + (m.width() - client.width()) / 2, m.top() + (m.height() - frameGeometry().height()) / 2);
  }
}

bool TAboutBox::EmbeddedWB1BeforeNavigate2(const QUrl& url) {
  const QString address = url.toString();
  // Tested before the commands, so that a resource folder whose path happens to contain "close"
  // does not shut the box.
  if (IsResourceFolderUrl(address)) return true;
  const QString command = PageCommandAddress(url);
  if (command.toLower().contains(QLatin1String("close"))) {
    close();
    return true;
  }
  if (command.contains(QLatin1String("scroll_"))) {
    // A report whose numbers do not parse is left without effect.
    if (const std::optional<QSize> size = AboutPageSizeReport(command)) ApplyPageSize(*size);
    return true;
  }
  return false;
}
