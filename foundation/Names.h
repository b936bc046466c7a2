#pragma once
// Names and labels in the edition's language: chart points and houses, signs,
// zodiacs, house systems and lunar mansions, the position texts of a longitude
// or a declination, and the identifiers under which chart elements appear in
// pages and scripts. Every word comes from the texts table.
#include <QString>

#include "foundation/BodyGlyphs.h"
#include "foundation/Variables.h"

// ---- points and houses (point numbers as in ChartRecords.h) ----
// House n (1..12; 32..43 count as n - 31): the number with NoRomansNb, else its roman numeral.
QString HouseName(int n);
// A house's number as a sentence of the edition writes it: the English ordinal ("6th", for
// "the 6th house"), the French house name ("VI", for "maison VI").
QString HouseNumberInText(int n);
// The roman numeral of house n whatever NoRomansNb says.
QString HouseNameText(int n);
// The name of point p (cusps by HouseName), with the variant of the Black Moon and
// of Priapus ("Mean Black Moon", "Lune Noire moyenne").
QString PointNameRaw(int p);
// PointNameRaw for 0..29 and 32..43; empty for 30, 31, 44 and above.
QString PlanetName(int p);
// The point 0..43 whose name is exactly the text; 31 for none (and for an empty text).
int PointIndexOfName(const QString& text);
// The article put before a point's name ("du", "de la"; "of the" in English).
QString PlanetPreposition(int p);
// The French preposition before a point's name (" au ", " à l'", " à ").
QString PointPreposition(int p);

// ---- keys of the interpretation texts (the same in both editions) ----
// "Soleil" .. "Vesta" for points 0..22 (the three Black Moons "Lilith"); empty above.
QString InterpPlanetKey(int point);
// "Bélier" .. "Poissons" for signs 1..12; empty otherwise.
QString InterpSignKey(int sign);
// "I" .. "XII" for houses 1..12; empty otherwise.
QString HouseRomanNumeral(int house);

// ---- signs, zodiacs, house systems, lunar mansions ----
QString ZodiacSignName(int s);
QString SignTextByNum(int s);
QString SignPreposition(int s);
// The zodiac in use: with the sidereal zodiac the ayanamsa n's name, else the tropical zodiac.
QString ZodiacName(int n);
// "Zodiac: <ZodiacName>".
QString ZodiacNameText(int n);
// The name of a house-system code (codes above 4500 count as code - 4502); with add,
// the natal-houses note follows.
QString HouseSystemName(int system, bool add);
// The house system the computations use when UsedDomification names the lunar
// houses (14) or the Gauquelin sectors (15): DefaultDomif; else UsedDomification.
void ResolveHouseSystem();
int ResolvedHouseSystem();
QString LunarMansionName(int n);
// Line n (from 0) of "28dem.txt" of the language folder, read on first use.
QString LunarMansionLine(int n);
// The adjective of a planet nature (TTypePlane) from the setting AdjectifsPlanetes, trimmed, lower case.
QString PlanetTypeAdjective(int t);
// Background colour of a dignity code as TColor (red in the low byte); white for no colour.
TColor DignityColor(int code);

// ---- position texts (degrees) ----
// "12° Bélier 05’ 09”".
QString ZodiacPositionStr(double x);
// "272° 05’ 09”": an azimuth or longitude to the second, 000° to 359° (a value that rounds
// up to 360° reads 00°).
QString DegreesMinSecStr(double x);
// Empty unless the parallels are in use.
QString DeclinationValueStr(double x);
QString DeclinationNsStr(double x);

// ---- identifiers of chart elements in pages ----
// Set while the second chart of a window is described: identifiers then end in "_C2".
bool& DescribingSecondChart();
// The identifier of point p of element list `list` (4 the chart's points; other
// lists append "_" and the list's kind name, "K_Fixed" …).
QString PointElementId(int p, int list);
QString HouseElementId(int n);
QString SignElementId(int s);
// The point of an identifier with list 4 ("h1".."h12" give 32..43); 31 for none.
int PointIdOfElementName(const QString& id);
// The folded identifier without "_C2", with blanks for "_".
QString ElementIdBase(const QString& id);
QString CutTo11Chars(const QString& text);
QString ReplaceLowerAccents(const QString& text);

// ---- chart kinds ----
// The scale-bar mode of a chart: 2 for a horary chart with HoraryInfos, else RegletteDeclLatDegUsed.
int RegletteModeOfChart(const TEphem& ephem);
