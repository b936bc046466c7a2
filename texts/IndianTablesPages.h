#pragma once
// The helpers of the Indian-astrology pages of the information panel (Ashtakavarga,
// friendship and upachaya, varga dignities and vimsopaka, lunar mansions and the
// rulers of a house cusp), beside their builders in TConstructInfos.
#include <QString>
#include <array>

class TAstroEvent;

// House 1..12 of sign 1..12 counted in whole signs from the Ascendant's sign.
int WholeSignHouseOfSign(TAstroEvent& chart, int sign);
// Whether the point stands in its moolatrikona range at the longitude.
bool IsMoolatrikona(int point, double longitude);
// The point shown at display position q of the varga dignity table (Indian order
// with OrderToHindu, else q itself).
int IndianOrderForDignities(int position);
// The dignity points (0..20) of the seven planets in the twenty chart types, kept
// in the chart's work record.
void ComputeVimsopakaPoints(TAstroEvent& chart);
// The four classical vimsopaka sums of a planet and its count of good vargas
// (ComputeVimsopakaPoints first).
void VimsopakaScores(TAstroEvent& chart, int planet, double& shad, int& count, double& shodasa, double& dasa,
                     double& sapta);

// The planet's longitude on the friendship page: the second record's with `second`.
double FriendshipLongitude(TAstroEvent& chart, bool second, int planet);
// Puts the little glyph of `planet` right after the first "<!-" + category + "-->"
// of the row (letter case ignored); the row is unchanged without the marker.
void InsertGlyphAfterMarker(QString& row, int category, int planet);
// The nine category bits of each planet 0..6 on the friendship page, by house 1..12:
// 0 friend, 1 enemy, 2 neutral (towards its dispositor), 3 moolatrikona, 4 second
// domicile, 5 exaltation, 6 fall, 7 great friend, 8 great enemy.
using TFriendshipMatrix = std::array<std::array<uint16_t, 7>, 13>;
TFriendshipMatrix FriendshipMatrix(TAstroEvent& chart, bool second);
// The upachaya table: the house whose cusp column k (0..4: A root, B master, C 10th,
// D 11th, E 3rd from A) looks up for house i (1..12).
int UpachayaHouse(int column, int house);

// The link of a lunar mansion to its description: "MSG linkdemeures " + name + "$" + lord.
QString LunarMansionLinkHtml(const QString& name, int lord);

// Registers the builders of kinds 39, 43, 46, 47, 48, 54 and 70 for the information panel.
void RegisterIndianTablePages();
