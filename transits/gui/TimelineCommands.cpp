// The short-term transit timeline of the chart shown: the menu command that opens it (an
// open timeline of the same chart comes to the front), and the period the page asks for.
#include "transits/gui/TransitDocuments.h"

#include "chart/AstroEvent.h"
#include "foundation/Variables.h"
#include "foundation/gui/WindowService.h"
#include "platform/WindowMessages.h"
#include "transits/gui/AnimateTransits.h"

namespace {
const QString kTimelineKind = QStringLiteral("TransCourtTerme");
}

bool OpenShortTermTimeline(const QString& caption) {
  TWindowService* main = WindowService();
  TAstroEvent* chart = main && main->CurrentIsChartTab() ? main->CurrentChart() : nullptr;
  if (!chart) return false;
  // An open timeline of the same chart comes to the front before anything is computed or written.
  const QString description = TFormAnimateTransits::DescriptionOf(*chart);
  for (const TOpenWindow& w : main->OpenWindows())
    if (w.KindName == kTimelineKind && w.Object && w.Object->IdentifyingText() == description)
    {
      main->ActivateWindow(w.Id);
      return true;
    }
  std::unique_ptr<TFormAnimateTransits> window =
      TFormAnimateTransits::Create(*chart, QString(caption).remove(u'&'));
  if (!window) return false;
  TFormAnimateTransits* timeline = window.get();
  timeline->ShowHelpTopic = [](int topic) {
    if (WindowService()) WindowService()->ShowHelp(topic);
  };
  TNewTab tab;
  tab.Slot = SlotAnimateTransits;
  tab.KindName = kTimelineKind;
  tab.Title = timeline->Title;
  tab.PageFile = timeline->PageFile;
  // The page's dates are set by script, once the page has loaded: a script run before is
  // lost and the timeline would open with empty date fields.
  tab.Script = QStringLiteral("initdateTrans(%1, %2);")
                   .arg(QString::number(timeline->PeriodStartJD, 'g', 15),
                        QString::number(timeline->PeriodEndJD, 'g', 15));
  const TWindowId id = main->OpenWindowTab(std::move(window), tab, [timeline](TWindowId windowId) {
    timeline->WindowId = windowId;
    return timeline->PageFile;
  });
  if (id == 0) return false;
  if (Vars.showDlgOptionsTransits) timeline->EditOptions(false);
  return true;
}

bool HandleTimelineMessage(const TMessage& message) {
  if (message.id != WM_TRANSITDATECHANGED) return false;
  TWindowService* main = WindowService();
  if (!main) return true;
  for (const TOpenWindow& w : main->OpenWindows())
    if (w.Current && w.KindName == kTimelineKind && w.Object)
      static_cast<TFormAnimateTransits*>(w.Object)->Recompute();
  return true;
}
