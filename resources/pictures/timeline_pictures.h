#pragma once
// The two link pictures of the short-term timeline's event list: the texts of an event
// ("css/img/doc.png", a written page) and its chart ("css/img/btncarte.png", a small wheel),
// 16 pixels square, drawn into one language folder (given with its final "/").
#include <QString>

bool DrawTimelinePictures(const QString& folder);
// The two link pictures of each row of the transit list: its chart ("images/carte3.png",
// the same wheel) and the reading of its aspect ("images/btn_showinterp.png", a page
// under a magnifying glass).
bool DrawTransitListPictures(const QString& folder);
