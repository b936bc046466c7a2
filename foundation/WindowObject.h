#pragma once
// The controller object of an open window of the main window (a transit list, an
// aspect table, a document page ...). The main window's list of open windows owns
// it and frees it with its record; it asks it for the chart it was opened for,
// for the text that identifies it and hands it the page commands of its page.
#include <QString>

class TAstroEvent;

class TWindowObject {
public:
  virtual ~TWindowObject() = default;
  // The chart the window was opened for; nullptr when it keeps none.
  virtual TAstroEvent* Chart() { return nullptr; }
  // The text that tells this window apart from the others of its kind.
  virtual QString IdentifyingText() const { return QString(); }
  // A command of the window's page (lower-cased, decoded); true when it was handled.
  virtual bool HandleCommand(const QString& command) { return false; }
  // The window's page was loaded again into its tab: the window refreshes what it
  // keeps in the page.
  virtual void PageLoaded() {}
};
