#pragma once
// The reference documents of the help menu (course, symbols, famous charts, tutorial,
// questions), each in a document tab of its own.
class QString;

// The document of help-menu item `item` brought to the front, or opened; false when the
// item names none or its tab could not be made.
bool OpenReferenceDocument(const QString& item);
