#pragma once
// The controller object of an open window of the main window (a transit list, an
// aspect table, a document page ...). The main window's list of open windows owns
// it and frees it with its record; it asks it for the chart it was opened for,
// for the text that identifies it and hands it the page commands of its page.
#include <QString>

class TAstroEvent;

// The object slots of a record of the main window's list, by window class (the object
// type of TThemesList::AddWindow selects the slots 0..15 in its own order).
enum TWindowObjectSlot {
  SlotTransitsWindows, SlotTabAspects, SlotBookEphem, SlotTrutine, SlotEclipses, SlotPhaseLunaison,
  SlotPartsArabes, SlotLevers, SlotBrowseFixedStars, SlotAstronomicalEphemeris, SlotEphemeridesCompletes,
  SlotPlanetaryChains, SlotPlanetaryHour, SlotMidPointTrees, SlotFindBestCities, SlotDegSymb, SlotEphemGraph,
  SlotTabDeclin, SlotAnimateTransits, SlotWinCalendar, SlotRectification, SlotBioRythm, SlotCyclesIndices,
  SlotAstroHoraire, SlotTechCompare, SlotDocumentHtml, SlotInterp3Months, WindowObjectSlotCount
};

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
