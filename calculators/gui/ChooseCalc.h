#pragma once
// "Choisir le calcul": when a chart is built on three or four wheels, the calculation
// of each wheel after the first is chosen in the page "dlgchoosechart.html" of the
// language folder. The page names a line of the orbs editor's chart-kind list; the
// dialog gives the chart kind of that line, or nothing when the user cancels.
#include <QDialog>
#include <QRect>
#include <optional>

class TBrowserView;
class QKeyEvent;
class QUrl;

class TChooseCalc : public QDialog {
  Q_OBJECT
public:
  explicit TChooseCalc(QWidget* owner);

  // The window the dialog centres on (the main window's geometry).
  void SetHostRect(const QRect& host) { HostRect = host; }
  // Acts on a navigation of the page; true when it was a command (the navigation is cancelled).
  bool HandleAddress(const QUrl& url);
  // The page reports its content size: the dialog's client area takes it plus 18 in
  // each direction, centred on HostRect.
  void FitToPage(int pageHeight, int pageWidth);
  // Asks the page to send the choice it has selected (Enter).
  void RunPageScript(const QString& script);
  bool WaitLoaded(int timeoutMs = 10000);

  // The chart kind chosen; valid once the dialog was accepted.
  int SelectedKind = 255;
  QRect HostRect;
  TBrowserView* EmbeddedWB1 = nullptr;

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  // Escape and Ctrl+Break cancel, Enter sends the page's choice: true when `key` was one.
  bool HandleKey(int key, Qt::KeyboardModifiers modifiers);
};

// Shows the chooser modally over `host`: the chart kind chosen, nothing on Cancel.
std::optional<int> AskChartCalculation(QWidget* host);
