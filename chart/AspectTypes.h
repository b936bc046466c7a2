#pragma once
// The 51 aspect types (0..50) and the small pure functions over them.
// A type number is at once the row of the orb table, the code stored in an
// aspect record, the index of the per-type switch and the key of its texts.

#include <QString>

// Returned wherever a type is asked for and none applies.
constexpr int kNoAspect = 51;
constexpr int kAspectTypeCount = 51;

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
