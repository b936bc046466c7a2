#pragma once
// The start panel: a borderless dialog whose whole surface is the page "PanneauIntro.htm"
// of the language folder. The page offers to open a chart file, enter a new chart or a
// horary chart, help, close, switch the panel off, and lists the recently opened charts
// with a box each and a button that opens the ticked ones. The page talks to the dialog
// only by navigating to command words; the dialog answers with a result code:
//   0 open-chart dialog, 1 new chart, 2 nothing, 3 help, 4 open the ticked charts (or
//   ChosenFile), 5 close, 6 do not show, 7 horary chart; -1 until a command came.
#include <QDialog>
#include <QRect>
#include <QStringList>
#include <vector>

class TBrowserView;
class QUrl;

class TChooseOpenChart : public QDialog {
  Q_OBJECT
public:
  // `labels`: one display line per file (the caller writes the entry number, the chart's
  // name and date); `files`: the caller's list of recent chart files, which the dialog
  // edits in place (duplicates removed, cut to the history length, ticked entries first).
  TChooseOpenChart(QWidget* owner, bool hideSwitchOff, const QStringList& labels, QStringList* files);

  // The page built from the template (without the browser's load).
  static QString BuildPage(bool hideSwitchOff, const QStringList& labels);
  // The main window's left, top, width and height, which the dialog centres on.
  void SetHostRect(const QRect& host) { HostRect = host; }
  // Acts on a navigation of the page; true when it was a command (the navigation is cancelled).
  bool HandleAddress(const QUrl& url);
  // Whether the page finished loading.
  bool WaitLoaded(int timeoutMs = 10000);
  // The dialog takes the page's size, centred on HostRect.
  void FitToPage(int pageHeight, int pageWidth);
  QString PagePath() const { return pagePath_; }

  int ResultCode = -1;
  QString ChosenFile;
  bool NoShowToggle = false;
  std::vector<bool> Checked;
  QRect HostRect;
  QStringList* RecentFiles = nullptr;
  TBrowserView* EmbeddedWB1 = nullptr;

private:
  void Finish(int code);
  void ApplyCheckBoxes(const QStringList& checkedBoxes);
  QString pagePath_;
};
