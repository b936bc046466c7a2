#pragma once
#include <QString>

// The sky bands of the declination graph (images/decl1000.jpg .. decl1800.jpg), the
// header gradient of the midpoint trees (css/img/degrad-1.jpg) and the half-white
// ground of their aspect glyphs (css/img/blanc-trans.png), into a language folder.
bool DrawDeclinationPictures(const QString& folder);
