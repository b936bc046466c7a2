#pragma once
// "Choisir l'affichage": after a new chart has been entered, a borderless dialog whose whole
// surface is the page "basenewthm2.html" of the language folder lets the user pick what to
// show first: the chart (0), its natal reading (1), its transits (2), its solar return (3) or
// its progressions (4), and tick a box so that the dialog is not shown again. The dialog only
// records the choice; the new-chart command acts on it once the chart is open.
#include <QDialog>
#include <QRect>

class TBrowserView;
class QUrl;

class TDlgCallChartOrInterps : public QDialog {
  Q_OBJECT
public:
  enum TChoice { ChartOnly = 0, NatalReading = 1, Transits = 2, SolarReturn = 3, Progressions = 4 };

  explicit TDlgCallChartOrInterps(QWidget* owner);

  // The window the dialog centres on (the main window's left, top, width and height).
  void SetHostRect(const QRect& host) { HostRect = host; }
  // Acts on a navigation of the page; true when it was a command (the navigation is cancelled).
  bool HandleAddress(const QUrl& url);
  // The dialog takes the page's content size (plus a margin), centred on HostRect.
  void FitToPage(int pageHeight, int pageWidth);
  bool WaitLoaded(int timeoutMs = 10000);

  // What the user chose; ChartOnly until a choice came.
  int Choice = ChartOnly;
  // The box "do not show again" as the page shows it (ticked: the setting goes off).
  bool BoxTicked = false;
  QRect HostRect;
  TBrowserView* EmbeddedWB1 = nullptr;
};

// Shows the dialog modally over `host` and returns the choice; the setting
// BoolCallChartOrInterps follows the box when a choice was made. ChartOnly when the dialog
// was closed without a choice.
int AskDisplayChoice(QWidget* host);
