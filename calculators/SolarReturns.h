#pragma once
// Charts built on a return of the Sun: the solar return and its variants (the
// return to the opposite point, to the natal Moon, to the natal Ascendant, to the
// squares of the natal Sun, the return by the Midheaven, by the sidereal-time rule,
// the monthly return to the natal degree in each sign) and the Sun's ingress into a
// sign.

#include "calculators/AstroCalculs.h"

class TCalcRs : public TAstroCalculs {
public:
  // Variant 0..9 (the factory's table): which point the Sun returns to.
  TCalcRs(TAstroEvent& event, int option, int kind, int variant);
  void Calculate() override;
  void StepPeriod(int direction) override;
  int Variant() const { return variant; }

  // The moment the Sun reaches the reference longitude in the chart's target year.
  void SolarReturnSearch();
  // Kind 206: the return of the Sun to its natal degree in the sign it stands in.
  void SignDegreeReturn();
  // Kind 195: the Sun's entry into `sign` (0 and 13 wrap) searched from `startJd`.
  void SunIngressSearch(int sign, double startJd);
  // Kind 178: the chart date must lie within two days before and a year after the
  // anniversary; otherwise it goes back to the anniversary (said) and false.
  bool ReturnDateCheck();

private:
  int32_t variant = 0;
};

// The solar return of the chart for the place of its date and its target year,
// without any dialog; positions and houses only.
void ComputeSolarReturnQuiet(TAstroEvent& event);
// The same without positioning the atlas on the place: the relocation search runs it on
// worker threads, with the date's zone fixed (SpecialZone) so that no zone rule is read.
void ComputeSolarReturnAtPlace(TAstroEvent& event);

// The calculator of a return kind (solar or lunar returns, ingresses, anlunar,
// pre-natal progression) with the factory's parameters; nullptr for other kinds.
std::unique_ptr<TAstroCalculs> CreateReturnCalculator(TAstroEvent& event, int kind);
