// The reference documents of the help menu: one tab each, brought to the front when open
// (the course's copies all of them), otherwise written from the edition's pages.
#include "texts/gui/ReferenceDocuments.h"

#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/HelpTopics.h"
#include "foundation/HtmlUtils.h"
#include "foundation/PagePolicy.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/StringUtils.h"
#include "foundation/gui/WindowService.h"
#include "texts/gui/DocumentHtml.h"
#include "platform/WindowMessages.h"
#include "texts/gui/DlgHtmlInfos.h"
#include "texts/gui/FamousCharts.h"

#include <QAction>
#include <QString>
#include <QWidget>

namespace {

// A BaseTemplate page is passed on by its bare name, with the chart if there is one. A File page
// is first resolved in the language folder and opened through a copy, without a chart.
enum class TDocSource { BaseTemplate, File };
// One row per document. The item is at once the lookup key, the object name of the menu action and
// the caption of last resort, while kindName is compared with the kind of the open windows, so a
// spelling that differs there would open a second tab instead of finding the first.
struct TReferenceDocument {
  const char* item;
  const char* kindName;
  int kind;
  int help;
  int titleNumber;  // text resource of the title (0: the key below)
  // Read only when titleNumber is 0, as for the famous charts, so such a row needs a key that is
  // not null.
  const char* titleKey;
  const char* page;
  // Counts for BaseTemplate rows only, since the File branch passes no chart.
  bool withChart;
  TDocSource source;
};
constexpr TReferenceDocument kDocuments[] = {
    {"Coursdastrologie1", "Course", 40, HelpTopic::Course, 2066, nullptr, "coursastro.htm", true, TDocSource::BaseTemplate},
    {"Tableaudessymboles1", "TabSymb", 7, HelpTopic::SymbolsTable, 2026, nullptr, "tableausymboles.htm", true, TDocSource::BaseTemplate},
    {"Personnages_celebres1", "Famous", 38, HelpTopic::FamousCharts, 0, "famou", "celebres.htm", true, TDocSource::BaseTemplate},
    {"Didacticiel1", "Didact", 42, HelpTopic::Tutorial, 2036, nullptr, "didact/page1.htm", false, TDocSource::File},
    {"Problmesastrologiquesettechniques1", "QHelp", 46, HelpTopic::Questions, 19034, nullptr, "Questionsdiverses.htm", false,
     TDocSource::BaseTemplate},
};

}  // namespace

// Looks the item up in the table, then tries the open windows, and builds a new tab only when none
// of that kind is found.
bool OpenReferenceDocument(const QString& item) {
  TWindowService* service = WindowService();
  if (!service) return false;
  const TReferenceDocument* doc = nullptr;
  for (const TReferenceDocument& d : kDocuments)
    if (item == QLatin1String(d.item)) doc = &d;
  if (!doc) return false;
  const QString kindName = QLatin1String(doc->kindName);
  const bool course = kindName == QLatin1String("Course");
  // The course's accented letters as entities, as the page loader reads it.
  if (course) {
    const QString path = LangResPath(QLatin1String(doc->page));
    const QString text = LoadFileToStr(path);
    // The page is rewritten in place at each request, even when a course tab is already open. An
    // empty read is skipped, so a file that could not be loaded is not replaced by an empty one.
    if (!text.isEmpty()) SaveStrToFile(path, AccentsToHtml(text));
  }
  bool found = false;
  for (const TOpenWindow& w : service->OpenWindows()) {
    if (w.KindName != kindName) continue;
    service->MakeWindowCurrent(w.Id);
    service->ActivateWindow(w.Id);
    found = true;
    // The other documents stop at their first tab. The course goes on through all its copies, so
    // the last one in the list is activated last.
    if (!course) break;
  }
  if (found) {
    if (doc->source == TDocSource::BaseTemplate && kindName != QLatin1String("QHelp")) PumpOneMessage();
    return true;
  }
  QWidget* frame = service->DialogParent();
  QAction* action = frame ? frame->findChild<QAction*>(item) : nullptr;
  // The tab takes the menu's own wording without its accelerator mark, or the raw item name when
  // there is no frame or no such action.
  const QString caption = action ? RemoveChar(u'&', action->text()) : item;
  const QString title =
      doc->titleNumber ? GetResTextNum(doc->titleNumber) : GetResText(QLatin1String(doc->titleKey));
  TAstroEvent* chart = doc->withChart ? service->CurrentChart() : nullptr;
  TDocumentHtml* opened = nullptr;
  try {
    // The famous charts' page is written before its tab is made, and an empty result leaves here
    // with no tab opened.
    if (kindName == QLatin1String("Famous") && WriteFamousChartsPage().isEmpty()) return false;
    if (doc->source == TDocSource::File) {
      // Shown through a copy that carries the page policy.
      opened = TDocumentHtml::CreateFromFile(nullptr, title, PolicyPageCopy(LangResPath(QLatin1String(doc->page))), QString(), caption,
                                            doc->kind, doc->help);
    } else {
      PumpOneMessage();
      opened = TDocumentHtml::CreateFromBaseTemplate(chart, title, QLatin1String(doc->page), caption, doc->kind,
                                                     doc->help);
    }
  } catch (...) {
    // The questions page is a convenience: whatever goes wrong there stops it quietly.
    if (kindName != QLatin1String("QHelp")) throw;
  }
  // Also reached after a swallowed failure of the questions page, where opened is still null and
  // the result is therefore false.
  service->RefreshMenus();
  return opened != nullptr;
}

// The title serves the box only, and the panel ignores it. With dialog set, the call returns once
// the box is closed.
void ShowReadingPage(const QString& address, const QString& title, bool dialog) {
  TWindowService* main = WindowService();
  if (address.isEmpty() || !main) return;
  const QString path = FileUrlToPath(address);
  if (dialog) {
    TDlgHtmlInfos box(main->DialogParent(), title.isEmpty() ? GetResText(QStringLiteral("interpDlgCaption")) : title,
                      path);
    box.exec();
    return;
  }
  main->ShowInfoPanel(59, path);
}

bool HandleReferenceMessage(const TMessage& m) {
  switch (m.id) {
    case WM_SHOWDOCUMENT: {
      // lParam: the page, or {page, mode} where mode 1 asks for the dialog.
      const QVariantMap request = m.l.toMap();
      // A plain string makes an empty map and is taken as the page itself. It has no mode either,
      // so the value reads as 0 and the page goes to the panel.
      const QString page = request.isEmpty() ? m.l.toString() : request.value(QStringLiteral("page")).toString();
      const bool dialog = request.value(QStringLiteral("mode")).toInt() == 1;
      // Only a real string counts as a title, since a number such as 0 would otherwise convert to
      // the text "0" and become the caption.
      const QString title = m.w.typeId() == QMetaType::QString ? m.w.toString() : QString();
      ShowReadingPage(page, title, dialog);
      return true;
    }
    case WM_SHOWTUTORIAL:
      // The result is not passed on: true means that the message was recognised, not that the tab
      // opened.
      OpenReferenceDocument(QStringLiteral("Didacticiel1"));
      return true;
    default:
      return false;
  }
}
