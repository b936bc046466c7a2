#pragma once
// The five rulers of a zodiac degree (domicile, exaltation, triplicity, term,
// face) and its almuten. By default the rulers come from the tables of Ibn Ezra
// (Egyptian terms, Dorothean triplicities, Chaldean faces); with the setting
// `DignitiesMethod` on they come from the table of the language folder's
// "maitres.csv" (Ptolemy's dignities as shipped), whose face column is ignored:
// faces always follow the Chaldean decans.

#include <QString>
#include <array>
#include <cstdint>

class TAstroEvent;

// Rulers of one degree, chart-point numbers 0 Sun .. 6 Saturn, 31 none.
struct TDignities {
  int Domicile = 31;
  int Exaltation = 31;
  int Triplicity = 31;
  int Term = 31;
  int Face = 31;
  int Almuten = 31;    // the point that collects the highest dignity score
  int CoAlmuten = 31;  // the second point when its score equals the first, else 31
};

// Dignity weights of the five slots, domicile first.
inline constexpr std::array<int, 5> DignityWeights = {5, 4, 3, 2, 1};

// Rulers of the degree at `longitude` for a day or a night chart.
TDignities DignitiesOfDegree(double longitude, bool night);
// The same with the chart's sect (night by the Sun's house, as for the Part of Fortune).
void DignitiesOfDegree(TAstroEvent& chart, TDignities& dignities, double longitude);
// The dignities of the degree of point n in the chart's own reading.
void DignitiesOfPoint(TAstroEvent& chart, int n, TDignities& dignities);
// low <= x <= high.
bool InDegreeRange(double x, double high, double low);

// The table of rulers by degree range: rows 0..59 serve day charts, 60..119
// night charts; columns: index, first degree, last degree (absolute), domicile,
// exaltation, triplicity, term, face rulers, spare.
inline constexpr int DegreeRulerRows = 120;
using TDegreeRulerRow = std::array<int16_t, 9>;
using TDegreeRulerTable = std::array<TDegreeRulerRow, DegreeRulerRows>;
const TDegreeRulerTable& DegreeRulerTable();
// Reads the table from a tab-separated file (line n gives row n, its first eight
// fields as integers; rows the file lacks stay zero). False, with the table
// emptied, when the file cannot be read or a field is not an integer.
bool LoadDegreeRulerTable(const QString& path);
// The table is read from "maitres.csv" of the language folder the first time a
// look-up needs it; this forgets it so that the next look-up reads it again.
void ForgetDegreeRulerTable();
