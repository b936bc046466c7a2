#pragma once
// The analysis of a return chart (chart record the return, second record the natal chart):
// its report, then its interpretation saved as "__TempFile___rs_interp.htm" of the language
// folder. Answers the page's path (empty when it could not be written) and the
// interpretation's opening sentence in `title`.
#include <QString>

class TAstroEvent;

QString WriteReturnInterpretationPage(TAstroEvent& chart, const QString& imageFile, QString& title);
