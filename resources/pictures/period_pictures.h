#pragma once
// The buttons of the planetary periods page, drawn into one language folder (given
// with its final "/"): the four depths of the table ("images/periodeprincipale.png",
// "images/Sousperiode.png", "images/interperiode.png", "images/interinterperiode.png",
// each with its "_1" picture under the mouse) and the button that moves the dates to
// the running cycle ("images/btns_UsePeriodesOnDate.png", "_l" under the mouse).
#include <QString>

bool DrawPeriodPictures(const QString& folder);
