#pragma once
// The reference documents of the help menu (course, symbols, famous charts, tutorial,
// questions), each in a document tab of its own.
#include "platform/MessageQueue.h"

class QString;

// The document of help-menu item `item` brought to the front, or opened; false when the
// item names none or its tab could not be made.
bool OpenReferenceDocument(const QString& item);

// A reading's page (its address or path) shown in a box of its own under `title` (empty:
// the readings' caption) or, without `dialog`, in the information panel.
void ShowReadingPage(const QString& address, const QString& title, bool dialog);

// The messages that ask for a document: WM_SHOWDOCUMENT (a reading's page, in the panel
// or in a box) and WM_SHOWTUTORIAL (the tutorial's tab). True when handled.
bool HandleReferenceMessage(const TMessage& message);
