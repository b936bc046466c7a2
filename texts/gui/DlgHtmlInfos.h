#pragma once
// The information window: one page (an information page, an interpretation text,
// a star's text) in a browser, with the interpretation toolbar at its top. The
// page's own links command the window: close, print, copy, save, page setup, and
// links that open a chart, a lunar mansion's text or a star's text.
#include <QDialog>
#include <QString>
#include <QUrl>

#include "platform/MessageQueue.h"

class TBrowserView;
class TStarComputation;

class TDlgHtmlInfos : public QDialog {
  Q_OBJECT
public:
  // Prepares the page (a page of the temp folder is first copied into the language
  // folder, then rewritten in place) and starts showing it. A missing page shows
  // the file error in place of the page.
  TDlgHtmlInfos(QWidget* owner, const QString& caption, const QString& pagePath);
  ~TDlgHtmlInfos() override;

  // The star table that turns a star's shown name into its stored name; the shown
  // name is used as it is without one.
  void SetStars(const TStarComputation* stars) { stars_ = stars; }

  QString PagePath() const { return pagePath_; }
  TBrowserView* Browser() const { return browser_; }
  // The window's number for messages: the "__mail__" link mails the page by a message to itself.
  TWindowId MessageWindow() const { return messageWindow_; }
  // Runs the command of a navigation; true when it was one (the navigation is then cancelled).
  bool HandleNavigation(const QUrl& url);

  // Shows a page modally: what the text pages install for their modal pages.
  static void ShowModal(QWidget* owner, const QString& caption, const QString& pagePath);

signals:
  // After a print ran (true when the printer took the page).
  void printed(bool ok);

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  void PrintPage();
  void MailPage();
  void ApplyPlacement();

  TBrowserView* browser_ = nullptr;
  QString pagePath_;
  QString caption_;
  const TStarComputation* stars_ = nullptr;
  TWindowId messageWindow_ = 0;
};

// Makes the text pages show their modal pages in this window (owned by the active window).
void InstallInfoWindow();
