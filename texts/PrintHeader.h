#pragma once
// The block that identifies a chart at the head (or foot) of a printed page: name,
// chart kind, date, place, house system, zodiac, sidereal time, who printed it and
// the caption of the picture. Filled from the language folder's "headerprint.txt"
// (variant 1) or "headerprint2.txt" (any other variant).
#include <QString>

struct TEphem;

// The filled template; empty when the template is missing. Values read from the
// chart are escaped for HTML, and every placeholder is replaced in one pass, so a
// value that looks like a placeholder stays as written. `caption` is HTML as given.
QString ChartPrintHeaderHtml(const TEphem& chart, const QString& caption, int variant);
// The same with the placeholders' values given: the template text filled in one
// pass (placeholders compared without regard to letter case; "&b" and "&d" removed).
QString FillPrintHeaderTemplate(QString templ, const QList<std::pair<QString, QString>>& values);
