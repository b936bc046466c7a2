#pragma once
// The reading window: an interpretation page sent by message (WM_OPENINTERPFILE) shown
// in a document tab with its print, mail, help and close commands, and the links of
// reading pages: a lunar mansion, a synastry aspect between two points, a divisional
// wheel drawn for the page.
#include <QString>

class TAstroEvent;
class TDocumentHtml;

// Opens the page (a path or a file address) under `title`; the current chart, when one
// is shown, serves the divisional wheels. `printFile`, when given, is what the print
// command prints. nullptr when nothing opened.
TDocumentHtml* OpenInterpretationWindow(const QString& title, const QString& page,
                                        const QString& printFile = QString());

// The reading an interpretation command built for `chart` (its page, its template and
// titles), in the same window and under the same rules: the reading commands open their
// readings here. nullptr when nothing opened.
struct TInterpretationDocument;
TDocumentHtml* OpenReadingWindow(TAstroEvent* chart, const TInterpretationDocument& reading);
// The reading of interpretation kind `kind` built for the chart of the current chart tab
// and opened in the reading window (nothing without a chart tab, or when no page was built).
void OpenChartReading(int kind);

// What the reading window prints: the page the print window loads, the sheets' header
// line (empty: none) and whether backgrounds print.
struct TWinInterpPrint {
  QString page;
  QString header;
  bool backgrounds = true;
};
// Chooses by the page's name, first rule that matches: a print file given is printed as
// it is; a biorhythm, analysis or shad bala page on its white-background copy; a lunar
// calendar or the table of symbols on a copy without its backgrounds
// ("__TempFile___Print_calmoon.htm", then "__TempFile___Print_file.htm"), all three
// without a header; any other page under `printHeader` with the sheet numbers, an angels
// page without backgrounds. Writes the copies it names.
TWinInterpPrint PrepareWinInterpPrint(const QString& page, const QString& printFile, const QString& printHeader);

// What a link of a reading page asks for.
struct TWinInterpLink {
  enum Kind { None, Mansion, SynastryAspect, DivisionalChart } kind = None;
  QString key;          // the mansion's key
  int first = -1, second = -1;  // the two points of a synastry aspect, already exchanged
  int division = 0;     // the divisional chart 1..19
};
// Reads a link by the window's rules: "LINKDEMEURES " then the key up to "$"; "aspects-"
// then two point numbers separated by "!" (a link without both numbers asks nothing);
// a last path component naming a divisional chart.
TWinInterpLink ReadWinInterpLink(const QString& url);
