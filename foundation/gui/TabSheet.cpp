/*
 * Skips the coloured painting while the page's colour equals the application palette's current
 * button colour.
 */
#include "foundation/gui/TabSheet.h"

#include <QApplication>
#include <QPalette>

void TTabsheet::paintEvent(QPaintEvent* event) {
  if (Color() == QApplication::palette().color(QPalette::Button)) {
    QWidget::paintEvent(event);
    return;
  }
  TTabSheetColor::paintEvent(event);
}
