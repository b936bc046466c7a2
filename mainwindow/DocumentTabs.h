#pragma once
// The main window's side of the document tabs (their controller is texts/gui/DocumentHtml).
class QMenu;
class TMyrel_Astro_2;
struct TMessage;

// Shows a new document tab (WM_ADDDOCTAB) and closes one (WM_CLOSEDOCTAB); false for any
// other message.
bool HandleDocumentTabMessage(TMyrel_Astro_2& window, const TMessage& message);
// The interpretation commands of the main menu, added to `menu`: each builds its page for
// the active chart and shows it in a document tab.
void AddInterpretationCommands(TMyrel_Astro_2& window, QMenu* menu);
