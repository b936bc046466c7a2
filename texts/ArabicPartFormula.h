#pragma once
// The formula of an Arabic part as a page shows it: each term the glyph of its point,
// or the text as written for a degree value or another part, joined by its operators.
#include <QString>

struct Tpart;

QString ArabicPartFormulaHtml(const Tpart& part);
