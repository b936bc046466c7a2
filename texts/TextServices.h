#pragma once
// What the interpretation layer sets up when the program starts: the glyph caches
// and spans of the pages, the squares of the aspect natures, and the page pieces
// the chart analysis writes its reports with, and the information pages of the
// panel under their kinds. The main window calls it once it
// exists, and RefreshPageFragments (texts/HtmlFragments.h) after a change of settings.
void InstallTextServices();
// The return-analysis report (installed into the relocation analysis) and the pages of
// kinds 17 and 20 (texts/ReturnAnalysis.cpp).
void InstallReturnAnalysis();
