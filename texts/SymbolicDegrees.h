#pragma once
// The symbolic degrees of the zodiac: each degree 0..359 has texts in several
// lists of the interpretation table (source "Degres"); a degree system (a
// ".degree" file of six bytes in the language folder, the active one named in
// "IniDeg.ini") chooses the lists shown. The page of one degree is written to a
// temporary file of the language folder, which the information panel copies.
#include <QString>
#include <QStringList>
#include <array>

// Bytes 0..4: Sabian, traditional, Theban calendar, Hindu, general ideas; byte 5:
// the degrees carried into the signs a point rules or is exalted in.
using TDegreeSystemFlags = std::array<bool, 6>;
TDegreeSystemFlags& DegreeSystemFlags();

// "IniDeg.ini" [Conf] Name := the file name of `path` (no folder).
bool SaveActiveDegreeSystem(const QString& path);
// The active system's file in the language folder; the default system's
// ("default.degree", "defaut.degree" in French) when that file does not exist.
// Only a file name is taken from the settings: a folder in it is dropped.
QString LoadDegreeSystem();
// The six bytes of the file into DegreeSystemFlags; a missing or short file
// changes nothing (false).
bool ReadDegreeSystemFlags(const QString& path);
// Writes the six flags as six bytes (0 or 1), replacing the file atomically.
bool WriteDegreeSystemFile(const QString& path, const TDegreeSystemFlags& flags);

// "15° Bélier": the degree within the sign and the sign's name.
QString DegreeLabel(int degree);
// The text of a list for a degree ("List1".."List3", field 1 the first text
// column, 0 the second); empty when the table has none.
QString DegreeListText(int degree, const QString& list, int field);

// A stored degree text made plain: the old code-page quotes and ligatures of its
// references decoded, doubled breaks and paragraph tags made single.
QString CleanDegreeText(const QString& line);

// The paragraphs of the enabled lists for a degree (a plain note when none has a text).
QStringList DegreeListParagraphs(int degree);

// The name (no folder) of the last degree page written, empty before the first.
QString LastDegreePage();
// Writes the page of a degree (0..359): its label, the texts of the enabled lists
// (a plain note when none has a text), with `menuButton` the button of the degree
// menu, with `tropicalNote` the note that the degree is read in the tropical
// zodiac. Gives the page's full path; empty for a degree outside 0..359.
QString WriteDegreePage(int degree, bool menuButton, bool tropicalNote);
// Loads the active degree system, then writes the page of the degree.
QString ShowDegreeText(int degree, bool menuButton, bool tropicalNote);
// The page of a degree for the information panel and the technique pages: mode 1
// carries the degree menu button; `sidereal` adds the tropical note.
QString WriteSymbolicDegreePage(int degree, int mode, bool sidereal);
