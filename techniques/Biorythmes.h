#pragma once
// Biorhythm curves: the physical, emotional and intellectual sine cycles counted from
// the birth date, drawn over one to four months with the days as alternately shaded
// columns, their numbers and the month names underneath, and a legend. The drawing is
// laid out in world units (766 wide, 366 high) and painted at a scale into a picture.
#include <QImage>
#include <QString>

// The cycle lengths in days, plain or corrected.
struct TBioPeriods {
  double Physical, Emotional, Intellectual;
};
TBioPeriods BiorhythmPeriods(bool corrected);

// The value of a cycle, -100 .. 100, `daysLived` days after birth: 100 sin(2π t / period).
double BiorhythmValue(double daysLived, double period);

// The first day (0 h) of the month `months` months after the day of `jd` (the day of the
// month kept; negative counts go back).
double AddMonths(double jd, int months);

class TBiorythmes {
public:
  TBiorythmes(int months, bool corrected, double birthJD);

  // The period that starts at the julian day `startJD` drawn at the screen scale, or at
  // three times the world units when `large` (framed, for print). A null picture when
  // the birth date is 0.
  QImage Draw(double startJD, bool large) const;
  // The colour of the background, which a PNG of the picture makes transparent.
  static constexpr QRgb kBackground = 0xFFFEFEFF;

  // World units to pixels of the screen picture.
  static constexpr double kScreenScale = 1.25;
  static constexpr int kWorldWidth = 766, kWorldHeight = 366;
  // The y of a value (world units): 0 for 100, 312 for -100, the zero line at 156.
  static double ValueY(double value) { return 2.0 * (100.0 - value) * 156.0 / 200.0; }

  double BirthJD = 0;
  int Months = 1;
  bool Corrected = false;
  TBioPeriods Periods{};
  QString Name;  // written at the right of the legend
};
