#pragma once
// "Shad balas (forces planétaires)": the six-fold strength of the seven classical planets
// of the chart shown, in a document tab of its own (one per chart).
#include <QString>

class TAstroEvent;
struct TRoutedCommand;

// The document of the current chart tab, or the open one of the same chart brought forward.
void ShadBalasForcesplantaires1Click();
// The shad-bala table of a chart (the inside of its document page).
QString ShadBalaPageHtml(TAstroEvent& chart);
// A command of the document's page its route hands over: print prints the page, call_help
// opens its help; true when the navigation is refused.
bool ShadBalaPageCommand(const TRoutedCommand& command);
