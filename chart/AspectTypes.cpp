/*
 * Turns aspect type numbers into angles, families, labels, and Indian orbs and strengths by table
 * lookup and arithmetic, with no changing state. From type 3 on, types come in odd and even pairs
 * whose angles together make about 360 degrees, and each pair forms one family. The family
 * arithmetic and the label lookups depend on that order.
 */
#include "chart/AspectTypes.h"

#include <cmath>

#include "foundation/ResTexts.h"

namespace {

// Row 1 serves planet 4, row 2 planets 5 and 10, row 3 planet 6, and row 0 the rest;
// IndianAspectStrengthOfArc relies on this order.
const int kIndianStrength[4][36] = {
    {60, 15, 0, 0, 5, 10, 15, 25, 35, 45, 50, 40, 30, 20, 10, 0, 20, 40,
     60, 55, 50, 45, 40, 35, 30, 25, 30, 15, 10, 5, 0, 0, 0, 0, 0, 20},
    {60, 15, 0, 0, 5, 10, 15, 30, 45, 60, 50, 40, 30, 20, 10, 0, 20, 40,
     60, 60, 60, 60, 50, 40, 30, 25, 30, 15, 10, 5, 0, 0, 0, 0, 0, 20},
    {60, 15, 0, 0, 5, 10, 15, 25, 35, 45, 50, 55, 60, 40, 20, 0, 20, 40,
     60, 55, 50, 45, 50, 55, 60, 45, 30, 15, 10, 5, 0, 0, 0, 0, 0, 20},
    {60, 15, 0, 3, 20, 40, 60, 55, 40, 45, 40, 35, 30, 20, 10, 0, 20, 40,
     60, 55, 50, 45, 40, 35, 30, 40, 50, 60, 40, 20, 0, 0, 0, 0, 0, 20},
};

// Shortest separation, 0 to 180: -340 becomes 340, then 20.
double Fold180(double d)
{
    d = std::fabs(d);
    d = std::fmod(d, 360.0);
    return d > 180.0 ? 360.0 - d : d;
}

} // namespace

double AspectAngle(int type)
{
    if (type < 0 || type >= kAspectTypeCount)
        return 0.0;
    return kAspectAngles[type];
}

int AspectBaseType(int type)
{
    // The even member of a pair maps to the odd one before it: 4 (270 degrees) gives 3 (90
    // degrees). Other numbers pass through unchanged.
    if (type >= 4 && type <= 50 && type % 2 == 0)
        return type - 1;
    return type;
}

int AspectFamily(int type)
{
    // Integer division joins a pair: 3 and 4 both give 3, 49 and 50 both give 26.
    if (type >= 3 && type <= 50)
        return (type + 3) / 2;
    return type;
}

int FamilyFirstType(int family)
{
    if (family >= 0 && family <= 2)
        return family;
    // Inverse of AspectFamily, giving the odd member: family 26 gives type 49.
    if (family >= 3 && family <= 26)
        return 2 * family - 3;
    return kNoAspect;
}

bool InDiscordantSet(int type)
{
    return type == 3 || type == 4 || type == 12 || type == 13 || type == 14;
}

void NearestMajorAspect(double &orb, int &type, double a, double b)
{
    orb = -1.0;
    const double d = std::fabs(a - b);
    for (int t = 1; t <= 8; ++t) {
        double e = std::fabs(d - AspectAngle(t));
        // Wraps separations near the full circle: 359 degrees against angle 0 leaves 359, which
        // becomes 1.
        if (e + 15.0 > 360.0)
            e = 360.0 - e;
        // The first match wins, so type order settles ties: 75 degrees is 15 from both 90 and 60,
        // and type 3 is tried before 7.
        if (e <= 15.0) {
            type = t;
            orb = e;
            return;
        }
    }
}

int NearestTypeBySeparation(double a, double b)
{
    // Folding loses the direction, so only the first type of a pair is returned. The limits are
    // exclusive: exactly 70 gives type 3.
    const double s = Fold180(a - b);
    if (s < 30.0)
        return 1;
    if (s < 70.0)
        return 7;
    if (s < 100.0)
        return 3;
    if (s < 130.0)
        return 5;
    if (s < 160.0)
        return 9;
    return 2;
}

double IndianAspectOrb(int planet, int type)
{
    // The special aspects of Mars (4th and 8th house), Jupiter and Rahu (5th and 9th)
    // and Saturn (3rd and 10th) count as full aspects.
    switch (planet) {
    case 4:
        // Promotion only changes which orb is read below: for planet 4, type 3 gets 5 instead of
        // 4, and type 10 gets 4 instead of 2.
        if (type == 3)
            type = 1;
        else if (type == 10)
            type = 3;
        break;
    case 5:
    case 10:
        if (type == 5 || type == 6)
            type = 1;
        break;
    case 6:
        if (type == 4 || type == 7)
            type = 1;
        break;
    default:
        break;
    }
    switch (type) {
    case 0:
    case 11:
    case 12:
    case 13:
    case 14:
        return 1.0;
    case 1:
    case 2:
        return 5.0;
    case 3:
        return 4.0;
    case 4:
    case 5:
    case 6:
        return 3.5;
    case 7:
    case 8:
        return 3.0;
    case 9:
    case 10:
        return 2.0;
    default:
        return 0.0;
    }
}

bool IsAngleAspectOfPlanet(int planet, int type)
{
    if (type == 0 || type == 1 || type == 2)
        return true;
    switch (planet) {
    case 4:
        return type == 3 || type == 10;
    case 5:
    case 10:
    case 11:
        return type == 5 || type == 6;
    case 6:
        return type == 4 || type == 7;
    default:
        return false;
    }
}

int IndianAspectStrengthOfArc(int planet, double arc)
{
    // Column c stands for about 10 c degrees; halves round to even as the program always did.
    int column = static_cast<int>(std::nearbyint((arc + 5.0) / 10.0));
    // An arc of 350 gives 35.5, which rounds to 36, past the table, so it reads column 0.
    if (column > 35 || column < 0)
        column = 0;
    int row = 0;
    if (planet == 4)
        row = 1;
    else if (planet == 5 || planet == 10)
        row = 2;
    else if (planet == 6)
        row = 3;
    return kIndianStrength[row][column];
}

void AspectKey(int type, QString &text)
{
  static const char *const kFixed[] = {"15\u00b0", "75\u00b0", "105\u00b0", "165\u00b0"};
  text.clear();
  if (type < 0 || type > 50) return;
  const int family = AspectFamily(type);
  // Types 43 to 50 give families 23 to 26, hence indexes 0 to 3.
  if (family >= 23) {
    text = QString::fromUtf8(kFixed[family - 23]);
    return;
  }
  text = GetResText(QStringLiteral("a%1").arg(family));
}

void OrbColumnLabel(int row, QString &text)
{
  static const char *const kRows[] = {"15\u00b0+", "15\u00b0-", "75\u00b0+", "75\u00b0-",
                                      "105\u00b0+", "105-",      "165\u00b0+", "165\u00b0-"};
  text.clear();
  if (row < 0 || row > 50) return;
  // Here each type of a pair has its own label, so rows 43 to 50 index eight entries.
  if (row >= 43) {
    text = QString::fromUtf8(kRows[row - 43]);
    return;
  }
  text = GetResText(QStringLiteral("o%1").arg(row));
}
