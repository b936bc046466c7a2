#pragma once
// The search form of place names: upper-case basic Latin without accents, so that
// Saint-Étienne, SAINT ETIENNE and saint etienne meet. Every city row stores it (column maj)
// and every name search folds its text the same way.
#include "foundation/DataModule.h"  // FoldCityName, the fold of every search text

#include <QString>

// The stored search form: hyphens, slashes and apostrophes as blanks, folded (letters the
// fold table leaves, such as ø and þ, to their base letter), blanks narrowed.
QString NormalizeCityName(const QString& text);
// Great-circle distance in kilometres between two points given in radians; -1 on a failed computation.
double DistanceKm(double lon1, double lat1, double lon2, double lat2);
