#pragma once
// The about box: the page "about.htm" of the language folder filled with the program's
// version, shown in a browser; and the program's version block as the build gives it (the
// version CMake sets for the project, the one the update check compares).
#include <QDialog>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

class TBrowserView;

// The four numbers of the program's version (major, minor, release, build) written with
// `format` ("%d.%d.%d.%d"), for the running program when `fileName` is empty after trimming
// or names the running program; an empty text for any other file (it has no version block
// of ours).
QString FileVersionText(const QString& fileName, const QString& format);
// The version lines: "ProductName : ", "Version:", "Coypright:", "Comment: ", each followed
// by its value; the list is cleared first.
void ReadVersionInfo(QStringList& lines);
// The size (width, height) a page's report "scroll_" + height (exactly three characters) +
// "§" + width (up to 13) asks for; nothing for another address or numbers that do not parse.
std::optional<QSize> AboutPageSizeReport(const QString& address);

class TAboutBox : public QDialog {
  Q_OBJECT
public:
  explicit TAboutBox(QWidget* owner);
  TBrowserView* EmbeddedWB1 = nullptr;
  // The filled page written for the browser.
  QString PagePath() const { return pagePath_; }
  // Takes a size report: the page's width and height plus the frame, centred on the owner.
  void ApplyPageSize(const QSize& page);

private:
  bool EmbeddedWB1BeforeNavigate2(const QUrl& url);
  QString pagePath_;
};
