#pragma once
// The level pictures of the life-domains page ("images/de_0.png" .. "images/de_8.png"),
// drawn into one language folder (given with its final "/"). The note pictures of the
// comparison table are the glyph pictures' "images/1.png" .. "images/6.png". The
// strength pictures of the transit readings are "images/icons1.png" .. "images/icons4.png".
// The lights of the lunar calendar are "css/img/feux_*.png", drawn with them.
#include <QString>

bool DrawRatingPictures(const QString& folder);
bool DrawCalendarLights(const QString& folder);
