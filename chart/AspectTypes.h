#pragma once
// The 51 aspect types (0..50) and the small pure functions over them.
// A type number is at once the row of the orb table, the code stored in an
// aspect record, the index of the per-type switch and the key of its texts.

#include <QString>

// Returned wherever a type is asked for and none applies.
constexpr int kNoAspect = 51;
constexpr int kAspectTypeCount = 51;

// Angles as the program has always used them: the septile and undecile pairs
// 15/16 and 29/30 are truncated decimals (and 308.57142857 is not 360 - 51.428571429),
// while 37..40 are exact quotients. Stored orb files and aspect lists depend on them.
inline constexpr double kAspectAngles[kAspectTypeCount] = {
    0.0,          0.0,          180.0,        90.0,         270.0,        120.0,        240.0,
    60.0,         300.0,        150.0,        210.0,        45.0,         315.0,        135.0,
    225.0,        51.428571429, 308.57142857, 72.0,         288.0,        144.0,        216.0,
    40.0,         320.0,        36.0,         324.0,        22.5,         337.5,        108.0,
    252.0,        32.727272727, 327.27272727, 30.0,         330.0,        342.0,        18.0,
    80.0,         280.0,        720.0 / 7.0,  1800.0 / 7.0, 1080.0 / 7.0, 1440.0 / 7.0, 160.0,
    200.0,        15.0,         345.0,        75.0,         285.0,        105.0,        255.0,
    165.0,        195.0};

// The angle of a type; 0 for a number out of 0..50.
double AspectAngle(int type);
int AspectBaseType(int type);
int AspectFamily(int type);
int FamilyFirstType(int family);
bool InDiscordantSet(int type);

// Interface texts of a type (family key "a<family>") and of an orb-table row
// ("o<row>"); the fixed labels of families 23 to 26 are not fetched.
void AspectKey(int type, QString &text);
void OrbColumnLabel(int row, QString &text);

// Searches types 1..8 for the first whose angle lies within 15 degrees of |a - b|;
// orb stays -1 and type untouched when none does.
void NearestMajorAspect(double &orb, int &type, double a, double b);
int NearestTypeBySeparation(double a, double b);

// Vedic aspects: orb of the Indian orb mode after the special types of Mars,
// Jupiter, Saturn and the north node are promoted, and the planetary-aspect rule.
double IndianAspectOrb(int planet, int type);
bool IsAngleAspectOfPlanet(int planet, int type);

// Value of the Vedic strength table for an arc (degrees, 0..720) measured in the
// zodiac direction from the aspecting planet to the aspected point.
int IndianAspectStrengthOfArc(int planet, double arc);
