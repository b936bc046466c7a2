#pragma once
// What the menu "&Interprétations" needs to show a page: its items with their
// interpretation kinds, and the document a command opens (its page built through the
// interpretation page of a chart, ChartInterpPage.h).
#include <QString>

#include <optional>
#include <vector>

class TAstroEvent;

// One command of the menu "&Interprétations": the menu item's name (its caption is
// the dialogs table's row of that name) and the interpretation kind it asks for.
struct TInterpretationCommand {
  const char* MenuItem;
  int Kind;
  // The reading of a return in the tropical zodiac: the switch that the analysis and the
  // planets' natures read is on while the command runs, and off again after it.
  bool TropicalReturn = false;
};
// The commands served by the interpretation writers, in menu order.
const std::vector<TInterpretationCommand>& InterpretationMenuCommands();
// The readings that suit one family of charts (karmic, erotic, retrograde, synastry,
// return, progressions, transits); the menu greys each by the chart kind shown.
const std::vector<TInterpretationCommand>& ChartKindReadingCommands();

// What an interpretation document window shows: the page file (its body only,
// accents as entities), the window's title and name, and the template the page is
// put into.
struct TInterpretationDocument {
  QString PageFile;
  QString Title;
  QString Name;
  QString Template;
};
// Builds the interpretation page of kind `kind` for the chart (with its picture)
// and gives the document to open; nothing when no page was built (the user has been
// told why).
std::optional<TInterpretationDocument> PrepareInterpretationDocument(TAstroEvent& chart, int kind);
// The title of a document tab made for a chart: its name; "— " + `text` and the
// chart's kind; its date.
QString DocumentTitleOf(TAstroEvent& chart, const QString& text);
