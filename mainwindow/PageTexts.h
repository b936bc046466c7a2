#pragma once
// The words and settings the program's page templates receive when a page is
// built from them: a template is written once, for both editions, with its words
// as text keys.
#include <QString>

// "{{t:key}}" becomes the text of the key, escaped for markup; "{{j:key}}" the
// same text as a script string literal (quotes included); "{{lang}}" "fr" or "en".
void FillTextKeys(QString& page);
// The settings of the chart page still written as placeholders: "/*dualmonitor*/",
// "/*map_titles*/", "/*strPauseT*/", "/*americanDate*/", "/*ampm*/", "//rv//".
void FillPageSettings(QString& page);
