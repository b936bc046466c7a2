#pragma once
// The flags of the countries, drawn from the SVG files of the npm package flag-icons (MIT),
// which the build copies into the data folder ("flags/<iso>.svg", 4:3).
#include <QPixmap>
#include <QSize>
#include <QString>

// The flag of a country by the ISO code of its row ("FR"; the US states' "USNJ" give the
// United States), fitted into `size`; an empty picture when the atlas has none.
QPixmap CountryFlag(const QString& iso, const QSize& size);
