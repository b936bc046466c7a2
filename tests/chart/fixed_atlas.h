#pragma once
// An atlas of one country, "France" (number 1), one hour ahead of UT, for the chart texts.
#include "foundation/AtlasService.h"

#include <QString>

class TFixedFranceAtlas : public TAtlasService {
public:
  bool LocateTCity(const tcity&) override { return true; }
  double ZoneOffsetOfCity(const tcity&, TEquationOfTimeFn, double, double) override { return -1.0; }
  QString CountryName(int number) const override { return number == 1 ? QStringLiteral("France") : QString(); }
  int CurrentCountryIndex() const override { return 1; }
};
