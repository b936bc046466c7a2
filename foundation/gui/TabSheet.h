#pragma once
// A page of a tab control that paints its background in a colour of its own (the
// help window's tabs, the pages of the options dialogs). Its colour is the button
// face at first; with that colour the page paints as any other page of the style.
#include "foundation/gui/SmallDialogs.h"

class TTabsheet : public TTabSheetColor {
  Q_OBJECT
public:
  explicit TTabsheet(QWidget* parent = nullptr) : TTabSheetColor(parent) {}

protected:
  void paintEvent(QPaintEvent* event) override;
};
