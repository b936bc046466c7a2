#pragma once
// The pictures of the chart designer, drawn into one language folder (given with its
// final "/"): the icons of its two lists by element family, "images/designer_icon0.png"
// to "images/designer_icon11.png" (8 unused), and "images/paper2.jpg", the texture a
// new textured centre disc starts with.
#include <QString>

bool DrawDesignerPictures(const QString& folder);
