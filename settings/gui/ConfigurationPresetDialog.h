#pragma once
// "Activer une configuration": a page that names a preset and offers to activate it, to
// put its files back first and activate it, or to give up. The dialog only reports the
// choice; the menu command does the work.
#include <QDialog>
#include <QRect>

class TBrowserView;
class QUrl;

class TDlgConf : public QDialog {
  Q_OBJECT
public:
  enum TChoice { NoChoice = -1, Activate = 0, Restore = 1 };

  // `presetName`: the text put in place of every "<nameconf>" of "DlgConf.htm".
  TDlgConf(QWidget* owner, const QString& presetName);

  // The window the dialog centres on.
  void SetHostRect(const QRect& host) { HostRect = host; }
  // A navigation of the page; true when it was a command (the navigation is cancelled).
  bool HandleAddress(const QUrl& url);
  bool WaitLoaded(int timeoutMs = 10000);

  int Choice = NoChoice;
  QRect HostRect;
  TBrowserView* EmbeddedWB1 = nullptr;
};
