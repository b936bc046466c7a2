#pragma once
// The pieces of the shad bala page (TConstructInfos::BuildShadBalaPage).
#include <QString>

class TCalcShad_Balas;

// The print copy of the last shad bala page built (its table under the chart's
// printed header); the window that shows the page prints it.
QString& ShadBalaPrintPage();
// The value of template row 1..22 (20 is the order of strength) for a planet 0..6:
// the strengths in shashtiamsas, row 18 the total, 19 the total in rupas, 22 drik bala.
double ShadBalaRowValue(const TCalcShad_Balas& shad, int row, int planet);
// The rows that show a zero as a blank.
bool ShadBalaRowBlankWhenZero(int row);
// The template with every row and planet cell filled; its columns in the Indian order
// (Sun, Moon, Mars, Mercury, Jupiter, Venus, Saturn) when asked, else in the point order.
QString FillShadBalaTemplate(QString text, const TCalcShad_Balas& shad, bool indianOrder);
