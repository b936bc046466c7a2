#pragma once
// The common dialog background picture, as a label under every other child of the form.
#include "foundation/gui/FormChildren.h"
#include "foundation/gui/FormTranslation.h"

#include <QDialog>
#include <QLabel>

inline QLabel* AddFormBackground(QDialog* form) {
  auto* image = NewFormChild<QLabel>(form, "Image1", 0, 0, form->width(), form->height());
  image->setScaledContents(true);
  LoadFormBackground(image);
  image->lower();
  return image;
}
