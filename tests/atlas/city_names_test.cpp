// The search form of place names and the distance between places.
#include "atlas/CityNames.h"

#include <cmath>
#include <gtest/gtest.h>

TEST(CityNames, SearchForm) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"Saint-Étienne", "SAINT ETIENNE"},
      {"L'Haÿ-les-Roses", "L HAY LES ROSES"},
      {"Æbeltoft", "AEBELTOFT"},
      {"saint etienne", "SAINT ETIENNE"},
      {"Ó Baile 2", "O BAILE 2"},
      {"Cœuvres-et-Valsery", "COEUVRES ET VALSERY"},
      {"Łódź", "LODZ"},
      {"Tromsø", "TROMSO"},             // ø is not in the table: its base letter
      {"Düsseldorf", "DUSSELDORF"},
      {"Großröhrsdorf", "GROSSROHRSDORF"},
      {"Ville d’Avray", "VILLE D'AVRAY"},  // typographic apostrophe: folded after the blanks are made
      {"A/B", "A B"},
      {"A     B", "A  B"},  // five blanks: one pass for three, one for two
  };
  for (const Case& c : cases)
    EXPECT_EQ(NormalizeCityName(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
  EXPECT_EQ(FoldCityName(QStringLiteral("café-bar")), QStringLiteral("CAFE-BAR"));  // hyphen kept by the fold
}

TEST(CityNames, DistanceKm) {
  const double rad = M_PI / 180.0;
  EXPECT_NEAR(DistanceKm(2.35 * rad, 48.85 * rad, 2.35 * rad, 48.85 * rad), 0.0, 1e-6);
  // Pole to pole: half a great circle of the program's earth (about 20,002 km).
  EXPECT_NEAR(DistanceKm(0, 90 * rad, 0, -90 * rad), 20002, 5);
  // Paris to London, about 344 km by the great circle.
  EXPECT_NEAR(DistanceKm(2.3488 * rad, 48.85341 * rad, -0.12574 * rad, 51.50853 * rad), 344, 3);
}
