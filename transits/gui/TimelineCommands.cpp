// The short-term transit timeline of the chart shown: the menu command that opens it (an
// open timeline of the same chart comes to the front), and the period the page asks for.
#include "mainwindow/MainWindow.h"

#include "chart/AstroEvent.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/ScriptBridge.h"
#include "foundation/Variables.h"
#include "mainwindow/ThemesList.h"
#include "platform/WindowMessages.h"
#include "platform/gui/BrowserPage.h"
#include "transits/gui/AnimateTransits.h"

#include <QPointer>

namespace {
const QString kTimelineKind = QStringLiteral("TransCourtTerme");
}

bool TMyrel_Astro_2::OpenShortTermTimeline(const QString& caption) {
  TAstroEvent* chart = m_list->IsFormChart(-1) ? m_list->GetChartEvent(-1) : nullptr;
  if (!chart) return false;
  // An open timeline of the same chart comes to the front before anything is computed or written.
  const QString description = TFormAnimateTransits::DescriptionOf(*chart);
  for (int i = 0; i < m_list->Count(); ++i) {
    const TRecTheme& rec = m_list->Record(i);
    if (rec.KindName == kTimelineKind && rec.Object && rec.Object->IdentifyingText() == description) {
      ActivateDocTab(i);
      return true;
    }
  }
  std::unique_ptr<TFormAnimateTransits> window = TFormAnimateTransits::Create(*chart, QString(caption).remove(u'&'));
  if (!window) return false;
  TFormAnimateTransits* timeline = window.get();
  const int index = m_list->AddWindowInSlot(timeline->Title, SlotAnimateTransits, kTimelineKind,
                                            PathToFileUrl(timeline->PageFile), std::move(window));
  timeline->WindowId = m_list->Record(index).Id;
  QPointer<TMyrel_Astro_2> owner(this);
  timeline->ShowHelpTopic = [owner](int topic) {
    if (owner) owner->ShowHelp(topic);
  };
  AddDocTab(index, true, m_list->Record(index).PageUrl);
  m_list->SetCurrentIndex(index);
  ShowDocTab(-1);
  // The page's dates are set by script: a script run before the page has loaded is lost
  // and the timeline would open with empty date fields.
  if (CurrentBrowser()) CurrentBrowser()->Page()->WaitLoaded(10000);
  SyncTabButtons();
  setWindowTitle(StripHtmlTags(HtmlToAccents(timeline->Title)));
  m_list->NotifyMenus();
  RunScriptInMain(QStringLiteral("createTabs(); setNumWindow(%1); initdateTrans(%2, %3);")
                      .arg(index)
                      .arg(QString::number(timeline->PeriodStartJD, 'g', 15), QString::number(timeline->PeriodEndJD, 'g', 15)));
  if (Vars.showDlgOptionsTransits) timeline->EditOptions(false);
  return true;
}

bool TMyrel_Astro_2::HandleTimelineMessage(const TMessage& message) {
  if (message.id != WM_TRANSITDATECHANGED) return false;
  const int index = m_list->GetCurrentIndex();
  if (!m_list->IsValidIndex(index)) return true;
  TRecTheme& rec = m_list->Record(index);
  if (rec.KindName == kTimelineKind && rec.Object) static_cast<TFormAnimateTransits*>(rec.Object)->Recompute();
  return true;
}
