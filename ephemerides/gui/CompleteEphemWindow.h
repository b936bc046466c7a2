#pragma once
// The full ephemeris of a chart (window kind "CompleteFM"): the page of
// BuildFullEphemerisPage in a tab, printed through the print window.
#include "ephemerides/DocumentWindow.h"

class TEphemeridesCompletes : public TDocumentWindow {
public:
  // The window on a copy of `chart` with its screen page written; nullptr when the
  // template is missing (the user has been told).
  static std::unique_ptr<TEphemeridesCompletes> Create(const TAstroEvent& chart, const QString& title);

  bool HandleCommand(const QString& url) override;
  // Writes the page ("BaseEphem.htm" filled); for print the white page, opened in the
  // print window.
  bool BuildPage(bool forPrint);

  // "name; title - chart title; date": the text the window is registered under.
  QString Description;
  QString PrintFile;

private:
  TEphemeridesCompletes(const TAstroEvent& chart, const QString& title);
};
