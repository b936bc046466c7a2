#pragma once
// The pictures of the twelve Chinese signs ("images/china-1.png" for the Rat ..
// "images/china-12.png" for the Pig), drawn into one language folder (given with its final "/").
#include <QString>

bool DrawChinaPictures(const QString& folder);
