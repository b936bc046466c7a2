#pragma once
// The information panel beside the wheel of a chart page: which information kind
// may be shown for the chart, the page file of that kind (named by the wheel's
// state key), its builder, and the panel text the main window puts into the page.
// The open-window list calls these for the chart of its current window, its active
// wheel's record swapped in, and keeps the pages they give in the wheel's record.
//
// The panel never writes over an installed page (the introduction, a page given
// by name): what it shows of those is a copy under a temporary name.
#include <QString>

class TAstroEvent;

// 57 (the introduction) for a beginner; otherwise by the setting DefaultInfos:
// 0 the aspects (3), 1 the positions (1), 2 the planetary periods (0), else 57.
int DefaultInfoKind();

// The kind shown for `kind` on the chart: a kind that does not suit the chart
// becomes the default kind; the planetary periods and the period analysis on a
// comparison chart tell the user so first. `storedKind` is the kind the panel
// showed last. Kinds 41 and 59 are taken as they are.
int CheckedInfoKind(int kind, TAstroEvent& chart, int storedKind);

// Builds the page of `kind` for the chart: its file is `fileName` (in the language
// folder) or the file of its kind named by `stateKey`. `kind` comes back as the
// kind built (a kind without a page builder becomes the default kind, the
// introduction when the default has none either) and is stored as the panel's
// kind (Infos_En_Cours). Kind 59 shows `fileName` itself. Gives the page file,
// empty when nothing was built.
QString BuildInfoPanel(int& kind, const QString& fileName, TAstroEvent& chart, const QString& stateKey,
                       int offset = 0);

// What the panel shows after a load: its text, the page the wheel keeps as its
// information page (up to ".txt" for a page with an anchor), and the file the wheel
// lists as its page (a temporary file: the wheel's files are deleted with it).
struct TInfoPanelPage {
  QString Html;
  QString InfoPage;
  QString ShownFile;
};

// Builds the page of the panel's kind (or shows the given page, a file URL or
// path) and gives the panel text. Without a page, a given page (59) is forgotten
// for the default kind; a page that could not be built gives the default kind's.
// A "lk-" page is the Interpretations text of that name (source "HTML") with a
// link back to the degree.
TInfoPanelPage LoadInfoPanel(const QString& fileUrl, TAstroEvent& chart, const QString& stateKey);

// A page file made the panel's: its body, back links as scripts, resource paths
// made relative; gives the panel text and the file the wheel lists (a copy under a
// temporary name unless the file is already one of the program's temporary pages).
TInfoPanelPage SaveInfoPanelPage(const QString& file);

// A fresh "__tempfile___infos_NNNNN_infos.txt" of the language folder.
QString NewInfoPanelTempFile();
