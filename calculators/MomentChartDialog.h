#pragma once
// The chart-entry dialog "Créer un thème" as the moment charts (horary, transits, daily
// solar and lunar charts) use it: loaded with a chart, with a caption of the chart's
// kind and some of its parts disabled. The chart-entry windows install it; tests install
// scripted answers. Without it nothing can be asked: the question counts as cancelled.

#include "foundation/ChartRecords.h"

#include <QString>

struct TMomentDateRequest {
  // In: the chart the dialog opens on; out (on OK): the chosen date, time and place, its
  // place mark (EventChartMark) 1 when the place was chosen in the dialog.
  TEphem* Chart = nullptr;
  int Kind = 0;
  QString Caption;
  bool NameEnabled = true;
  bool PlacePanelEnabled = true;
  // The dialog's own place-panel switch (shown or not), kept across calls.
  bool PlacePanelSwitch = true;
  // Transits cast for a place of their own (kind 105): the place is asked only when the
  // command asked for it (AskEventPlace).
  bool AskPlace = false;
};

// The main window's flag "AskEventPlace": set while the command "Transits avec domification"
// computes its chart, so that the chart-entry dialog asks the place its houses are cast for.
void SetAskEventPlace(bool ask);
bool AskEventPlace();

class TMomentChartDialog {
public:
  virtual ~TMomentChartDialog() = default;
  // True on OK.
  virtual bool AskMomentDate(TMomentDateRequest& request) = 0;
};

// The installed dialog (not owned), or nullptr.
TMomentChartDialog* MomentChartDialog();
void InstallMomentChartDialog(TMomentChartDialog* dialog);
